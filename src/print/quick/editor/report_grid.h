// The grid of the quick report editor: the report's layout as a table whose columns are the
// report's columns and whose rows are the titles, the detail line and the total rows. It shows
// each column's field above it, each row's role at its left, what each cell prints (titles, the
// display formats, labels and the chosen totals), hidden rows and columns greyed, and the
// selection inverted; under the cells a ruler in the definition's units.
//
// The user selects a cell, a column (by its header) or a row (by its label), types a cell's text
// in place, drags a column's right edge to resize it, and drops fields of the field list on it to
// add columns. Everything changes the definition at once; heights and automatic widths are then
// worked out again. Positions in the definition are page units, shown one to one as pixels.
//
// A press held on the selection, or any press with the control key, opens the selection's context
// menu: the column's, the row's or the cell's commands, then its font, size, alignment and style
// and, for a column or a cell, the column's display format.
#pragma once

#include <functional>

#include "print/quick/editor/report_layout.h"
#include "ui/toolkit/kit/pane_base.h"

namespace kz {

// The grid's commands, sent by the editor's window, menus and buttons.
namespace grid_command {
constexpr int32_t kInsertColumn = 1;
constexpr int32_t kDeleteColumn = 2;
constexpr int32_t kToggleHidden = 3;
constexpr int32_t kToggleAutomaticWidth = 4;
constexpr int32_t kToggleRepeatValues = 5;
constexpr int32_t kEditColumn = 6;
constexpr int32_t kCopyTotalRow = 7;
constexpr int32_t kDeleteTotalRow = 8;
constexpr int32_t kPageBreakAfterRow = 10;
constexpr int32_t kFirstTotalKind = 11;  // 11 sum .. 15 count, value 1 on
constexpr int32_t kNewTotalRow = 20;
constexpr int32_t kSortColumn = 23;
constexpr int32_t kAddField = 29;  // value: field << 16; the source a field list
constexpr int32_t kAddSortedField = 30;
}  // namespace grid_command

class QuickReportGridPane final : public PaneBase {
public:
    QuickReportGridPane(QuickReportDefinition& definition, std::function<void()> changed);

    GridSelection Selection() const { return selection_; }
    void Select(GridSelection selection);
    ReportLayout& Layout() { return layout_; }
    // The text being typed into the selected cell; none while nothing is typed.
    bool IsEditing() const { return editing_; }

    // Works out every cell's height, every row's height and every automatic width again.
    void Recompute();

    // Where things are, in the window's coordinates.
    Rect CellRect(int column, int row) const;
    Rect HeaderRect(int column) const;
    Rect RowLabelRect(int row) const;
    int RowLabelWidth() const;

    bool ObeyCommand(int32_t command, intptr_t value, Listener* source) override;
    void DrawSelf() override;
    void Click(Point point, EventModifiers modifiers, bool isRelease) override;
    bool HandleKey(uint8_t character, EventModifiers modifiers) override;
    FourCharCode AcceptDrag(Point point, PaneBase* source, Region& hilite,
                            DragRecord& drag) override;
    int ReceiveDrop(PaneBase* source, Point point, const void* data, int32_t length,
                    FourCharCode flavor) override;
    void FocusChanged(FocusChange change) override;
    // The bars move the cells under the header band and the row labels, which stay in place: an
    // arrow by a step, the page parts by what shows, the thumb to its value.
    bool ScrollRequest(ControlPart part, int16_t oldValue, int16_t& newValue,
                       bool horizontal) override;
    // Gives the bars the ranges of the content as it is now and shown in the frame.
    void UpdateScrollBars();
    bool CanFocus() const override { return true; }
    // Sets the items of the context menu being opened for the selection.
    void PrepareFormatMenu() override;

private:
    int HeaderHeight() const;
    // How far the content reaches past what shows, across and down; 0 or more.
    int HorizontalRange() const;
    int VerticalRange() const;
    int RowCount() const;
    int ColumnAt(Point point) const;
    int RowAt(Point point) const;
    // The column whose right edge is under the point, 0 for none.
    int ResizeEdgeAt(Point point) const;
    void TrackResize(int column);
    // After a press that selected: opens the context menu at once with the control key, else when
    // the button is held on a selection that the press changed or on a cell showing totals.
    void OfferContextMenu(Point point, EventModifiers modifiers, bool pressChanged);
    void RunContextMenu(Point point);
    void ObeyContextItem(int16_t list, int16_t item);
    void ApplyFormatChoice(int32_t value, int16_t kind);
    bool ScrollByKey(uint8_t character);
    void TypeIntoCell(uint8_t character);
    void DeleteSelection();
    void MoveSelection(uint8_t arrow);
    void InsertTotalRow(int after, ReportLayout::NewRow content);
    void BreakPageAfterSelectedRow();
    // Adds the field chosen in `source`, a field list; false when none was added.
    bool AddChosenField(int32_t command, intptr_t value, Listener* source);
    void EndEdit();
    void EditColumnContent(int column);
    MethodCode ColumnContentFormula(const QuickReportColumn& column) const;
    void Changed();
    void DrawHeader(int column) const;
    void DrawRowLabel(int row) const;
    void DrawCell(int column, int row) const;
    void DrawTotals(const QuickReportTotalCell& cell, const Rect& box) const;
    void DrawRuler() const;
    // Where the grid's bands meet, in the window's coordinates.
    struct Bands {
        int rows;
        Rect bottomRight;  // the last cell
        int labelsRight;
        int headerBottom;
    };
    void DrawCells(const Bands& bands) const;
    void DrawHeaders(const Bands& bands) const;
    void DrawRowLabels(const Bands& bands) const;
    void DrawBandEdges(const Bands& bands) const;
    void DrawSelectionFrame(const Bands& bands) const;
    int MeasureCell(int column, int row) const;
    int AutomaticWidth(int column) const;

    QuickReportDefinition& definition_;
    ReportLayout layout_;
    std::function<void()> changed_;
    GridSelection selection_;
    bool editing_ = false;
    uint32_t lastHeaderClick_ = 0;
    int lastHeaderColumn_ = 0;
    int horizontalOffset_ = 0;
    int verticalOffset_ = 0;
};

}  // namespace kz
