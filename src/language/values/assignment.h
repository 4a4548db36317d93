// The rule for storing a value into a place whose type is fixed.
#pragma once

#include <optional>

#include "language/errors.h"
#include "language/values/value_cell.h"

namespace kz {

// Why the value cannot be stored: it is undefined, of a type that does not convert, or a number
// too large for the place. None when it can.
std::optional<SyntaxError> CheckAssignment(const ValueCell& value, ValueType place);

// Always answers false, for the convenience of callers that answer whether they succeeded.
bool RaiseNoMemoryForValue();

}  // namespace kz
