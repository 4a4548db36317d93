// The "Search Form" dialog: the searched table's fields (and those of the tables it relates to),
// the comparison operators and the conjunctions on the left, the value typed below them, and the
// lines of the query on the right. The user composes a line from the three lists and the value,
// adds it or inserts it before the line selected, and accepts the lines; the caller runs the
// search, in the whole table or, by the second search button, in its current selection. The lines
// can be saved to a search file and loaded from one. A value is read in the type of its field when
// the line is added, and a value that the type cannot read is refused there, so that no search runs
// on a number typed as "12a"; so is a field of a table that no relation leads to from the table
// searched.
//
// A process that serves a browser gets the form of web_query_form.h instead.
//
// The lines list shows one row for each line, in the same order: row n is line n - 1. Every
// change goes through RebuildLineRows, which keeps it so.
#include <optional>
#include <string>
#include <vector>

#include "db/engine/queries/query.h"
#include "db/engine/queries/relation_paths.h"
#include "db/files/fields.h"
#include "db/files/structure.h"
#include "debugger/structure_hier_list.h"
#include "editors/document_paths.h"
#include "editors/query/query_file.h"
#include "editors/query/query_values.h"
#include "editors/query/web_query_form.h"
#include "editors/query_editors.h"
#include "editors/table_titles.h"
#include "forms/dialogs/dialog_controller.h"
#include "forms/dialogs/dialog_objects.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/drawing/field_values.h"
#include "forms/form_object.h"
#include "forms/runtime/windows/form_window.h"
#include "language/alerts.h"
#include "language/errors.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/standard_file.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {
namespace {

constexpr const char* kSearchForm = "Search Form";
constexpr const char* kFieldsList = "lfields";
constexpr const char* kOperatorsList = "lcomp";
constexpr const char* kConjunctionsList = "llogic";
constexpr const char* kValueEntry = "rechval";
constexpr const char* kLinesList = "sfields";
constexpr const char* kAddButton = "badd";
constexpr const char* kInsertButton = "bins";
constexpr const char* kSelectionSearchButton = "bOK2";
constexpr const char* kDeleteButton = "bdel";
constexpr const char* kClearButton = "bClearAll";
constexpr const char* kLoadButton = "bload";
constexpr const char* kSaveButton = "bsave";

constexpr int16_t kFieldTextLength = 31;
constexpr int16_t kLineTextLength = 255;
constexpr uint16_t kFieldListFlags = kSortStructureRows | kNoSubtableFields | kWithCustomTitles;

// The hierarchical lists outlive the dialog's window, which draws them until it closes: as a base
// before the controller they are destroyed after it.
struct QueryLists {
    QueryLists() {
        InitHierList(&fields, PresetSelection::No, kFieldTextLength);
        InitHierList(&operators, PresetSelection::No, kLineTextLength);
        InitHierList(&conjunctions, PresetSelection::No, kLineTextLength);
        InitHierList(&lines, PresetSelection::No, kLineTextLength);
    }
    ~QueryLists() {
        DisposeHierList(&lines);
        DisposeHierList(&conjunctions);
        DisposeHierList(&operators);
        DisposeHierList(&fields);
    }
    QueryLists(const QueryLists&) = delete;
    QueryLists& operator=(const QueryLists&) = delete;

    HierList fields;
    HierList operators;
    HierList conjunctions;
    HierList lines;
};

void FillChoices(HierList& list, std::span<const QueryChoice> choices) {
    HierListItem* last = nullptr;
    for (const QueryChoice& choice : choices) {
        const PString255 text(choice.text);
        HierListItem* item = AppendHierListItem(&list, {.text = text}, list.firstItem, last);
        if (item == nullptr) return;
        item->reference = choice.code;
    }
    MarkHierListChanged(&list);
}

class QueryDialog : private QueryLists, public DialogController {
public:
    QueryDialog(TableNumber table, std::vector<QueryLine> start)
        : DialogController(kSearchForm), table_(table), lines_(std::move(start)) {}

    void OnLoad() override {
        FillStructureHierList(&TableFields(table_), StructureListKind::FieldList, kFieldListFlags,
                              fields);
        FillChoices(operators, kQueryOperators);
        FillChoices(conjunctions, kQueryConjunctions);
        (void)SelectHierListItem(&conjunctions, HierListRowItem(&conjunctions, 1),
                                 ExpandSelected::No, kAlwaysScroll);
        RebuildLineRows();
        BindLists();
    }

    void OnOpened() override { UpdateButtons(); }

    int32_t OnObjectEvent(int16_t, PStringView object, bool cancelled, bool& done) override {
        if (done && !cancelled && ReturnInValueEntry()) {
            done = false;
            if (AddComposedLine()) GotoDialogObject(*dialog_, kFieldsList);
            Refresh();
            return 0;
        }
        if (done && !cancelled) {
            // A line composed but not added yet is the last one; before any line is added, the
            // one that the lists show is the line, and without a field the user is told to choose.
            if ((LineIsComposed() || lines_.empty()) && !AddComposedLine()) done = false;
            scope_ = NameEqualsCString(object, kSelectionSearchButton) ? QueryScope::Selection
                                                                       : QueryScope::Table;
        }
        if (done) return cancelled ? 0 : 1;
        if (NameEqualsCString(object, kAddButton)) {
            (void)AddComposedLine();
        } else if (NameEqualsCString(object, kInsertButton)) {
            (void)InsertComposedLine();
        } else if (NameEqualsCString(object, kDeleteButton)) {
            DeleteSelectedLine();
        } else if (NameEqualsCString(object, kClearButton)) {
            lines_.clear();
        } else if (NameEqualsCString(object, kLoadButton)) {
            LoadLines();
        } else if (NameEqualsCString(object, kSaveButton)) {
            SaveLines();
        }
        Refresh();
        return 0;
    }

    bool OnFormEvent(EventRecord& event, PStringView object, FormEvent formEvent,
                     int32_t extra) override {
        if (formEvent == FormEvent::Click &&
            (NameEqualsCString(object, kFieldsList) || NameEqualsCString(object, kOperatorsList))) {
            composing_ = true;
        }
        return DialogController::OnFormEvent(event, object, formEvent, extra);
    }

    AcceptedQuery Accepted() const { return {lines_, scope_}; }

private:
    // Return typed in the value entry adds the line composed, as the Add button does, and goes
    // back to the fields for the next line; anywhere else it searches.
    bool ReturnInValueEntry() const {
        const EventRecord& event = LastDialogEvent;
        if (event.what != EventKind::KeyDown && event.what != EventKind::AutoKey) return false;
        if (event.Character() != key::kReturn) return false;
        const Handle entered = dialog_->formWindow->previousEntryObject;
        return entered != nullptr && ObjectOf(entered).kind == FormObjectKind::Active &&
               NameEqualsCString(ObjectAs<ActiveObject>(entered).variableName, kValueEntry);
    }

    // The lists keep a selection of their own, so a line counts as composed only once the user
    // chose in them since the last line was added.
    bool LineIsComposed() {
        return composing_ && GetSelectedHierListItem(&fields) != nullptr &&
               GetSelectedHierListItem(&operators) != nullptr;
    }

    bool AddComposedLine() { return PlaceComposedLine(lines_.size()); }

    // Before the line selected; at the end when none is.
    bool InsertComposedLine() {
        const int selected = SelectedLine();
        return PlaceComposedLine(selected < 0 ? lines_.size() : static_cast<size_t>(selected));
    }

    // The first line has no conjunction: one put before it gives it the conjunction chosen.
    bool PlaceComposedLine(size_t index) {
        std::optional<QueryLine> line = ComposedLine();
        if (!line) return false;
        if (index > 0) line->conjunction = SelectedConjunction();
        if (index == 0 && !lines_.empty()) lines_.front().conjunction = SelectedConjunction();
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), *std::move(line));
        composing_ = false;
        fields.selectedRow = 0;
        (void)SelectHierListItem(&fields, nullptr, ExpandSelected::No, kAlwaysScroll);
        SetDialogVariableString(*dialog_, kValueEntry, PStringView());
        return true;
    }

    // None, with a word to the user, without a field and an operator, with a field that no
    // relation leads to, or with a value that the field's type does not read.
    std::optional<QueryLine> ComposedLine() {
        const HierListItem* fieldItem = GetSelectedHierListItem(&fields);
        const HierListItem* operatorItem = GetSelectedHierListItem(&operators);
        const FieldArray* owner = fieldItem != nullptr ? FieldListItemFields(*fieldItem) : nullptr;
        if (owner == nullptr || owner->tableNumber == 0 || operatorItem == nullptr) {
            ShowAttentionAlert(PString255("Choose a field and a comparison first."));
            return std::nullopt;
        }
        if (!FindRelationPath(owner->tableNumber, table_)) {
            ShowAttentionAlert(PString255("No relation leads from " +
                                          std::string(GetTableTitle(*owner).View()) + " to " +
                                          std::string(GetTableTitle(TableFields(table_)).View()) +
                                          ", so its fields cannot be searched here."));
            return std::nullopt;
        }
        const FieldNumber field = static_cast<FieldNumber>(fieldItem->reference);
        const FieldDescriptor& descriptor = owner->Field(field);
        const PString255 text = GetObjectText(kValueEntry);
        std::optional<FieldValue> value = ReadQueryValue(descriptor, text.View());
        if (!value) return std::nullopt;
        return QueryLine{
            .table = owner->tableNumber == table_ ? TableNumber{0} : owner->tableNumber,
            .field = field,
            .comparison = static_cast<QueryOperator>(operatorItem->reference),
            .value = *std::move(value)};
    }

    // A file that cannot be read leaves the lines as they were.
    void LoadLines() {
        const FourCharCode types[] = {kQueryFileType};
        const StandardFileReply reply = TbSFGetFile("Open a search:", types);
        if (!reply.good) return;
        const ResultOr<std::string> path = HostPathOfSpec(reply.file);
        const ResultCode code = path.Ok() ? LoadQueryFile(path.value, lines_) : path.code;
        if (code != kNoError) ReportFileError("could not be opened", reply.file.name, code);
    }

    void SaveLines() {
        if (LineIsComposed() && !AddComposedLine()) return;
        const StandardFileReply reply = TbSFPutFile("Save the search as:", "Search.fnd");
        if (!reply.good) return;
        const ResultOr<std::string> path = HostPathOfSpec(reply.file);
        const ResultCode code = path.Ok() ? SaveQueryFile(path.value, table_, lines_) : path.code;
        if (code != kNoError) ReportFileError("could not be saved", reply.file.name, code);
    }

    static void ReportFileError(const char* what, PStringView name, ResultCode code) {
        ShowAttentionAlert(PString255("The search \"" + std::string(name) + "\" " + what +
                                      " (error " + std::to_string(code) + ")."));
    }

    QueryConjunction SelectedConjunction() {
        const HierListItem* item = GetSelectedHierListItem(&conjunctions);
        return item != nullptr ? static_cast<QueryConjunction>(item->reference)
                               : QueryConjunction::And;
    }

    int SelectedLine() {
        const HierListItem* item = GetSelectedHierListItem(&lines);
        if (item == nullptr) return -1;
        const int index = item->reference - 1;
        return index >= 0 && index < std::ssize(lines_) ? index : -1;
    }

    // The line after keeps its conjunction, but a first line has none.
    void DeleteSelectedLine() {
        const int index = SelectedLine();
        if (index < 0) return;
        lines_.erase(lines_.begin() + index);
        if (!lines_.empty()) lines_.front().conjunction = QueryConjunction::None;
    }

    std::string LineText(const QueryLine& line) const {
        const TableNumber owner = line.table != 0 ? line.table : table_;
        const FieldArray& ownerFields = TableFields(owner);
        std::string text =
            QueryChoiceText(kQueryConjunctions, static_cast<int32_t>(line.conjunction));
        if (!text.empty()) text += ' ';
        if (line.table != 0) text += "[" + std::string(GetTableTitle(ownerFields).View()) + "]";
        text += std::string(GetFieldTitle(ownerFields, line.field).View());
        text += std::string(" ") +
                QueryChoiceText(kQueryOperators, static_cast<int32_t>(line.comparison));
        text += " " + FieldValueDisplayText(line.value, ownerFields.Field(line.field).type, {});
        return text.substr(0, kLineTextLength);
    }

    void RebuildLineRows() {
        const int selected = SelectedLine();
        ClearHierList(&lines);
        HierListItem* last = nullptr;
        for (size_t index = 0; index < lines_.size(); ++index) {
            const std::string text = LineText(lines_[index]);
            const PString255 row(text);
            HierListItem* item = AppendHierListItem(&lines, {.text = row}, lines.firstItem, last);
            if (item == nullptr) break;
            item->reference = static_cast<int32_t>(index) + 1;
        }
        MarkHierListChanged(&lines);
        if (selected >= 0 && selected < std::ssize(lines_)) {
            (void)SelectHierListItem(&lines, HierListRowItem(&lines, selected + 1),
                                     ExpandSelected::No, kAlwaysScroll);
        }
    }

    void UpdateButtons() {
        EnableObject(kDeleteButton, !lines_.empty());
        EnableObject(kClearButton, !lines_.empty());
        EnableObject(kInsertButton, SelectedLine() >= 0);
    }

    void Refresh() {
        RebuildLineRows();
        UpdateButtons();
        BindLists();
    }

    // Storing a list in its variable again is what has the form draw it again.
    void BindLists() {
        SetDialogVariableLong(*dialog_, kFieldsList, HierListReference(&fields));
        SetDialogVariableLong(*dialog_, kOperatorsList, HierListReference(&operators));
        SetDialogVariableLong(*dialog_, kConjunctionsList, HierListReference(&conjunctions));
        SetDialogVariableLong(*dialog_, kLinesList, HierListReference(&lines));
    }

    const TableNumber table_;
    std::vector<QueryLine> lines_;
    QueryScope scope_ = QueryScope::Table;
    bool composing_ = false;
};

}  // namespace

std::optional<AcceptedQuery> RunQueryEditor(TableNumber table,
                                            const std::vector<QueryLine>& start) {
    if (!IsTableNumber(table)) return std::nullopt;
    if (!DialogCanBeAnswered()) {
        RaiseNotAvailable();
        return std::nullopt;
    }
    if (ServesBrowser()) return WebQueryForm(table);
    QueryDialog dialog(table, start);
    if (dialog.DoModal() == 0) return std::nullopt;
    return dialog.Accepted();
}

}  // namespace kz
