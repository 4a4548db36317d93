#include "ui/classlib/lists/list_strips.h"

#include <algorithm>

#include "ui/classlib/commands/points.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/lists/list_pane.h"
#include "ui/classlib/looks/control_look.h"

namespace kz {

namespace {

constexpr int16_t kFeedbackPenRole = color_role::kBlack;
constexpr int16_t kFeedbackPenWidth = 3;

}  // namespace

ListScrollPane::ListScrollPane(ListPane* list) : ScrollPane(list) {
    SetWantsMouseDrag(true);
}

ListPane* ListScrollPane::GetList() const {
    return dynamic_cast<ListPane*>(GetParent());
}

ListStrip ListScrollPane::GetStrip() const {
    const ListPane* list = GetList();
    if (list == nullptr) return ListStrip::None;
    if (list->GetContentStrip() == this) return ListStrip::Content;
    if (list->GetColumnHeaderStrip() == this) return ListStrip::ColumnHeader;
    if (list->GetRowHeaderStrip() == this) return ListStrip::RowHeader;
    return ListStrip::None;
}

// --- Size and scrolling

// Only the content strip drives the fitting: the header strips follow the same change, and would
// spread it a second time.
void ListScrollPane::ResizeTo(int32_t width, int32_t height) {
    const int32_t oldWidth = GetWidth();
    const int32_t oldHeight = GetHeight();
    ScrollPane::ResizeTo(width, height);
    ListPane* list = GetList();
    if (list == nullptr || GetStrip() != ListStrip::Content) return;
    if (width != oldWidth) list->FollowResize(list->columns_, oldWidth, width);
    if (height != oldHeight) list->FollowResize(list->rows_, oldHeight, height);
}

int32_t ListScrollPane::GetVLineStep(StepToward toward) {
    const ListPane* list = GetList();
    return list != nullptr ? list->LineStep(list->rows_, GetScrollV(), toward == StepToward::Start)
                           : ScrollPane::GetVLineStep(toward);
}

int32_t ListScrollPane::GetHLineStep(StepToward toward) {
    const ListPane* list = GetList();
    return list != nullptr
               ? list->LineStep(list->columns_, GetScrollH(), toward == StepToward::Start)
               : ScrollPane::GetHLineStep(toward);
}

int32_t ListScrollPane::AdjustVScrollDelta(int32_t dv) {
    const ListPane* list = GetList();
    return list != nullptr ? list->SnapDelta(list->rows_, GetScrollV(), dv) : dv;
}

int32_t ListScrollPane::AdjustHScrollDelta(int32_t dh) {
    const ListPane* list = GetList();
    return list != nullptr ? list->SnapDelta(list->columns_, GetScrollH(), dh) : dh;
}

// --- Drawing

void ListScrollPane::RangeInView(bool columns, int32_t& first, int32_t& last) const {
    const ListPane& list = *GetList();
    const ListStrip strip = GetStrip();
    if ((columns && strip == ListStrip::RowHeader) ||
        (!columns && strip == ListStrip::ColumnHeader)) {
        first = 1;
        last = 1;
        return;
    }
    const int32_t from = columns ? GetScrollH() : GetScrollV();
    const int32_t extent = columns ? GetWidth() : GetHeight();
    const int32_t count = columns ? list.GetColumnCount() : list.GetRowCount();
    first = columns ? list.ColumnAt(from) : list.RowAt(from);
    last = columns ? list.ColumnAt(from + extent) : list.RowAt(from + extent);
    if (last == 0) last = count;
}

// The port's origin is at the content's corner, so cells are drawn where they lie in the content.
void ListScrollPane::Draw(GdiPort& port) {
    ListPane* list = GetList();
    const ListStrip strip = GetStrip();
    if (list == nullptr || strip == ListStrip::None) return;
    const int32_t h = GetScrollH();
    const int32_t v = GetScrollV();
    switch (strip) {
        case ListStrip::Content:
            list->DrawContentBackground(port, h, v, GetWidth(), GetHeight());
            list->BeginContentDrawing(port);
            break;
        case ListStrip::ColumnHeader:
            list->DrawColumnHeaderBackground(port, h, v, GetWidth(), GetHeight());
            list->BeginColumnHeaderDrawing(port);
            break;
        default:
            list->DrawRowHeaderBackground(port, h, v, GetWidth(), GetHeight());
            list->BeginRowHeaderDrawing(port);
            break;
    }
    DrawCells(port, *list, strip);
    switch (strip) {
        case ListStrip::Content: list->EndContentDrawing(port); break;
        case ListStrip::ColumnHeader: list->EndColumnHeaderDrawing(port); break;
        default: list->EndRowHeaderDrawing(port); break;
    }
}

// A header strip draws one band, whose other axis starts at 0 and does not advance.
void ListScrollPane::DrawCells(GdiPort& port, ListPane& list, ListStrip strip) const {
    int32_t firstColumn = 0;
    int32_t lastColumn = 0;
    int32_t firstRow = 0;
    int32_t lastRow = 0;
    RangeInView(true, firstColumn, lastColumn);
    RangeInView(false, firstRow, lastRow);
    if (firstColumn == 0 || firstRow == 0) return;
    const auto sizeOf = [&](bool columns, int32_t index) -> int32_t {
        if (columns) return strip == ListStrip::RowHeader ? 0 : list.GetColumnWidth(index);
        return strip == ListStrip::ColumnHeader ? 0 : list.GetRowHeight(index);
    };
    const bool byColumns = list.GetDrawByColumns();
    const int32_t left = strip == ListStrip::RowHeader ? 0 : list.ColumnLeft(firstColumn);
    const int32_t top = strip == ListStrip::ColumnHeader ? 0 : list.RowTop(firstRow);
    int32_t outerAt = byColumns ? left : top;
    for (int32_t outer = byColumns ? firstColumn : firstRow;
         outer <= (byColumns ? lastColumn : lastRow); ++outer) {
        int32_t innerAt = byColumns ? top : left;
        for (int32_t inner = byColumns ? firstRow : firstColumn;
             inner <= (byColumns ? lastRow : lastColumn); ++inner) {
            const int32_t column = byColumns ? outer : inner;
            const int32_t row = byColumns ? inner : outer;
            const int32_t x = byColumns ? outerAt : innerAt;
            const int32_t y = byColumns ? innerAt : outerAt;
            if (strip == ListStrip::Content) {
                list.DrawCell(port, column, row, x, y, list.GetColumnWidth(column),
                              list.GetRowHeight(row));
            } else if (strip == ListStrip::ColumnHeader) {
                list.DrawColumnHeaderCell(port, column, x, y, list.GetColumnWidth(column),
                                          GetHeight());
            } else {
                list.DrawRowHeaderCell(port, row, x, y, GetWidth(), list.GetRowHeight(row));
            }
            innerAt += sizeOf(!byColumns, inner);
        }
        outerAt += sizeOf(byColumns, outer);
    }
}

// --- Mouse

int32_t ListScrollPane::GetCursorAt(const PanePoint& point) const {
    const ListPane* list = GetList();
    const ListStrip strip = GetStrip();
    if (list == nullptr) return 0;
    const ScrollPane* content = list->GetContentStrip();
    const int32_t h = content != nullptr ? content->GetScrollH() : 0;
    const int32_t v = content != nullptr ? content->GetScrollV() : 0;
    switch (strip) {
        case ListStrip::Content:
            return list->GetContentCursor(*this, PanePoint(point.GetH() + h, point.GetV() + v));
        case ListStrip::ColumnHeader:
            return list->GetColumnHeaderCursor(*this, PanePoint(point.GetH() + h, point.GetV()));
        case ListStrip::RowHeader:
            return list->GetRowHeaderCursor(*this, PanePoint(point.GetH(), point.GetV() + v));
        case ListStrip::None: return 0;
    }
    return 0;
}

void ListScrollPane::MouseDragged(const PanePoint& point) {
    ListPane* list = GetList();
    if (list == nullptr) return;
    switch (GetStrip()) {
        case ListStrip::Content: list->ContentMouseDragged(*this, point); break;
        case ListStrip::ColumnHeader: list->ColumnHeaderMouseDragged(*this, point); break;
        case ListStrip::RowHeader: list->RowHeaderMouseDragged(*this, point); break;
        case ListStrip::None: break;
    }
}

void ListScrollPane::MouseDraggedAt(const PanePoint& point) {
    MouseDragged(PanePoint(point.GetH() + GetScrollH(), point.GetV() + GetScrollV()));
}

void ListScrollPane::RemoveChild(Pane* pane) {
    ScrollPane::RemoveChild(pane);
    if (ListPane* list = GetList()) list->ForgetCellPane(pane);
}

// --- Dragging an edge

ListResizeTracker::ListResizeTracker(ListPane& list, int32_t h, int32_t v, int32_t size,
                                     int32_t minimum, int32_t maximum, bool vertical)
    : MouseTracker(&list, h, v), list_(list), vertical_(vertical) {
    SetScrollPane(list.GetContent(WhichContent::Shown));
    const int32_t press = vertical ? v : h;
    line_ = press;
    start_ = press;
    raw_ = press;
    lowerLimit_ = press + minimum - size;
    upperLimit_ = press + maximum - size;
}

void ListResizeTracker::Begin(GdiPort& port) {
    port.SetTransferMode(port_mode::kXor);
    port.SetPenRole(kFeedbackPenRole);
    port.SetPenPattern(port_pattern::kHalfGrey);
    port.SetPenWidth(kFeedbackPenWidth);
}

void ListResizeTracker::End(GdiPort& port, Pane*) {
    port.SetTransferMode(port_mode::kCopy);
    port.SetPenPattern(port_pattern::kSolid);
    port.SetPenWidth(1);
}

// Drawn in exclusive-or, so that drawing it again at the same place removes it.
void ListResizeTracker::DrawFeedback(GdiPort& port, Feedback) {
    if (vertical_) {
        port.DrawLine(0, line_, list_.GetWidth(), line_);
    } else {
        port.DrawLine(line_, 0, line_, list_.GetHeight());
    }
}

void ListResizeTracker::TrackTo(GdiPort& port, Pane*, Pane*, int32_t dh, int32_t dv) {
    const int32_t along = vertical_ ? dv : dh;
    raw_ += along;
    if ((line_ <= lowerLimit_ && along < 0) || (line_ >= upperLimit_ && along > 0)) return;
    const ScrollPane* content = list_.GetContent(WhichContent::Shown);
    const int32_t leading = content == nullptr ? 0 : vertical_ ? content->GetV() : content->GetH();
    const int32_t line = std::min(std::max({raw_, lowerLimit_, leading}), upperLimit_);
    if (line == line_) return;
    DrawFeedback(port, Feedback::Hide);
    line_ = line;
    DrawFeedback(port, Feedback::Show);
}

void ListResizeTracker::AutoScroll(GdiPort& port, int32_t dh, int32_t dv) {
    const ScrollPane* content = list_.GetContent(WhichContent::Shown);
    const int32_t before = content == nullptr ? 0
                           : vertical_        ? content->GetScrollV()
                                              : content->GetScrollH();
    MouseTracker::AutoScroll(port, dh, dv);
    const int32_t after = content == nullptr ? 0
                          : vertical_        ? content->GetScrollV()
                                             : content->GetScrollH();
    // By what the scroller really moved, which stops at the end of the content.
    lowerLimit_ -= after - before;
    upperLimit_ -= after - before;
}

}  // namespace kz
