// The indexes of the open data file. An index is a tree whose keys are a value's key followed by
// the record's number (u32, big-endian), and whose values are empty.
#pragma once

#include <memory>

#include "db/engine/store/catalog.h"
#include "db/engine/store/record_tree.h"

namespace kz::storage {

struct Index : IndexEntry {
    // The table or subtable that has the field.
    FieldArray* owner = nullptr;
    Tree tree;
    // Differs from that of every other index, past or present.
    uint32_t serial = 0;
    // While it is incomplete: it has the keys of all records below this one.
    RecordNumber builtUpTo = 0;

    FieldDescriptor& Field() const { return owner->Field(path.back()); }

    // The distinct keys of the record's values, in order.
    ResultOr<std::vector<std::string>> KeysOf(MaybeRecord stored) const;

    // Replaces the entries of one version of a record by those of another, in the index's own tree
    // or, behind a prefix, in a transaction's.
    [[nodiscard]] ResultCode Update(const Tree& target, std::string_view prefix,
                                    RecordNumber record, MaybeRecord before,
                                    MaybeRecord after) const;
};

std::string IndexEntryKey(std::string_view prefix, std::string_view valueKey, RecordNumber record);

// Keeps the fields' index numbers and their kFieldIndexPending marks up to date. Each operation is
// one or more changes of its own.
class IndexSet {
public:
    IndexSet(Pager& pager, Catalog& catalog) : pager_(pager), catalog_(catalog) {}
    ~IndexSet();

    // Takes over the file's indexes that the structure still asks for, and drops the others.
    [[nodiscard]] ResultCode Load();
    // Starts one for each field of the structure that is marked indexed and has none.
    [[nodiscard]] ResultCode CreateMissing();

    [[nodiscard]] ResultCode Create(FieldArray& fields, FieldNumber field, int fill);
    [[nodiscard]] ResultCode Drop(IndexNumber number);
    // Adds the keys of the next few thousand records to an incomplete index.
    [[nodiscard]] ResultCode BuildFurther(Index& index);

    // Null when there is none. Across a yield, keep its number and its serial.
    Index* Find(IndexNumber number) const;
    Index* Find(IndexNumber number, uint32_t serial) const;
    const std::vector<Index*>& Of(TableNumber table) const {
        return byTable_[static_cast<size_t>(table)];
    }
    // kNoIndex when all are complete.
    IndexNumber FirstIncomplete() const;

private:
    Index& Adopt(const IndexEntry& entry, FieldArray& owner);
    [[nodiscard]] ResultCode Erase(const IndexEntry& entry);
    [[nodiscard]] ResultCode CreateMissingIn(FieldArray& fields);
    [[nodiscard]] ResultCode MarkComplete(Index& index);

    Pager& pager_;
    Catalog& catalog_;
    // By index number.
    std::vector<std::unique_ptr<Index>> indexes_;
    std::array<std::vector<Index*>, kMaxTables + 1> byTable_;
    uint32_t lastSerial_ = 0;
};

}  // namespace kz::storage
