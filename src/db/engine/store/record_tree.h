// Stored records in a tree: long values under a prefix and the record's number (u32, big-endian).
// A table's own tree has no prefix.
#pragma once

#include <optional>
#include <string>

#include "db/engine/records/stored_record.h"
#include "db/engine/storage/long_values.h"

namespace kz::storage {

using MaybeRecord = std::optional<StoredRecord>;

// For a number read from the file.
constexpr bool IsPossibleRecordNumber(uint32_t number) {
    return number < kMaxRecords || number - kFirstTransactionRecord < kMaxRecords;
}

struct RecordTree {
    Tree tree;
    std::string prefix = {};

    std::string KeyOf(RecordNumber record) const;

    // Adds, replaces or removes the record. Neither version may lie in a page.
    [[nodiscard]] ResultCode Write(RecordNumber record, MaybeRecord before,
                                   MaybeRecord after) const;
};

// The bytes that it gives are good until it moves, another page is read or any is changed.
class RecordTreeCursor {
public:
    explicit RecordTreeCursor(RecordTree records)
        : records_(std::move(records)), at_(records_.tree) {}

    MaybeRecord Find(RecordNumber record);
    // Likewise, but the bytes last for as long as the cursor stays.
    MaybeRecord FindCopy(RecordNumber record);
    // The record with the lowest number that is `record` or more. Quickest when that is the next.
    // Meant for walks: the leaves that it reads pass through the cache without staying.
    MaybeRecord SeekFrom(RecordNumber record);

    // Of the record last given.
    RecordNumber Number() const { return number_; }
    [[nodiscard]] ResultCode Error() const { return at_.Error(); }

private:
    MaybeRecord Take();

    RecordTree records_;
    TreeCursor at_;
    ByteVector buffer_;
    RecordNumber number_ = kNoRecord;
};

}  // namespace kz::storage
