/*
 * Brings records into and out of a table's TableState, where the current record, its number and
 * its lock flag live. LoadRecord unloads the old record first, then LoadStoredRecord reads, locks
 * and runs the load trigger, and relations follow last. Reading has two layers: ReadRecordQuietly
 * fetches and parses, and ReadRecordIntoBuffer adds the access check and raises errors. Loading,
 * unloading and duplicating announce the change through NoteCurrentRecordChanged.
 */
#include <utility>

#include "db/engine/errors.h"
#include "db/engine/queries/relations.h"
#include "db/engine/records/current_record.h"
#include "db/engine/records/record_locks.h"
#include "db/engine/records/record_reader.h"
#include "db/engine/records/record_rules.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "foundation/resources.h"
#include "language/alerts.h"
#include "shell/processes/process_record.h"

namespace kz {
namespace {

void StartNewRecord(TableNumber table) {
    TableState& state = TableStateOf(table);
    state.recordNumber = kNewRecord;
    state.record = NewRecordBuffer(TableFields(table));
    NoteCurrentRecordChanged(table);
}

bool LoadStoredRecord(RecordNumber record, TableNumber table) {
    TableState& state = TableStateOf(table);
    // The one-shot flag is read and cleared before the table's own setting is looked at; the other
    // way round, a read-only table would leave it set for a later load.
    const bool readOnly = std::exchange(state.nextLoadReadOnly, false) || state.readOnly;
    RecordPtr buffer = ReadRecordIntoBuffer(record, table);
    state.notLoadable = buffer == nullptr;
    if (!buffer) return false;

    buffer->changedSinceShown.set();
    state.recordNumber = record;
    state.record = std::move(buffer);
    // Set for a read-only load too, where no lock is tried. UnloadCurrentRecord goes by this flag
    // to leave alone a lock that was not taken here.
    state.lockedElsewhere = readOnly || !LockRecord(record, table);
    NoteCurrentRecordChanged(table);

    if (!state.loadTriggerEnabled) return true;
    if (const ResultCode error = RunTriggerIfSet(table, TriggerEvent::Load)) {
        // Unloaded before the error is raised, because raising can yield and the refused record
        // would still be current.
        UnloadCurrentRecord(table);
        RaiseRecordFailure(database_message::kLoadingRecord, error, table, record);
    }
    // The trigger may itself have unloaded the record, so success is looked up afresh.
    return state.IsLoaded();
}

}  // namespace

void (*CurrentRecordObserver)(TableNumber table) = nullptr;

void NoteCurrentRecordChanged(TableNumber table) {
    // The stamp moves first, so the observer already sees the new one.
    ++TableStateOf(table).recordStamp;
    if (CurrentRecordObserver) CurrentRecordObserver(table);
}

ResultOr<RecordPtr> ReadRecordQuietly(RecordNumber record, TableNumber table) {
    RecordReader reader(table);
    const std::optional<StoredRecord> stored = reader.Read(record);
    // Tested before `stored`, so that a failed read is not taken for a record that does not exist,
    // which gives a null buffer and no error.
    if (reader.Error()) return Failure{reader.Error()};
    if (!stored) return RecordPtr();
    RecordPtr buffer = ParseStoredRecord(TableFields(table), *stored);
    if (!buffer) return Failure{toolbox::MemoryError() == kMemoryFull ? kMemoryFull : kDataDamaged};
    return buffer;
}

RecordPtr ReadRecordIntoBuffer(RecordNumber record, TableNumber table) {
    const ResultCode access = CheckTableAccess(table, TriggerEvent::Load);
    auto [error, buffer] = access ? Failure{access} : ReadRecordQuietly(record, table);
    if (error) RaiseRecordFailure(database_message::kLoadingRecord, error, table, record);
    return std::move(buffer);
}

bool LoadRecord(RecordNumber record, TableNumber table, LoadOptions options) {
    if (record != kKeepCurrentRecord) {
        UnloadCurrentRecord(table);
        // Cleared for each new load, so that the flag speaks of this record and not of an earlier
        // one that was deleted.
        TableStateOf(table).notLoadable = false;
        if (record == kNewRecord) StartNewRecord(table);
        if (record >= 0 && !LoadStoredRecord(record, table)) return false;
    }
    if (!TableStateOf(table).IsLoaded()) return false;
    if (options.relateOne || options.relateMany) LoadRelatedRecords(table, options);
    return true;
}

void MakeRecordCurrent(RecordNumber record, TableNumber table, SelectionEffect effect) {
    const bool loaded = LoadRecord(record, table);
    // After a failed load the selection is given kNoRecord, so that it does not name a record that
    // is not current.
    if (effect == SelectionEffect::ReduceToRecord)
        SelectOneRecord(table, loaded ? record : kNoRecord);
}

void LoadSelectedRecord(TableNumber table, LoadOptions options) {
    const TableState& state = TableStateOf(table);
    LoadRecord(state.selection.At(state.position), table, options);
}

void UnloadCurrentRecord(TableNumber table, RecordLock lock) {
    TableState& state = TableStateOf(table);
    if (!state.IsLoaded() && state.recordNumber == kNoRecord) return;
    // Resets the whole loaded part at once. `unloaded` keeps a share of the buffer, so the record
    // still exists while the observer runs.
    const LoadedRecord unloaded = std::exchange(static_cast<LoadedRecord&>(state), {});
    if (lock == RecordLock::Release && !unloaded.lockedElsewhere) {
        ReleaseRecordLock(unloaded.recordNumber, table);
    }
    ++state.recordChangeCount;
    NoteCurrentRecordChanged(table);
}

void DuplicateCurrentRecord(TableNumber table) {
    TableState& state = TableStateOf(table);
    if (!state.IsLoaded()) return;
    ReleaseRecordLock(std::exchange(state.recordNumber, kNewRecord), table);
    state.lockedElsewhere = false;
    state.modified = true;
    // From here on this counts as a record that the data file has not held: later changes keep no
    // original values, and the marks below make all of it changed.
    state.record->neverStored = true;
    MarkRecordFieldsChanged(*state.record);
    NoteCurrentRecordChanged(table);
}

void ShowRecordInUseMessage(TableNumber table) {
    using namespace database_text;
    const RecordNumber record = TableStateOf(table).recordNumber;
    const ProcessRecord* holder = FindLiveProcess(GetRecordLockingProcess(table, record));
    // With no live holder, or with this process as the holder, there is nobody else to name, and
    // the record is reported as read-only.
    if (!holder || holder == CurrentProcess) {
        return ShowAttentionAlert(GetIndStringCached(kList, kRecordIsReadOnly));
    }
    // A process that serves a browser is named after its request, whose marker is all that
    // identifies that browser's session: it is not shown to another user.
    if (holder->isWebProcess) {
        return ShowAttentionAlert(GetIndStringCached(kList, kRecordIsInUseElsewhere));
    }
    PString255 message = GetIndStringCached(kList, kRecordIsHeldBy);
    message.Append(holder->name.View());
    ShowAttentionAlert(message);
}

}  // namespace kz
