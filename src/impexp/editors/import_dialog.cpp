// The import editor: how a file is read into a table, with the file's first lines in the strip
// as they would come in.
#include "commands/documents/document_access.h"
#include "commands/documents/document_choosers.h"
#include "db/files/structure.h"
#include "foundation/resources.h"
#include "impexp/editors/transfer_dialogs.h"

namespace kz {
namespace {

constexpr int16_t kFormatNames = 431;

bool IsTextKind(FormatKind kind) {
    return kind == FormatKind::FormatTextDelimited || kind == FormatKind::FormatTextFixed;
}

}  // namespace

void ReadImportFileKeepingBindings(ImportExportSession& session, ByteSpan bytes,
                                   ImportedFile& file) {
    const std::vector<TransferColumn> bound = session.importColumns;
    file = ReadImportFile(session, bytes);
    session.importColumns = file.columns;
    for (size_t index = 0; index < bound.size() && index < session.importColumns.size(); ++index) {
        TransferColumn& column = session.importColumns[index];
        column.table = bound[index].table;
        column.fieldNumber = bound[index].fieldNumber;
        column.variable = bound[index].variable;
        column.formatText = bound[index].formatText;
        column.formatNumber = bound[index].formatNumber;
    }
}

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
    for (int16_t item = 1; item <= 2; ++item) {
        Text255 name;
        name.SetCText(GetIndStringCached(kFormatNames, item).ToString().c_str(), TextEncoding::Mac);
        SetArrayText("a_Format", item, name);
    }
}

void ImportDialog::RebuildColumns() {
    if (!bytes_.empty()) ReadImportFileKeepingBindings(transfer_, bytes_, file_);
    palette_.Rebuild();
    std::vector<TransferRow> samples(
        file_.rows.begin(),
        file_.rows.begin() +
            static_cast<std::ptrdiff_t>(std::min(file_.rows.size(), FormatPalette::kSampleLines)));
    palette_.SetSamples(std::move(samples));
    SetLong("v_SelRec", static_cast<int32_t>(file_.RecordCount()));
}

void ImportDialog::FormatChanged(FormatKind now) {
    if (now == transfer_.formatKind || !IsTextKind(now)) return;
    transfer_.formatKind = now;
    if (now == FormatKind::FormatTextDelimited) {
        transfer_.delimiters.field = "\t";
    } else {
        transfer_.delimiters.field.clear();
    }
    // The new layout cuts the file anew: fixed-width columns are found from the first line.
    for (TransferColumn& column : transfer_.importColumns) column.width = 0;
    LoadControls();
}

bool ImportDialog::CanRun() const {
    if (!IsTableNumber(transfer_.tableNumber) || file_.RecordCount() == 0) return false;
    return std::ranges::any_of(transfer_.importColumns, &TransferColumn::IsFieldSource);
}

// The field goes to the selected column, and both selections move one step on.
void ImportDialog::AddSelectedField() {
    const TransferColumn field = SelectedFieldColumn();
    if (!field.IsFieldSource() || palette_.HeaderCount() == 0) return;
    const int header = std::max(palette_.SelectedHeader(), 0);
    palette_.Select(header, SelectionClick::Alone);
    palette_.BindSelectedColumn(field.table, field.fieldNumber);
    if (header + 1 < palette_.HeaderCount()) {
        palette_.Select(header + 1, SelectionClick::Alone);
    } else {
        palette_.SelectAll(false);
    }
}

void ImportDialog::ChooseFile() {
    PString255 path;
    ChooseOpenDocument(path, "TEXT"_code, DocumentVariable::Leave);
    if (path.empty()) return;
    ByteVector bytes;
    if (ReadWholeDocument(path, bytes) != kNoError) return;
    bytes_ = std::move(bytes);
    transfer_.fileName = path.ToString();
    transfer_.formatKind = RecogniseFormat(path.View(), bytes_, transfer_.fromCommand);
    transfer_.importColumns.clear();
    palette_.SelectAll(false);
    LoadControls();
}

}  // namespace kz
