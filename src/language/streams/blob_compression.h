// Compression of BLOBs. A compressed block begins with a 12-byte header and is at least 29 bytes
// long:
//
//   offset  size
//        0     4  'JiVa'
//        4     4  the method: 'LZSS' (1) or 'LZ3a' (2)
//        8     4  the expanded size, most significant byte first
//       12        the compressed bytes
//
// 'LZSS' packs eight items to a flag byte, lowest bit first: a set bit is one literal byte, a
// clear bit a two-byte reference to 3 to 18 bytes at most 4096 bytes back.
// 'LZ3a' is made of runs: a byte with the count of literals in its high half and the length of
// the match after them, less 4, in its low half (15 in either half goes on in the following bytes,
// each adding up to 255), the literals, and the match as a two-byte distance, lowest byte first,
// up to 65535 back. The last run has literals only. It is the quicker, and the better for long
// repeats.
//
// Nothing here yields. The handle keeps its identity; only its size and contents change.
#pragma once

#include <cstdint>

#include "platform/handle.h"

namespace kz {

enum class BlobCompression : int16_t { None = 0, Compact = 1, Fast = 2 };

// What a compression call answers, the failures negative.
constexpr int32_t kBlobCompressed = 1;
constexpr int32_t kBlobNotWorthCompressing = 0;  // The block stays as it was.
constexpr int32_t kBlobNotCompressed = -1;
constexpr int32_t kBlobUnknownMethod = -2;
constexpr int32_t kBlobDamaged = -3;
constexpr int32_t kBlobNoMemory = -4;

constexpr int32_t kCompressedBlobHeaderSize = 12;
constexpr int32_t kSmallestCompressedBlob = 29;

// Compresses the block in place with method 1 or 2 (another method counts as 1). A block that
// is compressed already, or would not become smaller, is left alone.
int32_t CompressBlobHandle(BlobCompression method, Handle handle);

// Puts back the bytes of a compressed block. Answers kBlobCompressed, or a failure that leaves
// the block as it was.
int32_t ExpandBlobHandle(Handle handle);

struct BlobCompressionInfo {
    BlobCompression method = BlobCompression::None;
    int32_t expandedSize = 0;  // The block's own size when it is not compressed.
    int32_t currentSize = 0;
};

// A null handle gives zeros.
BlobCompressionInfo GetBlobCompressionInfo(Handle handle);

}  // namespace kz
