#include "foundation/memory/bitmaps.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/byte_order.h"

namespace kz {

namespace {

constexpr int kChunkBits = 64;
constexpr int32_t kAllocationMapBits = 512 * 8;

// The 64 bits from `first`, a multiple of 64. Bits from `end` on are clear, and not read.
uint64_t ChunkAt(const void* bitmap, int64_t first, int32_t end) {
    const uint8_t* bytes = static_cast<const uint8_t*>(bitmap) + first / 8;
    const int64_t bitCount = end - first;
    if (bitCount >= kChunkBits) return LoadInteger<uint64_t>(bytes, ByteOrder::Little);
    uint64_t chunk = 0;
    std::memcpy(&chunk, bytes, static_cast<size_t>(bitCount + 7) / 8);
    return chunk & ((uint64_t{1} << bitCount) - 1);
}

// Visits the set bits of start .. end - 1 in order, for as long as `visit` answers true.
template <typename Visit>
void ForEachSetBit(const void* bitmap, int32_t start, int32_t end, Visit visit) {
    start = std::max(start, 0);
    if (start >= end) return;
    uint64_t wanted = ~uint64_t{0} << start % kChunkBits;
    for (int64_t first = start - start % kChunkBits; first < end; first += kChunkBits) {
        for (uint64_t bits = ChunkAt(bitmap, first, end) & wanted; bits != 0; bits &= bits - 1) {
            if (!visit(static_cast<int32_t>(first + std::countr_zero(bits)))) return;
        }
        wanted = ~uint64_t{0};
    }
}

template <typename Operation>
void Combine(void* destination, const void* source, int32_t byteCount, Operation operation) {
    auto* to = static_cast<uint8_t*>(destination);
    const auto* from = static_cast<const uint8_t*>(source);
    for (; byteCount >= 8; byteCount -= 8, to += 8, from += 8) {
        StoreInteger(to, operation(LoadInteger<uint64_t>(to), LoadInteger<uint64_t>(from)));
    }
    for (; byteCount > 0; --byteCount, ++to, ++from) {
        *to = static_cast<uint8_t>(operation(*to, *from));
    }
}

}  // namespace

void BytesOr(void* destination, const void* source, int32_t byteCount) {
    Combine(destination, source, byteCount, [](uint64_t a, uint64_t b) { return a | b; });
}

void WordsOr(void* destination, const void* source, int32_t wordCount) {
    BytesOr(destination, source, 2 * wordCount);
}

void WordsAnd(void* destination, const void* source, int32_t wordCount) {
    Combine(destination, source, 2 * wordCount, [](uint64_t a, uint64_t b) { return a & b; });
}

void WordsAndNot(void* destination, const void* source, int32_t wordCount) {
    Combine(destination, source, 2 * wordCount, [](uint64_t a, uint64_t b) { return a & ~b; });
}

void WordsInvert(void* destination, const void* source, int32_t wordCount) {
    Combine(destination, source, 2 * wordCount, [](uint64_t, uint64_t b) { return ~b; });
}

bool WordsIntersect(const void* a, const void* b, int32_t wordCount) {
    const int32_t end = 16 * wordCount;
    for (int64_t first = 0; first < end; first += kChunkBits) {
        if ((ChunkAt(a, first, end) & ChunkAt(b, first, end)) != 0) return true;
    }
    return false;
}

int32_t FindFirstNotAllOnes(const void* longs) {
    int32_t index = 0;
    constexpr int32_t kAllOnes = -1;
    const auto* bytes = static_cast<const uint8_t*>(longs);
    while (LoadInteger<int32_t>(bytes + sizeof(int32_t) * static_cast<size_t>(index)) == kAllOnes)
        ++index;
    return index;
}

int32_t BitmapCountSet(const void* bitmap, int32_t bitCount) {
    int32_t count = 0;
    for (int64_t first = 0; first < bitCount; first += kChunkBits) {
        count += std::popcount(ChunkAt(bitmap, first, bitCount));
    }
    return count;
}

int32_t BitmapListSet(const void* bitmap, int32_t* numbers, int32_t bitCount) {
    int32_t count = 0;
    ForEachSetBit(bitmap, 0, bitCount, [&](int32_t bit) {
        numbers[count++] = bit;
        return true;
    });
    return count;
}

int32_t BitmapFindNthSet(const void* bitmap, int32_t n, int32_t bitCount) {
    if (n < 0) return -1;
    for (int64_t first = 0; first < bitCount; first += kChunkBits) {
        uint64_t bits = ChunkAt(bitmap, first, bitCount);
        if (const int setHere = std::popcount(bits); n >= setHere) {
            n -= setHere;
            continue;
        }
        for (; n > 0; --n) bits &= bits - 1;
        return static_cast<int32_t>(first + std::countr_zero(bits));
    }
    return -1;
}

int32_t BitmapFindNextSet(const void* bitmap, int32_t start, int32_t end) {
    int32_t found = -1;
    ForEachSetBit(bitmap, start, end, [&](int32_t bit) {
        found = bit;
        return false;
    });
    return found;
}

int32_t BitmapNextSetBits(const void* bitmap, int32_t bitCount, int32_t& cursor,
                          std::span<int32_t> numbers) {
    if (numbers.empty()) return 0;
    size_t count = 0;
    ForEachSetBit(bitmap, cursor, bitCount, [&](int32_t bit) {
        numbers[count++] = bit;
        cursor = bit + 1;
        return count < numbers.size();
    });
    return static_cast<int32_t>(count);
}

int32_t LongestClearRun(Handle bitmap) {
    int32_t longest = 0;
    int32_t runStart = 0;
    ForEachSetBit(*bitmap, 0, kAllocationMapBits, [&](int32_t bit) {
        longest = std::max(longest, bit - runStart);
        runStart = bit + 1;
        return true;
    });
    return std::max(longest, kAllocationMapBits - runStart);
}

}  // namespace kz
