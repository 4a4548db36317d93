// Puts record numbers in the order of their keys, in bounded memory.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "db/engine/long_operation.h"
#include "db/engine/storage/tree.h"

namespace kz {

// Whenever its memory is full it sorts what it has and writes that *run* to a scratch tree of the
// data file; in the end it merges the runs. Equal keys keep the order in which they were added.
class RecordSorter {
public:
    static constexpr size_t kDefaultMemory = 24 << 20;

    explicit RecordSorter(LongOperation& operation, size_t memory = kDefaultMemory)
        : operation_(operation), memory_(memory) {}
    ~RecordSorter();

    // No key may be the start of another. May call into the database; does not yield.
    void Add(std::string_view key, RecordNumber record);

    // A phase of the operation. Can yield.
    using Visitor = std::function<void(RecordNumber record, std::string_view key)>;
    void Drain(const Visitor& visit);

private:
    // Most comparisons need no more than the first eight bytes of the key.
    struct Entry {
        uint64_t head;
        // Of the record's number and the rest of its key in `tails_`; grows with each entry.
        uint32_t offset;
        uint32_t keySize;
    };
    class RunReader;

    void SortEntries();
    std::string_view TailOf(const Entry& entry) const;
    RecordNumber Unpack(const Entry& entry, std::string& key) const;
    void WriteRun();
    void WriteBlock(ByteSpan block);
    void MergeRuns(const Visitor& visit);

    LongOperation& operation_;
    size_t memory_;
    int32_t count_ = 0;
    std::vector<Entry> entries_;
    std::string tails_;

    // The runs lie there as blocks, long values numbered from 0, of: i32 record, u32 size, key.
    storage::Tree scratch_;
    uint32_t blocks_ = 0;
    std::vector<uint32_t> runEnds_;
};

}  // namespace kz
