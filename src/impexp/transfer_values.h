// The texts and values that pass between the columns of a transfer and the fields and variables
// they are bound to. A file's texts are the language's own forms of the values (a boolean is the
// language's word for true or false), so that what one export writes the next import reads back.
// Nothing here yields.
#pragma once

#include <string>
#include <string_view>

#include "db/engine/records/field_value.h"
#include "impexp/transfer_session.h"
#include "language/values/value_cell.h"

namespace kz {

struct RecordBuffer;

// The column's value for the record that is current in its field's table, or of its variable, as
// the text a file holds; empty without a source or record.
std::string GetValueText(const TransferColumn& column);
// The same as a value of the language, for the interchange format; undefined without one.
OwnedValue ColumnValueCell(const TransferColumn& column);

// The text a file holds for a value of the column's field, in the column's format.
std::string ColumnText(const TransferColumn& column, const FieldValue& value);

// Whether the text is the column's true text: the part of its format before the separator, or
// the language's word for true without a format.
bool IsTrueText(const TransferColumn& column, std::string_view text);

// The field's value for a text of the file, converted to the field's type; a text that reads as
// nothing gives the empty value. An alpha or text value borrows from `text`.
FieldValue FieldValueOfText(const TransferColumn& column, std::string_view text, FieldType type);

// Stores a file's text or value into the column's field of the record, or into its variable, by
// the conversions of the field's or variable's type. A column without source takes nothing.
void StoreText(const TransferColumn& column, std::string_view text, RecordBuffer* record);
void StoreValue(const TransferColumn& column, const ValueCell& value, RecordBuffer* record);

// The type that a value found in a file suggests for a column: real for digits (and an empty
// text), boolean for the language's words, a date or time that reads back unchanged, else alpha.
FieldType GuessValueType(std::string_view text, char numberPad);

// The column type of a variable's value; alpha for an undefined one.
FieldType ColumnTypeOfValue(const ValueCell& value);

}  // namespace kz
