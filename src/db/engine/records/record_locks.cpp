/*
 * Keeps record locks in memory, with one RecordLockMap per table in which a record number leads to
 * the process that holds it. LockRecord enters the running process where the place is free, and
 * ReleaseRecordLock clears it once nothing in that process needs the record. That test looks at
 * the current record, the record stack and the transaction, so a caller must drop its own use
 * first and release afterwards. Records created inside a transaction never enter the maps.
 */
#include "db/engine/records/record_locks.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "db/engine/process_state.h"
#include "db/engine/records/record_reader.h"
#include "db/engine/store/transaction.h"
#include "db/files/structure.h"
#include "shell/processes/process_record.h"

namespace kz {
namespace {

constexpr ProcessNumber kNobody = 0;

// One table's locks. A page exists only while one of its records is held.
class RecordLockMap {
public:
    ProcessNumber Holder(RecordNumber record) const {
        const auto place = static_cast<size_t>(record);
        // A number past the last slot reads as unheld. A negative one turns into a huge size_t and
        // ends here too.
        if (place / kPageRecords >= pages_.size()) return kNobody;
        const auto& page = pages_[place / kPageRecords];
        return page ? page->holders[place % kPageRecords] : kNobody;
    }

    // Nobody may hold it.
    void Lock(RecordNumber record, ProcessNumber process) {
        const auto place = static_cast<size_t>(record);
        if (place / kPageRecords >= pages_.size()) pages_.resize(place / kPageRecords + 1);
        auto& page = pages_[place / kPageRecords];
        // The spare page needs no clearing: it was set aside when its last holder went, so its
        // places are already kNobody.
        if (!page) page = spare_ ? std::move(spare_) : std::make_unique<Page>();
        page->holders[place % kPageRecords] = process;
        ++page->held;
    }

    // Somebody must.
    void Unlock(RecordNumber record) {
        const auto place = static_cast<size_t>(record);
        auto& page = pages_[place / kPageRecords];
        page->holders[place % kPageRecords] = kNobody;
        // Moving the page out leaves the slot null. An older spare is freed by the assignment, so
        // a map keeps at most one.
        if (--page->held == 0) spare_ = std::move(page);
    }

    // Slots beyond the count go only as far as they hold no page.
    void Resize(size_t slots) {
        // Shrinking stops at the first slot from the end that has a page, so a held record keeps
        // its place.
        if (slots > pages_.size()) pages_.resize(slots);
        while (pages_.size() > slots && !pages_.back()) pages_.pop_back();
    }

    RecordLockMapSize Size() const {
        const auto pages = std::ranges::count_if(pages_, [](const auto& page) { return !!page; });
        return {static_cast<int32_t>(pages_.size()), static_cast<int32_t>(pages)};
    }

    static size_t SlotsFor(int32_t recordNumbers) {
        // Rounds up: 512 numbers need 1 slot, 513 need 2, and 0 need none.
        return (static_cast<size_t>(recordNumbers) + kPageRecords - 1) / kPageRecords;
    }

    // The list is separate from the pages, so a caller can unlock records while going through it,
    // even when that empties a slot.
    std::vector<RecordNumber> HeldBy(ProcessNumber process) const {
        std::vector<RecordNumber> records;
        for (size_t page = 0; page < pages_.size(); ++page) {
            for (size_t i = 0; pages_[page] && i < kPageRecords; ++i) {
                const ProcessNumber holder = pages_[page]->holders[i];
                if (holder == kNobody || (process != kAllProcesses && holder != process)) continue;
                records.push_back(static_cast<RecordNumber>(page * kPageRecords + i));
            }
        }
        return records;
    }

private:
    // Record 1300 is in slot 2 (1300 / 512) at place 276 (1300 % 512).
    static constexpr size_t kPageRecords = 512;
    struct Page {
        std::array<ProcessNumber, kPageRecords> holders{};
        // Equals the number of places that are not kNobody. Locking a held record again would
        // count it twice, and the page would never be let go.
        int held = 0;
    };

    std::vector<std::unique_ptr<Page>> pages_;
    // Going through records one by one would otherwise make and free a page for each.
    std::unique_ptr<Page> spare_;
};

std::array<RecordLockMap, kMaxTables + 1> LockMaps;

RecordLockMap& LocksOf(TableNumber table) {
    return LockMaps[static_cast<size_t>(table)];
}

// Outside any process the main loop stands in for the first.
ProcessNumber Self() {
    return std::max(CurrentProcess->number, kFirstProcess);
}

// A copy marked lockedElsewhere does not count as a use, which is how a deleted record's lock can
// go while copies of it remain. A record in the transaction's superseded set stays locked even
// after it is unloaded.
bool IsStillNeeded(RecordNumber record, TableNumber table) {
    const auto holdsIt = [&](const LoadedRecord& loaded) {
        return loaded.recordNumber == record && loaded.IsLoaded() && !loaded.lockedElsewhere;
    };
    const TableState& state = TableStateOf(table);
    if (holdsIt(state) || std::ranges::any_of(state.recordStack, holdsIt)) return true;
    const Transaction* transaction = CurrentDatabaseState().transaction.get();
    const auto* changes = transaction ? transaction->ChangesOf(table) : nullptr;
    return changes && changes->superseded.Contains(record);
}

}  // namespace

bool LockRecord(RecordNumber record, TableNumber table) {
    // Nobody else can see a record that is new or that a transaction has created.
    if (record < 0 || IsTransactionRecord(record)) return true;
    // Locks are not counted: taking a record that the process already holds changes nothing and
    // gives true, and a single release frees it.
    const ProcessNumber holder = LocksOf(table).Holder(record);
    if (holder == kNobody) LocksOf(table).Lock(record, Self());
    return holder == kNobody || holder == Self();
}

bool HoldsRecordLock(RecordNumber record, TableNumber table) {
    return IsTransactionRecord(record) || LocksOf(table).Holder(record) == Self();
}

void ReleaseRecordLock(RecordNumber record, TableNumber table) {
    if (LocksOf(table).Holder(record) == Self() && !IsStillNeeded(record, table)) {
        LocksOf(table).Unlock(record);
    }
}

void ReleaseProcessRecordLocks(TableNumber table) {
    if (table == kAllTables) {
        for (TableNumber each = 1; each <= TableCount(); ++each) ReleaseProcessRecordLocks(each);
        return;
    }
    for (const RecordNumber record : LocksOf(table).HeldBy(Self()))
        ReleaseRecordLock(record, table);
}

int16_t GetRecordLockingProcess(TableNumber table, RecordNumber record) {
    return LocksOf(table).Holder(record);
}

int32_t CountLockedRecords(TableNumber table, int16_t process) {
    return static_cast<int32_t>(LocksOf(table).HeldBy(process).size());
}

int32_t CountOwnRecordLocks(TableNumber table) {
    return CountLockedRecords(table, Self());
}

void AllocateRecordLockMaps(TableNumber first) {
    // Goes on past the last table in use, so that maps left from a file with more tables are
    // emptied as well.
    for (TableNumber table = std::max<TableNumber>(first, 0) + 1; table <= kMaxTables; ++table) {
        LocksOf(table) = {};
        if (table <= TableCount())
            LocksOf(table).Resize(RecordLockMap::SlotsFor(CountRecordNumbers(table)));
    }
}

void GrowRecordLockMap(TableNumber table) {
    LocksOf(table).Resize(RecordLockMap::SlotsFor(CountRecordNumbers(table)));
}

RecordLockMapSize RecordLockMapSizeOf(TableNumber table) {
    return LocksOf(table).Size();
}

}  // namespace kz
