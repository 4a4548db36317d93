/*
 * Walks the trees of an open store and gathers a line of text for each fault. StoreCheck marks the
 * pages that each tree reaches in one shared set of flags, compares a table's records with the
 * catalog's counts, and hands complete indexes to IndexCheck. IndexCheck compares both ways, first
 * records against entries, then entries against records. Between steps it keeps its place as a
 * record number or a key, not as a cursor, because the table may change meanwhile.
 */
#include "db/engine/store/integrity.h"

#include <algorithm>

#include "db/engine/errors.h"
#include "db/engine/selections/record_bitmap.h"
#include "db/files/structure.h"

namespace kz::storage {
namespace {

// Counts records or entries, however many keys a record has. A table of 3000 records takes three
// steps in the first phase: 1024, 1024 and 952.
constexpr int kComparisonsPerStep = 1024;

ResultCode ErrorOrDamage(ResultCode error) {
    return error ? error : kDataDamaged;
}

class StoreCheck {
public:
    explicit StoreCheck(Store& store) : store_(store), seen_(store.pager.File().PageLimit()) {}

    std::vector<std::string> Run() {
        CheckPages("the catalog", store_.catalog.OwnTree());
        const auto [error, scratchTrees] = store_.catalog.ScratchTrees();
        Report("the list of scratch trees", error);
        for (const PageId root : scratchTrees) CheckPages("a scratch tree", {&store_.pager, root});
        for (TableNumber table = 1; table <= kMaxTables; ++table) {
            if (store_.catalog.Table(table).root != kNoPage) CheckTable(table);
        }
        // A tree whose check broke off may have left pages unmarked, and these would be reported
        // as lost although a tree has them.
        if (faults_.empty()) CheckNothingIsLost();
        return std::move(faults_);
    }

private:
    bool Report(const std::string& what, ResultCode error) {
        if (error) faults_.push_back(what + ": error " + std::to_string(error));
        return error == kNoError;
    }

    bool CheckPages(const std::string& name, const Tree& tree) {
        return Report("the pages of " + name, tree.Check([&](PageId page) {
            // The trees share `seen_`, so the answer is false for a page met twice, be it within
            // one tree or in two.
            const bool first = !seen_[page];
            seen_[page] = true;
            return first;
        }));
    }

    void CheckTable(TableNumber table) {
        const std::string name = "table " + std::to_string(table);
        const bool sound = CheckPages(name, store_.catalog.RecordsOf(table)) &&
                           Report("the records of " + name, CheckRecords(table));
        for (const Index* index : store_.indexes.Of(table)) {
            const std::string indexName = "the index of " + index->Field().name.ToString();
            // An incomplete index still has its pages checked, as they must be marked in `seen_`.
            // Keys are compared only with records that proved sound.
            if (!CheckPages(indexName, index->tree) || !sound || !index->complete) continue;
            for (IndexCheck check; !check.IsDone();) {
                // A failed step can leave the phase where it was, so going on could repeat it for
                // ever.
                if (!Report("the keys in " + indexName, check.Step(store_, *index))) break;
            }
        }
    }

    // Every number given out is either free or has a record, which parses.
    ResultCode CheckRecords(TableNumber table) {
        const TableEntry& entry = store_.catalog.Table(table);
        RecordBitmap free;
        if (const ResultCode error = store_.catalog.ForEachFreeNumber(
                table, [&](RecordNumber record) { free.Add(record); })) {
            return error;
        }
        int32_t count = 0;
        RecordTreeCursor cursor({store_.catalog.RecordsOf(table)});
        while (const MaybeRecord stored = cursor.SeekFrom(cursor.Number() + 1)) {
            ++count;
            const bool sound =
                cursor.Number() < entry.recordNumbers && !free.Contains(cursor.Number()) &&
                (!IsTableNumber(table) || ParseStoredRecord(TableFields(table), *stored));
            if (!sound) return kDataDamaged;
        }
        // With 10 numbers given out and 7 records, 3 must be free. The sum alone would accept the
        // free numbers 2, 5 and 12, though one number below 10 then has neither a record nor a
        // free mark; the last test refuses 12.
        const bool countsAgree = count == entry.recordCount &&
                                 count + free.Count() == entry.recordNumbers &&
                                 free.NextFrom(entry.recordNumbers) == kNoRecord;
        // The walk also ends when a read fails, and that error then explains the wrong count.
        return countsAgree ? cursor.Error() : ErrorOrDamage(cursor.Error());
    }

    void CheckNothingIsLost() {
        for (PageId page = 1; page < seen_.size(); ++page) {
            if (store_.pager.File().IsAllocated(page) && !seen_[page]) {
                faults_.push_back("page " + std::to_string(page) + " belongs to no tree");
            }
        }
    }

    Store& store_;
    std::vector<bool> seen_;
    std::vector<std::string> faults_;
};

}  // namespace

ResultCode IndexCheck::Step(Store& store, const Index& index) {
    return phase_ == Phase::Records ? CheckRecords(store, index) : CheckEntries(store, index);
}

// Each key of each record is in the index.
ResultCode IndexCheck::CheckRecords(Store& store, const Index& index) {
    RecordTreeCursor records({store.catalog.RecordsOf(index.table)});
    TreeCursor entries(index.tree);
    for (int i = 0; i < kComparisonsPerStep; ++i, ++compared_) {
        const MaybeRecord stored = records.SeekFrom(nextRecord_);
        if (!stored) {
            phase_ = Phase::Entries;
            break;
        }
        const auto [error, keys] = index.KeysOf(stored);
        if (error) return error;
        for (const std::string& key : keys) {
            // KeysOf gave strings of its own, so the pages read here cannot spoil `keys`, even if
            // `stored` is no longer good.
            if (!entries.Find(IndexEntryKey({}, key, records.Number()))) {
                return ErrorOrDamage(entries.Error());
            }
        }
        nextRecord_ = records.Number() + 1;
    }
    return records.Error();
}

// Each entry of the index is a key of its record.
ResultCode IndexCheck::CheckEntries(Store& store, const Index& index) {
    RecordTreeCursor records({store.catalog.RecordsOf(index.table)});
    TreeCursor entries(index.tree);
    bool more = entries.Seek(nextEntry_);
    for (int i = 0; more && i < kComparisonsPerStep; ++i, ++compared_, more = entries.Next()) {
        const std::string_view entry = entries.Key();
        // Without four bytes for the number, the subtraction below would wrap around.
        if (entry.size() < sizeof(RecordNumber)) return kDataDamaged;
        const auto [error, keys] =
            index.KeysOf(records.Find(static_cast<RecordNumber>(TrailingNumber(entry))));
        if (std::ranges::count(keys, entry.substr(0, entry.size() - sizeof(RecordNumber))) == 0) {
            return ErrorOrDamage(records.Error());
        }
    }
    // The loop has already moved on, so this is the first entry not yet compared. The next step
    // starts with it, or with what follows if it has been removed.
    if (more) nextEntry_ = entries.Key();
    if (!more) phase_ = Phase::Done;
    return entries.Error();
}

std::vector<std::string> CheckStore(Store& store) {
    return StoreCheck(store).Run();
}

}  // namespace kz::storage
