// Active objects that show a choice: bevel check boxes and radio buttons bound to a number,
// drop-down lists that show the current item of an array, and strips of tabs, one for each
// element of an array, with scroll arrows when the tabs do not fit.
//
// A strip keeps its layout in four words of its object: runState0a the height of the tab band,
// runState0b the state bits below, runState1 the first visible item (from 1), and textScroll the
// item that the last drawing cut at the arrows (0 when none was, and then it cannot scroll on).
#pragma once

#include <string>

#include "forms/form_object.h"
#include "language/values/value_cell.h"

namespace kz {

namespace strip_state {
constexpr int16_t kTooWide = 0x01;  // the tabs do not fit: the arrows are shown
constexpr int16_t kIconsOnly = 0x02;
constexpr int16_t kMeasured = 0x04;
// A state word of exactly this value shows the strip from its first item again.
constexpr int16_t kFromFirstItem = 0x0080;
}  // namespace strip_state

// The width that the scroll arrows take at the right of a strip that is too wide.
constexpr int kStripArrowRoom = 42;

// A bevel button is never on; the others are on for a number that is not 0. Disabled ones are
// embossed first.
void DrawCheckBox(ActiveObject& object, const Rect& rect);
// How a bevel's look follows a click: it springs back when the mouse goes up, or it toggles its
// state. A bevel radio button that is on answers a click only when it toggles.
enum class BevelTracking : bool { SpringsBack, Toggles };
// Tracks a click through the look; answers true when the look reported one, and toggles the
// variable when the look's state differs. Setting a radio button turns off the others of `chain`
// whose variables start with the same letter. `rect` is where the object is drawn. The look polls
// the mouse until the release and does not yield.
bool TrackCheckBox(Handle object, Handle chain, const Rect& rect, BevelTracking tracking);

// The current item's text in a framed box with a button at its right.
void DrawDropDown(ActiveObject& object, const Rect& rect);
// The rightmost 25 pixels under look 4 for a combo box, else 16. Coordinates below -999 never hit.
bool HitDropDownButton(const ActiveObject& object, Point point, int horizontalOffset);
// The text part of a combo box: inset by 2 and 16 more pixels off the right (27 under look 4).
Rect ComboTextRect(const ActiveObject& object, const Rect& rect);

// The arrays that a list object shows: of reals, integers, longints, dates, texts or fixed
// strings.
bool IsListArrayType(ValueType type);

// True when the object's variable holds an array that a list shows; the value is left in `cell`
// either way.
bool GetListObjectArray(const ActiveObject& object, OwnedValue& cell);

// The text of item `index` (from 1) of the array that the object shows, through its display
// format; false when there is no such item.
bool GetStripItem(const ActiveObject& object, const ValueCell& value, int index, std::string& text);

// Lays the tabs out: the band height, the state bits, and a first visible item that keeps the
// selected one in view.
void MeasureStrip(ActiveObject& object);
// Draws the band, its tabs and the arrows at the rectangle (the object's, moved by the offsets).
void DrawStrip(ActiveObject& object, const Rect& rect);
// A click in the band: an arrow scrolls the tabs (false); an enabled tab that is not the selected
// one becomes the array's selected element (true). The point is in the port's coordinates. It
// answers at the press, without following the mouse, and does not yield.
bool TrackStrip(ActiveObject& object, Point point);

}  // namespace kz
