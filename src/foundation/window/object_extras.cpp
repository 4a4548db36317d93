/*
 * Creates, tests, loads, stores and disposes of the handles that hold an object's entry options. A
 * handle holds the bytes of an ObjectExtras up to and including `filterLength`, then the filter's
 * characters. Streams are read and written field by field, so the order of calls in
 * ReadObjectExtras and WriteObjectExtras is the stored format, and the two must change together.
 */
#include "foundation/window/object_extras.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "foundation/date.h"
#include "foundation/memory/bytes.h"
#include "foundation/memory/handles.h"
#include "foundation/numbers/stored_real.h"
#include "platform/toolbox/memory.h"

namespace kz {

namespace {

// `choiceListOption` is not tested, so a value there does not by itself keep the extras.
bool HasNoLists(const ObjectExtras& extras) {
    return extras.choiceList == ObjectExtras::kNoList && extras.choiceListFlag == 0 &&
           extras.requiredList == ObjectExtras::kNoList &&
           extras.excludedList == ObjectExtras::kNoList;
}

// `displayOption` is compared as a whole, so any bit that is set keeps the extras, even one
// without a name here.
bool HasNoEntryRules(const ObjectExtras& extras) {
    return extras.mandatory == 0 && extras.scrollBar == 0 && extras.displayOption == 0 &&
           extras.minimum.type == ValueType::Undefined &&
           extras.maximum.type == ValueType::Undefined && extras.defaultText.empty() &&
           extras.filterLength == 0;
}

}  // namespace

Handle NewObjectExtrasHandle() {
    const ObjectExtras defaults;
    const Handle extras = NewHandleChecked(kEmptyObjectExtrasSize);
    if (extras != nullptr) CopyBytes(&defaults, *extras, kEmptyObjectExtrasSize);
    return extras;
}

bool ConcealsEntry(Handle extras) {
    // A handle too short to hold the record is not read and counts as having the option off.
    if (extras == nullptr || toolbox::GetHandleSize(extras) < kEmptyObjectExtrasSize) return false;
    return (BlockAs<ObjectExtras>(extras)->displayOption & kConcealedEntry) != 0;
}

bool HasThreeStates(Handle extras) {
    if (extras == nullptr || toolbox::GetHandleSize(extras) < kEmptyObjectExtrasSize) return false;
    return (BlockAs<ObjectExtras>(extras)->displayOption & kThreeStateBox) != 0;
}

void DisposeObjectExtras(Handle& extras) {
    if (extras != nullptr)
        DiscardResult(DisposeHandleChecked(std::exchange(extras, nullptr)),
                      "fails only for a block that is not a handle");
}

void DisposeObjectExtrasIfDefault(Handle& extras, ExtrasOwner owner) {
    if (extras == nullptr) return;
    const ObjectExtras& options = *BlockAs<ObjectExtras>(extras);
    // Usual means 1 for a field and 0 for a variable. New extras start with 1, so for a variable
    // they are kept until `enterable` is cleared, even if nothing else was set.
    const bool usualEntry = (options.enterable != 0) == (owner == ExtrasOwner::Field);
    if (usualEntry && HasNoLists(options) && HasNoEntryRules(options)) DisposeObjectExtras(extras);
}

namespace {

bool HoldsReal(ValueType type) {
    return type == ValueType::Real || type == ValueType::Time;
}

// A bound takes 12 stream bytes whatever its type: the type, the unused byte and 10 for the value.
// A date fills 6 of those 10 and the other 4 are skipped. This keeps the fields after it in place.
void ReadBound(ByteReader& reader, EntryBound& bound) {
    bound.type = static_cast<ValueType>(reader.U8());
    bound.unused = reader.U8();
    if (HoldsReal(bound.type)) {
        const double value = ReadStoredReal(reader);
        // Copied as bytes, because the array need not be aligned for a double.
        std::memcpy(bound.value, &value, sizeof value);
    } else if (bound.type == ValueType::Date) {
        // Values in braces are evaluated from left to right, so the three reads follow the
        // stream's order: day, month, year.
        const Date date{.day = reader.I16(), .month = reader.I16(), .year = reader.I16()};
        std::memcpy(bound.value, &date, sizeof date);
        reader.Skip(sizeof bound.value - sizeof date);
    } else {
        const ByteSpan bytes = reader.Bytes(sizeof bound.value);
        if (!bytes.empty()) std::memcpy(bound.value, bytes.data(), bytes.size());
    }
}

void WriteBound(ByteWriter& writer, const EntryBound& bound) {
    writer.U8(static_cast<uint8_t>(bound.type));
    writer.U8(bound.unused);
    if (HoldsReal(bound.type)) {
        double value = 0;
        std::memcpy(&value, bound.value, sizeof value);
        WriteStoredReal(writer, value);
    } else if (bound.type == ValueType::Date) {
        Date date;
        std::memcpy(&date, bound.value, sizeof date);
        writer.I16(date.day);
        writer.I16(date.month);
        writer.I16(date.year);
        // Fills the part of the value that ReadBound skips for a date.
        writer.Zeros(sizeof bound.value - sizeof date);
    } else {
        writer.Bytes(ByteSpan(bound.value, sizeof bound.value));
    }
}

}  // namespace

Handle ReadObjectExtras(ByteReader& reader, ExtrasLayout layout) {
    ObjectExtras extras;
    extras.choiceList = reader.I16();
    extras.choiceListFlag = reader.U8();
    extras.choiceListOption = reader.U8();
    extras.requiredList = reader.I16();
    extras.mandatory = reader.U8();
    extras.scrollBar = reader.U8();
    extras.excludedList = reader.I16();
    ReadBound(reader, extras.minimum);
    ReadBound(reader, extras.maximum);
    extras.enterable = reader.U8();
    extras.displayOption = reader.U8();
    extras.defaultText =
        layout == ExtrasLayout::OldForm ? reader.ReadPStringField(32) : reader.ReadPString();
    const PStringView filter = reader.ReadPString();
    // In old forms the length byte and the characters together take an even number of bytes. A
    // filter of 4 makes 5, so one is skipped; a filter of 3 makes 4 and needs none. An empty
    // filter has a pad byte too.
    if (layout == ExtrasLayout::OldForm && filter.size() % 2 == 0) reader.Skip(1);
    // One check covers all the reads above. It comes before the allocation, so a record that ends
    // early leaves no handle to dispose of.
    if (!reader.Ok()) return nullptr;
    const Handle handle = NewHandleChecked(kFullObjectExtrasSize);
    if (handle == nullptr) return nullptr;
    // Must be set before the copy below, which takes this byte as its last.
    extras.filterLength = static_cast<uint8_t>(filter.size());
    CopyBytes(&extras, *handle, kEmptyObjectExtrasSize);
    CopyBytes(filter.data(), *handle + kEmptyObjectExtrasSize, static_cast<int32_t>(filter.size()));
    return handle;
}

// Writes the packed layout only, so extras that were read from an old form are not written back in
// that form.
bool WriteObjectExtras(ByteWriter& writer, Handle extras) {
    const int32_t size = toolbox::GetHandleSize(extras);
    if (size < kEmptyObjectExtrasSize) return false;
    const ObjectExtras& record = *BlockAs<ObjectExtras>(extras);
    writer.I16(record.choiceList);
    writer.U8(record.choiceListFlag);
    writer.U8(record.choiceListOption);
    writer.I16(record.requiredList);
    writer.U8(record.mandatory);
    writer.U8(record.scrollBar);
    writer.I16(record.excludedList);
    WriteBound(writer, record.minimum);
    WriteBound(writer, record.maximum);
    writer.U8(record.enterable);
    writer.U8(record.displayOption);
    writer.WritePString(record.defaultText);
    // The count is limited to what the handle really holds: a record that claims 20 characters in
    // a handle of 79 bytes writes 10, as the first 69 are the record.
    const int32_t filterLength =
        std::min<int32_t>(record.filterLength, size - kEmptyObjectExtrasSize);
    writer.WritePString(AsText(ByteSpan(*extras + kEmptyObjectExtrasSize, filterLength)));
    return true;
}

}  // namespace kz
