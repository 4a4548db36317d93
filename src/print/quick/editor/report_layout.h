// What the quick report editor changes in a definition, apart from how it is shown: columns
// inserted, deleted and given a field, sort entries kept in step with the columns, total rows
// inserted and deleted, total kinds chosen, widths and heights worked out again. Every operation
// keeps these invariants:
//
//   every column has exactly `totalRowCount` total cells;
//   every sort entry names a column (1 .. column count), at most kMaxSortEntries of them, each
//   column at most once;
//   a column that cannot be sorted (no field, or a subfield of a subtable) is in no sort entry.
//
// Columns are numbered from 1, as the sort entries number them; rows as the layout rows. Nothing
// here yields.
#pragma once

#include <cstdint>
#include <vector>

#include "print/quick/quick_report.h"

namespace kz {

struct FieldArray;

// What the grid has selected: nothing (0, 0), a column (c, 0), a row (0, r) or a cell (c, r).
struct GridSelection {
    int column = 0;
    int row = 0;

    bool IsCell() const { return column != 0 && row != 0; }
    bool IsColumn() const { return column != 0 && row == 0; }
    bool IsRow() const { return column == 0 && row != 0; }
    friend bool operator==(const GridSelection&, const GridSelection&) = default;
};

class ReportLayout {
public:
    explicit ReportLayout(QuickReportDefinition& definition) : definition_(definition) {}

    QuickReportDefinition& Definition() { return definition_; }
    QuickReportColumn& Column(int column) { return definition_.columns[column - 1]; }
    int ColumnCount() const { return definition_.ColumnCount(); }
    bool IsTotalRow(int row) const { return row >= 3 && row <= definition_.totalRowCount + 2; }

    // A new column before `before`, or at the end for 0. Answers its number.
    int InsertColumn(int before);
    void DeleteColumn(int column);
    // Gives the column the field, or a new column at the end for a column of 0. A column that is
    // a sort entry keeps its place among them while it can be sorted.
    int SetColumnField(int column, PStringView title, TableNumber table, FieldNumber field,
                       FieldNumber subfield);
    // The column of the report's table's field, or of a field of a related table; reuses a column
    // of that field unless told to insert. -1 for a field that a report cannot show.
    enum class Reuse : bool { Never, Existing };
    int AddFieldColumn(TableNumber table, FieldNumber field, int position, Reuse reuse);

    static bool CanSort(const QuickReportColumn& column);
    // Whether the whole column or whole row selected is hidden; a cell or nothing is not.
    bool IsHidden(const GridSelection& selection) const;
    // The type of what the column shows, as the format menus take it: its field's (or subfield's)
    // type; a formula column, whose result is not known before it runs, any type.
    int16_t ColumnValueType(int column) const;
    // The sort entry (from 1) that names the column, or 0.
    int SortEntryOf(int column) const;
    void SetColumnSorted(int column, bool sorted);
    void ReverseSortEntry(int entry);
    // Moves the entry to just before the one now at `position`; a position below 1 is the end.
    void MoveSortEntry(int entry, int position);

    // A total row before `row` (a copy of it), or a new one above the others; nothing at the
    // limit or without columns. Answers the row, or 0.
    enum class NewRow : bool { CopyOfRow, Empty };
    int InsertTotalRow(int row, NewRow kind);
    // Any total row but the grand total.
    void DeleteTotalRow(int row);
    // Turns the kind on or off in the cell, or in every total cell of a column; a cell that shows
    // totals loses its label.
    void SetTotalKind(const GridSelection& selection, TotalKinds kind, bool on);
    // Whether the kind is on in the cell, or in every total cell of a column.
    bool HasTotalKind(const GridSelection& selection, TotalKinds kind) const;

    // Clears the cell, the row in every column, or the whole column, which loses its field too.
    void ClearSelection(const GridSelection& selection);
    void ToggleHidden(const GridSelection& selection);
    // The text that a cell shows and takes: the title, the display format or the label.
    PString255 CellText(int column, int row);
    void SetCellText(int column, int row, PStringView text);
    void SetColumnWidth(int column, int width);

    // What an item of the font and style menus does to the selection: a cell changes alone, a
    // whole row in every column, a whole column in all its rows, and nothing selected the
    // definition's default, which has no justification. The titles row holds the title's look,
    // the detail row the value's, a total row its cells' own.
    struct LookChange {
        enum class Part : uint8_t { Font, Size, Plain, FaceBit, Justification };
        Part part = Part::Plain;
        int16_t value = 0;  // the font, the size, the face bit or the justification code
        bool on = true;     // for a face bit: set, or cleared
    };
    void ChangeLook(const GridSelection& selection, const LookChange& change);
    // The look that the menus check: a cell's own, the default when nothing is selected, none for
    // a whole row or column. Justification only for a cell.
    const ReportTextLook* SelectionLook(const GridSelection& selection);
    const ReportJustification* SelectionJustification(const GridSelection& selection);

private:
    // The look and justification of one cell; no justification for the default.
    struct CellLook {
        ReportTextLook* look;
        ReportJustification* justification;
    };
    CellLook LookOfCell(int column, int row);
    std::vector<CellLook> LooksOf(const GridSelection& selection);

    void RenumberSortEntries(int from, int by);

    QuickReportDefinition& definition_;
};

constexpr int kMinimumColumnWidth = 10;
// The program's texts of the hide-or-show command, in the menus and the grid's context menus.
constexpr int16_t kShowItem = 34;
constexpr int16_t kHideItem = 35;
constexpr int kLongestCellText = 50;

// The field reference that the grid's header shows, as a method writes it: [Table]Field, with the
// subfield after the subtable's name; a formula column shows its variable.
std::string ColumnReference(const QuickReportDefinition& definition,
                            const QuickReportColumn& column);

}  // namespace kz
