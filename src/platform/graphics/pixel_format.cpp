/*
 * Moves pixels in and out of packed rows and translates them to and from colours. LoadPixel and
 * StorePixel know only where the bits lie; PixelFormat gives them meaning, by the depth and colour
 * table taken from its surface. Pixel to colour is a lookup, but colour to index is a search whose
 * answers are cached and never dropped, so a format holds only while its table keeps its colours.
 */
#include "platform/graphics/pixel_format.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/byte_order.h"

namespace kz {
namespace {

constexpr size_t kMatchCacheSize = 251;

// Where a pixel of up to 8 bits lies in its byte.
int ShiftOf(int column, int depth) {
    // The leftmost pixel has the highest bits: at depth 2, column 5 begins 10 % 8 = 2 bits into
    // its byte, so its shift is 8 - 2 - 2 = 4.
    return 8 - depth - column * depth % 8;
}

constexpr uint32_t WidenFiveBits(uint32_t channel) {
    // Repeating the top bits at the bottom fills the range: 31 becomes 248 | 7 = 255.
    return (channel & 31) << 3 | (channel & 31) >> 2;
}

int Distance(Color a, Color b) {
    const int red = RedOf(a) - RedOf(b);
    const int green = GreenOf(a) - GreenOf(b);
    const int blue = BlueOf(a) - BlueOf(b);
    return red * red + green * green + blue * blue;
}

}  // namespace

uint32_t LoadPixel(const uint8_t* row, int column, int depth) {
    const uint8_t* place = row + column * depth / 8;
    if (depth == 32) return LoadInteger<uint32_t>(place);
    if (depth == 16) return LoadInteger<uint16_t>(place);
    return *place >> ShiftOf(column, depth) & ((1u << depth) - 1);
}

void StorePixel(uint8_t* row, int column, int depth, uint32_t pixel) {
    uint8_t* place = row + column * depth / 8;
    if (depth == 32) return StoreInteger(place, pixel);
    if (depth == 16) return StoreInteger(place, static_cast<uint16_t>(pixel));
    const int shift = ShiftOf(column, depth);
    const uint32_t mask = ((1u << depth) - 1) << shift;
    *place = static_cast<uint8_t>((*place & ~mask) | (pixel << shift & mask));
}

PixelFormat::PixelFormat(const Surface& surface)
    : depth_(surface.depth), isBitMap_(surface.IsBitMap()), table_(surface.Colors()) {}

Color PixelFormat::ColorOf(uint32_t pixel) const {
    if (depth_ == 32) return pixel & kWhitePixel;
    if (depth_ == 16) {
        return MakeColor(WidenFiveBits(pixel >> 10), WidenFiveBits(pixel >> 5),
                         WidenFiveBits(pixel));
    }
    return pixel < table_->size() ? (*table_)[pixel].Packed() : kBlackPixel;
}

uint32_t PixelFormat::PixelFor(Color color) {
    if (depth_ == 32) return color;
    if (depth_ == 16)
        return RedOf(color) >> 3 << 10 | GreenOf(color) >> 3 << 5 | BlueOf(color) >> 3;
    if (isBitMap_) return IsDark(color);
    matches_.resize(kMatchCacheSize);
    Match& match = matches_[color % kMatchCacheSize];
    // Colours equal modulo 251 evict each other. A fresh slot holds ~0, which no colour with a
    // clear top byte matches.
    if (match.color != color) match = {color, NearestIndex(color)};
    return match.index;
}

uint32_t PixelFormat::NearestIndex(Color color) const {
    // Entries that the depth cannot number are left out. Among equally near colours the lowest
    // index wins; an empty table gives 0.
    const size_t count = std::min(table_->size(), size_t{1} << depth_);
    uint32_t nearest = 0;
    int least = INT_MAX;
    for (uint32_t index = 0; index < count && least > 0; ++index) {
        const int distance = Distance((*table_)[index].Packed(), color);
        if (distance >= least) continue;
        least = distance;
        nearest = index;
    }
    return nearest;
}

void PixelFormat::ReadColors(const uint8_t* row, int column, std::span<Color> colors) const {
    if (depth_ == 32) {
        std::memcpy(colors.data(), row + column * sizeof(Color), colors.size_bytes());
        for (Color& color : colors) color &= kWhitePixel;
        return;
    }
    for (Color& color : colors) color = ColorOf(LoadPixel(row, column++, depth_));
}

}  // namespace kz
