// A record or subrecord in memory. Nothing here yields or touches the data file.
#pragma once

#include <bitset>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "db/engine/records/field_value.h"
#include "platform/toolbox/memory.h"

namespace kz {

class RecordBuffer;

// A method can unload any record. Whoever needs one to outlast running a method keeps a share.
using RecordPtr = std::shared_ptr<RecordBuffer>;

// The value of a subtable field. A record is loaded with all its subrecords selected and the first
// one current. After adding or removing one by hand, mark the field changed.
struct Subtable {
    std::vector<RecordPtr> stored;
    // The subselection: some of `stored`, in any order.
    std::vector<RecordPtr> selection;
    // Null when the subselection is exhausted.
    RecordPtr current;

    void SelectAll();
};

class RecordBuffer : public std::enable_shared_from_this<RecordBuffer> {
public:
    // Bit n is field n.
    using FieldMarks = std::bitset<kMaxFields + 1>;

    // Every field empty and unmarked.
    explicit RecordBuffer(const FieldArray& fields);
    RecordBuffer(const RecordBuffer&) = delete;
    RecordBuffer& operator=(const RecordBuffer&) = delete;
    ~RecordBuffer();

    const FieldArray& Fields() const { return *fields_; }

    // Whether this record or one of its subrecords has changed since it was loaded or saved.
    bool IsChanged() const;

    // The fields changed since the record was loaded or saved.
    FieldMarks changed;
    // The fields changed since a form last showed them.
    FieldMarks changedSinceShown;
    bool neverStored = false;

private:
    friend class RecordSlots;

    // A field that holds std::monostate has its type's empty value.
    using Slot = std::variant<std::monostate, std::string, double, Date, bool, int32_t, int64_t,
                              OwnedHandle, std::unique_ptr<Subtable>>;

    const FieldArray* fields_;
    std::vector<Slot> slots_;
    // What the changed fields held before their first change.
    std::vector<std::pair<FieldNumber, Slot>> originals_;
};

// An empty record that was never stored, with every field marked changed.
RecordPtr NewRecordBuffer(const FieldArray& fields);

// A copy that shares nothing, with the same marks, original values and subselections. Null when
// memory is short.
RecordPtr CopyRecordBuffer(const RecordBuffer& record);

// A large value's bytes are the record's own, good until the field changes.
FieldValue GetRecordFieldValue(const RecordBuffer& record, FieldNumber field);

// The value that the field had when the record was loaded or last saved.
FieldValue GetOriginalFieldValue(const RecordBuffer& record, FieldNumber field);

// Stores a copy, converted as by ConvertFieldValue and cut to an alpha's length, and marks the
// field changed. Fails with kBadParameter or kMemoryFull, changing nothing.
[[nodiscard]] ResultCode SetRecordFieldValue(RecordBuffer& record, FieldNumber field,
                                             const FieldValue& value);

// The record's own handle of a text, picture or BLOB; null when the value is empty. Whoever
// changes the block in place marks the field changed.
Handle GetRecordFieldHandle(const RecordBuffer& record, FieldNumber field);

// Makes the handle, which may be null or the field's present one, the value of a text, picture or
// BLOB field. The record owns it from then on.
void AdoptRecordFieldHandle(RecordBuffer& record, FieldNumber field, Handle handle);

void MarkFieldChanged(RecordBuffer& record, FieldNumber field);
// Marks every field, those of the subrecords too.
void MarkRecordFieldsChanged(RecordBuffer& record);
// A form has shown the record: clears `changedSinceShown`.
void ClearRecordFieldChangeMarks(RecordBuffer& record);
// The record is what the data file holds: forgets the changes and the original values.
void MarkRecordStored(RecordBuffer& record);

// Null when the field is not a subtable.
Subtable* GetSubtable(RecordBuffer& record, FieldNumber field);
// These are empty when it is not.
std::span<const RecordPtr> GetSubrecords(const RecordBuffer& record, FieldNumber field);
std::span<const RecordPtr> GetSubrecordSelection(const RecordBuffer& record, FieldNumber field);

// Appends a subrecord (an empty one by default) to the subtable and to its subselection, and makes
// it current. Null when the field is not a subtable.
RecordPtr AddSubrecord(RecordBuffer& record, FieldNumber field, RecordPtr subrecord = nullptr);

// Takes it out of the subtable and the subselection; if it was current, none is.
void RemoveSubrecord(RecordBuffer& record, FieldNumber field, const RecordBuffer& subrecord);

}  // namespace kz
