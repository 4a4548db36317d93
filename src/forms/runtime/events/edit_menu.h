// The Edit menu in form windows: Undo, Cut, Copy, Paste, Clear and Select All act on the object
// that holds the entry (its text, a picture field or variable, the rows of an output form) or go to
// a plug-in area; Show Clipboard opens the clipboard window. With another window of the engine in
// front, the command becomes a command-key press for that window's process. A form run as a dialog
// with a hook tells the hook of the command.
//
// Data-change methods run by a command yield; nothing else does.
#pragma once

#include <cstdint>

#include "db/engine/numbers.h"
#include "platform/handle.h"
#include "shell/startup/menu_bars.h"

namespace kz {

struct FieldArray;
struct FormEventContext;
struct FormWindow;
class RecordBuffer;

// The two menus that carry the Edit commands of a form window: the environment's Edit menu
// (kEditMenuId) and this one.
constexpr int16_t kEditMenuAlternative = 332;

enum EditMenuItem : int16_t {
    kEditUndo = 1,
    kEditCut = 3,
    kEditCopy = 4,
    kEditPaste = 5,
    kEditClear = 6,
    kEditSelectAll = 7,
    kEditShowClipboard = 9,
};

// The longest text that a paste leaves in an entry.
constexpr int32_t kMaxPastedText = 32700;

void HandleEditMenuCommand(int16_t menu, int16_t item, FormEventContext& context);

// Exchanges the entry text with the one kept before its last change; a second Undo redoes.
void UndoEntryText(FormEventContext& context);
// Deletes the selection (the whole text when none), or empties a picture or boolean field or a
// picture variable that holds the entry.
void ClearFormSelection(FormEventContext& context);
// Text into the entry (cut to kMaxPastedText, through a character filter), or a picture into a
// picture field or a variable that may hold one.
void PasteIntoForm(FormEventContext& context);
// The picture field that holds the entry, edited in the picture editor; what the user keeps
// replaces the field's picture (in its frame as before) as a data change. Yields.
void EditEntryPicture(FormEventContext& context);
// Every row of an output form, or the whole entry text.
void SelectAllInForm(FormEventContext& context);
enum class EditTransfer { Cut, Copy };
// The selected text, or the picture of the field or variable without its suffix, to the scrap.
void CutCopyFormSelection(FormEventContext& context, EditTransfer transfer);

// Marks the entry object changed and lets its scroll bar follow the text.
void MarkEntryObjectChanged(FormEventContext& context);

// The records and numbers one command works on.
struct EditContext {
    FormWindow* window = nullptr;
    FieldNumber field = 0;
    int16_t area = 0;       // 0 the form; else the 1-based included-list area whose row is entered
    uint8_t tableByte = 0;  // a field object's related table; 0 the form's own
    const FieldArray* methodFields = nullptr;  // of the method run: the form's, or the row's
    RecordBuffer* methodRecord = nullptr;
    const FieldArray* fieldFields = nullptr;  // that hold the field
    RecordBuffer* fieldRecord = nullptr;      // null when there is none
    Handle picture = nullptr;                 // the picture value being moved; owned by the caller
    int16_t pictureLength = 0;                // -1 above 32767 bytes
};
void GetEntryFieldContext(FormEventContext& context, EditContext& edit);
void GetEntryVariableContext(FormEventContext& context, EditContext& edit);

// Reads the scrap's picture into the edit context's handle and gives it the suffix of offset 0, 0
// and format 1. Without a picture on the scrap the handle is freed and the value is empty.
void ReadScrapPicture(EditContext& edit);

}  // namespace kz
