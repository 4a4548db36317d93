// The strips of a list pane and the drag of a column or row edge.
//
// A ListScrollPane is one of the list's three strips: the content, the column headers or the row
// headers, whichever of the list's places it is in. It draws the cells in view through the list's
// hooks, asks the list for its cursor and drags, moves by whole columns and rows when the list
// snaps, and tells the list when a cell pane leaves it. Strips are made by the list and live as
// long as it does.
//
// A ListResizeTracker follows the mouse while an edge is dragged, showing a line across the list
// where the edge would go; it lives for one press. Nothing here yields but RunLoop.
#pragma once

#include <cstdint>

#include "ui/classlib/events/mouse_tracker.h"
#include "ui/classlib/scroll/scroll_pane.h"

namespace kz {

class ListPane;

enum class ListStrip : uint8_t { None, Content, ColumnHeader, RowHeader };

class ListScrollPane final : public ScrollPane {
public:
    // Asks for mouse drags.
    explicit ListScrollPane(ListPane* list);

    // Which strip of its list this is now; None when it is in none of the list's places.
    ListStrip GetStrip() const;
    ListPane* GetList() const;

    // A fitted axis spreads the content strip's change of size over its columns or rows.
    void ResizeTo(int32_t width, int32_t height) override;
    void Draw(GdiPort& port) override;
    // The list's cursor hook for the strip, the point in content coordinates.
    int32_t GetCursorAt(const PanePoint& point) const override;
    void MouseDragged(const PanePoint& point) override;
    void MouseDraggedAt(const PanePoint& point) override;
    // The list's cell forgets the pane, which is not destroyed.
    void RemoveChild(Pane* pane) override;
    // With snapping, the size of the column or row at the edge; otherwise the usual line.
    int32_t GetVLineStep(StepToward toward) override;
    int32_t GetHLineStep(StepToward toward) override;
    // With snapping, rounded up to whole rows or columns, at least one.
    int32_t AdjustVScrollDelta(int32_t dv) override;
    int32_t AdjustHScrollDelta(int32_t dh) override;

private:
    // The range of indexes in view on one axis; first 0 when none.
    void RangeInView(bool columns, int32_t& first, int32_t& last) const;
    // Each cell in view, through the strip's cell hook.
    void DrawCells(GdiPort& port, ListPane& list, ListStrip strip) const;
};

class ListResizeTracker final : public MouseTracker {
public:
    // The press at (h, v) of the list, on an edge of something `size` long that may become
    // anything from `minimum` to `maximum`.
    ListResizeTracker(ListPane& list, int32_t h, int32_t v, int32_t size, int32_t minimum,
                      int32_t maximum, bool vertical);

    void Begin(GdiPort& port) override;
    void TrackTo(GdiPort& port, Pane* oldTarget, Pane* newTarget, int32_t dh, int32_t dv) override;
    void End(GdiPort& port, Pane* target) override;
    void DrawFeedback(GdiPort& port, Feedback feedback) override;
    // Scrolling moves what is under the line, so the limits move the other way.
    void AutoScroll(GdiPort& port, int32_t dh, int32_t dv) override;

    // Where the line is and where it started, in the list's coordinates on the axis.
    int32_t GetLine() const { return line_; }
    int32_t GetStart() const { return start_; }

private:
    ListPane& list_;
    int32_t line_;
    int32_t lowerLimit_;
    int32_t upperLimit_;
    int32_t start_;
    int32_t raw_;
    bool vertical_;
};

}  // namespace kz
