/*
 * Converts query values between the text a user sees or types and the typed form a query line
 * holds. Reading text is strict and yields nothing when the text does not fit the type; one entry
 * point also tells the user so, while the other conversions stay silent. Writing text first checks
 * that the value has the form the type calls for. Conforming a value to another field type joins
 * the two directions: it writes the value as text and reads that text as the new type.
 */
#include "editors/query/query_values.h"

#include <string>
#include <type_traits>

#include "foundation/resources.h"
#include "language/alerts.h"
#include "language/formats/date_formats.h"
#include "language/formats/number_formats.h"

namespace kz {
namespace {

constexpr size_t kLongestValueText = 80;
// The same two texts serve both directions, so what QueryValueText shows for true is read back as
// true.
constexpr int16_t kBooleanTexts = 1060;
constexpr int16_t kTrueItem = 15;
constexpr int16_t kFalseItem = 16;
constexpr int16_t kDateFormat = 4;
constexpr int16_t kTimeFormat = 1;

constexpr int16_t kEditorMessages = 1141;
enum MessageItem : int16_t { kNotAValueBefore = 1, kNotAValueField = 2, kNotAValueAfter = 3 };

// Digits with one sign before them and one decimal separator among them, and nothing else: the
// lenient reading of numbers would take "2x" for 2.
bool IsNumberText(std::string_view text) {
    size_t at = 0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    bool digits = false;
    bool separator = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c >= '0' && c <= '9') {
            // Remembered because a sign or separator alone is not a number: "-" and "." are
            // refused, while "-1,5" and ".5" pass. A second separator, as in "1.2.3", ends the
            // check.
            digits = true;
        } else if ((c == '.' || c == ',') && !separator) {
            separator = true;
        } else {
            return false;
        }
    }
    return digits;
}

std::optional<double> ReadNumber(std::string_view text) {
    double number = 0;
    // The strict check has to come first, since TextToReal alone would accept text that is only
    // partly a number.
    if (!IsNumberText(text) || !TextToReal(text, number)) return std::nullopt;
    return number;
}

// The type whose form the value has, for reading its text again in another.
FieldType TypeOfValue(const FieldValue& value) {
    using enum FieldType;
    return std::visit(
        [](const auto& held) {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, PString80>) return Alpha;
            if constexpr (std::is_same_v<Held, double>) return Real;
            // Written with its namespace because the using enum above makes plain Date mean the
            // enumerator.
            if constexpr (std::is_same_v<Held, kz::Date>) return Date;
            if constexpr (std::is_same_v<Held, bool>) return Boolean;
            // Integer, Longint and Time share this form, so the field's type is lost here. A time
            // conformed to Alpha therefore becomes its count of seconds, 90 giving "90".
            if constexpr (std::is_same_v<Held, int32_t>) return Longint;
            if constexpr (std::is_same_v<Held, int64_t>) return EightByte;
            return None;
        },
        value);
}

// Whether a query line's value of that type has the form that the value has. A text field's value
// is held as an alpha's.
bool HasFormOf(const FieldValue& value, FieldType type) {
    using enum FieldType;
    // QueryValueText relies on this grouping: its std::get calls would throw if a type were
    // matched here to another form than the one they ask for.
    switch (type) {
        case Alpha:
        case Text: return std::holds_alternative<PString80>(value);
        case Real: return std::holds_alternative<double>(value);
        case Date: return std::holds_alternative<kz::Date>(value);
        case Boolean: return std::holds_alternative<bool>(value);
        case Integer:
        case Longint:
        case Time: return std::holds_alternative<int32_t>(value);
        case EightByte: return std::holds_alternative<int64_t>(value);
        default: return std::holds_alternative<std::monostate>(value);
    }
}

}  // namespace

PString255 QueryOperatorText(QueryOperator comparison) {
    // The item is the operator's number plus one, so the list of texts has to keep the order of
    // the enumeration.
    return GetIndStringCached(kQueryOperatorTexts, static_cast<int16_t>(comparison) + 1);
}

PString255 QueryConjunctionText(QueryConjunction conjunction) {
    return GetIndStringCached(kQueryConjunctionTexts, static_cast<int16_t>(conjunction) + 1);
}

std::optional<FieldValue> TextToQueryValue(FieldType type, std::string_view text) {
    using enum FieldType;
    switch (type) {
        case Alpha:
        // Longer text is cut to 80 characters and not refused, so reading as Alpha or Text always
        // gives a value.
        case Text: return PString80(text.substr(0, kLongestValueText));
        case Real: {
            const std::optional<double> number = ReadNumber(text);
            if (!number) return std::nullopt;
            return *number;
        }
        case Date: {
            kz::Date date;
            if (!TextToDate(text, date)) return std::nullopt;
            return date;
        }
        case Boolean:
            // Boolean never yields nothing either: text that neither test takes for true becomes
            // false.
            return text == GetIndStringCached(kBooleanTexts, kTrueItem).View() ||
                   TextToBoolean(text);
        case Integer:
        case Longint: {
            const std::optional<double> number = ReadNumber(text);
            // Both types are held as int32_t, so only the limit tells them apart: "40000" is a
            // Longint but exceeds 32767 for an Integer. The lower bound is one further from zero,
            // -32768 for an Integer. A fraction such as "2.5" is refused for both, while "2.0"
            // gives 2.
            const int32_t limit = type == Integer ? INT16_MAX : INT32_MAX;
            if (!number || *number != static_cast<int32_t>(*number) || *number > limit ||
                *number < -limit - 1)
                return std::nullopt;
            return static_cast<int32_t>(*number);
        }
        case Time: {
            int32_t seconds = 0;
            if (!TextToTime(text, seconds)) return std::nullopt;
            return seconds;
        }
        case EightByte: {
            const std::optional<double> number = ReadNumber(text);
            if (!number || *number != static_cast<double>(static_cast<int64_t>(*number)))
                return std::nullopt;
            return static_cast<int64_t>(*number);
        }
        default: return std::nullopt;
    }
}

std::optional<FieldValue> ReadQueryValue(const FieldDescriptor& field, std::string_view text) {
    std::optional<FieldValue> value = TextToQueryValue(field.type, text);
    if (!value) {
        // The message is the first text, what the user typed, the second text, the field's name
        // and the third text, in that fixed order. The caller still gets an empty result and need
        // not alert the user again.
        PString255 message = GetIndStringCached(kEditorMessages, kNotAValueBefore);
        message.Append(text);
        message.Append(GetIndStringCached(kEditorMessages, kNotAValueField).View());
        message.Append(field.name.View());
        message.Append(GetIndStringCached(kEditorMessages, kNotAValueAfter).View());
        ShowAttentionAlert(message);
    }
    return value;
}

std::string QueryValueText(const FieldValue& value, FieldType type) {
    using enum FieldType;
    // A value of another form gives empty text, as when a real is asked for as a Longint.
    if (!HasFormOf(value, type)) return {};
    switch (type) {
        case Alpha:
        case Text: return std::string(std::get<PString80>(value).View());
        case Real: return RealToText(std::get<double>(value));
        case Date: {
            const kz::Date date = std::get<kz::Date>(value);
            // A date equal to the default one shows as empty text instead of being formatted.
            return date == kz::Date() ? std::string() : DateToText(date, kDateFormat);
        }
        case Boolean:
            return std::string(
                GetIndStringCached(kBooleanTexts, std::get<bool>(value) ? kTrueItem : kFalseItem)
                    .View());
        case Integer:
        case Longint: return std::to_string(std::get<int32_t>(value));
        case Time: return TimeToText(std::get<int32_t>(value), kTimeFormat);
        case EightByte: return std::to_string(std::get<int64_t>(value));
        default: return {};
    }
}

FieldValue ConformQueryValue(const FieldValue& value, FieldType type) {
    // Types that share a form need no conversion, so a Longint's value passes to a Time field
    // unchanged.
    if (HasFormOf(value, type)) return value;
    // Without this, no value would turn into an empty text for an Alpha field, since
    // TextToQueryValue accepts any text there.
    if (std::holds_alternative<std::monostate>(value)) return {};
    const std::string text = QueryValueText(value, TypeOfValue(value));
    std::optional<FieldValue> read = TextToQueryValue(type, text);
    // Text that does not fit the new type leaves the line without a value, and no alert is shown:
    // the alpha "12" becomes 12 for a Longint, but "2x" becomes no value.
    return read ? *std::move(read) : FieldValue();
}

}  // namespace kz
