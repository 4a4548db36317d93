/*
 * Turns a span of texts or numbers into a new array value and stores it in a command's parameter.
 * The two public functions look at the parameter's present type to choose the array's type, then
 * pass a small cell maker to the shared template. The array is filled completely before the single
 * store, so running out of memory midway leaves the parameter unchanged.
 */
#include "commands/array_results.h"

#include "language/errors.h"
#include "language/values/arrays.h"

namespace kz {
namespace {

template <typename Element, typename MakeCell>
bool StoreArray(const CommandFrame& frame, int index, ValueType type, int stringLength,
                std::span<const Element> elements, MakeCell makeCell) {
    OwnedValue array;
    const auto count = static_cast<int32_t>(elements.size());
    if (CreateArrayValue(*array, type, count, ErrorReport::Quiet, stringLength) != kNoError) {
        RaiseRuntimeError(kArrayErrorItem, kMemoryFull);
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        OwnedValue element = makeCell(elements[static_cast<size_t>(i)]);
        // Elements are set from 1, while the span counts from 0.
        if (SetArrayElement(AsArray(*array), i + 1, *element) == ElementResult::NoMemory) {
            RaiseRuntimeError(kArrayErrorItem, kMemoryFull);
            return false;
        }
    }
    return SetParamValue(frame, index, std::move(array));
}

}  // namespace

bool StoreTextArrayParam(const CommandFrame& frame, int index, std::span<const std::string> texts) {
    const ValueCell& current = GetParamValue(frame, index);
    const bool strings = current.type == ValueType::FixedStringArray;
    // A fixed-string array must be rebuilt with the length it had; other types pass 0.
    const int length = strings ? static_cast<int>(ArrayStringCapacity(AsArray(current))) : 0;
    return StoreArray(frame, index, strings ? ValueType::FixedStringArray : ValueType::TextArray,
                      length, texts,
                      [](const std::string& text) { return OwnedValue::OfText(text); });
}

bool StoreNumberArrayParam(const CommandFrame& frame, int index, std::span<const int32_t> numbers) {
    const ValueType kind = GetParamValue(frame, index).type;
    const bool keeps = kind == ValueType::IntegerArray || kind == ValueType::LongintArray;
    return StoreArray(frame, index, keeps ? kind : ValueType::RealArray, 0, numbers,
                      [](int32_t number) { return OwnedValue::OfLongint(number); });
}

}  // namespace kz
