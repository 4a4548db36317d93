// Built-in forms of the program's resources, run as modal dialogs with their variables set and read
// by name. The variables of arrays are set through foundation/window/dialog_arrays.h.
#pragma once

#include <cstdint>

#include "platform/pstring.h"

namespace kz {

struct DialogContext;
struct EventRecord;
struct HierList;
struct WindowRecord;

// Gives an event to a non-modal form dialog, and answers the item that it hit; 0 for none.
int16_t SendModelessDialogEvent(WindowRecord* dialog, const EventRecord& event);

// A window on the named form, with a fresh set of its variables. Null when the program has no
// such form.
DialogContext* OpenFormDialog(PStringView formName);

struct DialogRound {
    // The object that ended the round.
    PString31 object;
    // The round ended the dialog, accepted or cancelled.
    bool ended = false;
    bool cancelled = false;
};

// Runs the dialog until an object ends a round. Both flags are set when the running process is
// being ended. Yields.
DialogRound RunDialogModal(DialogContext& dialog);

// Remembers where the window was, closes it and frees the dialog and its variables.
void CloseFormDialog(DialogContext* dialog);

// How the events of a dialog that offers a list end its rounds: a double click on a row of the
// named list ends the round accepted, and with `tabCancels` a Tab key ends it cancelled.
struct DialogListChoice {
    PString31 list;
    bool tabCancels = false;
};
// RunDialogModal with those rules as well. Yields.
DialogRound RunDialogWithListChoice(DialogContext& dialog, const DialogListChoice& choice);

// The named list object shows, and lets the user change, the caller's list, which must stay live
// until the dialog is closed.
void SetDialogHierList(DialogContext& dialog, PStringView name, HierList* list);
void SetDialogObjectEnabled(DialogContext& dialog, PStringView name, bool enabled);

void SetDialogVariableString(DialogContext& dialog, PStringView name, PStringView text);
PString255 GetDialogVariableString(DialogContext& dialog, PStringView name);
// For an array, its selected element; 0 when none is.
int32_t GetDialogVariableLong(DialogContext& dialog, PStringView name);

}  // namespace kz
