#include "editors/query/query_values.h"

#include <string>

#include "language/alerts.h"
#include "language/formats/date_formats.h"
#include "language/formats/number_formats.h"

namespace kz {
namespace {

constexpr size_t kLongestValueText = 80;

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
            digits = true;
        } else if ((c == '.' || c == ',') && !separator) {
            separator = true;
        } else {
            return false;
        }
    }
    return digits;
}

// The value in the field's type, or none when the text does not read as one.
std::optional<FieldValue> TextToQueryValue(FieldType type, std::string_view text) {
    using enum FieldType;
    switch (type) {
        case Alpha:
        case Text: return PString80(text.substr(0, kLongestValueText));
        case Real: {
            double number = 0;
            if (!IsNumberText(text) || !TextToReal(text, number)) return std::nullopt;
            return number;
        }
        case Date: {
            kz::Date date;
            if (!TextToDate(text, date)) return std::nullopt;
            return date;
        }
        case Boolean: return TextToBoolean(text);
        case Integer:
        case Longint: {
            double number = 0;
            if (!IsNumberText(text) || !TextToReal(text, number) ||
                number != static_cast<int32_t>(number))
                return std::nullopt;
            return PStringToLong(PString255(text.substr(0, kMaxPStringLength)));
        }
        case Time: {
            int32_t seconds = 0;
            if (!TextToTime(text, seconds)) return std::nullopt;
            return seconds;
        }
        default: return std::nullopt;
    }
}

}  // namespace

const char* QueryChoiceText(std::span<const QueryChoice> choices, int32_t code) {
    for (const QueryChoice& choice : choices)
        if (choice.code == code) return choice.text;
    return "";
}

std::optional<FieldValue> ReadQueryValue(const FieldDescriptor& field, std::string_view text) {
    std::optional<FieldValue> value = TextToQueryValue(field.type, text);
    if (!value) {
        ShowAttentionAlert(PString255("\"" + std::string(text) + "\" is not a value of " +
                                      std::string(field.name.View()) + "."));
    }
    return value;
}

}  // namespace kz
