// The log, for a package that keeps or restores backups: choosing the log file, replaying a logged
// operation on the records, and reading the fields of a logged record. A logged record comes in
// a handle in its stored form, with a header that says what was done to which record.
#include <algorithm>
#include <array>

#include "api/entry/selector_table.h"
#include "db/engine/data_file.h"
#include "db/engine/flush_process.h"
#include "db/engine/records/change_log.h"
#include "db/engine/records/current_record.h"
#include "db/engine/records/stored_record.h"
#include "db/engine/records/transactions.h"
#include "db/engine/table_state.h"
#include "db/files/log/log_file.h"
#include "db/files/log/log_format.h"
#include "db/files/structure.h"
#include "language/errors.h"
#include "language/formats/date_formats.h"
#include "language/formats/number_formats.h"
#include "platform/host/file_system.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/paths.h"

namespace kz {

namespace {

constexpr ResultCode kReplayedUnderAnotherNumber = -9000;
constexpr size_t kLongestLogName = 40;
constexpr int16_t kLoggedDateFormat = 4;
constexpr int16_t kLoggedTimeFormat = 1;

// A logged operation that the package hands back: its header and the stored record with it.
struct LoggedRecord {
    const KZLogEntryHeader* header = nullptr;
    Handle handle = nullptr;

    StoredRecord Stored() const {
        return {static_cast<const uint8_t*>(*handle), static_cast<size_t>(header->length)};
    }
};

// The header at the address in number1, whose table must be the structure's; null after setting
// the result code.
const KZLogEntryHeader* BlockLogHeader(EntryParamBlock& block) {
    const auto* header =
        static_cast<const KZLogEntryHeader*>(Ref32<void>::FromValue(block.number1).Get());
    if (header == nullptr) {
        block.result = kBadParameter;
        return nullptr;
    }
    if (!IsTableNumber(header->table)) {
        block.result = KZResultBadTable;
        return nullptr;
    }
    return header;
}

// The header and the handle at the reference slot, which must hold at least the length that the
// header gives; none after setting the result code.
std::optional<LoggedRecord> BlockLoggedRecord(EntryParamBlock& block) {
    const KZLogEntryHeader* header = BlockLogHeader(block);
    if (header == nullptr) return std::nullopt;
    const Handle handle = LiveHandleFromValue(block.reference.Value());
    if (handle == nullptr || header->length < 0 ||
        header->length > toolbox::GetHandleSize(handle)) {
        block.result = kBadParameter;
        return std::nullopt;
    }
    return LoggedRecord{header, handle};
}

// The parsed values become the table's current record, every field marked changed.
void TakeLoggedValues(TableNumber table, RecordPtr parsed) {
    MarkRecordFieldsChanged(*parsed);
    TableStateOf(table).record = std::move(parsed);
    NoteCurrentRecordChanged(table);
}

void ReplayAddition(const KZLogEntryHeader& header, RecordPtr parsed) {
    const TableNumber table = header.table;
    UnloadCurrentRecord(table);
    LoadRecord(kNewRecord, table);
    if (!TableStateOf(table).IsLoaded()) return;
    TakeLoggedValues(table, std::move(parsed));
    if (SaveNewRecord(table, Triggers::Skip) && TableStateOf(table).recordNumber != header.record &&
        ErrorVariable == 0) {
        ErrorVariable = kReplayedUnderAnotherNumber;
    }
    UnloadCurrentRecord(table);
}

// False, leaving the record alone, when there is no such record.
bool ReplayChange(const KZLogEntryHeader& header, RecordPtr parsed) {
    const TableNumber table = header.table;
    UnloadCurrentRecord(table);
    if (!LoadRecord(header.record, table)) {
        if (ErrorVariable == 0) ErrorVariable = KZResultBadRecord;
        return false;
    }
    TakeLoggedValues(table, std::move(parsed));
    static_cast<void>(SaveModifiedRecord(table, Triggers::Skip));
    UnloadCurrentRecord(table);
    return true;
}

// An addition or a change, whose handle is freed once it has been carried out; one that is
// refused leaves it the package's.
void ReplayRecord(EntryParamBlock& block, LoggedOperation operation) {
    const std::optional<LoggedRecord> logged = BlockLoggedRecord(block);
    if (!logged) return;
    const KZLogEntryHeader& header = *logged->header;
    RecordPtr parsed = ParseStoredRecord(TableFields(header.table), logged->Stored());
    if (parsed == nullptr) {
        ErrorVariable = kBadParameter;
        return;
    }
    if (operation == LoggedOperation::Add) {
        ReplayAddition(header, std::move(parsed));
    } else if (!ReplayChange(header, std::move(parsed))) {
        return;
    }
    toolbox::DisposeHandle(logged->handle);
}

void ReplayDeletion(const KZLogEntryHeader& header) {
    UnloadCurrentRecord(header.table);
    const ResultCode deleted = DeleteRecord(header.table, header.record);
    if (ErrorVariable == 0) ErrorVariable = deleted;
}

// Additions and changes take the record in the handle; the other operations read only the
// header. Operations that this engine does not log do nothing. Can yield.
void EpApplyLogEntry(EntryParamBlock& block) {
    const KZLogEntryHeader* header = BlockLogHeader(block);
    if (header == nullptr) return;
    ErrorVariable = 0;
    const LoggedOperation operation{header->operation};
    switch (operation) {
        case LoggedOperation::Add:
        case LoggedOperation::Modify:
            ReplayRecord(block, operation);
            if (block.result != kNoError) return;
            break;
        case LoggedOperation::Delete: ReplayDeletion(*header); break;
        case LoggedOperation::StartTransaction: StartTransaction(); break;
        case LoggedOperation::ValidateTransaction: static_cast<void>(ValidateTransaction()); break;
        case LoggedOperation::CancelTransaction: CancelTransaction(); break;
        case LoggedOperation::Flush:
            if (HasUnflushedChanges()) {
                DiscardResult(RequestCacheFlushAndWait(), "a failed flush is raised as an error");
            }
            break;
    }
    block.result = ErrorVariable;
}

// A value read from a logged record, as the package sees it: texts and pictures in a new handle
// of the package's, BLOBs as nothing, the other types as text at the alpha value.
void HandOutLoggedValue(EntryParamBlock& block, FieldType type, const FieldValue& value) {
    const PStringRef alpha = BlockAlpha(block);
    if (type == FieldType::Blob) return;
    if (const auto* bytes = std::get_if<ByteSpan>(&value)) {
        const Handle copy =
            toolbox::CopyPointerToHandle(bytes->data(), static_cast<int32_t>(bytes->size()));
        block.valueHandle = Ref32<void>(static_cast<void*>(copy));
        block.valueSize = copy != nullptr ? BlockSizeWord(static_cast<int32_t>(bytes->size())) : 0;
        if (copy == nullptr) block.result = kMemoryFull;
    } else if (const auto* text = std::get_if<PString80>(&value)) {
        alpha.Assign(text->View());
    } else if (const auto* real = std::get_if<double>(&value)) {
        RealToText(*real, alpha);
    } else if (const auto* date = std::get_if<Date>(&value)) {
        DateToText(*date, alpha, kLoggedDateFormat);
    } else if (const auto* flag = std::get_if<bool>(&value)) {
        alpha.Assign(*flag ? "1" : "0");
    } else if (const auto* number = std::get_if<int32_t>(&value)) {
        if (type == FieldType::Time) {
            TimeToText(*number, alpha, kLoggedTimeFormat);
        } else {
            alpha.Assign(std::to_string(*number));
        }
    } else if (const auto* wide = std::get_if<int64_t>(&value)) {
        alpha.Assign(std::to_string(*wide));
    }
}

// The logged record's field at number2, as the record itself types it; none after setting the
// result code when the bytes are no stored record or have no such field.
std::optional<StoredFieldValue> LoggedField(EntryParamBlock& block, const LoggedRecord& logged) {
    std::optional<StoredFieldValue> field =
        ReadStoredFieldAsStored(logged.Stored(), static_cast<FieldNumber>(block.number2));
    if (!field) {
        block.result = kBadParameter;
    } else if (field->type == FieldType::None) {
        block.result = KZResultBadField;
        return std::nullopt;
    }
    return field;
}

// The field as the record itself types it, whatever its table has become since. The handle stays
// the package's, as in the two below.
void EpGetLogFieldText(EntryParamBlock& block) {
    BlockAlpha(block).Assign("");
    const std::optional<LoggedRecord> logged = BlockLoggedRecord(block);
    if (!logged) return;
    if (const std::optional<StoredFieldValue> field = LoggedField(block, *logged)) {
        HandOutLoggedValue(block, field->type, field->value);
    }
}

// The field as its table types it now; a field that the record is too old to have is empty.
void EpGetLogFieldTextByStructure(EntryParamBlock& block) {
    BlockAlpha(block).Assign("");
    const std::optional<LoggedRecord> logged = BlockLoggedRecord(block);
    if (!logged) return;
    const FieldArray& fields = TableFields(logged->header->table);
    const auto number = static_cast<FieldNumber>(block.number2);
    if (!fields.HasField(number)) {
        block.result = KZResultBadField;
        return;
    }
    if (!ReadStoredFieldAsStored(logged->Stored(), number)) {
        block.result = kBadParameter;
        return;
    }
    HandOutLoggedValue(block, fields.Field(number).type,
                       ReadStoredField(fields, logged->Stored(), number));
}

void EpGetLogFieldType(EntryParamBlock& block) {
    BlockAlpha(block).Assign("");
    const std::optional<LoggedRecord> logged = BlockLoggedRecord(block);
    if (!logged) return;
    if (const std::optional<StoredFieldValue> field = LoggedField(block, *logged)) {
        block.number3 = static_cast<int32_t>(field->type);
    }
}

// The log that was open is put aside under its name followed by ".2", where a package finds it to
// keep it; the engine holds it by no reference, so number4 stays 0.
void EpNewLogFile(EntryParamBlock& block) {
    block.number4 = 0;
    std::string previous;
    block.result = StartNewLogFile(previous);
}

enum class LogChoice { ExistingLog, NewLog };

// The name (at most 40 characters) in the folder at number1 becomes the log, now and whenever the
// structure is opened. An existing log must end where the data file stands; a new one must not
// overwrite a file that holds anything. Can yield.
template <LogChoice choice>
void EpChooseLogFile(EntryParamBlock& block) {
    const std::string_view name = BlockName(block).View();
    if (name.empty() || name.size() > kLongestLogName) {
        block.result = kBadFileName;
        return;
    }
    const auto [pathError, hostPath] = HostPathOf(name, static_cast<VolumeRef>(block.number1));
    if (pathError) {
        block.result = pathError;
        return;
    }
    const auto [statusError, status] = host::Files().Status(hostPath);
    if (choice == LogChoice::ExistingLog && statusError) {
        block.result = statusError;
        return;
    }
    if (choice == LogChoice::NewLog && !statusError && status.size != 0) {
        block.result = kFileExists;
        return;
    }
    block.result = OpenOrCreateLogFile(EnginePathOf(hostPath));
}

// What a package may read of the log between two calls: its header as the file holds it, and the
// word that holds its file reference with the address of both.
struct LogView {
    std::array<uint8_t, log_format::kHeaderSize> header{};
    int16_t reference = 0;
    std::array<Ref32<void>, 2> addresses{};
};
static_assert(sizeof(LogView::addresses) == 8);

LogView& PublishedLog() {
    static LogView view;
    return view;
}

// Zeros while no log is open or its header cannot be read.
void ReadLogHeader(std::span<uint8_t> header) {
    std::ranges::fill(header, 0);
    const std::string path = LogFilePath();
    if (path.empty()) return;
    const auto [error, file] = host::Files().Open(path, host::OpenMode::Read);
    if (error || file->ReadAt(0, header) != kNoError) std::ranges::fill(header, 0);
}

// 266 the header, 272 the reference.
void EpGetLogHeader(EntryParamBlock& block) {
    const Ref32<void> published = PublishLogState();
    const auto* addresses = static_cast<const Ref32<void>*>(published.Get());
    block.reference = addresses[1];
    block.number1 = addresses[0].Value();
}

}  // namespace

Ref32<void> PublishLogState() {
    LogView& view = PublishedLog();
    ReadLogHeader(view.header);
    // The engine holds its log by no file reference.
    view.reference = 0;
    view.addresses = {Ref32<void>(&view.reference), Ref32<void>(view.header.data())};
    return Ref32<void>(view.addresses.data());
}

std::span<const SelectorEntry> LogSelectors() {
    static constexpr SelectorEntry kSelectors[] = {
        {KZEpApplyLogEntry, EpApplyLogEntry},
        {KZEpNewLogFile, EpNewLogFile},
        {KZEpGetLogFieldTextByStructure, EpGetLogFieldTextByStructure},
        {KZEpGetLogHeader, EpGetLogHeader},
        {KZEpOpenLogFile, EpChooseLogFile<LogChoice::ExistingLog>},
        {KZEpGetLogFieldType, EpGetLogFieldType},
        {KZEpGetLogFieldText, EpGetLogFieldText},
        {KZEpCreateLogFile, EpChooseLogFile<LogChoice::NewLog>},
    };
    return kSelectors;
}

}  // namespace kz
