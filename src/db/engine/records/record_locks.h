// Which process holds each stored record. Only its holder can change or delete a record. Nothing
// here yields or waits.
#pragma once

#include <cstdint>

#include "db/engine/numbers.h"

namespace kz {

constexpr TableNumber kAllTables = 0;
constexpr int16_t kAllProcesses = 0;

// Takes the record for the running process. False when another holds it.
[[nodiscard]] bool LockRecord(RecordNumber record, TableNumber table);
bool HoldsRecordLock(RecordNumber record, TableNumber table);

// Gives it up, unless the process still needs it: as its current record, on its record stack, or
// because its transaction has changed it.
void ReleaseRecordLock(RecordNumber record, TableNumber table);

// The same for every record that the running process holds in the table, or in kAllTables.
void ReleaseProcessRecordLocks(TableNumber table);

// 0 when nobody holds the record.
int16_t GetRecordLockingProcess(TableNumber table, RecordNumber record);

int32_t CountLockedRecords(TableNumber table, int16_t process = kAllProcesses);
// The records of the table that the running process holds.
int32_t CountOwnRecordLocks(TableNumber table);

// Starts over with nothing locked for the tables after `first`, as when a data file is opened or
// has gained tables: each map has a slot for every 512 record numbers that its table has given
// out, and no page until one of those records is locked.
void AllocateRecordLockMaps(TableNumber first = 0);
// Brings the table's slots into line with its record numbers, after it has given out another. A
// page that holds a lock is kept, whatever the count says.
void GrowRecordLockMap(TableNumber table);

// For the memory counters.
struct RecordLockMapSize {
    int32_t slots = 0;
    int32_t pages = 0;
};
RecordLockMapSize RecordLockMapSizeOf(TableNumber table);

}  // namespace kz
