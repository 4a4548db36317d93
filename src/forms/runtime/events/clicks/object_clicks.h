// What a click in the form area does to the objects of the page: which object it hits, moving the
// entry into it, tracking the mouse as the object's kind and display type ask, setting its field or
// variable and handing the click to the object's methods. Also double clicks, and the opening of an
// included-list row's record by a double click on it.
//
// The program makes clicks of its own to move the entry as if the user had clicked: their
// horizontal coordinate names the object, and they track nothing, count for no double click and
// run no click method. Tracking loops poll the mouse without yielding; methods run by a click, the
// dialogs it opens and the full-form entry of a row yield.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/handle.h"

namespace kz {

struct FormEventContext;
struct FormWindow;

// One click in an active object, handed from the tracking to the object's method run.
struct ObjectClick {
    FormEventContext* context = nullptr;
    int16_t result = 0;                // out: the accept code the object's method asked for
    bool accepted = false;             // the tracking accepted the click
    bool dataChanged = false;          // the click changed the object's value: a data change
    Handle entryListBefore = nullptr;  // out: the included list that held the entry
};

// Horizontal coordinates of the program's own clicks.
constexpr int16_t kClickEntryObject = -1000;  // hits the window's entry object
constexpr int16_t kClickEntryList = -1001;    // hits the included list that holds the entry
// At or left of this a click does not track the button that holds the entry.
constexpr int16_t kUntrackedClickLimit = -200;

// True for the program's own clicks.
constexpr bool IsSyntheticClick(int16_t horizontal) {
    return horizontal <= kClickEntryObject;
}

// Handles the mouse-down (or program click) in the context's event record. Sets the context's hit
// object, the window's double-click flag and its last click.
void HandleObjectClick(FormEventContext& context);

// Handles the click as HandleObjectClick does once it has found `hit`, which may be null. A key
// that presses an object names the object itself, so that nothing drawn over its place (a scroll
// bar of the window, another object) takes the press. The port must be the window's.
void HandleClickOnObject(Handle hit, FormEventContext& context);

// The last object of the page, in chain order, under the point (window coordinates) that is a
// field, variable or included list and is clickable or draggable. Null when none is.
Handle FindClickableObjectAt(Point where, FormEventContext& context);

// Whether a click may do something to the object; false for null and hidden objects.
bool IsObjectClickable(Handle object, const FormEventContext& context);

// Offers the choice list and puts the chosen text into the entry. True when a value was chosen.
// Yields while the list is shown.
bool ChooseFromObjectList(int16_t list, FormEventContext& context);

// True when the entry object's value stands (converted, checked and stored), or there is no entry
// object. A refused value has shown its alert, which yields.
[[nodiscard]] bool ValidateEntryObject(FormEventContext& context);

// For an object that goes to the page its variable names, notes that page for the end of the event.
void NoteGotoPageValue(Handle object, FormWindow& window);

}  // namespace kz
