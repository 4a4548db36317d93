// The tree on page 1, through which everything else in a data file is found. Its keys begin with a
// letter; numbers are big-endian.
//
//   key                              value
//   'F' table (u8), record (u32)     none: the record number is free to be given out again
//   'H'                              i32 log counter, u64 number of changes
//   'I' table (u8), fields (u16...)  u32 root, u8 field type, u8 complete
//   'S' root (u32)                   none: a transaction's or a sort's tree, which the next opening
//   drops 'T' table (u8)                   u32 root, i32 record numbers, records, sequence counter
#pragma once

#include <array>
#include <string>
#include <vector>

#include "db/engine/storage/tree.h"
#include "db/files/fields.h"
#include "platform/result_or.h"

namespace kz::storage {

struct TableEntry {
    // The tree of its records; kNoPage for a table that the file does not have.
    PageId root = kNoPage;
    // How many numbers have been given out, and how many of them have a record.
    int32_t recordNumbers = 0;
    int32_t recordCount = 0;
    int32_t sequenceCounter = 0;

    bool operator==(const TableEntry&) const = default;
};

struct IndexEntry {
    TableNumber table = 0;
    // The subtable fields that lead to the field, then the field.
    std::vector<FieldNumber> path;
    FieldType type = FieldType::None;
    PageId root = kNoPage;
    // An incomplete index lacks the keys of some records, but has none too many.
    bool complete = false;
};

class Catalog {
public:
    // What changes with every save. It reaches the tree only with Save.
    struct Counters {
        // By table number.
        std::array<TableEntry, kMaxTables + 1> tables;
        int32_t logCounter = 0;
        uint64_t changeCount = 0;

        bool operator==(const Counters&) const = default;
    };

    explicit Catalog(Pager& pager);

    // Makes the catalog of a new file. These four are changes of their own.
    [[nodiscard]] ResultCode Load();
    [[nodiscard]] ResultCode Save();
    [[nodiscard]] ResultCode EnsureTables(TableNumber count);
    [[nodiscard]] ResultCode DropScratchTree(PageId root);

    bool NeedsSaving() const { return counters != saved_; }
    const Tree& OwnTree() const { return tree_; }
    TableEntry& Table(TableNumber table) { return counters.tables[static_cast<size_t>(table)]; }
    Tree RecordsOf(TableNumber table) { return {tree_.pager, Table(table).root, PageUse::Records}; }

    ResultOr<std::vector<IndexEntry>> Indexes() const;
    ResultOr<std::vector<PageId>> ScratchTrees() const;
    [[nodiscard]] ResultCode ForEachFreeNumber(
        TableNumber table, const std::function<void(RecordNumber)>& visit) const;

    // The rest run inside a change.

    // The lowest number that has no record, counted as having one from now on.
    ResultOr<RecordNumber> TakeRecordNumber(TableNumber table);
    [[nodiscard]] ResultCode FreeRecordNumber(TableNumber table, RecordNumber record);

    [[nodiscard]] ResultCode PutIndex(const IndexEntry& index);
    [[nodiscard]] ResultCode RemoveIndex(const IndexEntry& index);
    // Makes the tree unless it has a root.
    [[nodiscard]] ResultCode EnsureScratchTree(Tree& scratch);

    Counters counters;

private:
    using EntryVisitor = std::function<void(ByteReader& key, ByteReader& value)>;

    // The key is given without the prefix. A reader left failed is kDataDamaged.
    [[nodiscard]] ResultCode ForEachEntry(const std::string& prefix,
                                          const EntryVisitor& visit) const;
    [[nodiscard]] ResultCode LoadCounters();
    [[nodiscard]] ResultCode PutCounters();

    Tree tree_;
    Counters saved_;
};

}  // namespace kz::storage
