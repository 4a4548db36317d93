// The value stream: one value as bytes, the form in which variables go into BLOBs and records
// into interchange files.
//
//   type byte, then by type
//   real                  10-byte extended real, most significant byte first
//   text                  16-bit length, the characters
//   date                  day, month, year, 16 bits each
//   boolean               1 byte
//   integer               16 bits
//   longint, time         32 bits
//   eight-byte value      the high 32 bits, then the low 32 bits
//   picture, BLOB         32-bit length, the bytes; a picture's first five 16-bit words are numbers
//   fixed string, alpha   16-bit capacity, the length-prefixed string
//   pointer               kind byte, scope byte, 32 bytes of name or field token (its eight
//                         16-bit numbers first), 32-bit element
//   undefined             nothing more
//   array                 32-bit count, 16-bit current element, for a fixed-string array the
//                         16-bit capacity; then elements 0 to count without their type byte, a
//                         boolean array as its bits packed eight to a byte, and a row of a
//                         two-dimensional array as a whole value
//
// Numbers are in the machine's order, or in the other when the buffer's swap flag is set; the real
// alone is always big-endian. Nothing here yields.
#pragma once

#include "language/streams/grow_buffer.h"
#include "language/values/value_cell.h"
#include "platform/result_code.h"

namespace kz {

// kMemoryFull, and the buffer as it was, without memory.
[[nodiscard]] ResultCode WriteValueToGrowBuffer(GrowBuffer& buffer, const ValueCell& value);

// Replaces the value by the one at the buffer's position and moves past it. When the data end
// (kEndOfFile), are damaged (kBadParameter) or memory runs out, the value is undefined and the
// position stays.
[[nodiscard]] ResultCode ReadValueFromGrowBuffer(GrowBuffer& buffer, ValueCell& value);

}  // namespace kz
