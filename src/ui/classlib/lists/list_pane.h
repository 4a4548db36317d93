// The class library's table view: numbered columns and rows inside a scroll view, with optional
// header strips above and at the left. Every column and row has the list's default size or one of
// its own (an extent); a cell may hold a child pane, placed and sized with the cell, and a user
// value.
//
// Positions are in content coordinates: column 1 starts at x 0, row 1 at y 0. Extents are summed
// in 32 bits, so a list of any length has its true content extent.
//
// Invariants: the extents of an axis are sorted by index, at most one to an index; a cell record
// exists only while it holds a pane or a non-zero value; default sizes are at least 1. Every
// change of counts or sizes lays that axis out again, except inside a proportional spread, which
// ends with one layout. Indexes are not checked against the counts: callers keep to them (-1 for a
// header strip).
//
// Drawing and the mouse go through the hooks below, whose defaults make a plain grid with column
// letters and row numbers. Each strip (ListScrollPane) draws only the cells in view, so a list of
// any length draws as fast as a short one. A press on a column or row edge of a header drags
// that edge; everything else reaches the strip and the cell panes under the mouse once.
//
// Nothing here yields, except that dragging an edge follows the mouse until it is released.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/classlib/scroll/scroll_view_pane.h"

namespace kz {

class ListScrollPane;
class ScrollPane;

// The cursors over a column edge and a row edge of the headers.
constexpr int32_t kColumnEdgeCursor = 9008;
constexpr int32_t kRowEdgeCursor = 9009;

// A column's header text: A to Z, then AA to ZZ, AAA and so on (bijective base 26); empty below 1.
std::string ColumnLetters(int32_t column);

// The size record of one column or row. -1 means the list's default size, or no bound.
struct ListExtent {
    int32_t index = 0;
    int16_t size = -1;
    int16_t minimum = -1;
    int16_t maximum = -1;
};

// A cell that holds a pane (owned) or a user value. Column -1 is the row-header strip, row -1 the
// column-header strip.
struct ListCell {
    ListCell(int32_t column, int32_t row) : column(column), row(row) {}
    // Disposes and destroys the pane.
    ~ListCell();
    ListCell(const ListCell&) = delete;
    ListCell& operator=(const ListCell&) = delete;

    int32_t column;
    int32_t row;
    Pane* pane = nullptr;
    int32_t data = 0;
};

// Which header strips a list shows: the row numbers down its left, the column titles along its top.
enum class ListHeaders : uint8_t { None, Rows, Columns, Both };

class ListPane : public ScrollViewPane {
public:
    ListPane(ContainerPane* parent, ScrollBars bars, SplitBoxes splitBoxes, int32_t columns,
             int32_t rows, ListHeaders headers);
    ~ListPane() override;
    // The cells go first, with their panes, then the panes of the view.
    void Dispose() override;

    // --- Counts; `after` 0 means after the last.

    int32_t GetColumnCount() const { return columns_.count; }
    int32_t GetRowCount() const { return rows_.count; }
    void InsertColumns(int32_t count, int32_t after);
    void InsertColumn(int32_t after) { InsertColumns(1, after); }
    void InsertRows(int32_t count, int32_t after);
    void InsertRow(int32_t after) { InsertRows(1, after); }
    // With `destroyPanes` clear the panes of the cells that go stay where they are, untracked.
    void DeleteColumns(int32_t first, int32_t count, bool destroyPanes);
    void DeleteColumn(int32_t column, bool destroyPanes) { DeleteColumns(column, 1, destroyPanes); }
    void DeleteRows(int32_t first, int32_t count, bool destroyPanes);
    void DeleteRow(int32_t row, bool destroyPanes) { DeleteRows(row, 1, destroyPanes); }
    void SetColumnCount(int32_t count, bool destroyPanes);
    void SetRowCount(int32_t count, bool destroyPanes);

    // --- Sizes and bounds; index 0 addresses the defaults, size -1 goes back to the default.

    void ResizeColumn(int16_t width, int32_t column);
    void ResizeRow(int16_t height, int32_t row);
    int16_t GetColumnWidth(int32_t column) const { return EffectiveSize(columns_, column); }
    int16_t GetRowHeight(int32_t row) const { return EffectiveSize(rows_, row); }
    void SetColumnSizeBounds(int16_t minimum, int16_t maximum, int32_t column);
    void SetRowSizeBounds(int16_t minimum, int16_t maximum, int32_t row);
    void GetColumnSizeBounds(int16_t& minimum, int16_t& maximum, int32_t column) const;
    void GetRowSizeBounds(int16_t& minimum, int16_t& maximum, int32_t row) const;

    // These only store the flag.
    void SetColumnsResizable(bool flag) { columns_.resizable = flag; }
    bool GetColumnsResizable() const { return columns_.resizable; }
    void SetRowsResizable(bool flag) { rows_.resizable = flag; }
    bool GetRowsResizable() const { return rows_.resizable; }
    void SetSnapColumns(bool flag) { columns_.snap = flag; }
    bool GetSnapColumns() const { return columns_.snap; }
    void SetSnapRows(bool flag) { rows_.snap = flag; }
    bool GetSnapRows() const { return rows_.snap; }
    // A column resized in fit mode takes its change from the columns after it.
    void SetFitColumns(bool flag) { columns_.fit = flag; }
    bool GetFitColumns() const { return columns_.fit; }
    void SetFitRows(bool flag) { rows_.fit = flag; }
    bool GetFitRows() const { return rows_.fit; }
    void SetDrawByColumns(bool flag) { drawByColumns_ = flag; }
    bool GetDrawByColumns() const { return drawByColumns_; }

    // --- Geometry

    int32_t ColumnLeft(int32_t column) const { return Start(columns_, column); }
    int32_t RowTop(int32_t row) const { return Start(rows_, row); }
    // 0 where there is none; a zero-wide column is never found.
    int32_t ColumnAt(int32_t x) const { return IndexAt(columns_, x); }
    int32_t RowAt(int32_t y) const { return IndexAt(rows_, y); }
    void CellAt(int32_t x, int32_t y, int32_t& column, int32_t& row) const;
    // Null without one, and for an index outside the count.
    const ListExtent* FindColumnExtent(int32_t column) const;
    const ListExtent* FindRowExtent(int32_t row) const;

    // --- Header strips

    void SetShowHeaders(bool show);
    void SetShowRowHeaders(bool show);
    void SetColumnHeaderHeight(int16_t height);
    int16_t GetColumnHeaderHeight() const { return columns_.headerSize; }
    void SetRowHeaderWidth(int16_t width);
    int16_t GetRowHeaderWidth() const { return rows_.headerSize; }

    // --- Cells

    // A pane placed in a second cell leaves the first. An index without a strip leaves the pane
    // alone. The old pane is destroyed with `destroyOld`, else hidden and detached.
    void SetCellPane(int32_t column, int32_t row, Pane* pane, bool destroyOld);
    Pane* GetCellPane(int32_t column, int32_t row) const;
    void SetCellData(int32_t column, int32_t row, int32_t value);
    int32_t GetCellData(int32_t column, int32_t row) const;
    ListCell* FindCell(int32_t column, int32_t row) const;
    // 0, 0 when no cell holds the pane.
    void FindCellOfPane(const Pane* pane, int32_t& column, int32_t& row) const;
    void SetColumnHeaderPane(int32_t column, Pane* pane) { SetCellPane(column, -1, pane, true); }
    void SetRowHeaderPane(int32_t row, Pane* pane) { SetCellPane(-1, row, pane, true); }
    Pane* GetColumnHeaderPane(int32_t column) const { return GetCellPane(column, -1); }
    Pane* GetRowHeaderPane(int32_t row) const { return GetCellPane(-1, row); }
    void SetColumnHeaderData(int32_t column, int32_t value) { SetCellData(column, -1, value); }
    void SetRowHeaderData(int32_t row, int32_t value) { SetCellData(-1, row, value); }
    int32_t GetColumnHeaderData(int32_t column) const { return GetCellData(column, -1); }
    int32_t GetRowHeaderData(int32_t row) const { return GetCellData(-1, row); }

    // --- Layout

    void UpdateColumnLayout();
    void UpdateRowLayout();

    // Told of each column or row added after `after`; nothing here.
    virtual void ColumnAdded(Pane* header, int32_t after);
    virtual void RowAdded(Pane* header, int32_t after);

    // --- Drawing hooks, in content coordinates of the strip being drawn. The backgrounds get
    // the strip's visible area; a cell hook is called for every cell in view, between the
    // strip's begin and end hooks.

    // Erases the area.
    virtual void DrawContentBackground(GdiPort& port, int32_t left, int32_t top, int32_t width,
                                       int32_t height);
    // The look's plain background.
    virtual void DrawColumnHeaderBackground(GdiPort& port, int32_t left, int32_t top, int32_t width,
                                            int32_t height);
    virtual void DrawRowHeaderBackground(GdiPort& port, int32_t left, int32_t top, int32_t width,
                                         int32_t height);
    // A dotted pen for the grid lines; the end hook makes the pen solid again.
    virtual void BeginContentDrawing(GdiPort& port);
    virtual void EndContentDrawing(GdiPort& port);
    // Erases the cell and draws its bottom and right grid lines.
    virtual void DrawCell(GdiPort& port, int32_t column, int32_t row, int32_t left, int32_t top,
                          int32_t width, int32_t height);
    virtual void BeginColumnHeaderDrawing(GdiPort&) {}
    virtual void EndColumnHeaderDrawing(GdiPort&) {}
    // A header button titled with the column's letters.
    virtual void DrawColumnHeaderCell(GdiPort& port, int32_t column, int32_t left, int32_t top,
                                      int32_t width, int32_t height);
    virtual void BeginRowHeaderDrawing(GdiPort&) {}
    virtual void EndRowHeaderDrawing(GdiPort&) {}
    // A header button titled with the row number.
    virtual void DrawRowHeaderCell(GdiPort& port, int32_t row, int32_t left, int32_t top,
                                   int32_t width, int32_t height);

    // --- Mouse hooks; points in the strip's content coordinates. A mouse hook answers true
    // when it took the event; otherwise, unless it scrolled the strip, the strip gets the event
    // itself, with its cell panes.

    // False here.
    virtual bool ContentMouseEvent(ListScrollPane& strip, const PanePoint& point,
                                   MouseButton button, MouseTransition transition);
    // A plain press on a column edge drags it (TrackColumnEdge); true when it did.
    virtual bool ColumnHeaderMouseEvent(ListScrollPane& strip, const PanePoint& point,
                                        MouseButton button, MouseTransition transition);
    virtual bool RowHeaderMouseEvent(ListScrollPane& strip, const PanePoint& point,
                                     MouseButton button, MouseTransition transition);
    virtual void ContentMouseDragged(ListScrollPane&, const PanePoint&) {}
    virtual void ColumnHeaderMouseDragged(ListScrollPane&, const PanePoint&) {}
    virtual void RowHeaderMouseDragged(ListScrollPane&, const PanePoint&) {}
    // 0: no cursor of its own.
    virtual int32_t GetContentCursor(const ListScrollPane&, const PanePoint&) const { return 0; }
    // kColumnEdgeCursor within a pixel of a column edge that may be dragged, else 0.
    virtual int32_t GetColumnHeaderCursor(const ListScrollPane& strip,
                                          const PanePoint& point) const;
    virtual int32_t GetRowHeaderCursor(const ListScrollPane& strip, const PanePoint& point) const;

    // Routes the event of a strip through that strip's mouse hook.
    void MouseEvent(PanePoint& point, MouseButton button, MouseTransition transition) override;

    // When the point (content coordinates) lies within a pixel of a column's right edge: a
    // double click answers size -1 (back to the default); a press drags the edge until the
    // button is released and answers the new width, within the default bounds. False, with
    // column and size 0, elsewhere or while the columns are not resizable. Follows the mouse.
    bool TrackColumnEdge(const PanePoint& point, int32_t& column, int16_t& size);
    bool TrackRowEdge(const PanePoint& point, int32_t& row, int16_t& size);

    // The strip that holds the content, the column headers or the row headers, or null.
    ListScrollPane* GetContentStrip() const;
    ListScrollPane* GetColumnHeaderStrip() const;
    ListScrollPane* GetRowHeaderStrip() const;

private:
    friend class ListScrollPane;

    // One axis: the columns or the rows.
    struct Axis {
        bool isColumns = true;
        int32_t count = 0;
        std::vector<ListExtent> extents;
        int16_t defaultMinimum = 0;
        int16_t defaultMaximum = 32000;
        int16_t defaultSize = 80;
        bool resizable = true;
        bool snap = true;
        bool fit = false;
        bool headersShown = false;
        int16_t headerSize = 20;
    };

    static int16_t EffectiveSize(const Axis& axis, int32_t index);
    static int32_t Start(const Axis& axis, int32_t index);
    static int32_t IndexAt(const Axis& axis, int32_t position);
    static int64_t SizeOfRange(const Axis& axis, int32_t first, int32_t last);
    static ListExtent* ExtentOf(Axis& axis, int32_t index);
    static ListExtent& MakeExtent(Axis& axis, int32_t index);
    static void RemoveExtent(Axis& axis, int32_t index);

    void Insert(Axis& axis, int32_t count, int32_t after);
    void Delete(Axis& axis, int32_t first, int32_t count, bool destroyPanes);
    void SetCount(Axis& axis, int32_t count, bool destroyPanes);
    void Resize(Axis& axis, int16_t size, int32_t index);
    void Spread(Axis& axis, int32_t first, int32_t delta);
    void SetBounds(Axis& axis, int16_t minimum, int16_t maximum, int32_t index);
    void GetBounds(const Axis& axis, int16_t& minimum, int16_t& maximum, int32_t index) const;
    void UpdateLayout(Axis& axis);
    void ShowHeaders(Axis& axis, bool show);
    // The strip that holds the panes of that cell, or null.
    ScrollPane* StripOf(int32_t column, int32_t row) const;
    void RemoveCell(ListCell* cell);
    // With `destroy` disposed and destroyed; else hidden and detached when still in `strip`.
    static void LetGo(Pane* pane, const ScrollPane* strip, bool destroy);
    bool TrackEdge(Axis& axis, const PanePoint& point, int32_t& index, int16_t& size);
    // The edge within a pixel of that position, 0 for none: the right edge of the index answered.
    int32_t EdgeAt(const Axis& axis, int32_t position) const;
    int32_t EdgeCursor(const Axis& axis, int32_t position) const;
    // After a strip was resized: spreads the change over a fitted axis, or lays a snapped one out.
    void FollowResize(Axis& axis, int32_t oldSize, int32_t newSize);
    int32_t LineStep(const Axis& axis, int32_t position, bool backwards) const;
    int32_t SnapDelta(const Axis& axis, int32_t position, int32_t delta) const;
    // A strip let go of a cell pane: its cell forgets it, and goes when it holds no value.
    void ForgetCellPane(const Pane* pane);
    // Every cell's index on the axis, shifted or dropped.
    int32_t& CellIndex(ListCell& cell, const Axis& axis) const {
        return axis.isColumns ? cell.column : cell.row;
    }

    Axis columns_;
    Axis rows_;
    std::vector<std::unique_ptr<ListCell>> cells_;  // the newest first
    bool drawByColumns_ = false;
    bool distributing_ = false;
    // While the list moves or destroys cell panes itself, their strips leave the cells alone.
    bool managingCells_ = false;
};

}  // namespace kz
