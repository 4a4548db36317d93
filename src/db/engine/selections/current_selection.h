// The current selection and the highlighted records of a table in the running process. Unless
// said otherwise these leave the current record alone and do not yield.
#pragma once

#include <span>

#include "db/engine/selections/selection.h"

namespace kz {

// kNoRecord outside the selection.
RecordNumber GetSelectedRecordNumber(int32_t position, TableNumber table);
void SetSelectedRecordNumber(int32_t position, TableNumber table, RecordNumber record);
void SetSelectionSize(TableNumber table, int32_t count);

// These replace the selection and set its position to 0.
void ReplaceSelection(TableNumber table, Selection selection);
// An empty selection for a negative number.
void SelectOneRecord(TableNumber table, RecordNumber record);
void MakeSelectionFromBitmap(RecordBitmap records, TableNumber table);
// Appends the records that the running process's transaction has created, whose numbers are in
// `records` and which still exist; nothing outside a transaction. Keeps the position.
void AddTransactionRecordsToSelection(const RecordBitmap& records, TableNumber table);
// Gives the number of records.
int32_t SelectAllRecords(TableNumber table);

// Every record that the process can see. Empty after raising an error.
RecordBitmap AllRecordsOf(TableNumber table);

// Deletes from the last to the first, gathering the records in use in the set "LockedSet". What an
// error or the user has kept it from reaching stays selected. Yields.
void DeleteSelection(TableNumber table);

void MarkRecordHighlighted(RecordNumber record, TableNumber table);
bool IsRecordHighlighted(RecordNumber record, TableNumber table);
void ClearHighlightedRecords(TableNumber table);

// A transaction has ended: in the process's selections, sets and highlights of the table, record
// kFirstTransactionRecord + i becomes `numbers[i]`, or drops out where that is kNoRecord.
void RenumberTransactionRecords(TableNumber table, std::span<const RecordNumber> numbers);

}  // namespace kz
