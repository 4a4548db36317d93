/*
 * Gathers the different values of one field in key order, either by walking the field's index or
 * by reading the records and sorting their keys. Both ways feed pairs of record and key to
 * Consider, which drops repeats and fetches the value from the record. Errors from each step are
 * noted in one LongOperation, whose Finish decides whether the array is handed out.
 */
#include "db/engine/queries/distinct_values.h"

#include "db/engine/errors.h"
#include "db/engine/queries/field_arrays.h"
#include "db/engine/queries/record_sorter.h"
#include "db/engine/queries/record_walks.h"
#include "db/engine/table_state.h"

namespace kz {
namespace {

// One object serves one Gather, since the filler gives its array away and lastKey_ is not reset.
class DistinctValues {
public:
    DistinctValues(const FieldArray& fields, FieldNumber field, const ValueCell& like)
        : table_(GetOwningTableNumber(fields)),
          path_(PathToField(fields, field)),
          operation_(database_text::kReading, table_),
          reader_(table_),
          filler_(like, fields.Field(field).type) {}

    // Over `within`, or over all records if that is null.
    OwnedValue Gather(const FieldDescriptor& field, const RecordBitmap* within) {
        operation_.Note(IsKeyFieldType(field.type) ? kNoError : kBadParameter);
        if (IsIndexWorthWalking(field, table_, within ? within->Count() : kMaxRecords)) {
            WalkIndex(table_, field.indexNumber, {}, SortDirection::Ascending, operation_,
                      [&](RecordNumber record, std::string_view key) {
                          // The index covers the whole table, so records outside `within` are
                          // dropped here.
                          if (!within || within->Contains(record)) Consider(record, key);
                          return true;
                      });
        } else {
            SortAndConsider(within);
        }
        OwnedValue array = filler_.Take();
        // Must come before Finish, or a shortage of memory found by Take would go unreported.
        if (array->IsUndefined()) operation_.Note(kMemoryFull);
        return operation_.Finish() ? std::move(array) : OwnedValue();
    }

private:
    void ForEachValue(StoredRecord stored, const std::function<void(const FieldValue&)>& visit) {
        if (!ForEachStoredValue(TableFields(table_), stored, path_, visit)) {
            operation_.Note(kDataDamaged);
        }
    }

    void SortAndConsider(const RecordBitmap* within) {
        RecordSorter sorter(operation_);
        WalkRecords(table_, within, operation_, [&](RecordNumber record, StoredRecord stored) {
            // A field of a subtable can give several values for one record; each key is then
            // sorted with the same record number.
            std::vector<std::string> keys;
            ForEachValue(stored,
                         [&](const FieldValue& value) { keys.push_back(MakeIndexKey(value)); });
            for (const std::string& key : keys) sorter.Add(key, record);
            return true;
        });
        sorter.Drain([&](RecordNumber record, std::string_view key) { Consider(record, key); });
    }

    // Keys come in order. An alpha cannot be told from its key, so the value is the record's.
    void Consider(RecordNumber record, std::string_view key) {
        // Equal keys are neighbours, so comparing with the last one is enough. For keys A, A, B
        // from records 3, 7 and 5, record 7 is not read again once 3 has supplied A.
        if (key == lastKey_) return;
        const std::optional<StoredRecord> stored = reader_.Read(record);
        // lastKey_ is still the old key here, so the next record with this key can supply the
        // value instead.
        if (!operation_.Note(reader_.Error()) || !stored) return;
        ForEachValue(*stored, [&](const FieldValue& value) {
            // A record with subrecords shows all its values here, but only the first with this key
            // is added; the others come up under their own keys.
            if (key == lastKey_ || MakeIndexKey(value) != key) return;
            lastKey_ = key;
            operation_.Note(filler_.Append(value));
        });
    }

    TableNumber table_;
    std::vector<FieldNumber> path_;
    LongOperation operation_;
    RecordReader reader_;
    ArrayFiller filler_;
    std::string lastKey_;
};

}  // namespace

OwnedValue GetDistinctFieldValues(const FieldArray& fields, FieldNumber field,
                                  const ValueCell& like) {
    // A local bitmap, because Gather keeps using the pointer to it until the work ends.
    const RecordBitmap selected = TableStateOf(GetOwningTableNumber(fields)).selection.ToBitmap();
    return DistinctValues(fields, field, like).Gather(fields.Field(field), &selected);
}

OwnedValue ListIndexValues(const FieldArray& fields, FieldNumber field, const ValueCell& like) {
    return DistinctValues(fields, field, like).Gather(fields.Field(field), nullptr);
}

}  // namespace kz
