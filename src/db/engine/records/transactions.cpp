/*
 * Starts and ends the running process's transaction, and brings its loaded records, selections,
 * sets and locks into line with the outcome. The open transaction hangs on each process's database
 * state, where other processes look to see whether they must wait. Validating completes the unique
 * indexes, applies the changes, logs them and then calls Finish; cancelling goes straight to
 * Finish. Both first move the transaction out of the process, so that the work in Finish sees the
 * common store.
 */
#include "db/engine/records/transactions.h"

#include <algorithm>

#include "db/engine/errors.h"
#include "db/engine/indexes/indexes.h"
#include "db/engine/process_state.h"
#include "db/engine/records/current_record.h"
#include "db/engine/records/record_locks.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/selections/named_sets.h"
#include "db/engine/store/transaction.h"
#include "db/files/structure.h"
#include "language/errors.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"

namespace kz {
namespace {

enum class Outcome { Validated, Cancelled };

// IfMade lets a process without a database state count as one without a transaction.
const Transaction* TransactionOf(const ProcessRecord* process) {
    const DatabaseProcessState* state = process->database.IfMade();
    return state ? state->transaction.get() : nullptr;
}

// Shared transactions run side by side, while an exclusive one tolerates no other. The running
// process is in the list too, but StartTransaction has already made sure that it has no
// transaction.
bool MustWait(TransactionMode mode) {
    return std::ranges::any_of(ProcessList, [&](const ProcessRecord* process) {
        const Transaction* other = TransactionOf(process);
        return other &&
               (mode == TransactionMode::Exclusive || other->mode == TransactionMode::Exclusive);
    });
}

// Brings a record in hand into line with how the transaction ended.
void Settle(LoadedRecord& loaded, TableNumber table, const Transaction::TableChanges& changes,
            std::span<const RecordNumber> finalNumbers, Outcome outcome) {
    if (IsTransactionRecord(loaded.recordNumber)) {
        // Record kFirstTransactionRecord + 2 takes its lasting number from finalNumbers[2].
        loaded.recordNumber =
            finalNumbers[static_cast<size_t>(loaded.recordNumber - kFirstTransactionRecord)];
        // Either the transaction was cancelled or the created record got no lasting number; there
        // is no record left to hold.
        if (loaded.recordNumber == kNoRecord) loaded = {};
        if (loaded.IsLoaded() && !loaded.lockedElsewhere) {
            // The record now goes by another number, which needs a lock of its own. If that is
            // refused, the record counts as locked by someone else.
            loaded.lockedElsewhere = !LockRecord(loaded.recordNumber, table);
        }
    } else if (outcome == Outcome::Cancelled && changes.superseded.Contains(loaded.recordNumber)) {
        // Saving the buffer as it is would bring back what was cancelled.
        loaded.record = ReadRecordQuietly(loaded.recordNumber, table).value;
        loaded.modified = false;
        if (loaded.record) loaded.record->changedSinceShown.set();
        // The record could not be read back, so the process is left with none in hand.
        if (!loaded.record) loaded = {};
    }
}

// The transaction has already been taken from its process.
void Finish(Transaction& transaction, Outcome outcome) {
    // Discard has to leave the table changes in place, because the loop below still reads them.
    transaction.Discard();
    for (const auto& [table, changes] : transaction.Tables()) {
        std::vector<RecordNumber> numbers;
        if (outcome == Outcome::Validated) numbers = changes.finalNumbers;
        // After a cancel `numbers` is empty up to here, so 3 created records give three times
        // kNoRecord and drop out everywhere.
        numbers.resize(static_cast<size_t>(changes.createdNumbers), kNoRecord);

        TableState& state = TableStateOf(table);
        Settle(state, table, changes, numbers, outcome);
        for (LoadedRecord& pushed : state.recordStack)
            Settle(pushed, table, changes, numbers, outcome);
        NoteCurrentRecordChanged(table);
        if (!numbers.empty()) RenumberTransactionRecords(table, numbers);
        // Released only after Settle, which may have read these records again while they were
        // still locked.
        for (const RecordNumber record : changes.superseded) {
            ReleaseRecordLock(record, table);
        }
    }
    // Follows the renumbering, so on a cancel the kept copies replace whatever the loop made of
    // the changed entries.
    outcome == Outcome::Cancelled ? RestoreSetsBeforeTransaction() : ForgetSetsBeforeTransaction();
}

// The transaction stays with its process until this is over, in case the process is killed.
bool CompleteIndexesFor(const Transaction& transaction) {
    const auto complete = [](const auto& entry) { return CompleteUniqueIndexes(entry.first); };
    // While one table's index is being built, another's may be started.
    for (bool settled = transaction.Tables().empty(); !settled;) {
        const uint64_t version = storage::OpenStore->pager.Version();
        if (!std::ranges::all_of(transaction.Tables(), complete)) return false;
        // An unchanged version means that the store stayed as it was during the whole pass, so
        // another pass would find nothing new. Otherwise all tables are checked again.
        settled = version == storage::OpenStore->pager.Version();
    }
    return true;
}

}  // namespace

void StartTransaction(TransactionMode mode) {
    if (InTransaction()) return;
    // A process that is asked to end stops waiting; its changes are kept apart all the same.
    while (MustWait(mode) && !CurrentProcess->abortRequested) DelayCurrentProcess(1);
    CurrentDatabaseState().transaction = std::make_unique<Transaction>(mode);
}

bool ValidateTransaction() {
    std::unique_ptr<Transaction>& open = CurrentDatabaseState().transaction;
    // With nothing open there is nothing to fail, so this counts as success.
    if (!open) return true;
    // A marked transaction skips the index work, as it will not be applied.
    if (!open->markedForCancel && !CompleteIndexesFor(*open)) {
        CancelTransaction();
        return false;
    }

    // From here on the process reads the store as everyone does.
    const std::unique_ptr<Transaction> transaction = std::move(open);
    // The mark stands in for an error from Apply, so both cases are cancelled and raised by the
    // same lines below.
    const ResultCode error = transaction->markedForCancel ? kTransactionCancelled
                                                          : transaction->Apply(CheckUniqueFields);
    // Logged only once Apply has succeeded, and before Finish discards the transaction.
    if (!error && ActiveChangeLog) transaction->WriteToLog(*ActiveChangeLog);
    Finish(*transaction, error ? Outcome::Cancelled : Outcome::Validated);
    for (TableNumber table = 1; !error && table <= TableCount(); ++table) GrowRecordLockMap(table);

    // Raised after Finish, so that whatever handles the error finds the process outside the
    // transaction and its records settled.
    if (error) RaiseRuntimeError(database_message::kValidatingTransaction, error);
    if (ActiveChangeLog) ActiveChangeLog->ReportFailure();
    return error == kNoError;
}

void CancelTransaction() {
    // Moving the pointer out empties the process's own before Finish runs, and a null one skips
    // the block.
    if (const std::unique_ptr<Transaction> transaction =
            std::move(CurrentDatabaseState().transaction)) {
        Finish(*transaction, Outcome::Cancelled);
    }
}

void MarkTransactionForCancel() {
    if (InTransaction()) CurrentDatabaseState().transaction->markedForCancel = true;
}

bool InTransaction() {
    return TransactionOf(CurrentProcess) != nullptr;
}

bool ProcessInTransaction(int number) {
    const ProcessRecord* process = FindLiveProcess(number);
    return process != nullptr && TransactionOf(process) != nullptr;
}

int CountOpenTransactions() {
    // The pointer from TransactionOf serves as the condition: null is not counted. The running
    // process is.
    return static_cast<int>(std::ranges::count_if(ProcessList, TransactionOf));
}

}  // namespace kz
