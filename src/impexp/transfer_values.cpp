/*
 * Converts between the texts and values that a transfer carries and the typed fields or variables
 * its columns are bound to. On the way out, a value is taken from the variable or the table's
 * current record, and TextOfValue writes it by the column's type and format. On the way in,
 * FieldValueOfText reads a text as the field's type, and the store methods put the result into the
 * given record. Both ways take their separators from the shared CurrentFormatSettings, so a change
 * of it between writing and reading changes what a text means. Unreadable input becomes zero,
 * false or an empty value, not an error.
 */
#include "impexp/transfer_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "db/engine/records/record_buffer.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "language/formats/alpha_formats.h"
#include "language/formats/date_formats.h"
#include "language/formats/format_settings.h"
#include "language/formats/number_formats.h"
#include "language/values/date_arithmetic.h"
#include "language/variables/variable_access.h"

namespace kz {
namespace {

// The date formats and time formats whose texts a guess compares with.
constexpr int16_t kLastGuessedDateFormat = 14;
// Both limits are inclusive: the guess tries formats 0 to 14 for dates and 0 to 5 for times.
constexpr int16_t kLastGuessedTimeFormat = 5;

template <typename T>
T ValueOr(const FieldValue& value, T fallback) {
    // get_if answers null when the value holds another type, so a mismatch gives the fallback
    // where std::get would throw.
    const T* held = std::get_if<T>(&value);
    return held ? *held : fallback;
}

// With ';' as the separator, "Yes;No" gives "Yes"; without a separator find answers npos and the
// whole format is taken. The view points into the column's format and must not outlive it.
std::string_view TrueText(const TransferColumn& column) {
    const std::string_view format = column.formatText;
    if (format.empty()) return {};
    return format.substr(0, format.find(CurrentFormatSettings.formatSeparator));
}

std::string BooleanText(const TransferColumn& column, bool flag) {
    const std::string_view format = column.formatText;
    const size_t separator = format.find(CurrentFormatSettings.formatSeparator);
    if (format.empty() || separator == std::string_view::npos)
        return BooleanToText(flag).ToString();
    // The false text is everything after the first separator, so a further separator stays part of
    // it.
    return std::string(flag ? format.substr(0, separator) : format.substr(separator + 1));
}

// The caller passes the finished plain text as well as the number, because only a column with a
// format needs the number; the text is then dropped.
std::string NumberText(const TransferColumn& column, std::string text, double number) {
    if (column.formatText.empty()) return text;
    return FormatNumber(number, column.formatText);
}

std::string AlphaText(const TransferColumn& column, std::string_view text) {
    if (column.formatText.empty()) return std::string(text);
    return FormatAlpha(text, column.formatText);
}

// The text of a value of the type, as the language writes it.
std::string TextOfValue(const TransferColumn& column, const FieldValue& value, FieldType type) {
    // The type decides how the value is read, not what the value holds. The two must agree, or
    // ValueOr supplies zero, false or the empty date.
    switch (type) {
        case FieldType::Alpha: return AlphaText(column, FieldValueText(value));
        case FieldType::Text: return std::string(FieldValueText(value));
        case FieldType::Real: {
            const double number = ValueOr(value, 0.0);
            return NumberText(column, RealToText(number), number);
        }
        case FieldType::Date: return DateToText(ValueOr(value, Date{}), column.formatNumber);
        case FieldType::Boolean: return BooleanText(column, ValueOr(value, false));
        case FieldType::Integer:
        case FieldType::Longint: {
            const int32_t number = ValueOr<int32_t>(value, 0);
            return NumberText(column, std::to_string(number), number);
        }
        case FieldType::Time: return TimeToText(ValueOr<int32_t>(value, 0), column.formatNumber);
        case FieldType::EightByte: {
            const int64_t number = ValueOr<int64_t>(value, 0);
            // The digits come from the integer itself, so an unformatted column keeps all of them;
            // the double is used only when there is a format.
            return NumberText(column, std::to_string(number), static_cast<double>(number));
        }
        default: return {};
    }
}

// A number of digits, a leading minus and the decimal separator only, as files mostly hold it;
// any other text is left to the language's reading. Both read such a text the same.
bool PlainNumber(std::string_view text, double& number) {
    // from_chars knows no decimal separator but the point, so with any other setting the text goes
    // to TextToReal.
    if (CurrentFormatSettings.decimalSeparator != '.' || text.empty()) return false;
    // Checking the characters first keeps out "inf" and "nan", which from_chars would accept as
    // numbers.
    const bool plain = std::ranges::all_of(
        text, [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; });
    if (!plain) return false;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number, std::chars_format::fixed);
    // The whole text must be used up: "1-2" passes the character check, but reading stops at the
    // minus. By then the number is already 1, so a caller must not use it after false.
    return error == std::errc() && stop == end;
}

double RealOfText(std::string_view text) {
    double number = 0;
    if (PlainNumber(text, number)) return number;
    return TextToReal(text, number) ? number : 0.0;
}

// The whole number of a text, rounded and held within the range; 0 for no number.
int64_t RoundedNumber(std::string_view text, int64_t lowest, int64_t highest) {
    // Digits alone, as files mostly hold them, need no real.
    int64_t whole = 0;
    // Fails for blanks, a leading plus, a fraction and a number beyond 64 bits; these go on to the
    // reading as a real.
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
    if (error == std::errc() && stop == text.data() + text.size())
        return std::clamp(whole, lowest, highest);
    double number = 0;
    if (!TextToReal(text, number) || !std::isfinite(number)) return 0;
    // Clamping comes before rounding because llround has no defined result for a real outside its
    // range. Halves round away from zero: 12.5 gives 13 and -12.5 gives -13.
    return static_cast<int64_t>(std::llround(
        std::clamp(number, static_cast<double>(lowest), static_cast<double>(highest))));
}

// Every eight-byte value, which a real would round beyond 2^53.
int64_t EightByteOfText(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    int64_t number = 0;
    const char* end = text.data() + text.size();
    // from_chars skips no blanks, hence the trimming above. 9007199254740993, which is 2^53 + 1,
    // comes back exactly here.
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (error == std::errc() && stop == end) return number;
    // The largest magnitude a real converts to without overflow.
    constexpr int64_t kLimit = std::numeric_limits<int64_t>::max() / 2;
    // Whole numbers that fit have already returned, so the limit touches only texts read as reals.
    // As a double it rounds up to 2^62, which still fits; the full maximum would round to 2^63,
    // one too many.
    return RoundedNumber(text, -kLimit, kLimit);
}

// Null for a column without a field source, which the store methods take as nothing to store.
const FieldDescriptor* SourceField(const TransferColumn& column) {
    return column.IsFieldSource() ? FindField(column.table, column.fieldNumber) : nullptr;
}

}  // namespace

FieldType ColumnTypeOfValue(const ValueCell& value) {
    switch (value.type) {
        case ValueType::Real: return FieldType::Real;
        case ValueType::Text: return FieldType::Text;
        case ValueType::Date: return FieldType::Date;
        case ValueType::Boolean: return FieldType::Boolean;
        case ValueType::Integer: return FieldType::Integer;
        case ValueType::Longint: return FieldType::Longint;
        case ValueType::Time: return FieldType::Time;
        case ValueType::EightByte: return FieldType::EightByte;
        case ValueType::Picture: return FieldType::Picture;
        case ValueType::Blob: return FieldType::Blob;
        default: return FieldType::Alpha;
    }
}

std::string GetValueText(const TransferColumn& column) {
    if (column.IsVariableSource()) {
        const ValueCell& cell = GetProcessVariableValue(PString255(column.variable));
        if (cell.IsUndefined()) return {};
        // The cell is first converted to the column's type, since the variable may hold another
        // one by now; a cell that has no such conversion gives an empty text.
        const std::optional<FieldValue> value = FieldValueOfCell(cell, column.type);
        return value ? TextOfValue(column, *value, column.type) : std::string();
    }
    if (!column.IsFieldSource()) return {};
    const TableState& state = TableStateOf(column.table);
    if (!state.record) return {};
    return TextOfValue(column, GetRecordFieldValue(*state.record, column.fieldNumber), column.type);
}

OwnedValue ColumnValueCell(const TransferColumn& column) {
    if (column.IsVariableSource()) {
        OwnedValue copy;
        // The variable keeps its own cell and the caller gets a duplicate to own. If duplicating
        // fails, a fresh empty value is returned, not the partly filled copy.
        if (!DuplicateValueCell(GetProcessVariableValue(PString255(column.variable)), *copy))
            return {};
        return copy;
    }
    if (!column.IsFieldSource()) return {};
    const TableState& state = TableStateOf(column.table);
    if (!state.record) return {};
    return CellOfFieldValue(GetRecordFieldValue(*state.record, column.fieldNumber), column.type);
}

std::string ColumnText(const TransferColumn& column, const FieldValue& value) {
    return TextOfValue(column, value, column.type);
}

bool IsTrueText(const TransferColumn& column, std::string_view text) {
    const std::string_view own = TrueText(column);
    // The comparison is exact, including case: for "Yes;No" the texts "yes", "No" and "1" are all
    // false. A format that begins with the separator has no true text of its own and falls through
    // to the language's reading.
    if (!own.empty()) return text == own;
    return TextToBoolean(text);
}

namespace {

// Spreadsheets keep a date cell as its day number, counted from 30 December 1899, and show it
// through a date format; their SYLK and DIF files carry that number. The engine counts from
// 1 January 1904, day 1462 of theirs. Their last day is 31 December 9999.
constexpr int64_t kSpreadsheetDayOf1904 = 1462;
constexpr int64_t kLastSpreadsheetDay = 2958465;

// A date written as text, else a whole number taken as a spreadsheet's day; else the empty date.
Date DateOfText(std::string_view text) {
    Date date;
    // The date reading goes first, so a text of digits counts as a day number only if TextToDate
    // refuses it.
    if (TextToDate(text, date)) return date;
    int64_t day = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, day);
    // Only a whole number from 1 to 2958465 passes; "12.5", "0" and "2958466" give the empty date.
    if (error != std::errc() || stop != end || day < 1 || day > kLastSpreadsheetDay) return Date{};
    // Day 1462 becomes 0, which is 1 January 1904, and day 1 becomes -1461, so earlier dates are
    // negative day numbers.
    return DayNumberToDate(day - kSpreadsheetDayOf1904);
}

}  // namespace

// The caller names the target type, which for a store is the field's own and may differ from the
// column's. The column serves only for its true text.
FieldValue FieldValueOfText(const TransferColumn& column, std::string_view text, FieldType type) {
    switch (type) {
        case FieldType::Alpha: return PString80(text);
        case FieldType::Text:
            // The span refers to the caller's characters without copying them, so the text must
            // live until the value has been stored.
            return ByteSpan(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        case FieldType::Real: return RealOfText(text);
        case FieldType::Date: return DateOfText(text);
        case FieldType::Boolean: return IsTrueText(column, text);
        case FieldType::Integer:
            // The value is held to 16 bits but carried as int32_t, the type TextOfValue expects
            // for an integer: "40000" is stored as 32767.
            return static_cast<int32_t>(RoundedNumber(text, std::numeric_limits<int16_t>::min(),
                                                      std::numeric_limits<int16_t>::max()));
        case FieldType::Longint:
            return static_cast<int32_t>(RoundedNumber(text, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
        case FieldType::Time: {
            int32_t seconds = 0;
            // A failed reading gives 0, whatever it may have left in the variable.
            return TextToTime(text, seconds) ? seconds : 0;
        }
        case FieldType::EightByte: return EightByteOfText(text);
        default: return EmptyFieldValue(type);
    }
}

void StoreText(const TransferColumn& column, std::string_view text, RecordBuffer* record) {
    if (column.IsVariableSource()) {
        // A variable takes the text as a text value and needs no record; the conversion by field
        // type below is for fields only.
        SetProcessVariableValue(PString255(column.variable), OwnedValue::OfText(text));
        return;
    }
    const FieldDescriptor* field = SourceField(column);
    if (field == nullptr || record == nullptr || !IsTransferableFieldType(field->type)) return;
    DiscardResult(SetRecordFieldValue(*record, column.fieldNumber,
                                      FieldValueOfText(column, text, field->type)),
                  "a value the field cannot take leaves it empty");
}

void StoreValue(const TransferColumn& column, const ValueCell& value, RecordBuffer* record) {
    if (column.IsVariableSource()) {
        OwnedValue copy;
        // The value belongs to the caller, so the variable is given a duplicate by move. If that
        // fails, the variable keeps its old value.
        if (DuplicateValueCell(value, *copy))
            SetProcessVariableValue(PString255(column.variable), std::move(copy));
        return;
    }
    const FieldDescriptor* field = SourceField(column);
    // An undefined value, or one without a conversion to the field's type, leaves the field as it
    // was.
    if (field == nullptr || record == nullptr || value.IsUndefined()) return;
    const std::optional<FieldValue> converted = FieldValueOfCell(value, field->type);
    if (!converted) return;
    DiscardResult(SetRecordFieldValue(*record, column.fieldNumber, *converted),
                  "a value the field cannot take leaves it empty");
}

FieldType GuessValueType(std::string_view text, char numberPad) {
    const LanguageFormatSettings& settings = CurrentFormatSettings;
    // Only the characters are checked, not their order, so "12-5" counts as numeric, and so does
    // "**12" with '*' as the pad. all_of is true for an empty text, which therefore gives Real.
    // This test comes first, so such texts never reach the date and time tests.
    const bool numeric = std::ranges::all_of(text, [&](char c) {
        return (c >= '0' && c <= '9') || c == '-' || c == settings.decimalSeparator ||
               c == numberPad;
    });
    if (numeric) return FieldType::Real;
    if (text == settings.trueWord.View() || text == settings.falseWord.View())
        return FieldType::Boolean;
    Date date;
    if (TextToDate(text, date)) {
        for (int16_t format = 0; format <= kLastGuessedDateFormat; ++format)
            if (DateToText(date, format) == text) return FieldType::Date;
    }
    int32_t seconds = 0;
    if (TextToTime(text, seconds)) {
        for (int16_t format = 0; format <= kLastGuessedTimeFormat; ++format)
            if (TimeToText(seconds, format) == text) return FieldType::Time;
    }
    return FieldType::Alpha;
}

}  // namespace kz
