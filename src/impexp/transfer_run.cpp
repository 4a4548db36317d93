// Running an import or an export: the records of the selection go out one by one; the records of
// a file come in one by one, each saved before the next.
#include "impexp/transfer_run.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "commands/documents/safe_save.h"
#include "db/engine/records/current_record.h"
#include "db/engine/records/record_reader.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/selections/named_sets.h"
#include "db/engine/table_state.h"
#include "db/files/opening_hooks.h"
#include "db/files/structure.h"
#include "db/files/structure_editing.h"
#include "foundation/last_error.h"
#include "foundation/resources.h"
#include "impexp/import_table.h"
#include "impexp/transfer_values.h"
#include "language/alerts.h"
#include "language/errors.h"
#include "language/variables/variable_access.h"
#include "shell/progress.h"

namespace kz {
namespace {

constexpr RuntimeErrorItem kWriteErrorItem = 29;
constexpr RuntimeErrorItem kReadErrorItem = 30;
constexpr int16_t kTransferTexts = 440;
constexpr int16_t kExportTitleItem = 5;
constexpr int16_t kImportTitleItem = 7;
// The selection of an allRecords transfer waits in a set of a name no user can type.
constexpr char kKeptSelectionName[] = "\x02\x01\x03";

// With allRecords, the transfer sees every record while the scope lasts, then the selection that
// was.
class AllRecordsScope {
public:
    explicit AllRecordsScope(const ImportExportSession& session) : active_(session.allRecords) {
        if (!active_) return;
        table_ = session.tableNumber;
        CreateSetFromSelection(PString31(kKeptSelectionName), table_);
        SelectAllRecords(table_);
    }
    ~AllRecordsScope() {
        if (!active_) return;
        UseNamedSet(PString31(kKeptSelectionName));
        DeleteNamedSet(PString31(kKeptSelectionName));
    }
    AllRecordsScope(const AllRecordsScope&) = delete;
    AllRecordsScope& operator=(const AllRecordsScope&) = delete;

private:
    bool active_ = false;
    TableNumber table_ = 0;
};

class ProgressScope {
public:
    // A transfer of a moment shows no thermometer: it appears once a second has passed.
    explicit ProgressScope(PStringView title) {
        UserInterrupt = false;
        BeginProgress(title, ProgressKind::InFront, kProgressDelayed);
    }
    ~ProgressScope() {
        EndProgress();
        UserInterrupt = false;
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
};

PString255 ProgressTitle(int16_t item, TableNumber table) {
    PString255 title = GetIndStringCached(kTransferTexts, item);
    if (IsTableNumber(table)) title.Append(TableName(table));
    return title;
}

bool Stopped() {
    return UserInterrupt || ErrorVariable != 0;
}

// The thermometer moves every so many records, which is often enough for the eye.
constexpr int32_t kProgressStep = 256;

void ShowProgress(int32_t done, int32_t total) {
    if (done % kProgressStep == 0) UpdateProgress(done, total);
}

// Whether every column is a field of the table and no form's methods must see the records: they
// are then read from the data file as they are stored, without being loaded.
bool ReadsStoredRecords(const ImportExportSession& session) {
    if (session.useForm) return false;
    return std::ranges::all_of(session.exportColumns, [&](const TransferColumn& column) {
        return column.IsFieldSource() && column.table == session.tableNumber;
    });
}

// The selected records as stored, in the selection's order. A selection in ascending order, as
// most are, is read in one walk through the table instead of a search for each record.
class SelectedStoredRecords {
public:
    explicit SelectedStoredRecords(TableNumber table) : reader_(table) {
        const Selection& selection = TableStateOf(table).selection;
        records_.reserve(static_cast<size_t>(selection.Count()));
        for (int32_t position = 0; position < selection.Count(); ++position)
            records_.push_back(selection.At(position));
        ascending_ = std::ranges::is_sorted(records_);
        if (ascending_) entry_ = reader_.Next();
    }

    int32_t Count() const { return static_cast<int32_t>(records_.size()); }

    // Nothing when the record is gone. Positions are asked for in order.
    std::optional<StoredRecord> At(int32_t position) {
        const RecordNumber record = records_[static_cast<size_t>(position)];
        if (!ascending_) return reader_.Read(record);
        while (entry_ != nullptr && entry_->number < record) entry_ = reader_.Next();
        if (entry_ == nullptr || entry_->number != record) return std::nullopt;
        return entry_->stored;
    }

private:
    RecordReader reader_;
    std::vector<RecordNumber> records_;
    bool ascending_ = false;
    const RecordReader::Entry* entry_ = nullptr;
};

// Where an export's records go. Text goes to the file as it is made, a block at a time, so that
// neither the records nor the file's text are ever held whole; the other formats begin with what
// all the records hold, so their records are kept until the last is in. The file is saved safely:
// until Finish has succeeded the old one stays, and a failure or a stop for an error leaves no new
// one behind.
class ExportOutput {
public:
    ExportOutput(const ImportExportSession& session, PStringView path)
        : session_(session),
          path_(path),
          recordByRecord_(WritesRecordByRecord(session.formatKind)),
          writer_(session) {
        if (!recordByRecord_) return;
        code_ = save_.Begin(path);
        if (code_ != kNoError) return;
        block_.reserve(kBlockBytes + kBlockBytes / 4);
        writer_.WriteHeader(block_);
    }

    // Whether the records are written as values, for the interchange format, or as texts.
    bool TakesValues() const { return session_.formatKind == FormatKind::FormatKzie; }
    // A failure to write ends the export.
    bool Failed() const { return code_ != kNoError; }

    void Add(const TransferRow& row) {
        if (!recordByRecord_) return rows_.push_back(row);
        writer_.WriteRecord(row, block_);
        if (block_.size() >= kBlockBytes) WriteBlock();
    }
    void Add(ValueRow row) { values_.push_back(std::move(row)); }

    // The file complete under its name, or the first failure.
    [[nodiscard]] ResultCode Finish() {
        if (Failed()) return code_;
        if (!recordByRecord_) return SaveWholeFile();
        writer_.WriteEnd(block_);
        WriteBlock();
        return Failed() ? code_ : save_.Commit();
    }

private:
    // Large enough that the file takes few writes, small enough to stay in the processor's cache.
    static constexpr size_t kBlockBytes = 256 * 1024;

    void WriteBlock() {
        if (Failed() || block_.empty()) return;
        code_ = save_.Append(AsBytes(block_));
        block_.clear();
    }

    ResultCode SaveWholeFile() const {
        std::string out;
        const ResultCode code = WriteExportFile(session_, rows_, values_, out);
        return code != kNoError ? code : SaveDocumentSafely(path_, AsBytes(out));
    }

    const ImportExportSession& session_;
    PStringView path_;
    bool recordByRecord_ = false;
    ResultCode code_ = kNoError;
    StreamedSave save_;
    TextExportWriter writer_;
    std::string block_;
    std::vector<TransferRow> rows_;
    std::vector<ValueRow> values_;
};

bool GoesOn(const ExportOutput& output) {
    return !Stopped() && !output.Failed();
}

void CollectStoredRecords(const ImportExportSession& session, ExportOutput& output) {
    const std::vector<TransferColumn>& columns = session.exportColumns;
    std::vector<FieldNumber> fieldNumbers;
    for (const TransferColumn& column : columns) fieldNumbers.push_back(column.fieldNumber);
    StoredFieldsReader fields(TableFields(session.tableNumber), std::move(fieldNumbers));
    SelectedStoredRecords selected(session.tableNumber);
    const int32_t count = selected.Count();
    // One row serves every record, so that its texts keep their room.
    TransferRow row(columns.size());
    for (int32_t position = 0; position < count && GoesOn(output); ++position) {
        ShowProgress(position, count);
        const std::optional<StoredRecord> stored = selected.At(position);
        if (!stored) continue;
        const std::span<const FieldValue> values = fields.Read(*stored);
        if (output.TakesValues()) {
            ValueRow cells;
            for (size_t index = 0; index < columns.size(); ++index)
                cells.push_back(CellOfFieldValue(values[index], columns[index].type));
            output.Add(std::move(cells));
            continue;
        }
        for (size_t index = 0; index < columns.size(); ++index)
            row[index] = ColumnText(columns[index], values[index]);
        output.Add(row);
    }
}

// Each record loaded in turn, for the columns of other tables and variables to see it.
void CollectLoadedRecords(const ImportExportSession& session, ExportOutput& output) {
    const TableNumber table = session.tableNumber;
    const int32_t count = TableStateOf(table).selection.Count();
    TransferRow row(session.exportColumns.size());
    for (int32_t position = 0; position < count && GoesOn(output); ++position) {
        ShowProgress(position, count);
        const RecordNumber record = GetSelectedRecordNumber(position, table);
        if (record < 0 || !LoadRecord(record, table)) continue;
        TableStateOf(table).position = position;
        if (output.TakesValues()) {
            ValueRow values;
            for (const TransferColumn& column : session.exportColumns)
                values.push_back(ColumnValueCell(column));
            output.Add(std::move(values));
        } else {
            for (size_t index = 0; index < row.size(); ++index)
                row[index] = GetValueText(session.exportColumns[index]);
            output.Add(row);
        }
        UnloadCurrentRecord(table);
    }
}

void CollectRecords(const ImportExportSession& session, ExportOutput& output) {
    if (ReadsStoredRecords(session)) return CollectStoredRecords(session, output);
    CollectLoadedRecords(session, output);
}

// The record of the table whose key field holds each text, for ImportUpdate.
class RecordsByKey {
public:
    RecordsByKey(const ImportExportSession& session, const TransferColumn* key) : key_(key) {
        if (key == nullptr) return;
        const TableNumber table = session.tableNumber;
        for (const RecordNumber record : AllRecordsOf(table)) {
            const ResultOr<RecordPtr> read = ReadRecordQuietly(record, table);
            if (!read.Ok() || !read.value) continue;
            const std::string text = KeyText(GetRecordFieldValue(*read.value, key->fieldNumber));
            records_.try_emplace(text, record);
        }
    }

    RecordNumber Find(std::string_view text) const {
        if (key_ == nullptr) return kNoRecord;
        const FieldDescriptor* field = FindField(key_->table, key_->fieldNumber);
        const auto found = records_.find(KeyText(FieldValueOfText(*key_, text, field->type)));
        return found == records_.end() ? kNoRecord : found->second;
    }

private:
    std::string KeyText(const FieldValue& value) const {
        TransferColumn plain = *key_;
        plain.formatText.clear();
        plain.formatNumber = 0;
        const FieldDescriptor* field = FindField(key_->table, key_->fieldNumber);
        plain.type = field->type;
        return std::visit(
            [&](const auto& held) -> std::string {
                using T = std::decay_t<decltype(held)>;
                if constexpr (std::is_same_v<T, PString80>) return held.ToString();
                if constexpr (std::is_same_v<T, double>) return std::to_string(held);
                if constexpr (std::is_same_v<T, Date>)
                    return std::to_string(held.year * 10000 + held.month * 100 + held.day);
                if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> ||
                              std::is_same_v<T, int64_t>)
                    return std::to_string(held);
                return {};
            },
            value);
    }

    const TransferColumn* key_ = nullptr;
    std::unordered_map<std::string, RecordNumber> records_;
};

// The first column bound to a field of the table that can be a key.
const TransferColumn* KeyColumn(const ImportExportSession& session) {
    for (const TransferColumn& column : session.importColumns) {
        if (!column.IsFieldSource() || column.table != session.tableNumber) continue;
        const FieldDescriptor* field = FindField(column.table, column.fieldNumber);
        if (field != nullptr && IsKeyFieldType(field->type)) return &column;
    }
    return nullptr;
}

void StoreRecordValues(const ImportExportSession& session, const ImportedFile& file, size_t index,
                       RecordBuffer* record) {
    const bool withValues = !file.values.empty();
    for (size_t column = 0; column < session.importColumns.size(); ++column) {
        const TransferColumn& target = session.importColumns[column];
        if (!target.HasSource()) continue;
        if (withValues) {
            const ValueRow& row = file.values[index];
            static const OwnedValue kUndefined;
            StoreValue(target, column < row.size() ? *row[column] : *kUndefined, record);
        } else {
            const TransferRow& row = file.rows[index];
            StoreText(target, column < row.size() ? std::string_view(row[column]) : "", record);
        }
    }
}

Triggers TriggersOf(const ImportExportSession& session) {
    return session.useForm ? Triggers::Run : Triggers::Skip;
}

// The records an import made or changed, which become the table's selection at its end.
using ImportedRecords = std::vector<RecordNumber>;

// False when the record could not be saved.
bool ImportOneRecord(const ImportExportSession& session, const ImportedFile& file, size_t index,
                     ImportedRecords& imported) {
    const TableNumber table = session.tableNumber;
    LoadRecord(kNewRecord, table);
    TableState& state = TableStateOf(table);
    if (!state.record) return false;
    StoreRecordValues(session, file, index, state.record.get());
    if (!SaveNewRecord(table, TriggersOf(session)) || state.recordNumber < 0 || ErrorVariable != 0)
        return false;
    imported.push_back(state.recordNumber);
    return true;
}

// False when the record of the key could not be changed; a key that no record has changes
// nothing.
bool UpdateRecord(const ImportExportSession& session, const ImportedFile& file, size_t index,
                  const RecordsByKey& keys, size_t keyColumn, ImportedRecords& imported) {
    const TableNumber table = session.tableNumber;
    const std::string_view key = file.values.empty() && keyColumn < file.rows[index].size()
                                     ? file.rows[index][keyColumn]
                                     : std::string_view();
    const RecordNumber record = keys.Find(key);
    if (record == kNoRecord) return true;
    if (!LoadRecord(record, table)) return false;
    TableState& state = TableStateOf(table);
    bool saved = false;
    if (state.record) {
        StoreRecordValues(session, file, index, state.record.get());
        saved = SaveModifiedRecord(table, TriggersOf(session)) && ErrorVariable == 0;
        if (saved) imported.push_back(record);
    }
    UnloadCurrentRecord(table);
    return saved;
}

void RaiseDamage(const ImportedFile& file, PStringView path) {
    PString255 place(path);
    place.Append(", line " + std::to_string(file.damagedLine));
    RaiseErrorWithText(kReadErrorItem, file.code, place);
}

}  // namespace

void ShowTransferError(TransferError error, std::initializer_list<int32_t> numbers) {
    constexpr int16_t kTransferAlerts = 441;
    // The error's item in the list of alerts.
    constexpr struct {
        TransferError error;
        int16_t item;
    } kItems[] = {
        {TransferError::NothingToExport, 1},  {TransferError::OtherSettingsVersion, 5},
        {TransferError::NoTableForImport, 8}, {TransferError::TooManyColumnsForTable, 9},
        {TransferError::SettingsNotSaved, 2},
    };
    const auto found =
        std::ranges::find_if(kItems, [&](const auto& known) { return known.error == error; });
    if (found == std::ranges::end(kItems)) return;
    std::string text = GetIndStringCached(kTransferAlerts, found->item).ToString();
    int index = 0;
    for (const int32_t number : numbers) {
        const std::string mark = "^" + std::to_string(index++);
        const std::string shown = std::to_string(number);
        for (size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + shown.size()))
            text.replace(at, mark.size(), shown);
    }
    ShowAttentionAlert(PString255(text));
}

bool RunExport(ImportExportSession& session, PStringView path) {
    const TableNumber table = session.tableNumber;
    if (!IsTableNumber(table)) return false;
    CountStructureUse();
    ExportOutput output(session, path);
    bool stopped = false;
    {
        AllRecordsScope everyRecord(session);
        ProgressScope progress(ProgressTitle(kExportTitleItem, table));
        CollectRecords(session, output);
        stopped = UserInterrupt;
    }
    // A method's error has been raised already, and the old file stays.
    if (ErrorVariable != 0) return false;
    const ResultCode code = output.Finish();
    LastError = code;
    if (code != kNoError) {
        RaiseErrorWithText(kWriteErrorItem, code, path);
        return false;
    }
    session.fileName = std::string(path);
    // The records written before a stop make a whole file, but not all that was asked for.
    return !stopped;
}

bool RunImport(ImportExportSession& session, const ImportedFile& file, PStringView path) {
    if (session.createTable) {
        switch (CreateImportTable(session)) {
            case NewTable::Made: break;
            case NewTable::NotMade:
                ShowTransferError(TransferError::NoTableForImport);
                return false;
            case NewTable::TooManyFields:
                ShowTransferError(
                    TransferError::TooManyColumnsForTable,
                    {static_cast<int32_t>(NewTableFieldCount(session)), kMostFieldsAdded});
                return false;
        }
    }
    const TableNumber table = session.tableNumber;
    if (!IsTableNumber(table)) return false;
    CountStructureUse();
    if (!session.createTable && session.importMode == ImportMode::ImportReplace)
        DeleteSelection(table);
    const TransferColumn* key =
        session.importMode == ImportMode::ImportUpdate ? KeyColumn(session) : nullptr;
    const RecordsByKey keys(session, key);
    const size_t keyColumn =
        key != nullptr ? static_cast<size_t>(key - session.importColumns.data()) : 0;
    ProgressScope progress(ProgressTitle(kImportTitleItem, table));
    SetSelectionSize(table, 0);
    SetOKVariable(true);
    const size_t count = file.RecordCount();
    ImportedRecords imported;
    imported.reserve(count);
    bool everySaved = true;
    for (size_t index = 0; index < count && !Stopped(); ++index) {
        ShowProgress(static_cast<int32_t>(index), static_cast<int32_t>(count));
        const bool saved = session.importMode == ImportMode::ImportUpdate
                               ? UpdateRecord(session, file, index, keys, keyColumn, imported)
                               : ImportOneRecord(session, file, index, imported);
        everySaved = everySaved && saved;
    }
    UnloadCurrentRecord(table);
    ReplaceSelection(table, Selection(std::span<const RecordNumber>(imported)));
    // A record that could not be saved is left out and the import goes on, and the records before
    // a stop stay, but neither is a success.
    if (!everySaved || UserInterrupt) SetOKVariable(false);
    // The records before the damage stay, but the import did not do all it was asked.
    if (file.code != kNoError && ErrorVariable == 0) {
        SetOKVariable(false);
        RaiseDamage(file, path);
    }
    return true;
}

}  // namespace kz
