// How the relations of the structure lead from one table's records to another's.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "db/engine/long_operation.h"
#include "db/engine/records/record_reader.h"
#include "db/engine/selections/record_bitmap.h"

namespace kz {

// One relation, taken in either direction.
struct RelationStep {
    TableNumber fromTable;
    FieldNumber fromField;
    TableNumber toTable;
    FieldNumber toField;
};
using RelationPath = std::vector<RelationStep>;

enum class RelationDirections { Both, ManyToOne };

// A shortest one; empty from a table to itself.
std::optional<RelationPath> FindRelationPath(
    TableNumber from, TableNumber to, RelationDirections directions = RelationDirections::Both);

// Related records have the same value: but for case and accents, and with no wildcards. These go
// through the field's index when it has one, and can yield.

RecordBitmap FindRecordsWithValue(TableNumber table, FieldNumber field, const FieldValue& value,
                                  LongOperation& operation);
// The one with the lowest number, or kNoRecord.
RecordNumber FindRecordWithValue(TableNumber table, FieldNumber field, const FieldValue& value,
                                 LongOperation& operation);
// The records at the far end of the step that are related to any of these.
RecordBitmap FollowRelation(const RelationStep& step, const RecordBitmap& records,
                            LongOperation& operation);

// A field to read for each record of a table: its own, or one of a record that it relates to.
class Column {
public:
    // Nothing when there is no such field, or no way to its table from many to one.
    static std::optional<Column> Of(TableNumber table, TableNumber fieldTable, FieldNumber field);

    FieldType Type() const { return type_; }
    // Then reading it calls into the database, and can yield.
    bool IsRelated() const { return !path_.empty(); }

    // The empty value when there is no record. A large one is good until the next call.
    FieldValue Read(std::optional<StoredRecord> stored, LongOperation& operation);

private:
    RelationPath path_;
    const FieldArray* fields_ = nullptr;
    FieldNumber field_ = 0;
    FieldType type_ = FieldType::None;
    ByteVector relatedRecord_;
};

// Gives bytes that outlast calls into the database, by copying them to `buffer` if any of the
// columns makes such calls.
std::optional<StoredRecord> KeepForColumns(std::optional<StoredRecord> stored,
                                           std::span<const Column> columns, ByteVector& buffer);

}  // namespace kz
