// Searching and sorting arrays.
#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

#include "language/text/collation.h"
#include "language/values/arrays.h"
#include "language/values/boolean_elements.h"
#include "language/values/date_arithmetic.h"
#include "language/values/operators.h"
#include "language/values/pointer_record.h"
#include "platform/byte_io.h"

namespace kz {
namespace {

// Entry i is the element that goes to place i + 1.
using Permutation = std::vector<int32_t>;

// Pointers need their own comparison, because ViewArrayElement does not fill a cell for them.
bool ElementEquals(const ArrayValue& array, int32_t index, const ValueCell& value) {
    if (array.type != ValueType::PointerArray) {
        return RelateValues(ViewArrayElement(array, index), value) == Relation::Equal;
    }
    const auto* element = reinterpret_cast<const PointerRecord*>(ArrayElementAddress(array, index));
    return value.type == ValueType::Pointer &&
           PointerValuesEqual(*element, GetValueCellPointer(value));
}

template <typename KeyOf>
Permutation SortedBy(const ArrayValue& array, ArrayOrder order, KeyOf keyOf) {
    // Keys are made once per element, not at each comparison. Place 0 stays unused, so that
    // element numbers index the keys directly.
    std::vector<std::invoke_result_t<KeyOf, ValueCell>> keys(array.data.count + 1);
    for (int32_t index = 1; index <= array.data.count; ++index) {
        keys[index] = keyOf(ViewArrayElement(array, index));
    }
    Permutation permutation(array.data.count);
    std::iota(permutation.begin(), permutation.end(), 1);
    std::ranges::stable_sort(permutation, [&](int32_t first, int32_t second) {
        // Descending swaps the operands instead of reversing the result, so equal elements keep
        // their order either way: keys 2, 1, 2 give the order 1, 3, 2.
        return order == ArrayOrder::Ascending ? keys[first] < keys[second]
                                              : keys[second] < keys[first];
    });
    return permutation;
}

// Elements without an order all get the same key, and so stay where they are.
double NumberKey(const ValueCell& element) {
    if (element.type == ValueType::Boolean) return element.boolean;
    if (element.type == ValueType::Date) {
        // An empty date sorts before all others.
        return element.date == Date{} ? -HUGE_VAL : DateToDayNumber(element.date);
    }
    const double number = GetValueCellReal(element);
    // NaN compares false with everything, which would break the consistent ordering that the sort
    // needs, so it ranks with the greatest numbers.
    return std::isnan(number) ? HUGE_VAL : number;
}

Permutation SortedOrder(const ArrayValue& array, ArrayOrder order) {
    if (!IsTextType(ElementTypeOf(array.type))) return SortedBy(array, order, NumberKey);
    return SortedBy(array, order, [](const ValueCell& element) {
        return MakeSortKey(GetValueCellText(element));
    });
}

// Moves raw bytes, so whatever an element owns goes along without a copy. That works because a
// permutation names each element once. Element 0 and those past the permutation stay in place.
void Rearrange(const ArrayValue& array, const Permutation& permutation) {
    if (array.type == ValueType::BooleanArray) {
        std::vector<bool> flags;
        for (const int32_t from : permutation) flags.push_back(GetBooleanElement(array.data, from));
        for (int32_t to = 1; to <= std::ssize(flags); ++to) {
            SetBooleanElement(array.data, to, flags[to - 1]);
        }
        return;
    }
    const size_t size = ArrayElementSize(array);
    uint8_t* const elements = ArrayElementAddress(array, 0);
    const ByteVector before(elements, elements + (permutation.size() + 1) * size);
    uint8_t* to = elements;
    // `to` moves on before each copy, which skips element 0. With 4-byte elements and the order 2,
    // 1, bytes 8 to 11 go to 4, and then the old bytes 4 to 7 go to 8.
    for (const int32_t from : permutation) std::memcpy(to += size, &before[from * size], size);
}

}  // namespace

// A negative start counts as 0, so element 0 can be found too; -1 means no match.
int32_t FindArrayElement(const ArrayValue& array, const ValueCell& value, int32_t start) {
    for (int32_t index = std::max(start, 0); index <= array.data.count; ++index) {
        if (ElementEquals(array, index, value)) return index;
    }
    return -1;
}

void SortArrayValues(std::span<ArrayValue* const> arrays, ArrayOrder order) {
    if (arrays.empty()) return;
    const Permutation permutation = SortedOrder(*arrays.front(), order);
    for (auto array = arrays.begin(); array != arrays.end(); ++array) {
        // The first array alone sets the order. An array passed twice must be moved once, or it
        // would be permuted again. Shorter arrays are left alone, and longer ones keep their tail.
        const bool isRepeated = std::find(arrays.begin(), array, *array) != array;
        if (!isRepeated && (*array)->data.count >= std::ssize(permutation)) {
            Rearrange(**array, permutation);
        }
    }
}

}  // namespace kz
