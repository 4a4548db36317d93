/*
 * Holds the operations on a table's selection and highlight, which live in the running process's
 * TableState. Changes go through two helpers that raise a stamp each time, so a change shows by
 * comparing stamps. Replacing the whole selection always runs through ReplaceSelection, which also
 * resets the position; appending and renumbering keep the position meaningful instead.
 */
#include "db/engine/selections/current_selection.h"

#include "db/engine/errors.h"
#include "db/engine/long_operation.h"
#include "db/engine/process_state.h"
#include "db/engine/records/current_record.h"
#include "db/engine/records/record_reader.h"
#include "db/engine/selections/named_sets.h"
#include "db/engine/table_state.h"
#include "language/errors.h"

namespace kz {
namespace {

// Raises the stamp even if the caller then changes nothing, so code that only reads takes the
// selection from the TableState directly.
Selection& ChangedSelection(TableNumber table) {
    TableState& state = TableStateOf(table);
    ++state.selectionStamp;
    return state.selection;
}

RecordBitmap& ChangedHighlight(TableNumber table) {
    TableState& state = TableStateOf(table);
    ++state.highlightStamp;
    return state.highlighted;
}

}  // namespace

RecordNumber GetSelectedRecordNumber(int32_t position, TableNumber table) {
    return TableStateOf(table).selection.At(position);
}

void SetSelectedRecordNumber(int32_t position, TableNumber table, RecordNumber record) {
    ChangedSelection(table).Set(position, record);
}

void SetSelectionSize(TableNumber table, int32_t count) {
    ChangedSelection(table).Resize(count);
}

void ReplaceSelection(TableNumber table, Selection selection) {
    ChangedSelection(table) = std::move(selection);
    TableState& state = TableStateOf(table);
    state.position = 0;
    state.selectionReplaced = true;
}

void SelectOneRecord(TableNumber table, RecordNumber record) {
    ReplaceSelection(table, record < 0 ? Selection() : Selection(std::span(&record, 1)));
}

void MakeSelectionFromBitmap(RecordBitmap records, TableNumber table) {
    ReplaceSelection(table, Selection(std::move(records)));
}

void AddTransactionRecordsToSelection(const RecordBitmap& records, TableNumber table) {
    if (!CurrentDatabaseState().transaction) return;
    RecordReader reader(table);
    Selection& selection = ChangedSelection(table);
    // Starts at the first transaction number, so lasting records in the bitmap are passed over.
    // Stepping on after each hit keeps NextFrom from finding the same record again.
    for (RecordNumber record = kFirstTransactionRecord;
         (record = records.NextFrom(record)) != kNoRecord; ++record) {
        // The read serves as a test that the record still exists; one deleted since is left out.
        if (reader.Read(record)) selection.Append(record);
    }
}

RecordBitmap AllRecordsOf(TableNumber table) {
    RecordBitmap records;
    // Takes in whole ranges of numbers and then removes the unused ones: with 5 numbers of which 2
    // is unused, 0, 1, 3 and 4 remain.
    records.AddRange(0, CountRecordNumbers(table));
    records.AddRange(kFirstTransactionRecord,
                     kFirstTransactionRecord + CountTransactionRecordNumbers(table));
    if (const ResultCode error = ForEachUnusedRecordNumber(
            table, [&](RecordNumber record) { records.Remove(record); })) {
        RaiseRuntimeError(database_message::kReadingTable, error);
        // After a failure partway, unused numbers could still be among the records, so none are
        // given.
        records.Clear();
    }
    return records;
}

int32_t SelectAllRecords(TableNumber table) {
    MakeSelectionFromBitmap(AllRecordsOf(table), table);
    return TableStateOf(table).selection.Count();
}

void DeleteSelection(TableNumber table) {
    // A trigger may change the table's selection.
    Selection doomed = TableStateOf(table).selection;
    ClearLockedSet(table);
    LongOperation operation(database_text::kDeleting, table);
    int32_t left = doomed.Count();
    operation.Expect(left);
    while (left > 0) {
        const ResultCode error = DeleteRecord(table, doomed.At(left - 1));
        // A record in use is no reason to stop. It is counted as dealt with and leaves the
        // selection.
        if (error && error != kRecordInUse) break;
        // Lowered before Advance can end the loop, so a record already deleted does not stay
        // selected. Stopping after 3 of 10 leaves the first 7.
        --left;
        if (!operation.Advance(1, LongOperation::kSlowStep)) break;
    }
    UnloadCurrentRecord(table);
    doomed.Resize(left);
    ReplaceSelection(table, std::move(doomed));
}

void MarkRecordHighlighted(RecordNumber record, TableNumber table) {
    // A negative number stands for no record.
    if (record >= 0) ChangedHighlight(table).Add(record);
}

bool IsRecordHighlighted(RecordNumber record, TableNumber table) {
    return TableStateOf(table).highlighted.Contains(record);
}

void ClearHighlightedRecords(TableNumber table) {
    ChangedHighlight(table).Clear();
}

void RenumberTransactionRecords(TableNumber table, std::span<const RecordNumber> numbers) {
    int32_t& position = TableStateOf(table).position;
    // Renumber also gives back the position, which may shift when records drop out.
    position = ChangedSelection(table).Renumber(numbers, position);
    RenumberBitmap(ChangedHighlight(table), numbers);
    RenumberNamedSets(table, numbers);
}

}  // namespace kz
