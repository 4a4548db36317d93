/*
 * Collects the changes of one transaction in a scratch tree and carries them over to the store.
 * Insert and Replace write the record and the overlay keys first, and note it in the table's
 * bitmaps only when that succeeded, so the bitmaps name what the tree holds. Apply reads the
 * records back through ForEachSavedRecord and learns the lasting numbers, which WriteToLog then
 * needs. Discard comes last, since both of them read the tree.
 */
#include "db/engine/store/transaction.h"

#include "db/engine/errors.h"

namespace kz {
namespace {

using storage::MaybeRecord;
using storage::OpenStore;

// The first byte of a key keeps the records and the overlays apart, as both lie in the same tree.
constexpr char kRecordTag = 'R';
constexpr char kKeyTag = 'K';

// Up to here, the pages that applying it touches can all stay in memory.
constexpr size_t kSmallTransactionWrites = 200;
constexpr size_t kSmallTransactionBytes = 4 << 20;

// If the transaction changed stored record 3 and deleted 8, `superseded` has 3 and 8 and `saved`
// has 3, which leaves 8. A record both created and deleted here is in neither.
RecordBitmap DeletedRecords(const Transaction::TableChanges& changes) {
    RecordBitmap deleted = changes.superseded;
    deleted.Subtract(changes.saved);
    return deleted;
}

}  // namespace

const Transaction::TableChanges* Transaction::ChangesOf(TableNumber table) const {
    const auto found = tables_.find(table);
    return found == tables_.end() ? nullptr : &found->second;
}

storage::RecordTree Transaction::SavedRecordsOf(TableNumber table) const {
    return {tree_, {kRecordTag, static_cast<char>(table)}};
}

ResultOr<RecordNumber> Transaction::Insert(TableNumber table, StoredRecord stored) {
    const TableChanges* before = ChangesOf(table);
    // `createdNumbers` does not go down on a deletion, so no provisional number is used twice.
    // After three insertions and one deletion it is 3 while `createdCount` is 2, and the next
    // record gets kFirstTransactionRecord + 3.
    const int32_t given = before ? before->createdNumbers : 0;
    if (given == kMaxRecords) return Failure{kTableFull};
    const RecordNumber record = kFirstTransactionRecord + given;
    if (const ResultCode error = Write(table, record, stored)) return Failure{error};

    TableChanges& changes = tables_[table];
    changes.saved.Add(record);
    ++changes.createdNumbers;
    ++changes.createdCount;
    return record;
}

ResultCode Transaction::Replace(TableNumber table, RecordNumber record, MaybeRecord stored) {
    if (const ResultCode error = Write(table, record, stored)) return error;
    TableChanges& changes = tables_[table];
    const bool created = IsTransactionRecord(record);
    // A created record has no version in the store that it could supersede.
    if (!created) changes.superseded.Add(record);
    if (stored) {
        changes.saved.Add(record);
    } else {
        changes.saved.Remove(record);
        // Each call with nothing stored moves a counter, so the caller must not delete the same
        // record twice.
        created ? --changes.createdCount : ++changes.deletedCount;
    }
    return kNoError;
}

ResultCode Transaction::Write(TableNumber table, RecordNumber record, MaybeRecord stored) {
    ++writes_;
    bytesWritten_ += stored ? stored->size() : 0;
    // The record and its overlay keys change as one, so that a failure cannot leave them
    // disagreeing.
    return OpenStore->pager.Change([&] {
        if (const ResultCode error = OpenStore->catalog.EnsureScratchTree(tree_)) return error;
        const storage::RecordTree records = SavedRecordsOf(table);
        storage::RecordTreeCursor cursor(records);
        // This is the version in the transaction's own tree, not the store's. It is empty when a
        // stored record is touched for the first time, and the overlays then have no old keys to
        // lose.
        const MaybeRecord before = cursor.FindCopy(record);
        if (cursor.Error()) return cursor.Error();
        for (const storage::Index* index : OpenStore->indexes.Of(table)) {
            const auto overlay = overlays_.find(index->serial);
            // An index without an overlay needs nothing now: OverlayOf will build one from the
            // saved records when it is asked for.
            if (overlay == overlays_.end()) continue;
            if (const ResultCode error =
                    index->Update(tree_, overlay->second, record, before, stored)) {
                return error;
            }
        }
        return records.Write(record, before, stored);
    });
}

ResultCode Transaction::ForEachSavedRecord(TableNumber table,
                                           const SavedRecordVisitor& visit) const {
    storage::RecordTreeCursor cursor(SavedRecordsOf(table));
    // The table must have been touched, as ChangesOf gives null otherwise. The records are read as
    // copies because a visitor may change pages.
    for (const RecordNumber record : ChangesOf(table)->saved) {
        const MaybeRecord stored = cursor.FindCopy(record);
        if (!stored) return cursor.Error() ? cursor.Error() : kDataDamaged;
        if (const ResultCode error = visit(record, *stored)) return error;
    }
    return kNoError;
}

ResultOr<Transaction::Overlay> Transaction::OverlayOf(const storage::Index& index) {
    if (!overlays_.contains(index.serial)) {
        // A fresh prefix for each try, so that what a failed one left behind is never seen.
        std::string prefix{kKeyTag};
        storage::AppendBigEndian(prefix, ++lastOverlay_);
        const ResultCode error =
            ForEachSavedRecord(index.table, [&](RecordNumber record, StoredRecord stored) {
                return OpenStore->pager.Change(
                    [&] { return index.Update(tree_, prefix, record, std::nullopt, stored); });
            });
        if (error) return Failure{error};
        // Noted only when every saved record has its keys in; from here on Write keeps the overlay
        // up to date. The serial is the map's key because an index number can come to stand for
        // another index.
        overlays_[index.serial] = prefix;
    }
    return Overlay{tree_, overlays_[index.serial]};
}

// Passing either limit is enough: 200 writes are still small, 201 are large. Repeated saves of one
// record count each time.
bool Transaction::IsLarge() const {
    return writes_ > kSmallTransactionWrites || bytesWritten_ > kSmallTransactionBytes;
}

ResultCode Transaction::Apply(const RecordTest& test) {
    storage::Store& store = *OpenStore;
    if (tables_.empty()) return kNoError;
    if (!IsLarge()) {
        // One change surrounds all the steps and the tests, so a failure in any of them undoes
        // everything.
        return store.pager.Change(
            [&] { return ApplySteps([](const Step& step) { return step(); }, test); });
    }

    if (const ResultCode error = store.Flush()) return error;
    // Each step below is a change of its own, and those that succeeded have already altered the
    // counters when a later one fails. The copy brings the counters back to where they were.
    const auto counters = std::make_unique<storage::Catalog::Counters>(store.catalog.counters);
    const ResultCode error = store.pager.LargeChange([&] {
        return ApplySteps([&](const Step& step) { return store.pager.Change(step); }, test);
    });
    if (error) store.catalog.counters = *counters;
    return error;
}

ResultCode Transaction::ApplySteps(const StepRunner& run, const RecordTest& test) {
    for (const auto& [table, changes] : tables_) {
        if (const ResultCode error = ApplyTable(table, run)) return error;
    }
    // The tests wait until every table has been applied, so that they see the store with all the
    // changes in it.
    for (const auto& entry : tables_) {
        const TableNumber table = entry.first;
        const std::vector<RecordNumber>& finalNumbers = entry.second.finalNumbers;
        const ResultCode error =
            ForEachSavedRecord(table, [&](RecordNumber record, StoredRecord stored) {
                if (IsTransactionRecord(record)) {
                    // The test is given lasting numbers: the record kFirstTransactionRecord + 2 is
                    // looked up in `finalNumbers[2]`.
                    record = finalNumbers[static_cast<size_t>(record - kFirstTransactionRecord)];
                }
                return test(table, record, stored);
            });
        if (error) return error;
    }
    return kNoError;
}

// The deletions come last, so that no record created takes the number of one just deleted.
ResultCode Transaction::ApplyTable(TableNumber table, const StepRunner& run) {
    storage::Store& store = *OpenStore;
    TableChanges& changes = tables_[table];
    // One place for each number given out, including those of records deleted again, which keep
    // kNoRecord.
    changes.finalNumbers.assign(static_cast<size_t>(changes.createdNumbers), kNoRecord);
    const auto save = [&](RecordNumber record, StoredRecord stored) {
        if (!IsTransactionRecord(record)) return store.Replace(table, record, stored);
        const auto [error, number] = store.Insert(table, stored);
        changes.finalNumbers[static_cast<size_t>(record - kFirstTransactionRecord)] = number;
        return error;
    };
    const ResultCode error =
        ForEachSavedRecord(table, [&](RecordNumber record, StoredRecord stored) {
            return run([&] { return save(record, stored); });
        });
    if (error) return error;
    for (const RecordNumber record : DeletedRecords(changes)) {
        const auto remove = [&] { return store.Replace(table, record, std::nullopt); };
        if (const ResultCode failure = run(remove)) return failure;
    }
    return kNoError;
}

// The log holds the changes as Apply made them, one by one, so that replaying them in order does
// the same: the records created under their lasting numbers, and the deletions last. The markers
// around them let a replay leave out a transaction that a crash cut short.
void Transaction::WriteToLog(ChangeLog& log) const {
    if (tables_.empty()) return;
    log.Append({LoggedOperation::StartTransaction});
    for (const auto& [table, changes] : tables_) {
        const ResultCode error =
            ForEachSavedRecord(table, [&](RecordNumber record, StoredRecord stored) {
                if (!IsTransactionRecord(record)) {
                    log.Append({LoggedOperation::Modify, table, record, stored});
                    return kNoError;
                }
                // Filled in by ApplyTable, so Apply must have succeeded before the log is written.
                const RecordNumber lasting =
                    changes.finalNumbers[static_cast<size_t>(record - kFirstTransactionRecord)];
                log.Append({LoggedOperation::Add, table, lasting, stored});
                return kNoError;
            });
        // Better that a replay lacks the whole transaction than a part of it.
        if (error) return log.Append({LoggedOperation::CancelTransaction});
        // A record created and deleted within the transaction is in neither loop and leaves no
        // trace in the log.
        for (const RecordNumber record : DeletedRecords(changes)) {
            log.Append({LoggedOperation::Delete, table, record});
        }
    }
    log.Append({LoggedOperation::ValidateTransaction});
}

void Transaction::Discard() {
    // A tree that cannot be dropped now is dropped by the next opening.
    if (tree_.root != storage::kNoPage) {
        DiscardResult(OpenStore->catalog.DropScratchTree(tree_.root),
                      "a scratch tree left behind is dropped when the store next opens");
    }
    // The bitmaps remain, but the records that they name can no longer be read.
    tree_ = {};
}

}  // namespace kz
