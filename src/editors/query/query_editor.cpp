// The "Search Form" dialog. The lines of the search are shown on the right in four columns that
// scroll and select together (conjunction, field, comparison, value); the line selected there is
// the current line, and the objects on the left edit it in place: the field list (whose kind the
// "tListKind" pop-up chooses), the comparisons, the conjunction and the value. The value is typed,
// chosen from the field's choice list, or set by the True and False buttons of a boolean field.
// The caller runs the search, in the whole table or, by the second search button, in its current
// selection; both search buttons are dimmed until the first line has a field and a comparison.
//
// A value is read in its field's type when it is stored, and a text that the type cannot read is
// refused with a word to the user, so that no search runs on a number typed as "12a"; so is a
// field of a table that no relation leads to from the table searched.
//
// A process that serves a browser gets the form of web_query_form.h instead.
//
// Invariants: `current_` is 0 or the number of a line (lines count from 1, as the rows of the
// columns do); the columns hold one row for each line, in order, and every change of the lines
// goes through FillQueryLineLists, which keeps them so.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/engine/queries/query.h"
#include "db/engine/queries/relation_paths.h"
#include "db/files/fields.h"
#include "db/files/structure.h"
#include "debugger/structure_hier_list.h"
#include "editors/choice_lists/choice_lists.h"
#include "editors/document_paths.h"
#include "editors/query/query_file.h"
#include "editors/query/query_values.h"
#include "editors/query/web_query_form.h"
#include "editors/query_editors.h"
#include "editors/table_titles.h"
#include "forms/dialogs/dialog_controller.h"
#include "forms/dialogs/dialog_objects.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/form_object.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/resources.h"
#include "foundation/window/dialog_arrays.h"
#include "language/alerts.h"
#include "language/errors.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/standard_file.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {
namespace {

constexpr const char* kSearchForm = "Search Form";
constexpr const char* kListKindPopUp = "tListKind";
constexpr const char* kFieldsList = "lfields";
constexpr const char* kOperatorsList = "lcomp";
constexpr const char* kConjunctionPopUp = "llogic";
constexpr const char* kValueEntry = "rechval";
constexpr const char* kChoiceEntry = "enumrechval";
constexpr const char* kTrueButton = "xboolrechval1";
constexpr const char* kFalseButton = "xboolrechval2";
constexpr const char* kFieldColumn = "sfields";
constexpr const char* kConjunctionColumn = "slogic";
constexpr const char* kOperatorColumn = "scomp";
constexpr const char* kValueColumn = "sval";
constexpr const char* kColumns[] = {kFieldColumn, kConjunctionColumn, kOperatorColumn,
                                    kValueColumn};
constexpr const char* kAddButton = "badd";
constexpr const char* kInsertButton = "bins";
constexpr const char* kDeleteButton = "bdel";
constexpr const char* kClearButton = "bClearAll";
constexpr const char* kLoadButton = "bload";
constexpr const char* kSaveButton = "bsave";
constexpr const char* kSearchButton = "bOK";
constexpr const char* kSelectionSearchButton = "bOK2";

constexpr int16_t kFieldTextLength = 31;
constexpr int16_t kOperatorTextLength = 255;
constexpr size_t kChoiceTextLength = 35;
constexpr uint16_t kFieldListFlags = kSortStructureRows | kWithBlobFields | kWithCustomTitles;

constexpr int16_t kListKindTexts = 868;
constexpr int32_t kListKindCount = 3;
constexpr int16_t kDocumentNames = 31;
constexpr int16_t kProposedSearchName = 2;
constexpr RuntimeErrorItem kLoadErrorItem = 37;
constexpr RuntimeErrorItem kSaveErrorItem = 38;

constexpr int16_t kEditorMessages = 1141;
enum MessageItem : int16_t {
    kNoRelationBefore = 4,
    kNoRelationMiddle = 5,
    kNoRelationAfter = 6,
    kSubtableRefused = 7,
};

// For the life of the program, as the user left it.
StructureListKind RememberedListKind = StructureListKind::FieldList;

QueryLine BlankLine(QueryConjunction conjunction) {
    return QueryLine{.conjunction = conjunction};
}

// The hierarchical lists outlive the dialog's window, which draws them until it closes: as a base
// before the controller they are destroyed after it.
struct QueryLists {
    QueryLists() {
        InitHierList(&fields, PresetSelection::No, kFieldTextLength);
        InitHierList(&operators, PresetSelection::No, kOperatorTextLength);
    }
    ~QueryLists() {
        DisposeHierList(&operators);
        DisposeHierList(&fields);
    }
    QueryLists(const QueryLists&) = delete;
    QueryLists& operator=(const QueryLists&) = delete;

    HierList fields;
    HierList operators;
};

// The item of the field list that stands for field `field` of `owner`, in depth-first order.
HierListItem* FindFieldItem(HierListItem* chain, const FieldArray* owner, FieldNumber field) {
    for (HierListItem* item = chain; item != nullptr; item = item->next) {
        if (item->reference == field && FieldListItemFields(*item) == owner) return item;
        HierListItem* below =
            item->sublist != nullptr ? item->sublist->firstItem : item->firstChild;
        if (HierListItem* found = FindFieldItem(below, owner, field)) return found;
    }
    return nullptr;
}

// The subtable field of `parent` whose records `child` describes; 0 when there is none.
FieldNumber SubtableFieldOf(const FieldArray& parent, const FieldArray& child) {
    for (FieldNumber field = 1; field <= parent.FieldCount(); ++field)
        if (parent.Field(field).subtable.get() == &child) return field;
    return 0;
}

// Where a line's field is: its table or subtable and its number.
struct LineField {
    const FieldArray* fields = nullptr;
    FieldNumber number = 0;

    const FieldDescriptor* Descriptor() const {
        return fields != nullptr && number >= 1 && number <= fields->FieldCount()
                   ? &fields->Field(number)
                   : nullptr;
    }
};

class QueryEditor : private QueryLists, public DialogController {
public:
    QueryEditor(TableNumber table, std::vector<QueryLine> start, QueryScope asked)
        : DialogController(kSearchForm), table_(table), asked_(asked), lines_(std::move(start)) {
        if (lines_.empty()) lines_.push_back(BlankLine(QueryConjunction::None));
    }

    void OnLoad() override {
        FillListKindPopUp();
        FillFieldList();
        FillOperatorList();
        FillConjunctionPopUp();
        FillQueryLineLists();
        BindLists();
    }

    // Return searches as the search offered does.
    void OnOpened() override {
        if (asked_ == QueryScope::Selection)
            MakeDialogDefaultButton(*dialog_, kSelectionSearchButton);
        SelectQueryLine(1);
        UpdateQueryButtons();
    }

    int32_t OnObjectEvent(int16_t, PStringView object, bool cancelled, bool& done) override {
        if (!cancelled) ApplyListChoices();
        if (done && !cancelled && ReturnInValueEntry()) {
            done = false;
            GoToNextLine();
        } else if (done) {
            return Accept(object, cancelled, done);
        } else {
            ActOnObject(object);
        }
        UpdateQueryButtons();
        BindLists();
        return 0;
    }

    bool OnFormEvent(EventRecord& event, PStringView object, FormEvent formEvent,
                     int32_t extra) override {
        const bool handled = DialogController::OnFormEvent(event, object, formEvent, extra);
        const bool chooses = formEvent == FormEvent::Click || formEvent == FormEvent::Key;
        if (chooses && NameEqualsCString(object, kFieldsList)) {
            fieldChosen_ = true;
        } else if (chooses && NameEqualsCString(object, kOperatorsList)) {
            operatorChosen_ = true;
        } else if (formEvent == FormEvent::LosingFocus &&
                   (NameEqualsCString(object, kFieldsList) ||
                    NameEqualsCString(object, kOperatorsList))) {
            if (ApplyListChoices()) RefreshNow();
        } else if (formEvent == FormEvent::DataChange && NameEqualsCString(object, kValueEntry)) {
            if (StoreCurrentLineValue(Alert::OncePerText)) RefreshNow();
        } else if (formEvent == FormEvent::LosingFocus && IsValueEntry(object) &&
                   IsReturnKey(event) && !SearchIsOffered()) {
            // Return presses the search while it is offered, which goes on to the next line in
            // OnObjectEvent; while it is dimmed Return leaves the value as Tab would.
            GoToNextLine();
            RefreshNow();
        }
        return handled;
    }

    AcceptedQuery Accepted() const { return {lines_, scope_}; }

private:
    enum class Alert { OncePerText, Always };

    // --- The rounds

    // Accepting stores the value shown first; a value its field does not read keeps the dialog
    // open, and so does a search that its buttons do not offer yet (Return in a list).
    int32_t Accept(PStringView object, bool cancelled, bool& done) {
        if (cancelled) return 0;
        if (!StoreCurrentLineValue(Alert::Always) || !SearchIsOffered()) {
            done = false;
            RefreshNow();
            return 0;
        }
        const bool inSelection =
            asked_ == QueryScope::Selection || NameEqualsCString(object, kSelectionSearchButton);
        scope_ = inSelection ? QueryScope::Selection : QueryScope::Table;
        return 1;
    }

    void ActOnObject(PStringView object) {
        const bool byMouse = LastDialogEvent.what == EventKind::MouseDown;
        if (NameEqualsCString(object, kListKindPopUp)) {
            ChangeListKind();
        } else if (NameEqualsCString(object, kClearButton)) {
            ClearQueryLines();
        } else if (NameEqualsCString(object, kAddButton)) {
            AddQueryLine();
        } else if (NameEqualsCString(object, kInsertButton)) {
            InsertQueryLine();
        } else if (NameEqualsCString(object, kDeleteButton)) {
            DeleteQueryLine();
        } else if (NameEqualsCString(object, kLoadButton)) {
            LoadQueryFile();
        } else if (NameEqualsCString(object, kSaveButton)) {
            SaveQueryFile();
        } else if (NameEqualsCString(object, kFieldsList)) {
            if (byMouse) GotoDialogObject(*dialog_, kOperatorsList);
        } else if (NameEqualsCString(object, kConjunctionPopUp)) {
            ApplyConjunctionChoice();
        } else if (NameEqualsCString(object, kOperatorsList)) {
            if (byMouse) GotoDialogObject(*dialog_, ValueEntryInUse());
        } else if (NameEqualsCString(object, kTrueButton) ||
                   NameEqualsCString(object, kFalseButton)) {
            ShowBooleanValue(NameEqualsCString(object, kTrueButton));
            (void)StoreCurrentLineValue(Alert::Always);
            FillQueryLineLists();
        } else if (NameEqualsCString(object, kChoiceEntry)) {
            if (StoreCurrentLineValue(Alert::Always)) FillQueryLineLists();
        } else if (IsColumn(object)) {
            ChooseLineInColumns(object);
        }
    }

    // What the keyboard chose in the field and comparison lists, which end no round of their own,
    // becomes the line's before anything else is done.
    bool ApplyListChoices() {
        const bool field = std::exchange(fieldChosen_, false) && ApplyFieldChoice();
        const bool comparison = std::exchange(operatorChosen_, false) && ApplyOperatorChoice();
        return field || comparison;
    }

    static bool IsReturnKey(const EventRecord& event) {
        return (event.what == EventKind::KeyDown || event.what == EventKind::AutoKey) &&
               event.Character() == key::kReturn;
    }

    static bool IsValueEntry(PStringView object) {
        return NameEqualsCString(object, kValueEntry) || NameEqualsCString(object, kChoiceEntry);
    }

    // Return typed in the value entry stores the value and goes on to the next line, adding one
    // after the last, and back to the fields for it; anywhere else it searches.
    bool ReturnInValueEntry() const {
        if (!IsReturnKey(LastDialogEvent)) return false;
        const Handle entered = dialog_->formWindow->previousEntryObject;
        if (entered == nullptr || ObjectOf(entered).kind != FormObjectKind::Active) return false;
        return IsValueEntry(ObjectAs<ActiveObject>(entered).variableName);
    }

    void GoToNextLine() {
        if (!StoreCurrentLineValue(Alert::Always)) return;
        if (current_ == LineCount()) {
            AddQueryLine();
        } else {
            SelectQueryLine(current_ + 1);
        }
        GotoDialogObject(*dialog_, kFieldsList);
    }

    static bool IsColumn(PStringView object) {
        for (const char* column : kColumns)
            if (NameEqualsCString(object, column)) return true;
        return false;
    }

    // The columns select together; a value that does not read keeps its line current.
    void ChooseLineInColumns(PStringView column) {
        const int row = GetDialogVariableLong(*dialog_, column);
        if (!StoreCurrentLineValue(Alert::Always)) {
            SelectColumnRows(current_);
            return;
        }
        FillQueryLineLists();
        SelectQueryLine(row >= 1 && row <= LineCount() ? row : 0);
    }

    // --- Filling the objects

    void FillListKindPopUp() {
        SetDialogTextArrayEmpty(*dialog_, kListKindPopUp);
        for (int16_t item = 1; item <= kListKindCount; ++item)
            SetDialogArrayText(*dialog_, kListKindPopUp, -1,
                               GetIndStringCached(kListKindTexts, item).View());
        SetDialogVariableLong(*dialog_, kListKindPopUp, static_cast<int32_t>(RememberedListKind));
    }

    void FillFieldList() {
        FillStructureHierList(&TableFields(table_), RememberedListKind, kFieldListFlags, fields);
    }

    // Item k carries the code k - 1 of its comparison.
    void FillOperatorList() {
        HierListItem* last = nullptr;
        for (int32_t code = 1; code <= kQueryOperatorCount; ++code) {
            const PString255 text = QueryOperatorText(static_cast<QueryOperator>(code));
            HierListItem* item =
                AppendHierListItem(&operators, {.text = text}, operators.firstItem, last);
            if (item == nullptr) return;
            item->reference = code;
        }
        MarkHierListChanged(&operators);
    }

    // The element chosen is the code of the conjunction.
    void FillConjunctionPopUp() {
        SetDialogTextArrayEmpty(*dialog_, kConjunctionPopUp);
        for (int32_t code = 1; code <= kQueryConjunctionCount; ++code)
            SetDialogArrayText(*dialog_, kConjunctionPopUp, -1,
                               QueryConjunctionText(static_cast<QueryConjunction>(code)).View());
        SetDialogVariableLong(*dialog_, kConjunctionPopUp,
                              static_cast<int32_t>(QueryConjunction::And));
    }

    void ChangeListKind() {
        const int32_t kind = GetDialogVariableLong(*dialog_, kListKindPopUp);
        if (kind < 1 || kind > kListKindCount) return;
        RememberedListKind = static_cast<StructureListKind>(kind);
        FillFieldList();
        if (current_ != 0) ShowLineField(Line(current_));
    }

    // The language's text for the line's field: its table in brackets when it is not the table
    // searched, then the subtable fields that lead to it.
    std::string FieldReferenceText(const QueryLine& line) const {
        if (line.field == 0) return {};
        const FieldArray* fields = &TableFields(line.table != 0 ? line.table : table_);
        std::string text;
        if (line.table != 0) text = "[" + std::string(GetTableTitle(*fields).View()) + "]";
        for (const FieldNumber subtable : line.path) {
            if (fields == nullptr || subtable < 1 || subtable > fields->FieldCount()) return text;
            text += std::string(GetFieldTitle(*fields, subtable).View()) + "'";
            fields = fields->Field(subtable).subtable.get();
        }
        if (fields == nullptr || line.field > fields->FieldCount()) return text;
        return text + std::string(GetFieldTitle(*fields, line.field).View());
    }

    std::string QueryLineValueToText(const QueryLine& line) const {
        const FieldDescriptor* field = QueryLineFieldLookup(line).Descriptor();
        return field != nullptr ? QueryValueText(line.value, field->type) : std::string();
    }

    // Replaces the four columns, one row a line, keeping the row selected.
    void FillQueryLineLists() {
        const int selected = GetDialogVariableLong(*dialog_, kFieldColumn);
        for (const char* column : kColumns) SetDialogTextArrayEmpty(*dialog_, column);
        for (QueryLine& line : lines_) {
            ConformLineValue(line);
            AppendRow(kFieldColumn, FieldReferenceText(line));
            AppendRow(kConjunctionColumn, std::string(QueryConjunctionText(line.conjunction)));
            AppendRow(kOperatorColumn, std::string(QueryOperatorText(line.comparison)));
            AppendRow(kValueColumn, QueryLineValueToText(line));
        }
        SelectColumnRows(selected >= 1 && selected <= LineCount() ? selected : 0);
    }

    void AppendRow(const char* column, const std::string& text) {
        SetDialogArrayText(*dialog_, column, -1, PString255(text).View());
    }

    void SelectColumnRows(int row) {
        for (const char* column : kColumns) SetDialogVariableLong(*dialog_, column, row);
    }

    // --- The current line

    int LineCount() const { return static_cast<int>(lines_.size()); }
    QueryLine& Line(int number) { return lines_[static_cast<size_t>(number - 1)]; }
    int SelectedRow() const {
        const int row = GetDialogVariableLong(*dialog_, kFieldColumn);
        return row >= 1 && row <= LineCount() ? row : 0;
    }

    LineField QueryLineFieldLookup(const QueryLine& line) const {
        if (line.field == 0) return {};
        const FieldArray* fields = &TableFields(line.table != 0 ? line.table : table_);
        for (const FieldNumber subtable : line.path) {
            if (subtable < 1 || subtable > fields->FieldCount()) return {};
            fields = fields->Field(subtable).subtable.get();
            if (fields == nullptr) return {};
        }
        return {fields, line.field};
    }

    // A line written before its field changed type is shown, and kept, in the type it has now.
    void ConformLineValue(QueryLine& line) const {
        const FieldDescriptor* field = QueryLineFieldLookup(line).Descriptor();
        if (field != nullptr) line.value = ConformQueryValue(line.value, field->type);
    }

    bool IsBooleanLine(const QueryLine& line) const {
        const FieldDescriptor* field = QueryLineFieldLookup(line).Descriptor();
        return field != nullptr && field->type == FieldType::Boolean;
    }

    // The choice list of the line's field, when it has one and is no subfield.
    std::optional<int16_t> ChoiceListOf(const QueryLine& line) const {
        if (!line.path.empty()) return std::nullopt;
        const FieldDescriptor* field = QueryLineFieldLookup(line).Descriptor();
        if (field == nullptr || !field->Has(kFieldHasChoiceList)) return std::nullopt;
        return field->choiceListId;
    }

    const char* ValueEntryInUse() const {
        if (current_ == 0) return kValueEntry;
        if (showsBoolean_) return kTrueButton;
        return showsChoices_ ? kChoiceEntry : kValueEntry;
    }

    void SelectQueryLine(int number) {
        RefreshDialogObjectValues(*dialog_);
        SelectColumnRows(number);
        current_ = number >= 1 && number <= LineCount() ? number : 0;
        if (current_ == 0) {
            ShowNoLine();
        } else {
            QueryLine& line = Line(current_);
            ConformLineValue(line);
            ShowValueEntryForLine(line);
            SetDialogVariableLong(*dialog_, kConjunctionPopUp,
                                  line.conjunction == QueryConjunction::None
                                      ? static_cast<int32_t>(QueryConjunction::And)
                                      : static_cast<int32_t>(line.conjunction));
            SelectOperator(line.comparison);
            ShowLineField(line);
        }
        BindLists();
        RedrawChangedDialogObjects(*dialog_);
    }

    void ShowNoLine() {
        showsBoolean_ = false;
        showsChoices_ = false;
        ShowValueObjects();
        SetEntryText(std::string());
        SetDialogVariableLong(*dialog_, kConjunctionPopUp,
                              static_cast<int32_t>(QueryConjunction::And));
        SelectOperator(QueryOperator::None);
        SelectListItem(fields, nullptr);
    }

    // None selects no row.
    static void SelectListItem(HierList& list, HierListItem* item) {
        if (item == nullptr) {
            list.selectedRow = 0;
        } else {
            (void)SelectHierListItem(&list, item, ExpandSelected::No, kAlwaysScroll);
        }
        MarkHierListChanged(&list);
    }

    void SelectOperator(QueryOperator comparison) {
        HierListItem* item =
            comparison == QueryOperator::None
                ? nullptr
                : FindHierListItemByRef(&operators, static_cast<int32_t>(comparison));
        SelectListItem(operators, item);
    }

    void ShowLineField(const QueryLine& line) {
        const LineField field = QueryLineFieldLookup(line);
        HierListItem* item = field.fields != nullptr
                                 ? FindFieldItem(fields.firstItem, field.fields, field.number)
                                 : nullptr;
        bool expanded = false;
        if (item != nullptr) (void)ExpandHierListParents(fields.firstItem, item, expanded);
        SelectListItem(fields, item);
    }

    // The True and False buttons for a boolean field, the choices of a field with a choice list,
    // else the typed value; each shows the line's value.
    void ShowValueEntryForLine(const QueryLine& line) {
        showsBoolean_ = IsBooleanLine(line);
        showsChoices_ = false;
        if (showsBoolean_) {
            ShowBooleanValue(std::holds_alternative<bool>(line.value) &&
                             std::get<bool>(line.value));
        } else if (const std::optional<int16_t> list = ChoiceListOf(line)) {
            showsChoices_ = FillChoiceEntry(*list, QueryLineValueToText(line));
        }
        ShowValueObjects();
        SetEntryText(QueryLineValueToText(line));
    }

    void ShowBooleanValue(bool value) {
        SetDialogVariableLong(*dialog_, kTrueButton, value ? 1 : 0);
        SetDialogVariableLong(*dialog_, kFalseButton, value ? 0 : 1);
    }

    // The first choice is the value as it is, then the list's top-level items.
    bool FillChoiceEntry(int16_t listId, const std::string& valueText) {
        HierList list;
        InitHierList(&list, PresetSelection::No, kOperatorTextLength);
        const ResultCode code = LoadChoiceList(listId, &list, ListOptions::Leave);
        choices_.assign(1, valueText);
        for (const HierListItem* item = list.firstItem; item != nullptr; item = item->next)
            choices_.emplace_back(item->text.View().substr(0, kChoiceTextLength));
        DisposeHierList(&list);
        if (code != kNoError && choices_.size() == 1) return false;
        SetDialogTextArrayEmpty(*dialog_, kChoiceEntry);
        for (const std::string& choice : choices_)
            SetDialogArrayText(*dialog_, kChoiceEntry, -1, PString255(choice).View());
        SetDialogVariableLong(*dialog_, kChoiceEntry, 1);
        return true;
    }

    void ShowValueObjects() {
        ShowDialogObjects(*dialog_, kTrueButton, showsBoolean_);
        ShowDialogObjects(*dialog_, kFalseButton, showsBoolean_);
        ShowDialogObjects(*dialog_, kChoiceEntry, !showsBoolean_ && showsChoices_);
        ShowDialogObjects(*dialog_, kValueEntry, !showsBoolean_ && !showsChoices_);
    }

    void SetEntryText(const std::string& text) {
        SetDialogVariableString(*dialog_, kValueEntry, PString255(text).View());
        shownText_ = text;
        refusedText_.reset();
    }

    // The text the value entry in use holds.
    std::string EnteredText() {
        if (showsChoices_) {
            const int32_t chosen = GetDialogVariableLong(*dialog_, kChoiceEntry);
            return chosen >= 1 && chosen <= std::ssize(choices_)
                       ? choices_[static_cast<size_t>(chosen - 1)]
                       : std::string();
        }
        return std::string(GetObjectText(kValueEntry).View());
    }

    // Stores what the value entry shows into the current line, in the type of its field. False,
    // with the line as it was, when its field does not read it: the user is told, once for each
    // text unless asked always. True without a current line, or when nothing changed.
    bool StoreCurrentLineValue(Alert alert) {
        if (current_ == 0) return true;
        QueryLine& line = Line(current_);
        if (showsBoolean_) {
            const bool value = GetDialogVariableLong(*dialog_, kTrueButton) == 1;
            if (std::holds_alternative<bool>(line.value) && std::get<bool>(line.value) == value)
                return true;
            line.value = value;
            return true;
        }
        const std::string text = EnteredText();
        if (text == shownText_) return true;
        const FieldDescriptor* field = QueryLineFieldLookup(line).Descriptor();
        if (field == nullptr) {
            line.value = {};
            shownText_ = text;
            return true;
        }
        if (alert == Alert::OncePerText && refusedText_ == text) return false;
        std::optional<FieldValue> value = ReadQueryValue(*field, text);
        if (!value) {
            refusedText_ = text;
            return false;
        }
        line.value = *std::move(value);
        line.wholeText.clear();
        shownText_ = text;
        return true;
    }

    // The choice shown in the field list becomes the line's field: a table's own row is none, a
    // subtable is refused, and so is a table that no relation leads to. True when the line changed.
    bool ApplyFieldChoice() {
        if (current_ == 0) return false;
        const HierListItem* item = GetSelectedHierListItem(&fields);
        if (item == nullptr || IsStructureTableRow(*item)) return false;
        const FieldArray* owner = FieldListItemFields(*item);
        if (owner == nullptr || item->reference < 1 || item->reference > owner->FieldCount())
            return false;
        const auto number = static_cast<FieldNumber>(item->reference);
        QueryLine& line = Line(current_);
        const LineField now = QueryLineFieldLookup(line);
        if (now.fields == owner && now.number == number) return false;
        if (owner->Field(number).type == FieldType::Subtable) {
            ShowAttentionAlert(GetIndStringCached(kEditorMessages, kSubtableRefused));
            ShowLineField(line);
            return false;
        }
        QueryLine chosen = LineOfField(*owner, number, line);
        if (!TableIsReachable(chosen)) {
            ShowLineField(line);
            return false;
        }
        (void)StoreCurrentLineValue(Alert::OncePerText);
        const std::string text = EnteredText();
        line = std::move(chosen);
        const FieldDescriptor* field = QueryLineFieldLookup(line).Descriptor();
        if (std::optional<FieldValue> value = TextToQueryValue(field->type, text)) {
            line.value = *std::move(value);
        }
        FillQueryLineLists();
        ShowValueEntryForLine(line);
        return true;
    }

    // The line `from` with its field made the field `number` of `owner` (a table or a
    // subtable); its value stays as it was, for the caller to convert to the field's type.
    QueryLine LineOfField(const FieldArray& owner, FieldNumber number,
                          const QueryLine& from) const {
        QueryLine line = from;
        line.field = number;
        line.path.clear();
        const FieldArray* level = &owner;
        while (level->parent != nullptr) {
            line.path.insert(line.path.begin(), SubtableFieldOf(*level->parent, *level));
            level = level->parent;
        }
        line.table = level->tableNumber == table_ ? TableNumber{0} : level->tableNumber;
        return line;
    }

    bool TableIsReachable(const QueryLine& line) const {
        if (line.table == 0 || FindRelationPath(line.table, table_)) return true;
        PString255 message = GetIndStringCached(kEditorMessages, kNoRelationBefore);
        message.Append(GetTableTitle(TableFields(line.table)).View());
        message.Append(GetIndStringCached(kEditorMessages, kNoRelationMiddle).View());
        message.Append(GetTableTitle(TableFields(table_)).View());
        message.Append(GetIndStringCached(kEditorMessages, kNoRelationAfter).View());
        ShowAttentionAlert(message);
        return false;
    }

    bool ApplyOperatorChoice() {
        if (current_ == 0) return false;
        const HierListItem* item = GetSelectedHierListItem(&operators);
        if (item == nullptr) return false;
        (void)StoreCurrentLineValue(Alert::OncePerText);
        QueryLine& line = Line(current_);
        const auto comparison = static_cast<QueryOperator>(item->reference);
        if (line.comparison == comparison) return false;
        line.comparison = comparison;
        FillQueryLineLists();
        return true;
    }

    void ApplyConjunctionChoice() {
        if (current_ == 0) return;
        const int32_t code = GetDialogVariableLong(*dialog_, kConjunctionPopUp);
        if (code < 1 || code > kQueryConjunctionCount) return;
        (void)StoreCurrentLineValue(Alert::OncePerText);
        Line(current_).conjunction = static_cast<QueryConjunction>(code);
        FillQueryLineLists();
    }

    // --- Adding and removing lines

    void AddQueryLine() {
        if (!StoreCurrentLineValue(Alert::Always)) return;
        lines_.push_back(BlankLine(QueryConjunction::And));
        FillQueryLineLists();
        SelectQueryLine(LineCount());
    }

    // Before the row selected, or at the end when none is; a line put first has no conjunction,
    // and the line it moves down keeps its own. After the insertion the line numbered as the
    // former count is current.
    void InsertQueryLine() {
        if (!StoreCurrentLineValue(Alert::Always)) return;
        const int row = SelectedRow();
        if (row == 0) return AddQueryLine();
        const int formerCount = LineCount();
        lines_.insert(lines_.begin() + (row - 1),
                      BlankLine(row == 1 ? QueryConjunction::None : QueryConjunction::And));
        FillQueryLineLists();
        SelectQueryLine(formerCount);
    }

    // The line after keeps its conjunction.
    void DeleteQueryLine() {
        const int row = SelectedRow();
        if (row == 0) return;
        lines_.erase(lines_.begin() + (row - 1));
        current_ = 0;
        FillQueryLineLists();
        SelectQueryLine(std::min(row, LineCount()));
    }

    void ClearQueryLines() {
        lines_.clear();
        current_ = 0;
        FillQueryLineLists();
        SelectQueryLine(0);
    }

    // --- Query files

    // A file that cannot be read leaves the lines as they were.
    void LoadQueryFile() {
        const FourCharCode types[] = {kQueryFileType};
        const StandardFileReply reply = toolbox::ChooseFileToOpen(PString255(), types);
        if (!reply.good) return;
        const ResultOr<std::string> path = HostPathOfSpec(reply.file);
        const ResultCode code = path.Ok() ? kz::LoadQueryFile(path.value, lines_) : path.code;
        if (code != kNoError) {
            ShowErrorWithText(kLoadErrorItem, code, reply.file.name);
            return;
        }
        current_ = 0;
        FillQueryLineLists();
        SelectQueryLine(lines_.empty() ? 0 : 1);
    }

    void SaveQueryFile() {
        if (!StoreCurrentLineValue(Alert::Always)) return;
        FillQueryLineLists();
        const PString255 proposed = lastSaved_.empty()
                                        ? GetIndStringCached(kDocumentNames, kProposedSearchName)
                                        : PString255(lastSaved_);
        const StandardFileReply reply = toolbox::ChooseFileToSave(PString255(), proposed);
        if (!reply.good) return;
        const ResultOr<std::string> path = HostPathOfSpec(reply.file);
        const ResultCode code =
            path.Ok() ? kz::SaveQueryFile(path.value, table_, lines_) : path.code;
        if (code != kNoError) {
            ShowErrorWithText(kSaveErrorItem, code, reply.file.name);
            return;
        }
        lastSaved_ = reply.file.name.View();
    }

    // --- The buttons

    bool SearchIsOffered() const {
        return !lines_.empty() && lines_.front().field != 0 &&
               lines_.front().comparison != QueryOperator::None;
    }

    // The search buttons stay dimmed, whatever the form makes of their action, until the first
    // line has a field and a comparison; the search of the whole table stays dimmed when the
    // caller asked for a search in the selection.
    void UpdateQueryButtons() {
        const bool offered = SearchIsOffered();
        EnableObject(kSearchButton, AvailableIf(offered && asked_ == QueryScope::Table));
        EnableObject(kSelectionSearchButton, AvailableIf(offered));
        EnableObject(kDeleteButton, AvailableIf(SelectedRow() != 0));
        EnableObject(kClearButton, AvailableIf(!lines_.empty()));
    }

    // An event inside a round draws what it changed at once.
    void RefreshNow() {
        UpdateQueryButtons();
        BindLists();
        RedrawChangedDialogObjects(*dialog_);
    }

    // Storing a list in its variable again is what has the form draw it again.
    void BindLists() {
        SetDialogVariableLong(*dialog_, kFieldsList, HierListReference(&fields));
        SetDialogVariableLong(*dialog_, kOperatorsList, HierListReference(&operators));
    }

    const TableNumber table_;
    const QueryScope asked_;
    std::vector<QueryLine> lines_;
    int current_ = 0;
    QueryScope scope_ = QueryScope::Table;
    // What the value entry in use showed of the current line, and the last text refused there.
    std::string shownText_;
    std::optional<std::string> refusedText_;
    bool showsBoolean_ = false;
    bool showsChoices_ = false;
    // The user chose in the list since its choice was last applied.
    bool fieldChosen_ = false;
    bool operatorChosen_ = false;
    std::vector<std::string> choices_;
    std::string lastSaved_;
};

}  // namespace

std::optional<AcceptedQuery> RunQueryEditor(TableNumber table, const std::vector<QueryLine>& start,
                                            QueryScope asked) {
    if (!IsTableNumber(table)) return std::nullopt;
    if (!DialogCanBeAnswered()) {
        RaiseNotAvailable();
        return std::nullopt;
    }
    if (ServesBrowser()) return WebQueryForm(table);
    QueryEditor dialog(table, start, asked);
    if (dialog.DoModal() == 0) return std::nullopt;
    return dialog.Accepted();
}

}  // namespace kz
