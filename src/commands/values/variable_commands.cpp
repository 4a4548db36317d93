// Declaring the type of variables, and asking what a value is.
#include <algorithm>

#include "commands/command_handlers.h"
#include "language/runtime/method_context.h"
#include "language/variables/variable.h"
#include "language/variables/variable_access.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

constexpr int kLongestFixedString = 255;

// Every parameter from `first` on is a variable that takes the type; one that already holds a
// value of the type keeps it.
template <ValueType type>
void DeclareVariables(Frame frame) {
    const bool strings = type == ValueType::FixedString;
    const int first = strings ? 2 : 1;
    const size_t capacity =
        strings ? static_cast<size_t>(std::clamp(GetParamLong(frame, 1), 1, kLongestFixedString))
                : kMaxPStringLength;
    for (int index = first; index <= frame.ParameterCount(); ++index) {
        VariableSlot* variable = BeginParamVariableWrite(frame, index);
        if (variable == nullptr) return;
        DeclareVariable(*variable, type, capacity);
    }
}

void CountMethodParameters(Frame frame) {
    SetResultLong(frame, std::max<int32_t>(frame.context->parameterCount, 0));
}

constexpr CommandHandlerEntry kHandlers[] = {
    {82, [](Frame frame) { SetResultBoolean(frame, GetParamValue(frame, 1).IsUndefined()); }},
    {259, CountMethodParameters},
    {282, DeclareVariables<ValueType::Longint>},
    {283, DeclareVariables<ValueType::Longint>},
    {284, DeclareVariables<ValueType::Text>},
    {285, DeclareVariables<ValueType::Real>},
    {286, DeclareVariables<ValueType::Picture>},
    {293, DeclareVariables<ValueType::FixedString>},
    {301, DeclareVariables<ValueType::Pointer>},
    {305, DeclareVariables<ValueType::Boolean>},
    {306, DeclareVariables<ValueType::Time>},
    {307, DeclareVariables<ValueType::Date>},
    {352, DeclareVariables<ValueType::Longint>},
    {354, DeclareVariables<ValueType::EightByte>},
    {604, DeclareVariables<ValueType::Blob>},
};

}  // namespace

std::span<const CommandHandlerEntry> VariableCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
