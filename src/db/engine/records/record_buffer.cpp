/*
 * Keeps a record's field values in slots that own their data, together with the marks and original
 * values that tell what has changed. SetRecordFieldValue and AdoptRecordFieldHandle write through
 * ReplaceSlot, which puts the old content aside before the first change; readers get borrowed
 * values through ValueOf. MarkRecordStored closes the cycle by dropping marks and originals.
 * Subtables are edited in place through shared subrecords and so have no original value; marking
 * and copying descend into them recursively.
 */
#include "db/engine/records/record_buffer.h"

#include <algorithm>
#include <unordered_map>

#include "db/engine/records/record_slots.h"

namespace kz {
namespace {

using Slot = RecordSlots::Slot;
using SubtablePtr = std::unique_ptr<Subtable>;

template <typename... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};

// A null slot is a field that the table gained after the record was made. It reads like monostate,
// as the type's empty value, so the record need not grow just to be read.
FieldValue ValueOf(const Slot* slot, FieldType type) {
    if (!slot) return EmptyFieldValue(type);
    return std::visit(
        Overloaded{
            [&](std::monostate) { return EmptyFieldValue(type); },
            [](const std::string& alpha) { return FieldValue(PString80(alpha)); },
            [](const OwnedHandle& large) { return FieldValue(ByteSpan(HandleBytes(large.get()))); },
            [](const SubtablePtr&) { return FieldValue(); },
            [](const auto& plain) { return FieldValue(plain); },
        },
        *slot);
}

template <typename T>
const T* FindIn(const RecordBuffer& record, FieldNumber field) {
    return std::get_if<T>(RecordSlots::Find(record, field));
}

const Slot* FindOriginal(const RecordBuffer& record, FieldNumber field) {
    for (const auto& [number, slot] : RecordSlots::Originals(record)) {
        if (number == field) return &slot;
    }
    return nullptr;
}

// Puts the old slot aside at the first change alone: with A stored, setting B and then C leaves A
// as the original. A record that was never stored has nothing to go back to and adds none. The
// replacement must own its data by now, since the old content may be freed here.
void ReplaceSlot(RecordBuffer& record, FieldNumber field, Slot replacement) {
    Slot& slot = RecordSlots::Of(record, field);
    if (!record.neverStored && !FindOriginal(record, field)) {
        RecordSlots::Originals(record).emplace_back(field, std::move(slot));
    }
    slot = std::move(replacement);
    MarkFieldChanged(record, field);
}

void ForEachSubrecord(const RecordBuffer& record, void (*visit)(RecordBuffer&)) {
    for (FieldNumber field = 1; field <= record.Fields().FieldCount(); ++field) {
        for (const RecordPtr& subrecord : GetSubrecords(record, field)) visit(*subrecord);
    }
}

// `copies` maps each old subrecord to its twin, so that the selection and the current one point
// into the new subtable: with B, A selected from A, B, the copy selects the twins of B and A in
// that order.
std::optional<Slot> CopySubtable(const Subtable& source) {
    auto copy = std::make_unique<Subtable>();
    std::unordered_map<const RecordBuffer*, RecordPtr> copies;
    for (const RecordPtr& subrecord : source.stored) {
        const RecordPtr& added = copy->stored.emplace_back(CopyRecordBuffer(*subrecord));
        if (!added) return std::nullopt;
        copies[subrecord.get()] = added;
    }
    for (const RecordPtr& selected : source.selection) {
        // A selected subrecord that is no longer stored has no twin; the lookup gives null and it
        // is left out. A null `current` ends up null in the same way.
        if (const RecordPtr& twin = copies[selected.get()]) copy->selection.push_back(twin);
    }
    copy->current = copies[source.current.get()];
    return copy;
}

std::optional<Slot> CopySlot(const Slot& slot, FieldType type) {
    if (const auto* subtable = std::get_if<SubtablePtr>(&slot)) return CopySubtable(**subtable);
    return RecordSlots::Holding(ValueOf(&slot, type));
}

}  // namespace

// The field must exist in the table; the callers see to that. Growing the vector can move the
// slots, so a reference obtained earlier may not survive this call.
Slot& RecordSlots::Of(RecordBuffer& record, FieldNumber field) {
    // The table may have gained fields since the record was made.
    if (static_cast<size_t>(field) > record.slots_.size()) {
        record.slots_.resize(record.fields_->descriptors.size());
    }
    return record.slots_[static_cast<size_t>(field - 1)];
}

// Field 0 turns into the largest size_t and fails the range test like a number past the end.
const Slot* RecordSlots::Find(const RecordBuffer& record, FieldNumber field) {
    const auto place = static_cast<size_t>(field - 1);
    return place < record.slots_.size() ? &record.slots_[place] : nullptr;
}

std::optional<Slot> RecordSlots::Holding(const FieldValue& value) {
    return std::visit(
        Overloaded{
            [](const PString80& alpha) -> std::optional<Slot> { return alpha.ToString(); },
            [](ByteSpan bytes) -> std::optional<Slot> {
                if (bytes.empty()) return Slot();
                OwnedHandle copy(NewHandleFrom(bytes));
                if (!copy) return std::nullopt;
                return Slot(std::move(copy));
            },
            [](const auto& plain) -> std::optional<Slot> { return Slot(plain); },
        },
        value);
}

void Subtable::SelectAll() {
    selection = stored;
    current = stored.empty() ? nullptr : stored.front();
}

RecordBuffer::RecordBuffer(const FieldArray& fields)
    : fields_(&fields), slots_(fields.descriptors.size()) {}

RecordBuffer::~RecordBuffer() = default;

// A change within a subrecord marks that subrecord and not its parent, so the subtables are
// searched too, to any depth.
bool RecordBuffer::IsChanged() const {
    return changed.any() || std::ranges::any_of(slots_, [](const Slot& slot) {
               const auto* subtable = std::get_if<SubtablePtr>(&slot);
               return subtable &&
                      std::ranges::any_of((*subtable)->stored, &RecordBuffer::IsChanged);
           });
}

RecordPtr NewRecordBuffer(const FieldArray& fields) {
    RecordPtr record = std::make_shared<RecordBuffer>(fields);
    record->neverStored = true;
    MarkRecordFieldsChanged(*record);
    return record;
}

RecordPtr CopyRecordBuffer(const RecordBuffer& record) {
    const FieldArray& fields = record.Fields();
    RecordPtr copy = std::make_shared<RecordBuffer>(fields);
    copy->changed = record.changed;
    copy->changedSinceShown = record.changedSinceShown;
    copy->neverStored = record.neverStored;
    for (FieldNumber field = 1; const Slot* slot = RecordSlots::Find(record, field); ++field) {
        std::optional<Slot> value = CopySlot(*slot, fields.Field(field).type);
        if (!value) return nullptr;
        RecordSlots::Of(*copy, field) = std::move(*value);
    }
    // Copied straight into the list rather than by ReplaceSlot, which would take the copy's own
    // values for originals and set marks.
    for (const auto& [field, slot] : RecordSlots::Originals(record)) {
        std::optional<Slot> value = CopySlot(slot, fields.Field(field).type);
        if (!value) return nullptr;
        RecordSlots::Originals(*copy).emplace_back(field, std::move(*value));
    }
    return copy;
}

FieldValue GetRecordFieldValue(const RecordBuffer& record, FieldNumber field) {
    if (!record.Fields().HasField(field)) return {};
    return ValueOf(RecordSlots::Find(record, field), record.Fields().Field(field).type);
}

FieldValue GetOriginalFieldValue(const RecordBuffer& record, FieldNumber field) {
    const Slot* original = FindOriginal(record, field);
    return original ? ValueOf(original, record.Fields().Field(field).type)
                    : GetRecordFieldValue(record, field);
}

// The steps that can fail come before ReplaceSlot, which keeps a failure from changing the record.
// Holding copies the bytes before the old slot goes, so `value` may even borrow from this same
// field.
ResultCode SetRecordFieldValue(RecordBuffer& record, FieldNumber field, const FieldValue& value) {
    if (!record.Fields().HasField(field)) return kBadParameter;
    const FieldDescriptor& descriptor = record.Fields().Field(field);
    std::optional<FieldValue> converted = ConvertFieldValue(value, descriptor.type);
    if (!converted) return kBadParameter;
    // With a length of 5, "Meadow" is stored as "Meado"; a length of 0 sets no limit here.
    if (auto* alpha = std::get_if<PString80>(&*converted); alpha && descriptor.alphaLength > 0) {
        alpha->SetLength(std::min(alpha->size(), static_cast<size_t>(descriptor.alphaLength)));
    }
    std::optional<Slot> slot = RecordSlots::Holding(*converted);
    if (!slot) return kMemoryFull;
    ReplaceSlot(record, field, std::move(*slot));
    return kNoError;
}

Handle GetRecordFieldHandle(const RecordBuffer& record, FieldNumber field) {
    const auto* large = FindIn<OwnedHandle>(record, field);
    return large ? large->get() : nullptr;
}

void AdoptRecordFieldHandle(RecordBuffer& record, FieldNumber field, Handle handle) {
    // The record owns this handle already; wrapping it again would give it two owners and free it
    // twice.
    if (handle && handle == GetRecordFieldHandle(record, field)) {
        return MarkFieldChanged(record, field);
    }
    // Taken over before the checks, so that a handle refused by the next test is disposed of and
    // not leaked.
    OwnedHandle owned(handle);
    const FieldArray& fields = record.Fields();
    if (!fields.HasField(field) || !IsLargeFieldType(fields.Field(field).type)) return;
    ReplaceSlot(record, field, owned ? Slot(std::move(owned)) : Slot());
}

void MarkFieldChanged(RecordBuffer& record, FieldNumber field) {
    if (!record.Fields().HasField(field)) return;
    record.changed.set(static_cast<size_t>(field));
    record.changedSinceShown.set(static_cast<size_t>(field));
}

void MarkRecordFieldsChanged(RecordBuffer& record) {
    record.changed.set();
    record.changedSinceShown.set();
    ForEachSubrecord(record, MarkRecordFieldsChanged);
}

void ClearRecordFieldChangeMarks(RecordBuffer& record) {
    record.changedSinceShown.reset();
}

// The originals must go along with the marks: a leftover would stop ReplaceSlot from saving the
// value now stored, and GetOriginalFieldValue would answer with an older one.
void MarkRecordStored(RecordBuffer& record) {
    record.changed.reset();
    record.neverStored = false;
    RecordSlots::Originals(record).clear();
    ForEachSubrecord(record, MarkRecordStored);
}

// Makes an empty subtable on first use without marking the field, so looking does not count as a
// change. The subtable lives on the heap and stays put when the slots grow.
Subtable* GetSubtable(RecordBuffer& record, FieldNumber field) {
    if (!record.Fields().HasField(field) || !record.Fields().Field(field).subtable) return nullptr;
    Slot& slot = RecordSlots::Of(record, field);
    if (!std::holds_alternative<SubtablePtr>(slot)) slot = std::make_unique<Subtable>();
    return std::get<SubtablePtr>(slot).get();
}

// The span looks straight into the vector, so it must not be used after a subrecord has been added
// or removed.
std::span<const RecordPtr> GetSubrecords(const RecordBuffer& record, FieldNumber field) {
    const auto* subtable = FindIn<SubtablePtr>(record, field);
    return subtable ? std::span((*subtable)->stored) : std::span<RecordPtr>();
}

std::span<const RecordPtr> GetSubrecordSelection(const RecordBuffer& record, FieldNumber field) {
    const auto* subtable = FindIn<SubtablePtr>(record, field);
    return subtable ? std::span((*subtable)->selection) : std::span<RecordPtr>();
}

RecordPtr AddSubrecord(RecordBuffer& record, FieldNumber field, RecordPtr subrecord) {
    Subtable* subtable = GetSubtable(record, field);
    if (!subtable) return nullptr;
    if (!subrecord) subrecord = NewRecordBuffer(*record.Fields().Field(field).subtable);
    subtable->stored.push_back(subrecord);
    subtable->selection.push_back(subrecord);
    subtable->current = subrecord;
    MarkFieldChanged(record, field);
    return subrecord;
}

// Compares addresses, not contents. The subtable may have held the last share, in which case
// `subrecord` is gone after the final erase; nothing touches it from there on.
void RemoveSubrecord(RecordBuffer& record, FieldNumber field, const RecordBuffer& subrecord) {
    Subtable* subtable = GetSubtable(record, field);
    if (!subtable) return;
    const auto isIt = [sought = &subrecord](const RecordPtr& each) { return each.get() == sought; };
    if (isIt(subtable->current)) subtable->current = nullptr;
    std::erase_if(subtable->selection, isIt);
    if (std::erase_if(subtable->stored, isIt) != 0) MarkFieldChanged(record, field);
}

}  // namespace kz
