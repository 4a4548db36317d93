// Byte swapping, bits and run-length packing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/byte_io.h"

namespace kz {

// In place, at any alignment. For values, ReverseBytes is handier.
void TbSwapInt16(void* place);
void TbSwapInt32(void* place);
void TbSwapInt64(void* place);
// Bytes left over at the end stay as they are.
void TbSwapInt16Array(MutableByteSpan bytes);
void TbSwapInt32Array(MutableByteSpan bytes);

// Bit 0 is the most significant bit of the first byte.
void TbBitSet(MutableByteSpan bytes, size_t bit);

// Stores pairs of hexadecimal digits as bytes, as far as they fit.
void TbStuffHex(MutableByteSpan destination, std::string_view digits);

// Packed data is a series of runs. A first byte n of 0 to 127 is followed by n + 1 literal bytes,
// one of 129 to 255 by a byte to repeat 257 - n times; 128 is skipped.
ByteVector TbPackBits(ByteSpan bytes);
// Fills `destination` and gives the number of packed bytes used. Nothing when they end too soon or
// a run does not fit.
std::optional<size_t> TbUnpackBits(ByteSpan packed, MutableByteSpan destination);

}  // namespace kz
