/*
 * Reads the two parts of a string list reference, with two degrees of strictness. One path
 * resolves the reference in place: each part is taken as digits or as the value of an interprocess
 * variable, and the text is overwritten with the list item. The other accepts plain digits alone
 * and fetches nothing. Both cut at the first comma and share the same wrapping digit reader.
 */
#include "forms/text_references.h"

#include <algorithm>
#include <cmath>

#include "language/code/vocabulary.h"
#include "language/values/value_cell.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/resources.h"

namespace kz {

namespace {

// The two characters some structures wrote in place of the interprocess prefix.
constexpr std::string_view kTypedInterprocessPrefix = "<>";
// A reference number is a word: the digits wrap around past its largest value.
constexpr int32_t kLargestWord = 0xFFFF;

// The decimal digits in order, other characters skipped, each '-' changing the sign.
int16_t DecimalValue(std::string_view text) {
    int32_t value = 0;
    bool negative = false;
    for (const char character : text) {
        if (character == '-') {
            negative = !negative;
        } else if (character >= '0' && character <= '9') {
            value = value * 10 + (character - '0');
            // Wrapping at each digit keeps the next multiplication within int32_t: 70000 becomes
            // 4464. The final cast turns 32768 to 65535 into negative numbers, so 65535 gives -1.
            if (value > kLargestWord) value %= kLargestWord + 1;
        }
    }
    return static_cast<int16_t>(negative ? -value : value);
}

size_t PrefixLength(std::string_view part) {
    // The typed prefix counts here only when a name follows it.
    if (part.size() > kTypedInterprocessPrefix.size() &&
        part.starts_with(kTypedInterprocessPrefix)) {
        return kTypedInterprocessPrefix.size();
    }
    const std::string_view prefix = GetSyntaxText(SyntaxText::InterprocessPrefix);
    if (!prefix.empty() && part.starts_with(prefix)) return prefix.size();
    return 0;
}

}  // namespace

int16_t ParseRefNumber(PStringView part) {
    PString255 name(part);
    ExpandInterprocessPrefix(name);
    const size_t prefix = PrefixLength(name);
    // A name without a prefix is not looked up; just its digits count, so abc12 gives 12 and abc
    // gives 0.
    if (prefix == 0) return DecimalValue(name);
    const ValueCell& value = GetVariableValue(name.View().substr(prefix));
    switch (value.type) {
        case ValueType::Real: return static_cast<int16_t>(std::lround(value.real));
        case ValueType::Integer: return value.integer;
        // Keeps the low 16 bits: 65537 gives 1.
        case ValueType::Longint: return static_cast<int16_t>(value.longint);
        default: return 0;
    }
}

void ResolveIndexedStringRef(PStringRef text) {
    const std::string_view reference = text.View();
    const size_t comma = reference.find(',');
    // A comma at 0 would make comma - 1 wrap round to a huge length.
    if (comma == std::string_view::npos || comma < 1) return;
    const int16_t list = ParseRefNumber(reference.substr(1, comma - 1));
    const int16_t item = ParseRefNumber(reference.substr(comma + 1));
    if (list == 0 || item == 0) return;
    // Both parts must be parsed by now, because `reference` looks into the very text that is
    // overwritten here.
    text.Assign(toolbox::GetIndexedString(list, item).View());
}

std::optional<TextReference> ParseTextReference(PStringView text) {
    constexpr size_t kLongestNumber = 5;
    const auto isNumber = [](std::string_view part) {
        return !part.empty() && part.size() <= kLongestNumber &&
               std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!text.starts_with(':')) return std::nullopt;
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    // In ":15,3" the comma is at 3, so the list is the two characters from 1. A second comma would
    // land in the item and fail the digit test.
    const std::string_view list = text.substr(1, comma - 1);
    const std::string_view item = text.substr(comma + 1);
    if (!isNumber(list) || !isNumber(item)) return std::nullopt;
    return TextReference{DecimalValue(list), DecimalValue(item)};
}

}  // namespace kz
