// The export editor: which fields of the table go out in which order and format, with the first
// records in the strip as the file would hold them.
#include "commands/documents/document_choosers.h"
#include "db/engine/records/current_record.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "impexp/editors/transfer_dialogs.h"
#include "impexp/transfer_values.h"

namespace kz {
namespace {

// The string list that FillFormats puts whole into a_Format; the import editor takes just its
// first two strings.
constexpr int16_t kFormatNames = 431;

// Takes records from the whole table or from its current selection, as the session says, and stops
// at `most`, so a sample does not walk a large table. An invalid table number gives an empty list.
std::vector<RecordNumber> RecordsOfExport(const ImportExportSession& session, size_t most) {
    std::vector<RecordNumber> records;
    const TableNumber table = session.tableNumber;
    if (!IsTableNumber(table)) return records;
    if (session.allRecords) {
        for (const RecordNumber record : AllRecordsOf(table)) {
            if (records.size() == most) break;
            records.push_back(record);
        }
        return records;
    }
    const int32_t count = TableStateOf(table).selection.Count();
    for (int32_t position = 0; position < count && records.size() < most; ++position)
        records.push_back(GetSelectedRecordNumber(position, table));
    return records;
}

// Chooses its source as RecordsOfExport does but without a limit, so the number shown covers the
// whole export and not just the sample.
int32_t CountOfExport(const ImportExportSession& session) {
    if (!IsTableNumber(session.tableNumber)) return 0;
    if (session.allRecords) return AllRecordsOf(session.tableNumber).Count();
    return TableStateOf(session.tableNumber).selection.Count();
}

}  // namespace

std::vector<TransferRow> ExportSampleRows(const ImportExportSession& session, size_t most) {
    std::vector<TransferRow> rows;
    const TableNumber table = session.tableNumber;
    for (const RecordNumber record : RecordsOfExport(session, most)) {
        // The row is added only after the load succeeds, so a record that cannot be loaded leaves
        // no blank line. It is not replaced either: with 5 asked for and one failing, 4 rows come
        // back.
        if (record < 0 || !LoadRecord(record, table)) continue;
        TransferRow& row = rows.emplace_back();
        for (const TransferColumn& column : session.exportColumns)
            row.push_back(GetValueText(column));
        // Pairs with the LoadRecord above; the values must be read as text before this.
        UnloadCurrentRecord(table);
    }
    return rows;
}

ExportDialog::ExportDialog(ImportExportSession& session)
    : ImportExportDialog(session, TransferDirection::Export, "ExportView", "Export") {}

bool ExportDialog::OnLoad() {
    return ImportExportDialog::OnLoad();
}

void ExportDialog::FillFormats() {
    FillArrayFromResource("a_Format", "STR#"_code, kFormatNames);
}

// Samples are read through the session's export columns, so they are fetched again whenever those
// change.
void ExportDialog::RebuildColumns() {
    strip_.Rebuild();
    strip_.SetSamples(ExportSampleRows(transfer_, ColumnStrip::kSampleLines));
    SetLong("v_SelRec", CountOfExport(transfer_));
}

// Choosing the current format again returns early, which keeps a field delimiter that was set by
// hand.
void ExportDialog::FormatChanged(FormatKind now) {
    if (now == transfer_.formatKind) return;
    transfer_.formatKind = now;
    if (now == FormatKind::FormatTextDelimited) transfer_.delimiters.field = "\t";
    if (now == FormatKind::FormatTextFixed) {
        transfer_.delimiters.field.clear();
        for (TransferColumn& column : transfer_.exportColumns) {
            // Only a width of 0 counts as unset: of widths 0 and 12, the first gets its default
            // and the 12 stays.
            if (column.width == 0) column.width = transfer_.GetDefaultWidth(column);
        }
    }
    LoadControls();
}

// An invalid table counts 0 records, so it is refused here too.
bool ExportDialog::CanRun() const {
    return !transfer_.exportColumns.empty() && CountOfExport(transfer_) > 0;
}

void ExportDialog::AddSelectedField(FixedWidthPlacement /*placement*/) {
    const TransferColumn field = SelectedFieldColumn();
    if (!field.IsFieldSource()) return;
    if (strip_.AddExportColumn(field)) RebuildColumns();
}

// The columns are rebuilt once after the loop, so the sample records are loaded once and not for
// each field.
void ExportDialog::AddAllFields() {
    strip_.ClearSelection();
    for (size_t row = 0; row < FieldRowCount(); ++row) {
        if (!strip_.AddExportColumn(FieldColumn(row))) continue;
    }
    RebuildColumns();
}

void ExportDialog::RemoveSelectedColumns() {
    strip_.DeleteSelectedColumns();
}

void ExportDialog::BrowseFile() {
    PString255 path(transfer_.fileName);
    ChooseSaveDocumentAlways(path, TransferFileType(transfer_.formatKind));
    // With no path the session keeps its earlier file name.
    if (path.empty()) return;
    transfer_.fileName = path.ToString();
    ShowFileName();
}

}  // namespace kz
