// The run-length code of picture rows. A flag byte n from 0 to 127 is followed by n + 1 units to
// copy, one from -1 to -127 by a unit to repeat 1 - n times.
#pragma once

#include "platform/byte_io.h"

namespace kz {

// A unit is one byte, or two for 16-bit pixels.
ByteVector TbPackBits(ByteSpan bytes, size_t unitSize = 1);

// Reads until `bytes` is full, cutting a run that would overrun it. False if the input ends first.
[[nodiscard]] bool TbUnpackBits(ByteReader& packed, MutableByteSpan bytes, size_t unitSize = 1);

}  // namespace kz
