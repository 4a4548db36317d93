/*
 * Saves and deletes a table's current record. Both ways pass through Prepare, which does the
 * checks and runs the trigger, and then through InsertRecord or ReplaceRecord, which pick the
 * transaction or the store. The state of the current record, its lock and the sequence number are
 * touched only after the write has succeeded, so a failed save can be tried again. The change log
 * gets its entry after the store has changed, and its own failure is reported last without
 * altering the result.
 */
#include <utility>

#include "db/engine/errors.h"
#include "db/engine/indexes/indexes.h"
#include "db/engine/process_state.h"
#include "db/engine/records/current_record.h"
#include "db/engine/records/record_locks.h"
#include "db/engine/records/record_rules.h"
#include "db/engine/records/sequence_numbers.h"
#include "db/engine/store/transaction.h"
#include "language/errors.h"
#include "platform/scope_guard.h"

namespace kz {
namespace {

using storage::MaybeRecord;
using storage::OpenStore;

// Lengths inside a stored record have 32 bits, and a handle's 31.
constexpr size_t kMaxStoredRecordSize = INT32_MAX;

// These two write to the process's transaction if it has one, and else to the store and the log.

ResultOr<RecordNumber> InsertRecord(TableNumber table, StoredRecord stored) {
    if (Transaction* transaction = CurrentDatabaseState().transaction.get()) {
        return transaction->Insert(table, stored);
    }
    // Change takes only a result code from the function, so the new number comes out through this
    // variable.
    ResultOr<RecordNumber> inserted = kNoRecord;
    const ResultCode error =
        OpenStore->pager.Change([&] { return (inserted = OpenStore->Insert(table, stored)).code; });
    if (error) return Failure{error};
    // Giving out number 512 brings the count to 513 and the slots from 1 to 2. A transaction's
    // records need none, as they are not in the lock map.
    GrowRecordLockMap(table);
    if (ActiveChangeLog)
        ActiveChangeLog->Append({LoggedOperation::Add, table, inserted.value, stored});
    return inserted;
}

// An empty `stored` deletes the record.
ResultCode ReplaceRecord(TableNumber table, RecordNumber record, MaybeRecord stored) {
    if (Transaction* transaction = CurrentDatabaseState().transaction.get()) {
        return transaction->Replace(table, record, stored);
    }
    const ResultCode error =
        OpenStore->pager.Change([&] { return OpenStore->Replace(table, record, stored); });
    if (!error && ActiveChangeLog) {
        ActiveChangeLog->Append(stored
                                    ? LoggedChange{LoggedOperation::Modify, table, record, *stored}
                                    : LoggedChange{LoggedOperation::Delete, table, record});
    }
    return error;
}

bool MayChange(const TableState& state, TableNumber table) {
    // A new record has no lock to hold, which is why Prepare asks IsNew before this.
    return state.IsLoaded() && !state.lockedElsewhere && HoldsRecordLock(state.recordNumber, table);
}

// Everything that can yield comes before the write. Afterwards the same record must still be
// current, under the same number.
ResultCode Prepare(TableNumber table, TriggerEvent operation, Triggers triggers) {
    if (!OpenStore) return kFileNotOpen;
    if (const ResultCode error = CheckTableAccess(table, operation)) return error;
    const TableState& state = TableStateOf(table);
    // Kept from before the trigger, which can make another record current.
    const RecordNumber number = state.recordNumber;
    if (triggers == Triggers::Run) {
        if (const ResultCode error = RunTriggerIfSet(table, operation)) return error;
    }
    // A deletion adds no values that could clash, so it skips this. The reason for a failure is
    // left in ErrorVariable.
    if (operation != TriggerEvent::Delete && !CompleteUniqueIndexes(table)) return ErrorVariable;
    // This also refuses a new record that its own trigger has already saved, since it has a number
    // by now; going on would write it twice.
    if (!state.IsLoaded() || state.recordNumber != number) return kNoSuchRecord;
    return state.IsNew() || MayChange(state, table) ? kNoError : kRecordInUse;
}

ResultCode WriteCurrentRecord(TableNumber table) {
    TableState& state = TableStateOf(table);
    // The same bytes are checked for uniqueness and then written.
    const ByteVector stored = WriteStoredRecord(*state.record);
    if (stored.size() > kMaxStoredRecordSize) return kMemoryFull;
    if (const ResultCode error = CheckUniqueFields(table, state.recordNumber, stored)) return error;
    if (state.IsNew()) {
        const auto [error, record] = InsertRecord(table, stored);
        if (error) return error;
        state.recordNumber = record;
        // The number exists only once the record is inserted, so the lock can't be taken earlier.
        // Should another process hold it, the record stays current but can no longer be changed.
        state.lockedElsewhere = !LockRecord(record, table);
        // Only a successful insert uses up the number; after a failure the next attempt gets the
        // same one.
        ConsumeSequenceNumber(table);
    } else if (const ResultCode error = ReplaceRecord(table, state.recordNumber, stored)) {
        return error;
    }
    state.modified = false;
    MarkRecordStored(*state.record);
    NoteCurrentRecordChanged(table);
    return kNoError;
}

// Counts the writes under way, the trigger's part included, for the entry point.
class RecordWriteScope {
public:
    // A count and not a flag, because a trigger can save further records while the outer write is
    // under way.
    RecordWriteScope() { ++RecordWriteNesting; }
    ~RecordWriteScope() { --RecordWriteNesting; }
    RecordWriteScope(const RecordWriteScope&) = delete;
    RecordWriteScope& operator=(const RecordWriteScope&) = delete;
};

bool Save(TableNumber table, TriggerEvent operation, Triggers triggers) {
    const RecordWriteScope writing;
    // Taken first, so that an error names the record that was to be saved even if the trigger has
    // moved to another.
    const RecordNumber record = TableStateOf(table).recordNumber;
    ResultCode error = Prepare(table, operation, triggers);
    if (!error) error = WriteCurrentRecord(table);
    if (error) RaiseRecordFailure(database_message::kSavingRecord, error, table, record);
    if (ActiveChangeLog) ActiveChangeLog->ReportFailure();
    return error == kNoError;
}

// Copies of a deleted record can still be read, but must never be saved over the next record that
// is given its number.
void DisownDeletedRecord(TableNumber table, RecordNumber record) {
    TableState& state = TableStateOf(table);
    // The copies must be marked before the release below, because an unmarked one would count as
    // still needed and keep the lock. Inside a transaction the lock stays while the record is
    // among its superseded ones.
    state.lockedElsewhere = true;
    for (LoadedRecord& pushed : state.recordStack) {
        if (pushed.recordNumber == record) pushed.lockedElsewhere = true;
    }
    ReleaseRecordLock(record, table);
}

ResultCode DeleteCurrentRecord(TableNumber table) {
    const RecordNumber record = TableStateOf(table).recordNumber;
    auto& inOperation = CurrentDatabaseState().tablesInRecordOperation;
    const auto bit = static_cast<size_t>(table);
    // Puts back the earlier value instead of clearing the bit, so a deletion nested in a trigger
    // does not end the mark of the outer one. It runs on every way out.
    const ScopeExit restore([&, before = inOperation.test(bit)] { inOperation.set(bit, before); });
    inOperation.set(bit);

    ResultCode error = Prepare(table, TriggerEvent::Delete, Triggers::Run);
    if (!error) error = ReplaceRecord(table, record, std::nullopt);
    if (error) {
        RaiseRecordFailure(database_message::kDeletingRecord, error, table, record);
        return error;
    }
    DisownDeletedRecord(table, record);
    if (ActiveChangeLog) ActiveChangeLog->ReportFailure();
    return kNoError;
}

}  // namespace

bool SaveNewRecord(TableNumber table, Triggers triggers) {
    const TableState& state = TableStateOf(table);
    return state.IsLoaded() && state.IsNew() && Save(table, TriggerEvent::SaveNew, triggers);
}

bool SaveModifiedRecord(TableNumber table, Triggers triggers) {
    const TableState& state = TableStateOf(table);
    if (!MayChange(state, table)) return false;
    // An unmodified record counts as saved, without a write or a trigger.
    return !state.IsModified() || Save(table, TriggerEvent::SaveExisting, triggers);
}

bool SaveRecord(TableNumber table, Triggers triggers) {
    return TableStateOf(table).IsNew() ? SaveNewRecord(table, triggers)
                                       : SaveModifiedRecord(table, triggers);
}

ResultCode DeleteRecord(TableNumber table, RecordNumber record, AfterDelete after) {
    // A record that was never stored has nothing to delete.
    if (record < 0) return kNoError;
    TableState& state = TableStateOf(table);
    if (!state.IsLoaded() || state.recordNumber != record) {
        const ScopedValue quiet(state.loadTriggerEnabled, false);
        // LoadRecord gives false both for a failure and for a missing record. With ErrorVariable
        // cleared first, a value in it afterwards can only come from this load; otherwise the
        // earlier value is put back.
        const ResultCode before = std::exchange(ErrorVariable, kNoError);
        if (!LoadRecord(record, table) && ErrorVariable) return ErrorVariable;
        ErrorVariable = before;
        // The record is already gone, which is as good as deleted.
        if (!state.IsLoaded()) return kNoError;
    }
    if (state.readOnly || !MayChange(state, table)) {
        AddToLockedSet(table, record);
        return kRecordInUse;
    }
    if (const ResultCode error = DeleteCurrentRecord(table)) return error;
    // Otherwise the deleted record stays current, readable but marked so that it can't be saved.
    if (after == AfterDelete::Unload) UnloadCurrentRecord(table);
    return kNoError;
}

}  // namespace kz
