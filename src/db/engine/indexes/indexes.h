// Making, dropping and checking the indexes of fields, and finding one record through them.
#pragma once

#include "db/engine/records/field_value.h"
#include "platform/result_code.h"

namespace kz {

// How full, in 64ths, a build leaves the index's pages.
constexpr int kDefaultIndexFill = 0;

// Gives the field an index and sets the indexing process to build it; until it is complete the
// field is marked kFieldIndexPending. Writing the structure is the caller's business.
// Fails with kBadParameter for a type that has no keys. Can yield.
[[nodiscard]] ResultCode CreateFieldIndex(FieldArray& fields, FieldNumber field,
                                          int fill = kDefaultIndexFill);

// Also ends a build that is under way. Does not yield.
[[nodiscard]] ResultCode DeleteFieldIndex(FieldArray& fields, FieldNumber field);

// Makes sure that the index is complete, helping to build it and yielding until it is. False when
// there is no such index, or after raising an error.
[[nodiscard]] bool BeginIndexAccess(IndexNumber index);
// Closes a BeginIndexAccess. Access holds nothing: a walk over an index never yields while it is
// inside a page, and finds its way back by its key when the index has changed in between.
inline void EndIndexAccess() {}

// Starts the indexing process if an index is incomplete. It ends when none is. Can yield.
void StartIndexProcess();
// Asks it to end, and yields until it has. The next opening of the data file takes the work up.
void StopIndexProcess();

// The record with the lowest number among those with the lowest key equal to the value; an alpha
// may hold wildcards. kNoRecord when the field has no index, the value does not suit the field, or
// nothing matches. Can yield.
RecordNumber FindFirstRecordByKey(const FieldValue& value, FieldNumber field, TableNumber table);
RecordNumber FindRecordByIndexedField(const ValueCell& value, FieldNumber field, TableNumber table);

// Gives kDuplicateKey when a record other than `own` has one of the stored record's values in a
// unique field. The table's unique indexes must be complete. Does not yield.
[[nodiscard]] ResultCode CheckUniqueFields(TableNumber table, RecordNumber own, ByteSpan stored);
// Makes them so. False after raising an error. Can yield.
[[nodiscard]] bool CompleteUniqueIndexes(TableNumber table);

// Compares the field's index with the records, and rebuilds it if they disagree. Shows progress
// and yields. Fails with kFieldNotIndexed, kUserCancelled or the data file's error.
[[nodiscard]] ResultCode VerifyFieldIndex(TableNumber table, FieldNumber field);
// The same as plug-ins are answered: 1 when the index was in order or the check was stopped, else
// what the rebuild gave, 0 once it is done; kFieldNotIndexed or the data file's error as above.
int16_t CheckFieldIndex(TableNumber table, FieldNumber field);

}  // namespace kz
