/*
 * Fits a received value to the variable that is to take it, then stores it through the parameter.
 * Both checks come before the single store at the end, so a refused value never reaches the
 * variable.
 */
#include "commands/transfer/received_values.h"

#include "language/compiled_code.h"
#include "language/variables/variable_access.h"

namespace kz {
namespace {

bool AcceptsInCompiledCode(ValueType variable, ValueType value) {
    const auto quantity = [](ValueType type) {
        return type == ValueType::Real || type == ValueType::Longint || type == ValueType::Time;
    };
    switch (variable) {
        case ValueType::Real:
        case ValueType::Longint:
        case ValueType::Time: return quantity(value);
        case ValueType::Text:
        case ValueType::FixedString: return IsTextType(value);
        default: return variable == value;
    }
}

}  // namespace

bool StoreReceivedValue(const CommandFrame& frame, int index, OwnedValue value) {
    const std::optional<VariableRef> variable = GetParamVariable(frame, index);
    if (CompiledMode && variable && !variable->HasElement()) {
        OwnedValue current = GetVariableByRef(*variable);
        // An undefined variable has no type to keep yet and takes the value as it comes.
        if (!current->IsUndefined()) {
            // The type test runs first, so a text meant for a longint is refused without any
            // conversion being tried.
            if (!AcceptsInCompiledCode(current->type, value->type) ||
                !ConvertValueCellToType(*value, *current)) {
                RaiseSyntaxError(SyntaxError::WrongValueType);
                return false;
            }
            // The conversion leaves its result in current, which now replaces the received value.
            value = std::move(current);
        }
    }
    return SetParamValue(frame, index, std::move(value));
}

}  // namespace kz
