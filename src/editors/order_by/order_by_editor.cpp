// The "Order By" dialog: the table's fields (and those of the tables it relates to) on the left,
// the sort criteria in priority order on the right. It edits the table's criteria of the running
// process in place; the caller sorts by them when the dialog is accepted. What the user changed
// stays in the criteria even when the dialog is cancelled, so that the next order-by starts from
// it, but nothing is sorted then.
//
// The criteria list shows one row for each criterion, in the same order: row n is criterion n - 1.
// Every change goes through RebuildCriteriaRows, which keeps it so.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "db/engine/queries/sort.h"
#include "db/engine/table_state.h"
#include "db/files/fields.h"
#include "db/files/structure.h"
#include "debugger/structure_hier_list.h"
#include "editors/formula_editor.h"
#include "editors/query_editors.h"
#include "editors/table_titles.h"
#include "forms/dialogs/dialog_controller.h"
#include "forms/dialogs/dialog_objects.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/runtime/windows/form_window.h"
#include "language/code/code_text.h"
#include "language/code/method_code.h"
#include "language/errors.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"
#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/hier/hier_list_drawing.h"
#include "ui/toolkit/looks/look_colours.h"
#include "ui/toolkit/looks/look_parts.h"

namespace kz {
namespace {

constexpr const char* kOrderByForm = "Order By";
constexpr const char* kFieldsList = "tFields";
constexpr const char* kCriteriaList = "tSortedFields";
constexpr const char* kAddFieldButton = "bOne";
constexpr const char* kAddFormulaButton = "bAdd";
constexpr const char* kEditButton = "bEdit";
constexpr const char* kRemoveButton = "bRemoveOne";
constexpr const char* kRemoveAllButton = "bRemoveAll";
constexpr const char* kAcceptButton = "bOK";

constexpr int16_t kFieldTextLength = 31;
constexpr int16_t kCriterionTextLength = 255;
constexpr uint16_t kFieldListFlags =
    kSortStructureRows | kNoSubtableFields | kWithBlobFields | kWithCustomTitles;
// The formula editor's mode for a formula that is evaluated for each record of the table.
constexpr int16_t kRecordFormulaMode = 3;

// The direction mark: a triangle in the 16 pixels that end 5 pixels before the row's right edge,
// pointing up for ascending. A click there turns the criterion round.
constexpr int16_t kMarkWidth = 16;
constexpr int16_t kMarkRightMargin = 5;
constexpr int16_t kMarkHalfWidth = 4;

// The type of the documents that sort formulas are loaded from and saved into.
constexpr FourCharCode kFormulaFileType = "TFRM"_code;

// The row's item keeps whether its criterion ascends as its value.
constexpr int32_t kAscendingRow = 1;

// Indexed fields are bold, but for the types whose index does not order the whole value.
bool IsIndexedFace(const FieldDescriptor& field) {
    switch (field.type) {
        case FieldType::Text:
        case FieldType::Picture:
        case FieldType::Subtable:
        case FieldType::Blob: return false;
        default: return field.Has(kFieldIndexed);
    }
}

TableNumber CriterionTable(const SortCriterion& criterion, TableNumber table) {
    return criterion.table != 0 ? criterion.table : table;
}

const FieldArray& CriterionFields(const SortCriterion& criterion, TableNumber table) {
    return TableFields(CriterionTable(criterion, table));
}

// "[Table]Field" under the custom titles, or the formula's text.
std::string CriterionText(const SortCriterion& criterion, TableNumber table) {
    if (criterion.formula) {
        return DetokenizeCode(*criterion.formula, &TableFields(table))
            .substr(0, kCriterionTextLength);
    }
    const FieldArray& fields = CriterionFields(criterion, table);
    return "[" + std::string(GetTableTitle(fields).View()) + "]" +
           std::string(GetFieldTitle(fields, criterion.field).View());
}

void DrawDirectionMark(const Rect& row, bool ascending) {
    const int centre = row.right - kMarkRightMargin - kMarkWidth / 2;
    const int middle = (row.top + row.bottom) / 2;
    for (int step = 0; step <= kMarkHalfWidth; ++step) {
        const int v =
            ascending ? middle - kMarkHalfWidth / 2 + step : middle + kMarkHalfWidth / 2 - step;
        toolbox::MoveTo(centre - step, v);
        toolbox::LineTo(centre + step, v);
    }
}

void DrawCriterionRow(const HierListDrawRecord& draw) {
    if (draw.item == nullptr) return;
    // A row that draws itself paints its own highlight.
    if (draw.selected && draw.list->active) {
        HiliteHierListRow(draw.list, draw.list->selectedRow, RowHighlight::On);
        SetLookRoleForeColor(kHighlightedTextRole, CurrentLookDrawer);
    }
    const int markLeft = draw.textRect.right - kMarkRightMargin - kMarkWidth;
    toolbox::MoveTo(draw.textStart.h, draw.textStart.v);
    toolbox::DrawString(
        looks::FitWithEllipsis(draw.item->text.View(), markLeft - draw.textStart.h));
    DrawDirectionMark(draw.textRect, draw.item->value == kAscendingRow);
}

// The hierarchical lists outlive the dialog's window, which draws them until it closes: as a base
// before the controller they are destroyed after it.
struct OrderByLists {
    OrderByLists() {
        InitHierList(&fields, PresetSelection::No, kFieldTextLength);
        InitHierList(&criteria, PresetSelection::No, kCriterionTextLength);
    }
    ~OrderByLists() {
        DisposeHierList(&criteria);
        DisposeHierList(&fields);
    }
    OrderByLists(const OrderByLists&) = delete;
    OrderByLists& operator=(const OrderByLists&) = delete;

    HierList fields;
    HierList criteria;
};

class OrderByDialog : private OrderByLists, public DialogController {
public:
    explicit OrderByDialog(TableNumber table)
        : DialogController(kOrderByForm),
          table_(table),
          sorted_(TableStateOf(table).sortCriteria.criteria) {}

    void OnLoad() override {
        FillStructureHierList(&TableFields(table_), StructureListKind::FieldList, kFieldListFlags,
                              fields);
        RebuildCriteriaRows();
        BindLists();
    }

    void OnOpened() override { UpdateButtons(); }

    int32_t OnObjectEvent(int16_t, PStringView object, bool cancelled, bool& done) override {
        // The sort button is disabled without criteria, and Return does not sort by nothing.
        if (done && !cancelled && sorted_.empty()) done = false;
        if (done) return cancelled ? 0 : 1;
        if (std::exchange(editPending_, false)) EditSelectedCriterion();
        if (NameEqualsCString(object, kAddFieldButton)) {
            if (AddSelectedField(0)) SelectNextField();
        } else if (NameEqualsCString(object, kRemoveButton)) {
            RemoveSelectedCriterion();
        } else if (NameEqualsCString(object, kRemoveAllButton)) {
            sorted_.clear();
        } else if (NameEqualsCString(object, kAddFormulaButton)) {
            AddFormulaCriterion();
        } else if (NameEqualsCString(object, kEditButton)) {
            EditSelectedCriterion();
        }
        Refresh();
        return 0;
    }

    bool OnFormEvent(EventRecord& event, PStringView object, FormEvent formEvent,
                     int32_t extra) override {
        const bool handled = DialogController::OnFormEvent(event, object, formEvent, extra);
        ListAction action;
        if (DispatchObjectEvent(event, object, formEvent, kFieldsList, kCriteriaList, action)) {
            // The list does not also take the key that removed its row.
            if (formEvent == FormEvent::Key) dialog_->formWindow->pendingKey = 0;
            ApplyListAction(action);
            RefreshNow();
        } else if (NameEqualsCString(object, kCriteriaList)) {
            if (formEvent == FormEvent::Click && event.what == EventKind::MouseDown &&
                ToggleDirectionAt(event.where)) {
                RefreshNow();
            }
            if (formEvent == FormEvent::DoubleClick) editPending_ = true;
        }
        return handled;
    }

private:
    void ApplyListAction(const ListAction& action) {
        if (action.action == kRemoveElement) return RemoveSelectedCriterion();
        if (action.action == kAddElement) return static_cast<void>(AddSelectedField(0));
        const int dropRow = DropRow();
        if (!action.inDestination) return static_cast<void>(AddSelectedField(dropRow));
        MoveSelectedCriterionTo(dropRow);
    }

    // The row of the criteria list under the drop, 0 below the last row.
    int DropRow() const {
        const FormWindow& window = *dialog_->formWindow;
        const int row = window.dropTargetRow;
        return row >= 1 && row <= std::ssize(sorted_) ? row : 0;
    }

    int SelectedCriterion() const {
        const HierListItem* item = GetSelectedHierListItem(const_cast<HierList*>(&criteria));
        if (item == nullptr) return -1;
        const int index = item->reference - 1;
        return index >= 0 && index < std::ssize(sorted_) ? index : -1;
    }

    // Before row `row` (from 1), or after the last for 0 and below. Refused, silently, for a full
    // list, a subtable's field or a type that does not sort.
    bool AddSelectedField(int row) {
        const HierListItem* item = GetSelectedHierListItem(&fields);
        if (item == nullptr) return false;
        const FieldArray* owner = FieldListItemFields(*item);
        if (owner == nullptr || owner->tableNumber == 0) return false;
        SortCriterion criterion{.field = static_cast<FieldNumber>(item->reference)};
        if (owner->tableNumber != table_) criterion.table = owner->tableNumber;
        return InsertCriterion(std::move(criterion), row);
    }

    bool InsertCriterion(SortCriterion criterion, int row) {
        if (!AddSortCriterion(table_, std::move(criterion))) return false;
        if (row >= 1 && row < std::ssize(sorted_)) {
            std::rotate(sorted_.begin() + (row - 1), sorted_.end() - 1, sorted_.end());
        }
        return true;
    }

    // The field list's selection moves down a row after a field was added, or to none after its
    // last row.
    void SelectNextField() {
        HierListItem* below = GetHierListItemBelowSelection(&fields);
        if (below == nullptr) fields.selectedRow = 0;
        (void)SelectHierListItem(&fields, below, ExpandSelected::No, kAlwaysScroll);
        MarkHierListChanged(&fields);
    }

    void RemoveSelectedCriterion() {
        const int index = SelectedCriterion();
        if (index >= 0) sorted_.erase(sorted_.begin() + index);
    }

    void MoveSelectedCriterionTo(int row) {
        const int from = SelectedCriterion();
        if (from < 0) return;
        SortCriterion moved = std::move(sorted_[from]);
        sorted_.erase(sorted_.begin() + from);
        const int to = row >= 1 ? std::min<int>(row - 1, std::ssize(sorted_)) : std::ssize(sorted_);
        sorted_.insert(sorted_.begin() + to, std::move(moved));
    }

    // Turns round the criterion whose direction mark is under the point.
    bool ToggleDirectionAt(Point global) {
        Point local;
        {
            const ScopedPort port(dialog_->formWindow->window);
            local = toolbox::GlobalToLocal(global);
        }
        const int markRight = criteria.content.right - kMarkRightMargin;
        if (local.h < markRight - kMarkWidth || local.h >= markRight) return false;
        const HierListItem* item =
            HierListRowItem(&criteria, HierListRowAtPoint(&criteria, local, nullptr));
        const int index = item != nullptr ? item->reference - 1 : -1;
        if (index < 0 || index >= std::ssize(sorted_)) return false;
        SortCriterion& criterion = sorted_[index];
        criterion.direction = criterion.direction == SortDirection::Ascending
                                  ? SortDirection::Descending
                                  : SortDirection::Ascending;
        return true;
    }

    // The criterion as a formula: its own, or one that names its field.
    MethodCode FormulaFromCriterion(const SortCriterion& criterion) const {
        if (criterion.formula) return *criterion.formula;
        MethodCode code;
        if (criterion.field <= 0) return code;
        Token field{.kind = TokenKind::Field};
        field.field =
            FieldToken::Of(criterion.table != 0 ? criterion.table : table_, criterion.field);
        (void)AppendToken(code, field);
        return code;
    }

    // A formula that is a field of this table or a related one, and nothing else, is kept as that
    // field, which sorts through its index and shows as a field.
    SortCriterion CriterionFromFormula(MethodCode code, SortDirection direction) const {
        const std::vector<Token> tokens = ReadTokens(code);
        if (tokens.size() == 1 && tokens[0].kind == TokenKind::Field &&
            !tokens[0].field.IsSubfield() && tokens[0].field.field > 0) {
            const TableNumber table = tokens[0].field.table;
            return {.direction = direction,
                    .table = table == table_ || table == 0 ? TableNumber{0} : table,
                    .field = tokens[0].field.field};
        }
        return {.direction = direction,
                .formula = std::make_shared<const MethodCode>(std::move(code))};
    }

    // Runs the formula editor on the code; none when the user cancelled.
    std::optional<MethodCode> EditFormula(const MethodCode& start) const {
        const OwnedHandle formula(NewHandleFrom(start.ToBlock()));
        if (formula == nullptr) return std::nullopt;
        if (!RunFormulaEditor(&TableFields(table_), formula.get(), kRecordFormulaMode, 0,
                              FormulaFiles::LoadAndSave, kFormulaFileType)) {
            return std::nullopt;
        }
        return MethodCode::FromBlock(HandleBytes(formula.get()));
    }

    void AddFormulaCriterion() {
        std::optional<MethodCode> code = EditFormula(MethodCode());
        if (!code || code->IsEmpty()) return;
        (void)InsertCriterion(CriterionFromFormula(std::move(*code), SortDirection::Ascending), 0);
    }

    // A criterion whose formula is cleared is removed.
    void EditSelectedCriterion() {
        const int index = SelectedCriterion();
        if (index < 0) return;
        std::optional<MethodCode> code = EditFormula(FormulaFromCriterion(sorted_[index]));
        if (!code) return;
        if (code->IsEmpty()) {
            sorted_.erase(sorted_.begin() + index);
            return;
        }
        SortCriterion edited = CriterionFromFormula(std::move(*code), sorted_[index].direction);
        const FieldDescriptor* field =
            edited.formula ? nullptr : FindField(CriterionTable(edited, table_), edited.field);
        if (edited.formula || (field != nullptr && IsKeyFieldType(field->type))) {
            sorted_[index] = std::move(edited);
        }
    }

    void RebuildCriteriaRows() {
        const int selected = SelectedCriterion();
        ClearHierList(&criteria);
        HierListItem* last = nullptr;
        for (size_t index = 0; index < sorted_.size(); ++index) {
            const SortCriterion& criterion = sorted_[index];
            const std::string text = CriterionText(criterion, table_);
            HierItemFields row{
                .text = text,
                .value = criterion.direction == SortDirection::Ascending ? kAscendingRow : 0,
                .drawProc = DrawCriterionRow};
            const FieldDescriptor* field =
                criterion.formula ? nullptr
                                  : FindField(CriterionTable(criterion, table_), criterion.field);
            if (field != nullptr && IsIndexedFace(*field)) row.textFace = kBoldFace;
            HierListItem* item = AppendHierListItem(&criteria, row, criteria.firstItem, last);
            if (item == nullptr) break;
            item->reference = static_cast<int32_t>(index) + 1;
        }
        MarkHierListChanged(&criteria);
        if (selected >= 0 && selected < std::ssize(sorted_)) {
            (void)SelectHierListItem(&criteria, HierListRowItem(&criteria, selected + 1),
                                     ExpandSelected::No, kAlwaysScroll);
        }
    }

    void UpdateButtons() {
        const bool rowSelected = SelectedCriterion() >= 0;
        EnableObject(kEditButton, AvailableIf(rowSelected));
        EnableObject(kRemoveButton, AvailableIf(rowSelected));
        EnableObject(kRemoveAllButton, AvailableIf(!sorted_.empty()));
        EnableObject(kAcceptButton, AvailableIf(!sorted_.empty()));
    }

    // A round ends by drawing what changed; an event inside one draws it at once.
    void Refresh() {
        RebuildCriteriaRows();
        UpdateButtons();
        BindLists();
    }

    void RefreshNow() {
        Refresh();
        RedrawChangedDialogObjects(*dialog_);
    }

    // Storing a list in its variable again is what has the form draw it again.
    void BindLists() {
        SetDialogVariableLong(*dialog_, kFieldsList, HierListReference(&fields));
        SetDialogVariableLong(*dialog_, kCriteriaList, HierListReference(&criteria));
    }

    const TableNumber table_;
    std::vector<SortCriterion>& sorted_;
    bool editPending_ = false;
};

}  // namespace

bool RunOrderByDialog(TableNumber table) {
    if (!IsTableNumber(table)) return false;
    if (!DialogCanBeAnswered()) {
        RaiseNotAvailable();
        return false;
    }
    OrderByDialog dialog(table);
    return dialog.DoModal() != 0;
}

}  // namespace kz
