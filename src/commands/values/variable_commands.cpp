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

// A declared length is held between 1 and this limit: 300 becomes 255, and 0 or a negative length
// becomes 1.
constexpr int kLongestFixedString = 255;
// Names are cut to this many characters before they are put in a PString31.
constexpr size_t kMaxVariableName = 31;

// Every parameter from `first` on is a variable that takes the type; one that already holds a
// value of the type keeps it.
template <ValueType type>
void DeclareVariables(Frame frame) {
    // A fixed string declaration gives the length ahead of its variables, so they start one
    // parameter later than for the other types.
    const bool strings = type == ValueType::FixedString;
    const int first = strings ? parameters::DeclareString::kLength + 1 : 1;
    // The length parameter is read for fixed strings alone; the other types pass
    // kMaxPStringLength.
    const size_t capacity =
        strings
            ? static_cast<size_t>(std::clamp(
                  GetParamLong(frame, parameters::DeclareString::kLength), 1, kLongestFixedString))
            : kMaxPStringLength;
    for (int index = first; index <= frame.ParameterCount(); ++index) {
        // A parameter that yields no slot ends the command, and the variables before it stay
        // declared.
        VariableSlot* variable = BeginParamVariableWrite(frame, index);
        if (variable == nullptr) return;
        DeclareVariable(*variable, type, capacity);
    }
}

void CountMethodParameters(Frame frame) {
    // A negative count in the context is reported as 0.
    SetResultLong(frame, std::max<int32_t>(frame.context->parameterCount, 0));
}

// A variable, or an element, becomes empty. A text removes every process variable whose name
// begins as it does; only those that match go, even where a wildcard lets others fall between them
// in the table's order.
void ClearVariable(Frame frame) {
    // A variable is dealt with here and the command returns, so its contents are not taken as the
    // start of names to remove.
    if (IsVariableParam(frame, parameters::ClearVariable::kVariable)) {
        const std::optional<VariableRef> variable =
            GetParamVariable(frame, parameters::ClearVariable::kVariable);
        if (!variable) return;
        // An element is replaced by an empty value through its reference. A whole variable has its
        // cell cleared in place, so the slot has to be marked as changed here. Where no slot is
        // found, nothing happens.
        if (variable->HasElement()) {
            (void)SetVariableByRef(*variable, OwnedValue());
        } else if (VariableSlot* slot = FindVariableSlot(*variable)) {
            ClearValueCell(slot->value);
            slot->MarkChanged();
        }
        return;
    }
    const std::string_view pattern = GetParamText(frame, parameters::ClearVariable::kVariable);
    VariableTable& table = ProcessVariables();
    // Runs from the last entry to the first, so that removing one does not shift those still to be
    // visited.
    for (int index = table.Count(); index >= 1; --index) {
        const std::string_view name = table.At(index).name;
        // The name is cut to the length of the text before comparing, so "ab" is compared with the
        // "ab" of "abc". A name shorter than the text is compared whole.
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
    // Works on the variable's slot without reading the element's value. No answer means that the
    // variable holds no array, or that the row asked for is missing, and GetValueTypeCode then
    // goes by the value.
    VariableSlot* slot = FindVariableSlot(variable);
    // The empty reference asks for the variable's own array rather than for one of its rows.
    const ArrayValue* array = FindArray(slot, VariableRef{});
    if (array == nullptr) return std::nullopt;
    if (!variable.HasElement()) return array->type;
    if (array->type != ValueType::ArrayOfArrays) return ElementTypeOf(array->type);
    // In a two-dimensional array the first index picks a row, which is itself an array. With the
    // first index alone, the row's array type is the answer; with both, the type of that row's
    // elements.
    const ArrayValue* row = FindArray(slot, variable);
    if (row == nullptr) return std::nullopt;
    return variable.secondElement == kNoElement ? row->type : ElementTypeOf(row->type);
}

void GetValueTypeCode(Frame frame) {
    // A field is answered from its descriptor, without reading its value.
    if (IsFieldParam(frame, parameters::GetValueTypeCode::kSubject) ||
        IsTableParam(frame, parameters::GetValueTypeCode::kSubject)) {
        const ResolvedField field =
            ResolveFieldToken(GetParamField(frame, parameters::GetValueTypeCode::kSubject));
        // A token that resolves to no fields, or to field number 0, answers 0.
        if (field.fields == nullptr || field.number == 0) return SetResultLong(frame, 0);
        return SetResultLong(frame, static_cast<int32_t>(field.Descriptor().type));
    }
    // Arrays are tried before the value is read, because reading an element can give another type
    // than the array declares. Any other variable falls through to the type of its value.
    if (const std::optional<VariableRef> variable =
            GetParamVariable(frame, parameters::GetValueTypeCode::kSubject)) {
        if (const std::optional<ValueType> type = TypeOfArrayVariable(*variable)) {
            return SetResultLong(frame, TypeCode(*type));
        }
    }
    SetResultLong(frame,
                  TypeCode(GetParamValue(frame, parameters::GetValueTypeCode::kSubject).type));
}

void GetVariablePointer(Frame frame) {
    const std::string_view text = GetParamText(frame, parameters::GetVariablePointer::kName);
    const VariableRef parsed = ParseVariableName(PString31(text.substr(0, kMaxVariableName)));
    VariableRef variable = parsed;
    // No pointer is made to a local variable. A name that parses as local is taken whole, up to 31
    // characters, as the name of a process variable.
    if (parsed.scope == VariableScope::Local) {
        variable = VariableRef{PString31(text.substr(0, kMaxVariableName)), VariableScope::Process};
    }
    SetResultPointer(frame, PointerRecord::To(variable));
}

void GetSelfPointer(Frame frame) {
    SetResultPointer(frame, CurrentLanguageState().currentObject);
}

// A process variable gets no prefix.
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
    const PointerRecord pointer = GetParamPointer(frame, parameters::ResolvePointer::kPointer);
    std::string name;
    int32_t tableOrElement = 0;
    int32_t fieldOrColumn = 0;
    // A pointer to a variable fills the name and the indexes, and one to a field fills the table
    // and field numbers with an empty name. A nil pointer of the variable kind keeps the empty
    // name and two zeros.
    if (pointer.IsVariable() && !pointer.IsNil()) {
        const VariableRef variable = pointer.Variable();
        name = PrefixedName(variable);
        tableOrElement = variable.element;
        // kNoElement is not passed on: without a second index the last answer stays 0. A pointer
        // to element 2, 3 answers 2 and 3.
        if (variable.secondElement != kNoElement) fieldOrColumn = variable.secondElement;
    } else if (!pointer.IsVariable()) {
        tableOrElement = pointer.field.table;
        fieldOrColumn = pointer.field.field;
    }
    // The three answers are worked out before the first is written. A write that fails stops the
    // rest, and those already made stay.
    if (!SetParamVariableText(frame, parameters::ResolvePointer::kName, name)) return;
    if (!SetParamVariableLong(frame, parameters::ResolvePointer::kTable, tableOrElement)) return;
    (void)SetParamVariableLong(frame, parameters::ResolvePointer::kField, fieldOrColumn);
}

void IsVariablePointer(Frame frame) {
    SetResultBoolean(frame,
                     GetParamPointer(frame, parameters::IsVariablePointer::kPointer).IsVariable());
}

void IsNilPointer(Frame frame) {
    SetResultBoolean(frame, GetParamPointer(frame, parameters::IsNilPointer::kPointer).IsNil());
}

// DeclareLongint, DeclareInteger and DeclareWholeNumber share one handler, so all three declare a
// Longint.
constexpr CommandHandlerEntry kHandlers[] = {
    {Command::IsValueUndefined,
     [](Frame frame) { SetResultBoolean(frame, GetParamValue(frame, 1).IsUndefined()); }},
    {Command::ClearVariable, ClearVariable},
    {Command::CountMethodParameters, CountMethodParameters},
    {Command::DeclareLongint, DeclareVariables<ValueType::Longint>},
    {Command::DeclareInteger, DeclareVariables<ValueType::Longint>},
    {Command::DeclareText, DeclareVariables<ValueType::Text>},
    {Command::DeclareReal, DeclareVariables<ValueType::Real>},
    {Command::DeclarePicture, DeclareVariables<ValueType::Picture>},
    {Command::DeclareString, DeclareVariables<ValueType::FixedString>},
    {Command::IsVariablePointer, IsVariablePointer},
    {Command::GetValueTypeCode, GetValueTypeCode},
    {Command::DeclarePointer, DeclareVariables<ValueType::Pointer>},
    {Command::GetVariablePointer, GetVariablePointer},
    {Command::DeclareBoolean, DeclareVariables<ValueType::Boolean>},
    {Command::DeclareTime, DeclareVariables<ValueType::Time>},
    {Command::DeclareDate, DeclareVariables<ValueType::Date>},
    {Command::GetSelfPointer, GetSelfPointer},
    {Command::IsNilPointer, IsNilPointer},
    {Command::DeclareWholeNumber, DeclareVariables<ValueType::Longint>},
    {Command::DeclareEightByte, DeclareVariables<ValueType::EightByte>},
    {Command::ResolvePointer, ResolvePointer},
    {Command::DeclareBlob, DeclareVariables<ValueType::Blob>},
};

}  // namespace

// The span refers to a constant table of static lifetime, so it stays valid for the whole run.
std::span<const CommandHandlerEntry> VariableCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
