/*
 * Stores owned string pointers in the slots of the base class's handle, a null pointer being an
 * empty slot. Typed getters and setters pass the work to the string in the slot, so a number is
 * kept as text and read back from it. The base class moves and copies slots as plain bytes, and
 * ReleaseRange and CloneElements keep the ownership right around that. FindValue and Compare
 * format the other value as text first, while sorting compares two slots through the current
 * character set converter.
 */
#include "foundation/classlib/arrays/object_array.h"

#include <algorithm>

#include "foundation/classlib/resource_files/resource_file.h"
#include "foundation/classlib/streams/stream.h"
#include "foundation/classlib/text/charset_converter.h"
#include "foundation/classlib/text/strings.h"
#include "foundation/classlib/values/scalar_values.h"
#include "platform/byte_io.h"

namespace kz {
namespace {

// Stands in the stream where a filled slot has its storage kind, so it must differ from all of
// those kinds.
constexpr int32_t kEmptySlotTag = "NULL"_code;

}  // namespace

ObjectArray::ObjectArray(int32_t count) : HandleArray(int32_t{sizeof(String*)} * 8) {
    static_cast<void>(SetCount(count));
    SetCurrent(0);
}

// The index is not checked here and must be valid. The reference points into the handle and is
// good only until the count changes.
String*& ObjectArray::Slot(int32_t index) const {
    return *reinterpret_cast<String**>(ElementAt(index));
}

String* ObjectArray::GetAt(int32_t index) const {
    index = ResolveIndex(index);
    return index != 0 ? Slot(index) : nullptr;
}

// The array owns the text from here on; with an index that names no element, the text is destroyed
// on return.
void ObjectArray::SetAt(std::unique_ptr<String> text, int32_t index) {
    index = ResolveIndex(index);
    if (index == 0) return;
    delete Slot(index);
    Slot(index) = text.release();
}

int32_t ObjectArray::AppendObject(std::unique_ptr<String> text, LinkedArrays linked) {
    const int32_t index = AppendEmpty(linked);
    if (index == kElementNotFound) return kElementNotFound;
    // The new slot is null, so there is no old string to delete first.
    Slot(index) = text.release();
    return GetCount();
}

// Answers one shared null value for an empty slot or an index that names none, so that the getters
// below need no check of their own.
const ValueBase& ObjectArray::ValueAt(int32_t index) const {
    static const NullValue empty;
    const String* element = GetAt(index);
    return element != nullptr ? static_cast<const ValueBase&>(*element) : empty;
}

// Searching
// ----------------------------------------------------------------------------------------

int32_t ObjectArray::FindObject(const String& text, int32_t start, SearchDirection direction,
                                SearchMode mode) const {
    // How the text stands to each element; an empty slot lies before every text.
    return Search(start, direction, mode, [&](int32_t index) {
        // CompareWith tells how the element stands to the text, hence the turned sign. With
        // Greater, a search for M stops at an element that sorts before M or at an empty slot,
        // whose 1 suits only Greater and GreaterOrEqual.
        const String* element = Slot(index);
        return element != nullptr ? -element->CompareWith(text) : 1;
    });
}

int32_t ObjectArray::FindValue(const ValueBase& value, int32_t start, SearchDirection direction,
                               SearchMode mode) const {
    Text255 text;
    value.FormatTo(text);
    return FindObject(text, start, direction, mode);
}

// String lists
// -------------------------------------------------------------------------------------

void ObjectArray::LoadStringList(ResourceFile& file, int16_t listId) {
    file.GetStringList(listId, *this);
}

void ObjectArray::AppendStringList(ResourceFile& file, int16_t listId) {
    file.AppendStringList(listId, *this);
}

int16_t ObjectArray::SaveStringList(ResourceFile& file, int16_t listId, const String* name) const {
    return file.PutStringList(*this, listId, name);
}

// Elements as values
// -------------------------------------------------------------------------------

std::unique_ptr<ValueBase> ObjectArray::Clone() const {
    // The copy gets strings of its own through CloneElements and belongs to no group.
    return std::make_unique<ObjectArray>(*this);
}

bool ObjectArray::GetBoolean(int32_t index) const {
    return ValueAt(index).GetBoolean();
}
int16_t ObjectArray::GetShort(int32_t index) const {
    return ValueAt(index).GetShort();
}
int32_t ObjectArray::GetLong(int32_t index) const {
    return ValueAt(index).GetLong();
}
int32_t ObjectArray::GetTime(int32_t index) const {
    return ValueAt(index).GetTime();
}
double ObjectArray::GetReal(int32_t index) const {
    return ValueAt(index).GetReal();
}
Date ObjectArray::GetDate(int32_t index) const {
    return ValueAt(index).GetDate();
}

// An empty slot is first given a string of the kind that the change needs.
template <typename NewString, typename Change>
void ObjectArray::ChangeElement(int32_t index, Change change) {
    index = ResolveIndex(index);
    if (index == 0) return;
    String*& element = Slot(index);
    const bool created = element == nullptr;
    if (created) element = new NewString;
    if (element == nullptr) return;
    change(*element);
    if (!created) ResortIfSorted();
}

void ObjectArray::SetBoolean(uint8_t value, int32_t index) {
    // The type named here matters only for an empty slot; a string already there keeps its type,
    // whatever is stored.
    ChangeElement<WideText31>(index, [&](String& element) { element.SetBoolean(value); });
}
void ObjectArray::SetShort(int16_t value, int32_t index) {
    ChangeElement<WideText31>(index, [&](String& element) { element.SetShort(value); });
}
void ObjectArray::SetLong(int32_t value, int32_t index) {
    ChangeElement<WideText31>(index, [&](String& element) { element.SetLong(value); });
}
void ObjectArray::SetTime(int32_t value, int32_t index) {
    ChangeElement<WideText80>(index, [&](String& element) { element.SetTime(value); });
}
void ObjectArray::SetReal(double value, int32_t index) {
    ChangeElement<WideText80>(index, [&](String& element) { element.SetReal(value); });
}
void ObjectArray::SetDate(Date value, int32_t index) {
    ChangeElement<WideText80>(index, [&](String& element) { element.SetDate(value); });
}
void ObjectArray::AssignFrom(const ValueBase& source, int32_t index) {
    ChangeElement<WideText80>(index, [&](String& element) { element.AssignFrom(source); });
}
void ObjectArray::AssignFromValue(const ValueBase& source, int32_t index) {
    ChangeElement<WideHandleString>(index,
                                    [&](String& element) { element.AssignFromValue(source); });
}

void ObjectArray::AssignFromString(const String& source, int32_t index) {
    index = ResolveIndex(index);
    if (index == 0) return;
    String*& element = Slot(index);
    // A string with room for the text is reused. One with a capacity of 31 is replaced for a text
    // of 40 characters, and pointers to it from GetAt are then no longer valid. The clone is made
    // and checked before the delete, so that the old element survives when the clone fails or is
    // itself too small.
    if (element == nullptr || element->GetCapacity() < source.GetLength()) {
        std::unique_ptr<String> copy = source.CloneString();
        if (copy == nullptr) return;
        if (!copy->IsGrowable() && copy->GetCapacity() < source.GetLength()) return;
        delete element;
        element = copy.release();
    } else {
        element->Assign(source);
    }
    ResortIfSorted();
}

void ObjectArray::ConvertTo(ValueBase& destination, int32_t index) const {
    if (const String* element = GetAt(index)) {
        destination.AssignFromString(*element);
    } else {
        destination.Clear();
    }
}

void ObjectArray::CopyTo(ValueBase& destination, int32_t index) const {
    ConvertTo(destination, index);
}

void ObjectArray::FormatTo(String& text, const String* format, int32_t index) const {
    const String* element = GetAt(index);
    if (element == nullptr) {
        text.Clear();
        return;
    }
    text.Assign(*element);
    text.ApplyAlphaFormat(format);
}

int32_t ObjectArray::Compare(const ValueBase& other, LetterCase letterCase, int32_t index) const {
    const String* element = GetAt(index);
    if (element == nullptr) return -1;
    Text255 text;
    other.FormatTo(text);
    return element->CompareWith(text, letterCase);
}

// Storage
// ------------------------------------------------------------------------------------------

int32_t ObjectArray::CompareElements(int32_t a, int32_t b) const {
    const String* first = Slot(a);
    const String* second = Slot(b);
    // Empty against filled gives 0 - 1 = -1, filled against empty gives 1, and two empty slots
    // give 0.
    if (first == nullptr || second == nullptr) return (first != nullptr) - (second != nullptr);
    return CurrentCharsetConverter().CompareStrings(first, second, LetterCase::Ignore);
}

void ObjectArray::ReleaseRange(int32_t index, int32_t count) {
    const int32_t last = std::min(index + count - 1, GetCount());
    for (int32_t i = std::max(index, 1); i <= last; ++i) {
        delete Slot(i);
        // Cleared because a slot may be released twice: when the last elements are removed,
        // RemoveElements releases them and SetCount does so again.
        Slot(i) = nullptr;
    }
}

void ObjectArray::CloneElements() {
    for (int32_t index = 1; index <= GetCount(); ++index) {
        // The slot still holds the source's pointer, which is overwritten and not deleted, because
        // the source owns that string.
        if (String*& element = Slot(index)) element = element->CloneString().release();
    }
}

// With 64-bit pointers the base class would ask for 8 bytes a slot and so refuse a stream that
// ends after 3 empty slots, which take 12 bytes and not 24.
int64_t ObjectArray::LeastStoredSize(int32_t count) const {
    return int64_t{count} * 4;  // a storage kind or the empty-slot tag each
}

ResultCode ObjectArray::ReadElements(Stream& stream) {
    for (int32_t index = 1; index <= GetCount() && stream.Ok(); ++index) {
        const int32_t kind = stream.ReadLong();
        if (!stream.Ok()) break;
        // The old string goes before the new one is read, and the slot is null meanwhile, so that
        // stopping early leaves no dangling pointer.
        delete Slot(index);
        Slot(index) = nullptr;
        if (kind == kEmptySlotTag) continue;
        std::unique_ptr<String> element = NewStringOfStorageKind(static_cast<StorageKind>(kind));
        if (element == nullptr) continue;
        DiscardResult(element->ReadFrom(stream, 0), "the stream keeps its first failure");
        Slot(index) = element.release();
    }
    return stream.CurrentStatus();
}

void ObjectArray::WriteElements(Stream& stream) {
    for (int32_t index = 1; index <= GetCount(); ++index) {
        // A filled slot is written as its storage kind and then the string's own data, the order
        // in which ReadElements takes them.
        if (String* element = Slot(index)) {
            DiscardResult(stream.PutLong(static_cast<int32_t>(element->GetStorageKind())),
                          "the stream keeps its first failure");
            DiscardResult(element->WriteTo(stream, 0), "the stream keeps its first failure");
        } else {
            DiscardResult(stream.PutLong(kEmptySlotTag), "the stream keeps its first failure");
        }
    }
}

}  // namespace kz
