/*
 * Walks records by making each one current for a method, and gathers records from a range of an
 * index. Both report to a `LongOperation`, which ends the walk at the first failure.
 */
#include "db/engine/queries/record_walks.h"

#include <utility>

#include "db/engine/errors.h"
#include "db/engine/indexes/indexes.h"
#include "db/engine/queries/relations.h"
#include "db/engine/records/current_record.h"
#include "db/engine/records/record_stack.h"
#include "db/engine/table_state.h"
#include "language/errors.h"

namespace kz {

bool IsIndexWorthWalking(const FieldDescriptor& field, TableNumber table, int32_t records) {
    // In a table of 1000 records the index is worth walking for more than 50.
    constexpr double kSmallestShare = 0.05;
    return field.HasUsableIndex() && records > kSmallestShare * CountTableRecords(table);
}

bool PrepareIndexWalk(TableNumber table, IndexNumber index, LongOperation& operation) {
    if (!operation.Note(CheckTableAccess(table, TriggerEvent::Load))) return false;
    operation.Expect(CountTableRecords(table));
    // If index access fails without setting an error, the field is reported as not indexed.
    return BeginIndexAccess(index) ||
           operation.Note(ErrorVariable ? ResultCode(ErrorVariable) : kFieldNotIndexed);
}

void WalkAsCurrentRecord(TableNumber table, const Selection& selection, LongOperation& operation,
                         const std::function<bool(RecordNumber)>& visit) {
    const RelatedTablesKeeper keeper;
    TableState& state = TableStateOf(table);
    // On the record stack it keeps its lock, and is released even if the process is killed.
    state.recordStack.push_back(std::exchange(static_cast<LoadedRecord&>(state), {}));
    // Measured with the saved record already on the stack, so the loop at the end pops whatever
    // `visit` left above it and then that record itself.
    const size_t depth = state.recordStack.size();

    operation.Expect(selection.Count());
    for (int32_t position = 0; position < selection.Count() && operation.Ok(); ++position) {
        const RecordNumber record = selection.At(position);
        state.nextLoadReadOnly = record >= 0;
        LoadRecord(record, table, {.relateOne = true});
        // A record whose loading failed is not visited. The error is tested again below, as
        // `visit` may have raised one itself.
        const bool goOn = operation.Note(ErrorVariable) && visit(record);
        if (!operation.Note(ErrorVariable) || !goOn) break;
        operation.Advance(1, LongOperation::kSlowStep);
    }

    UnloadCurrentRecord(table);
    while (state.recordStack.size() >= depth) PopRecord(table);
}

std::optional<RecordBitmap> IndexScanRange(TableNumber table, FieldNumber field,
                                           const KeyRange& range) {
    LongOperation operation(database_text::kSearching, table);
    FoundRecords found(table);
    WalkIndex(table, TableFields(table).Field(field).indexNumber, range, SortDirection::Ascending,
              operation, [&](RecordNumber record, std::string_view) {
                  found.Add(record);
                  return true;
              });
    if (!operation.Finish()) return std::nullopt;
    return found.Take();
}

}  // namespace kz
