// Loading, saving and deleting the current record of a table in the running process.
//
// Failures are raised as runtime errors, which sets ErrorVariable. Whatever can run a trigger or
// report an error can yield.
#pragma once

#include "db/engine/records/record_buffer.h"
#include "platform/result_or.h"

namespace kz {

// Which automatic relations a load follows.
struct LoadOptions {
    bool relateOne = false;
    bool relateMany = false;
};
constexpr LoadOptions kWithRelations{.relateOne = true, .relateMany = true};

// For LoadRecord: keeps the current record and only follows its relations.
constexpr RecordNumber kKeepCurrentRecord = -2;

enum class Triggers { Skip, Run };

// Non-zero while a record is being written; the entry point keeps process 1 off the records then.
inline int16_t RecordWriteNesting = 0;

// Makes the record current; kNewRecord makes an empty one and kNoRecord none. A record is locked
// unless the table is read-only or another process holds it (then `lockedElsewhere` is set).
// False, without an error, for a record that has been deleted (then `notLoadable` is set).
bool LoadRecord(RecordNumber record, TableNumber table, LoadOptions options = {});

enum class SelectionEffect { Keep, ReduceToRecord };

// Loads the record, or none for kNoRecord, without following relations.
void MakeRecordCurrent(RecordNumber record, TableNumber table,
                       SelectionEffect effect = SelectionEffect::Keep);

// Loads the record at the selection's position, or none when the position lies outside it.
void LoadSelectedRecord(TableNumber table, LoadOptions options = {});

enum class RecordLock { Release, Keep };

// Does not yield.
void UnloadCurrentRecord(TableNumber table, RecordLock lock = RecordLock::Release);

// Reads a record into a buffer of its own, without a lock or the trigger. Null when there is no
// such record, or after raising an error.
RecordPtr ReadRecordIntoBuffer(RecordNumber record, TableNumber table);
// The same without the access check, and raising nothing. Does not yield.
ResultOr<RecordPtr> ReadRecordQuietly(RecordNumber record, TableNumber table);

// Changes the table's record stamp and tells the observer. Loading, saving and unloading call it.
void NoteCurrentRecordChanged(TableNumber table);
// For whoever watches records, such as the hot links; null for nobody. Must not yield.
extern void (*CurrentRecordObserver)(TableNumber table);

// Stores the current record, which must be new, and gives it its number. The selection is left
// alone. False when the user, the trigger, a unique field or the data file stood in the way.
bool SaveNewRecord(TableNumber table, Triggers triggers = Triggers::Run);

// Stores the current record if it has changed. A record that was loaded without its lock is not
// saved: that is false but, as methods test for it beforehand, no error.
bool SaveModifiedRecord(TableNumber table, Triggers triggers = Triggers::Run);

// Whichever of the two applies; false when there is no current record.
bool SaveRecord(TableNumber table, Triggers triggers = Triggers::Run);

// Turns the current record into a new one with the same values.
void DuplicateCurrentRecord(TableNumber table);

enum class AfterDelete { Unload, KeepBuffer };

// Deletes a record, which is made current for the trigger's sake unless it is already. Gives
// kRecordInUse, without raising it, when the table is read-only or another process holds the
// record, which is then added to "LockedSet"; every other failure has been raised. A record that is
// gone already is a success.
[[nodiscard]] ResultCode DeleteRecord(TableNumber table, RecordNumber record,
                                      AfterDelete after = AfterDelete::Unload);

// Tells the user that the current record is read-only, or who holds it.
void ShowRecordInUseMessage(TableNumber table);

}  // namespace kz
