// The bits of a boolean array. The index must be in range.
#pragma once

#include "language/values/value_cell.h"

namespace kz {

inline bool GetBooleanElement(const ArrayData& array, int32_t index) {
    return ((*array.elements.Get())[index >> 3] >> (index & 7) & 1) != 0;
}

inline void SetBooleanElement(const ArrayData& array, int32_t index, bool flag) {
    uint8_t& byte = (*array.elements.Get())[index >> 3];
    const auto bit = static_cast<uint8_t>(1 << (index & 7));
    byte = flag ? byte | bit : byte & ~bit;
}

}  // namespace kz
