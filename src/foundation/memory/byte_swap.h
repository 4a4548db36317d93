// Byte reversal in place, at any alignment.
#pragma once

#include <cstdint>

#include "platform/byte_order.h"

namespace kz {

// The count is in elements, not bytes: SwapIntegers<uint32_t> with 3 rewrites 12 bytes. A count of
// 0 or less touches nothing.
template <std::integral T>
void SwapIntegers(void* values, int32_t count) {
    auto* place = static_cast<uint8_t*>(values);
    for (; count > 0; --count, place += sizeof(T)) {
        // Loading and storing through the byte pointer is what permits any alignment. 0x1234
        // becomes 0x3412, and a second pass restores it.
        StoreInteger(place, ReverseBytes(LoadInteger<T>(place)));
    }
}

inline void SwapBytes16Array(void* values, int32_t count) {
    SwapIntegers<uint16_t>(values, count);
}
inline void SwapBytes32Array(void* values, int32_t count) {
    SwapIntegers<uint32_t>(values, count);
}
inline void SwapBytes64Array(void* values, int32_t count) {
    SwapIntegers<uint64_t>(values, count);
}

inline void SwapBytes16(void* value) {
    SwapBytes16Array(value, 1);
}
inline void SwapBytes32(void* value) {
    SwapBytes32Array(value, 1);
}
inline void SwapBytes64(void* value) {
    SwapBytes64Array(value, 1);
}

}  // namespace kz
