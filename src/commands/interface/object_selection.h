// Which objects of the running form a command names, and the walk over them.
//
// A command that works on form objects begins with the selection: the marker * followed by an
// object name, in which the wildcard stands for any run of characters, or else a field or a
// variable, which stands for every object that shows it. The objects are those of the form in the
// form window that the running method belongs to, or else of the running process's form window (a
// dialog's, while a dialog runs), on every page.
#pragma once

#include <functional>

#include "language/command_frame.h"
#include "language/values/field_token.h"
#include "platform/handle.h"
#include "platform/pstring.h"

namespace kz {

struct FormWindow;

struct ObjectSelection {
    enum class By { Nothing, Name, Field, Variable };

    By by = By::Nothing;
    PString31 name;  // the object name for Name, the variable's for Variable
    VariableScope scope = VariableScope::Process;
    FieldToken field{};
    int next = 1;                  // the index of the parameter after the selection
    FormWindow* window = nullptr;  // whose objects are walked; null for none
};

// Names are cut to 31 characters. A parameter that is neither gives a selection of nothing.
ObjectSelection ReadObjectSelection(const CommandFrame& frame);

// Whether the object is one that the selection names, in a form whose own table is `formTable`.
bool SelectionMatches(const ObjectSelection& selection, Handle object, int16_t formTable);

// Calls `visit` once for each object of the selection's window that matches, page by page, each
// page's chain in order. Nothing without a window. `visit` must not dispose of objects; it does not
// yield.
void ForEachMatchingFormObject(const ObjectSelection& selection,
                               const std::function<void(Handle object, FormWindow& window)>& visit);

}  // namespace kz
