/*
 * Moves field values between three forms: the variant, the alternative that a field type calls
 * for, and a language cell. Conversions into a type meet in ConvertFieldValue; FieldValueOfCell
 * wraps the cell's content in a variant first and leaves the decision to it. CellOfFieldValue
 * converts nothing and expects a value already in its type's form. Large values travel as borrowed
 * spans until CellOfFieldValue copies them into a handle, so the source has to outlive a converted
 * value.
 */
#include "db/engine/records/field_value.h"

#include <algorithm>

#include "foundation/numbers/numerics.h"
#include "language/values/value_cell.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

// Int64 and boolean values give nothing, so an eight-byte number is refused for a longint field
// rather than cut to 32 bits.
std::optional<int32_t> WholeNumber(const FieldValue& value) {
    if (const auto* number = std::get_if<int32_t>(&value)) return *number;
    if (const auto* real = std::get_if<double>(&value)) return RoundDoubleToLong(*real);
    return std::nullopt;
}

template <typename T>
std::optional<FieldValue> OnlyIf(const FieldValue& value) {
    return std::holds_alternative<T>(value) ? std::optional(value) : std::nullopt;
}

bool IsTextual(const FieldValue& value) {
    return std::holds_alternative<PString80>(value) || std::holds_alternative<ByteSpan>(value);
}

// The block's stated size is held between 0 and the handle's real length, so a size of 10 over a
// 4-byte handle gives 4 bytes and a negative size gives none.
ByteSpan BytesOf(const BlockData& block) {
    if (!block.handle) return {};
    const ByteSpan whole = HandleBytes(block.handle);
    return whole.first(std::min(whole.size(), static_cast<size_t>(std::max(+block.size, 0))));
}

}  // namespace

FieldValue EmptyFieldValue(FieldType type) {
    using enum FieldType;
    switch (type) {
        case Alpha: return PString80();
        case Real: return 0.0;
        case Date: return kz::Date();
        case Boolean: return false;
        case Integer:
        case Longint:
        case Time: return int32_t{0};
        case EightByte: return int64_t{0};
        case Text:
        case Picture:
        case Blob: return ByteSpan();
        default: return {};
    }
}

std::optional<FieldValue> ConvertFieldValue(const FieldValue& value, FieldType type) {
    using enum FieldType;
    switch (type) {
        case Alpha:
            if (!IsTextual(value)) return std::nullopt;
            return PString80(FieldValueText(value));
        case Text:
            if (!IsTextual(value)) return std::nullopt;
            // For an alpha, the span points at the characters inside `value` itself, so a
            // temporary argument would leave it dangling.
            return AsBytes(FieldValueText(value));
        case Real:
            if (const auto* number = std::get_if<int32_t>(&value))
                return static_cast<double>(*number);
            return OnlyIf<double>(value);
        case Integer:
            // Rounds first and then keeps the low 16 bits: 70000 becomes 4464, with no error to
            // tell the caller.
            if (const auto number = WholeNumber(value))
                return int32_t{static_cast<int16_t>(*number)};
            return std::nullopt;
        case Longint:
        case Time:
            if (const auto number = WholeNumber(value)) return *number;
            return std::nullopt;
        case EightByte:
            if (const auto number = WholeNumber(value)) return int64_t{*number};
            return OnlyIf<int64_t>(value);
        case Date: return OnlyIf<kz::Date>(value);
        case Boolean: return OnlyIf<bool>(value);
        case Picture:
        // A span passes whether it came from a text, a picture or a BLOB, as the variant does not
        // record which; an alpha does not.
        case Blob: return OnlyIf<ByteSpan>(value);
        default: return std::nullopt;
    }
}

std::optional<FieldValue> FieldValueOfCell(const ValueCell& cell, FieldType type) {
    const bool wantsText = type == FieldType::Alpha || type == FieldType::Text;
    // Text must meet text on both sides. This turns away a BLOB cell for a text field, which
    // ConvertFieldValue would accept because both are spans.
    if (cell.IsText() != wantsText) return std::nullopt;
    if (wantsText) return ConvertFieldValue(AsBytes(GetValueCellText(cell)), type);
    switch (cell.type) {
        case ValueType::Real: return ConvertFieldValue(double{cell.real}, type);
        case ValueType::Integer: return ConvertFieldValue(int32_t{cell.integer}, type);
        case ValueType::Longint: return ConvertFieldValue(int32_t{cell.longint}, type);
        case ValueType::Time: return ConvertFieldValue(int32_t{cell.time}, type);
        case ValueType::EightByte: return ConvertFieldValue(cell.eightByte.Number(), type);
        case ValueType::Boolean: return ConvertFieldValue(cell.boolean != 0, type);
        case ValueType::Date: return ConvertFieldValue(Date{cell.date}, type);
        case ValueType::Picture:
        case ValueType::Blob: return ConvertFieldValue(BytesOf(cell.block), type);
        default: return std::nullopt;
    }
}

// std::get throws when the value holds another alternative, so a value of uncertain form has to go
// through ConvertFieldValue first.
OwnedValue CellOfFieldValue(const FieldValue& value, FieldType type) {
    const std::string_view text = FieldValueText(value);
    using enum FieldType;
    switch (type) {
        case Alpha: return OwnedValue::OfFixedString(text);
        case Text: return OwnedValue::OfText(text);
        case Real: return OwnedValue::OfReal(std::get<double>(value));
        case Date: return OwnedValue::OfDate(std::get<kz::Date>(value));
        case Boolean: return OwnedValue::OfBoolean(std::get<bool>(value));
        case Integer:
        case Longint: return OwnedValue::OfLongint(std::get<int32_t>(value));
        case Time: return OwnedValue::OfTime(std::get<int32_t>(value));
        case EightByte: {
            OwnedValue cell;
            cell->type = ValueType::EightByte;
            cell->eightByte = EightByteData::Of(std::get<int64_t>(value));
            return cell;
        }
        case Picture:
        case Blob: {
            const Handle copy = text.empty() ? nullptr : NewHandleFrom(AsBytes(text));
            // A null handle is proper for an empty value; with bytes to copy it means that the
            // allocation failed, and the cell stays undefined.
            if (!copy && !text.empty()) return {};
            return type == Picture ? OwnedValue::OfPicture(copy) : OwnedValue::OfBlob(copy);
        }
        default: return {};
    }
}

std::string_view FieldValueText(const FieldValue& value) {
    if (const auto* alpha = std::get_if<PString80>(&value)) return alpha->View();
    if (const auto* bytes = std::get_if<ByteSpan>(&value)) return AsText(*bytes);
    return {};
}

double FieldValueNumber(const FieldValue& value) {
    if (const auto* real = std::get_if<double>(&value)) return *real;
    if (const auto* number = std::get_if<int32_t>(&value)) return *number;
    if (const auto* flag = std::get_if<bool>(&value)) return *flag;
    return 0;
}

}  // namespace kz
