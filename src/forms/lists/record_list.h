// The record list: a table's current selection drawn through its output form, the form's header
// band once at the top, its detail band once for each record, and the band below the detail once
// at the bottom.
//
// The list belongs to the running process: its geometry is CurrentFormState().list, which the
// form runtime fills when it opens or brings forward the window that shows the list; the window
// is ProcessWindow, whose title the list keeps. Every operation takes the list rectangle R, the
// list's area in the window in local coordinates, and the table. The form runtime owns the window,
// its events and its two scroll bars, and calls in here to draw and to scroll.
//
// Drawing runs the display events of the header and of each row, which are methods: everything
// that draws can yield, and then goes on with the same process's state. A redraw stops between
// rows when ErrorVariable is set or the process is interrupted.
#pragma once

#include <cstdint>

#include "db/engine/numbers.h"
#include "platform/geometry.h"
#include "platform/pstring.h"
#include "platform/toolbox/controls.h"

namespace kz {

struct FormWindow;

// Set by the application shell once its start-up screens are gone. While it is 0 the list's
// title is left alone and no empty-list notice is drawn.
inline int16_t ListTitleSwitch = 0;
// 1 while a long operation has suspended the list window: no empty-list notice is drawn.
inline uint8_t ListWindowSuspended = 0;

// The scroll bar's values count in units of this many rows, so that 16 bits cover any selection.
constexpr int32_t kListScrollScale = 16000;
// Pixels moved by a horizontal arrow.
constexpr int kListArrowStep = 10;
constexpr int16_t kEmptyListPicture = 1982;

// Title, header, rows and footer. A cache set in CurrentFormState().listValueCache records what
// is drawn, or, replaying, gives the values.
void RedrawRecordList(TableNumber table, const Rect& listRect);

// The action of a list window's scroll bars for `part` of `control`, which is one of the two
// bars. Nothing when the table has no output form or the selection is empty. After any
// horizontal part the window's value cache, when a window is given, is dropped.
void ScrollRecordList(ControlHandle control, ControlPart part, TableNumber table,
                      const Rect& listRect, ControlHandle verticalBar, ControlHandle horizontalBar,
                      FormWindow* window);

// The vertical arrows: the existing rows move by one and only the rows that come into view are
// drawn. The bar's value (and, going down, its maximum) follows.
void ScrollListDownOneRow(TableNumber table, const Rect& listRect, ControlHandle verticalBar,
                          ControlHandle horizontalBar);
void ScrollListUpOneRow(TableNumber table, const Rect& listRect, ControlHandle verticalBar,
                        ControlHandle horizontalBar);

// Inverts the slot of row `row` (from 0), cut at the footer band.
void InvertRecordRow(int32_t row, const Rect& listRect);
// Inverts every visible row whose record is highlighted.
void InvertHighlightedRows(TableNumber table, const Rect& listRect);

// The rows that one unit of the vertical scroll bar stands for; at least 1.
int32_t ListScrollFactor();

// Copy the list's geometry aside and back, around a screen of the shell's own that reuses it.
void SaveListGeometry();
void RestoreListGeometry();

// In the user-mode process while ListTitleSwitch is set: suspends the list window for a long
// operation and answers the previous state, for ResumeListWindowFields. Elsewhere they do nothing
// (and the first answers 0).
[[nodiscard]] uint8_t SuspendListWindowFields();
void ResumeListWindowFields(uint8_t previous);

// Moves the pixels of the rectangle in the current port black on white and erases what is
// uncovered; the colours are put back.
void ScrollPixels(const Rect& rect, int dh, int dv);

// Draws, in ProcessWindow, the picture and the text followed by the table's name that stand in
// for an empty list.
void DrawEmptyListNotice(PStringView text, int16_t pictureId, TableNumber table);

}  // namespace kz
