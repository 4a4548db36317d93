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
// A process that serves a browser gets the "Search On Web" form instead: six rows of pop-ups for
// the field, the comparison and the conjunction, each with a value, checked in the same way.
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
#include "editors/query_editors.h"
#include "editors/table_titles.h"
#include "forms/dialogs/dialog_controller.h"
#include "forms/dialogs/dialog_objects.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/drawing/field_values.h"
#include "foundation/window/dialog_arrays.h"
#include "language/alerts.h"
#include "language/errors.h"
#include "language/formats/date_formats.h"
#include "language/formats/number_formats.h"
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
constexpr size_t kLongestValueText = 80;
constexpr uint16_t kFieldListFlags = kSortStructureRows | kNoSubtableFields | kWithCustomTitles;

struct Choice {
    int32_t code;
    const char* text;
};
constexpr Choice kOperators[] = {
    {static_cast<int32_t>(QueryOperator::Equal), "is equal to"},
    {static_cast<int32_t>(QueryOperator::NotEqual), "is not equal to"},
    {static_cast<int32_t>(QueryOperator::Greater), "is greater than"},
    {static_cast<int32_t>(QueryOperator::GreaterOrEqual), "is greater than or equal to"},
    {static_cast<int32_t>(QueryOperator::Less), "is less than"},
    {static_cast<int32_t>(QueryOperator::LessOrEqual), "is less than or equal to"},
    {static_cast<int32_t>(QueryOperator::Contains), "contains"},
    {static_cast<int32_t>(QueryOperator::DoesNotContain), "does not contain"},
};
constexpr Choice kConjunctions[] = {
    {static_cast<int32_t>(QueryConjunction::And), "And"},
    {static_cast<int32_t>(QueryConjunction::Or), "Or"},
    {static_cast<int32_t>(QueryConjunction::Except), "Except"},
};

const char* ChoiceText(std::span<const Choice> choices, int32_t code) {
    for (const Choice& choice : choices)
        if (choice.code == code) return choice.text;
    return "";
}

// Digits with one sign before them and one decimal separator among them, and nothing else: the
// lenient reading of numbers would take "2x" for 2.
bool IsNumberText(std::string_view text) {
    size_t at = 0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    bool digits = false;
    bool separator = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if ((c == '.' || c == ',') && !separator) {
            separator = true;
        } else {
            return false;
        }
    }
    return digits;
}

// The value in the field's type, or none when the text does not read as one.
std::optional<FieldValue> TextToQueryValue(FieldType type, std::string_view text) {
    using enum FieldType;
    switch (type) {
        case Alpha:
        case Text: return PString80(text.substr(0, kLongestValueText));
        case Real: {
            double number = 0;
            if (!IsNumberText(text) || !TextToReal(text, number)) return std::nullopt;
            return number;
        }
        case Date: {
            kz::Date date;
            if (!TextToDate(text, date)) return std::nullopt;
            return date;
        }
        case Boolean: return TextToBoolean(text);
        case Integer:
        case Longint: {
            double number = 0;
            if (!IsNumberText(text) || !TextToReal(text, number) ||
                number != static_cast<int32_t>(number))
                return std::nullopt;
            return PStringToLong(PString255(text.substr(0, kMaxPStringLength)));
        }
        case Time: {
            int32_t seconds = 0;
            if (!TextToTime(text, seconds)) return std::nullopt;
            return seconds;
        }
        default: return std::nullopt;
    }
}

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

void FillChoices(HierList& list, std::span<const Choice> choices) {
    HierListItem* last = nullptr;
    for (const Choice& choice : choices) {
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
        FillChoices(operators, kOperators);
        FillChoices(conjunctions, kConjunctions);
        (void)SelectHierListItem(&conjunctions, HierListRowItem(&conjunctions, 1),
                                 ExpandSelected::No, kAlwaysScroll);
        RebuildLineRows();
        BindLists();
    }

    void OnOpened() override { UpdateButtons(); }

    int32_t OnObjectEvent(int16_t, PStringView object, bool cancelled, bool& done) override {
        if (done && !cancelled) {
            // A line composed but not added yet is the last one.
            if (LineIsComposed() && !AddComposedLine()) done = false;
            if (lines_.empty()) done = false;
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
        std::optional<FieldValue> value = TextToQueryValue(descriptor.type, text.View());
        if (!value) {
            ShowAttentionAlert(PString255("\"" + std::string(text.View()) +
                                          "\" is not a value of " +
                                          std::string(descriptor.name.View()) + "."));
            return std::nullopt;
        }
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
        std::string text = ChoiceText(kConjunctions, static_cast<int32_t>(line.conjunction));
        if (!text.empty()) text += ' ';
        if (line.table != 0) text += "[" + std::string(GetTableTitle(ownerFields).View()) + "]";
        text += std::string(GetFieldTitle(ownerFields, line.field).View());
        text += std::string(" ") + ChoiceText(kOperators, static_cast<int32_t>(line.comparison));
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

constexpr const char* kWebSearchForm = "Search On Web";
constexpr int kWebRows = 6;
// Row n's objects are these names followed by n.
constexpr const char* kWebField = "field";
constexpr const char* kWebOperator = "comp";
constexpr const char* kWebConjunction = "logic";
constexpr const char* kWebValue = "val";

// The fields that a browser can search by a typed value.
bool IsWebSearchable(const FieldDescriptor& field) {
    using enum FieldType;
    return field.type != Picture && field.type != Subtable && field.type != Blob &&
           !field.Has(kFieldInvisible);
}

std::string RowName(const char* base, int row) {
    return base + std::to_string(row);
}

// Each pop-up's first element is empty, for a row left out; the element chosen is 1 when none is.
class WebQueryDialog : public DialogController {
public:
    explicit WebQueryDialog(TableNumber table) : DialogController(kWebSearchForm), table_(table) {
        const FieldArray& fields = TableFields(table);
        for (FieldNumber field = 1; field <= fields.FieldCount(); ++field)
            if (IsWebSearchable(fields.Field(field))) searchable_.push_back(field);
    }

    void OnLoad() override {
        for (int row = 1; row <= kWebRows; ++row) {
            FillPopUp(RowName(kWebField, row), FieldTitles());
            FillPopUp(RowName(kWebOperator, row), ChoiceTexts(kOperators));
            FillPopUp(RowName(kWebConjunction, row), ChoiceTexts(kConjunctions));
        }
    }

    // An accepted form with a value that its field does not read stays open.
    int32_t OnObjectEvent(int16_t, PStringView, bool cancelled, bool& done) override {
        if (!done || cancelled) return 0;
        lines_.clear();
        for (int row = 1; row <= kWebRows; ++row) {
            if (!ReadRow(row)) {
                done = false;
                return 0;
            }
        }
        return 1;
    }

    AcceptedQuery Accepted() const { return {lines_, QueryScope::Table}; }

private:
    std::vector<std::string> FieldTitles() const {
        std::vector<std::string> titles;
        for (const FieldNumber field : searchable_)
            titles.emplace_back(GetFieldTitle(TableFields(table_), field).View());
        return titles;
    }

    static std::vector<std::string> ChoiceTexts(std::span<const Choice> choices) {
        std::vector<std::string> texts;
        for (const Choice& choice : choices) texts.emplace_back(choice.text);
        return texts;
    }

    void FillPopUp(const std::string& name, const std::vector<std::string>& texts) {
        const PString31 variable(name);
        SetDialogTextArrayEmpty(*dialog_, variable);
        SetDialogArrayText(*dialog_, variable, -1, PStringView());
        for (const std::string& text : texts)
            SetDialogArrayText(*dialog_, variable, -1, PString255(text).View());
        SetDialogVariableLong(*dialog_, variable, 1);
    }

    // The element chosen after the empty one: 0 for none.
    int32_t Chosen(const char* base, int row) {
        return GetDialogVariableLong(*dialog_, PString31(RowName(base, row))) - 1;
    }

    // And when none is chosen.
    QueryConjunction ChosenConjunction(int row) {
        const int32_t chosen = Chosen(kWebConjunction, row);
        if (chosen < 1 || chosen > std::ssize(kConjunctions)) return QueryConjunction::And;
        return static_cast<QueryConjunction>(kConjunctions[chosen - 1].code);
    }

    // A row without a field or a comparison is left out; false, with a word to the user, for a
    // value that its field does not read.
    bool ReadRow(int row) {
        const int32_t field = Chosen(kWebField, row);
        const int32_t comparison = Chosen(kWebOperator, row);
        if (field < 1 || field > std::ssize(searchable_) || comparison < 1 ||
            comparison > std::ssize(kOperators))
            return true;
        const FieldNumber number = searchable_[static_cast<size_t>(field - 1)];
        const FieldDescriptor& descriptor = TableFields(table_).Field(number);
        const PString255 text = GetObjectText(PString31(RowName(kWebValue, row)));
        std::optional<FieldValue> value = TextToQueryValue(descriptor.type, text.View());
        if (!value) {
            ShowAttentionAlert(PString255("\"" + std::string(text.View()) +
                                          "\" is not a value of " +
                                          std::string(descriptor.name.View()) + "."));
            return false;
        }
        QueryLine line{.field = number,
                       .comparison = static_cast<QueryOperator>(kOperators[comparison - 1].code),
                       .value = *std::move(value)};
        if (!lines_.empty()) line.conjunction = ChosenConjunction(row);
        lines_.push_back(std::move(line));
        return true;
    }

    const TableNumber table_;
    std::vector<FieldNumber> searchable_;
    std::vector<QueryLine> lines_;
};

}  // namespace

std::optional<AcceptedQuery> RunQueryEditor(TableNumber table,
                                            const std::vector<QueryLine>& start) {
    if (!IsTableNumber(table)) return std::nullopt;
    if (!DialogCanBeAnswered()) {
        RaiseNotAvailable();
        return std::nullopt;
    }
    if (ServesBrowser()) {
        WebQueryDialog form(table);
        if (form.DoModal() == 0) return std::nullopt;
        return form.Accepted();
    }
    QueryDialog dialog(table, start);
    if (dialog.DoModal() == 0) return std::nullopt;
    return dialog.Accepted();
}

}  // namespace kz
