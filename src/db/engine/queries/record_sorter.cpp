/*
 * Sorts keys with their record numbers, spilling to a scratch tree when memory runs short. `Add`
 * gathers entries and writes a sorted run each time they reach the memory limit. `Drain` then
 * visits the entries straight from memory, or merges the runs if any were written. Blocks are
 * numbered through all runs, and `runEnds_` holds the number after each run's last block.
 */
#include "db/engine/queries/record_sorter.h"

#include <algorithm>
#include <deque>
#include <queue>

#include "db/engine/errors.h"
#include "db/engine/store/store.h"

namespace kz {
namespace {

using storage::OpenStore;

constexpr size_t kHeadSize = sizeof(uint64_t);
// A block is closed once it has reached this size, so it can exceed it by part of an entry. The
// merge holds one block for each run: ten runs take about 320 KB.
constexpr size_t kBlockSize = 32 << 10;

std::string BlockKey(uint32_t block) {
    std::string key;
    storage::AppendBigEndian(key, block);
    return key;
}

}  // namespace

// Reads one run back, a block at a time. `key` points into the current block and is good only
// until the next `Advance`.
class RecordSorter::RunReader {
public:
    RunReader(const storage::Tree& tree, uint32_t firstBlock, uint32_t endBlock)
        : cursor_(tree), nextBlock_(firstBlock), endBlock_(endBlock) {}

    // False at the end of the run, or after a failure.
    bool Advance() {
        // Entries do not straddle blocks, so the end of a block is also the end of an entry. The
        // reader starts out empty, which makes the first call read the first block.
        if (reader_.AtEnd() && (nextBlock_ == endBlock_ || !ReadBlock())) return false;
        record = reader_.I32();
        key = AsText(reader_.Bytes(reader_.U32()));
        return true;
    }

    // Equal keys come first from the earlier run.
    bool ComesAfter(const RunReader& other) const {
        // Later runs have higher end blocks, so the end block serves as the run's age.
        return std::pair(key, endBlock_) > std::pair(other.key, other.endBlock_);
    }
    ResultCode Error() const { return cursor_.Error(); }

    RecordNumber record = kNoRecord;
    std::string_view key;

private:
    bool ReadBlock() {
        ByteVector pieces;
        const bool found = cursor_.Find(BlockKey(nextBlock_++));
        const std::optional<ByteSpan> bytes = found ? ReadLongValue(cursor_, pieces) : std::nullopt;
        if (!bytes) {
            cursor_.Fail(kDataDamaged);
            return false;
        }
        // Copied because the bytes may lie in `pieces`, which ends with this call, while `key`
        // goes on pointing into the block.
        block_.assign(bytes->begin(), bytes->end());
        reader_ = ByteReader(block_);
        return true;
    }

    storage::TreeCursor cursor_;
    uint32_t nextBlock_;
    uint32_t endBlock_;
    ByteVector block_;
    ByteReader reader_{{}};
};

RecordSorter::~RecordSorter() {
    // A tree that cannot be dropped now is dropped by the next opening.
    if (scratch_.root != storage::kNoPage && OpenStore) {
        DiscardResult(OpenStore->catalog.DropScratchTree(scratch_.root),
                      "a scratch tree left behind is dropped when the store next opens");
    }
}

void RecordSorter::Add(std::string_view key, RecordNumber record) {
    // Zeros fill up a short key, and big-endian order makes comparing the numbers the same as
    // comparing the bytes: "ab" becomes 0x6162000000000000, which is below "abc" with
    // 0x6162630000000000.
    char head[kHeadSize] = {};
    const size_t inHead = key.copy(head, kHeadSize);
    entries_.push_back({LoadInteger<uint64_t>(head, ByteOrder::Big),
                        static_cast<uint32_t>(tails_.size()), static_cast<uint32_t>(key.size())});
    tails_.append(reinterpret_cast<const char*>(&record), sizeof record).append(key.substr(inHead));
    ++count_;
    if (entries_.size() * sizeof(Entry) + tails_.size() >= memory_) WriteRun();
}

std::string_view RecordSorter::TailOf(const Entry& entry) const {
    return {tails_.data() + entry.offset + sizeof(RecordNumber),
            std::max<size_t>(entry.keySize, kHeadSize) - kHeadSize};
}

RecordNumber RecordSorter::Unpack(const Entry& entry, std::string& key) const {
    char head[kHeadSize];
    StoreInteger(head, entry.head, ByteOrder::Big);
    key.assign(head, std::min<size_t>(entry.keySize, kHeadSize)).append(TailOf(entry));
    return LoadInteger<RecordNumber>(tails_.data() + entry.offset);
}

void RecordSorter::SortEntries() {
    std::sort(entries_.begin(), entries_.end(), [this](const Entry& a, const Entry& b) {
        if (a.head != b.head) return a.head < b.head;
        const int order = TailOf(a).compare(TailOf(b));
        // Offsets grow with each `Add`, so they keep equal keys in order although std::sort is not
        // stable.
        return order != 0 ? order < 0 : a.offset < b.offset;
    });
}

void RecordSorter::WriteRun() {
    SortEntries();
    ByteWriter block;
    std::string key;
    for (const Entry& entry : entries_) {
        block.I32(Unpack(entry, key));
        block.U32(entry.keySize);
        block.Bytes(AsBytes(key));
        // The last entry closes its block however small that is.
        if (block.Size() >= kBlockSize || &entry == &entries_.back()) {
            WriteBlock(std::exchange(block, ByteWriter()).View());
        }
    }
    runEnds_.push_back(blocks_);
    entries_.clear();
    tails_.clear();
}

void RecordSorter::WriteBlock(ByteSpan block) {
    if (!operation_.Ok()) return;
    operation_.Note(OpenStore->pager.Change([&] {
        const ResultCode error = OpenStore->catalog.EnsureScratchTree(scratch_);
        return error ? error : PutLongValue(scratch_, BlockKey(blocks_++), block, 0);
    }));
}

void RecordSorter::Drain(const Visitor& visit) {
    if (!operation_.Ok()) return;
    operation_.Expect(count_);
    if (!runEnds_.empty()) return MergeRuns(visit);
    SortEntries();
    std::string key;
    for (const Entry& entry : entries_) {
        const RecordNumber record = Unpack(entry, key);
        visit(record, key);
        if (!operation_.Advance()) break;
    }
}

void RecordSorter::MergeRuns(const Visitor& visit) {
    // Writes what is still in memory. That may be nothing, if the last `Add` filled the memory;
    // the run then has no blocks and its reader ends at once.
    WriteRun();
    entries_.shrink_to_fit();
    tails_.shrink_to_fit();
    if (!operation_.Ok()) return;

    // A priority queue keeps its greatest element on top, so the order is reversed to get the
    // smallest key first.
    const auto later = [](const RunReader* a, const RunReader* b) { return a->ComesAfter(*b); };
    std::priority_queue<RunReader*, std::vector<RunReader*>, decltype(later)> waiting(later);
    const auto advance = [&](RunReader& run) {
        if (run.Advance()) waiting.push(&run);
        operation_.Note(run.Error());
    };
    // The queue holds pointers to the readers, and a deque does not move its elements when it
    // grows at the end.
    std::deque<RunReader> runs;
    uint32_t firstBlock = 0;
    for (const uint32_t end : runEnds_) {
        // Run ends of 3, 5 and 9 give the blocks 0 to 2, 3 to 4 and 5 to 8.
        advance(runs.emplace_back(scratch_, std::exchange(firstBlock, end), end));
    }
    while (!waiting.empty() && operation_.Advance()) {
        RunReader& run = *waiting.top();
        // Taken out before it advances, because a key must not change while the queue orders by
        // it.
        waiting.pop();
        visit(run.record, run.key);
        advance(run);
    }
}

}  // namespace kz
