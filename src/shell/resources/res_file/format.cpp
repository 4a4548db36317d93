/*
 * Turns the header, the map and the data blocks of a resource file into bytes and back, working on
 * memory alone and keeping no state. The header is decoded first, because it yields the byte order
 * that the map and block functions are then given. Encoder and decoder must go through the same
 * fields in the same order, so a change to one needs the same change in the other. A checksum is
 * taken over a finished block, after its contents have been converted. NewFileImage joins the
 * pieces into an empty file.
 */
#include "shell/resources/res_file/format.h"

#include "shell/resources/res_file/block_allocator.h"
#include "shell/resources/resource_flipper.h"

namespace kz::res_file {
namespace {

constexpr uint16_t kDataMarker = 0x4446;
constexpr size_t kAttributesSize = 2;

// Needs at least one reference, all of one type, and no more than 32,767 of them, since the count
// is cast to 16 bits. An entry takes 20 bytes, so a type with 3 entries takes 2 + 4 + 60 = 66.
void EncodeTypeRecord(ByteWriter& out, std::span<const ResReference> references) {
    out.I16(static_cast<int16_t>(references.size()));
    out.U32(references.front().key.type);
    for (const ResReference& reference : references) {
        out.U32(reference.checksum);
        out.I32(reference.block.offset);
        out.I32(reference.block.length);
        // Attributes are skipped on reading and written as zeros, so those a file came with do not
        // survive an update.
        out.Zeros(kAttributesSize);
        out.I16(reference.key.id);
        out.U32(reference.modified);
    }
}

int16_t ReadCount(ByteReader& in) {
    const int16_t count = in.I16();
    // Failing the reader ends the loops that go by the count, and DecodeMap then answers nothing.
    if (count < 0) in.Fail();
    return count;
}

void DecodeTypeRecord(ByteReader& in, std::vector<ResReference>& references) {
    const int16_t count = ReadCount(in);
    const FourCharCode type = in.U32();
    // A count too large for the bytes stops at the first read past the end. The broken last
    // reference does no harm, since DecodeMap drops the whole list.
    for (int i = 0; i < count && in.Ok(); ++i) {
        ResReference& reference = references.emplace_back();
        reference.checksum = in.U32();
        reference.block.offset = in.I32();
        reference.block.length = in.I32();
        in.Skip(kAttributesSize);
        reference.key = {type, in.I16()};
        reference.modified = in.U32();
    }
}

// The usual CRC-32 table, built at compile time with the lowest bit first. For n = 128 seven
// shifts leave 1, and the eighth step gives 0xEDB88320.
constexpr std::array<uint32_t, 256> kCrcTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < table.size(); ++n) {
        uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit) c = c & 1 ? 0xEDB88320 ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

}  // namespace

uint32_t BlockChecksum(ByteSpan block) {
    uint32_t crc = 0xFFFFFFFF;
    for (const uint8_t byte : block) crc = kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

ByteVector EncodeHeader(const ResFileHeader& header) {
    ByteWriter out(header.order);
    out.U32(header.signature);
    out.I32(header.allocatedEnd);
    out.I32(header.map.offset);
    out.I32(header.pageTableOffset);
    out.I32(header.map.length);
    out.I32(static_cast<int32_t>(header.checking));
    // Six fields make 24 bytes, and 12 zeros fill the header up to 36.
    out.Zeros(kHeaderSize - out.Size());
    return out.Take();
}

ResFileHeader DecodeHeader(ByteSpan bytes) {
    // A big-endian 'DDUV' reads as 'VUDD' on a little-endian machine and matches no signature, so
    // the file is taken as big-endian. So is a file with a foreign signature, which the caller has
    // to turn away.
    const FourCharCode asNative = ByteReader(bytes, kNativeOrder).U32();
    const bool isNative =
        asNative == kSignature || asNative == kPreviousSignature || asNative == kAlternateSignature;

    ResFileHeader header{.order = isNative ? kNativeOrder : ByteOrder::Big};
    ByteReader in(bytes, header.order);
    header.signature = in.U32();
    header.allocatedEnd = in.I32();
    header.map.offset = in.I32();
    header.pageTableOffset = in.I32();
    header.map.length = in.I32();
    header.checking = in.I32() == static_cast<int32_t>(BlockChecking::Checksums)
                          ? BlockChecking::Checksums
                          : BlockChecking::None;
    return header;
}

ByteVector EncodeMap(std::span<const ResReference> references, ByteOrder order) {
    ByteWriter out(order);
    int16_t typeCount = 0;
    // Holds the place of the type count, which is known only after the references have been
    // grouped.
    out.I16(typeCount);
    for (; !references.empty(); ++typeCount) {
        size_t count = 1;
        // Types A, A, B give a run of 2 and a run of 1, and a type count of 2.
        while (count < references.size() && references[count].key.type == references[0].key.type) {
            ++count;
        }
        EncodeTypeRecord(out, references.first(count));
        references = references.subspan(count);
    }
    out.Patch(0, typeCount);
    return out.Take();
}

std::optional<std::vector<ResReference>> DecodeMap(ByteSpan bytes, ByteOrder order) {
    ByteReader in(bytes, order);
    std::vector<ResReference> references;
    for (int left = ReadCount(in); left > 0 && in.Ok(); --left) DecodeTypeRecord(in, references);
    if (!in.Ok()) return std::nullopt;
    return references;
}

ByteVector EncodeDataBlock(ResourceKey key, ByteSpan contents, ByteOrder order) {
    ByteWriter out(order);
    out.U16(kDataMarker);
    out.U32(key.type);
    out.I16(key.id);
    out.Bytes(contents);
    ByteVector block = out.Take();
    // The writer has already put the marker and the key in the file's order, so they must be left
    // out here. The conversion works on the copy and leaves the caller's contents alone.
    ResConvertToFile(order, key.type, MutableByteSpan(block).subspan(kDataHeaderSize));
    return block;
}

bool BlockHoldsKey(ByteSpan block, ResourceKey key, ByteOrder order) {
    ByteReader in(block, order);
    const uint16_t marker = in.U16();
    const FourCharCode type = in.U32();
    const ResourceId id = in.I16();
    return in.Ok() && marker == kDataMarker && type == key.type && id == key.id;
}

ByteVector NewFileImage() {
    // The page table starts at 64, the first allocation page at 4,160 and the map at 4,672. The
    // end is 5,696, so the first 89 blocks are marked as used.
    constexpr int32_t kPageOffset = kBlockSize + kPageTableSize;
    constexpr int32_t kMapOffset = kPageOffset + kPageSize;
    constexpr int32_t kEnd = kMapOffset + kMapGranule;

    const ByteVector map = EncodeMap({}, kNativeOrder);
    BlockBitmap blocks;
    blocks.Mark({0, kEnd});

    ByteWriter out(kNativeOrder);
    out.Bytes(EncodeHeader({.allocatedEnd = kEnd,
                            .pageTableOffset = kBlockSize,
                            .map = {kMapOffset, static_cast<int32_t>(map.size())}}));
    out.AlignTo(kBlockSize);
    out.I32(kPageOffset);
    out.Zeros(kPageOffset - out.Size());
    out.Bytes(blocks.Page(0));
    out.Bytes(map);
    out.Zeros(kMapGranule);
    return out.Take();
}

}  // namespace kz::res_file
