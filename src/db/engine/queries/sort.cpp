/*
 * Works out a new order or choice of records and swaps it in as the table's selection. The general
 * sort turns each record into one string of bytes, made from its fields, related fields and
 * formulas, and has a sorter order the records by it. The two index routes build no keys and take
 * records as an index walk meets them. All collect their result apart from the table's state and
 * end in the same delivery step, so a stop or failure leaves the selection alone.
 */
#include "db/engine/queries/sort.h"

#include <algorithm>

#include "db/engine/errors.h"
#include "db/engine/queries/record_sorter.h"
#include "db/engine/queries/record_walks.h"
#include "db/engine/queries/relation_paths.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "language/runtime/methods.h"

namespace kz {
namespace {

TableNumber TableOf(const SortCriterion& criterion, TableNumber sorted) {
    return criterion.table != 0 ? criterion.table : sorted;
}

// A formula may give a number for one record and a text for the next, so its key names its kind.
void AppendFormulaKey(const ValueCell& cell, std::string& key) {
    using enum FieldType;
    // The first type that the cell gives a value for decides the kind. Numbers thus sort among
    // numbers and texts among texts, whatever their bytes. Cells that fit none of the four get the
    // one-byte key below and are equal by this criterion.
    for (const FieldType type : {Real, Alpha, Date, Boolean}) {
        if (const std::optional<FieldValue> value = FieldValueOfCell(cell, type)) {
            key.push_back(static_cast<char>(type));
            return AppendIndexKey(*value, key);
        }
    }
    key.push_back(static_cast<char>(None));
}

// Makes each record's key: those of the criteria strung together, inverted where they descend.
class SortKeys {
public:
    SortKeys(TableNumber table, LongOperation& operation)
        : table_(table),
          criteria_(TableStateOf(table).sortCriteria.criteria),
          operation_(operation) {
        // A field adds one column and a formula adds none. Of counts on this when it moves to the
        // next column at each criterion without a formula.
        for (const SortCriterion& criterion : criteria_) {
            if (criterion.formula) continue;
            std::optional<Column> column =
                Column::Of(table, TableOf(criterion, table), criterion.field);
            if (!operation.Note(column ? kNoError : kNoRelation)) break;
            columns_.push_back(std::move(*column));
        }
    }

    bool HasFormulas() const { return columns_.size() != criteria_.size(); }

    // With formulas, the record must be current.
    std::string_view Of(std::optional<StoredRecord> stored) {
        // Reading a related column or running a formula can call into the database. The copy in
        // kept_ covers the columns; the formulas work on the current record instead.
        stored = KeepForColumns(stored, columns_, kept_);
        key_.clear();
        auto column = columns_.begin();
        for (const SortCriterion& criterion : criteria_) {
            const size_t start = key_.size();
            if (criterion.formula) {
                AppendFormulaKey(
                    *EvaluateFormulaInTable(*criterion.formula, FormulaUse::Expression, table_),
                    key_);
            } else {
                AppendIndexKey((column++)->Read(stored, operation_), key_);
            }
            if (criterion.direction == SortDirection::Descending) {
                // Inverting reverses the order of bytes: 1 and 2 become 254 and 253. It begins at
                // `start`, so the criteria before this one keep their direction, and it takes in a
                // formula's kind byte, so the kinds change places too.
                for (char& byte : std::span(key_).subspan(start)) byte = static_cast<char>(~byte);
            }
        }
        // The view is into key_, which the next call overwrites.
        return key_;
    }

    std::string_view OfCurrentRecord() {
        const RecordPtr record = TableStateOf(table_).record;
        return record ? Of(WriteStoredRecord(*record)) : Of(std::nullopt);
    }

private:
    TableNumber table_;
    std::vector<SortCriterion> criteria_;
    LongOperation& operation_;
    std::vector<Column> columns_;
    ByteVector kept_;
    std::string key_;
};

bool Deliver(TableNumber table, Selection selection, LongOperation& operation) {
    if (!operation.Finish()) return false;
    ReplaceSelection(table, std::move(selection));
    return true;
}

}  // namespace

void ClearSortCriteria(TableNumber table) {
    TableStateOf(table).sortCriteria = {};
}

bool AddSortCriterion(TableNumber table, SortCriterion criterion) {
    std::vector<SortCriterion>& criteria = TableStateOf(table).sortCriteria.criteria;
    const FieldDescriptor* field = FindField(TableOf(criterion, table), criterion.field);
    // A formula passes whatever its field is, as the type of its results is not known until it
    // runs.
    const bool sortable = criterion.formula || (field && IsKeyFieldType(field->type));
    if (!sortable || criteria.size() == kMaxSortCriteria) return false;
    criteria.push_back(std::move(criterion));
    return true;
}

bool SortSelection(TableNumber table) {
    // A copy, so that the walk keeps its list of records even if a formula changes the table's
    // selection.
    const Selection unsorted = TableStateOf(table).selection;
    LongOperation operation(database_text::kSorting, table);
    SortKeys keys(table, operation);
    RecordSorter sorter(operation);
    if (keys.HasFormulas()) {
        WalkAsCurrentRecord(table, unsorted, operation, [&](RecordNumber record) {
            sorter.Add(keys.OfCurrentRecord(), record);
            return true;
        });
    } else {
        WalkSelection(table, unsorted, 0, unsorted.Count(), operation,
                      [&](RecordNumber record, std::optional<StoredRecord> stored) {
                          sorter.Add(keys.Of(stored), record);
                          return true;
                      });
    }
    Selection sorted;
    sorter.Drain([&](RecordNumber record, std::string_view) { sorted.Append(record); });
    return Deliver(table, std::move(sorted), operation);
}

bool SortSelectionByIndex(TableNumber table, FieldNumber field, SortDirection direction) {
    RecordBitmap unplaced = TableStateOf(table).selection.ToBitmap();
    const int32_t count = unplaced.Count();
    LongOperation operation(database_text::kSorting, table);
    Selection sorted;
    WalkIndex(table, TableFields(table).Field(field).indexNumber, {}, direction, operation,
              [&](RecordNumber record, std::string_view) {
                  // With 2, 5 and 9 selected and an index order of 7, 5, 2, 9, the 7 is passed
                  // over and the walk stops at the third match. Taking a record out once placed
                  // keeps one that is met again, under a moved key, from being listed twice.
                  if (unplaced.Contains(record)) sorted.Append(record);
                  unplaced.Remove(record);
                  return sorted.Count() < count;
              });
    // Another process may have moved a record's key behind the walk. It is not lost for that.
    for (const RecordNumber record : unplaced) sorted.Append(record);
    return Deliver(table, std::move(sorted), operation);
}

bool SelectRecordsByIndexOrder(TableNumber table, FieldNumber field, SortDirection direction,
                               int32_t count) {
    LongOperation operation(database_text::kSearching, table);
    RecordBitmap records;
    WalkIndex(table, TableFields(table).Field(field).indexNumber, {}, direction, operation,
              [&](RecordNumber record, std::string_view) {
                  // This test is for a count of zero or less, which gives an empty selection. With
                  // a count of 2, the second record is added and then ends the walk.
                  if (count <= 0) return false;
                  records.Add(record);
                  return --count > 0;
              });
    return Deliver(table, Selection(std::move(records)), operation);
}

}  // namespace kz
