/*
 * Finds chains of relations between tables and carries sets of records, or single values, along
 * them. `FindRelationPath` gives the steps, and `FollowRelation` takes a set of records over one
 * step to the records that hold the same values. `Column` follows a path for one record at a time
 * and reads a field at its end. Values are compared as index keys, converted to the type of the
 * target field.
 */
#include "db/engine/queries/relation_paths.h"

#include <algorithm>
#include <deque>
#include <map>
#include <unordered_set>

#include "db/engine/errors.h"
#include "db/engine/queries/record_walks.h"

namespace kz {
namespace {

std::vector<RelationStep> StepsFrom(TableNumber table, RelationDirections directions) {
    std::vector<RelationStep> steps;
    for (TableNumber many = 1; many <= TableCount(); ++many) {
        for (FieldNumber number = 1; number <= TableFields(many).FieldCount(); ++number) {
            const FieldDescriptor& field = TableFields(many).Field(number);
            const TableNumber one = field.relatedTable;
            if (!field.RelatesToTable() || !FindField(one, field.relatedField)) continue;
            if (many == table) steps.push_back({many, number, one, field.relatedField});
            if (one == table && directions == RelationDirections::Both) {
                steps.push_back({one, field.relatedField, many, number});
            }
        }
    }
    return steps;
}

// Nothing when the field could not hold the value.
std::optional<std::string> KeyIn(const FieldDescriptor& field, const FieldValue& value) {
    const auto converted =
        IsKeyFieldType(field.type) ? ConvertFieldValue(value, field.type) : std::nullopt;
    // A conversion that changes the number, such as 2.5 becoming 2, would find the holders of
    // another value.
    if (!converted || FieldValueNumber(*converted) != FieldValueNumber(value)) return std::nullopt;
    return MakeIndexKey(*converted);
}

// `visit(record)` for each that has the value, in ascending order, while it answers true.
template <typename Visit>
void WalkHolders(TableNumber table, FieldNumber field, const FieldValue& value,
                 LongOperation& operation, Visit&& visit) {
    const FieldArray& fields = TableFields(table);
    const std::optional<std::string> key = KeyIn(fields.Field(field), value);
    if (!key) return;
    if (fields.Field(field).HasIndex()) {
        return WalkIndex(table, fields.Field(field).indexNumber, KeyRange::OfKey(*key),
                         SortDirection::Ascending, operation,
                         [&](RecordNumber record, std::string_view) { return visit(record); });
    }
    WalkRecords(table, nullptr, operation, [&](RecordNumber record, StoredRecord stored) {
        // Records with another key are passed over and the walk goes on; only a holder's `visit`
        // can end it.
        return MakeIndexKey(ReadStoredField(fields, stored, field)) != *key || visit(record);
    });
}

RecordBitmap FollowThroughIndex(const RelationStep& step, const RecordBitmap& records,
                                LongOperation& operation) {
    RecordBitmap related;
    WalkRecords(step.fromTable, &records, operation, [&](RecordNumber, StoredRecord stored) {
        const FieldValue value =
            ReadStoredField(TableFields(step.fromTable), stored, step.fromField);
        // The lookup reports to the same operation as the walk around it, which is still in
        // progress.
        const LongOperation::Aside aside(operation);
        WalkHolders(step.toTable, step.toField, value, operation, [&](RecordNumber record) {
            // If the first has been found before, so have the others.
            const bool isNew = !related.Contains(record);
            related.Add(record);
            return isNew;
        });
        // The answer of the inner visit ends only that one lookup; the outer walk goes on to the
        // next record.
        return true;
    });
    return related;
}

// Without an index on the target, a lookup for each record would read the whole table each time.
// Gathering the keys first makes one pass over each table enough, and equal values are kept once.
RecordBitmap FollowByScanning(const RelationStep& step, const RecordBitmap& records,
                              LongOperation& operation) {
    const FieldArray& target = TableFields(step.toTable);
    std::unordered_set<std::string> keys;
    WalkRecords(step.fromTable, &records, operation, [&](RecordNumber, StoredRecord stored) {
        const FieldValue value =
            ReadStoredField(TableFields(step.fromTable), stored, step.fromField);
        if (const auto key = KeyIn(target.Field(step.toField), value)) keys.insert(*key);
        return true;
    });
    RecordBitmap related;
    WalkRecords(step.toTable, nullptr, operation, [&](RecordNumber record, StoredRecord stored) {
        if (keys.contains(MakeIndexKey(ReadStoredField(target, stored, step.toField)))) {
            related.Add(record);
        }
        // With no keys nothing can match, so the scan ends at its first record.
        return !keys.empty();
    });
    return related;
}

}  // namespace

std::optional<RelationPath> FindRelationPath(TableNumber from, TableNumber to,
                                             RelationDirections directions) {
    // Searches breadth first, so the path has the fewest steps. `reached` also marks the tables
    // already seen, which keeps circular relations from looping. From a table to itself the path
    // is empty.
    std::map<TableNumber, RelationPath> reached{{from, {}}};
    for (std::deque<TableNumber> queue{from}; !queue.empty(); queue.pop_front()) {
        // Stays valid while steps are added below, since inserting into a std::map does not move
        // its elements.
        const RelationPath& path = reached[queue.front()];
        if (queue.front() == to) return path;
        for (const RelationStep& step : StepsFrom(queue.front(), directions)) {
            const auto [entry, isNew] = reached.try_emplace(step.toTable, path);
            if (!isNew) continue;
            entry->second.push_back(step);
            queue.push_back(step.toTable);
        }
    }
    return std::nullopt;
}

RecordBitmap FindRecordsWithValue(TableNumber table, FieldNumber field, const FieldValue& value,
                                  LongOperation& operation) {
    RecordBitmap holders;
    WalkHolders(table, field, value, operation, [&](RecordNumber record) {
        holders.Add(record);
        return true;
    });
    return holders;
}

RecordNumber FindRecordWithValue(TableNumber table, FieldNumber field, const FieldValue& value,
                                 LongOperation& operation) {
    RecordNumber holder = kNoRecord;
    const LongOperation::Aside aside(operation);
    WalkHolders(table, field, value, operation, [&](RecordNumber record) {
        holder = record;
        // Ends at the first holder, which is the one with the lowest number.
        return false;
    });
    return holder;
}

RecordBitmap FollowRelation(const RelationStep& step, const RecordBitmap& records,
                            LongOperation& operation) {
    return TableFields(step.toTable).Field(step.toField).HasIndex()
               ? FollowThroughIndex(step, records, operation)
               : FollowByScanning(step, records, operation);
}

std::optional<Column> Column::Of(TableNumber table, TableNumber fieldTable, FieldNumber field) {
    const FieldDescriptor* descriptor = FindField(fieldTable, field);
    if (!descriptor || descriptor->type == FieldType::Subtable) return std::nullopt;
    // Only steps from many to one are allowed, so that a record leads to one value and not to a
    // set of them.
    std::optional<RelationPath> path =
        FindRelationPath(table, fieldTable, RelationDirections::ManyToOne);
    if (!path) return std::nullopt;
    Column column;
    column.path_ = std::move(*path);
    // Points to the table's own field array, which has to outlive the column.
    column.fields_ = &TableFields(fieldTable);
    column.field_ = field;
    column.type_ = descriptor->type;
    return column;
}

FieldValue Column::Read(std::optional<StoredRecord> stored, LongOperation& operation) {
    for (const RelationStep& step : path_) {
        if (!stored) break;
        const FieldValue value =
            ReadStoredField(TableFields(step.fromTable), *stored, step.fromField);
        RecordReader reader(step.toTable);
        stored = reader.Read(FindRecordWithValue(step.toTable, step.toField, value, operation));
        operation.Note(reader.Error());
        if (!stored) break;
        // The bytes belong to a reader that ends with this turn of the loop, so they are copied
        // before the next step or the final read uses them.
        relatedRecord_.assign(stored->begin(), stored->end());
        stored = relatedRecord_;
    }
    // A record without a related one gives the empty value of the column's type, not an error.
    if (!stored) return EmptyFieldValue(type_);
    FieldValue value = ReadStoredField(*fields_, *stored, field_);
    // A field that cannot be read is noted as damage, and the caller still gets a value of the
    // expected type.
    if (std::holds_alternative<std::monostate>(value)) {
        operation.Note(kDataDamaged);
        value = EmptyFieldValue(type_);
    }
    return value;
}

std::optional<StoredRecord> KeepForColumns(std::optional<StoredRecord> stored,
                                           std::span<const Column> columns, ByteVector& buffer) {
    // Following a relation calls the database, after which the stored bytes are no longer good.
    // They are copied only if some column does so, and the result then points into `buffer`.
    if (!stored || std::ranges::none_of(columns, &Column::IsRelated)) return stored;
    buffer.assign(stored->begin(), stored->end());
    return buffer;
}

}  // namespace kz
