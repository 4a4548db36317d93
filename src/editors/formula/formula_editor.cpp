// The "Calc Editor" dialog: a formula of the language for one table, typed in a text area or put
// together from the table's fields, the routines and the operator buttons. The text shown is
// always the text of the tokens, so what the user typed comes back normalised after each command,
// and a line below the formula says what is wrong with it while it is unbalanced or misplaced. OK
// is refused while that line has something to say.
//
// The editor works on a copy of the caller's formula, which the caller's handle takes only when
// the dialog is accepted: Cancel leaves it as it was, whatever was loaded or typed meanwhile.
//
// The buttons that insert a word of the language carry it in their names: "a" and a token kind
// inserts the sign of that kind ("a4" an opening parenthesis), "d" and an operator code inserts
// that operator ("d1" the plus sign).
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "db/files/fields.h"
#include "db/files/structure.h"
#include "debugger/editor_services.h"
#include "debugger/method_scans.h"
#include "debugger/structure_hier_list.h"
#include "editors/document_paths.h"
#include "editors/formula/formula_file.h"
#include "editors/formula/routine_list.h"
#include "editors/formula_editor.h"
#include "editors/table_titles.h"
#include "forms/dialogs/dialog_controller.h"
#include "forms/dialogs/dialog_objects.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/form_object.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/resources.h"
#include "foundation/window/dialog_arrays.h"
#include "language/code/code_text.h"
#include "language/code/method_code.h"
#include "language/code/tokenizer.h"
#include "language/code/vocabulary.h"
#include "language/errors.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/standard_file.h"
#include "platform/toolbox/text_edit.h"
#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/hier/hier_list_drawing.h"

namespace kz {
namespace {

constexpr const char* kCalcEditorForm = "Calc Editor";
constexpr const char* kFormulaArea = "vFormula";
constexpr const char* kMessageLine = "vMessage";
constexpr const char* kFieldsList = "tFields";
constexpr const char* kListKindPopup = "tListKind";
constexpr const char* kRoutinesList = "tRoutines";
constexpr const char* kGroupingPopup = "bRoutines";
constexpr const char* kDelimiterButton = "bGuillemet";
constexpr const char* kLoadButton = "bLoad";
constexpr const char* kSaveButton = "bSave";
constexpr const char* kQueryTitle = "TitleQuery";
constexpr const char* kApplyTitle = "TitleApply";
constexpr const char* kGenericTitle = "TitleGeneric";
constexpr char kTokenKindPrefix = 'a';
constexpr char kOperatorPrefix = 'd';
constexpr size_t kTokenPrefixLength = 1;

// The modes in which callers open the editor; any other is generic.
constexpr int16_t kQueryMode = 0;
constexpr int16_t kApplyMode = 1;
constexpr int16_t kExplorerMode = 4;

constexpr int16_t kListKindTexts = 868;
constexpr int16_t kProgramTexts = 852;
constexpr int16_t kOneListItem = 36;
constexpr int16_t kByThemeItem = 37;
constexpr int32_t kByThemeValue = 2;
constexpr int16_t kConditionProblems = 872;
constexpr int16_t kDocumentNames = 31;
constexpr int16_t kProposedNameItem = 1;
constexpr RuntimeErrorItem kLoadFormulaErrorItem = 39;
constexpr RuntimeErrorItem kSaveFormulaErrorItem = 40;

constexpr int16_t kRoutineMenuId = 992;
constexpr int16_t kFieldTextLength = 31;
constexpr int16_t kRoutineTextLength = 255;
constexpr size_t kLongestTokenText = 255;
constexpr uint16_t kFieldListFlags = kSortStructureRows | kWithCustomTitles;
constexpr uint16_t kExplorerFieldListFlags = kSortStructureRows;

// The kind of field list that the next editor opens with: the last one's, for as long as the
// program runs.
StructureListKind RememberedListKind = StructureListKind::FieldList;

MethodCode CodeOfHandle(Handle formula) {
    if (formula == nullptr) return {};
    return MethodCode::FromBlock(HandleBytes(formula)).value_or(MethodCode());
}

std::string TextOfHandle(Handle text) {
    const std::span<const uint8_t> bytes = HandleBytes(text);
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The offset of the first parenthesis that closes what was never opened; none when there is none.
// Strings are passed over.
std::optional<size_t> UnopenedParenthesis(std::string_view text) {
    const std::string_view delimiter = GetSyntaxText(SyntaxText::TextDelimiter);
    const std::string_view open = GetSyntaxText(SyntaxText::OpenParenthesis);
    const std::string_view close = GetSyntaxText(SyntaxText::CloseParenthesis);
    if (open.empty() || close.empty()) return std::nullopt;
    size_t opened = 0;
    bool inString = false;
    for (size_t at = 0; at < text.size(); ++at) {
        const std::string_view rest = text.substr(at);
        if (!delimiter.empty() && rest.starts_with(delimiter)) {
            inString = !inString;
        } else if (inString) {
            continue;
        } else if (rest.starts_with(open)) {
            ++opened;
        } else if (rest.starts_with(close)) {
            if (opened == 0) return at;
            --opened;
        }
    }
    return std::nullopt;
}

// The hierarchical lists outlive the dialog's window, which draws them until it closes: as a base
// before the controller they are destroyed after it.
struct FormulaLists {
    FormulaLists() {
        InitHierList(&fields, PresetSelection::No, kFieldTextLength);
        InitHierList(&routines, PresetSelection::No, kRoutineTextLength);
    }
    ~FormulaLists() {
        DisposeHierList(&routines);
        DisposeHierList(&fields);
    }
    FormulaLists(const FormulaLists&) = delete;
    FormulaLists& operator=(const FormulaLists&) = delete;

    HierList fields;
    HierList routines;
};

class FormulaEditor : private FormulaLists, public DialogController {
public:
    FormulaEditor(const FieldArray* table, Handle formula, int16_t mode, FormulaFiles files,
                  FourCharCode fileType)
        : DialogController(kCalcEditorForm),
          table_(table),
          formula_(formula),
          mode_(mode),
          files_(files),
          fileType_(fileType),
          working_(CodeOfHandle(formula)),
          listKind_(mode == kExplorerMode ? StructureListKind::AllTables : RememberedListKind) {}

    ~FormulaEditor() override { RememberedListKind = listKind_; }
    FormulaEditor(const FormulaEditor&) = delete;
    FormulaEditor& operator=(const FormulaEditor&) = delete;

    void OnLoad() override {
        FillListKindPopup();
        RebuildFields();
        SetDialogTextArrayEmpty(*dialog_, kGroupingPopup);
        for (const int16_t item : {kOneListItem, kByThemeItem}) {
            SetDialogArrayText(*dialog_, kGroupingPopup, -1,
                               GetIndStringCached(kProgramTexts, item).View());
        }
        SetDialogVariableLong(*dialog_, kGroupingPopup,
                              grouping_ == RoutineGrouping::ByTheme ? kByThemeValue : 1);
        RebuildRoutines();
        ShowFormula();
        BindLists();
    }

    void OnOpened() override {
        if (files_ == FormulaFiles::Refused) {
            EnableObject(kLoadButton, Availability::Disabled);
            EnableObject(kSaveButton, Availability::Disabled);
        }
        SetObjectVisible(kQueryTitle, MatchBy::ObjectName, mode_ != kQueryMode);
        SetObjectVisible(kApplyTitle, MatchBy::ObjectName, mode_ != kApplyMode);
        SetObjectVisible(kGenericTitle, MatchBy::ObjectName,
                         mode_ == kQueryMode || mode_ == kApplyMode);
    }

    int32_t OnObjectEvent(int16_t, PStringView object, bool cancelled, bool& done) override {
        if (done) {
            if (cancelled) return 0;
            Update();
            if (message_.empty()) {
                accepted_ = true;
                return 1;
            }
            done = false;
            MarkProblem();
            return 0;
        }
        Obey(object);
        Update();
        BindLists();
        return 0;
    }

    bool OnFormEvent(EventRecord& event, PStringView object, FormEvent formEvent,
                     int32_t extra) override {
        const bool handled = DialogController::OnFormEvent(event, object, formEvent, extra);
        if (NameEqualsCString(object, kFieldsList) && formEvent == FormEvent::DoubleClick) {
            InsertFieldReference(GetSelectedHierListItem(&fields));
            RedrawChangedDialogObjects(*dialog_);
        } else if (NameEqualsCString(object, kFormulaArea)) {
            OnFormulaEvent(formEvent);
        } else if (NameEqualsCString(object, kRoutinesList) && formEvent == FormEvent::Click &&
                   event.what == EventKind::MouseDown) {
            PopUpGroupAt(event.where);
        }
        return handled;
    }

    // The caller's handle takes the working copy, or stays as it was without memory for it.
    // The loop tells of the end of every round that ended the dialog, even of one whose OK was
    // refused, so only an accepted formula is given back.
    void OnClose(bool cancelled) override {
        if (cancelled || !accepted_ || formula_ == nullptr) return;
        const ByteVector block = working_.ToBlock();
        if (toolbox::SetHandleSize(formula_, static_cast<int32_t>(block.size())) != kNoError)
            return;
        std::ranges::copy(block, *formula_);
    }

private:
    void Obey(PStringView object) {
        if (InsertNamedToken(object)) return;
        if (NameEqualsCString(object, kDelimiterButton)) {
            InsertText(GetSyntaxText(SyntaxText::TextDelimiter));
        } else if (NameEqualsCString(object, kListKindPopup)) {
            ChangeListKind();
        } else if (NameEqualsCString(object, kGroupingPopup)) {
            ChangeGrouping();
        } else if (NameEqualsCString(object, kRoutinesList)) {
            const HierListItem* row = GetSelectedHierListItem(&routines);
            if (row != nullptr) InsertText(RoutineRowText(*row));
        } else if (NameEqualsCString(object, kLoadButton)) {
            LoadFormula();
        } else if (NameEqualsCString(object, kSaveButton)) {
            SaveFormula();
        }
    }

    // A key marks the formula changed; once it is in the text, a message that is shown is checked
    // again, so that it goes as soon as the formula is right. A field dropped from the list comes
    // in where it is dropped.
    void OnFormulaEvent(FormEvent formEvent) {
        if (formEvent == FormEvent::Key) modified_ = true;
        if (formEvent == FormEvent::AfterKey && !message_.empty()) {
            Check(FormulaText());
            RedrawChangedDialogObjects(*dialog_);
        }
        if (formEvent == FormEvent::Drop) {
            const DialogDragInfo drag = GetDialogDragInfo(*dialog_);
            if (!NameEqualsCString(drag.sourceName, kFieldsList)) return;
            InsertFieldReference(HierListRowItem(&fields, drag.sourceElement));
            RedrawChangedDialogObjects(*dialog_);
        }
    }

    void FillListKindPopup() {
        if (mode_ == kExplorerMode) {
            SetDialogTextArrayEmpty(*dialog_, kListKindPopup);
            SetDialogArrayText(*dialog_, kListKindPopup, -1,
                               GetIndStringCached(kListKindTexts, static_cast<int16_t>(
                                                                      StructureListKind::AllTables))
                                   .View());
            SetDialogVariableLong(*dialog_, kListKindPopup, 1);
            return;
        }
        FillDialogArrayFromStringList(*dialog_, kListKindPopup, kListKindTexts);
        SetDialogVariableLong(*dialog_, kListKindPopup, static_cast<int32_t>(listKind_));
    }

    void ChangeListKind() {
        if (mode_ == kExplorerMode) return;
        const int32_t kind = GetDialogVariableLong(*dialog_, kListKindPopup);
        if (kind < static_cast<int32_t>(StructureListKind::TableFields) ||
            kind > static_cast<int32_t>(StructureListKind::AllTables)) {
            return;
        }
        listKind_ = static_cast<StructureListKind>(kind);
        RebuildFields();
    }

    void ChangeGrouping() {
        const RoutineGrouping grouping =
            GetDialogVariableLong(*dialog_, kGroupingPopup) >= kByThemeValue
                ? RoutineGrouping::ByTheme
                : RoutineGrouping::OneList;
        if (grouping == grouping_) return;
        grouping_ = grouping;
        RebuildRoutines();
    }

    void RebuildFields() {
        FillStructureHierList(table_, listKind_,
                              mode_ == kExplorerMode ? kExplorerFieldListFlags : kFieldListFlags,
                              fields);
    }

    void RebuildRoutines() {
        FillRoutineList(routines, grouping_,
                        mode_ == kExplorerMode ? HiddenMethods::Listed : HiddenMethods::Left);
    }

    // "a" or "d" and a number: the sign of a token kind, or an operator.
    bool InsertNamedToken(PStringView object) {
        const std::string_view name = object;
        if (name.size() <= kTokenPrefixLength ||
            (name[0] != kTokenKindPrefix && name[0] != kOperatorPrefix)) {
            return false;
        }
        int number = 0;
        const char* end = name.data() + name.size();
        const auto [stop, error] = std::from_chars(name.data() + kTokenPrefixLength, end, number);
        if (error != std::errc() || stop != end || number < 0 || number > UINT8_MAX) return false;
        Token token;
        if (name[0] == kTokenKindPrefix) {
            token.kind = static_cast<TokenKind>(number);
        } else {
            token.kind = TokenKind::Operator;
            token.op = static_cast<Operator>(number);
        }
        InsertText(GetTokenText(token, table_).substr(0, kLongestTokenText));
        return true;
    }

    // The row's field, bracketed by its table's name unless it is the formula's own table's; a
    // table's row gives the table.
    void InsertFieldReference(const HierListItem* row) {
        if (row == nullptr) return;
        const FieldArray* owner = FieldListItemFields(*row);
        if (owner == nullptr) return;
        const bool isField =
            row->icon >= kFieldTypeIconBase && owner->HasField(static_cast<int>(row->reference));
        const bool own = table_ != nullptr && &TopTableOf(*owner) == table_;
        InsertText(
            FieldReferenceText(*owner, isField ? row->reference : 0, kMaxPStringLength,
                               isField && own ? TableNameUse::Omitted : TableNameUse::Shown));
    }

    // Held on a theme or a package, the mouse chooses one of its routines from a pop-up menu; a
    // short click chooses nothing.
    void PopUpGroupAt(Point global) {
        const HierListItem* row = RoutineRowAt(global);
        if (row == nullptr || (row->kind != kCommandThemeRow && row->kind >= 0)) return;
        if (!toolbox::StillDown()) return;
        const std::vector<std::string> names = GroupRoutineNames(*row);
        if (names.empty()) return;
        MenuHandle menu = toolbox::NewMenu(kRoutineMenuId, {});
        if (menu == nullptr) return;
        for (const std::string& name : names) toolbox::AppendMenuItem(menu, {.text = name});
        toolbox::InsertMenu(menu, kAsSubmenu);
        const MenuChoice choice = toolbox::PopUpMenuSelect(menu, global.v, global.h, 0);
        toolbox::DeleteMenu(kRoutineMenuId);
        toolbox::DisposeMenu(menu);
        if (choice.item < 1 || choice.item > std::ssize(names)) return;
        InsertText(names[static_cast<size_t>(choice.item) - 1]);
        Update();
        RedrawChangedDialogObjects(*dialog_);
    }

    const HierListItem* RoutineRowAt(Point global) {
        Point local;
        {
            const ScopedPort port(dialog_->formWindow->window);
            local = toolbox::GlobalToLocal(global);
        }
        return HierListRowItem(&routines, HierListRowAtPoint(&routines, local, nullptr));
    }

    // The open entry of the formula area, if the user is typing in it.
    TextEditHandle FormulaEntry() const {
        const FormWindow& window = *dialog_->formWindow;
        if (window.entryText == nullptr || window.entryObject == nullptr) return nullptr;
        if (ObjectOf(window.entryObject).kind != FormObjectKind::Active) return nullptr;
        const bool ours = NameEqualsCString(ObjectAs<ActiveObject>(window.entryObject).variableName,
                                            kFormulaArea);
        return ours ? window.entryText : nullptr;
    }

    std::string FormulaText() {
        if (const TextEditHandle entry = FormulaEntry())
            return TextOfHandle(toolbox::TextEditGetText(entry));
        const OwnedHandle text(GetDialogVariableTextHandle(*dialog_, kFormulaArea));
        return text != nullptr ? TextOfHandle(text.get()) : std::string();
    }

    void SetFormulaText(std::string_view text) {
        SetDialogVariableText(
            *dialog_, kFormulaArea,
            NewHandleFrom(ByteSpan(reinterpret_cast<const uint8_t*>(text.data()), text.size())));
    }

    // Into the selection of the text being typed, or else at the end of the formula.
    void InsertText(std::string_view text) {
        if (text.empty()) return;
        modified_ = true;
        if (const TextEditHandle entry = FormulaEntry()) {
            toolbox::TextEditDelete(entry);
            toolbox::TextEditInsert(text, entry);
            SetFormulaText(TextOfHandle(toolbox::TextEditGetText(entry)));
            return;
        }
        SetFormulaText(FormulaText() + std::string(text));
    }

    // The text is read into the working formula, shown again as the tokens' text, and checked.
    void Update() {
        const std::string text = FormulaText();
        working_ = TokenizeText(text, table_).code;
        const std::string shown = DetokenizeCode(working_, table_);
        if (shown != text) SetFormulaText(shown);
        Check(shown);
    }

    void ShowFormula() {
        const std::string shown = DetokenizeCode(working_, table_);
        SetFormulaText(shown);
        Check(shown);
    }

    void Check(const std::string& text) {
        const MethodCode code = TokenizeText(text, table_).code;
        const int16_t problem = CheckMethodStructure(
            code, mode_ == kQueryMode ? AssignmentUse::Refused : AssignmentUse::Allowed);
        message_ = problem == 0 ? std::string()
                                : GetIndStringCached(kConditionProblems, problem).ToString();
        SetDialogVariableString(*dialog_, kMessageLine, PString255(message_));
    }

    // The user is taken back to the text: a parenthesis that closes nothing is selected, and
    // otherwise the insertion point goes to the end, where what is left open is closed.
    void MarkProblem() {
        const std::string text = FormulaText();
        GotoDialogObject(*dialog_, kFormulaArea);
        const auto end = static_cast<int16_t>(std::min<size_t>(text.size(), INT16_MAX));
        const std::optional<size_t> at = UnopenedParenthesis(text);
        const int16_t start = at ? static_cast<int16_t>(std::min<size_t>(*at, end)) : end;
        SetDialogEntrySelection(*dialog_, start, at ? static_cast<int16_t>(start + 1) : end);
    }

    void LoadFormula() {
        const FourCharCode types[] = {fileType_};
        const StandardFileReply reply = toolbox::ChooseFileToOpen(PString255(), types);
        if (!reply.good) return;
        const ResultOr<std::string> path = HostPathOfSpec(reply.file);
        std::string text;
        const ResultCode code = path.Ok() ? LoadFormulaFile(path.value, text) : path.code;
        if (code != kNoError) {
            ShowErrorWithText(kLoadFormulaErrorItem, code, reply.file.name);
            return;
        }
        SetFormulaText(text);
    }

    void SaveFormula() {
        Update();
        const PString255 proposed = lastSaved_.empty()
                                        ? GetIndStringCached(kDocumentNames, kProposedNameItem)
                                        : PString255(lastSaved_);
        const StandardFileReply reply = toolbox::ChooseFileToSave(PString255(), proposed);
        if (!reply.good) return;
        const ResultOr<std::string> path = HostPathOfSpec(reply.file);
        const ResultCode code = path.Ok() ? SaveFormulaFile(path.value, FormulaText()) : path.code;
        if (code != kNoError) {
            ShowErrorWithText(kSaveFormulaErrorItem, code, reply.file.name);
            return;
        }
        lastSaved_ = PString63(reply.file.name.View());
    }

    // Storing a list in its variable again is what has the form draw it again.
    void BindLists() {
        SetDialogVariableLong(*dialog_, kFieldsList, HierListReference(&fields));
        SetDialogVariableLong(*dialog_, kRoutinesList, HierListReference(&routines));
    }

    const FieldArray* const table_;
    const Handle formula_;
    const int16_t mode_;
    const FormulaFiles files_;
    const FourCharCode fileType_;
    MethodCode working_;
    StructureListKind listKind_;
    RoutineGrouping grouping_ = RoutineGrouping::ByTheme;
    std::string message_;
    bool modified_ = false;
    bool accepted_ = false;
    PString63 lastSaved_;
};

}  // namespace

bool EditFormulaText(int table, int16_t mode, Handle text) {
    if (text == nullptr) return false;
    const FieldArray* fields = IsTableNumber(table) ? &TableFields(table) : nullptr;
    Handle formula = NewHandleFrom(TokenizeText(TextOfHandle(text), fields).code.ToBlock());
    if (formula == nullptr) return false;
    const OwnedHandle owned(formula);
    if (!EditFormula(table, formula, mode)) return false;
    const std::string edited = DetokenizeCode(CodeOfHandle(formula), fields);
    if (toolbox::SetHandleSize(text, static_cast<int32_t>(edited.size())) != kNoError) return false;
    std::ranges::copy(edited, *text);
    return true;
}

bool RunFormulaEditor(const FieldArray* table, Handle formula, int16_t mode, int16_t,
                      FormulaFiles files, FourCharCode fileType) {
    if (formula == nullptr) return false;
    if (!DialogCanBeAnswered()) {
        RaiseNotAvailable();
        return false;
    }
    FormulaEditor editor(table, formula, mode, files, fileType);
    return editor.DoModal() != 0;
}

}  // namespace kz
