/*
 * Finds the first record whose indexed field equals a value, and checks that a record about to be
 * stored repeats no value of a unique field. Both work through an IndexCursor, so the running
 * transaction's changes count. A search first converts the value to the field's type, then
 * completes the index, and only then opens the cursor, which needs a complete one.
 */
#include "db/engine/errors.h"
#include "db/engine/indexes/index_cursor.h"
#include "db/engine/indexes/indexes.h"
#include "db/engine/records/record_reader.h"
#include "db/engine/store/store.h"
#include "db/files/structure.h"
#include "language/errors.h"
#include "language/text/collation.h"

namespace kz {
namespace {

using storage::OpenStore;

// The cursor goes by key and then by number, so the first hit is the one wanted. An exact range is
// answered from the index alone; otherwise records are read in turn until the text matches.
ResultOr<RecordNumber> FindFirstMatch(const FieldValue& key, FieldNumber field, TableNumber table) {
    const FieldArray& fields = TableFields(table);
    const KeySearch search = SearchForEqual(key);
    IndexCursor cursor(fields.Field(field).indexNumber, search.range);
    RecordNumber record = cursor.Next();
    if (!search.exact) {
        RecordReader reader(table);
        for (; record != kNoRecord; record = cursor.Next()) {
            const std::optional<StoredRecord> stored = reader.Read(record);
            if (!stored) return Failure{reader.Error() ? reader.Error() : kDataDamaged};
            const FieldValue value = ReadStoredField(fields, *stored, field);
            if (TextMatches(FieldValueText(value), FieldValueText(key))) break;
        }
    }
    // The cursor gives kNoRecord for a failure as well as for the end, so its error decides which
    // it was.
    if (cursor.Error()) return Failure{cursor.Error()};
    return record;
}

ResultCode CheckUniqueKey(const storage::Index& index, std::string key, RecordNumber own) {
    IndexCursor cursor(index.Field().indexNumber, KeyRange::OfKey(std::move(key)));
    RecordNumber holder = cursor.Next();
    // A record appears once under one key, so a single step past `own` is enough. With holders 5
    // and 9 and `own` 5, the second call gives 9, a duplicate.
    if (holder == own) holder = cursor.Next();
    return holder == kNoRecord ? cursor.Error() : kDuplicateKey;
}

}  // namespace

RecordNumber FindFirstRecordByKey(const FieldValue& value, FieldNumber field, TableNumber table) {
    const FieldDescriptor* descriptor = FindField(table, field);
    if (!descriptor) return kNoRecord;
    const std::optional<FieldValue> key = ConvertFieldValue(value, descriptor->type);
    // A number that the field cannot hold is in no record, whatever it would be stored as.
    if (!key || FieldValueNumber(*key) != FieldValueNumber(value)) return kNoRecord;
    if (!BeginIndexAccess(descriptor->indexNumber)) return kNoRecord;
    const auto [error, record] = FindFirstMatch(*key, field, table);
    // The cursor and reader only return their errors; this is where they are raised.
    if (error) RaiseRuntimeError(database_message::kReadingIndex, error);
    return error ? kNoRecord : record;
}

RecordNumber FindRecordByIndexedField(const ValueCell& value, FieldNumber field,
                                      TableNumber table) {
    const FieldDescriptor* descriptor = FindField(table, field);
    const auto key = descriptor ? FieldValueOfCell(value, descriptor->type) : std::nullopt;
    return key ? FindFirstRecordByKey(*key, field, table) : kNoRecord;
}

ResultCode CheckUniqueFields(TableNumber table, RecordNumber own, ByteSpan stored) {
    for (const storage::Index* index : OpenStore->indexes.Of(table)) {
        if (!index->Field().Has(kFieldUnique)) continue;
        auto [error, keys] = index->KeysOf(stored);
        // A stored record can have several keys in one index, as with a subtable's field. The
        // first failure or duplicate ends the check.
        for (size_t i = 0; !error && i < keys.size(); ++i) {
            error = CheckUniqueKey(*index, std::move(keys[i]), own);
        }
        if (error) return error;
    }
    return kNoError;
}

}  // namespace kz
