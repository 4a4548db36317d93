// The sets of the character tables and entry filters. Member n is in byte size - 1 - n / 8 at
// mask 1 << (n % 8). Members outside the set are ignored.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace kz {

using PackedSet = std::array<uint8_t, 32>;

void PSetMakeEmpty(std::span<uint8_t> set);
void PSetMakeFull(std::span<uint8_t> set);
void PSetInclude(std::span<uint8_t> set, int member);
void PSetIncludeRange(std::span<uint8_t> set, int first, int last);
void PSetExclude(std::span<uint8_t> set, int member);
bool PSetContains(std::span<const uint8_t> set, int member);

}  // namespace kz
