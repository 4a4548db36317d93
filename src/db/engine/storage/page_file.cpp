#include "db/engine/storage/page_file.h"

#include <algorithm>
#include <utility>

#include "db/engine/errors.h"
#include "db/engine/numbers.h"
#include "platform/check.h"
#include "platform/host/clock.h"

namespace kz::storage {
namespace {

// In the map, two slots that can hold no page stand for a page that does not exist and for one
// that has not been written yet.
constexpr Slot kAbsent = Slot::At(0, 0);
constexpr Slot kUnwritten = Slot::At(0, 1);

uint32_t CapacityOf(uint64_t sizeLimit) {
    if (sizeLimit == 0) return Slot::kPerSegment;
    return static_cast<uint32_t>(std::min<uint64_t>(sizeLimit / kPageSize, Slot::kPerSegment));
}

}  // namespace

ResultCode PageFile::Open(const std::string& path) {
    const ResultCode opening = files_.OpenMain(path);
    if (opening == kFileNotFound) return Create(path);
    if (opening) return opening;
    if (const ResultCode error = LoadHeader()) return error;
    if (const ResultCode error = LoadRoot()) return error;
    if (const ResultCode error = LoadMap()) return error;
    layout_.slots.HoldUsedOnly();
    // A program that was killed may have left the file's name or this header unsynced. The header
    // must be on the disk before the slots of the state before it are reused.
    if (const ResultCode error = files_.SyncMainFolder()) return error;
    return files_.Sync();
}

ResultCode PageFile::Create(const std::string& path) {
    if (const ResultCode error = files_.CreateMain(path)) return error;
    header_.identity = host::Randomness().Next();
    layout_.root.segments.emplace_back();
    SetSizeLimit(0, 0);
    if (const ResultCode error = Commit()) return error;
    return files_.Publish();
}

ResultCode PageFile::LoadHeader() {
    ResultCode failure = kNotADataFile;
    bool found = false;
    ByteVector page(kPageSize);
    for (uint32_t copy = 0; copy < Slot::kFirstForPages; ++copy) {
        const Slot slot = Slot::At(0, copy);
        if (!files_.Contains(slot)) continue;
        // A copy that cannot be read might be the newer one.
        if (const ResultCode error = files_.Read(slot, page)) return error;
        if (LooksLikeHeader(page)) failure = kDataDamaged;
        const std::optional<FileHeader> header = DecodeHeader(page);
        if (!header || (found && header->generation <= header_.generation)) continue;
        header_ = *header;
        spareHeaderSlot_ = 1 - copy;
        found = true;
    }
    return found ? kNoError : failure;
}

ResultCode PageFile::LoadRoot() {
    layout_.slots.SetCapacity(0, Slot::kPerSegment);
    ByteVector bytes;
    for (const PageLocation& location : header_.rootPages) {
        if (const ResultCode error = Claim(location)) return error;
        bytes.resize(bytes.size() + kPageSize);
        if (const ResultCode error = ReadAt(location, std::span(bytes).last(kPageSize))) {
            return error;
        }
    }
    std::optional<RootRecord> root = DecodeRoot(bytes);
    if (!root) return kDataDamaged;
    layout_.root = std::move(*root);

    for (size_t segment = 0; segment < layout_.root.segments.size(); ++segment) {
        const SegmentEntry& entry = layout_.root.segments[segment];
        layout_.slots.SetCapacity(segment, CapacityOf(entry.sizeLimit));
        if (segment == 0) continue;
        if (const ResultCode error = files_.OpenNext(entry.name, Identity())) return error;
    }
    return kNoError;
}

ResultCode PageFile::LoadMap() {
    ByteVector bytes(kPageSize);
    for (const PageLocation& mapPage : layout_.root.mapPages) {
        if (const ResultCode error = Claim(mapPage)) return error;
        if (const ResultCode error = ReadAt(mapPage, bytes)) return error;
        for (ByteReader reader(bytes); !reader.AtEnd();) {
            const PageLocation location = layout_.locations.emplace_back(ReadLocation(reader));
            if (location.slot == kAbsent) continue;
            if (const ResultCode error = Claim(location)) return error;
        }
    }
    layout_.changedMapPages.resize(layout_.root.mapPages.size());
    layout_.writtenSinceCommit.resize(PageLimit());
    for (PageId page = PageLimit(); page-- > 1;) {
        if (!IsAllocated(page)) layout_.freePages.push_back(page);
    }
    return kNoError;
}

ResultCode PageFile::Claim(PageLocation location) {
    const Slot slot = location.slot;
    const bool sound = slot.HoldsPage() && files_.Contains(slot) && layout_.slots.Claim(slot);
    return sound ? kNoError : kDataDamaged;
}

PageId PageFile::Allocate() {
    if (layout_.freePages.empty()) GrowMap();
    const PageId page = layout_.freePages.back();
    layout_.freePages.pop_back();
    layout_.locations[page] = {kUnwritten};
    MarkChanged(page);
    return page;
}

void PageFile::GrowMap() {
    const PageId first = std::max<PageId>(PageLimit(), 1);
    layout_.locations.resize(layout_.locations.size() + kLocationsPerMapPage);
    layout_.writtenSinceCommit.resize(PageLimit());
    layout_.root.mapPages.emplace_back();
    layout_.changedMapPages.push_back(true);
    for (PageId page = PageLimit(); page-- > first;) layout_.freePages.push_back(page);
}

void PageFile::Free(PageId page) {
    if (!IsAllocated(page)) return;
    layout_.slots.Release(layout_.locations[page].slot);
    layout_.locations[page] = {kAbsent};
    layout_.writtenSinceCommit[page] = false;
    layout_.freePages.push_back(page);
    MarkChanged(page);
}

bool PageFile::IsAllocated(PageId page) const {
    return page != kNoPage && page < PageLimit() && layout_.locations[page].slot != kAbsent;
}

void PageFile::MarkChanged(PageId page) {
    layout_.changedMapPages[page / kLocationsPerMapPage] = true;
    layout_.changed = true;
}

ResultCode PageFile::Read(PageId page, MutableByteSpan bytes) {
    if (!IsAllocated(page)) return kDataDamaged;
    return ReadAt(layout_.locations[page], bytes);
}

ResultCode PageFile::Write(PageId page, ByteSpan bytes) {
    KZ_ASSERT(IsAllocated(page));
    MarkChanged(page);
    layout_.writtenSinceCommit[page] = true;
    return WriteAt(layout_.locations[page], bytes, Placement::Anywhere);
}

ResultCode PageFile::ReadAt(PageLocation location, MutableByteSpan bytes) {
    if (const ResultCode error = files_.Read(location.slot, bytes)) return error;
    return Checksum(bytes) == location.checksum ? kNoError : kDataDamaged;
}

ResultCode PageFile::WriteAt(PageLocation& location, ByteSpan bytes, Placement placement) {
    SlotAllocator& slots = layout_.slots;
    if (!location.slot.HoldsPage() || slots.IsHeld(location.slot)) {
        const std::optional<Slot> slot =
            placement == Placement::MainFile ? slots.AllocateInMainFile() : slots.Allocate();
        if (!slot) return kDiskFull;
        slots.Release(std::exchange(location.slot, *slot));
    }
    location.checksum = Checksum(bytes);
    const ResultCode error = files_.Write(location.slot, bytes);
    // The next try need not go to the same place: there may be room lower down by then.
    if (error) slots.Release(std::exchange(location.slot, kUnwritten));
    return error;
}

ResultCode PageFile::Commit() {
    if (const ResultCode error = WriteMap()) return error;
    if (const ResultCode error = WriteRoot()) return error;
    if (const ResultCode error = files_.Sync()) return error;
    if (const ResultCode error = WriteHeader()) return error;
    layout_.changedMapPages.assign(layout_.changedMapPages.size(), false);
    layout_.writtenSinceCommit.assign(PageLimit(), false);
    layout_.changed = false;
    return kNoError;
}

ResultCode PageFile::WriteMap() {
    for (size_t mapPage = 0; mapPage < layout_.root.mapPages.size(); ++mapPage) {
        if (!layout_.changedMapPages[mapPage]) continue;
        ByteWriter writer;
        for (size_t i = 0; i < kLocationsPerMapPage; ++i) {
            const PageLocation location = layout_.locations[mapPage * kLocationsPerMapPage + i];
            KZ_ASSERT(location.slot != kUnwritten);
            WriteLocation(writer, location);
        }
        if (const ResultCode error =
                WriteAt(layout_.root.mapPages[mapPage], writer.View(), Placement::Anywhere)) {
            return error;
        }
    }
    return kNoError;
}

ResultCode PageFile::WriteRoot() {
    const ByteVector bytes = EncodeRoot(layout_.root);
    // The root only ever grows.
    header_.rootPages.resize(std::max(header_.rootPages.size(), bytes.size() / kPageSize));
    for (size_t i = 0; i < bytes.size() / kPageSize; ++i) {
        const ByteSpan page = ByteSpan(bytes).subspan(i * kPageSize, kPageSize);
        if (const ResultCode error = WriteAt(header_.rootPages[i], page, Placement::MainFile)) {
            return error;
        }
    }
    return kNoError;
}

ResultCode PageFile::WriteHeader() {
    ++header_.generation;
    const ByteVector page = EncodeHeader(header_);

    // Even a write that is reported as failed may turn out to have happened.
    layout_.slots.HoldUsedToo();
    if (const ResultCode error = files_.Write(Slot::At(0, spareHeaderSlot_), page)) return error;
    if (const ResultCode error = files_.Sync()) return error;
    layout_.slots.HoldUsedOnly();

    // The commit stands. The second copy only guards against later damage to the first.
    spareHeaderSlot_ = 1 - spareHeaderSlot_;
    DiscardResult(files_.Write(Slot::At(0, spareHeaderSlot_), page),
                  "the commit stands; the second copy only guards the first");
    return kNoError;
}

std::vector<PageId> PageFile::PagesWrittenSinceCommit() const {
    std::vector<PageId> pages;
    for (PageId page = 1; page < PageLimit(); ++page) {
        if (layout_.writtenSinceCommit[page]) pages.push_back(page);
    }
    return pages;
}

ResultCode PageFile::AddSegment(const std::string& path, uint64_t sizeLimit) {
    if (files_.Count() == kMaxSegments) return kTooManySegments;
    const std::string name = files_.NameFor(path);
    if (const ResultCode error = files_.CreateNext(name, Identity())) return error;
    layout_.root.segments.push_back({name});
    SetSizeLimit(files_.Count() - 1, sizeLimit);
    return kNoError;
}

void PageFile::SetSizeLimit(size_t segment, uint64_t sizeLimit) {
    layout_.root.segments[segment].sizeLimit = sizeLimit;
    layout_.slots.SetCapacity(segment, CapacityOf(sizeLimit));
    layout_.changed = true;
}

}  // namespace kz::storage
