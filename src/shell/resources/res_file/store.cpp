/*
 * Loads a resource file, places new data in its free blocks and switches the file over to a new
 * map. Load fills header_, the page offsets and the bitmap in space_; Append then takes runs from
 * that bitmap, and Commit places the map in the same way before it touches the header. header_
 * stays what the disk is known to hold until the new header is flushed, so the steps of a commit
 * can build on it. storedPages_ does the same for the allocation pages and spares unchanged ones a
 * write.
 */
#include "shell/resources/res_file/store.h"

#include "platform/toolbox/files.h"
#include "shell/resources/file_io.h"

namespace kz::res_file {

Store::~Store() {
    DiscardResult(toolbox::CloseFile(file_),
                  "what the file holds was written by its update before");
}

int32_t Store::Length() const {
    return static_cast<int32_t>(std::min<int64_t>(toolbox::GetEndOfFile(file_).value, INT32_MAX));
}

ResultCode Store::Read(int32_t offset, MutableByteSpan bytes) const {
    if (const ResultCode result = toolbox::SetFilePosition(file_, PositionMode::FromStart, offset))
        return result;
    return ReadFileRetry(bytes, file_);
}

ResultCode Store::Write(int32_t offset, ByteSpan bytes) {
    ResultCode result = toolbox::SetFilePosition(file_, PositionMode::FromStart, offset);
    // A seek beyond the end answers kEndOfFile. Zeros in whole pages then lengthen the file until
    // the offset is no longer past its end, and the seek is repeated. The fill counts on the first
    // seek having left the position at the end of the file.
    if (result == kEndOfFile) {
        result = WriteFileRetry(ByteVector(RoundUp(offset - Length(), kPageSize)), file_);
        if (result == kNoError)
            result = toolbox::SetFilePosition(file_, PositionMode::FromStart, offset);
    }
    return result == kNoError ? WriteFileRetry(bytes, file_) : result;
}

ResultCode Store::Format() {
    if (const ResultCode result = Write(0, NewFileImage())) return result;
    return toolbox::FlushVolume(toolbox::GetVolumeReference(file_).value);
}

// Loading ----------------------------------------------------------------------------------------

ResultCode Store::Load(std::vector<ResReference>& references) {
    if (const ResultCode result = LoadHeader()) return result;
    // The order matters: the page offsets and the map must be read before IsSound can weigh them,
    // and CheckBlocks makes a buffer for each block only after IsSound has bounded its length. A
    // failure of these three, even a read error, counts as damage.
    if (!LoadPages() || !LoadMap(references) || !IsSound(references)) return kResFileDamaged;
    if (const ResultCode result = CheckBlocks(references)) return result;
    space_.allocatedEnd = RoundUp(header_.allocatedEnd, kBlockSize);
    MarkWhatIsInUse(references);

    if (header_.signature == kAlternateSignature) {
        header_.signature = kSignature;
        // A file that cannot be written is as good with the other signature.
        DiscardResult(Write(0, ByteSpan(EncodeHeader(header_)).first(sizeof kSignature)),
                      "a file that cannot be written is as good with the other signature");
    }
    return kNoError;
}

ResultCode Store::LoadHeader() {
    std::array<uint8_t, kHeaderSize> bytes;
    if (const ResultCode result = Read(0, bytes)) return result;
    header_ = DecodeHeader(bytes);
    if (header_.signature == kPreviousSignature) return kResFilePreviousFormat;
    if (header_.signature != kSignature && header_.signature != kAlternateSignature) {
        return kResFileWrongSignature;
    }
    const bool fits = header_.allocatedEnd > 0 && header_.allocatedEnd <= kMaxAllocatedEnd;
    return fits ? kNoError : kResFileDamaged;
}

bool Store::LoadPages() {
    ByteVector table(header_.PageCount() * kPageTableEntrySize);
    if (Read(header_.pageTableOffset, table) != kNoError) return false;
    // Appends to the list, so Load expects a Store that has not been loaded before.
    for (ByteReader in(table, header_.order); !in.AtEnd();) space_.pageOffsets.push_back(in.I32());
    return ReadPages(storedPages_) == kNoError;
}

ResultCode Store::ReadPages(std::vector<AllocationPage>& pages) const {
    pages.resize(header_.PageCount());
    for (size_t i = 0; i < pages.size(); ++i) {
        if (const ResultCode result = Read(space_.pageOffsets[i], pages[i])) return result;
    }
    return kNoError;
}

bool Store::LoadMap(std::vector<ResReference>& references) {
    // Checked before the buffer is made, so a damaged length cannot ask for more memory than the
    // file is long.
    if (!header_.map.LiesWithin(Length())) return false;
    ByteVector bytes(header_.map.length);
    if (Read(header_.map.offset, bytes) != kNoError) return false;
    auto decoded = DecodeMap(bytes, header_.order);
    if (decoded) references = std::move(*decoded);
    return decoded.has_value();
}

// Everything lies within the file, and nothing shares a block with the file's own records. Entries
// that overlap each other do no harm here; the structure check reports them.
bool Store::IsSound(std::span<const ResReference> references) const {
    const int32_t end = std::min(Length(), header_.allocatedEnd);
    BlockBitmap taken;
    const auto isClear = [&](Extent extent) {
        return extent.LiesWithin(end) && taken.IsAllFree(extent);
    };

    std::vector<Extent> records{
        {0, kHeaderSize},
        {header_.pageTableOffset, header_.PageCount() * kPageTableEntrySize},
        header_.map};
    for (const int32_t offset : space_.pageOffsets) records.push_back({offset, kPageSize});
    // Testing each record before marking it also catches two records that share a block. The
    // references below are tested against these marks but leave none themselves.
    for (const Extent record : records) {
        if (!isClear(record)) return false;
        taken.Mark(record);
    }
    return std::ranges::all_of(references, [&](const ResReference& reference) {
        const Extent block = reference.block;
        // Length 0 stands for an entry without data. Any other block must at least hold its data
        // header.
        return block.length == 0 || (block.length >= kDataHeaderSize && isClear(block));
    });
}

// Every block must be the one its entry names. A file from before the blocks had checksums gets
// them here, and keeps them from its next update.
ResultCode Store::CheckBlocks(std::span<ResReference> references) const {
    for (ResReference& reference : references) {
        if (reference.block.length == 0) continue;
        ByteVector block(reference.block.length);
        if (const ResultCode result = Read(reference.block.offset, block)) return result;
        if (!BlockHoldsKey(block, reference.key, header_.order)) return kResFileDamaged;
        const uint32_t checksum = BlockChecksum(block);
        if (header_.checking == BlockChecking::None) {
            reference.checksum = checksum;
        } else if (reference.checksum != checksum) {
            return kResFileDamaged;
        }
    }
    return kNoError;
}

void Store::MarkWhatIsInUse(std::span<const ResReference> references) {
    BlockBitmap& blocks = space_.blocks = {};
    blocks.Mark({0, kHeaderSize});
    // The whole table is reserved, not just the entries in use, so that WritePageTable can add
    // entries in place.
    blocks.Mark({header_.pageTableOffset, kPageTableSize});
    blocks.Mark(header_.MapSpace());
    for (const int32_t offset : space_.pageOffsets) blocks.Mark({offset, kPageSize});
    for (const ResReference& reference : references) blocks.Mark(reference.block);
}

// Writing ----------------------------------------------------------------------------------------

ResultCode Store::Append(ByteSpan bytes, Extent& placed) {
    const std::optional<Extent> run = space_.Allocate(bytes.size());
    if (!run) return kDiskFull;
    if (const ResultCode result = Write(run->offset, bytes)) {
        space_.blocks.Clear(*run);
        return result;
    }
    placed = *run;
    return kNoError;
}

ResultCode Store::WriteChangedPages() {
    for (size_t i = 0; i < space_.pageOffsets.size(); ++i) {
        const AllocationPage page = space_.blocks.Page(i);
        if (i < storedPages_.size() && storedPages_[i] == page) continue;
        if (const ResultCode result = Write(space_.pageOffsets[i], page)) {
            // The page may be half written, so it and those after it count as unknown and are
            // written next time. With three pages stored and a failure at i = 1, the list shrinks
            // to one.
            storedPages_.resize(std::min(i, storedPages_.size()));
            return result;
        }
        storedPages_.resize(std::max(i + 1, storedPages_.size()));
        storedPages_[i] = page;
    }
    return kNoError;
}

// Only the entries that the header on disk does not count yet.
ResultCode Store::WritePageTable() {
    ByteWriter entries(header_.order);
    // header_ still has the old count here. If it counts 2 pages and space_ has 3, one offset is
    // written, at entry 2, which the header on disk does not lead to yet.
    for (const int32_t offset : std::span(space_.pageOffsets).subspan(header_.PageCount())) {
        entries.I32(offset);
    }
    return Write(header_.pageTableOffset + header_.PageCount() * kPageTableEntrySize,
                 entries.View());
}

ResultCode Store::Commit(std::span<const ResReference> references) {
    ResFileHeader next = header_;
    ByteVector map = EncodeMap(references, header_.order);
    const auto mapLength = static_cast<int32_t>(map.size());
    map.resize(RoundUp(mapLength, kMapGranule));
    if (const ResultCode result = Append(map, next.map)) return result;
    // Append answered the padded length; the header names the true one.
    next.map.length = mapLength;
    // Taken after the map was placed, as that may have moved the end.
    next.allocatedEnd = space_.allocatedEnd;
    next.checking = BlockChecking::Checksums;

    // The pages now mark the blocks of both the old contents and the new.
    ResultCode result = WriteChangedPages();
    if (result == kNoError) result = WritePageTable();
    // Pages, map and data must be on the disk before the header names them, or a power cut could
    // leave a header that leads to nothing.
    if (result == kNoError) result = toolbox::FlushFile(file_);
    if (result != kNoError) {
        // The header on disk still names the old map, so the space of the new one can go back.
        space_.blocks.Clear(next.MapSpace());
        return result;
    }

    // After a failure here either header may be the one on disk, so both maps keep their space.
    result = Write(0, EncodeHeader(next));
    if (result == kNoError) result = toolbox::FlushFile(file_);
    if (result != kNoError) return result;

    // MarkWhatIsInUse reads header_, so the new one must be in place first. Rebuilding the bitmap
    // frees the old map and the blocks that no reference names any more; the pages written next
    // record that.
    header_ = next;
    MarkWhatIsInUse(references);
    return WriteChangedPages();
}

}  // namespace kz::res_file
