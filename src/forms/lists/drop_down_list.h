// Choosing an element of an array variable through an active object that shows the array as a
// list: the drop-down list window that opens under a drop-down list or a combo box, the pop-up
// menu of a pop-up menu object, the keys of a closed list, and the combo box's typed entry, which
// lives in element 0 of its array. The list shows elements 1 to count.
//
// The list window lives only inside OpenDropDownList, which creates it, runs its own event loop
// in the calling process (other processes run between its events; update events of the process's
// form window go back to the form runtime) and closes it. The mouse stays captured meanwhile.
// OpenDropDownList and PopUpArrayMenu can yield; the rest does not.
#pragma once

#include <cstdint>

#include "language/values/value_cell.h"
#include "platform/geometry.h"
#include "platform/handle.h"
#include "platform/pstring.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/text_edit.h"
#include "platform/toolbox/windows.h"
#include "ui/toolkit/hier/hier_list_events.h"

namespace kz {

struct EventRecord;

// The open list, or the last one after it closed (only `window` is reset).
struct DropDownState {
    Handle object = nullptr;  // the active object
    int16_t topItem = 1;      // first visible item, from 1
    int16_t visibleCount = 0;
    int16_t highlightedItem = 0;  // 0 none
    int16_t lineHeight = 0;
    int16_t justification = 0;  // a FormTextAlignment: right, centre, else left
    OwnedValue arrayValue;
    WindowPtr window = nullptr;
    ControlHandle scrollBar = nullptr;
    uint32_t lastScrollTick = 0;
};
extern DropDownState DropDown;

// What was typed lately, shared by the open list and the keys of a closed one.
inline PString<kTypeAheadLength> TypeAheadText;
inline uint32_t TypeAheadTick = 0;

constexpr int kDropDownHeightLimit = 120;
constexpr int16_t kArrayPopUpMenu = 990;
constexpr int kArrayPopUpItemLimit = 255;

// Opens the list window under the object and lets the user choose; answers 1 when the window was
// shown (for a combo box under look 4, which pops up a menu instead: when an element was chosen),
// 0 when nothing opened. A choice becomes the array's selected element (for a combo box, element
// 0) and the variable is written.
int16_t OpenDropDownList(Handle object);

// A key for a closed list object: arrows move the selected element, other characters search the
// items by type-ahead. Answers 1 when the key was taken, 0 when not, or OpenDropDownList's answer
// when an arrow opened the list.
int16_t HandleListObjectKey(Handle object, const EventRecord& event);

// The array as a pop-up menu over the object; true when an element was chosen.
bool PopUpArrayMenu(Handle object);

// Puts element 0's text into the combo box's text edit; an empty text when the variable is not
// an array.
void ShowComboEntryText(Handle object, TextEditHandle edit, Handle segments);
// Converts what the user typed into element 0 by the array's type, and writes the variable.
void StoreComboEntryText(TextEditHandle edit, Handle object, Handle segments);

// Element 0 := element `index`; a text element is copied. Other array types are left alone.
void CopyArrayElementToEntry(ValueCell& array, int32_t index);

// The item exists and is not a separator ("-").
bool IsSelectableListItem(Handle object, const ValueCell& array, int32_t index);
// Steps from `start` by `step` (-1 or 1) to a selectable item; when it passes either end first,
// the last item it reached.
int32_t NextSelectableListItem(Handle object, const ValueCell& array, int32_t start, int step);
// The item that collates first among those strictly after TypeAheadText; 0 when none.
int32_t FindListItemByPrefix(Handle object, const ValueCell& array);
// Sets the port's font from the object; answers the line height.
int16_t PrepareListItemFont(Handle object);
bool BytesEqual(const void* first, const void* second, size_t count);

// The characters the user typed, at most 255: those at the entry positions of the filter's
// segments, or the whole text when the filter has no positions (or there is none).
PString255 GetEntryTypedText(TextEditHandle edit, Handle segments);

// Drawing and scrolling of the open list, in its window's port.
void DrawDropDownItems();
enum class ItemHighlight : bool { Plain, Highlighted };
void DrawDropDownItem(int16_t item, ItemHighlight highlight);
// Scrolls so that `item` is visible; true when it scrolled.
bool ScrollDropDownToItem(ControlHandle bar, int16_t item);
void DropDownScrollAction(ControlHandle bar, ControlPart part);

}  // namespace kz
