// Reads a table's records without loading or locking them, as the running process sees them: with
// the changes of its own transaction, and without those of others'. Nothing here yields.
#pragma once

#include <memory>
#include <optional>

#include "db/engine/records/stored_record.h"

namespace kz {

// Quickest in ascending order of record numbers. It holds on to nothing, so it may be kept while
// the process yields or the table changes; but the bytes that it gives are good only until the
// next call into the database.
class RecordReader {
public:
    explicit RecordReader(TableNumber table);
    ~RecordReader();

    // Nothing when there is no such record, or after a failure.
    std::optional<StoredRecord> Read(RecordNumber record);

    struct Entry {
        RecordNumber number;
        StoredRecord stored;
    };
    // The table's records in ascending order, one with each call; independent of Read. Null at
    // the end or after a failure; the entry is good until the next call.
    const Entry* Next();

    // The first failure. It has not been reported.
    [[nodiscard]] ResultCode Error() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// How many record numbers the table has given out; every stored record's number is lower.
int32_t CountRecordNumbers(TableNumber table);

// The stored records, less those that the process's transaction has deleted. Those that it has
// created are not counted. Also refreshes the count in the table's directory row.
int32_t CountTableRecords(TableNumber table);

// The numbers that the process's transaction has given out, from kFirstTransactionRecord on.
int32_t CountTransactionRecordNumbers(TableNumber table);
// The same, less those that it has deleted again.
int32_t CountTransactionRecords(TableNumber table);

bool RecordExists(RecordNumber record, TableNumber table);

// Visits the numbers below CountRecordNumbers, and those of the transaction, that have no record.
// `visit` must not call into the database.
[[nodiscard]] ResultCode ForEachUnusedRecordNumber(TableNumber table,
                                                   const std::function<void(RecordNumber)>& visit);

}  // namespace kz
