// The options that only some active form objects have, kept in a handle beside the object.
#pragma once

#include <cstddef>
#include <cstdint>

#include "language/values/value_cell.h"
#include "platform/byte_io.h"
#include "platform/handle.h"
#include "platform/pstring.h"

namespace kz {

// The least or greatest value that may be entered.
struct EntryBound {
    ValueType type = ValueType::Undefined;  // for no bound
    uint8_t unused = 0;
    // A double for a real or a time, a Date for a date. Files hold a stored real in place of the
    // double.
    uint8_t value[10] = {};
};

// The entry rules of a field or an active object. The handle ends where the filter does; a record
// read from a stream has room for a filter of 255 characters.
struct ObjectExtras {
    static constexpr int16_t kNoList = -1;

    int16_t choiceList = kNoList;
    uint8_t choiceListFlag = 0;  // set: the object's own list replaces its field's
    uint8_t choiceListOption = 0;
    int16_t requiredList = kNoList;  // an entry must be one of its items
    uint8_t mandatory = 0;
    uint8_t scrollBar = 0;           // a text area with a scroll bar at its right
    int16_t excludedList = kNoList;  // an entry must be none of its items
    EntryBound minimum;
    EntryBound maximum;
    uint8_t enterable = 1;
    uint8_t displayOption = 0;  // kConcealedEntry; other bits are kept as read
    PString31 defaultText;
    // Its characters follow. When the first is '|', the rest names a filter of the structure.
    uint8_t filterLength = 0;
};

// The bit of `displayOption` that hides what the object holds: it is shown as one bullet a
// character, while typed and as a value, and cannot be cut or copied. For passwords.
constexpr uint8_t kConcealedEntry = 0x01;

constexpr int32_t kEmptyObjectExtrasSize = offsetof(ObjectExtras, filterLength) + 1;
constexpr int32_t kFullObjectExtrasSize = kEmptyObjectExtrasSize + 255;
static_assert(kEmptyObjectExtrasSize == 69 && offsetof(ObjectExtras, enterable) == 34);
static_assert(offsetof(ObjectExtras, mandatory) == 6 && offsetof(ObjectExtras, scrollBar) == 7);

// The bit of `displayOption` that gives a check box a third, mixed state, which it stores as 2. The
// form runtime sets the box's three-state flag from it when the form is prepared for a record.
constexpr uint8_t kThreeStateBox = 0x02;

// Whether an object with these extras, which may be null, conceals its value.
bool ConcealsEntry(Handle extras);
// Whether a check box with these extras, which may be null, has three states.
bool HasThreeStates(Handle extras);

// With the defaults above; null, with LastError set, when memory runs out.
[[nodiscard]] Handle NewObjectExtrasHandle();
// Leaves `extras` null.
void DisposeObjectExtras(Handle& extras);

// Without extras a field is enterable and a variable is not.
enum class ExtrasOwner { Field, Variable };

// Disposes of extras that say no more than their absence would.
void DisposeObjectExtrasIfDefault(Handle& extras, ExtrasOwner owner);

// The stored form, in either byte order: the fields in the places above, each bound's real as an
// 80-bit value most significant byte first whatever the order, a date as three 16-bit numbers,
// the default text as a length byte and its characters, then the filter likewise.
//
// Old forms keep the default text in a field of 32 bytes and pad the filter to an even length.
enum class ExtrasLayout { Packed, OldForm };

// Reads one record from `reader`: a new handle with room for the longest filter, or null when the
// record ends early (the reader then fails) or memory runs out (LastError says which). A default
// text longer than 31 characters is cut.
[[nodiscard]] Handle ReadObjectExtras(ByteReader& reader,
                                      ExtrasLayout layout = ExtrasLayout::Packed);
// A handle shorter than the empty record writes nothing and fails the writer's caller's check:
// the result is false.
bool WriteObjectExtras(ByteWriter& writer, Handle extras);

}  // namespace kz
