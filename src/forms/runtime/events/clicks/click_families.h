// The steps of a click that the files of this folder share, one file to each family of objects:
// fields and variables that hold the entry, buttons, choice lists, hierarchical lists, the other
// variables, and included lists. The click's own order (which object, moving the entry, then the
// family's handler) is in object_clicks.cpp. Tracking polls the mouse without yielding; what runs
// methods or shows a dialog yields.
#pragma once

#include <cstdint>

#include "forms/form_object.h"
#include "forms/runtime/events/clicks/object_clicks.h"
#include "platform/geometry.h"
#include "platform/handle.h"

namespace kz {

struct ActiveObject;
struct FormEventContext;
struct FormWindow;
struct IncludedListArea;
struct ObjectExtras;
struct ObjectTarget;
enum class LeaveList : bool;

namespace clicks {

// Bits of an included list's flags.
constexpr int16_t kListRowsPicked = 0x0400;  // a click picks a row without entering it
constexpr int16_t kListRowsEntered = 0x0800;
constexpr int16_t kListRowsOpen = 0x1000;  // a double click opens the row in the full form

inline bool IsKind(Handle object, FormObjectKind kind) {
    return object != nullptr && ObjectOf(object).kind == kind;
}

// The entry rules of a field or active object; null for other kinds and objects without them.
const ObjectExtras* ExtrasOf(Handle object);

// Whether a click at `now` follows the one at `before` closely enough to make a double click.
bool IsDoubleClickTime(uint32_t now, uint32_t before);
// Whether a click at `now` lies close enough to the one at `before` to make a double click.
bool IsDoubleClickPlace(Point now, Point before);

// The point of a real click in the window's coordinates.
Point LocalPoint(const FormEventContext& context);

// Has the entry's value accepted as ValidateEntryObject does, keeping the click's event.
[[nodiscard]] bool ValidateEntryKeepingClick(FormEventContext& context);

// Fields and variables

// The click in an object that holds the entry, once the entry is there: into its text (or its
// choice list), a boolean field's toggle, or a picture's tracking and drag.
void ClickInEntryObject(Handle object, const ObjectTarget& target, FormEventContext& context);

// The click goes to the package that owns the area, in the window's coordinates; an area that
// answers with a request has its object method run for it.
void ClickPluginArea(Handle object, FormEventContext& context);

// Hierarchical lists

// A hierarchical list takes the mouse-down itself: it selects the row, opens or closes an item,
// tracks its bar, and gives its own answer for a double click. Its click methods run only when
// the user chose in it; an edit it opened in place becomes the entry's text.
void ClickHierList(Handle object, ObjectClick& click);

// A hierarchical pop-up opens its menu, and the row chosen becomes its list's selection.
void PopUpHierList(Handle object, ObjectClick& click);

// Choice lists

// A drop-down list, and a look pop-up menu with a look of its own, open their list window; a
// combo box opens it from the arrow at its right. True when the list was opened.
bool OpensListWindow(const ActiveObject& object, Point local);

// The element chosen through the object's list window or pop-up menu. True when it changed.
// Yields while the list or menu is shown.
bool ChooseListElement(Handle object, FormEventContext& context);

// Buttons

// A button whose action is to split the form, rather than a separator.
bool IsSplitterButton(Handle object);

// A button that splits the form is a splitter first: it drags from the press, with no button
// tracking before it, and moves its neighbours at the release. A drag that moved it is the
// button's press: its variable takes 1 and its click methods run.
void DragSplitterButton(Handle object, ObjectClick& click);

// Tracks a button that holds the entry, then runs its click methods.
void TrackEntryButton(Handle object, ObjectClick& click);

// The invisible and inverting buttons: a variable set to 1 and the automatic action.
void PressPlainButton(Handle object, ObjectClick& click);

// Inverts the rectangle while the mouse is inside it; true when released inside, or pressed by key.
bool TrackInverted(const Rect& rect, const FormEventContext& context);

// Turns an inverting button on or off; turning one on turns off the others of its group (the
// inverting buttons of the page whose variables begin with the same letter).
void ToggleButton(Handle object, const FormWindow& window);

// A button, of any of the kinds that press, whose automatic action cancels.
bool IsCancelButton(const ActiveObject& object);

// A cancel button is tracked before the entry's value is accepted, so that a press released
// outside it leaves the value unaccepted rather than stored without its checks.
void ClickCancelButton(Handle object, ObjectClick& click);

// Other variables

// The click in a variable that does not take the entry, as its display type handles it.
void ClickVariable(Handle object, ObjectClick& click);

// Included lists

// The area number of an included list and the area itself; 0 and null when it has none.
IncludedListArea* AreaOf(Handle listObject, FormWindow& window, int16_t& number);

// A double click on a row, or below the rows, of a list that opens its rows in the full form.
void OpenRowByDoubleClick(Handle listObject, FormEventContext& context);

// Whether a real click in the list is the second of a double click on a list that opens its rows;
// otherwise the click's time is noted for the next.
bool IsRowDoubleClick(Handle hit, FormEventContext& context);

// Leaves the entry for another object, keeping the click's event; false when it could not be left.
bool LeaveEntryKeepingClick(LeaveList leaveList, FormEventContext& context);

// A click on a list whose rows are picked, not entered, makes the row under it the list's selected
// one, once the entry's value stands. Nothing in list or query mode, or for the program's clicks.
void PickListRow(Handle list, ObjectClick& click);

// The entry moves into the row of the included list under the click, unless it is there already.
// False when the entry could not be left or the row's object may not take it.
bool MoveEntryIntoList(Handle list, ObjectTarget& target, FormEventContext& context);

}  // namespace clicks
}  // namespace kz
