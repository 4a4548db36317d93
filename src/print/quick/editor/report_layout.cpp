/*
 * Edits the definition of a quick report in place: its columns, total rows, sort order, hidden
 * parts, cell texts and looks. Columns and rows count from 1, and a selection with 0 in one part
 * means a whole column or row. Two links must survive each edit: sort entries refer to columns by
 * number, so inserting or deleting a column renumbers them, and each column holds one total cell
 * per total row, so total rows are added and removed across all the columns together. Redrawing
 * and reporting the change are left to the caller.
 */
#include "print/quick/editor/report_layout.h"

#include <algorithm>
#include <cstdlib>

#include "db/files/structure.h"
#include "editors/table_titles.h"

namespace kz {
namespace {

// A sort entry is a column number whose sign holds the direction, so 3 and -3 both mean column 3.
// Column numbers start at 1, which leaves no entry without a sign.
int Sign(int16_t entry) {
    return entry < 0 ? -1 : 1;
}

bool ShowableType(FieldType type) {
    return type != FieldType::Blob && type != FieldType::Picture;
}

}  // namespace

// Returns the new column's number, or 0 when the report is full. A position outside the existing
// columns appends: with four columns, 2 inserts at 2, while 0 gives column 5.
int ReportLayout::InsertColumn(int before) {
    if (ColumnCount() >= kMaxReportColumns) return 0;
    const int at = before >= 1 && before <= ColumnCount() ? before : ColumnCount() + 1;
    QuickReportColumn column = NewQuickReportColumn(definition_);
    column.automaticWidth = true;
    definition_.columns.insert(definition_.columns.begin() + (at - 1), std::move(column));
    // Entries from the insertion point on must follow their columns: after an insertion at 2,
    // entry -3 becomes -4. The new column starts unsorted.
    RenumberSortEntries(at, 1);
    return at;
}

void ReportLayout::RenumberSortEntries(int from, int by) {
    for (int16_t& entry : definition_.sortEntries) {
        // The number is compared and shifted without its sign, which is put back afterwards, so
        // the sort direction survives.
        const int column = std::abs(entry);
        if (column >= from) entry = static_cast<int16_t>(Sign(entry) * (column + by));
    }
}

void ReportLayout::DeleteColumn(int column) {
    if (column < 1 || column > ColumnCount()) return;
    // The column's own entry must go before the renumbering. Deleting column 2 from entries 2 and
    // -3 leaves -3, which then becomes -2; in the other order both would match 2 and be lost.
    std::erase_if(definition_.sortEntries,
                  [column](int16_t entry) { return std::abs(entry) == column; });
    RenumberSortEntries(column + 1, -1);
    definition_.columns.erase(definition_.columns.begin() + (column - 1));
}

// A formula must not be empty, and a field must be set and must not be a subfield.
bool ReportLayout::CanSort(const QuickReportColumn& column) {
    if (column.IsFormula()) return !column.formula.IsEmpty();
    return column.field >= 1 && column.subfield == 0;
}

// Answers for whole columns and rows; a single cell is reported as not hidden even if its row or
// column is.
bool ReportLayout::IsHidden(const GridSelection& selection) const {
    if (selection.IsColumn() && selection.column <= ColumnCount()) {
        return definition_.columns[selection.column - 1].hidden;
    }
    return selection.IsRow() && definition_.IsRowHidden(selection.row);
}

// Gives the type that decides which display formats are offered. Formulas, missing fields and
// column numbers out of range, including 0, get the general value 12.
int16_t ReportLayout::ColumnValueType(int column) const {
    constexpr int16_t kAnyType = 12;
    if (column < 1 || column > ColumnCount()) return kAnyType;
    const QuickReportColumn& shown = definition_.columns[column - 1];
    // A stored table of 0 means the report's own table. The table number is checked before its
    // fields are looked up.
    const TableNumber table = shown.fieldTable == 0 ? definition_.table : shown.fieldTable;
    if (shown.IsFormula() || !IsTableNumber(table) || !TableFields(table).HasField(shown.field)) {
        return kAnyType;
    }
    const FieldDescriptor& field = TableFields(table).Field(shown.field);
    // A subtable field has no value of its own to show, so the type comes from the chosen
    // subfield.
    if (field.type != FieldType::Subtable) return static_cast<int16_t>(field.type);
    if (field.subtable == nullptr || !field.subtable->HasField(shown.subfield)) return kAnyType;
    return static_cast<int16_t>(field.subtable->Field(shown.subfield).type);
}

// Returns the place in the sort order from 1, or 0 if unsorted: with entries 4 and -2, column 2
// gives 2 and column 3 gives 0.
int ReportLayout::SortEntryOf(int column) const {
    const auto& entries = definition_.sortEntries;
    for (size_t entry = 0; entry < entries.size(); ++entry) {
        if (std::abs(entries[entry]) == column) return static_cast<int>(entry) + 1;
    }
    return 0;
}

void ReportLayout::SetColumnSorted(int column, bool sorted) {
    if (column < 1 || column > ColumnCount()) return;
    // A request to sort an unsortable column becomes a removal, so no entry for it is left behind.
    if (!CanSort(Column(column))) sorted = false;
    if (!sorted) {
        std::erase_if(definition_.sortEntries,
                      [column](int16_t entry) { return std::abs(entry) == column; });
        return;
    }
    // A column already sorted keeps its place and direction. When the entries are full, the
    // request has no effect.
    if (SortEntryOf(column) == 0 && definition_.SortCount() < kMaxSortEntries) {
        definition_.sortEntries.push_back(static_cast<int16_t>(column));
    }
}

void ReportLayout::ReverseSortEntry(int entry) {
    if (entry < 1 || entry > definition_.SortCount()) return;
    int16_t& stored = definition_.sortEntries[entry - 1];
    stored = static_cast<int16_t>(-stored);
}

// Moves an entry to stand before the one now at the given position; a position outside the list
// moves it to the end.
void ReportLayout::MoveSortEntry(int entry, int position) {
    auto& entries = definition_.sortEntries;
    if (entry < 1 || entry > std::ssize(entries)) return;
    const int16_t moved = entries[entry - 1];
    entries.erase(entries.begin() + (entry - 1));
    if (position < 1 || position > std::ssize(entries) + 1) {
        entries.push_back(moved);
        return;
    }
    // Removing an earlier entry shifts the target down by one. In A B C D, moving entry 1 to
    // position 3 inserts at 2 and gives B A C D, while moving entry 4 to position 2 needs no
    // correction and gives A D B C.
    const int at = entry < position ? position - 1 : position;
    entries.insert(entries.begin() + (at - 1), moved);
}

// Makes the column show a field, dropping its formula, and returns its number. A column that does
// not exist is appended first; 0 means there was no room.
int ReportLayout::SetColumnField(int column, PStringView title, TableNumber table,
                                 FieldNumber field, FieldNumber subfield) {
    if (column < 1 || column > ColumnCount()) column = InsertColumn(0);
    if (column == 0) return 0;
    // The reference is taken after the possible insertion, which can move the columns in memory.
    QuickReportColumn& changed = Column(column);
    changed.title = title.substr(0, kLongestCellText);
    changed.isField = true;
    changed.formula = MethodCode();
    changed.fieldTable = table == definition_.table ? TableNumber{0} : table;
    changed.field = field;
    changed.subfield = subfield;
    // The new field may be unsortable where the old content was not, so its sort entry is dropped;
    // otherwise the entry stays.
    if (!CanSort(changed)) SetColumnSorted(column, false);
    return column;
}

// Returns the column's number, -1 if the field cannot be shown or no subfield was chosen, or 0 if
// no column could be added.
int ReportLayout::AddFieldColumn(TableNumber table, FieldNumber field, int position, Reuse reuse) {
    if (!IsTableNumber(table) || !TableFields(table).HasField(field)) return -1;
    const FieldArray& fields = TableFields(table);
    const FieldDescriptor& descriptor = fields.Field(field);
    if (!ShowableType(descriptor.type)) return -1;
    PString255 title = GetFieldTitle(fields, field);
    FieldNumber subfield = 0;
    // A subtable cannot fill a column itself, so a dialog asks for one of its subfields, whose
    // title then replaces the field's.
    if (descriptor.type == FieldType::Subtable) {
        if (descriptor.subtable == nullptr) return -1;
        subfield = SelectFieldDialog(*descriptor.subtable, title);
        if (subfield < 1 || !ShowableType(descriptor.subtable->Field(subfield).type)) return -1;
        title = GetFieldTitle(*descriptor.subtable, subfield);
    }
    // Converted to the stored form before comparing, or fields of the report's own table, kept as
    // 0, would never match an existing column.
    const TableNumber stored = table == definition_.table ? TableNumber{0} : table;
    if (reuse == Reuse::Existing) {
        for (int column = 1; column <= ColumnCount(); ++column) {
            const QuickReportColumn& existing = Column(column);
            if (existing.isField && existing.fieldTable == stored && existing.field == field &&
                existing.subfield == subfield) {
                return column;
            }
        }
    }
    return SetColumnField(position, title, table, field, subfield);
}

// A copy takes the place of its original, which moves one row down; the other kind of new row goes
// in as the first total row. Returns the new row, or 0 if refused.
int ReportLayout::InsertTotalRow(int row, NewRow kind) {
    const int16_t count = definition_.totalRowCount;
    if (definition_.columns.empty() || count >= kMaxTotalRows) return 0;
    if (kind == NewRow::CopyOfRow && !IsTotalRow(row)) return 0;
    const int at = kind == NewRow::CopyOfRow ? row : LayoutRowOfTotal(1);
    const int cell = at - LayoutRowOfTotal(1);
    for (QuickReportColumn& column : definition_.columns) {
        const QuickReportTotalCell inserted =
            kind == NewRow::CopyOfRow ? column.totals[cell] : NewQuickReportTotalCell(definition_);
        column.totals.insert(column.totals.begin() + cell, inserted);
    }
    // Works upwards from the last row so that nothing is overwritten before it has moved: with
    // totals in rows 3 to 5, row 5 goes to 6 first. Heights are indexed from 0, so
    // rowHeights[moved] belongs to row moved + 1.
    for (int moved = LayoutRowOfTotal(count); moved >= at; --moved) {
        definition_.SetRowHidden(moved + 1, definition_.IsRowHidden(moved));
        definition_.rowHeights[moved] = definition_.rowHeights[moved - 1];
    }
    // The new row is visible even when it copies a hidden one.
    definition_.SetRowHidden(at, false);
    definition_.totalRowCount = static_cast<int16_t>(count + 1);
    return at;
}

void ReportLayout::DeleteTotalRow(int row) {
    const int16_t count = definition_.totalRowCount;
    // The last total row is the grand total and is never deleted.
    if (!IsTotalRow(row) || row == LayoutRowOfTotal(count)) return;
    const int cell = row - LayoutRowOfTotal(1);
    for (QuickReportColumn& column : definition_.columns) {
        column.totals.erase(column.totals.begin() + cell);
    }
    // Runs downwards, the reverse of the insertion, since each row now takes the values of the row
    // below it.
    for (int moved = row; moved < LayoutRowOfTotal(count); ++moved) {
        definition_.SetRowHidden(moved, definition_.IsRowHidden(moved + 1));
        definition_.rowHeights[moved - 1] = definition_.rowHeights[moved];
    }
    // Clears the flag of the vacated last place, so no hidden mark remains beyond the rows.
    definition_.SetRowHidden(LayoutRowOfTotal(count), false);
    definition_.totalRowCount = static_cast<int16_t>(count - 1);
}

void ReportLayout::SetTotalKind(const GridSelection& selection, TotalKinds kind, bool on) {
    const auto change = [&](QuickReportTotalCell& cell) {
        cell.kinds = static_cast<TotalKinds>(on ? cell.kinds | kind : cell.kinds & ~kind);
        // A total cell holds kinds or a label, not both. Turning the last kind off leaves the
        // label as it is.
        if (cell.kinds != 0) cell.label.Clear();
    };
    // A whole row has column 0 and is turned away here; a whole column changes all its total
    // cells.
    if (selection.column < 1 || selection.column > ColumnCount()) return;
    QuickReportColumn& column = Column(selection.column);
    if (selection.IsColumn()) {
        for (QuickReportTotalCell& cell : column.totals) change(cell);
    } else if (IsTotalRow(selection.row)) {
        change(column.totals[selection.row - LayoutRowOfTotal(1)]);
    }
}

bool ReportLayout::HasTotalKind(const GridSelection& selection, TotalKinds kind) const {
    if (selection.column < 1 || selection.column > ColumnCount()) return false;
    const QuickReportColumn& column = definition_.columns[selection.column - 1];
    const auto has = [kind](const QuickReportTotalCell& cell) { return (cell.kinds & kind) != 0; };
    // A column has the kind only if all its total cells do. The empty case is tested apart,
    // because all_of is true for an empty list.
    if (selection.IsColumn())
        return !column.totals.empty() && std::ranges::all_of(column.totals, has);
    return IsTotalRow(selection.row) && has(column.totals[selection.row - LayoutRowOfTotal(1)]);
}

void ReportLayout::ClearSelection(const GridSelection& selection) {
    const auto clearCell = [this](int column, int row) {
        QuickReportColumn& cleared = Column(column);
        if (row == kTitleRow) {
            cleared.title.Clear();
        } else if (row == kDetailRow) {
            // Emptying the detail cell removes the display format; the column keeps its field or
            // formula.
            cleared.displayFormat.Clear();
        } else if (IsTotalRow(row)) {
            QuickReportTotalCell& cell = cleared.totals[row - LayoutRowOfTotal(1)];
            cell.label.Clear();
            cell.kinds = 0;
        }
    };
    const int rows = LayoutRowOfTotal(definition_.totalRowCount);
    if (selection.IsColumn() && selection.column <= ColumnCount()) {
        for (int row = 1; row <= rows; ++row) clearCell(selection.column, row);
        // Clearing a whole column also drops its field, formula and sort entry, but the column
        // stays, with its width and looks.
        SetColumnField(selection.column, {}, 0, 0, 0);
    } else if (selection.IsRow()) {
        for (int column = 1; column <= ColumnCount(); ++column) clearCell(column, selection.row);
    } else if (selection.IsCell() && selection.column <= ColumnCount()) {
        clearCell(selection.column, selection.row);
    }
}

// A single cell cannot be hidden, so a cell selection changes nothing.
void ReportLayout::ToggleHidden(const GridSelection& selection) {
    if (selection.IsRow()) {
        definition_.SetRowHidden(selection.row, !definition_.IsRowHidden(selection.row));
    } else if (selection.IsColumn() && selection.column <= ColumnCount()) {
        Column(selection.column).hidden = !Column(selection.column).hidden;
    }
}

PString255 ReportLayout::CellText(int column, int row) {
    if (column < 1 || column > ColumnCount()) return {};
    const QuickReportColumn& shown = Column(column);
    if (row == kTitleRow) return shown.title;
    if (row == kDetailRow) return shown.displayFormat;
    if (IsTotalRow(row)) return shown.totals[row - LayoutRowOfTotal(1)].label;
    return {};
}

void ReportLayout::SetCellText(int column, int row, PStringView text) {
    if (column < 1 || column > ColumnCount()) return;
    QuickReportColumn& changed = Column(column);
    const PStringView cut = text.substr(0, kLongestCellText);
    if (row == kTitleRow) {
        changed.title = cut;
    } else if (row == kDetailRow) {
        changed.displayFormat = cut;
    } else if (IsTotalRow(row)) {
        QuickReportTotalCell& cell = changed.totals[row - LayoutRowOfTotal(1)];
        cell.label = cut;
        // Typed text replaces the totals, but an empty text leaves the kinds alone.
        if (!cut.empty()) cell.kinds = 0;
    }
}

void ReportLayout::SetColumnWidth(int column, int width) {
    if (column < 1 || column > ColumnCount()) return;
    // The upper limit keeps the width within 16 bits: 40000 is stored as 30000.
    Column(column).width = static_cast<int16_t>(std::clamp(width, kMinimumColumnWidth, 30000));
}

// Builds the name by which a column is referred to: the result variable for a formula, otherwise a
// form such as [Orders]Lines'Price, where the last part is the subfield. A field that no longer
// exists gives an empty string.
std::string ColumnReference(const QuickReportDefinition& definition,
                            const QuickReportColumn& column) {
    if (column.IsFormula()) return column.resultVariable.ToString();
    const TableNumber table = column.fieldTable == 0 ? definition.table : column.fieldTable;
    if (!IsTableNumber(table) || !TableFields(table).HasField(column.field)) return {};
    const FieldDescriptor& field = TableFields(table).Field(column.field);
    std::string reference = "[" + std::string(TableName(table)) + "]" + field.name.ToString();
    if (column.subfield != 0 && field.subtable != nullptr &&
        field.subtable->HasField(column.subfield)) {
        reference += "'" + field.subtable->Field(column.subfield).name.ToString();
    }
    return reference;
}

// Hands out pointers into the definition, so they must not be kept across an insertion or deletion
// of columns or total rows. The caller checks that the cell exists.
ReportLayout::CellLook ReportLayout::LookOfCell(int column, int row) {
    QuickReportColumn& cells = Column(column);
    if (row == kTitleRow) return {&cells.titleLook, &cells.titleJustification};
    if (row == kDetailRow) return {&cells.valueLook, &cells.valueJustification};
    QuickReportTotalCell& total = cells.totals[row - LayoutRowOfTotal(1)];
    return {&total.look, &total.justification};
}

std::vector<ReportLayout::CellLook> ReportLayout::LooksOf(const GridSelection& selection) {
    const int lastRow = LayoutRowOfTotal(definition_.totalRowCount);
    const bool columnExists = selection.column >= 1 && selection.column <= ColumnCount();
    const bool rowExists = selection.row >= kTitleRow && selection.row <= lastRow;
    std::vector<CellLook> looks;
    if (selection.IsCell()) {
        if (columnExists && rowExists) looks.push_back(LookOfCell(selection.column, selection.row));
    } else if (selection.IsRow()) {
        if (!rowExists) return looks;
        for (int column = 1; column <= ColumnCount(); ++column) {
            looks.push_back(LookOfCell(column, selection.row));
        }
    } else if (selection.IsColumn()) {
        if (!columnExists) return looks;
        for (int row = kTitleRow; row <= lastRow; ++row) {
            looks.push_back(LookOfCell(selection.column, row));
        }
    } else {
        // With nothing selected, the report's default look stands in; it has no justification,
        // hence the null.
        looks.push_back({&definition_.defaultLook, nullptr});
    }
    return looks;
}

void ReportLayout::ChangeLook(const GridSelection& selection, const LookChange& change) {
    using Part = LookChange::Part;
    for (const CellLook& cell : LooksOf(selection)) {
        ReportTextLook& look = *cell.look;
        switch (change.part) {
            case Part::Font: look.font = change.value; break;
            case Part::Size: look.size = change.value; break;
            case Part::Plain: look.face = 0; break;
            case Part::FaceBit: {
                const auto bit = static_cast<uint8_t>(change.value);
                // With a face of 1, turning on bit 4 gives 5, and turning it off again gives 1;
                // the other bits are kept.
                look.face = change.on ? look.face | bit : look.face & ~bit;
                break;
            }
            case Part::Justification:
                // The default look comes without a justification, so an alignment choice passes it
                // by.
                if (cell.justification != nullptr) {
                    *cell.justification = static_cast<ReportJustification>(change.value);
                }
                break;
        }
    }
}

// Gives the look of the selected cell, or the default look with no selection. Rows and columns get
// null because one look could not speak for all their cells.
const ReportTextLook* ReportLayout::SelectionLook(const GridSelection& selection) {
    if (selection.IsRow() || selection.IsColumn()) return nullptr;
    const std::vector<CellLook> looks = LooksOf(selection);
    return looks.empty() ? nullptr : looks.front().look;
}

const ReportJustification* ReportLayout::SelectionJustification(const GridSelection& selection) {
    if (!selection.IsCell()) return nullptr;
    const std::vector<CellLook> looks = LooksOf(selection);
    return looks.empty() ? nullptr : looks.front().justification;
}

}  // namespace kz
