/*
 * Reads and writes the variable behind an active object, found by the name and scope kept in the
 * object. Null handles and other kinds of object give an empty value or are ignored.
 */
#include "forms/runtime/active_objects.h"

#include "forms/form_object.h"
#include "language/variables/variable_access.h"

namespace kz {

namespace {

VariableRef ObjectVariableRef(const ActiveObject& object) {
    VariableRef variable;
    // Names are cut to 31 characters.
    variable.name.Assign(object.variableName.View().substr(0, 31));
    variable.scope =
        object.interprocess != 0 ? VariableScope::Interprocess : VariableScope::Process;
    return variable;
}

}  // namespace

OwnedValue GetObjectVariable(Handle object) {
    if (object == nullptr || ObjectOf(object).kind != FormObjectKind::Active) return {};
    const VariableRef variable = ObjectVariableRef(ObjectAs<ActiveObject>(object));
    // A variable without a slot gives an empty value and is not looked up further.
    if (FindVariableSlot(variable) == nullptr) return {};
    return GetVariableByRef(variable);
}

void SetObjectVariable(Handle object, OwnedValue value) {
    if (object == nullptr || ObjectOf(object).kind != FormObjectKind::Active) return;
    const VariableRef variable = ObjectVariableRef(ObjectAs<ActiveObject>(object));
    // A failed store is not reported to the caller.
    [[maybe_unused]] const bool stored = SetVariableByRef(variable, std::move(value));
}

}  // namespace kz
