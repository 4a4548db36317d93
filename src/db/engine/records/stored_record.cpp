/*
 * Turns record buffers into the stored byte layout and back, and picks single fields out of stored
 * bytes without building a record. A field's place is known only once the types and lengths before
 * it have been read, so each reading path walks from field 1. Failures gather in the ByteReader,
 * and callers ask Ok() or AtEnd() after a walk instead of testing each read. What is found keeps
 * its stored type until ValueAs brings it to the type that the table has now. Subtables are
 * handled by recursion, since each subrecord is laid out like a whole record.
 */
#include "db/engine/records/stored_record.h"

#include <algorithm>

#include "db/engine/records/record_slots.h"

namespace kz {
namespace {

constexpr uint16_t kRecordMark = 1;

// A field as it is stored: its bytes are those after the type and the length.
struct StoredField {
    FieldType type = FieldType::None;
    ByteSpan bytes;
};

// Gives the number of fields.
int ReadRecordHeader(ByteReader& reader) {
    // The count is read even after a wrong mark; callers learn of the failure from Ok(), not from
    // the result.
    if (reader.U16() != kRecordMark) reader.Fail();
    return reader.U16();
}

// For a type with a length, this consumes the length and leaves the reader at the first value
// byte, so it must be called just once a field, right after the type byte. For an alpha holding
// "abc" it reads the length byte 3 and returns 3; for a longint it reads nothing and returns 4.
size_t ReadValueSize(ByteReader& reader, FieldType type) {
    using enum FieldType;
    switch (type) {
        case Alpha: return reader.U8();
        case Boolean: return sizeof(uint8_t);
        case Integer: return sizeof(int16_t);
        case Longint:
        case Time: return sizeof(int32_t);
        // Qualified because the using enum above makes plain Date the enumerator. The stored form
        // is three i16, so this relies on the struct being 6 bytes.
        case Date: return sizeof(kz::Date);
        case Real:
        case EightByte: return sizeof(int64_t);
        case Text:
        case Picture:
        case Blob:
        case Subtable: return reader.U32();
        case None: return 0;
    }
    // A type byte outside the enumeration ends up here. Without its size the next field cannot be
    // found, so the rest of the record is unreadable as well.
    reader.Fail();
    return 0;
}

StoredField ReadField(ByteReader& reader) {
    const FieldType type{reader.U8()};
    const ByteSpan bytes = reader.Bytes(ReadValueSize(reader, type));
    return {type, bytes};
}

// Decodes by the stored type, whatever the table says now. Large values stay views of the record's
// bytes, and a field without a type or a subtable gives an empty FieldValue.
FieldValue DecodeField(const StoredField& field) {
    ByteReader reader(field.bytes);
    using enum FieldType;
    switch (field.type) {
        case Alpha: return PString80(AsText(field.bytes));
        case Boolean: return reader.U8() != 0;
        // Both integer widths are held as int32_t in a FieldValue; WriteValue narrows again by the
        // field's type.
        case Integer: return int32_t{reader.I16()};
        case Longint:
        case Time: return reader.I32();
        // Braces matter here: they fix the evaluation from left to right, so day, month and year
        // are read in stored order. Parentheses would leave the order open.
        case Date: return kz::Date{reader.I16(), reader.I16(), reader.I16()};
        case Real: return reader.Double();
        case EightByte: return reader.I64();
        case Text:
        case Picture:
        case Blob: return field.bytes;
        default: return {};
    }
}

FieldValue ValueAs(FieldType type, const StoredField& field) {
    if (field.type == type) return DecodeField(field);
    // A text must borrow from the record, not from a value decoded here.
    const FieldValue value = field.type == FieldType::Alpha && type == FieldType::Text
                                 ? FieldValue(field.bytes)
                                 : DecodeField(field);
    // A value that cannot be converted becomes the empty value of the wanted type, so one such
    // field does not make the whole record unreadable.
    return ConvertFieldValue(value, type).value_or(EmptyFieldValue(type));
}

// Leaves the reader at the field's type; false when the record is too old to have the field.
bool SkipToField(ByteReader& reader, FieldNumber wanted) {
    // The wanted number must be at least 1. With 0 the loop would not run and field 1 would be
    // taken for the wanted one, so callers rule that out first.
    if (wanted > ReadRecordHeader(reader)) return false;
    // For field 3 this passes over fields 1 and 2 and stops at the type byte of field 3.
    for (int field = 1; field < wanted; ++field) {
        const FieldType type{reader.U8()};
        reader.Skip(ReadValueSize(reader, type));
    }
    return true;
}

// Nothing when the bytes make no sense; no type when the record is too old to have the field.
std::optional<StoredField> FindField(StoredRecord stored, FieldNumber wanted) {
    ByteReader reader(stored);
    const StoredField found = SkipToField(reader, wanted) ? ReadField(reader) : StoredField();
    // Only the bytes up to the end of the wanted field have been looked at; what follows does not
    // affect the answer.
    return reader.Ok() ? std::optional(found) : std::nullopt;
}

// Reads a whole record. A field that the record is too old to have comes back without a type.
StoredField ReadRecordFor(ByteReader& reader, FieldNumber wanted) {
    StoredField found;
    const int count = ReadRecordHeader(reader);
    // Goes on past the wanted field to the end of the record, because VisitValues needs the reader
    // to stand at the next subrecord afterwards.
    for (int field = 1; field <= count && reader.Ok(); ++field) {
        const StoredField next = ReadField(reader);
        if (field == wanted) found = next;
    }
    return found;
}

// Takes one step of the path at each level of recursion. With the path {5, 2} it reads field 5, a
// subtable, and then visits field 2 of each subrecord in it. When a later subrecord proves
// unreadable, the values before it have already been visited by the time false comes back.
bool VisitValues(const FieldArray& fields, ByteReader& reader, std::span<const FieldNumber> path,
                 const std::function<void(const FieldValue&)>& visit) {
    if (path.empty() || !fields.HasField(path.front())) return false;
    const FieldDescriptor& descriptor = fields.Field(path.front());
    const StoredField field = ReadRecordFor(reader, path.front());
    if (!reader.Ok()) return false;
    if (path.size() == 1) {
        visit(ValueAs(descriptor.type, field));
    } else if (descriptor.subtable && field.type == FieldType::Subtable) {
        // Each call reads exactly one subrecord from this reader, which is what moves the loop on.
        for (ByteReader subrecords(field.bytes); !subrecords.AtEnd();) {
            if (!VisitValues(*descriptor.subtable, subrecords, path.subspan(1), visit))
                return false;
        }
    }
    // Also reached when the record lacks the subtable or stores the field with another type. There
    // is nothing to visit then, which is not a failure.
    return true;
}

// ParseField and ParseRecord call each other, one level for each nesting of subtables.
RecordPtr ParseRecord(const FieldArray& fields, ByteReader& reader);

bool ParseField(RecordBuffer& record, FieldNumber number, const StoredField& field) {
    const FieldDescriptor& descriptor = record.Fields().Field(number);
    if (!descriptor.subtable) {
        // Without a slot the value could not be held, and the false below makes ParseRecord give
        // up the whole record.
        auto slot = RecordSlots::Holding(ValueAs(descriptor.type, field));
        if (slot) RecordSlots::Of(record, number) = std::move(*slot);
        return slot.has_value();
    }
    // Nothing is converted into a subtable: a field stored with another type is passed over, and
    // the record still parses.
    if (field.type != FieldType::Subtable) return true;
    Subtable& subtable = *GetSubtable(record, number);
    for (ByteReader subrecords(field.bytes); !subrecords.AtEnd();) {
        // Tests the element just added. A null one may stay in the list, since the record that
        // owns it is dropped on false.
        if (!subtable.stored.emplace_back(ParseRecord(*descriptor.subtable, subrecords)))
            return false;
    }
    subtable.SelectAll();
    return true;
}

RecordPtr ParseRecord(const FieldArray& fields, ByteReader& reader) {
    RecordPtr record = std::make_shared<RecordBuffer>(fields);
    const int count = ReadRecordHeader(reader);
    for (int number = 1; number <= count && reader.Ok(); ++number) {
        const StoredField field = ReadField(reader);
        // Fields that the table does not have are read before they are dropped, which keeps the
        // reader in step with the next one.
        if (!fields.HasField(number)) continue;
        if (!ParseField(*record, static_cast<FieldNumber>(number), field)) return nullptr;
    }
    // The last ReadField may have failed after the loop's own test, so the result depends on the
    // reader once more.
    return reader.Ok() ? record : nullptr;
}

// The alternative that the value holds decides the format; `type` matters only for an int32_t,
// written in 2 bytes for an Integer and in 4 otherwise. An empty value writes nothing.
void WriteValue(ByteWriter& writer, FieldType type, const FieldValue& value) {
    if (const auto* alpha = std::get_if<PString80>(&value)) {
        writer.WritePString(*alpha);
    } else if (const auto* real = std::get_if<double>(&value)) {
        writer.Double(*real);
    } else if (const auto* number = std::get_if<int32_t>(&value)) {
        type == FieldType::Integer ? writer.I16(static_cast<int16_t>(*number))
                                   : writer.I32(*number);
    } else if (const auto* date = std::get_if<Date>(&value)) {
        for (const int16_t part : {date->day, date->month, date->year}) writer.I16(part);
    } else if (const auto* flag = std::get_if<bool>(&value)) {
        writer.U8(*flag);
    } else if (const auto* eightBytes = std::get_if<int64_t>(&value)) {
        writer.I64(*eightBytes);
    } else if (const auto* bytes = std::get_if<ByteSpan>(&value)) {
        writer.U32(static_cast<uint32_t>(bytes->size()));
        writer.Bytes(*bytes);
    }
}

void WriteRecord(ByteWriter& writer, const RecordBuffer& record);

void WriteSubrecords(ByteWriter& writer, std::span<const RecordPtr> subrecords) {
    const size_t lengthAt = writer.Size();
    writer.U32(0);
    for (const RecordPtr& subrecord : subrecords) WriteRecord(writer, *subrecord);
    // The length leaves out its own 4 bytes. With lengthAt 10 and 30 bytes of subrecords, Size()
    // is 44 and 44 - 10 - 4 gives 30. No subrecords give 0.
    writer.Patch(lengthAt, static_cast<uint32_t>(writer.Size() - lengthAt - sizeof(uint32_t)));
}

void WriteRecord(ByteWriter& writer, const RecordBuffer& record) {
    const FieldArray& fields = record.Fields();
    writer.U16(kRecordMark);
    writer.I16(fields.FieldCount());
    for (FieldNumber field = 1; field <= fields.FieldCount(); ++field) {
        const FieldType type = fields.Field(field).type;
        if (type == FieldType::Subtable) {
            writer.U8(static_cast<uint8_t>(type));
            WriteSubrecords(writer, GetSubrecords(record, field));
            continue;
        }
        // A structure may name a type that this engine does not know.
        const bool known = IsKeyFieldType(type) || IsLargeFieldType(type);
        writer.U8(static_cast<uint8_t>(known ? type : FieldType::None));
        // Readers take a None field to have no bytes, so the value of an unknown type has to be
        // empty here, or the fields after it would be misread.
        WriteValue(writer, type, GetRecordFieldValue(record, field));
    }
}

}  // namespace

// Writes the whole record to measure it, so it costs as much as WriteStoredRecord.
size_t ComputeStoredRecordSize(const RecordBuffer& record) {
    return WriteStoredRecord(record).size();
}

ByteVector WriteStoredRecord(const RecordBuffer& record) {
    ByteWriter writer;
    WriteRecord(writer, record);
    return writer.Take();
}

RecordPtr ParseStoredRecord(const FieldArray& fields, StoredRecord stored) {
    ByteReader reader(stored);
    RecordPtr record = ParseRecord(fields, reader);
    // Bytes left over after the last field also make the input invalid, even if each field was
    // readable.
    return reader.AtEnd() ? record : nullptr;
}

FieldValue ReadStoredField(const FieldArray& fields, StoredRecord stored, FieldNumber field) {
    if (!fields.HasField(field)) return {};
    const std::optional<StoredField> found = FindField(stored, field);
    // A record too old to have the field still goes through ValueAs and gets a value for the
    // field's type; unreadable bytes do not.
    return found ? ValueAs(fields.Field(field).type, *found) : FieldValue();
}

// Members are initialised in the order of their declaration, so `wanted_` is already filled when
// its size is taken for `values_`. The parameter has been moved from by then.
StoredFieldsReader::StoredFieldsReader(const FieldArray& fields, std::vector<FieldNumber> wanted)
    : fields_(fields), wanted_(std::move(wanted)), values_(wanted_.size()) {
    for (size_t index = 0; index < wanted_.size(); ++index) inStoredOrder_.push_back(index);
    // Wanted fields {5, 2, 5} give the order {1, 0, 2}, so Read can meet them while only moving
    // forward.
    std::ranges::stable_sort(inStoredOrder_, {}, [&](size_t index) { return wanted_[index]; });
}

std::span<const FieldValue> StoredFieldsReader::Read(StoredRecord stored) {
    ByteReader reader(stored);
    const int count = ReadRecordHeader(reader);
    // The field that the reader is at, and the last one read.
    int next = 1;
    // Kept from one turn to the next, so a field wanted twice is decoded again from here without
    // going back.
    StoredField last;
    for (const size_t index : inStoredOrder_) {
        const FieldNumber field = wanted_[index];
        FieldValue& value = values_[index];
        if (!fields_.HasField(field) || !reader.Ok()) {
            // Overwrites what the previous record left in this place.
            value = FieldValue();
            continue;
        }
        if (field > count) {
            value = ValueAs(fields_.Field(field).type, StoredField());
            continue;
        }
        // Continues where the last turn stopped. For {5, 2, 5} it reads fields 1 and 2, then 3 to
        // 5, then nothing, and the third turn uses `last` again.
        for (; next <= field && reader.Ok(); ++next) last = ReadField(reader);
        // Fields before the point where the bytes stop making sense keep their values; those from
        // there on are left empty.
        value = reader.Ok() ? ValueAs(fields_.Field(field).type, last) : FieldValue();
    }
    return values_;
}

std::optional<StoredFieldValue> ReadStoredFieldAsStored(StoredRecord stored, FieldNumber field) {
    // FindField needs a number of at least 1. A lower one is answered like a field that the record
    // lacks, not like unreadable bytes.
    if (field < 1) return StoredFieldValue{};
    const std::optional<StoredField> found = FindField(stored, field);
    if (!found) return std::nullopt;
    return StoredFieldValue{found->type, DecodeField(*found)};
}

std::optional<NumberKey> ReadStoredNumberKey(const FieldArray& fields, StoredRecord stored,
                                             FieldNumber field) {
    if (!fields.HasField(field)) return std::nullopt;
    ByteReader reader(stored);
    if (!SkipToField(reader, field)) return std::nullopt;
    const StoredField found = ReadField(reader);
    // No conversion happens here, so a field stored as a Longint that is now a Real is left to
    // ReadStoredField.
    if (!reader.Ok() || found.type != fields.Field(field).type) return std::nullopt;
    ByteReader number(found.bytes);
    using enum FieldType;
    switch (found.type) {
        case Real: return NumberKeyOf(number.Double());
        // Widened so that an Integer gets its key from the same overload as a Longint.
        case Integer: return NumberKeyOf(int32_t{number.I16()});
        case Longint:
        case Time: return NumberKeyOf(number.I32());
        case EightByte: return NumberKeyOf(number.I64());
        default: return std::nullopt;
    }
}

bool ForEachStoredValue(const FieldArray& fields, StoredRecord stored,
                        std::span<const FieldNumber> path,
                        const std::function<void(const FieldValue&)>& visit) {
    ByteReader reader(stored);
    return VisitValues(fields, reader, path, visit);
}

}  // namespace kz
