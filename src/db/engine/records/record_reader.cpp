/*
 * Gives a process its own view of a table by laying its transaction's changes over the stored
 * records. A record in `superseded` hides its stored version; if it is also in `saved`, the
 * transaction's version takes its place, and if not, it has been deleted. Next goes through the
 * stored numbers first and then through those that the transaction has given out, with State::next
 * as its place. The first error stays in State and ends all further reading.
 */
#include "db/engine/records/record_reader.h"

#include "db/engine/errors.h"
#include "db/engine/process_state.h"
#include "db/engine/store/transaction.h"
#include "db/files/structure.h"

namespace kz {
namespace {

using storage::MaybeRecord;
using storage::OpenStore;
using storage::RecordTreeCursor;

const Transaction::TableChanges* OwnChanges(TableNumber table) {
    const Transaction* transaction = CurrentDatabaseState().transaction.get();
    return transaction ? transaction->ChangesOf(table) : nullptr;
}

}  // namespace

struct RecordReader::State {
    explicit State(TableNumber tableNumber)
        : table(tableNumber),
          process(CurrentDatabaseState()),
          stored({OpenStore ? OpenStore->catalog.RecordsOf(table) : storage::Tree()}),
          error(OpenStore ? kNoError : kFileNotOpen) {}

    // Asked anew each time: a method run between two reads may have begun or ended a transaction.
    const Transaction::TableChanges* Changes() const {
        return process.transaction ? process.transaction->ChangesOf(table) : nullptr;
    }

    // The caller must have found the record in `saved`, so a miss here means damage and not
    // absence. The cursor is made anew because the transaction may have changed since the last
    // call.
    MaybeRecord ReadSaved(RecordNumber record) {
        saved.emplace(process.transaction->SavedRecordsOf(table));
        const MaybeRecord found = saved->Find(record);
        if (!found) error = saved->Error() ? saved->Error() : kDataDamaged;
        return found;
    }

    // Leaves the record in `entry`.
    bool NextStored(const Transaction::TableChanges* changes) {
        while (const MaybeRecord found = stored.SeekFrom(next)) {
            const RecordNumber record = stored.Number();
            if (IsTransactionRecord(record)) break;
            // Moves on before deciding, so that a skipped record is not found again. With 4, 5 and
            // 6 stored, 5 and 6 superseded and 5 saved, the calls give the stored 4, then the
            // saved 5, and pass over 6.
            next = record + 1;
            if (!changes || !changes->superseded.Contains(record)) {
                entry = {record, *found};
                return true;
            }
            if (changes->saved.Contains(record)) return TakeSaved(record);
        }
        // Marks the stored part as finished: Next sees a transaction number here and does not come
        // back to this loop.
        next = kFirstTransactionRecord;
        error = stored.Error();
        return false;
    }

    bool TakeSaved(RecordNumber record) {
        const MaybeRecord found = ReadSaved(record);
        if (found) entry = {record, *found};
        return found.has_value();
    }

    TableNumber table;
    DatabaseProcessState& process;
    RecordTreeCursor stored;
    std::optional<RecordTreeCursor> saved;
    // The lowest number that Next has not looked at yet.
    RecordNumber next = 0;
    Entry entry = {};
    ResultCode error;
};

RecordReader::RecordReader(TableNumber table) : state_(std::make_unique<State>(table)) {}
RecordReader::~RecordReader() = default;

std::optional<StoredRecord> RecordReader::Read(RecordNumber record) {
    State& state = *state_;
    if (state.error || record < 0) return std::nullopt;
    if (const auto* changes = state.Changes()) {
        // A changed record is in both sets, so `saved` has to be asked first; the other order
        // would make it look deleted.
        if (changes->saved.Contains(record)) return state.ReadSaved(record);
        if (changes->superseded.Contains(record)) return std::nullopt;
    }
    const MaybeRecord found = state.stored.Find(record);
    state.error = state.stored.Error();
    return found;
}

const RecordReader::Entry* RecordReader::Next() {
    State& state = *state_;
    const auto* changes = state.Changes();
    if (!state.error && !IsTransactionRecord(state.next) && state.NextStored(changes)) {
        return &state.entry;
    }
    if (state.error || !changes) return nullptr;
    // The search starts in the transaction's range, so changed versions of stored records, already
    // given in their places above, do not come a second time.
    const RecordNumber record = changes->saved.NextFrom(state.next);
    if (record == kNoRecord) return nullptr;
    state.next = record + 1;
    return state.TakeSaved(record) ? &state.entry : nullptr;
}

ResultCode RecordReader::Error() const {
    return state_->error;
}

int32_t CountRecordNumbers(TableNumber table) {
    return OpenStore ? OpenStore->catalog.Table(table).recordNumbers : 0;
}

int32_t CountTableRecords(TableNumber table) {
    const int32_t count = OpenStore ? OpenStore->catalog.Table(table).recordCount : 0;
    // The row gets the count without the transaction. With 100 stored records, of which the
    // transaction has deleted 3, the row holds 100 and the result is 97.
    TableRowOf(table).recordCount = count;
    const auto* changes = OwnChanges(table);
    return changes ? count - changes->deletedCount : count;
}

int32_t CountTransactionRecordNumbers(TableNumber table) {
    const auto* changes = OwnChanges(table);
    return changes ? changes->createdNumbers : 0;
}

int32_t CountTransactionRecords(TableNumber table) {
    const auto* changes = OwnChanges(table);
    return changes ? changes->createdCount : 0;
}

// A failed read gives false too, so the answer does not tell a missing record from an unreadable
// one.
bool RecordExists(RecordNumber record, TableNumber table) {
    return RecordReader(table).Read(record).has_value();
}

ResultCode ForEachUnusedRecordNumber(TableNumber table,
                                     const std::function<void(RecordNumber)>& visit) {
    if (!OpenStore) return kFileNotOpen;
    if (const auto* changes = OwnChanges(table)) {
        // Superseded but not saved means deleted by this transaction.
        for (const RecordNumber record : changes->superseded) {
            if (!changes->saved.Contains(record)) visit(record);
        }
        // Numbers that were created and then deleted again: with 3 given out and the second no
        // longer saved, only kFirstTransactionRecord + 1 is visited.
        for (int32_t i = 0; i < changes->createdNumbers; ++i) {
            const RecordNumber record = kFirstTransactionRecord + i;
            if (!changes->saved.Contains(record)) visit(record);
        }
    }
    return OpenStore->catalog.ForEachFreeNumber(table, visit);
}

}  // namespace kz
