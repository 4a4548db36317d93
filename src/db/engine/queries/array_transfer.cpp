/*
 * Copies fields of a selection into arrays, and arrays back into records. AddEntry collects pairs
 * of field and array; Run then fills new arrays from a stretch of the selection, while Apply
 * writes element n of the arrays to the nth record, creating records where the selection has none.
 * A LongOperation carries the first error through either loop.
 */
#include "db/engine/queries/array_transfer.h"

#include <algorithm>

#include "db/engine/errors.h"
#include "db/engine/queries/field_arrays.h"
#include "db/engine/queries/record_walks.h"
#include "db/engine/queries/relation_paths.h"
#include "db/engine/records/current_record.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/selections/named_sets.h"
#include "db/engine/table_state.h"
#include "language/errors.h"
#include "language/values/arrays.h"

namespace kz {

bool SelectionArrayTransfer::AddEntry(TableNumber fieldTable, FieldNumber field, OwnedValue array) {
    if (!Column::Of(table_, fieldTable, field)) return false;
    entries_.push_back({fieldTable, field, std::move(array)});
    return true;
}

bool SelectionArrayTransfer::Run(int32_t first, int32_t end) {
    std::vector<Column> columns;
    std::vector<ArrayFiller> fillers;
    for (const Entry& entry : entries_) {
        // AddEntry has already refused fields for which there is no column, so the result can be
        // used untested.
        columns.push_back(*Column::Of(table_, entry.table, entry.field));
        fillers.emplace_back(*entry.array, columns.back().Type());
    }

    const Selection& selection = TableStateOf(table_).selection;
    end = std::clamp(end, 0, selection.Count());
    LongOperation operation(database_text::kReading, table_);
    ByteVector kept;
    // Both bounds are brought into the selection. With 10 records, 8 to 20 becomes 8 to 10, and 12
    // to 20 becomes 10 to 10, which is empty.
    WalkSelection(table_, selection, std::clamp(first, 0, end), end, operation,
                  [&](RecordNumber, std::optional<StoredRecord> stored) {
                      stored = KeepForColumns(stored, columns, kept);
                      for (size_t i = 0; i < columns.size(); ++i) {
                          operation.Note(fillers[i].Append(columns[i].Read(stored, operation)));
                      }
                      return true;
                  });

    // The new arrays replace the old ones only after the walk has succeeded; a failed walk leaves
    // the entries' arrays as they were.
    for (size_t i = 0; i < entries_.size() && operation.Ok(); ++i) {
        entries_[i].array = fillers[i].Take();
        if (entries_[i].array->IsUndefined()) operation.Note(kMemoryFull);
    }
    return operation.Finish();
}

bool SelectionArrayTransfer::CheckArrays() const {
    for (const Entry& entry : entries_) {
        const FieldDescriptor& field = TableFields(entry.table).Field(entry.field);
        // AddEntry can take a field of another table, which Run is able to read, but Apply writes
        // to records of table_ alone.
        if (entry.table == table_ && ArraySuitsField(*entry.array, field.type)) continue;
        RaiseSyntaxError(
            entry.table == table_ ? SyntaxError::WrongValueType : SyntaxError::FieldOfOtherTable,
            PString31(field.name));
        return false;
    }
    return true;
}

// A field whose array is shorter than the others keeps its value.
bool SelectionArrayTransfer::StoreElements(int32_t index) const {
    RecordBuffer& record = *TableStateOf(table_).record;
    for (const Entry& entry : entries_) {
        // Elements count from 1. With arrays of 3 and 5 elements, index 4 sets only the second
        // field.
        if (index > entry.array->array.count) continue;
        OwnedValue element;
        const bool read =
            GetArrayElement(AsArray(*entry.array), index, *element) == ElementResult::Done;
        const auto value = FieldValueOfCell(*element, record.Fields().Field(entry.field).type);
        if (!read || !value || SetRecordFieldValue(record, entry.field, *value) != kNoError) {
            RaiseRuntimeError(database_message::kSavingRecord, kMemoryFull);
            return false;
        }
    }
    return true;
}

bool SelectionArrayTransfer::Apply(Target target) {
    if (!CheckArrays()) return false;
    int32_t count = 0;
    for (const Entry& entry : entries_) count = std::max(count, +entry.array->array.count);

    const TableState& state = TableStateOf(table_);
    // A trigger may change the table's selection.
    Selection selection = state.selection;
    // With 3 records selected and a longest array of 5, positions 0 to 2 change existing records
    // and 3 and 4 create new ones. For another target every record is new.
    const int32_t existing = target == Target::Selection ? selection.Count() : 0;
    ClearLockedSet(table_);
    LongOperation operation(database_text::kSaving, table_);
    operation.Expect(count);
    // Noting ErrorVariable here stops the loop when the previous record raised an error.
    for (int32_t position = 0; position < count && operation.Note(ErrorVariable); ++position) {
        const bool isNew = position >= existing;
        if (!LoadRecord(isNew ? kNewRecord : selection.At(position), table_)) continue;
        // A record locked elsewhere is skipped and put in the locked set, which was cleared above
        // and so tells of this run.
        if (state.lockedElsewhere) {
            AddToLockedSet(table_, state.recordNumber);
        } else if (StoreElements(position + 1) && SaveRecord(table_) && isNew) {
            selection.Append(state.recordNumber);
        }
        // The effort uses up the whole portion, so Pause runs after each record that gets here.
        operation.Advance(1, LongOperation::kSlowStep);
    }
    // Catches an error raised by the last record, after which the loop's own test may not have
    // run.
    operation.Note(ErrorVariable);
    UnloadCurrentRecord(table_);
    // Done after a failure too, so records already created are in the selection.
    ReplaceSelection(table_, std::move(selection));
    return operation.Finish();
}

}  // namespace kz
