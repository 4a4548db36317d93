// The dialog that lists a table's current selection, one or two fields to a row, and gives the
// record the user picks. Rows are read only when they are drawn, and at most kMaxSelectRecordRows
// are listed.
#pragma once

#include <cstdint>
#include <string>

#include "db/engine/numbers.h"
#include "db/engine/records/field_value.h"

namespace kz {

enum class FieldType : uint8_t;

constexpr int32_t kMaxSelectRecordRows = 1000;

// The width of a field's column, in characters of the list font.
int16_t SelectRecordColumnChars(FieldType type, int16_t alphaLength);

// A field's value as a row shows it, at most 80 characters.
std::string SelectRecordCellText(const FieldValue& value, FieldType type);

// The dialog window's width for the two columns (the second 0 for one column), in pixels.
int16_t SelectRecordWindowWidth(int16_t firstTabStop, int16_t secondWidth);

}  // namespace kz
