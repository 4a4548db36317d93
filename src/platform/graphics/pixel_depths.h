// The depths that a surface's pixels come in, by what a pixel holds (see surface.h).
#pragma once

#include <cstdint>

namespace kz {

constexpr int16_t kBitMapDepth = 1;
// Depths up to this one hold indexes into a colour table.
constexpr int16_t kMostIndexedDepth = 8;
// Five bits a channel.
constexpr int16_t kHighColourDepth = 16;
// A Color to each pixel.
constexpr int16_t kTrueColourDepth = 32;

}  // namespace kz
