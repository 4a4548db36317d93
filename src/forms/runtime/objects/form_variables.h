// What drawing, clicking and entering an active object need to know about its variable besides
// its value: whether the language disabled it, whether it is an interprocess variable, and whether
// it changed since the form display being drawn last looked at it (see display_levels.h).
#pragma once

#include "language/values/value_cell.h"

namespace kz {

struct ActiveObject;

// Whether reading the value also clears the reading process's mark of an interprocess variable.
enum class ClearChangeMark : bool { No, Yes };

struct FormVariableFacts {
    bool disabled = false;
    bool interprocess = false;
    bool changed = false;
};

// Reads the object's variable: from the dialog's table while a form dialog's variables are in
// place (the variable is then cached in the object), else from the interprocess or the running
// process's table. `value` receives a shallow copy that is borrowed from the variable: good until
// the next assignment or yield. An interprocess variable is changed for the reading process until
// that process clears its mark (always, for processes above 31); a process variable is changed
// when it carries a mark outside the current display level's mask. False, with `value` undefined,
// when there is no such variable. Does not yield.
bool GetFormVariableValue(ActiveObject& object, ValueCell& value, FormVariableFacts* facts,
                          ClearChangeMark clear);

}  // namespace kz
