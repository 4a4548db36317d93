// Bitmaps, as sets and selections keep them: bit n is in byte n / 8 at mask 1 << (n % 8).
// The caller keeps every bit number inside its buffer. Pointers need no alignment.
#pragma once

#include <cstdint>
#include <span>

#include "platform/handle.h"

namespace kz {

inline bool BitTest(const void* bitmap, int32_t bit) {
    return (static_cast<const uint8_t*>(bitmap)[bit >> 3] >> (bit & 7) & 1) != 0;
}
inline void BitSet(void* bitmap, int32_t bit) {
    static_cast<uint8_t*>(bitmap)[bit >> 3] |= static_cast<uint8_t>(1 << (bit & 7));
}
inline void BitClear(void* bitmap, int32_t bit) {
    static_cast<uint8_t*>(bitmap)[bit >> 3] &= static_cast<uint8_t>(~(1 << (bit & 7)));
}
inline void BitAssign(void* bitmap, int32_t bit, bool value) {
    value ? BitSet(bitmap, bit) : BitClear(bitmap, bit);
}
inline bool BitmapTestBit(const void* bitmap, int32_t bit) {
    return BitTest(bitmap, bit);
}
inline void BitmapSetBit(void* bitmap, int32_t bit) {
    BitSet(bitmap, bit);
}
inline void BitmapClearBit(void* bitmap, int32_t bit) {
    BitClear(bitmap, bit);
}
constexpr bool LongBitTest(uint32_t value, int bit) {
    return (value >> (bit & 31) & 1) != 0;
}

// Set algebra in place.
void BytesOr(void* destination, const void* source, int32_t byteCount);
void WordsAnd(void* destination, const void* source, int32_t wordCount);
void WordsOr(void* destination, const void* source, int32_t wordCount);
void WordsAndNot(void* destination, const void* source, int32_t wordCount);
void WordsInvert(void* destination, const void* source, int32_t wordCount);
bool WordsIntersect(const void* a, const void* b, int32_t wordCount);

// The index of the first 32-bit word with a clear bit. There must be one.
int32_t FindFirstNotAllOnes(const void* longs);

int32_t BitmapCountSet(const void* bitmap, int32_t bitCount);
// Writes the number of every set bit, ascending, and returns how many there are.
int32_t BitmapListSet(const void* bitmap, int32_t* numbers, int32_t bitCount);
// The set bit that has `n` set bits before it, or -1 when there are too few.
int32_t BitmapFindNthSet(const void* bitmap, int32_t n, int32_t bitCount);
// The first set bit in start .. end - 1, or -1.
int32_t BitmapFindNextSet(const void* bitmap, int32_t start, int32_t end);

// Pages through the set bits: fills `numbers` from bit `cursor` on, leaves the cursor after the
// last one written, and returns how many were written.
int32_t BitmapNextSetBits(const void* bitmap, int32_t bitCount, int32_t& cursor,
                          std::span<int32_t> numbers);

// The longest run of clear bits in a bitmap of 512 bytes.
int32_t LongestClearRun(Handle bitmap);

}  // namespace kz
