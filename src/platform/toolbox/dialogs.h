// Dialogs and alerts. Items are numbered from 1; a number that names none makes a call do nothing.
//
// Return presses the default button and Escape the cancel button; Tab moves the focus, and the
// space bar presses the button that has it.
#pragma once

#include <functional>
#include <optional>

#include "platform/toolbox/controls.h"
#include "platform/toolbox/dialog_format.h"
#include "platform/toolbox/lists.h"
#include "platform/toolbox/text_edit.h"

namespace kz {

struct DialogRecord;
using DialogPtr = DialogRecord*;

constexpr int kNoItem = 0;

struct DialogItem : DialogItemTemplate {
    ControlHandle control = nullptr;  // of the three kinds of button
    TextEditHandle edit = nullptr;    // of editable text
    // A user item is drawn by its procedure, or is the list or the control that it was given.
    std::function<void(DialogPtr dialog, int item)> draw;
    ListHandle list = nullptr;
};

struct DialogRecord : WindowRecord {
    std::vector<DialogItem> items;
    int defaultItem = kNoItem;
    // The safe answer: the button "Cancel", else "No", else the only one or the one that is not the
    // default.
    int cancelItem = kNoItem;
    int focusItem = kNoItem;
};

// Forgets the texts that TbParamText gave.
void TbInitDialogs();

// From a 'DLOG' and its 'DITL'; null when either is missing or damaged. `storage` is null or a
// constructed record that outlives the window. Closing the window in any way frees the items.
DialogPtr TbGetNewDialog(int id, DialogRecord* storage, WindowPtr behind);
DialogPtr TbNewDialog(const DialogTemplate& window, const DialogItemList& items,
                      DialogRecord* storage, WindowPtr behind);
void TbDisposeDialog(DialogPtr dialog);
// Null for any other window.
DialogPtr TbDialogFromWindow(WindowPtr window);

// Null when there is no such item.
DialogItem* TbGetDItem(DialogPtr dialog, int item);
// The text of a text item or the title of a button.
std::string TbGetIText(DialogPtr dialog, int item);
void TbSetIText(DialogPtr dialog, int item, std::string_view text);
// Gives the item the focus, and selects all its text.
void TbFocusDialogItem(DialogPtr dialog, int item);
void TbSetDialogDefaultItem(DialogPtr dialog, int item);
// What stands for ^0 to ^3 in static text.
void TbParamText(PStringView text0, PStringView text1 = "", PStringView text2 = "",
                 PStringView text3 = "");

void TbDrawDialog(DialogPtr dialog);
// Handles a click, a key or a null event, and answers the enabled item that it concerned. A double
// click in a list counts as the default button. Check boxes and radio buttons are the caller's to
// set. Can yield.
int TbDialogSelect(DialogPtr dialog, const EventRecord& event);

// Sees each event first. An item that it answers ends the wait.
using ModalFilter = std::function<std::optional<int>(DialogPtr dialog, EventRecord& event)>;

// Waits until an enabled item of the frontmost dialog is used. When nobody can answer, or the
// program is asked to quit, the answer is the cancel item. Can yield.
int TbModalDialog(const ModalFilter& filter = {});
extern Trap<int(const ModalFilter&)> ModalDialogTrap;

enum class AlertIcon { None, Stop, Note, Caution, Question };

// Shows an 'ALRT' until a button is pressed, with the icon in the 32 pixels square at (10, 20).
// When nobody can answer, its text goes to standard error and the answer is the cancel item.
// Can yield.
constexpr int kAlertFailed = -1;
int TbAlert(int id, AlertIcon icon = AlertIcon::None);

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

inline DialogPtr GetNewDialog(int id, DialogRecord* storage, WindowPtr behind) {
    return TbGetNewDialog(id, storage, behind);
}
inline DialogPtr NewDialog(const DialogTemplate& window, const DialogItemList& items,
                           DialogRecord* storage, WindowPtr behind) {
    return TbNewDialog(window, items, storage, behind);
}
inline void DisposeDialog(DialogPtr dialog) {
    TbDisposeDialog(dialog);
}
inline DialogPtr DialogFromWindow(WindowPtr window) {
    return TbDialogFromWindow(window);
}
inline DialogItem* GetDialogItem(DialogPtr dialog, int item) {
    return TbGetDItem(dialog, item);
}
inline std::string GetDialogItemText(DialogPtr dialog, int item) {
    return TbGetIText(dialog, item);
}
inline void SetDialogItemText(DialogPtr dialog, int item, std::string_view text) {
    TbSetIText(dialog, item, text);
}
inline void SetParameterText(PStringView text0, PStringView text1 = "", PStringView text2 = "",
                             PStringView text3 = "") {
    TbParamText(text0, text1, text2, text3);
}
inline void DrawDialog(DialogPtr dialog) {
    TbDrawDialog(dialog);
}
inline int ModalDialog(const ModalFilter& filter = {}) {
    return TbModalDialog(filter);
}
inline int Alert(int id, AlertIcon icon = AlertIcon::None) {
    return TbAlert(id, icon);
}

}  // namespace toolbox

}  // namespace kz
