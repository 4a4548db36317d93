// Declaring the type of variables, clearing them, asking what a value is, and making and resolving
// pointers.
#include <algorithm>

#include "commands/command_handlers.h"
#include "language/code/vocabulary.h"
#include "language/fields/field_access.h"
#include "language/process_state.h"
#include "language/runtime/method_context.h"
#include "language/text/collation.h"
#include "language/variables/variable.h"
#include "language/variables/variable_access.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

constexpr int kLongestFixedString = 255;
constexpr size_t kMaxVariableName = 31;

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

// A variable, or an element, becomes empty. A text removes every process variable whose name
// begins as it does; only those that match go, even where a wildcard lets others fall between them
// in the table's order.
void ClearVariable(Frame frame) {
    if (IsVariableParam(frame, 1)) {
        const std::optional<VariableRef> variable = GetParamVariable(frame, 1);
        if (!variable) return;
        if (variable->HasElement()) {
            (void)SetVariableByRef(*variable, OwnedValue());
        } else if (VariableSlot* slot = FindVariableSlot(*variable)) {
            ClearValueCell(slot->value);
            slot->MarkChanged();
        }
        return;
    }
    const std::string_view pattern = GetParamText(frame, 1);
    VariableTable& table = ProcessVariables();
    for (int index = table.Count(); index >= 1; --index) {
        const std::string_view name = table.At(index).name;
        if (CompareTextForEquality(name.substr(0, pattern.size()), pattern) == TextOrder::Equal) {
            table.Remove(index, index);
        }
    }
}

// Pictures are reported with the code of picture fields, as the two are one kind of value.
int32_t TypeCode(ValueType type) {
    return type == ValueType::Picture ? static_cast<int32_t>(FieldType::Picture)
                                      : static_cast<int32_t>(type);
}

// An array is its own type, and an element that of its array's elements, whatever type reading
// it would give.
std::optional<ValueType> TypeOfArrayVariable(const VariableRef& variable) {
    VariableSlot* slot = FindVariableSlot(variable);
    const ArrayValue* array = FindArray(slot, VariableRef{});
    if (array == nullptr) return std::nullopt;
    if (!variable.HasElement()) return array->type;
    if (array->type != ValueType::ArrayOfArrays) return ElementTypeOf(array->type);
    const ArrayValue* row = FindArray(slot, variable);
    if (row == nullptr) return std::nullopt;
    return variable.secondElement == kNoElement ? row->type : ElementTypeOf(row->type);
}

void GetValueTypeCode(Frame frame) {
    if (IsFieldParam(frame, 1) || IsTableParam(frame, 1)) {
        const ResolvedField field = ResolveFieldToken(GetParamField(frame, 1));
        if (field.fields == nullptr || field.number == 0) return SetResultLong(frame, 0);
        return SetResultLong(frame, static_cast<int32_t>(field.Descriptor().type));
    }
    if (const std::optional<VariableRef> variable = GetParamVariable(frame, 1)) {
        if (const std::optional<ValueType> type = TypeOfArrayVariable(*variable)) {
            return SetResultLong(frame, TypeCode(*type));
        }
    }
    SetResultLong(frame, TypeCode(GetParamValue(frame, 1).type));
}

void GetVariablePointer(Frame frame) {
    const std::string_view text = GetParamText(frame, 1);
    const VariableRef parsed = ParseVariableName(PString31(text.substr(0, kMaxVariableName)));
    VariableRef variable = parsed;
    if (parsed.scope == VariableScope::Local) {
        variable = VariableRef{PString31(text.substr(0, kMaxVariableName)), VariableScope::Process};
    }
    SetResultPointer(frame, PointerRecord::To(variable));
}

void GetSelfPointer(Frame frame) {
    SetResultPointer(frame, CurrentLanguageState().currentObject);
}

std::string PrefixedName(const VariableRef& variable) {
    std::string name;
    if (variable.scope == VariableScope::Local) name = GetSyntaxText(SyntaxText::LocalPrefix);
    if (variable.scope == VariableScope::Interprocess)
        name = GetSyntaxText(SyntaxText::InterprocessPrefix);
    return name.append(std::string_view(variable.name));
}

// Into the name, the table or element, and the field variables. A pointer to an element of a
// two-dimensional array gives its column in the last.
void ResolvePointer(Frame frame) {
    const PointerRecord pointer = GetParamPointer(frame, 1);
    std::string name;
    int32_t tableOrElement = 0;
    int32_t fieldOrColumn = 0;
    if (pointer.IsVariable() && !pointer.IsNil()) {
        const VariableRef variable = pointer.Variable();
        name = PrefixedName(variable);
        tableOrElement = variable.element;
        if (variable.secondElement != kNoElement) fieldOrColumn = variable.secondElement;
    } else if (!pointer.IsVariable()) {
        tableOrElement = pointer.field.table;
        fieldOrColumn = pointer.field.field;
    }
    if (!SetParamVariableText(frame, 2, name)) return;
    if (!SetParamVariableLong(frame, 3, tableOrElement)) return;
    (void)SetParamVariableLong(frame, 4, fieldOrColumn);
}

void IsVariablePointer(Frame frame) {
    SetResultBoolean(frame, GetParamPointer(frame, 1).IsVariable());
}

void IsNilPointer(Frame frame) {
    SetResultBoolean(frame, GetParamPointer(frame, 1).IsNil());
}

constexpr CommandHandlerEntry kHandlers[] = {
    {82, [](Frame frame) { SetResultBoolean(frame, GetParamValue(frame, 1).IsUndefined()); }},
    {89, ClearVariable},
    {259, CountMethodParameters},
    {282, DeclareVariables<ValueType::Longint>},
    {283, DeclareVariables<ValueType::Longint>},
    {284, DeclareVariables<ValueType::Text>},
    {285, DeclareVariables<ValueType::Real>},
    {286, DeclareVariables<ValueType::Picture>},
    {293, DeclareVariables<ValueType::FixedString>},
    {294, IsVariablePointer},
    {295, GetValueTypeCode},
    {301, DeclareVariables<ValueType::Pointer>},
    {304, GetVariablePointer},
    {305, DeclareVariables<ValueType::Boolean>},
    {306, DeclareVariables<ValueType::Time>},
    {307, DeclareVariables<ValueType::Date>},
    {308, GetSelfPointer},
    {315, IsNilPointer},
    {352, DeclareVariables<ValueType::Longint>},
    {354, DeclareVariables<ValueType::EightByte>},
    {394, ResolvePointer},
    {604, DeclareVariables<ValueType::Blob>},
};

}  // namespace

std::span<const CommandHandlerEntry> VariableCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
