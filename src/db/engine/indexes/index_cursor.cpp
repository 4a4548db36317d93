/*
 * Gives an index's records in key order by merging two walks over sorted trees: the index's own
 * entries, and those that the process's open transaction keeps in an overlay. An entry is a key
 * followed by a record number, so equal keys come out by number. State::Start sets up the walks;
 * after that, Next checks that the trees are still there, moves the walk that gave the last entry
 * and takes whichever walk now stands first. The first error stays and ends the cursor.
 */
#include "db/engine/indexes/index_cursor.h"

#include <utility>

#include "db/engine/errors.h"
#include "db/engine/process_state.h"
#include "db/engine/store/transaction.h"

namespace kz {
namespace {

using storage::CompareKeys;
using storage::OpenStore;

// The entries within a range of one tree: the index's own, or behind a prefix a transaction's.
class EntryWalk {
public:
    EntryWalk(const storage::Tree& tree, const std::string& prefix, const KeyRange& range,
              SortDirection direction)
        : cursor_(tree),
          prefixSize_(prefix.size()),
          low_(prefix + range.low),
          // Longer than any entry, so above them all.
          high_(prefix + (range.high ? *range.high : std::string(storage::kMaxKeySize, '\xFF'))),
          ascending_(direction == SortDirection::Ascending) {}

    // The first call seeks to the near bound and later ones step by one entry, so the test that
    // follows needs to look at the far bound alone: high_ when ascending, low_ when descending.
    void Advance() {
        if (ended_) return;
        bool arrived = false;
        if (std::exchange(started_, true)) {
            arrived = ascending_ ? cursor_.Next() : cursor_.Previous();
        } else {
            arrived = ascending_ ? cursor_.Seek(low_) : cursor_.SeekBefore(high_);
        }
        const std::string_view key = cursor_.Key();
        ended_ =
            !arrived || (ascending_ ? CompareKeys(key, high_) >= 0 : CompareKeys(key, low_) < 0);
        if (ended_) return;
        // Entry and Record cut the key without testing its length, so an entry too short for the
        // prefix and a record number must end the walk here.
        if (key.size() < prefixSize_ + sizeof(RecordNumber) ||
            !storage::IsPossibleRecordNumber(storage::TrailingNumber(key))) {
            cursor_.Fail(kDataDamaged);
            ended_ = true;
        }
    }

    bool Ended() const { return ended_; }
    std::string_view Entry() const { return cursor_.Key().substr(prefixSize_); }
    RecordNumber Record() const {
        return static_cast<RecordNumber>(storage::TrailingNumber(Entry()));
    }
    bool ComesBefore(const EntryWalk& other) const {
        return (Entry() < other.Entry()) == ascending_;
    }
    ResultCode Error() const { return cursor_.Error(); }

private:
    storage::TreeCursor cursor_;
    size_t prefixSize_;
    std::string low_;
    std::string high_;
    bool ascending_;
    bool started_ = false;
    bool ended_ = false;
};

}  // namespace

struct IndexCursor::State {
    void Start(const KeyRange& range, SortDirection direction) {
        const storage::Index* index = OpenStore ? OpenStore->indexes.Find(number) : nullptr;
        if (!index || !index->complete) {
            error = kFieldNotIndexed;
            return;
        }
        serial = index->serial;
        stored.emplace(index->tree, std::string(), range, direction);
        given = &*stored;

        Transaction* open = CurrentDatabaseState().transaction.get();
        if (!open || !(changes = open->ChangesOf(index->table))) return;
        transactionSerial = open->serial;
        const auto [failure, overlay] = open->OverlayOf(*index);
        if ((error = failure)) return;
        // The saved walk is put on its first entry here and the stored one is not, because
        // ChooseNext begins by moving `given`, which is the stored walk at first.
        saved.emplace(overlay.tree, overlay.prefix, range, direction).Advance();
    }

    // Both trees may have been dropped while the process yielded or ran a method.
    bool TreesAreStillThere() const {
        if (!OpenStore || !OpenStore->indexes.Find(number, serial)) return false;
        // `changes` belongs to the transaction, so ChooseNext may follow it only once the same
        // transaction has been found open.
        if (!changes) return true;
        const Transaction* open = CurrentDatabaseState().transaction.get();
        return open && open->serial == transactionSerial;
    }

    // Ascending, with 10 and 30 stored and 20 saved: the first call moves the stored walk to 10
    // and gives it, the second moves it to 30 and gives the saved 20, the third ends the saved
    // walk and gives 30.
    void ChooseNext() {
        given->Advance();
        if (!saved) return;
        // The transaction has its own state of these records, so their stored entries no longer
        // count.
        while (!stored->Ended() && changes->superseded.Contains(stored->Record()))
            stored->Advance();
        // When both walks have ended the stored one is chosen, and Next sees the end through it.
        const bool takeSaved = !saved->Ended() && (stored->Ended() || saved->ComesBefore(*stored));
        given = takeSaved ? &*saved : &*stored;
        error = saved->Error();
    }

    IndexNumber number = kNoIndex;
    uint32_t serial = 0;
    uint32_t transactionSerial = 0;
    const Transaction::TableChanges* changes = nullptr;
    std::optional<EntryWalk> stored;
    std::optional<EntryWalk> saved;
    // The walk whose entry was given last, and which must move before the next is chosen.
    EntryWalk* given = nullptr;
    ResultCode error = kNoError;
};

IndexCursor::IndexCursor(IndexNumber index, const KeyRange& range, SortDirection direction)
    : state_(new State) {
    state_->number = index;
    state_->Start(range, direction);
}

IndexCursor::~IndexCursor() = default;

RecordNumber IndexCursor::Next() {
    State& state = *state_;
    if (!state.error && !state.TreesAreStillThere()) state.error = kFieldNotIndexed;
    // Start can fail before `given` is set, so the error must be tested before ChooseNext.
    if (state.error) return kNoRecord;
    state.ChooseNext();
    if (!state.error) state.error = state.stored->Error();
    return state.error || state.given->Ended() ? kNoRecord : state.given->Record();
}

// Good only after Next has given a record: `given` must stand on an entry.
std::string_view IndexCursor::Key() const {
    const std::string_view entry = state_->given->Entry();
    return entry.substr(0, entry.size() - sizeof(RecordNumber));
}

ResultCode IndexCursor::Error() const {
    return state_->error;
}

}  // namespace kz
