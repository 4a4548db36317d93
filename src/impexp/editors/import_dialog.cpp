// The import editor: how a file is read into a table, with the file's first lines in the strip
// as they would come in.
#include <utility>

#include "commands/documents/document_access.h"
#include "commands/documents/document_choosers.h"
#include "db/files/structure.h"
#include "editors/users/access.h"
#include "foundation/resources.h"
#include "impexp/editors/transfer_dialogs.h"
#include "impexp/import_table.h"
#include "language/alerts.h"

namespace kz {
namespace {

constexpr int16_t kFormatNames = 431;
constexpr int16_t kEditorAlerts = 550;
constexpr int16_t kTableNameTakenItem = 3;
constexpr int kRefusalBeepTicks = 5;

bool IsTextKind(FormatKind kind) {
    return kind == FormatKind::FormatTextDelimited || kind == FormatKind::FormatTextFixed;
}

}  // namespace

ImportDialog::ImportDialog(ImportExportSession& session, ByteVector& bytes, ImportedFile& file)
    : ImportExportDialog(session, TransferDirection::Import, "ImportView", "Import"),
      bytes_(bytes),
      file_(file) {}

bool ImportDialog::OnLoad() {
    return ImportExportDialog::OnLoad();
}

// Only the two layouts of text are chosen; the other formats are recognised from the file.
void ImportDialog::FillFormats() {
    NewTextArray("a_Format");
    for (int16_t item = 1; item <= 2; ++item)
        SetArrayText("a_Format", item, MacText(GetIndStringCached(kFormatNames, item)));
}

// The file's line ends say its platform, whatever was chosen, and with it the record delimiter.
void ImportDialog::RebuildColumns() {
    const TextPlatform chosen = transfer_.platform;
    if (!bytes_.empty()) ReadImportFileKeepingBindings(transfer_, bytes_, file_);
    if (transfer_.platform != chosen) ShowPlatform();
    strip_.Rebuild();
    std::vector<TransferRow> samples(
        file_.rows.begin(),
        file_.rows.begin() +
            static_cast<std::ptrdiff_t>(std::min(file_.rows.size(), ColumnStrip::kSampleLines)));
    strip_.SetSamples(std::move(samples));
    SetLong("v_SelRec", static_cast<int32_t>(file_.RecordCount()));
    if (transfer_.createTable) FillFieldList();
}

void ImportDialog::FormatChanged(FormatKind now) {
    if (now == transfer_.formatKind || !IsTextKind(now)) return;
    const FormatKind before = std::exchange(transfer_.formatKind, now);
    if (now == FormatKind::FormatTextDelimited) {
        transfer_.delimiters.field = "\t";
    } else {
        transfer_.delimiters.field.clear();
    }
    // The new layout cuts the file anew: fixed-width columns are found from the first line.
    for (TransferColumn& column : transfer_.importColumns) column.width = 0;
    LoadControls();
    // The widths the file was cut at are the first thing to check in fixed-width text.
    if (before == FormatKind::FormatTextDelimited && now == FormatKind::FormatTextFixed)
        FocusFirstWidthField();
}

bool ImportDialog::CanRun() const {
    if (file_.RecordCount() == 0) return false;
    if (transfer_.createTable) return true;
    if (!IsTableNumber(transfer_.tableNumber)) return false;
    return std::ranges::any_of(transfer_.importColumns, &TransferColumn::IsFieldSource);
}

// Only a designer makes tables, and only while the structure has room for one more.
bool ImportDialog::MayCreateTable() const {
    return CurrentUserHasDesignAccess() && TableCount() < kMaxTables;
}

void ImportDialog::LoadDirectionControls() {
    if (!MayCreateTable()) transfer_.createTable = false;
    const bool creating = transfer_.createTable;
    ShowByName("ck_Create", MayCreateTable());
    SetLong("ck_Create", creating ? 1 : 0);
    SetString("v_TableName", MacText(transfer_.newTableName));
    EnableObject("v_TableName", AvailableIf(creating));
    // A new table's fields may take their names from a line of titles.
    ShowByName("ck_ColumnTitle", creating);
    EnableObject("a_Table", AvailableIf(!creating));
    // A new table takes every column of the file, as the file has them.
    const bool choosing = !creating && !transfer_.useForm;
    EnableObject("b_AddField", AvailableIf(choosing));
    EnableObject("b_DelField", AvailableIf(choosing));
    if (creating) EnableObject("t_Mode", Availability::Disabled);
}

// Every column of the file becomes a field of the new table, so no column keeps a field.
void ImportDialog::CreateTableSwitched() {
    transfer_.createTable = GetLong("ck_Create") != 0 && MayCreateTable();
    if (transfer_.createTable) transfer_.useForm = false;
    strip_.DeleteAllColumns();
    FillFormList();
    ShowMode();
    FillFieldList();
    LoadDirectionControls();
}

// A name that a table has already is taken only when the user confirms it.
void ImportDialog::NewTableNameChanged() {
    Text255 typed;
    GetString("v_TableName", typed);
    const std::string name = MacBytes(typed);
    if (name == transfer_.newTableName) return;
    for (TableNumber table = 1; table <= TableCount(); ++table) {
        if (std::string_view(TableName(table)) != name) continue;
        if (!ShowConfirmAlert(GetIndStringCached(kEditorAlerts, kTableNameTakenItem))) {
            SetString("v_TableName", MacText(transfer_.newTableName));
            return;
        }
        break;
    }
    transfer_.newTableName = name;
}

void ImportDialog::FillFieldList() {
    if (transfer_.createTable) return ShowNewTableFields();
    ImportExportDialog::FillFieldList();
}

void ImportDialog::ShowNewTableFields() {
    // A name being typed is taken before the rows are made again.
    if (fieldList_.edit != nullptr) {
        EndHierListEdit(&fieldList_);
        FieldRowsEdited();
    }
    ClearFieldList();
    HierListItem* last = nullptr;
    const std::vector<PString31> names = ImportFieldNames(transfer_.importColumns);
    for (size_t index = 0; index < names.size(); ++index) {
        HierListItem* row = AppendHierListItem(&fieldList_, {.text = names[index].View()},
                                               fieldList_.firstItem, last);
        if (row == nullptr) break;
        row->reference = static_cast<int32_t>(index + 1);
        row->editable = true;
    }
    // A double click on a row opens its name for typing.
    fieldList_.editOnDoubleClick = true;
    fieldList_.editingAllowed = true;
    SetEnterable("l_Fields", true);
    ShowFieldList();
    SelectFieldRow(0);
}

void ImportDialog::FieldRowsEdited() {
    // Nothing is taken while a name is still being typed.
    if (!transfer_.createTable || fieldList_.edit != nullptr) return;
    std::vector<TransferColumn>& columns = transfer_.importColumns;
    // A row is edited when its text is no longer the name it showed; the names that the others
    // are checked against follow each rename.
    const std::vector<PString31> shown = ImportFieldNames(columns);
    std::vector<PString31> names = shown;
    const auto indexOf = [&columns](const HierListItem* row) {
        const auto index = static_cast<size_t>(row->reference - 1);
        return row->reference >= 1 && index < columns.size() ? index : columns.size();
    };
    bool renamed = false, refused = false;
    for (HierListItem* row = fieldList_.firstItem; row != nullptr; row = row->next) {
        const size_t index = indexOf(row);
        if (index == columns.size()) continue;
        const PString31& before = shown[index];
        std::string typed(row->text.View());
        typed.erase(0, typed.find_first_not_of(' '));
        typed.erase(typed.find_last_not_of(' ') + 1);
        if (typed == before.View()) continue;
        bool taken = typed.empty();
        for (size_t other = 0; !taken && other < columns.size(); ++other) {
            taken = other != index && CompareHierTexts(PString31(typed).View(),
                                                       names[other].View()) == TextOrder::Equal;
        }
        if (taken) {
            toolbox::SystemBeep(kRefusalBeepTicks);
            SetHierListItemText(&fieldList_, row, names[index].View());
            refused = true;
            continue;
        }
        columns[index].name = typed;
        columns[index].chosenName = typed;
        names = ImportFieldNames(columns);
        renamed = true;
    }
    if (renamed) {
        // A rename may free a name that a later field had taken a number to keep apart from.
        for (HierListItem* row = fieldList_.firstItem; row != nullptr; row = row->next) {
            const size_t index = indexOf(row);
            if (index < columns.size()) SetHierListItemText(&fieldList_, row, names[index].View());
        }
        strip_.Rebuild();
    }
    if (renamed || refused) ShowFieldList();
}

// The field goes to the selected column, and the strip's selection moves one step on; a double
// click in fixed-width text splits the selected column and gives the field the new one.
void ImportDialog::AddSelectedField(FixedWidthPlacement placement) {
    const TransferColumn field = SelectedFieldColumn();
    if (transfer_.createTable || !field.IsFieldSource() || strip_.HeaderCount() == 0) return;
    if (placement == FixedWidthPlacement::SplitFromSelected &&
        transfer_.formatKind == FormatKind::FormatTextFixed) {
        const int added = strip_.SplitColumn();
        if (added < 0) return;
        strip_.BindColumnToField(added, field.table, field.fieldNumber);
        RebuildColumns();
        return;
    }
    const int header = std::max(strip_.SelectedHeader(), 0);
    strip_.Select(header, SelectionClick::Alone);
    strip_.BindSelectedColumn(field.table, field.fieldNumber);
    if (header + 1 < strip_.HeaderCount()) {
        strip_.Select(header + 1, SelectionClick::Alone);
    } else {
        strip_.ClearSelection();
    }
}

void ImportDialog::BrowseFile() {
    PString255 path;
    ChooseOpenDocument(path, document_types::kAnyType, DocumentVariable::Leave);
    if (path.empty()) return;
    ByteVector bytes;
    if (ReadWholeDocument(path, bytes) != kNoError) return;
    bytes_ = std::move(bytes);
    transfer_.fileName = path.ToString();
    transfer_.formatKind = RecogniseFormat(path.View(), bytes_, transfer_.fromCommand);
    transfer_.importColumns.clear();
    strip_.ClearSelection();
    LoadControls();
}

}  // namespace kz
