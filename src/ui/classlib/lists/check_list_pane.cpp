/*
 * Lists rows made of several arrays side by side, one array per column, with the current row moved
 * in all of them together. Changes to the columns, the size or the row height go through
 * UpdateLayout, which fits the columns to the pane or sets the content width for scrolling, unless
 * an update bracket holds it back. Clicks and keys change the current row and send the selection
 * and action messages, which carry a column's array.
 */
#include "ui/classlib/lists/check_list_pane.h"

#include <algorithm>

#include "foundation/classlib/arrays/object_array.h"
#include "foundation/classlib/keys/key_tables.h"
#include "foundation/classlib/text/strings.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/scroll/scroll_bar_pane.h"
#include "ui/classlib/scroll/scroller_pane.h"
#include "ui/classlib/shapes/shape.h"

namespace kz {

namespace {

constexpr int16_t kBackgroundFillRole = color_role::kWindow;
constexpr int16_t kCheckBoxPart = look_part::kCheckBox;
constexpr int16_t kTextRowPart = look_part::kListRow;
// Rows count from 1.
constexpr int32_t kFirstRow = 1;
constexpr int16_t kSelectedState = -100;

bool ShowsHorizontalBar(const ContainerPane* parent) {
    const auto* scroller = dynamic_cast<const ScrollerPane*>(parent);
    return scroller != nullptr && scroller->GetHScrollBar() != nullptr &&
           scroller->GetHScrollBar()->IsShown();
}

bool IsDoubleClick(const PanePoint& point) {
    const auto* timed = dynamic_cast<const TimedPoint*>(&point);
    return timed != nullptr && timed->IsDoubleClick();
}

}  // namespace

CheckListPane::CheckListPane(ContainerPane* parent, int32_t selectionMessage, int32_t actionMessage)
    : ScrollPane(parent), selectionMessage_(selectionMessage), actionMessage_(actionMessage) {
    SetActive(true);
    // A locked pane fits its columns to its width; with a visible horizontal bar they keep their
    // widths and scroll. This is decided once, here, and a pane whose parent is no scroller is
    // locked.
    if (!ShowsHorizontalBar(parent)) SetHScrollLocked(true);
}

void CheckListPane::ResizeTo(int32_t width, int32_t height) {
    ScrollPane::ResizeTo(width, height);
    UpdateLayout();
}

// --- Columns

void CheckListPane::AddColumn(HandleArray* array, int16_t width, ColumnStretch stretch) {
    // Only the pointer is kept and removal frees nothing, so the array must outlive its column.
    columns_.push_back({array, width, stretch == ColumnStretch::Stretches});
    if (columns_.size() == 1) currentColumn_ = array;
    UpdateLayout();
}

void CheckListPane::RemoveColumn(const HandleArray* array) {
    const auto found = std::ranges::find(columns_, array, &CheckListColumn::array);
    if (found == columns_.end()) return;
    columns_.erase(found);
    if (currentColumn_ == array) currentColumn_ = GetColumnArray(1);
    UpdateLayout();
}

void CheckListPane::RemoveAllColumns() {
    columns_.clear();
    currentColumn_ = nullptr;
    UpdateLayout();
}

HandleArray* CheckListPane::GetColumnArray(int32_t column) const {
    if (column < 1 || column > CountColumns()) return nullptr;
    return columns_[column - 1].array;
}

void CheckListPane::SetCheckAndTextColumns(HandleArray* checks, HandleArray* texts) {
    // Removing and adding each ask for a layout; the bracket leaves a single one, with both
    // columns in place.
    BeginUpdate();
    RemoveAllColumns();
    AddColumn(checks, kCheckColumnWidth, ColumnStretch::Fixed);
    AddColumn(texts, static_cast<int16_t>(std::max(GetWidth() - kCheckColumnWidth, 0)),
              ColumnStretch::Stretches);
    EndUpdate();
}

// --- Layout

void CheckListPane::EndUpdate() {
    // Brackets nest: only the outermost end lays out and repaints, and an end without a begin
    // still does both.
    if (updateDepth_ > 0) --updateDepth_;
    if (updateDepth_ > 0) return;
    UpdateLayout();
    InvalidateAll(Redraw::Later);
}

void CheckListPane::SetRowHeight(int16_t height) {
    // Drawing and clicks divide by the row height, so it must not drop below 1.
    rowHeight_ = std::max<int16_t>(height, 1);
    UpdateLayout();
}

int32_t CheckListPane::CountRows() const {
    int32_t rows = 0;
    for (const CheckListColumn& column : columns_) rows = std::max(rows, column.array->GetCount());
    return rows;
}

void CheckListPane::UpdateLayout() {
    if (updateDepth_ > 0 || columns_.empty()) return;
    // Should setting the content size lead back here, the raised depth makes the inner call return
    // at once.
    ++updateDepth_;
    int32_t total = 0;
    for (const CheckListColumn& column : columns_) total += column.width;
    if (IsHScrollLocked() && total != GetWidth()) {
        ShareWidth(GetWidth() - total);
    } else if (total != GetContentWidth()) {
        SetContentWidth(total, TellScroller::Yes);
    }
    SetContentHeight(rowHeight_ * CountRows(), TellScroller::Yes);
    --updateDepth_;
}

// Each stretching column grows in proportion to its width; the last of them takes what rounding
// leaves, so the columns always add up to the pane's width.
void CheckListPane::ShareWidth(int32_t difference) {
    int32_t stretching = 0;
    CheckListColumn* last = nullptr;
    for (CheckListColumn& column : columns_) {
        if (!column.stretches) continue;
        stretching += column.width;
        last = &column;
    }
    if (last == nullptr) return;
    int32_t left = difference;
    for (CheckListColumn& column : columns_) {
        if (!column.stretches || &column == last) continue;
        // Widths of 100 and 200 with 50 to share: the first gets 50 * 100 / 300 = 16 and becomes
        // 116, the last takes the other 34 and becomes 234. When all the stretching widths are 0
        // the test avoids a division by zero and the last takes everything.
        const int32_t share = stretching > 0 ? difference * column.width / stretching : 0;
        const int32_t width = std::max(column.width + share, 0);
        // Counts what the column really changed by, so what the clamp at 0 held back passes to the
        // last column. It needs the old width and so comes before the assignment.
        left -= width - column.width;
        column.width = static_cast<int16_t>(width);
    }
    last->width = static_cast<int16_t>(std::max(last->width + left, 0));
}

// --- Drawing

void CheckListPane::Draw(GdiPort& port) {
    const int32_t h = GetScrollH();
    const int32_t v = GetScrollV();
    port.SetFillRole(kBackgroundFillRole);
    port.FillArea(h, v, GetWidth(), GetHeight());
    // Scrolled to 45 with rows of 20 in a pane 100 high, rows 2 to 8 are drawn: the top row
    // showing is 3, and row 8 covers 140 to 160 where the pane ends at 145.
    const int32_t first = std::max(v / rowHeight_, 1);
    const int32_t last = (v + rowHeight_ + GetHeight()) / rowHeight_;
    int32_t x = 0;
    for (const CheckListColumn& column : columns_) {
        const HandleArray& array = *column.array;
        const int32_t current = array.GetCurrent();
        // 0 matches no row, so an array whose current row is out of view draws no selection.
        const int32_t selected = current >= first && current <= last ? current : 0;
        port.PushOrigin(x, 0);
        if (array.GetElementKind() == ValueKind::Boolean) {
            DrawChecks(port, array, column.width, first, last);
        } else {
            DrawTexts(port, array, column.width, first, last, selected);
        }
        port.PopOrigin();
        x += column.width;
    }
}

void CheckListPane::DrawChecks(GdiPort& port, const HandleArray& array, int32_t width,
                               int32_t first, int32_t last) {
    for (int32_t row = first; row <= std::min(last, array.GetCount()); ++row) {
        port.DrawLookBackground(kCheckBoxPart, array.GetBoolean(row) ? 1 : 0, 0,
                                rowHeight_ * (row - 1), width, rowHeight_, nullptr);
    }
}

void CheckListPane::DrawTexts(GdiPort& port, const HandleArray& array, int32_t width, int32_t first,
                              int32_t last, int32_t selected) {
    port.UseLookFont(font_role::kField);
    const auto* objects = array.GetElementKind() == ValueKind::String
                              ? dynamic_cast<const ObjectArray*>(&array)
                              : nullptr;
    // The loop reaches the selected row even past the array's end: 3 entries with row 5 selected
    // run to row 5.
    const int32_t end = std::min(last, std::max(array.GetCount(), selected));
    for (int32_t row = first; row <= end; ++row) {
        // A fresh text for each row, so that a null element does not show the text of the row
        // before.
        Text255 text;
        if (objects != nullptr) {
            if (const String* element = objects->GetAt(row)) text.Assign(*element);
        } else {
            array.CopyTo(text, row);
        }
        const RectShape rect(0, rowHeight_ * (row - 1), width, rowHeight_);
        DrawLookPartTitled(port, kTextRowPart, row == selected ? kSelectedState : 0, &text, &rect);
    }
}

// --- Mouse and keys

HandleArray* CheckListPane::ColumnAtX(int32_t x) const {
    // With columns of 20 and 100, x 20 is in the first and 21 in the second; 0 and 121 are in
    // none.
    for (const CheckListColumn& column : columns_) {
        if (x <= 0) return nullptr;
        if (column.width >= x) return column.array;
        x -= column.width;
    }
    return nullptr;
}

void CheckListPane::Click(const PanePoint& point) {
    if (columns_.empty()) return;
    // With an action message set, a double click returns before the row handling, so it neither
    // moves the selection nor calls ColumnClicked.
    if (actionMessage_ != 0 && IsDoubleClick(point)) {
        Send(actionMessage_, AsMessageData(currentColumn_));
        return;
    }
    // A click below the last row, or above the first, is on no row and changes nothing.
    if (point.GetV() < 0) return;
    const int32_t row = point.GetV() / rowHeight_ + 1;
    if (row > CountRows()) return;
    HandleArray* const previousColumn = currentColumn_;
    currentColumn_ = ColumnAtX(point.GetH());
    bool changed = false;
    for (const CheckListColumn& column : columns_) {
        // Read before SetCurrent, as ColumnClicked is given the row that was current before the
        // click.
        const int32_t previousRow = column.array->GetCurrent();
        if (!changed) changed = previousRow != row;
        column.array->SetCurrent(row);
        if (column.array == currentColumn_ &&
            ColumnClicked(column.array, row, previousColumn, previousRow))
            changed = true;
    }
    // A click on the row that is already current stays silent unless ColumnClicked reported a
    // change.
    if (!changed) return;
    InvalidateAll(Redraw::Now);
    SendSelection(currentColumn_);
}

bool CheckListPane::ColumnClicked(HandleArray*, int32_t, HandleArray*, int32_t) {
    return false;
}

void CheckListPane::SendSelection(HandleArray* column) {
    if (selectionMessage_ != 0) Send(selectionMessage_, AsMessageData(column));
}

bool CheckListPane::HandleKey(const KeyEvent& key) {
    switch (key.GetKey()) {
        case extended_char::kReturn:
        case extended_char::kEnter:
            if (actionMessage_ == 0) return false;
            Send(actionMessage_, AsMessageData(currentColumn_));
            return true;
        case extended_char::kDown:
        case extended_char::kUp: {
            const HandleArray* first = GetColumnArray(1);
            if (first == nullptr) return true;
            const int32_t row = first->GetCurrent();
            const bool down = key.GetKey() == extended_char::kDown;
            // At either end the key is still taken, but nothing moves and nothing is sent. With
            // row 0 current, down goes to row 1.
            if (down ? row >= first->GetCount() : row <= kFirstRow) return true;
            SelectRow(down ? row + 1 : row - 1);
            SendSelection(currentColumn_);
            return true;
        }
        default: return false;
    }
}

void CheckListPane::SelectRow(int32_t row) {
    for (const CheckListColumn& column : columns_) column.array->SetCurrent(row);
    BringIntoView(row);
}

void CheckListPane::BringIntoView(int32_t row) {
    const int32_t top = rowHeight_ * (row - 1);
    const int32_t bottom = rowHeight_ * row;
    const int32_t v = GetScrollV();
    // A row in full view needs no scrolling, so the repaint has to be asked for here. In a pane
    // 100 high scrolled to 40 with rows of 20, row 2 scrolls to 20 and row 8 to 60.
    if (top >= v && bottom <= v + GetHeight()) {
        InvalidateAll(Redraw::Now);
        return;
    }
    ScrollTo(GetScrollH(), top < v ? top : bottom - GetHeight(), TellScroller::AndRedraw);
}

// --- The list with check boxes to toggle

bool CheckListPaneB::ColumnClicked(HandleArray* array, int32_t row, HandleArray*, int32_t) {
    if (array == nullptr || array != GetColumnArray(1)) return false;
    // Answering true after the toggle makes Click repaint and report even when the row was already
    // current.
    array->SetBoolean(array->GetBoolean(row) ? 0 : 1, row);
    return true;
}

bool CheckListPaneB::HandleKey(const KeyEvent& key) {
    if (key.GetKey() != extended_char::kSpace) return CheckListPane::HandleKey(key);
    HandleArray* checks = GetColumnArray(1);
    // Space is taken even with no row to toggle; the message carries the check column, whichever
    // column was clicked last.
    if (checks != nullptr && checks->GetCurrent() != 0) {
        checks->SetBoolean(checks->GetBoolean() ? 0 : 1);
        InvalidateAll(Redraw::Now);
        SendSelection(checks);
    }
    return true;
}

}  // namespace kz
