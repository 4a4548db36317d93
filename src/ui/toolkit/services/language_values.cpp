/*
 * Reads a number out of a language value, and finds or sets text in text and fixed string arrays.
 * The two text functions leave other arrays, and those without an elements handle, alone.
 */
#include "ui/toolkit/services/language_values.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "language/text/collation.h"
#include "language/values/arrays.h"
#include "ui/toolkit/services/small_services.h"

namespace kz {

namespace {

bool IsTextOrStringArray(const ValueCell& array) {
    return array.type == ValueType::TextArray || array.type == ValueType::FixedStringArray;
}

}  // namespace

int32_t GetValueNumber(const ValueCell& value) {
    if (value.IsArray()) return value.array.current;
    switch (value.type) {
        case ValueType::Real: {
            // NaN has to go first, since it would come through the clamp and has no defined
            // conversion to an integer. Other values are cut towards zero and held in range: -3.9
            // gives -3, 1e12 gives 2147483647.
            if (std::isnan(value.real)) return 0;
            constexpr double kLowest = std::numeric_limits<int32_t>::min();
            constexpr double kHighest = std::numeric_limits<int32_t>::max();
            return static_cast<int32_t>(std::clamp(std::trunc(value.real), kLowest, kHighest));
        }
        case ValueType::Integer: return value.integer;
        case ValueType::Longint: return value.longint;
        case ValueType::EightByte: return static_cast<int32_t>(value.eightByte.low);
        default: return 0;
    }
}

int32_t FindArrayElementByText(PStringView text, const ValueCell& array) {
    if (!IsTextOrStringArray(array) || array.array.elements.Value() == 0) return 0;
    const ArrayValue& elements = AsArray(array);
    const HandleStateSave lock(elements.data.elements.Get());
    for (int32_t index = 1; index <= elements.data.count; ++index) {
        const ValueCell element = ViewArrayElement(elements, index);
        std::string_view shown;
        if (element.type == ValueType::Text) {
            // A text element without characters is never found, not even by an empty search text,
            // while an empty fixed string is.
            if (element.text.characters.Value() == 0) continue;
            shown = element.text.View();
        } else {
            shown = element.string.text.View();
        }
        if (shown.empty() ? text.empty() : TextMatches(shown, text)) return index;
    }
    return 0;
}

ResultCode SetArrayFreeText(PStringView text, ValueCell& array) {
    if (!IsTextOrStringArray(array) || array.array.elements.Value() == 0) return kNoError;
    ArrayValue& elements = AsArray(array);
    if (SetArrayElement(elements, 0, *OwnedValue::OfText(text)) != ElementResult::Done) {
        return kMemoryFull;
    }
    // Set only after the store succeeded, so a failure keeps the old current element.
    elements.data.current = 0;
    return kNoError;
}

}  // namespace kz
