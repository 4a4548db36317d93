// The loops over many records that searches, sorts and statistics are made of. Each is a phase of
// a LongOperation, to which it reports failures, and does nothing once that has ended.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "db/engine/indexes/index_cursor.h"
#include "db/engine/long_operation.h"
#include "db/engine/records/record_reader.h"
#include "db/engine/records/record_rules.h"
#include "db/engine/selections/selection.h"

namespace kz {

// Each `visit` answers whether to go on. The stored bytes are good until it calls the database.

// `visit(record, stored)` for the records in `within`, or for all of the table if that is null.
template <typename Visit>
void WalkRecords(TableNumber table, const RecordBitmap* within, LongOperation& operation,
                 Visit&& visit) {
    if (!operation.Note(CheckTableAccess(table, TriggerEvent::Load))) return;
    operation.Expect(within ? within->Count() : CountTableRecords(table));
    RecordReader reader(table);
    if (within) {
        for (const RecordNumber record : *within) {
            const std::optional<StoredRecord> stored = reader.Read(record);
            if (reader.Error() || (stored && !visit(record, *stored)) || !operation.Advance())
                break;
        }
    } else {
        while (const RecordReader::Entry* entry = reader.Next()) {
            if (!visit(entry->number, entry->stored) || !operation.Advance()) break;
        }
    }
    operation.Note(reader.Error());
}

// `visit(record, stored)` for the positions from `first` up to `end`. There are no bytes for a
// record that has been deleted.
template <typename Visit>
void WalkSelection(TableNumber table, const Selection& selection, int32_t first, int32_t end,
                   LongOperation& operation, Visit&& visit) {
    if (!operation.Note(CheckTableAccess(table, TriggerEvent::Load))) return;
    operation.Expect(end - first);
    RecordReader reader(table);
    for (int32_t position = first; position < end; ++position) {
        const RecordNumber record = selection.At(position);
        const std::optional<StoredRecord> stored = reader.Read(record);
        if (!operation.Note(reader.Error()) || !visit(record, stored) || !operation.Advance())
            break;
    }
}

// Records found out of order, as through an index. The first few are kept aside: in ascending
// order they make a small set without moving its bits, and at the first of more the set makes
// room for all of the table's at once rather than growing again and again.
class FoundRecords {
public:
    explicit FoundRecords(TableNumber table) : table_(table) {}

    void Add(RecordNumber record) {
        if (spread_) {
            found_.Add(record);
            return;
        }
        few_.push_back(record);
        if (few_.size() < kFew) return;
        spread_ = true;
        found_.Reserve(CountRecordNumbers(table_));
        for (const RecordNumber kept : few_) found_.Add(kept);
    }
    RecordBitmap Take() {
        if (!spread_) {
            std::ranges::sort(few_);
            for (const RecordNumber kept : few_) found_.Add(kept);
        }
        return std::move(found_);
    }

private:
    static constexpr size_t kFew = 64;

    TableNumber table_;
    std::vector<RecordNumber> few_;
    bool spread_ = false;
    RecordBitmap found_;
};

// Whether walking all of the field's index beats reading that many of the table's records.
bool IsIndexWorthWalking(const FieldDescriptor& field, TableNumber table, int32_t records);

// Whether the field's index may be walked: completes it if need be. Can yield.
bool PrepareIndexWalk(TableNumber table, IndexNumber index, LongOperation& operation);

// `visit(record, key)` for the keys in the range.
template <typename Visit>
void WalkIndex(TableNumber table, IndexNumber index, const KeyRange& range, SortDirection direction,
               LongOperation& operation, Visit&& visit) {
    if (!PrepareIndexWalk(table, index, operation)) return;
    IndexCursor cursor(index, range, direction);
    for (RecordNumber record; (record = cursor.Next()) != kNoRecord;) {
        if (!visit(record, cursor.Key()) || !operation.Advance()) break;
    }
    operation.Note(cursor.Error());
}

// For running a method on each record: makes it current, read-only and with its related records,
// and afterwards puts back the record that was current, unsaved changes and all, and the
// selections and records of the related tables. `visit` is called
// for a deleted record too, with none current. A method's error ends the operation.
void WalkAsCurrentRecord(TableNumber table, const Selection& selection, LongOperation& operation,
                         const std::function<bool(RecordNumber)>& visit);

// The records whose keys lie in the range. Nothing when it was stopped, or after raising an error.
std::optional<RecordBitmap> IndexScanRange(TableNumber table, FieldNumber field,
                                           const KeyRange& range);

}  // namespace kz
