// The rows of a record list: making a row's record current and running its display events,
// painting only the data cells of a row on the list's fast path, and the test that decides
// whether a detail band allows that path.
//
// Everything works on the running process's list state (CurrentFormState().list) and on the
// drawing offsets and drawing rectangle that the list sets for the row. Whatever runs display
// events (methods) can yield; the painting does not.
#pragma once

#include <cstdint>

#include "db/engine/records/record_buffer.h"
#include "forms/runtime/events/form_event.h"
#include "platform/handle.h"

namespace kz {

struct FieldArray;
struct ListValueCache;

// 1 while the values of a list row are being prepared.
inline int16_t ListRowInitFlag = 0;

// Makes the record at `row` of the selection current and runs its display events: plug-in areas,
// the detail band's object methods, the form method and the values of the form's objects.
// kNoRecord, or a record that cannot be loaded, gives an empty record: a row always has one.
// Can yield.
void LoadListRowRecord(int32_t row, RecordNumber record, TableNumber table);
// The same without the plug-in areas and the object values: for rows whose cells are painted.
void LoadListRowRecordQuick(int32_t row, RecordNumber record, TableNumber table);

// The form method of the list form for a display event, when the form takes the event.
void RunListFormMethod(TableNumber table, FormEvent event);

// The header's display events: the header band's object methods, the form method, and the values
// of the form's objects for the table's current record (none when it has no loaded record).
void RunListHeaderDisplayEvents(TableNumber table);

// Release the row's record, leaving the table without a current record. The first also closes
// the form's objects.
void EndListRowRecord(TableNumber table);
void EndListRowRecordQuick(TableNumber table);

// Sends every plug-in area of the chain its row-display event.
void SendListRowPluginEvent(Handle chain, TableNumber table);

// Sets `needsFullDraw` when an object of the detail band must be drawn in full in every row: a
// picture or boolean field, a text with a reference, a plug-in area. Never clears it.
void ListNeedsFullRowDraw(bool& needsFullDraw, TableNumber table);

// Paints the field and variable cells of one row into the drawing rectangle, from the record and
// the variables or, when `cache` replays, from the cache; a recording cache receives the values.
// `fields` and `record` are the list table's; fields of other tables use their own current
// records.
void PaintListRowCells(const FieldArray& fields, const RecordBuffer* record, Handle chain,
                       ListValueCache* cache);

}  // namespace kz
