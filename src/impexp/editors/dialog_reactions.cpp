// What the editors do when the user changes one of their objects: each object's change is written
// into the session at once, and what depends on it is shown again.
#include <algorithm>

#include "commands/documents/document_choosers.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "impexp/editors/transfer_dialogs.h"
#include "impexp/transfer_run.h"

namespace kz {
namespace {

using Reaction = void (ImportExportDialog::*)();

// The rows of the pop-up of where the columns come from.
constexpr int32_t kFieldsRow = 1;
constexpr int32_t kFormRow = 2;

}  // namespace

// An object is offered to HandleChooser first, then to ApplyFormat, and reaches ReactTo only when
// both answer false, so one change is handled in one place. The formats, OK button and strip are
// refreshed whichever of them took it, so a reaction need not do that itself.
void ImportExportDialog::OnObjectChanged(const String& name, int16_t /*page*/) {
    SuspendRedraw();
    const std::string object = MacBytes(name);
    if (!HandleChooser(object) && !ApplyFormat(object)) ReactTo(object);
    ShowSelectedFormats();
    UpdateOkButton();
    RefreshStrip();
}

// Looks the name up in a table of member functions, comparing it exactly. An object without a row
// here changes nothing in the session. Objects that set one value together, such as the three mode
// buttons, share a reaction, which reads all of them.
void ImportExportDialog::ReactTo(const std::string& object) {
    static constexpr struct {
        std::string_view object;
        Reaction react;
    } kReactions[] = {
        {"a_Format", &ImportExportDialog::FormatChosen},
        {"a_FormDel", &ImportExportDialog::NotationChosen},
        {"a_FormPad", &ImportExportDialog::PadNotationChosen},
        {"t_Page", &ImportExportDialog::TabChosen},
        {"ck_Advanced", &ImportExportDialog::AdvancedSwitched},
        {"a_Platform", &ImportExportDialog::PlatformChosen},
        {"b_DefaultDel", &ImportExportDialog::DelimitersReset},
        {"v_FirstLine", &ImportExportDialog::FirstLineChanged},
        {"ck_ColumnTitle", &ImportExportDialog::ColumnTitlesChanged},
        {"ck_LineNumber", &ImportExportDialog::LineNumbersChanged},
        {"ck_Title", &ImportExportDialog::TitleChanged},
        {"v_Title", &ImportExportDialog::TitleTextChanged},
        {"rb_Create", &ImportExportDialog::ModeChosen},
        {"rb_Replace", &ImportExportDialog::ModeChosen},
        {"rb_Update", &ImportExportDialog::ModeChosen},
        {"r_All", &ImportExportDialog::AllRecordsChosen},
        {"r_Select", &ImportExportDialog::SelectionChosen},
        {"a_Table", &ImportExportDialog::TableChosen},
        {"b_Browse", &ImportExportDialog::BrowseFile},
        {"b_Save", &ImportExportDialog::SaveChosen},
        {"b_Load", &ImportExportDialog::LoadChosen},
        {"b_AddField", &ImportExportDialog::AddFieldChosen},
        {"b_AddAll", &ImportExportDialog::AddAllFields},
        {"b_DelField", &ImportExportDialog::RemoveChosen},
        {"b_DelAll", &ImportExportDialog::RemoveAllChosen},
        {"t_Mode", &ImportExportDialog::ColumnSourceChosen},
        {"l_Form", &ImportExportDialog::FormChosen},
        {"ck_Create", &ImportExportDialog::CreateTableSwitched},
        {"v_TableName", &ImportExportDialog::NewTableNameChanged},
        {"l_Fields", &ImportExportDialog::FieldRowsEdited},
    };
    for (const auto& [name, react] : kReactions) {
        if (name == object) return (this->*react)();
    }
}

// Columns kept for the fields were set up for the format left.
void ImportExportDialog::FormatChosen() {
    // While the form supplies the columns, the saved ones wait for the return to the fields. Once
    // they are dropped, RestoreColumns answers false and ColumnSourceChosen starts that return
    // with no columns.
    if (transfer_.useForm) DisposeSavedColumns();
    const int32_t chosen = GetLong("a_Format");
    // The pop-up's rows count from 1 and FormatKind from 0: row 1 gives kind 0, and the last valid
    // row is kLastFormatKind + 1. A value outside that range, such as 0 for no row, leaves the
    // format alone.
    if (chosen >= 1 && chosen <= kLastFormatKind + 1)
        FormatChanged(static_cast<FormatKind>(chosen - 1));
}

void ImportExportDialog::NotationChosen() {
    TakeNotation("a_FormDel");
}

void ImportExportDialog::PadNotationChosen() {
    TakeNotation("a_FormPad");
}

// Both notation pop-ups stand for the one delimiterNotation, so a choice in either is written back
// to both. A value out of range is not stored, and the writing back then returns the pop-up to the
// notation in force.
void ImportExportDialog::TakeNotation(const char* popUp) {
    const int32_t notation = GetLong(popUp);
    constexpr auto kLast = static_cast<int32_t>(DelimiterNotation::Hexadecimal);
    if (notation >= 1 && notation <= kLast)
        transfer_.delimiterNotation = static_cast<DelimiterNotation>(notation);
    SetLong("a_FormDel", static_cast<int32_t>(transfer_.delimiterNotation));
    SetLong("a_FormPad", static_cast<int32_t>(transfer_.delimiterNotation));
    ShowAllDelimiters();
}

void ImportExportDialog::PlatformChosen() {
    const int32_t platform = GetLong("a_Platform");
    if (platform == static_cast<int32_t>(TextPlatform::Macintosh) ||
        platform == static_cast<int32_t>(TextPlatform::Windows)) {
        transfer_.platform = static_cast<TextPlatform>(platform);
    }
    // Comes after the platform is stored, because ResetDelimiters is given no argument and can
    // only go by what transfer_ holds.
    DelimitersReset();
}

// The platform's own delimiters; an import's file is split by them again.
void ImportExportDialog::DelimitersReset() {
    transfer_.ResetDelimiters();
    ShowAllDelimiters();
    RebuildColumns();
}

void ImportExportDialog::FirstLineChanged() {
    // Lines count from 1, so an entry of 0 or -3 becomes 1, and the entry is then set to the
    // number really used.
    transfer_.firstLine = std::max<int32_t>(1, GetLong("v_FirstLine"));
    SetLong("v_FirstLine", transfer_.firstLine);
    RebuildColumns();
}

void ImportExportDialog::ColumnTitlesChanged() {
    transfer_.columnTitles = GetLong("ck_ColumnTitle") != 0;
    // The titles are a line of the file too, so the data begin one line lower or higher.
    if (direction_ == TransferDirection::Import) {
        transfer_.firstLine =
            std::max<int32_t>(1, transfer_.firstLine + (transfer_.columnTitles ? 1 : -1));
        SetLong("v_FirstLine", transfer_.firstLine);
    }
    RebuildColumns();
}

void ImportExportDialog::LineNumbersChanged() {
    transfer_.lineNumbers = GetLong("ck_LineNumber") != 0;
}

// A cleared title keeps its text for when it is set again, and its entry shows none meanwhile.
void ImportExportDialog::TitleChanged() {
    transfer_.writeTitle = GetLong("ck_Title") != 0;
    EnableObject("v_Title", transfer_.writeTitle);
    if (!transfer_.writeTitle) {
        // The entry has to be read before the next line empties it; the other way round the kept
        // title would be overwritten with empty text.
        TitleTextChanged();
        SetString("v_Title", Text255());
        return;
    }
    SetString("v_Title", MacText(transfer_.titleText));
}

void ImportExportDialog::TitleTextChanged() {
    Text255 title;
    GetString("v_Title", title);
    transfer_.titleText = MacBytes(title);
}

void ImportExportDialog::ModeChosen() {
    // Each button is tested by itself: with none of them set the former mode stays.
    if (GetLong("rb_Create") != 0) transfer_.importMode = ImportMode::ImportAdd;
    if (GetLong("rb_Replace") != 0) transfer_.importMode = ImportMode::ImportReplace;
    if (GetLong("rb_Update") != 0) transfer_.importMode = ImportMode::ImportUpdate;
}

void ImportExportDialog::AllRecordsChosen() {
    transfer_.allRecords = true;
    RebuildColumns();
}

void ImportExportDialog::SelectionChosen() {
    transfer_.allRecords = false;
    RebuildColumns();
}

// Another table has other fields: the columns' bindings go.
void ImportExportDialog::TableChosen() {
    const TableNumber table = TableAtRow(GetLong("a_Table"));
    // Choosing the present table again must stop here, since the steps below throw away every
    // binding and the saved columns.
    if (!IsTableNumber(table) || table == transfer_.tableNumber) return;
    // The number is set before the lists are filled because FillFormList reads it from transfer_.
    // ShowMode comes after both useForm and the form list have settled, as it sets the controls
    // from useForm.
    transfer_.tableNumber = table;
    transfer_.useForm = false;
    DisposeSavedColumns();
    strip_.DeleteAllColumns();
    FillFieldList();
    FillFormList();
    ShowMode();
    RebuildColumns();
}

// The columns follow the table's fields, which the user adds or binds, or one of its forms.
void ImportExportDialog::ColumnSourceChosen() {
    const bool fromForm = GetLong("t_Mode") == kFormRow;
    // Without this, choosing the form row while it is in force would run SaveColumns again and
    // replace the user's saved columns with those of the form.
    if (fromForm == transfer_.useForm) return;
    transfer_.useForm = fromForm;
    if (fromForm) {
        // Saving must come before the strip is emptied, and the emptying before the form's columns
        // are taken, so that none of the field columns mix with them.
        SaveColumns();
        strip_.DeleteAllColumns();
        ColumnsFromForm();
    } else if (!RestoreColumns()) {
        // With nothing to restore, the form's columns must still go, since they don't belong to
        // the choice of fields.
        strip_.DeleteAllColumns();
    }
    ShowMode();
    RebuildColumns();
}

void ImportExportDialog::FormListChanged() {
    // A row below 1 means that no form is selected, and the former number is kept.
    const int32_t form = GetLong("l_Form");
    if (form >= 1) transfer_.formNumber = static_cast<int16_t>(form);
}

void ImportExportDialog::FormChosen() {
    if (GetLong("l_Form") < 1) return;
    FormListChanged();
    strip_.DeleteAllColumns();
    ColumnsFromForm();
    RebuildColumns();
}

void ImportExportDialog::SaveColumns() {
    savedColumns_ = SavedColumns{transfer_.tableNumber, strip_.Columns()};
}

bool ImportExportDialog::RestoreColumns() {
    // Saved columns refer to fields of the table they were made for, so they are of use only while
    // that table is still chosen.
    if (!savedColumns_ || savedColumns_->table != transfer_.tableNumber) return false;
    // Assigns through the reference to the session's list, which leaves the strip's headers as
    // they were; ColumnSourceChosen calls RebuildColumns afterwards.
    strip_.Columns() = std::move(savedColumns_->columns);
    DisposeSavedColumns();
    return true;
}

void ImportExportDialog::ColumnsFromForm() {
    // An export takes its columns from the form, whereas an import's columns are given by the file
    // and only their bindings follow the form.
    if (direction_ == TransferDirection::Export) {
        transfer_.ExportColumnsFromForm(transfer_.formNumber);
    } else {
        transfer_.BindColumnsToForm(transfer_.formNumber);
    }
    // The session's list was changed without the strip, whose headers must match it one for one.
    strip_.Rebuild();
}

// Sets the controls from useForm, so it must be called after each change of that flag. While a
// form supplies the columns, the field list and the buttons that add or remove columns are
// disabled.
void ImportExportDialog::ShowMode() {
    const bool fromForm = transfer_.useForm;
    SetLong("t_Mode", fromForm ? kFormRow : kFieldsRow);
    EnableObject("l_Form", fromForm);
    EnableObject("l_Fields", !fromForm);
    for (const char* button : {"b_AddField", "b_AddAll", "b_DelField", "b_DelAll"})
        EnableObject(button, !fromForm);
}

void ImportExportDialog::FillFormList() {
    std::vector<std::string> names;
    // The table number is checked before it is used to look up the fields, and a table may have no
    // form list at all; either way the list is left empty.
    if (IsTableNumber(transfer_.tableNumber) && TableFields(transfer_.tableNumber).formList) {
        for (const FormListEntry& form : TableFields(transfer_.tableNumber).formList->forms)
            names.emplace_back(form.name.View());
    }
    std::vector<Text255> texts;
    for (const std::string& name : names) texts.push_back(MacText(name));
    // The rows point into texts, so they are collected only when texts is complete: a later
    // push_back could move its elements and leave the pointers dangling.
    std::vector<const String*> rows;
    for (const Text255& text : texts) rows.push_back(&text);
    SetStringArrayFromList("l_Form", rows);
    // A form number from another table may not exist here: with 3 forms, 2 is kept and 5 becomes
    // 1. Without forms the number is 1 too, but the list is set to row 0.
    if (transfer_.formNumber < 1 || static_cast<size_t>(transfer_.formNumber) > names.size())
        transfer_.formNumber = 1;
    SetLong("l_Form", names.empty() ? 0 : transfer_.formNumber);
    // A table without forms has no columns to take from one.
    EnableObject("t_Mode", !names.empty());
    if (names.empty()) transfer_.useForm = false;
}

void ImportExportDialog::SaveChosen() {
    PString255 path;
    ChooseSaveDocumentAlways(path, kSettingsDocumentType);
    // An empty path saves nothing and shows no error.
    if (!path.empty() && SaveSettingsTo(path) != kNoError)
        ShowTransferError(TransferError::SettingsNotSaved);
}

void ImportExportDialog::LoadChosen() {
    PString255 path;
    ChooseOpenDocument(path, kSettingsDocumentType, DocumentVariable::Leave);
    if (!path.empty())
        DiscardResult(LoadSettingsFrom(path), "a document of another kind is ignored");
}

void ImportExportDialog::OnMouseEvent13(const String& object, int16_t, int32_t, int32_t) {
    // The rows of a new table's fields are edited, not placed.
    if (!object.EqualsCString("l_Fields") || transfer_.createTable) return;
    // This event doesn't pass through OnObjectChanged, so it suspends the redraw and makes the
    // same three refreshes itself.
    SuspendRedraw();
    AddFieldAndMoveOn(FixedWidthPlacement::SplitFromSelected);
    ShowSelectedFormats();
    UpdateOkButton();
    RefreshStrip();
}

void ImportExportDialog::OnDragEvent16(const DragEventInfo& drag) {
    if (direction_ != TransferDirection::Export || !drag.source.EqualsCString("l_Fields")) return;
    // The row dragged, which the press may not have selected.
    if (drag.first >= 1) SelectFieldRow(drag.first);
    SuspendRedraw();
    AddFieldAndMoveOn(FixedWidthPlacement::IntoSelected);
    ShowSelectedFormats();
    UpdateOkButton();
    RefreshStrip();
}

void ImportExportDialog::AddFieldChosen() {
    AddFieldAndMoveOn(FixedWidthPlacement::IntoSelected);
}

void ImportExportDialog::AddFieldAndMoveOn(FixedWidthPlacement placement) {
    // Adding takes the selected field, so the selection may move only afterwards.
    AddSelectedField(placement);
    MoveFieldSelection();
}

void ImportExportDialog::RemoveChosen() {
    RemoveSelectedColumns();
    RebuildColumns();
}

void ImportExportDialog::RemoveAllChosen() {
    strip_.DeleteAllColumns();
    RebuildColumns();
}

}  // namespace kz
