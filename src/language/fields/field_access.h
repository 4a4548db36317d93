// Fields as code names them, and their values in the current records.
#pragma once

#include <string_view>

#include "db/files/fields.h"
#include "language/values/field_token.h"
#include "language/values/value_cell.h"

namespace kz {

class RecordBuffer;

// Names match as SameText does; 0 when there is none.
TableNumber FindTableByName(std::string_view name);
FieldNumber FindFieldByName(const FieldArray& fields, std::string_view name);

// The token of a field of a table or a subtable, or for field 0 of the table or subtable itself.
FieldToken MakeFieldToken(const FieldArray& fields, FieldNumber field);

struct ResolvedField {
    FieldArray* fields = nullptr;    // The table or subtable; null when the token names nothing.
    FieldNumber number = 0;          // 0 for a table.
    RecordBuffer* record = nullptr;  // Good until the next yield; null when there is none.

    // The number must not be 0.
    FieldDescriptor& Descriptor() const { return fields->Field(number); }
};

// In the structure alone: `record` stays null. `table` stands for table 0.
ResolvedField ResolveFieldToken(const FieldToken& token, FieldArray* table = nullptr);

// With the current record, or subrecord. Table 0 is that of the running method, or else the
// default table.
ResolvedField ResolveFieldTokenInRecord(const FieldToken& token);

// The token with its table spelt out; FieldToken{} when it names nothing.
FieldToken CompleteFieldToken(const FieldToken& token);

// Replaces the cell's value. Without a current record it is the type's empty value; an alpha field
// gives a fixed string and an integer field a longint. False when an error was raised.
bool FetchFieldValue(const FieldToken& token, ValueCell& cell);

// Converts the value to the field's type. False when an error was raised.
bool AssignValueToField(const ValueCell& value, const FieldToken& token);

// For a picture or BLOB field: the record takes over the handle, which may be null or the field's
// own. False when an error was raised; the handle is then still the caller's.
bool AssignHandleToField(Handle handle, ValueType type, const FieldToken& token);

// The type of the values that the field gives; Undefined for a subtable.
ValueType ValueTypeOfField(FieldType type);

}  // namespace kz
