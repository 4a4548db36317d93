// A record as the data file, the log and a communication channel hold it. It names its own types,
// so it can be read after the table has gained fields. Numbers are big-endian on every machine.
//
//   u16 1, u16 number of fields, then for each field its FieldType byte and:
//     alpha                  length byte, characters
//     boolean                u8
//     integer                i16
//     longint, time          i32
//     date                   i16 day, month, year
//     real, eight-byte       8 bytes
//     text, picture, BLOB    u32 length, bytes
//     subtable               u32 length, then the subrecords, each a stored record
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "db/engine/indexes/index_key.h"
#include "db/engine/records/record_buffer.h"

namespace kz {

using StoredRecord = ByteSpan;

size_t ComputeStoredRecordSize(const RecordBuffer& record);
ByteVector WriteStoredRecord(const RecordBuffer& record);

// A record with no field marked. A value whose field has since changed type is converted, or else
// left empty. Null when the bytes are not a stored record, or memory is short.
RecordPtr ParseStoredRecord(const FieldArray& fields, StoredRecord stored);

// One field, as a parsed record would give it, without parsing the rest. A large value borrows
// from `stored`. Bytes that make no sense give std::monostate.
FieldValue ReadStoredField(const FieldArray& fields, StoredRecord stored, FieldNumber field);

// Chosen fields of many records, each record read in one walk through its bytes, for reading
// a few fields of every record of a selection. The table's fields must outlive the reader.
class StoredFieldsReader {
public:
    // `wanted` in any order, a field more than once if need be.
    StoredFieldsReader(const FieldArray& fields, std::vector<FieldNumber> wanted);

    // The wanted fields' values in their order, each as ReadStoredField gives it. Good until the
    // next call; a large value borrows from `stored`.
    std::span<const FieldValue> Read(StoredRecord stored);

private:
    const FieldArray& fields_;
    std::vector<FieldNumber> wanted_;
    // The positions in `wanted_`, by ascending field number.
    std::vector<size_t> inStoredOrder_;
    std::vector<FieldValue> values_;
};

// One field as the record itself types it, without a table's fields: for a record whose table may
// have changed since it was stored, such as a logged one. The type is None when the record is too
// old to have the field. Nothing when the bytes make no sense. A large value borrows from `stored`.
struct StoredFieldValue {
    FieldType type = FieldType::None;
    FieldValue value;
};
std::optional<StoredFieldValue> ReadStoredFieldAsStored(StoredRecord stored, FieldNumber field);

// The index key of a field that holds a number, read without making a value of it, for testing
// many records quickly. Nothing when the record holds the field with another type than the
// field's, or makes no sense: ReadStoredField then says what it holds.
std::optional<NumberKey> ReadStoredNumberKey(const FieldArray& fields, StoredRecord stored,
                                             FieldNumber field);

// Visits a field in every subrecord. `path` is the subtable fields, outermost first, and then the
// field itself; a path of one is a field of the record. False when the bytes make no sense.
[[nodiscard]] bool ForEachStoredValue(const FieldArray& fields, StoredRecord stored,
                                      std::span<const FieldNumber> path,
                                      const std::function<void(const FieldValue&)>& visit);

}  // namespace kz
