// The options that only some active form objects have, kept in a handle beside the object.
#pragma once

#include <cstddef>
#include <cstdint>

#include "language/values/value_cell.h"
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

// The handle ends where the filter does.
struct ObjectExtras {
    static constexpr int16_t kNoList = -1;

    int16_t choiceList = kNoList;
    uint8_t choiceListFlag = 0;
    uint8_t choiceListOption = 0;
    int16_t secondList = kNoList;
    uint8_t entryOptions[2] = {};
    int16_t thirdList = kNoList;
    EntryBound minimum;
    EntryBound maximum;
    uint8_t enterable = 1;
    uint8_t displayOption = 0;
    PString31 defaultText;
    uint8_t filterLength = 0;  // its characters follow
};

constexpr int32_t kEmptyObjectExtrasSize = offsetof(ObjectExtras, filterLength) + 1;
static_assert(kEmptyObjectExtrasSize == 69 && offsetof(ObjectExtras, enterable) == 34);

// With the defaults above; null, with LastError set, when memory runs out.
[[nodiscard]] Handle NewObjectExtrasHandle();
// Leaves `extras` null.
void DisposeObjectExtras(Handle& extras);

// Without extras a field is enterable and a variable is not.
enum class ExtrasOwner { Field, Variable };

// Disposes of extras that say no more than their absence would.
void DisposeObjectExtrasIfDefault(Handle& extras, ExtrasOwner owner);

}  // namespace kz
