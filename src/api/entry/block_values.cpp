#include "api/entry/block_values.h"

#include <cstring>

#include "api/entry/selector_table.h"

namespace kz {

namespace {

// The value's member of that type; an empty field may give its type's empty value as nothing.
template <typename T>
T ValueAs(const FieldValue& value) {
    const T* member = std::get_if<T>(&value);
    return member != nullptr ? *member : T{};
}

}  // namespace

FieldValue ReadBlockValue(EntryParamBlock& block, FieldType type) {
    switch (type) {
        case FieldType::Alpha: return PString80(BlockAlpha(block).View());
        case FieldType::Real: return block.real;
        case FieldType::Date: return Date{block.date.day, block.date.month, block.date.year};
        case FieldType::Boolean: return block.integer != 0;
        case FieldType::Integer: return int32_t{block.integer};
        case FieldType::Longint:
        case FieldType::Time: return block.longint;
        case FieldType::EightByte: {
            EightByteData number;
            std::memcpy(&number, block.name.shared.eightByte, sizeof number);
            return number.Number();
        }
        default: return std::monostate{};
    }
}

void WriteBlockValue(EntryParamBlock& block, FieldType type, const FieldValue& value) {
    switch (type) {
        case FieldType::Alpha: BlockAlpha(block).Assign(ValueAs<PString80>(value).View()); break;
        case FieldType::Real: block.real = ValueAs<double>(value); break;
        case FieldType::Date: {
            const Date date = ValueAs<Date>(value);
            block.date = {date.day, date.month, date.year};
            break;
        }
        case FieldType::Boolean: block.integer = ValueAs<bool>(value) ? 1 : 0; break;
        case FieldType::Integer:
            block.integer = static_cast<int16_t>(ValueAs<int32_t>(value));
            break;
        case FieldType::Longint:
        case FieldType::Time: block.longint = ValueAs<int32_t>(value); break;
        case FieldType::EightByte: {
            const EightByteData number = EightByteData::Of(ValueAs<int64_t>(value));
            std::memcpy(block.name.shared.eightByte, &number, sizeof number);
            break;
        }
        default: break;
    }
}

}  // namespace kz
