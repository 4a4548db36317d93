// The eight-byte field type. Structures may declare it and records carry its bytes, but the engine
// does not compute with it: these operations give fixed answers and leave their outputs alone, so
// that callers need no special case.
#pragma once

#include <cstdint>

#include "platform/pstring.h"

namespace kz {

struct EightByte {
    uint8_t bytes[8];
};

inline void EightByteToText(const EightByte&, PStringRef) {}
inline void TextToEightByte(PStringView, EightByte&) {}

constexpr double EightByteToDouble(const EightByte&) {
    return 0;
}
constexpr int16_t EightByteToShort(const EightByte&) {
    return 0;
}
constexpr int32_t EightByteToLong(const EightByte&) {
    return 0;
}
constexpr EightByte LongToEightByte(int32_t) {
    return {};
}
constexpr EightByte DoubleToEightByte(double) {
    return {};
}

constexpr void EightByteAdd(const EightByte&, const EightByte&, EightByte&) {}
constexpr void EightByteSubtract(const EightByte&, const EightByte&, EightByte&) {}
constexpr void EightByteMultiply(const EightByte&, const EightByte&, EightByte&) {}
constexpr void EightByteDivide(const EightByte&, const EightByte&, EightByte&) {}

constexpr bool EightByteEqual(const EightByte&, const EightByte&) {
    return false;
}
constexpr int EightByteCompare(const EightByte&, const EightByte&) {
    return 0;
}

}  // namespace kz
