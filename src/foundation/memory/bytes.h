// Copies, fills, tests and encodings of raw memory. The caller keeps every range inside its
// buffer; a count of 0 or less does nothing. Pointers need no alignment.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

namespace kz {

// Every copy here may overlap in either direction.
inline void BlockMoveFast(const void* source, void* destination, int32_t count) {
    if (count > 0) std::memmove(destination, source, static_cast<size_t>(count));
}
inline void CopyBytes(const void* source, void* destination, int32_t count) {
    BlockMoveFast(source, destination, count);
}
inline void CopyBytesBackward(const void* source, void* destination, int32_t count) {
    BlockMoveFast(source, destination, count);
}
inline void CopyWords(const void* source, void* destination, int32_t wordCount) {
    BlockMoveFast(source, destination, 2 * wordCount);
}

// These two take the destination first and move whole 16-bit words only.
inline void MoveWordsForward(void* destination, const void* source, int32_t byteCount) {
    CopyWords(source, destination, byteCount / 2);
}
inline void MoveWordsBackward(void* destination, const void* source, int32_t byteCount) {
    CopyWords(source, destination, byteCount / 2);
}

inline void ZeroBytes(void* bytes, int32_t count) {
    if (count > 0) std::memset(bytes, 0, static_cast<size_t>(count));
}
inline void ZeroWords(void* words, int32_t wordCount) {
    ZeroBytes(words, 2 * wordCount);
}
inline void FillWordsOnes(void* words, int32_t wordCount) {
    if (wordCount > 0) std::memset(words, 0xFF, 2 * static_cast<size_t>(wordCount));
}

bool AreBytesZero(const void* bytes, int32_t count);
bool AreLongsZero(const void* longs, int32_t longCount);

// The index of the first occurrence in start .. end - 1, or -1.
int32_t FindByteFrom(uint8_t value, const void* bytes, int32_t start, int32_t end);

// The exclusive-or of the whole 16-bit words, in the machine's byte order.
uint16_t XorChecksum16(const void* bytes, uint16_t byteCount);

// Each of `count` bytes is two characters: '@' plus the high nibble, then '@' plus the low one.
void EncodeNibbles(const void* bytes, int32_t count, char* characters);
void DecodeNibbles(const char* characters, int32_t count, void* bytes);

// Clears the entries that hold the key, or its negation when that is negative.
void ZeroMatchingShorts(std::span<int16_t> values, int16_t key);

}  // namespace kz
