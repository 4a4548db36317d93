/*
 * Turns the first parameters of an object command into a selection and finds the form objects it
 * names. ReadObjectSelection settles the window and what to compare by, and
 * ForEachMatchingFormObject then walks that window's objects and hands each one that passes
 * SelectionMatches to the caller's function. A parameter that names nothing usable gives a
 * selection that matches no object, so commands need no check of their own.
 */
#include "commands/interface/object_selection.h"

#include "forms/form_object.h"
#include "forms/form_window.h"
#include "forms/runtime/windows/form_window.h"
#include "language/runtime/method_context.h"
#include "language/text/collation.h"
#include "ui/toolkit/placement/objects_by_name.h"

namespace kz {

namespace {

// The window of the method's own context comes first, but only while it is live; otherwise the
// running form window is taken.
FormWindow* ObjectCommandWindow(const CommandFrame& frame) {
    FormWindow* own = frame.context != nullptr ? frame.context->formWindow : nullptr;
    return IsLiveFormWindow(own) ? own : RunningFormWindow();
}

// Every object command begins with the object: "*" and its name, or a field or a variable.
struct ObjectParameter {
    enum : int { kObject = 1, kName = 2 };
};

}  // namespace

// `next` tells the command where its own parameters begin: 3 after the marker and a name, 2 after
// a field or variable, and 2 as well when the parameter was neither.
ObjectSelection ReadObjectSelection(const CommandFrame& frame) {
    ObjectSelection selection;
    selection.window = ObjectCommandWindow(frame);
    if (IsOptionMarkerParam(frame, ObjectParameter::kObject)) {
        selection.by = ObjectSelection::By::Name;
        selection.name.Assign(GetParamText(frame, ObjectParameter::kName).substr(0, 31));
        selection.next = ObjectParameter::kName + 1;
        return selection;
    }
    selection.next = ObjectParameter::kObject + 1;
    if (IsFieldParam(frame, ObjectParameter::kObject)) {
        selection.field = GetParamField(frame, ObjectParameter::kObject);
        // A token for a whole table names no field, so the selection stays at Nothing.
        if (!selection.field.IsTable()) selection.by = ObjectSelection::By::Field;
    } else if (const std::optional<VariableRef> variable =
                   GetParamVariable(frame, ObjectParameter::kObject)) {
        selection.by = ObjectSelection::By::Variable;
        selection.name = variable->name;
        selection.scope = variable->scope;
    }
    return selection;
}

bool SelectionMatches(const ObjectSelection& selection, Handle object, int16_t formTable) {
    const FormObject& base = ObjectOf(object);
    switch (selection.by) {
        case ObjectSelection::By::Nothing: return false;
        case ObjectSelection::By::Name:
            // Headers and objects without a name are left out first, so even a lone wildcard does
            // not select them.
            return base.kind != FormObjectKind::Header && !base.name.empty() &&
                   TextMatches(base.name, selection.name);
        case ObjectSelection::By::Field: {
            if (base.kind != FormObjectKind::Field) return false;
            const FieldObject& field = ObjectAs<FieldObject>(object);
            // Table 0 in a field object stands for the form's own table. On a form of table 3, an
            // object with table 0 and field 5 matches a selection of field 5 in table 3.
            const int16_t table = field.table != 0 ? field.table : formTable;
            return field.field == selection.field.field && table == selection.field.table;
        }
        case ObjectSelection::By::Variable: {
            if (base.kind != FormObjectKind::Active) return false;
            const ActiveObject& active = ObjectAs<ActiveObject>(object);
            const bool interprocess = selection.scope == VariableScope::Interprocess;
            // A process and an interprocess variable may share a name, so the scope must agree
            // too.
            return (active.interprocess != 0) == interprocess &&
                   SameText(active.variableName, selection.name);
        }
    }
    return false;
}

void ForEachMatchingFormObject(
    const ObjectSelection& selection,
    const std::function<void(Handle object, FormWindow& window)>& visit) {
    FormWindow* const window = selection.window;
    // The window must be tested here, since it is dereferenced below.
    if (window == nullptr || selection.by == ObjectSelection::By::Nothing) return;
    ForEachObjectByName(
        *window,
        [&](Handle object) { return SelectionMatches(selection, object, window->tableNumber); },
        [&](Handle object, bool) { visit(object, *window); });
}

}  // namespace kz
