// The objects of a form in a window that a method or a dialog names: by their object name, or by
// the field or variable they show. Beside the walk over them, what is done to them by name: moving
// and resizing, the rectangle that holds them all, the redraw around a move, and what the placement
// and the form runtime ask of one object.
//
// The caller decides which objects a name stands for (the language's object selection, a dialog's
// object name) and hands that test in. Only the moves can yield: a plug-in area that moves on the
// page shown is told to redraw, which runs its package's code.
#pragma once

#include <cstdint>
#include <functional>

#include "language/values/value_cell.h"
#include "platform/geometry.h"
#include "platform/handle.h"

namespace kz {

struct FormWindow;
struct FormVariableFacts;
enum class ClearChangeMark : bool;

// Whether an object is one of those that the name stands for.
using ObjectNameTest = std::function<bool(Handle object)>;

// Calls `visit` for every object of the window's form that `matches`, page by page from page 0
// to the last, each page's chain in order. `onShownPage` is true on page 0 and on the page the
// window shows. Nothing for a window without a form. `visit` must not dispose of objects.
void ForEachObjectByName(FormWindow& window, const ObjectNameTest& matches,
                         const std::function<void(Handle object, bool onShownPage)>& visit);

// How MoveObjectsByName reads its rectangle.
enum class RectChange : bool {
    Offsets,   // top and left move the object down and right, bottom and right grow it
    Absolute,  // the rectangle itself, in form coordinates
};

// Gives every matching object its new rectangle, cut to 16-bit coordinates, and takes its scroll
// bar, entry text and hosted view along. Objects on page 0 and on the page shown are refreshed
// before and after the move; those of other pages are drawn when their page comes.
void MoveObjectsByName(FormWindow& window, const ObjectNameTest& matches, const Rect& change,
                       RectChange how);

// Gives one object its new rectangle in form coordinates, as MoveObjectsByName does; it is
// refreshed before and after when `onShownPage`.
void MoveObjectAndRefresh(FormWindow& window, Handle object, const Rect& rect, bool onShownPage);

// The smallest rectangle that holds every matching object, in form coordinates (a hidden object
// counts where it would show). The empty rectangle when none matches.
Rect GetObjectsBoundsByName(FormWindow& window, const ObjectNameTest& matches);

// Invalidates the object's place in its window, so that the next update draws it again. Nothing
// in a process that serves a browser, which draws nothing on screen, or for a window without one.
void RefreshObjectArea(FormWindow& window, Handle object);

// True for a splitter: an active object whose button type acts as one, or a separator line. It is
// vertical, dividing left from right, when it is taller than wide.
bool IsSplitterObject(Handle object, bool* vertical = nullptr);

// True for an object with a scroll bar of its own (a text field or variable area that scrolls, a
// scrollable area, a hierarchical list), which needs room for it beside its rectangle. Plug-in
// areas draw their own and answer false.
bool IsObjectWithBars(Handle object);

// Reads the variable that an active object shows, with the facts about it when `facts` is not
// null. False, with `value` undefined, for any other object or when there is no such variable.
// The value is borrowed, as GetFormVariableValue says.
bool GetObjectVariableValueChecked(Handle object, ValueCell& value, FormVariableFacts* facts,
                                   ClearChangeMark clear);

}  // namespace kz
