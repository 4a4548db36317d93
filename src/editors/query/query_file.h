// Query files: the lines of a search, saved by the query editor and loaded into it again. All
// numbers are big-endian:
//
//   s16            line count n
//   n x 96 bytes   the lines
//   n x 12 bytes   their paths: s16 depth (0 to 5), then five s16 subtable field numbers
//
// A line:
//
//   0-1    field number, s16; -n for field n of a subtable, reached through the line's path
//   2-3    table number, s16; 0 for the table searched
//   4      operator        5  reserved
//   6      value type (a field type code; 5 for no value)
//   7      reserved
//   8-91   the value: a length byte and at most 80 characters for alpha and text, a 10-byte
//          extended real, a date as day, month and year s16, an s16 for boolean and integer,
//          an s32 for longint and time (seconds), 8 bytes for an eight-byte value
//   92     conjunction     93-95 reserved
//
// Reserved bytes and the value area beyond the value are written as zeros. A file saved for one
// table and loaded for another refers to fields by number.
#pragma once

#include <string>
#include <vector>

#include "db/engine/queries/query.h"
#include "platform/byte_io.h"
#include "platform/four_char_code.h"
#include "platform/result_or.h"

namespace kz {

constexpr FourCharCode kQueryFileType = "RECH"_code;

ByteVector EncodeQueryFile(TableNumber table, const std::vector<QueryLine>& lines);
// Fails with kEndOfFile for a file shorter than its count says, and kIoError for a negative
// count or a path deeper than a line can have.
ResultOr<std::vector<QueryLine>> DecodeQueryFile(ByteSpan bytes);

// Replaces the file by writing aside and renaming, so that a failure leaves the old one whole.
[[nodiscard]] ResultCode SaveQueryFile(const std::string& path, TableNumber table,
                                       const std::vector<QueryLine>& lines);
// Leaves `lines` as they were when the file cannot be read or decoded.
[[nodiscard]] ResultCode LoadQueryFile(const std::string& path, std::vector<QueryLine>& lines);

}  // namespace kz
