// The changes of one open transaction. They lie in a tree of the data file that nobody else reads,
// so a transaction can be larger than the cache; memory holds only a few bits for each record.
//
//   'R' table (u8), record (u32)    the record as the transaction last saved it
//   'K' overlay (u32), index entry  the keys of those records in one index
//
// Nothing here yields.
#pragma once

#include <map>

#include "db/engine/records/change_log.h"
#include "db/engine/records/transactions.h"
#include "db/engine/selections/record_bitmap.h"
#include "db/engine/store/store.h"

namespace kz {

class Transaction {
public:
    struct TableChanges {
        // The stored records that it has changed or deleted.
        RecordBitmap superseded;
        // The records that it has changed or created, and not deleted.
        RecordBitmap saved;
        int32_t createdNumbers = 0;
        int32_t createdCount = 0;
        int32_t deletedCount = 0;
        // Once it has been applied: the lasting number of each record created, or kNoRecord.
        std::vector<RecordNumber> finalNumbers;
    };

    // Where to find the keys of the saved records.
    struct Overlay {
        storage::Tree tree;
        std::string prefix;
    };

    // Asked about each saved record once all are in the store. A failure undoes them all.
    using RecordTest = std::function<ResultCode(TableNumber, RecordNumber, StoredRecord)>;

    explicit Transaction(TransactionMode transactionMode) : mode(transactionMode) {}

    // Null for a table that it has not touched. The changes stay where they are.
    const TableChanges* ChangesOf(TableNumber table) const;
    const std::map<TableNumber, TableChanges>& Tables() const { return tables_; }
    storage::RecordTree SavedRecordsOf(TableNumber table) const;

    ResultOr<RecordNumber> Insert(TableNumber table, StoredRecord stored);
    // Nothing for `stored` deletes the record.
    [[nodiscard]] ResultCode Replace(TableNumber table, RecordNumber record,
                                     storage::MaybeRecord stored);

    // For an index of a table that it has touched. Made on first use and kept up from then on.
    ResultOr<Overlay> OverlayOf(const storage::Index& index);

    // Puts all the changes into the store, or none.
    [[nodiscard]] ResultCode Apply(const RecordTest& test);
    void WriteToLog(ChangeLog& log) const;
    // Frees its tree. It must not be used afterwards.
    void Discard();

    const TransactionMode mode;
    // Differs from that of every earlier transaction.
    const uint32_t serial = ++lastSerial_;
    bool markedForCancel = false;

private:
    using Step = std::function<ResultCode()>;
    using StepRunner = std::function<ResultCode(const Step&)>;
    using SavedRecordVisitor = std::function<ResultCode(RecordNumber, StoredRecord)>;

    [[nodiscard]] ResultCode Write(TableNumber table, RecordNumber record,
                                   storage::MaybeRecord stored);
    [[nodiscard]] ResultCode ForEachSavedRecord(TableNumber table,
                                                const SavedRecordVisitor& visit) const;
    [[nodiscard]] ResultCode ApplySteps(const StepRunner& run, const RecordTest& test);
    [[nodiscard]] ResultCode ApplyTable(TableNumber table, const StepRunner& run);
    bool IsLarge() const;

    static inline uint32_t lastSerial_ = 0;

    storage::Tree tree_;
    std::map<TableNumber, TableChanges> tables_;
    // The prefix of each index's overlay, by the index's serial.
    std::map<uint32_t, std::string> overlays_;
    uint32_t lastOverlay_ = 0;
    size_t writes_ = 0;
    size_t bytesWritten_ = 0;
};

}  // namespace kz
