/*
 * Finds, reads and writes variables kept in the interprocess table, the process table or the
 * locals of an activation. Tokens and written names are turned into a VariableRef, whose scope
 * picks the place and whose element numbers pick an array element or row. Writes by reference
 * create a missing variable, reads do not. The reads by name also note what they found in
 * LastFound, so IsCurrentVariableDisabled has to follow the read it asks about.
 */
#include "language/variables/variable_access.h"

#include <cstdlib>
#include <string>

#include "language/code/vocabulary.h"
#include "language/runtime/activation.h"
#include "language/values/assignment.h"
#include "language/variables/slot_access.h"

namespace kz {
namespace {

constexpr char kInterprocessShorthand = '\xD7';

// The name must hold more than the prefix, so a prefix standing alone stays a name, and an empty
// prefix matches nothing. The name is changed only when the answer is true.
bool RemovePrefix(std::string_view& name, std::string_view prefix) {
    if (prefix.empty() || name.size() <= prefix.size() || !name.starts_with(prefix)) return false;
    name.remove_prefix(prefix.size());
    return true;
}

VariableTable& TableOf(VariableScope scope) {
    return scope == VariableScope::Interprocess ? InterprocessVariables() : ProcessVariables();
}

// Empties an element, or a row of a two-dimensional array. False when it raised an error.
bool ResetElement(VariableSlot& slot, const VariableRef& variable) {
    OwnedValue empty;
    if (!ReportAccess(ReadElement(slot.value, variable.element, variable.secondElement, *empty),
                      variable)) {
        return false;
    }
    // The element was read only to learn its type, which the empty value takes before it is
    // written back.
    SetValueCellEmpty(*empty, empty->type);
    return ReportAccess(WriteElement(slot, variable.element, variable.secondElement, *empty),
                        variable);
}

// Null unless the reference names a whole row of a two-dimensional array.
ArrayValue* FindRow(const VariableSlot* slot, const VariableRef& variable) {
    if (slot == nullptr || !slot->value.IsArray() || variable.secondElement != kNoElement) {
        return nullptr;
    }
    return FindArrayRow(AsArray(slot->value), variable.element);
}

// An array of arrays is refused before the row is cleared, so the old row survives the error. An
// undefined value just leaves the row cleared.
bool ReplaceRow(ArrayValue& row, ValueCell& value, const VariableRef& variable) {
    if (value.type == ValueType::ArrayOfArrays) {
        return ReportAccess(SyntaxError::WrongValueType, variable);
    }
    ClearArray(row);
    if (value.IsArray()) row = AsArray(value);
    // The row now has the array's contents; marking the value undefined keeps its owner from
    // releasing them as well.
    value.type = ValueType::Undefined;
    return true;
}

}  // namespace

VariableTable& InterprocessVariables() {
    // Never destroyed: the handles of its values may be gone before it at the program's end.
    static auto& variables = *new VariableTable;
    return variables;
}

VariableTable& ProcessVariables() {
    return *CurrentLanguageState().variables;
}

namespace {

// What the last look-up by name found, for the forms that ask next whether it is disabled.
struct FoundVariable {
    const VariableTable* table = nullptr;
    uint64_t stamp = 0;
    const Variable* variable = nullptr;
};

// Index 0 is for process variables and 1 for interprocess ones, so a look-up in one scope leaves
// the other's note alone.
FoundVariable LastFound[2];

const ValueCell& LookUp(VariableTable& table, PStringView name, VariableScope scope) {
    const Variable* variable = table.Find(name);
    LastFound[scope == VariableScope::Interprocess] = {&table, table.Stamp(), variable};
    return variable != nullptr ? variable->value : kUndefinedValue;
}

}  // namespace

const ValueCell& GetVariableValue(PStringView name) {
    return LookUp(InterprocessVariables(), name, VariableScope::Interprocess);
}

bool IsCurrentVariableDisabled(VariableScope scope) {
    const FoundVariable& found = LastFound[scope == VariableScope::Interprocess];
    const VariableTable& table =
        scope == VariableScope::Interprocess ? InterprocessVariables() : ProcessVariables();
    // The kept pointer is followed only while the same table is current and its stamp is
    // unchanged. Entering a dialog, for one, installs another process table and makes the answer
    // false.
    if (found.variable == nullptr || found.table != &table || found.stamp != table.Stamp()) {
        return false;
    }
    return found.variable->IsDisabled();
}

void SetVariableAtIndex(VariableTable& table, int index, OwnedValue value) {
    if (index < 1 || index > table.Count()) return;
    Variable& variable = table.At(index);
    MoveValueCell(*value, variable.value);
    variable.MarkChanged();
}

void SetVariableValue(PStringView name, OwnedValue value) {
    InterprocessVariables().Set(name, std::move(value));
}

const ValueCell& GetProcessVariableValue(PStringView name) {
    return LookUp(ProcessVariables(), name, VariableScope::Process);
}

void SetProcessVariableValue(PStringView name, OwnedValue value) {
    ProcessVariables().Set(name, std::move(value));
}

void SetProcessLongVariable(PStringView name, int32_t number) {
    Variable& variable = ProcessVariables().FindOrCreate(name);
    SetValueCellLong(variable.value, number);
    variable.MarkChanged();
}

void SyncOKVariable() {
    SetProcessLongVariable(kOKVariableName, CurrentProcess->okFlag);
}

void SetOKVariable(bool ok) {
    // The flag is set first because SyncOKVariable copies from it.
    CurrentProcess->okFlag = ok;
    SyncOKVariable();
}

VariableRef MakeVariableRef(const Token& token) {
    switch (token.kind) {
        case TokenKind::Parameter:
            // The sign is dropped: parameters numbered 2 and -2 both get the name "2".
            return {std::to_string(std::abs(token.number)), VariableScope::Local};
        case TokenKind::LocalVariable: return {token.text, VariableScope::Local};
        case TokenKind::InterprocessVariable: return {token.text, VariableScope::Interprocess};
        default: return {token.text, VariableScope::Process};
    }
}

void ExpandInterprocessPrefix(PString255& name) {
    const std::string_view prefix = GetSyntaxText(SyntaxText::InterprocessPrefix);
    if (name.size() <= 1 || name[0] != kInterprocessShorthand || prefix.empty()) return;
    name.Assign(std::string(prefix).append(name.View().substr(1)));
}

VariableRef ParseVariableName(PStringView prefixedName) {
    PString255 expanded(prefixedName);
    ExpandInterprocessPrefix(expanded);
    std::string_view name = expanded;
    // The interprocess prefix is tested first, and on a match the local one is not looked for. A
    // name with neither belongs to the process.
    if (RemovePrefix(name, GetSyntaxText(SyntaxText::InterprocessPrefix))) {
        return {name, VariableScope::Interprocess};
    }
    const bool isLocal = RemovePrefix(name, GetSyntaxText(SyntaxText::LocalPrefix));
    return {name, isLocal ? VariableScope::Local : VariableScope::Process};
}

VariableSlot* FindVariableSlot(const VariableRef& variable) {
    if (variable.scope != VariableScope::Local) return TableOf(variable.scope).Find(variable.name);
    Activation* owner = FindLocalsOwner(variable.activation);
    return owner != nullptr ? owner->FindLocal(variable.name) : nullptr;
}

VariableSlot* FindOrCreateVariableSlot(const VariableRef& variable) {
    if (variable.scope != VariableScope::Local) {
        return &TableOf(variable.scope).FindOrCreate(variable.name);
    }
    if (Activation* owner = FindLocalsOwner(variable.activation)) {
        // FindLocal is asked first, so that a local is added to addedLocals only when the
        // activation has none of that name.
        VariableSlot* local = owner->FindLocal(variable.name);
        return local != nullptr ? local : &owner->addedLocals.FindOrCreate(variable.name);
    }
    ReportAccess(SyntaxError::LocalNotAvailable, variable);
    return nullptr;
}

ArrayValue* FindArray(VariableSlot* slot, const VariableRef& variable) {
    if (slot == nullptr) return nullptr;
    // Has to run before the array tests here and in FindRow, which judge by the value it leaves in
    // the slot.
    MaterializeDeclaredArray(slot->value);
    if (!variable.HasElement()) return slot->value.IsArray() ? &AsArray(slot->value) : nullptr;
    ArrayValue* row = FindRow(slot, variable);
    return row != nullptr && IsArrayType(row->type) ? row : nullptr;
}

OwnedValue GetVariableByRef(const VariableRef& variable) {
    VariableSlot* slot = FindVariableSlot(variable);
    OwnedValue value;
    if (slot == nullptr) return value;
    if (const ArrayValue* array = FindArray(slot, variable)) {
        if (!DuplicateArray(*array, AsArray(*value))) RaiseNoMemoryForValue();
    } else if (variable.HasElement()) {
        ReportAccess(ReadElement(slot->value, variable.element, variable.secondElement, *value),
                     variable);
    } else {
        CopyAsOperand(slot->value, *value);
    }
    return value;
}

bool SetVariableByRef(const VariableRef& variable, OwnedValue value) {
    VariableSlot* slot = FindOrCreateVariableSlot(variable);
    if (slot == nullptr) return false;
    // Marked before the outcome is known, so a write that fails below still counts as a change.
    slot->MarkChanged();
    const bool isPlain = !value->IsUndefined() && !value->IsArray();
    if (variable.HasElement()) {
        ArrayValue* row = FindRow(slot, variable);
        // An array or an undefined value replaces the whole row. A plain value given to a row goes
        // on to WriteElement, with secondElement still kNoElement.
        if (row != nullptr && !isPlain) return ReplaceRow(*row, *value, variable);
        if (value->IsUndefined()) return ResetElement(*slot, variable);
        return ReportAccess(WriteElement(*slot, variable.element, variable.secondElement, *value),
                            variable);
    }
    // Only a plain value meant for a declared variable that already holds a plain one goes through
    // AssignToSlot and keeps the type. Any other value for a whole variable replaces the old one
    // outright and ends the declaration.
    if (isPlain && slot->IsDeclared() && !slot->value.IsUndefined() && !slot->value.IsArray()) {
        return ReportAccess(AssignToSlot(*slot, *value), variable);
    }
    slot->flags &= ~VariableSlot::kDeclared;
    MoveValueCell(*value, slot->value);
    return true;
}

bool ConvertToVariableType(VariableSlot& variable, const ValueCell& value) {
    if (!ConvertValueCellToType(value, variable.value)) return false;
    variable.MarkChanged();
    return true;
}

void DeclareVariable(VariableSlot& variable, ValueType type, size_t capacity) {
    variable.flags |= VariableSlot::kDeclared;
    // A fixed string goes on even when the type matches, because its capacity may differ: one of
    // 20 redeclared with 10 is rebuilt for 10. The flag is set above, so the early return declares
    // too.
    if (variable.value.type == type && type != ValueType::FixedString) return;
    OwnedValue declared;
    // Gives the conversion its type and capacity, and is what the variable gets if the conversion
    // fails.
    SetValueCellEmpty(*declared, type, capacity);
    // A value that does not convert is meant to give way to the empty one.
    static_cast<void>(ConvertValueCellToType(variable.value, *declared));
    MoveValueCell(*declared, variable.value);
    variable.MarkChanged();
}

}  // namespace kz
