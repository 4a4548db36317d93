// The variables document ('VAR1'): one entry per variable, then an end entry. Big-endian whatever
// machine writes it.
//
//   field    size  content
//   type        1  the value type: 1 real, 2 text, 4 date, 6 boolean, 9 longint, 10 picture,
//                  11 time, 24 fixed string, 30 BLOB; 5 ends the document; any other has no data
//   header      1  0; readers ignore it
//   data           real        10-byte extended
//                  text        16-bit length, the characters
//                  date        day, month, year, 16 bits each
//                  boolean     2 bytes, the flag first
//                  longint     32 bits; a time its seconds
//                  picture     32-bit length, the bytes, the first ten as five 16-bit words
//                  BLOB        32-bit length, the bytes
//                  fixed str   16-bit capacity, the length byte, capacity characters (zero after
//                              the text)
//
// A variable that is undefined, or of a type with no data, is saved as an entry of type 0, which
// the reader passes over without changing its variable; the end entry stays the document's end.
#pragma once

#include "language/values/value_cell.h"
#include "platform/byte_io.h"
#include "platform/result_code.h"

namespace kz {

constexpr uint8_t kVariablesEndEntry = 5;
constexpr uint8_t kVariablesSkippedEntry = 0;

// Appends the value's entry. Integers are saved as longints and alpha values as fixed strings.
void WriteVariablesEntry(ByteWriter& writer, const ValueCell& value);
void WriteVariablesEnd(ByteWriter& writer);

enum class EntryRead : uint8_t { Value, Skipped, End };

// Reads the next entry. Fails with kEndOfFile when the document ends inside it or before an end
// entry, and with kBadParameter when a length or a capacity cannot be; the value is undefined
// then.
[[nodiscard]] ResultCode ReadVariablesEntry(ByteReader& reader, EntryRead& kind, OwnedValue& value);

}  // namespace kz
