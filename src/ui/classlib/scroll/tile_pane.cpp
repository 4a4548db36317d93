/*
 * Converts between 1-based list indexes and grid cells, draws the rows in view and moves one
 * selection. PerRow derives the columns from the current width at each call, and drawing, clicks,
 * keys and content height all build on it. A click or key that changes the selection goes through
 * SelectAndTell, which lets SelectCell scroll and redraw before it sends the message; SelectCell
 * called alone reports no selection. Draw and SelectCell both paint through DrawCellAt, which
 * hands the cell to the subclass.
 */
#include "ui/classlib/scroll/tile_pane.h"

#include <algorithm>

#include "foundation/classlib/containers/object_list.h"
#include "foundation/classlib/keys/key_tables.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/looks/control_look.h"

namespace kz {

namespace {

// Tiles count from 1; 0 selects none.
constexpr int32_t kFirstTile = 1;

}  // namespace

// Cell sizes are held to at least 1 because the grid arithmetic divides by them.
TilePane::TilePane(ContainerPane* parent, int16_t cellWidth, int16_t cellHeight, ObjectList* items,
                   int32_t selectMessage, int32_t openMessage)
    : ScrollPane(parent),
      cellWidth_(std::max<int16_t>(cellWidth, 1)),
      cellHeight_(std::max<int16_t>(cellHeight, 1)),
      selectMessage_(selectMessage),
      openMessage_(openMessage) {
    SetActive(true);
    // With this lock the scroller's layout gives the content the view's width and holds the
    // horizontal position at 0.
    SetHScrollLocked(true);
    SetItems(items);
}

int32_t TilePane::Count() const {
    return items_ != nullptr ? items_->Count() : 0;
}

// Cells narrower than nothing, or a pane narrower than a cell, still give one to a row.
int32_t TilePane::PerRow() const {
    if (items_ == nullptr) return 1;
    // A width of 250 with cells of 80 gives 3 to a row.
    return std::max(static_cast<int32_t>(static_cast<int16_t>(GetWidth()) / cellWidth_), 1);
}

void TilePane::GetGrid(int32_t& rows, int32_t& perRow) const {
    perRow = PerRow();
    // Rounds up: 10 items at 3 to a row take 4 rows, and an empty list takes none.
    rows = items_ == nullptr ? 1 : (Count() + perRow - 1) / perRow;
}

void TilePane::SetItems(ObjectList* items) {
    items_ = items;
    if (items_ != nullptr) {
        UpdateContentHeight();
    } else {
        SetContentSize(0, 0, TellScroller::Yes);
    }
    ScrollTo(0, 0, TellScroller::Yes);
}

void TilePane::UpdateContentHeight() {
    // Nothing here watches the list, so this has to be called after items are added or removed.
    if (items_ == nullptr) return;
    int32_t rows = 0;
    int32_t perRow = 0;
    GetGrid(rows, perRow);
    SetContentHeight(rows * cellHeight_, TellScroller::Yes);
}

void TilePane::ResizeTo(int32_t width, int32_t height) {
    // Also ends a loop: the new content height is reported to the scroller, whose layout resizes
    // this pane again, this time to the size it already has.
    if (width == GetWidth() && height == GetHeight()) return;
    ScrollPane::ResizeTo(width, height);
    UpdateContentHeight();
}

int32_t TilePane::GetVLineStep(StepToward) {
    return cellHeight_;
}

int32_t TilePane::GetVPageStep(StepToward) {
    // A height of 250 with cells of 100 pages by 300.
    return cellHeight_ * ((GetHeight() + cellHeight_ - 1) / cellHeight_);
}

BaseObject* TilePane::GetSelectedItem() const {
    return items_ != nullptr && selectedIndex_ != 0 ? items_->GetAt(selectedIndex_) : nullptr;
}

void TilePane::DrawCellAt(GdiPort& port, int32_t index, bool single) {
    // Callers make sure there is a list. An empty slot draws nothing.
    BaseObject* item = items_->GetAt(index);
    if (item == nullptr) return;
    const int32_t perRow = PerRow();
    // With 3 to a row and cells of 80 by 60, index 8 is drawn at 80, 120.
    port.PushOrigin((index - 1) % perRow * cellWidth_, (index - 1) / perRow * cellHeight_);
    DrawCell(port, item, index == selectedIndex_, single);
    port.PopOrigin();
}

void TilePane::Draw(GdiPort& port) {
    port.SetBackRole(color_role::kWhite);
    port.EraseArea(GetScrollH(), GetScrollV(), GetWidth(), GetHeight());
    if (items_ == nullptr) return;
    const int32_t perRow = PerRow();
    const int32_t count = Count();
    for (int32_t first = 1; first <= count; first += perRow) {
        const int32_t top = (first - 1) / perRow * cellHeight_;
        // Rows run downward, so the first one below the view ends the work, while rows wholly
        // above are skipped. With cells 60 high, scroll 130 and height 200, the rows at 120 to 300
        // are drawn.
        if (top > GetScrollV() + GetHeight()) break;
        if (top + cellHeight_ <= GetScrollV()) continue;
        for (int32_t index = first; index < first + perRow && index <= count; ++index)
            DrawCellAt(port, index, false);
    }
}

void TilePane::SelectCell(int32_t index, bool scroll) {
    if (items_ == nullptr || index == selectedIndex_) return;
    if (index != 0 && scroll) {
        const int32_t top = cellHeight_ * ((index - 1) / PerRow());
        // The scroll is the least that shows the whole cell: a cell of 60 at 300, in a view of 200
        // scrolled to 100, asks for 60. It is sent before the port is taken for the two cells.
        if (top < GetScrollV()) {
            Send(message::kScrollV, top - GetScrollV());
        } else if (GetScrollV() + GetHeight() < top + cellHeight_) {
            Send(message::kScrollV, top + cellHeight_ - GetScrollV() - GetHeight());
        }
    }
    GdiPort* port = IsDisplayed() ? GetPort() : nullptr;
    if (port == nullptr) {
        selectedIndex_ = index;
        return;
    }
    port->SaveClip(ClipSuppression::None);
    port->ClipToPane(*this, nullptr, ClipMode::Intersect);
    const int32_t old = selectedIndex_;
    // Changed before drawing, because DrawCellAt compares with it: the old cell then comes out
    // unselected and the new one selected.
    selectedIndex_ = index;
    if (old != 0) DrawCellAt(*port, old, true);
    if (index != 0) DrawCellAt(*port, index, true);
    port->RestoreClip();
    ReleasePort();
}

void TilePane::SelectItem(BaseObject* item, bool scroll) {
    if (items_ != nullptr) SelectCell(items_->IndexOf(item), scroll);
}

void TilePane::SelectAndTell(int32_t index) {
    SelectCell(index, true);
    // Sent after the selection is stored, so a receiver that asks for it gets the new index; 0
    // reports that it was cleared.
    if (selectMessage_ != 0) Send(selectMessage_, selectedIndex_);
}

void TilePane::Click(const PanePoint& point) {
    if (items_ == nullptr) return;
    const auto* timed = dynamic_cast<const TimedPoint*>(&point);
    // The pair's first click has already made the selection. With nothing selected, or a point
    // that carries no time, this counts as a plain click.
    if (openMessage_ != 0 && selectedIndex_ != 0 && timed != nullptr && timed->IsDoubleClick()) {
        Send(openMessage_, selectedIndex_);
        return;
    }
    const int32_t perRow = PerRow();
    const int32_t column = point.GetH() / cellWidth_ + 1;
    // With 3 to a row and cells of 80 by 60, a click at 170, 130 is column 3 of row 2, so index 9.
    // Negative points are tested because division would round -5 to the first cell.
    int32_t index = column > perRow || point.GetH() < 0 || point.GetV() < 0
                        ? 0
                        : column + point.GetV() / cellHeight_ * perRow;
    if (index > Count()) index = 0;
    if (index != selectedIndex_) SelectAndTell(index);
}

// A navigation key counts as handled even at the end of the list, where it moves nothing. Return
// and Enter are left to others when there is no open message.
bool TilePane::HandleKey(const KeyEvent& key) {
    if (items_ == nullptr) return true;
    const int32_t s = selectedIndex_;
    const int32_t n = Count();
    const int32_t perRow = PerRow();
    const bool shift = (key.GetModifiers() & key_modifier::kShift) != 0;
    switch (key.GetKey()) {
        case extended_char::kTab:
            if (shift && s > kFirstTile) SelectAndTell(s - 1);
            if (!shift && s < n) SelectAndTell(s + 1);
            return true;
        case extended_char::kRight:
            if (s < n) SelectAndTell(s + 1);
            return true;
        case extended_char::kLeft:
            if (s > kFirstTile) SelectAndTell(s - 1);
            return true;
        case extended_char::kUp:
            // With 3 to a row, Up goes from 5 to 2 and stays at 3.
            if (perRow < s) SelectAndTell(s - perRow);
            return true;
        case extended_char::kDown:
            if (s + perRow <= n) SelectAndTell(s + perRow);
            return true;
        case extended_char::kPageUp:
            if (s != 1) SelectAndTell(1);
            return true;
        case extended_char::kPageDown:
            if (s != n) SelectAndTell(n);
            return true;
        case extended_char::kReturn:
        case extended_char::kEnter:
            if (openMessage_ == 0) return false;
            if (s != 0) Send(openMessage_, s);
            return true;
        default: return false;
    }
}

}  // namespace kz
