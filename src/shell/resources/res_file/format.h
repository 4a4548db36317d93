// The format of the engine's resource files. Every number is in the file's own byte order, which
// the signature tells. Space is handed out in blocks of 64 bytes.
//
//   header, at 0      'DDUV', allocated end, map offset, page table offset, map length, block
//                     checking (4 bytes each), 12 reserved bytes
//   page table        the offset (4) of each allocation page; there is room for 1,024
//   allocation page   512 bytes: a bit for each of 4,096 blocks, lowest bit first, set if in use
//   map               type count (2); for each type an entry count (2), the type (4) and entries
//     entry           checksum (4), data offset (4), data length (4), attributes (2), id (2),
//                     modification time (4). A length of 0 means no data.
//   data block        0x4446 (2), type (4), id (2), contents
//
// The map's space is reserved in whole kilobytes. With BlockChecking::Checksums in the header,
// each entry carries the BlockChecksum of its whole data block, and a block that does not match is
// damage. A file that comes without them gets them from its next update.
#pragma once

#include <optional>

#include "platform/byte_io.h"
#include "shell/resources/res_file.h"

namespace kz::res_file {

constexpr FourCharCode kSignature = "DDUV"_code;
constexpr FourCharCode kPreviousSignature = "DDUU"_code;
// The same format; the signature is put right on opening.
constexpr FourCharCode kAlternateSignature = "DDUW"_code;

constexpr int32_t kHeaderSize = 36;
constexpr int32_t kBlockSize = 64;
constexpr int32_t kPageSize = 512;
constexpr int32_t kBytesPerPage = kPageSize * 8 * kBlockSize;
constexpr int32_t kMaxPages = 1024;
constexpr int32_t kPageTableEntrySize = 4;
constexpr int32_t kPageTableSize = kMaxPages * kPageTableEntrySize;
constexpr int32_t kMaxAllocatedEnd = kMaxPages * kBytesPerPage;
constexpr int32_t kMapGranule = 1024;
constexpr int32_t kDataHeaderSize = 8;
constexpr int32_t kDataMarkerSize = 2;

constexpr int32_t RoundUp(int32_t value, int32_t multiple) {
    return (value + multiple - 1) / multiple * multiple;
}

// A run of bytes in the file.
struct Extent {
    int32_t offset = 0;
    int32_t length = 0;

    bool LiesWithin(int32_t end) const {
        return offset >= 0 && length >= 0 && offset <= end && length <= end - offset;
    }
};

enum class BlockChecking : int32_t { None = 0, Checksums = 1 };

struct ResFileHeader {
    ByteOrder order = kNativeOrder;
    FourCharCode signature = kSignature;
    int32_t allocatedEnd = 0;
    int32_t pageTableOffset = 0;
    Extent map;
    BlockChecking checking = BlockChecking::Checksums;

    int32_t PageCount() const { return RoundUp(allocatedEnd, kBytesPerPage) / kBytesPerPage; }
    Extent MapSpace() const { return {map.offset, RoundUp(map.length, kMapGranule)}; }
};

// What the map holds of a resource.
struct ResReference {
    ResourceKey key;
    Extent block;
    ResourceTime modified = 0;
    uint32_t checksum = 0;
};

// CRC-32 of a data block as it lies in the file, marker and all.
uint32_t BlockChecksum(ByteSpan block);

ByteVector EncodeHeader(const ResFileHeader& header);
// The signature is not judged.
ResFileHeader DecodeHeader(ByteSpan bytes);

// References of one type must follow each other. They make one ResTypeRecord.
ByteVector EncodeMap(std::span<const ResReference> references, ByteOrder order);
// Nothing when the counts do not fit the bytes.
std::optional<std::vector<ResReference>> DecodeMap(ByteSpan bytes, ByteOrder order);

// Converts the contents to the file's order. The block's checksum is the caller's.
ByteVector EncodeDataBlock(ResourceKey key, ByteSpan contents, ByteOrder order);

// Whether the block begins with the marker and the key it was written under. Its checksum cannot
// tell that a map entry names the wrong block, since every block matches its own.
bool BlockHoldsKey(ByteSpan block, ResourceKey key, ByteOrder order);

ByteVector NewFileImage();

}  // namespace kz::res_file
