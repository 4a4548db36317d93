/*
 * Tests, searches, checksums and encodes raw memory without keeping any state. The loops run on
 * byte pointers, and wider loads go through LoadInteger, so no range has to be aligned.
 */
#include "foundation/memory/bytes.h"

#include <algorithm>

#include "platform/byte_order.h"

namespace kz {

namespace {

constexpr char kNibbleBase = '@';

}  // namespace

bool AreBytesZero(const void* bytes, int32_t count) {
    if (count <= 0) return true;
    // Each byte equals the one before it, and the first is 0.
    const auto* first = static_cast<const uint8_t*>(bytes);
    // For one byte the comparison has length 0 and succeeds, so the first test alone decides.
    return *first == 0 && std::memcmp(first, first + 1, static_cast<size_t>(count) - 1) == 0;
}

bool AreLongsZero(const void* longs, int32_t longCount) {
    return AreBytesZero(longs, 4 * longCount);
}

int32_t FindByteFrom(uint8_t value, const void* bytes, int32_t start, int32_t end) {
    start = std::max(start, 0);
    // This also catches a negative end, since start is at least 0 by now.
    if (start >= end) return -1;
    const auto* first = static_cast<const uint8_t*>(bytes);
    const uint8_t* found = std::find(first + start, first + end, value);
    return found == first + end ? -1 : static_cast<int32_t>(found - first);
}

uint16_t XorChecksum16(const void* bytes, uint16_t byteCount) {
    const auto* place = static_cast<const uint8_t*>(bytes);
    size_t left = byteCount;
    uint64_t lanes = 0;
    for (; left >= 8; left -= 8, place += 8) lanes ^= LoadInteger<uint64_t>(place);
    // The remaining words land in the lowest lane. With 13 bytes there is one load of 8, two of 2,
    // and the last byte is left out.
    for (; left >= 2; left -= 2, place += 2) lanes ^= LoadInteger<uint16_t>(place);
    // Exclusive-or does not depend on order, so folding 64 bits to 32 and then to 16 equals
    // combining word by word.
    lanes ^= lanes >> 32;
    return static_cast<uint16_t>(lanes ^ lanes >> 16);
}

// 0x3F becomes "CO": '@' + 3, then '@' + 15. No terminator is written.
void EncodeNibbles(const void* bytes, int32_t count, char* characters) {
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t byte = static_cast<const uint8_t*>(bytes)[i];
        *characters++ = static_cast<char>(kNibbleBase + (byte >> 4));
        *characters++ = static_cast<char>(kNibbleBase + (byte & 0x0F));
    }
}

void DecodeNibbles(const char* characters, int32_t count, void* bytes) {
    for (int32_t i = 0; i < count; ++i, characters += 2) {
        // The '@' needs no subtraction here: 'C' gives 0x430, and the cast to a byte drops the
        // 0x400.
        const int high = static_cast<uint8_t>(characters[0]) << 4;
        static_cast<uint8_t*>(bytes)[i] =
            static_cast<uint8_t>(high | (characters[1] - kNibbleBase));
    }
}

void ZeroMatchingShorts(std::span<int16_t> values, int16_t key) {
    for (int16_t& value : values) {
        // Key 5 clears 5 and -5, but key -5 clears only -5. The negation is done in int, so -32768
        // does not overflow.
        if (value == key || (value <= 0 && value == -key)) value = 0;
    }
}

}  // namespace kz
