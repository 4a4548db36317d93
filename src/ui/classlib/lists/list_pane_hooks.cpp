// The list pane's default drawing, its mouse routing and the dragging of edges.
#include <algorithm>

#include "foundation/classlib/text/strings.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/lists/list_pane.h"
#include "ui/classlib/lists/list_strips.h"
#include "ui/classlib/looks/control_look.h"

namespace kz {

namespace {

constexpr int16_t kPlainPart = look_part::kBackground;
constexpr int16_t kHeaderPart = look_part::kPushButton;
constexpr int16_t kGridPenRole = color_role::kBlack;
// An edge may be grabbed this many pixels either side of it.
constexpr int32_t kEdgeSlack = 1;
// Rows and columns count from 1; the first has no edge before it.
constexpr int32_t kFirstIndex = 1;

WinText255 TitleOf(const std::string& text) {
    WinText255 title;
    title.SetCText(text.c_str());
    return title;
}

bool IsDoubleClick(const PanePoint& point) {
    const auto* timed = dynamic_cast<const TimedPoint*>(&point);
    return timed != nullptr && timed->IsDoubleClick();
}

}  // namespace

std::string ColumnLetters(int32_t column) {
    std::string letters;
    for (int64_t n = column; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters;
}

ListScrollPane* ListPane::GetContentStrip() const {
    return dynamic_cast<ListScrollPane*>(
        const_cast<ListPane*>(this)->GetContent(WhichContent::Shown));
}

ListScrollPane* ListPane::GetColumnHeaderStrip() const {
    return dynamic_cast<ListScrollPane*>(GetColumnHeader());
}

ListScrollPane* ListPane::GetRowHeaderStrip() const {
    return dynamic_cast<ListScrollPane*>(GetRowHeader());
}

// --- Drawing defaults

void ListPane::DrawContentBackground(GdiPort& port, int32_t left, int32_t top, int32_t width,
                                     int32_t height) {
    port.EraseArea(left, top, width, height);
}

void ListPane::DrawColumnHeaderBackground(GdiPort& port, int32_t left, int32_t top, int32_t width,
                                          int32_t height) {
    port.DrawLookBackground(kPlainPart, 0, left, top, width, height, nullptr);
}

void ListPane::DrawRowHeaderBackground(GdiPort& port, int32_t left, int32_t top, int32_t width,
                                       int32_t height) {
    port.DrawLookBackground(kPlainPart, 0, left, top, width, height, nullptr);
}

void ListPane::BeginContentDrawing(GdiPort& port) {
    port.SetBackRole(0);
    port.SetPenPattern(port_pattern::kHalfGrey);
    port.SetPenRole(kGridPenRole);
    port.SetPenWidth(1);
}

void ListPane::EndContentDrawing(GdiPort& port) {
    port.SetPenPattern(port_pattern::kSolid);
}

void ListPane::DrawCell(GdiPort& port, int32_t, int32_t, int32_t left, int32_t top, int32_t width,
                        int32_t height) {
    port.EraseArea(left, top, width, height);
    const int32_t right = left + width - 1;
    const int32_t bottom = top + height - 1;
    port.DrawLine(left, bottom, right, bottom);
    port.DrawLine(right, bottom, right, top);
}

void ListPane::DrawColumnHeaderCell(GdiPort& port, int32_t column, int32_t left, int32_t top,
                                    int32_t width, int32_t height) {
    const WinText255 title = TitleOf(ColumnLetters(column));
    port.DrawLookBackground(kHeaderPart, 0, left, top, width, height, &title);
}

void ListPane::DrawRowHeaderCell(GdiPort& port, int32_t row, int32_t left, int32_t top,
                                 int32_t width, int32_t height) {
    const WinText255 title = TitleOf(std::to_string(row));
    port.DrawLookBackground(kHeaderPart, 0, left, top, width, height, &title);
}

// --- Mouse

// The strips' own delivery brings the event to the strip and its cell panes; a hook that passed it
// on as well would deliver it twice.
bool ListPane::ContentMouseEvent(ListScrollPane&, const PanePoint&, MouseButton, MouseTransition) {
    return false;
}

bool ListPane::ColumnHeaderMouseEvent(ListScrollPane&, const PanePoint& point, MouseButton button,
                                      MouseTransition transition) {
    if (button != MouseButton::Main || transition != MouseTransition::Down) return false;
    int32_t column = 0;
    int16_t size = 0;
    if (!TrackColumnEdge(point, column, size)) return false;
    ResizeColumn(size, column);
    return true;
}

bool ListPane::RowHeaderMouseEvent(ListScrollPane&, const PanePoint& point, MouseButton button,
                                   MouseTransition transition) {
    if (button != MouseButton::Main || transition != MouseTransition::Down) return false;
    int32_t row = 0;
    int16_t size = 0;
    if (!TrackRowEdge(point, row, size)) return false;
    ResizeRow(size, row);
    return true;
}

void ListPane::MouseEvent(PanePoint& point, MouseButton button, MouseTransition transition) {
    auto* strip = dynamic_cast<ListScrollPane*>(ChildAt(point));
    const ListStrip kind = strip != nullptr ? strip->GetStrip() : ListStrip::None;
    if (kind == ListStrip::None) {
        ScrollViewPane::MouseEvent(point, button, transition);
        return;
    }
    point.Offset(-strip->GetH(), -strip->GetV());
    const int32_t h = strip->GetScrollH();
    const int32_t v = strip->GetScrollV();
    point.Offset(h, v);
    bool taken = false;
    switch (kind) {
        case ListStrip::Content:
            taken = ContentMouseEvent(*strip, point, button, transition);
            break;
        case ListStrip::ColumnHeader:
            taken = ColumnHeaderMouseEvent(*strip, point, button, transition);
            break;
        default: taken = RowHeaderMouseEvent(*strip, point, button, transition); break;
    }
    point.Offset(-h, -v);
    if (taken || strip->GetScrollH() != h || strip->GetScrollV() != v) return;
    strip->MouseEvent(point, button, transition);
}

// --- Edges

int32_t ListPane::EdgeAt(const Axis& axis, int32_t position) const {
    const int32_t index = IndexAt(axis, position);
    if (index == 0) return 0;
    const int32_t start = Start(axis, index);
    if (index > kFirstIndex && position - start <= kEdgeSlack) return index - 1;
    if (start + EffectiveSize(axis, index) - position <= kEdgeSlack) return index;
    return 0;
}

bool ListPane::TrackColumnEdge(const PanePoint& point, int32_t& column, int16_t& size) {
    return TrackEdge(columns_, point, column, size);
}

bool ListPane::TrackRowEdge(const PanePoint& point, int32_t& row, int16_t& size) {
    return TrackEdge(rows_, point, row, size);
}

bool ListPane::TrackEdge(Axis& axis, const PanePoint& point, int32_t& index, int16_t& size) {
    index = 0;
    size = 0;
    if (!axis.resizable) return false;
    const bool columns = axis.isColumns;
    const int32_t position = columns ? point.GetH() : point.GetV();
    const int32_t edge = EdgeAt(axis, position);
    if (edge == 0) return false;
    index = edge;
    if (IsDoubleClick(point)) {
        size = -1;
        return true;
    }
    const int16_t current = EffectiveSize(axis, edge);
    ScrollPane* content = GetContent(WhichContent::Shown);
    const Pane* header = columns ? GetColumnHeader() : GetRowHeader();
    const auto scrolled = [&] {
        if (content == nullptr) return 0;
        return columns ? content->GetScrollH() : content->GetScrollV();
    };
    const int32_t before = scrolled();
    const int32_t stripStart = header == nullptr ? 0 : columns ? header->GetH() : header->GetV();
    const int32_t along = stripStart + position - before;
    ListResizeTracker tracker(*this, columns ? along : point.GetH(), columns ? point.GetV() : along,
                              current, axis.defaultMinimum, axis.defaultMaximum, !columns);
    tracker.RunLoop();
    // From where the line ended, which the tracker kept within the bounds.
    const int32_t grown = tracker.GetLine() - tracker.GetStart() + (scrolled() - before);
    size = static_cast<int16_t>(
        std::clamp<int32_t>(current + grown, axis.defaultMinimum, axis.defaultMaximum));
    return true;
}

int32_t ListPane::EdgeCursor(const Axis& axis, int32_t position) const {
    if (!axis.resizable) return 0;
    const int32_t index = IndexAt(axis, position);
    if (index == 0) return 0;
    const int32_t start = Start(axis, index);
    const int32_t cursor = axis.isColumns ? kColumnEdgeCursor : kRowEdgeCursor;
    if (index > 1 && position - start <= kEdgeSlack) return cursor;
    // A fitted list's last edge is the view's and does not move.
    const bool lastFitted = index == axis.count && axis.fit;
    if (start + EffectiveSize(axis, index) - position <= kEdgeSlack && !lastFitted) return cursor;
    return 0;
}

int32_t ListPane::GetColumnHeaderCursor(const ListScrollPane&, const PanePoint& point) const {
    return EdgeCursor(columns_, point.GetH());
}

int32_t ListPane::GetRowHeaderCursor(const ListScrollPane&, const PanePoint& point) const {
    return EdgeCursor(rows_, point.GetV());
}

// --- Following the content strip

void ListPane::FollowResize(Axis& axis, int32_t oldSize, int32_t newSize) {
    if (axis.fit && axis.count > 0) {
        axis.fit = false;
        distributing_ = true;
        Spread(axis, 1, newSize - oldSize);
        distributing_ = false;
        axis.fit = true;
        UpdateLayout(axis);
    } else if (axis.snap) {
        UpdateLayout(axis);
    }
}

int32_t ListPane::LineStep(const Axis& axis, int32_t position, bool backwards) const {
    if (!axis.snap) return ScrollPane::kLineStep;
    const int32_t index = IndexAt(axis, backwards ? position - 1 : position);
    return index != 0 ? EffectiveSize(axis, index) : axis.defaultSize;
}

// Whole sizes from the scroll position on, until they cover the distance asked for; beyond the
// last index, and before the first, the default size.
int32_t ListPane::SnapDelta(const Axis& axis, int32_t position, int32_t delta) const {
    if (!axis.snap || delta == 0) return delta;
    const bool forward = delta > 0;
    const int64_t wanted = forward ? int64_t{delta} : -int64_t{delta};
    int32_t index = IndexAt(axis, forward ? position : position - 1);
    if (index == 0) index = forward ? axis.count + 1 : 0;
    int64_t covered = 0;
    while (covered < wanted) {
        const bool inside = index >= 1 && index <= axis.count;
        covered += inside ? EffectiveSize(axis, index) : axis.defaultSize;
        index += forward ? 1 : -1;
    }
    const auto moved = static_cast<int32_t>(std::min<int64_t>(covered, INT32_MAX));
    return forward ? moved : -moved;
}

}  // namespace kz
