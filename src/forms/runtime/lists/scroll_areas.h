// Scrollable areas: a variable's values shown as rows, one row per element, with an optional
// vertical scroll bar. Areas may be linked so that they scroll together under the bar of one of
// them; the selected row is the variable's selected element.
//
// Rows come from an array variable (row n is element n, the selection its selected element), or
// from numbered process variables: for a variable `list`, the count is `list0` rounded, the rows
// are `list1`, `list2` and so on, and the selection is the variable's own value rounded. Rows are
// numbered from 1; 0 selects nothing. A row is the area's fixed row height high, else its font's
// height; an area with a bar loses 16 pixels on the right for it. Nothing here yields.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/handle.h"
#include "platform/toolbox/controls.h"

namespace kz {

struct ValueCell;

// The area of the linked group that owns the scroll bar: the area itself when it has one, else the
// area whose next linked area it is, and so on; null when none has a bar.
Handle FindScrollBarOwner(Handle chain, Handle area);

// Fits the scroll range to the rows and moves the first visible row so that the selection shows;
// sets the bar's maximum and value when there is one. `rowCount` is the count variable of the
// numbered form, null for an array or when it has none.
void FitScrollArea(Handle area, const ValueCell& value, const ValueCell* rowCount);
// Reads the area's variable and fits it.
void RefitScrollArea(Handle area);
// Fits the owner of the group's bar and gives every linked area its first visible row, invalidated.
void FitLinkedScrollAreas(Handle chain, Handle area, const ValueCell& value);

// The tracking action of an area's bar for a part of the control (up and down arrows, pages, the
// thumb): every area of the group moves together.
void ScrollAreaAction(ControlHandle bar, int16_t part);

enum class RowSelection : bool { Plain, Selected };
// Draws row `row` (from 1) of the area in the current port, over its erased place, where the
// area's first visible row puts it.
void DrawScrollRow(Handle area, int row, RowSelection selection);

// Selects the row under a click at vertical position `v` (window coordinates) in every area of the
// group and writes the selection into the variable. True when the selection changed; nothing for a
// disabled variable.
bool ClickScrollArea(Handle chain, Handle area, int16_t v);

// The row (from 1) under `local`, for the area shown at `shown` (window coordinates), or -1 when
// no row is there. `rect` becomes the row's rectangle, inset by a pixel and less the bar; below
// the last row, the free space under the rows.
int32_t ScrollAreaRowAt(Handle area, const Rect& shown, Point local, Rect& rect);

// The 1-based index in the window's made controls of the last one that is the bar of a scrollable
// area, when it is `control`; else 0.
int FindScrollBarIndex(ControlHandle control, const ControlHandle* madeControls, int count);

}  // namespace kz
