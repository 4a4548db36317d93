// Byte swapping and bits.
#pragma once

#include <cstddef>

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

}  // namespace kz
