/*
 * Fetches a field's value once and lets the field's declared type choose which alternative of it
 * to test; a value holding another alternative counts as empty.
 */
#include "forms/runtime/buttons.h"

#include "db/engine/records/record_buffer.h"
#include "db/files/fields.h"

namespace kz {

bool IsFieldEmpty(const FieldArray& fields, const RecordBuffer& record, FieldNumber field) {
    // A field that the table lacks answers false, before the record is read.
    if (!fields.HasField(field)) return false;
    const FieldValue value = GetRecordFieldValue(record, field);
    switch (fields.Field(field).type) {
        using enum FieldType;
        case Alpha: {
            const auto* text = std::get_if<PString80>(&value);
            return text == nullptr || text->empty();
        }
        case Text:
        case Picture: {
            const auto* bytes = std::get_if<ByteSpan>(&value);
            return bytes == nullptr || bytes->empty();
        }
        case Real: {
            // A stored 0 counts as empty too, here and in the integer cases below.
            const auto* number = std::get_if<double>(&value);
            return number == nullptr || *number == 0;
        }
        case Date: {
            const auto* date = std::get_if<kz::Date>(&value);
            // All three parts must be zero: a date with only its year set is not empty.
            return date == nullptr || (date->day == 0 && date->month == 0 && date->year == 0);
        }
        case Integer:
        case Longint:
        case Time: {
            const auto* number = std::get_if<int32_t>(&value);
            return number == nullptr || *number == 0;
        }
        case EightByte: {
            const auto* number = std::get_if<int64_t>(&value);
            return number == nullptr || *number == 0;
        }
        // Types without a case above, Subtable among them, never count as empty.
        default: return false;
    }
}

}  // namespace kz
