// The objects of a dialog's form changed in place, by name, and the messages that make the form
// window take up the changes.
//
// The objects showing a variable are the active objects whose variable has that name; the objects
// named are the objects of any kind with that object name. Pages are visited from the last down to
// page 0, each chain from its head. A name that matches nothing, and a form without pages, change
// nothing. The changes last as long as the loaded form; the stored form stays as it was.
//
// A hidden object keeps its place 10000 pixels up and left of where it shows.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/pstring.h"
#include "platform/toolbox/menus.h"

namespace kz {

struct AreaEvent;
enum class AreaProcedureForm;
struct DialogContext;
struct EntryBound;
struct HierList;

// Nothing for an object already in the wanted state. Drawn in the dialog window's port.
void ShowDialogObjects(DialogContext& dialog, PStringView variable, bool visible);
void ShowDialogObjectsNamed(DialogContext& dialog, PStringView object, bool visible);

// Enterable areas and hierarchical lists; a non-enterable area only once it has entry controls.
void SetDialogEnterable(DialogContext& dialog, PStringView variable, bool enterable);

// The least or the greatest value that enterable areas take.
enum class BoundSide { Maximum = 0, Minimum = 1 };
void SetDialogObjectBound(DialogContext& dialog, PStringView variable, BoundSide side,
                          const EntryBound& bound);
// The entry filter of enterable areas.
void SetDialogEntryFilter(DialogContext& dialog, PStringView variable, PStringView filter);
void SetDialogDisplayFormat(DialogContext& dialog, PStringView variable, PStringView format);

// Whether a name is that of objects or of the variable they show.
enum class MatchBy { ObjectName, Variable };
// By variable: the format (a button's title) of the objects showing it. By object name: the text of
// static texts and the format of active objects. Each is invalidated.
void SetDialogObjectTitle(DialogContext& dialog, PStringView name, MatchBy match,
                          PStringView title);
// The static texts named that hold references get their text as the form gave it back, with the
// references resolved again against the variables as they are now. Each is invalidated. Does not
// yield.
void RevertDialogObjectTitle(DialogContext& dialog, PStringView object);

struct DialogObjectFont {
    uint8_t style = 0;
    int16_t font = 0;
    int16_t size = 0;
    uint8_t alignment = 0;
};
// The objects are marked for redraw.
void SetDialogObjectFont(DialogContext& dialog, PStringView variable, const DialogObjectFont& font);
// Of the last object showing the variable in walking order; `font` stays as it was when none does.
void GetDialogObjectFont(DialogContext& dialog, PStringView variable, DialogObjectFont& font);

// The buttons showing the variable become the default buttons, which Return and Enter press, and
// the former default buttons ordinary ones.
void MakeDialogDefaultButton(DialogContext& dialog, PStringView variable);

// The run-time words that plug-in and built-in dialogs set for the form runtime.
void SetDialogObjectWords(DialogContext& dialog, PStringView variable, int16_t first,
                          int16_t second);
void SetDialogObjectOption(DialogContext& dialog, PStringView variable, uint8_t option);
// The second run-time handle of the objects, which the dialog's own code reads back.
void SetDialogObjectLong(DialogContext& dialog, PStringView variable, void* value);

// The routine that works a plug-in area for a dialog, with the data bound to the area. It answers
// in the event's message where the event asks for an answer.
using DialogAreaProcedure = void (*)(AreaEvent& event, void* data);
// The dialog variable named after the area with "#" appended takes the procedure's address, as
// the number that methods and packages see, and the area's events go to the procedure while the
// dialog's variables are in place (api/plugin_areas.h). A name that would be over 31 characters
// binds nothing; an address of 0 unbinds.
void BindDialogAreaAddress(DialogContext& dialog, PStringView area, int32_t address,
                           AreaProcedureForm form);
// A procedure in the engine's form. With data, the first plug-in area showing the area's variable
// on every page holds it, and the procedure is handed it.
void BindDialogAreaProc(DialogContext& dialog, PStringView area, DialogAreaProcedure procedure,
                        void* data);

// The objects of the page's own chain (not page 0's): enterable and non-enterable areas become
// non-enterable on a grey background, or enterable on white; the variables of the other objects
// are disabled, or enabled. Nothing for a page the form does not have.
void SetDialogPageLocked(DialogContext& dialog, int16_t page, bool locked);

// Fonts and sizes of texts and active objects that equal the style forms were designed with
// ('Styl' 804, record 0) take the replacement of this system (record 1, or 2 on a modern one).
void ApplyDialogStyles(DialogContext& dialog);

// --- Messages to the form window. All can yield: the form runtime may run methods.

// The objects take the current values of their variables.
void RefreshDialogObjectValues(DialogContext& dialog);
// The objects whose variables changed are redrawn and the entry in progress is taken.
void RedrawChangedDialogObjects(DialogContext& dialog);
// Closes the form displays that values were taken for and that no redraw closed. Does not yield.
void CloseDialogDisplays(DialogContext& dialog);
// The redraw that belongs with the last refresh: done here when it was asked at this depth of the
// form runtime's nested events, or left to the shallower one that asked for it, which redraws as
// it goes on.
void RedrawDialogAtLevel(DialogContext& dialog);
void SendDialogMessage33(DialogContext& dialog);
// Takes the entry in progress: answers the object it leaves as clicked.
PString31 TakeDialogEntry(DialogContext& dialog);
// An Edit menu command (menu 262, items 1 to 7) for the entry or the objects.
void DoDialogEditCommand(DialogContext& dialog, int32_t menuChoice);
void SendDialogMessage38(DialogContext& dialog, int32_t flag);
// The entry moves to the object of the variable, or the page is shown.
void GotoDialogObject(DialogContext& dialog, PStringView variable);
void GotoDialogPage(DialogContext& dialog, int16_t page);

int16_t GetDialogCurrentPage(const DialogContext& dialog);
// Selects that part of the text being typed; nothing when no entry is open.
void SetDialogEntrySelection(DialogContext& dialog, int16_t start, int16_t end);
void EnableDialogMenuItem(MenuHandle menu, int16_t item, bool enabled);
// Of the form window's current object; empty when there is none.
PString31 GetDialogFocusObjectName(const DialogContext& dialog);

// The last drag and drop onto an object of the dialog, as its form window noted it. The names are
// the variables of the source and the target objects; an element is the row of a list, or -1.
struct DialogDragInfo {
    PString80 sourceName;
    int32_t sourceElement = -1;
    int32_t targetElement = -1;
    int32_t sourceProcess = 0;  // the process whose window the drag came from
    PString80 targetName;
    int32_t dropPoint = 0;  // global: the vertical coordinate in the high half
};
DialogDragInfo GetDialogDragInfo(const DialogContext& dialog);

// Enables the Edit menu's items for the dialog's entry or current object; answers whether the
// dialog's window is the front form window.
bool UpdateDialogEditMenu(DialogContext& dialog);

// Moves the entry to the variable's object and, when that holds a hierarchical list, opens an edit
// in place of its selected item, which the form window then treats as its entry. Can yield.
void BeginDialogListEdit(DialogContext& dialog, PStringView variable);
// Ends the list's edit in place, storing its text; the form window forgets it when it is the edit
// of its current object.
void EndDialogListEdit(DialogContext& dialog, HierList* list);

}  // namespace kz
