#include "platform/ref32.h"

#include "platform/check.h"

namespace kz::ref32 {

uintptr_t RegionStarts[kRegionCount];

namespace {

// Finds a region's index by open addressing. At most half of the buckets are ever taken.
constexpr int kBucketBits = 12;
constexpr uint32_t kBucketCount = 1u << kBucketBits;
uint16_t Buckets[kBucketCount];
uint32_t RegionsEntered = 1;

uint32_t HomeBucket(uintptr_t regionStart) {
    constexpr uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;
    return static_cast<uint32_t>((regionStart >> kOffsetBits) * kGoldenRatio >> (64 - kBucketBits));
}

uint32_t RegionIndex(uintptr_t regionStart) {
    uint32_t bucket = HomeBucket(regionStart);
    for (; Buckets[bucket] != 0; bucket = (bucket + 1) % kBucketCount) {
        if (RegionStarts[Buckets[bucket]] == regionStart) return Buckets[bucket];
    }
    if (RegionsEntered == kRegionCount) Fatal("the table of 32-bit addresses is full");
    RegionStarts[RegionsEntered] = regionStart;
    Buckets[bucket] = static_cast<uint16_t>(RegionsEntered);
    return RegionsEntered++;
}

}  // namespace

uint32_t Encode(uintptr_t address) {
    const auto offset = static_cast<uint32_t>(address & kOffsetMask);
    const uintptr_t regionStart = address - offset;
    // Nothing is mapped in the first region; it holds null and the small markers.
    if (regionStart == 0) return offset;
    return RegionIndex(regionStart) << kOffsetBits | offset;
}

}  // namespace kz::ref32
