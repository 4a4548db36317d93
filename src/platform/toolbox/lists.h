// Lists: one column of rows in a window, at most one of them selected. Rows count from 0.
// A null or disposed list makes a call do nothing and answer zero or empty.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/toolbox/controls.h"
#include "platform/toolbox/events.h"

namespace kz {

struct ListRecord;
using ListHandle = ListRecord**;

enum class ListMessage : int16_t { Draw = 1, Highlight = 2 };

// Draws a whole row, background included, in the list's window, which is current and clipped to it.
using ListDefinition = void (*)(ListMessage message, bool selected, const Rect& cell, int row,
                                ListHandle list);

// Binds a number other than 0 for the lists made from now on; null removes the binding.
void TbInstallDefProc(int16_t number, ListDefinition definition);
// Shows the row's data as text.
void StandardListDefinition(ListMessage message, bool selected, const Rect& cell, int row,
                            ListHandle list);

struct ListRecord {
    Rect viewRect;  // the scroll bar lies to the right of it
    Point cellSize;
    WindowPtr window = nullptr;
    ControlHandle scrollBar = nullptr;
    ListDefinition definition = StandardListDefinition;
    TextState text;
    std::vector<std::string> rows;
    std::optional<int> selectedRow;
    int topRow = 0;
    bool active = true;
    bool drawing = true;
    uint8_t listFlags = 0;       // for the list's user
    int32_t referenceValue = 0;  // likewise

    // The layer's own.
    uint32_t clickTime = 0;
    std::optional<int> clickedRow;
    uint32_t typingTime = 0;
    std::string typed;
};

// Without rows, in the window's font, with a vertical scroll bar. A cell size of zeros follows from
// the view and the font. It is disposed of with the window. Null on failure.
ListHandle TbLNew(const Rect& viewRect, Point cellSize, int16_t definitionNumber, WindowPtr window);
void TbLDispose(ListHandle list);

// Empty rows; a row number beyond the last appends. Answers the first of them.
int TbLAddRow(int count, int beforeRow, ListHandle list);
// A count of 0 deletes all.
void TbLDelRow(int count, int firstRow, ListHandle list);
void TbLSetCell(std::string_view data, int row, ListHandle list);
std::string TbLGetCell(int row, ListHandle list);
// Replaces all the rows, and leaves none selected.
void SetListRows(std::vector<std::string> rows, ListHandle list);

// Scrolls the row into view.
void TbLSetSelect(std::optional<int> row, ListHandle list);
void TbLScroll(int rowsDown, ListHandle list);

// Takes a press in the rows or the scroll bar until it is released. True for a double click on a
// row. Can yield.
bool TbLClick(Point local, ListHandle list);
// Arrows, Home, End and the page keys move the selection; letters look for a row that so begins.
void TbLKey(uint8_t character, ListHandle list);

// Turning it on draws nothing by itself.
void TbLSetDrawingMode(bool drawing, ListHandle list);
void TbLUpdate(const Region& area, ListHandle list);
void TbLActivate(bool active, ListHandle list);
// Keeps the view's top left corner, and puts the scroll bar beside the view.
void TbLSize(int width, int height, ListHandle list);

// What the mouse wheel does: scrolls the list under the mouse or, failing that, the window's first.
void ScrollListByWheel(WindowPtr window, int notchesAway);

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

inline void InstallListDefinition(int16_t number, ListDefinition definition) {
    TbInstallDefProc(number, definition);
}
inline ListHandle ListNew(const Rect& viewRect, Point cellSize, int16_t definitionNumber,
                          WindowPtr window) {
    return TbLNew(viewRect, cellSize, definitionNumber, window);
}
inline void ListDispose(ListHandle list) {
    TbLDispose(list);
}
inline bool ListClick(Point local, ListHandle list) {
    return TbLClick(local, list);
}
inline void ListSetDrawingMode(bool drawing, ListHandle list) {
    TbLSetDrawingMode(drawing, list);
}
inline void ListUpdate(const Region& area, ListHandle list) {
    TbLUpdate(area, list);
}
inline void ListActivate(bool active, ListHandle list) {
    TbLActivate(active, list);
}
inline void ListSize(int width, int height, ListHandle list) {
    TbLSize(width, height, list);
}

}  // namespace toolbox

}  // namespace kz
