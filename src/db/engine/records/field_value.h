// The value of one field, on its way into or out of a record.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "db/files/fields.h"
#include "foundation/date.h"
#include "platform/byte_io.h"

namespace kz {

class OwnedValue;
struct ValueCell;

//   alpha                     PString80
//   real                      double
//   date                      Date
//   boolean                   bool
//   integer, longint, time    int32_t
//   eight-byte                int64_t
//   text, picture, BLOB       ByteSpan, which borrows the bytes
//   subtable, no such field   std::monostate
using FieldValue =
    std::variant<std::monostate, PString80, double, Date, bool, int32_t, int64_t, ByteSpan>;

FieldValue EmptyFieldValue(FieldType type);

// The value in the form that the type has. Numbers convert among themselves (rounded, and wrapped
// to the type's width) and so do alphas and texts; anything else gives nothing. A text made from
// an alpha borrows from `value`.
std::optional<FieldValue> ConvertFieldValue(const FieldValue& value, FieldType type);

// A language value as a field value, by the same rules. Large values borrow from the cell.
std::optional<FieldValue> FieldValueOfCell(const ValueCell& cell, FieldType type);

// The other way round: an alpha gives a fixed string, an integer a longint. Undefined when memory
// is short.
OwnedValue CellOfFieldValue(const FieldValue& value, FieldType type);

// The characters of an alpha or the bytes of a large value; empty for the others.
std::string_view FieldValueText(const FieldValue& value);

// A number, time or boolean as a real; 0 for the others.
double FieldValueNumber(const FieldValue& value);

}  // namespace kz
