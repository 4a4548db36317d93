#include "db/engine/storage/page.h"

#include <array>
#include <bit>

namespace kz::storage {
namespace {

constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15;

// One-to-one in either argument, so a change to a single word always changes its lane.
uint64_t Mix(uint64_t state, uint64_t word) {
    state = (state ^ word) * kMultiplier;
    return state ^ state >> 29;
}

}  // namespace

PageLocation ReadLocation(ByteReader& reader) {
    return {{reader.U32()}, reader.U32()};
}

void WriteLocation(ByteWriter& writer, PageLocation location) {
    writer.U32(location.slot.bits);
    writer.U32(location.checksum);
}

uint32_t Checksum(ByteSpan bytes) {
    // Independent lanes keep the multiplier busy.
    std::array<uint64_t, 8> lanes = {1, 2, 3, 4, 5, 6, 7, 8};
    const uint8_t* next = bytes.data();
    for (size_t rounds = bytes.size() / sizeof lanes; rounds != 0; --rounds) {
#pragma GCC unroll 8
        for (uint64_t& lane : lanes) {
            lane = Mix(lane, LoadInteger<uint64_t>(next));
            next += sizeof lane;
        }
    }
    uint64_t sum = bytes.size();
    for (const uint64_t lane : lanes) sum = Mix(sum, lane);
    for (const uint8_t byte : bytes.last(bytes.size() % sizeof lanes)) sum = Mix(sum, byte);
    return static_cast<uint32_t>(Mix(sum, 0) >> 32);
}

}  // namespace kz::storage
