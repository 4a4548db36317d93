// The grid's commands, and the editing of a column's content in the formula editor.
#include "print/quick/editor/report_grid.h"

#include <optional>
#include <string>
#include <vector>

#include "db/files/structure.h"
#include "editors/formula_editor.h"
#include "editors/table_titles.h"
#include "forms/dialogs/criteria_pane.h"
#include "language/code/method_code.h"
#include "platform/toolbox/memory.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {
namespace {

// The formula editor's mode for the content of a column.
constexpr int16_t kColumnFormulaMode = 3;

}  // namespace

// The column's content as a formula: its own, or one that names its field.
MethodCode QuickReportGridPane::ColumnContentFormula(const QuickReportColumn& column) const {
    if (column.IsFormula()) return column.formula;
    MethodCode code;
    if (column.field <= 0) return code;
    Token token{.kind = TokenKind::Field};
    const TableNumber table = column.fieldTable != 0 ? column.fieldTable : definition_.table;
    token.field = FieldToken::Of(table, column.field);
    if (column.subfield > 0) {
        token.field.pathLength = 1;
        token.field.path[0] = column.subfield;
    }
    (void)AppendToken(code, token);  // a lone token always fits
    return code;
}

// The formula editor edits the column's content: a formula that is one field, and nothing else,
// makes a field column of it; anything else a formula column. A column that turns from field into
// formula is named after the next value of the definition's counter. An empty formula leaves a
// column without a field.
void QuickReportGridPane::EditColumnContent(int column) {
    if (column < 1 || column > definition_.ColumnCount()) return;
    OwnedHandle formula(
        NewHandleFrom(ColumnContentFormula(definition_.columns[column - 1]).ToBlock()));
    if (formula == nullptr) return;
    const FieldArray* fields =
        IsTableNumber(definition_.table) ? &TableFields(definition_.table) : nullptr;
    if (!RunFormulaEditor(fields, formula.get(), kColumnFormulaMode, 0, FormulaFiles::Refused, 0)) {
        return;
    }
    std::optional<MethodCode> code = MethodCode::FromBlock(HandleBytes(formula.get()));
    if (!code) return;
    QuickReportColumn& edited = definition_.columns[column - 1];
    const PString<51> title = edited.title;
    const std::vector<Token> tokens = ReadTokens(*code);
    if (code->IsEmpty()) {
        layout_.SetColumnField(column, title, 0, 0, 0);
        edited.automaticWidth = false;
        return;
    }
    if (tokens.size() == 1 && tokens[0].kind == TokenKind::Field && tokens[0].field.field > 0 &&
        tokens[0].field.pathLength <= 1) {
        const FieldToken& field = tokens[0].field;
        const TableNumber table = field.table == definition_.table ? TableNumber{0} : field.table;
        const FieldNumber subfield = field.IsSubfield() ? field.path[0] : FieldNumber{0};
        layout_.SetColumnField(column, title, table, field.field, subfield);
        return;
    }
    if (edited.isField) {
        ++definition_.formulaCounter;
        edited.resultVariable = "C" + std::to_string(definition_.formulaCounter);
    }
    edited.isField = false;
    edited.formula = *std::move(code);
    if (!ReportLayout::CanSort(edited)) layout_.SetColumnSorted(column, false);
}

bool QuickReportGridPane::ObeyCommand(int32_t command, intptr_t value, Listener* source) {
    using namespace grid_command;
    EndEdit();
    const int column = selection_.column;
    const auto toggle = [&](bool QuickReportColumn::*flag) {
        if (column < 1 || column > definition_.ColumnCount()) return;
        QuickReportColumn& changed = definition_.columns[column - 1];
        changed.*flag = !(changed.*flag);
    };
    switch (command) {
        case kInsertColumn: selection_ = {layout_.InsertColumn(column), 0}; break;
        case kDeleteColumn:
            layout_.DeleteColumn(column);
            if (column > definition_.ColumnCount()) selection_ = {};
            break;
        case kToggleHidden: layout_.ToggleHidden(selection_); break;
        case kToggleAutomaticWidth: toggle(&QuickReportColumn::automaticWidth); break;
        case kToggleRepeatValues: toggle(&QuickReportColumn::repeatValues); break;
        case kCopyTotalRow: InsertTotalRow(selection_.row, ReportLayout::NewRow::CopyOfRow); break;
        case kNewTotalRow: InsertTotalRow(0, ReportLayout::NewRow::Empty); break;
        case kDeleteTotalRow: layout_.DeleteTotalRow(selection_.row); break;
        case kPageBreakAfterRow: BreakPageAfterSelectedRow(); break;
        case kSortColumn: layout_.SetColumnSorted(column, value == 1); break;
        case kEditColumn: EditColumnContent(column); break;
        case kAddField:
        case kAddSortedField:
            if (!AddChosenField(command, value, source)) return true;
            break;
        default:
            if (command >= kFirstTotalKind &&
                command < kFirstTotalKind + std::ssize(total_kind::kInOrder)) {
                layout_.SetTotalKind(selection_, total_kind::kInOrder[command - kFirstTotalKind],
                                     value == 1);
                break;
            }
            return PaneBase::ObeyCommand(command, value, source);
    }
    Changed();
    return true;
}

void QuickReportGridPane::InsertTotalRow(int after, ReportLayout::NewRow content) {
    const int row = layout_.InsertTotalRow(after, content);
    if (row != 0) selection_ = {0, row};
}

// The page breaks after the selected total row's level: the total rows follow the detail row,
// the deepest level first.
void QuickReportGridPane::BreakPageAfterSelectedRow() {
    if (!layout_.IsTotalRow(selection_.row)) return;
    definition_.pageBreakLevel =
        static_cast<int16_t>(definition_.totalRowCount - (selection_.row - kDetailRow));
}

bool QuickReportGridPane::AddChosenField(int32_t command, intptr_t value, Listener* source) {
    const auto* list = dynamic_cast<const CriteriaPane*>(source);
    if (list == nullptr || list->GetTable() == nullptr) return false;
    // A field of a related table lies in that table's rows, which the row says.
    const HierListItem* row = list->SelectedRowItem();
    const FieldArray* fields = row != nullptr ? FieldListItemFields(*row) : nullptr;
    if (fields == nullptr) fields = list->GetTable();
    const int added =
        layout_.AddFieldColumn(GetOwningTableNumber(*fields), static_cast<FieldNumber>(value >> 16),
                               static_cast<int>(value & 0xFFFF), ReportLayout::Reuse::Existing);
    if (added <= 0) return false;
    if (command == grid_command::kAddSortedField) layout_.SetColumnSorted(added, true);
    selection_ = {added, 0};
    return true;
}

}  // namespace kz
