// The data and the work that both sides of the storage benchmark share.
#pragma once

#include <cstdint>
#include <string>

namespace kz::bench {

constexpr int32_t kRecords = 1'000'000;
constexpr int32_t kLookups = 200'000;
constexpr int32_t kRanges = 1'000;
constexpr int32_t kRangeLength = 1'000;
// The peer's; ours is the program's default for the file.
constexpr int32_t kCacheBytes = 64 << 20;
// About a tenth of the amounts lie below it.
constexpr double kScanLimit = 100'000;

// Each multiplier is prime to kRecords, so these scatter the numbers below it without repeating.
inline int32_t Scatter(int32_t i, int64_t multiplier) {
    return static_cast<int32_t>(i * multiplier % kRecords);
}

inline int32_t KeyOf(int32_t record) {
    return Scatter(record, 618'031);
}

inline std::string NameOf(int32_t record) {
    std::string name;
    uint64_t bits = (static_cast<uint64_t>(record) + 1) * 0x9E3779B97F4A7C15;
    for (bits ^= bits >> 31; name.size() < 12; bits /= 26)
        name += static_cast<char>('a' + bits % 26);
    return name;
}

inline double AmountOf(int32_t record) {
    return Scatter(record, 414'217) + 0.25;
}

inline int32_t LookupKey(int32_t i) {
    return Scatter(i, 732'051);
}

inline int32_t RangeStart(int32_t i) {
    return Scatter(i, 236'069) % (kRecords - kRangeLength);
}

// Depends on the order of the values.
inline uint64_t Digest(uint64_t digest, int64_t value) {
    return digest * 31 + static_cast<uint64_t>(value);
}

}  // namespace kz::bench
