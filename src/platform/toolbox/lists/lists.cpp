// Lists: rows of text in a window, with a vertical scroll bar whose value is the top row.
//
// Rows are drawn from `topRow` down, one cell high each, by the list's definition. Whenever the
// rows, the view or the top row change, the scroll bar is given the new range and value, so that
// its maximum is the last top row that still fills the view.
#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <unordered_set>

#include "platform/desktop/theme.h"
#include "platform/graphics/font.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/lists.h"
#include "platform/toolbox/text_utilities.h"

namespace kz {
namespace {

// Typed characters find a row together unless this many double-click times pass between them.
constexpr uint32_t kTypingPause = 2;

// Master pointers are never reused, so a stale handle finds an empty slot, not another list.
std::deque<ListRecord*>& MasterPointers() {
    // A deque keeps its elements in place when it grows at the end, and a handle is the address of
    // an element, so a vector would not do here. It is never deleted, which keeps handles usable
    // during the program's exit.
    static auto* const masters = new std::deque<ListRecord*>;
    return *masters;
}

// In the order of making, which is the order in which the wheel looks for a window's list.
std::vector<ListHandle>& LiveLists() {
    static auto* const live = new std::vector<ListHandle>;
    return *live;
}

std::map<int16_t, ListDefinition>& Definitions() {
    static auto* const bound = new std::map<int16_t, ListDefinition>;
    return *bound;
}

// Looks the handle up by its address and reads through it only once found, so a handle to a
// disposed list can be tested. Public calls go through here before they touch a record.
ListRecord* Live(ListHandle list) {
    if (list == nullptr || std::ranges::find(LiveLists(), list) == LiveLists().end()) {
        return nullptr;
    }
    return *list;
}

int RowHeight(const ListRecord& record) {
    // At least 1, because PageRows and RowAt divide by it.
    return std::max<int>(1, record.cellSize.v);
}

int RowCount(const ListRecord& record) {
    return static_cast<int>(record.rows.size());
}

// The rows that the view shows whole.
int PageRows(const ListRecord& record) {
    // A view 100 high with rows of 16 shows 6 whole rows. The result is at least 1, even for a
    // view lower than a row, so that paging still moves.
    return std::max(1, record.viewRect.Height() / RowHeight(record));
}

int LastTopRow(const ListRecord& record) {
    // With 6 rows to a page, 10 rows give 4, and 3 rows give 0, as they all fit.
    return std::max(0, RowCount(record) - PageRows(record));
}

Rect CellRect(const ListRecord& record, int row) {
    // Counted from the top row: with the view's top at 40, rows of 16 and top row 3, row 5 begins
    // at 72. Rows above the top row get cells above the view.
    const int top = record.viewRect.top + (row - record.topRow) * RowHeight(record);
    return {top, record.viewRect.left, top + RowHeight(record),
            record.viewRect.left + record.cellSize.h};
}

Rect ScrollBarRect(const Rect& view) {
    return {view.top, view.right, view.bottom, view.right + kScrollBarWidth};
}

bool CanDraw(const ListRecord& record) {
    // The window is checked for being alive before its visible flag is read.
    return record.drawing && TbIsWindow(record.window) && record.window->visible != 0;
}

void SyncScrollBar(ListRecord& record) {
    // Runs before the test for a bar, so the top row is brought back into range after rows are
    // deleted or the view grows, whether or not the list has a bar.
    record.topRow = std::clamp(record.topRow, 0, LastTopRow(record));
    if (record.scrollBar == nullptr) return;
    // A list that is not drawing changes its bar without showing it.
    ControlRecord& bar = **record.scrollBar;
    // Kept so that the flag can be put back at the end; hiding the bar here must not outlast the
    // call.
    const uint8_t visible = bar.visible;
    if (!CanDraw(record)) bar.visible = 0;
    TbSetCtlRange(record.scrollBar, LastTopRow(record), PageRows(record));
    TbSetCtlValue(record.scrollBar, record.topRow);
    // The bar is also inactive when all rows fit, since there is nothing to scroll.
    TbHiliteControl(record.scrollBar,
                    record.active && LastTopRow(record) > 0 ? kNoControlPart : kInactiveControl);
    bar.visible = visible;
}

void DrawRow(ListHandle list, int row, ListMessage message) {
    ListRecord& record = **list;
    // An inactive list keeps its selected row but draws it like the others.
    const bool selected = record.active && record.selectedRow == row;
    record.definition(message, selected, CellRect(record, row), row, list);
}

// With the window current and clipped to the view and the area.
template <typename Body>
void InView(ListRecord& record, const Region& area, Body body) {
    const ScopedPort port(record.window);
    const ScopedDrawingState state;
    CurrentPort().text = record.text;
    // The clip is narrowed, not replaced, so drawing stays within whatever clip the window already
    // had. The guards above put the port and its state back on return.
    CurrentPort().clip &= area & Region(record.viewRect);
    body();
}

void DrawRows(ListHandle list, const Region& area) {
    ListRecord& record = **list;
    if (!CanDraw(record)) return;
    InView(record, area, [&] {
        // One more row than a page, for the row cut off at the bottom: 6 whole rows of 16 in a
        // view of 100 leave 4 pixels for a seventh.
        const int last = std::min(RowCount(record), record.topRow + PageRows(record) + 1);
        for (int row = record.topRow; row < last; ++row) DrawRow(list, row, ListMessage::Draw);
        // Below the last row and right of the cells there is only background.
        Region rest = record.viewRect;
        for (int row = record.topRow; row < last; ++row) rest -= CellRect(record, row);
        TbEraseRgn(rest);
    });
}

void DrawAll(ListHandle list) {
    DrawRows(list, kEverywhere);
}

// Draws the row according to the record's current selection, so the selection must be changed
// before this is called. A row below the view is not tested for, as the clip hides it.
void Rehighlight(ListHandle list, std::optional<int> row) {
    ListRecord& record = **list;
    if (!row || *row < record.topRow || *row >= RowCount(record) || !CanDraw(record)) return;
    InView(record, kEverywhere, [&] { DrawRow(list, *row, ListMessage::Highlight); });
}

void ScrollTo(ListHandle list, int topRow) {
    ListRecord& record = **list;
    const int clamped = std::clamp(topRow, 0, LastTopRow(record));
    // Scrolling past either end changes nothing and causes no redraw.
    if (clamped == record.topRow) return;
    record.topRow = clamped;
    SyncScrollBar(record);
    DrawAll(list);
}

void Select(ListHandle list, std::optional<int> row) {
    ListRecord& record = **list;
    // A row out of range counts as no row, so asking for it clears the selection.
    if (row && (*row < 0 || *row >= RowCount(record))) row.reset();
    if (row == record.selectedRow) return;
    // Stored before drawing, so that the old row is drawn plain and the new one selected.
    const std::optional<int> old = std::exchange(record.selectedRow, row);
    Rehighlight(list, old);
    Rehighlight(list, row);
}

void ScrollIntoView(ListHandle list, int row) {
    const ListRecord& record = **list;
    if (row < record.topRow) ScrollTo(list, row);
    // Puts the row last in the view: with top row 2 and 6 rows to a page, row 9 moves the top row
    // to 4. If the line above has scrolled, the row is now the top one and this test fails.
    if (row >= record.topRow + PageRows(record)) ScrollTo(list, row - PageRows(record) + 1);
}

void DisposeListsOf(WindowRecord* window) {
    std::vector<ListHandle> owned;
    // Collected first, because TbLDispose erases from the live lists and would upset a walk over
    // them.
    std::ranges::copy_if(LiveLists(), std::back_inserter(owned),
                         [&](ListHandle list) { return (*list)->window == window; });
    for (ListHandle list : owned) {
        (*list)->scrollBar = nullptr;  // the window takes its controls itself
        TbLDispose(list);
    }
}

// The list whose scroll bar is being tracked, for the action procedure.
ListHandle trackedList = nullptr;

// Called while an arrow or page area of the bar is held. The list comes from trackedList, as the
// procedure is given only the control and the part; any part not named here moves nothing.
void ScrollByPart(ControlHandle, ControlPart part) {
    if (Live(trackedList) == nullptr) return;
    const ListRecord& record = **trackedList;
    const int page = PageRows(record);
    const int step = part == kUpArrowPart     ? -1
                     : part == kDownArrowPart ? 1
                     : part == kPageUpPart    ? -page
                     : part == kPageDownPart  ? page
                                              : 0;
    ScrollTo(trackedList, record.topRow + step);
}

void TrackScrollBar(ListHandle list, Point local, ControlPart part) {
    ListRecord& record = **list;
    // Set for the length of the tracking and restored on return, whichever way the function ends.
    const ScopedValue<ListHandle> tracked(trackedList, list);
    if (part == kThumbPart) {
        // The thumb uses no action procedure: the rows move once, after a release that still
        // counts as the thumb.
        if (TbTrackControl(record.scrollBar, local) == kThumbPart) {
            ScrollTo(list, TbGetCtlValue(record.scrollBar));
        }
        return;
    }
    TbTrackControl(record.scrollBar, local, ScrollByPart);
}

std::optional<int> RowAt(const ListRecord& record, Point local) {
    if (!record.viewRect.Contains(local)) return std::nullopt;
    // The point is inside the view here, so the difference is not negative. With the view's top at
    // 40, rows of 16 and top row 3, a point at 75 gives 3 + 35 / 16 = row 5. Space below the last
    // row or right of the cells belongs to no row.
    const int row = record.topRow + (local.v - record.viewRect.top) / RowHeight(record);
    if (row >= RowCount(record) || local.h >= record.viewRect.left + record.cellSize.h) {
        return std::nullopt;
    }
    return row;
}

// While the button is down the selection follows the mouse, and the list scrolls towards it when
// it leaves the view above or below.
void FollowMouse(ListHandle list) {
    ListRecord& record = **list;
    const ScopedPort port(record.window);
    while (TbStillDown()) {
        const Point mouse = TbGetMouse();
        if (mouse.v < record.viewRect.top && record.topRow > 0) {
            ScrollTo(list, record.topRow - 1);
            Select(list, record.topRow);
        } else if (mouse.v >= record.viewRect.bottom && record.topRow < LastTopRow(record)) {
            ScrollTo(list, record.topRow + 1);
            // After scrolling down by one, this is the last whole row in the view, so the
            // selection moves along with the rows.
            Select(list, record.topRow + PageRows(record) - 1);
        } else {
            // Only the height of the mouse matters. The point is set at the left edge of the
            // cells, so the selection follows even when the mouse strays sideways.
            const Point inside{
                std::clamp<int>(mouse.v, record.viewRect.top, record.viewRect.bottom - 1),
                record.viewRect.left};
            if (const std::optional<int> row = RowAt(record, inside)) Select(list, row);
        }
        if (Live(list) == nullptr) return;
    }
}

bool BeginsWith(std::string_view row, std::string_view typed) {
    if (row.size() < typed.size()) return false;
    return TbEqualString(row.substr(0, typed.size()), typed, LetterCase::Ignore,
                         Diacritics::Ignore);
}

}  // namespace

// A list takes its definition when it is made, so binding or removing one leaves existing lists as
// they are. Number 0 can't be bound and thus gets the standard definition.
void TbInstallDefProc(int16_t number, ListDefinition definition) {
    if (number == 0) return;
    if (definition == nullptr) {
        Definitions().erase(number);
    } else {
        Definitions()[number] = definition;
    }
}

// Ignores the message: a highlight redraws the whole row just as a draw does. The row must exist,
// for it is used as an index unchecked.
void StandardListDefinition(ListMessage, bool selected, const Rect& cell, int row,
                            ListHandle list) {
    if (Live(list) == nullptr) return;
    const ScopedColors colors;
    if (selected) {
        TbRGBBackColor(RGBColor::From(theme::kAccent));
        TbRGBForeColor(kWhiteColor);
    }
    // Erased before the clip is narrowed for the text, so that the background fills the cell to
    // its edges.
    TbEraseRect(cell);
    const std::string& data = (*list)->rows[row];
    const FontInfo info = TbGetFontInfo();
    const int textTop = cell.top + (cell.Height() - info.LineHeight()) / 2;
    const ScopedClip clip(cell.Inset(2, 0));
    TbMoveTo(cell.left + 4, textTop + info.ascent);
    TbDrawText(data);
}

ListHandle TbLNew(const Rect& viewRect, Point cellSize, int16_t definitionNumber,
                  WindowPtr window) {
    if (!TbIsWindow(window)) return nullptr;
    auto* record = new ListRecord;
    record->viewRect = viewRect;
    record->window = window;
    record->text = window->text;
    const FontInfo info = Font::Get(record->text)->Info();
    // Height first, then width, each replaced on its own when it isn't positive. A line height of
    // 14 gives rows of 16, and a missing width takes that of the view.
    record->cellSize = {cellSize.v > 0 ? cellSize.v : info.LineHeight() + 2,
                        cellSize.h > 0 ? cellSize.h : viewRect.Width()};
    if (const auto bound = Definitions().find(definitionNumber); bound != Definitions().end()) {
        record->definition = bound->second;
    }
    // The reference to the new slot matters: its address is the handle that callers get.
    ListRecord*& master = MasterPointers().emplace_back(record);
    LiveLists().push_back(&master);
    // One close action disposes of all the window's lists, so later lists in the same window add
    // no other.
    if (std::ranges::count(window->closeActions, &DisposeListsOf) == 0) {
        window->closeActions.push_back(DisposeListsOf);
    }
    record->scrollBar =
        TbNewControl(window, ScrollBarRect(viewRect), "", true, 0, 0, 0, kScrollBar, 0);
    SyncScrollBar(*record);
    return &master;
}

void TbLDispose(ListHandle list) {
    ListRecord* record = Live(list);
    if (record == nullptr) return;
    // Stops the action procedure from scrolling this list if it is disposed of while its bar is
    // tracked.
    if (trackedList == list) trackedList = nullptr;
    TbDisposeControl(record->scrollBar);
    // The handle leaves the live lists and its slot is emptied before the record is deleted, so
    // that Live finds nothing under it from then on.
    std::erase(LiveLists(), list);
    *list = nullptr;
    delete record;
}

int TbLAddRow(int count, int beforeRow, ListHandle list) {
    ListRecord* record = Live(list);
    if (record == nullptr) return 0;
    // A negative number inserts before the first row, and one past the end appends.
    const int at = std::clamp(beforeRow, 0, RowCount(*record));
    count = std::max(0, count);
    record->rows.insert(record->rows.begin() + at, static_cast<size_t>(count), std::string());
    // The selection stays with its row: with row 4 selected, two rows added at 3 make it 6. With
    // no row selected the comparison is false, since an empty optional is less than any number.
    if (record->selectedRow >= at) *record->selectedRow += count;
    SyncScrollBar(*record);
    DrawAll(list);
    return at;
}

void TbLDelRow(int count, int firstRow, ListHandle list) {
    ListRecord* record = Live(list);
    if (record == nullptr) return;
    if (count <= 0) {
        firstRow = 0;
        count = RowCount(*record);
    }
    // From 10 rows, deleting 3 at row 2 removes rows 2 to 4. A selected row 7 becomes 4, and a
    // selected row 3 is cleared with its data.
    const int first = std::clamp(firstRow, 0, RowCount(*record));
    const int end = std::min(RowCount(*record), first + count);
    record->rows.erase(record->rows.begin() + first, record->rows.begin() + end);
    if (record->selectedRow) {
        // A copy of the old number, so that the second test doesn't see the result of the first.
        const int selected = *record->selectedRow;
        if (selected >= end) record->selectedRow = selected - (end - first);
        if (selected >= first && selected < end) record->selectedRow.reset();
    }
    SyncScrollBar(*record);
    DrawAll(list);
}

void TbLSetCell(std::string_view data, int row, ListHandle list) {
    ListRecord* record = Live(list);
    if (record == nullptr || row < 0 || row >= RowCount(*record)) return;
    record->rows[row] = data;
    // Only this row is redrawn, with a highlight message, so a definition must draw new data for
    // that message too.
    Rehighlight(list, row);
}

std::string TbLGetCell(int row, ListHandle list) {
    ListRecord* record = Live(list);
    if (record == nullptr || row < 0 || row >= RowCount(*record)) return {};
    return record->rows[row];
}

void SetListRows(std::vector<std::string> rows, ListHandle list) {
    ListRecord* record = Live(list);
    if (record == nullptr) return;
    record->rows = std::move(rows);
    // Cleared before drawing, since the old number could lie beyond the new rows.
    record->selectedRow.reset();
    record->topRow = 0;
    SyncScrollBar(*record);
    DrawAll(list);
}

void TbLSetSelect(std::optional<int> row, ListHandle list) {
    if (Live(list) == nullptr) return;
    Select(list, row);
    // Reads back what Select stored, so a row out of range clears the selection and scrolls
    // nowhere.
    if ((*list)->selectedRow) ScrollIntoView(list, *(*list)->selectedRow);
}

void TbLScroll(int rowsDown, ListHandle list) {
    if (Live(list) != nullptr) ScrollTo(list, (*list)->topRow + rowsDown);
}

// A press in the bar scrolls and is never a double click. A press on a row selects it, follows the
// mouse until release, and then reports whether it was the second of a pair.
bool TbLClick(Point local, ListHandle list) {
    ListRecord* record = Live(list);
    if (record == nullptr) return false;
    if (record->scrollBar != nullptr) {
        const ControlHit hit = TbFindControl(local, record->window);
        if (hit.control == record->scrollBar) {
            TrackScrollBar(list, local, hit.part);
            return false;
        }
    }
    const std::optional<int> row = RowAt(*record, local);
    if (!row) return false;
    const uint32_t now = TbTickCount();
    // Both presses must fall on the same row within the double-click time. The unsigned difference
    // holds even when the tick count wraps round.
    const bool twice = record->clickedRow == row && now - record->clickTime <= TbGetDblTime();
    Select(list, row);
    FollowMouse(list);
    // The list can be disposed of while the button is held, and the record must not be read after
    // that.
    if (Live(list) == nullptr) return false;
    // The time was taken before the mouse was followed, so pairs are measured from press to press,
    // not from a release.
    record->clickTime = now;
    // Forgotten after a double click, so a third quick press starts a new pair.
    record->clickedRow = twice ? std::nullopt : row;
    // Dragging to another row before the second release cancels the double click.
    return twice && record->selectedRow == row;
}

void TbLKey(uint8_t character, ListHandle list) {
    ListRecord* record = Live(list);
    if (record == nullptr || record->rows.empty()) return;
    const int last = RowCount(*record) - 1;
    const std::optional<int> selected = record->selectedRow;
    const int page = PageRows(*record);
    std::optional<int> to;
    switch (character) {
        // Without a selection, Up starts at the last row and Down at the first.
        case key::kUp: to = selected ? std::max(0, *selected - 1) : last; break;
        case key::kDown: to = selected ? std::min(last, *selected + 1) : 0; break;
        case key::kHome: to = 0; break;
        case key::kEnd: to = last; break;
        case key::kPageUp: to = std::max(0, selected.value_or(0) - page); break;
        // Without a selection it counts from -1, so a page of 6 selects row 5, the last of the
        // first page.
        case key::kPageDown: to = std::min(last, selected.value_or(-1) + page); break;
        default: {
            if (character < ' ' || character == key::kDelete) return;
            const uint32_t now = TbTickCount();
            // The pause is measured from the last typed character, not the first, so a long word
            // can be typed slowly as long as no single gap is too long.
            if (now - record->typingTime > kTypingPause * TbGetDblTime()) record->typed.clear();
            record->typingTime = now;
            record->typed += static_cast<char>(character);
            const auto found = std::ranges::find_if(record->rows, [&](const std::string& row) {
                return BeginsWith(row, record->typed);
            });
            // A failed search keeps the selection and the typed text, so further letters fail as
            // well until a pause clears it.
            if (found == record->rows.end()) return;
            to = static_cast<int>(found - record->rows.begin());
        }
    }
    TbLSetSelect(to, list);
}

void TbLSetDrawingMode(bool drawing, ListHandle list) {
    ListRecord* record = Live(list);
    if (record == nullptr) return;
    record->drawing = drawing;
    // Brings the bar up to date with changes made while drawing was off. The rows are left for the
    // caller to update.
    if (drawing) SyncScrollBar(*record);
}

void TbLUpdate(const Region& area, ListHandle list) {
    ListRecord* record = Live(list);
    if (record == nullptr || !CanDraw(*record)) return;
    DrawRows(list, area);
    // The bar is drawn only if the area touches it; the rows are clipped to the area in any case.
    if (record->scrollBar != nullptr &&
        !(area & Region(ScrollBarRect(record->viewRect))).IsEmpty()) {
        TbDraw1Control(record->scrollBar);
    }
}

void TbLActivate(bool active, ListHandle list) {
    ListRecord* record = Live(list);
    if (record == nullptr || record->active == active) return;
    record->active = active;
    SyncScrollBar(*record);
    // The selected row is shown only in an active list, so it alone needs redrawing when that
    // changes.
    Rehighlight(list, record->selectedRow);
}

void TbLSize(int width, int height, ListHandle list) {
    ListRecord* record = Live(list);
    if (record == nullptr) return;
    Rect& view = record->viewRect;
    // Built in full from the old corner before it is assigned. The cell size stays as it was, so a
    // wider view gains background to the right of the rows.
    view = {view.top, view.left, view.top + height, view.left + width};
    if (record->scrollBar != nullptr) {
        const Rect bar = ScrollBarRect(view);
        TbMoveControl(record->scrollBar, bar.left, bar.top);
        TbSizeControl(record->scrollBar, bar.Width(), bar.Height());
    }
    SyncScrollBar(*record);
    DrawAll(list);
}

void ScrollListByWheel(WindowPtr window, int notchesAway) {
    constexpr int kRowsToANotch = 3;
    const ScopedPort port(window);
    // The mouse is read after the port is set, so that it can be compared with the views of this
    // window's lists.
    const Point mouse = TbGetMouse();
    ListHandle chosen = nullptr;
    for (ListHandle list : LiveLists()) {
        const ListRecord& record = **list;
        if (record.window != window) continue;
        // The first list made for the window serves unless the mouse is over another one or its
        // scroll bar.
        if (chosen == nullptr) chosen = list;
        if (record.viewRect.Union(ScrollBarRect(record.viewRect)).Contains(mouse)) {
            chosen = list;
            break;
        }
    }
    // Turning away scrolls towards the first row: one notch away moves the top row from 10 to 7.
    if (chosen != nullptr) TbLScroll(-notchesAway * kRowsToANotch, chosen);
}

}  // namespace kz
