/*
 * Matches the types first and tests the range only when one quantity type converts to another.
 */
#include "language/values/assignment.h"

#include <cmath>
#include <limits>

namespace kz {
namespace {

template <typename Integer>
bool Fits(double number) {
    // Rounding comes before the test: 32767.4 fits 16 bits, while 32767.5 becomes 32768 and does
    // not. The upper bound is -lowest, exclusive, because the largest int64_t has no exact double.
    // NaN fails both comparisons.
    const double rounded = std::nearbyint(number);
    const double lowest = static_cast<double>(std::numeric_limits<Integer>::min());
    return rounded >= lowest && rounded < -lowest;
}

bool Fits(double number, ValueType place) {
    switch (place) {
        case ValueType::Real: return true;
        case ValueType::Integer: return Fits<int16_t>(number);
        case ValueType::EightByte: return Fits<int64_t>(number);
        default: return Fits<int32_t>(number);
    }
}

}  // namespace

std::optional<SyntaxError> CheckAssignment(const ValueCell& value, ValueType place) {
    if (value.IsUndefined()) return SyntaxError::UndefinedValue;
    if (value.type == place || (value.IsText() && IsTextType(place))) return std::nullopt;
    if (!IsQuantityType(value.type) || !IsQuantityType(place)) return SyntaxError::WrongValueType;
    if (!Fits(GetValueCellQuantity(value), place)) return SyntaxError::Overflow;
    return std::nullopt;
}

bool RaiseNoMemoryForValue() {
    RaiseRuntimeError(kValueErrorItem, kMemoryFull);
    return false;
}

}  // namespace kz
