// Between the pixels of a surface of any depth and colours.
#pragma once

#include <span>
#include <vector>

#include "platform/graphics/surface.h"

namespace kz {

// Columns count from the start of the row, not in the surface's coordinates.
uint32_t LoadPixel(const uint8_t* row, int column, int depth);
void StorePixel(uint8_t* row, int column, int depth, uint32_t pixel);

// Whether the colour becomes black where there is only black and white.
constexpr bool IsDark(Color color) {
    return 30 * RedOf(color) + 59 * GreenOf(color) + 11 * BlueOf(color) < 100 * 128;
}

class PixelFormat {
public:
    explicit PixelFormat(const Surface& surface);

    // An index beyond the colour table is black.
    Color ColorOf(uint32_t pixel) const;
    // The pixel of the nearest colour.
    uint32_t PixelFor(Color color);
    void ReadColors(const uint8_t* row, int column, std::span<Color> colors) const;

private:
    struct Match {
        Color color = ~Color{0};
        uint32_t index = 0;
    };

    uint32_t NearestIndex(Color color) const;

    int depth_;
    bool isBitMap_;
    std::shared_ptr<const ColorTable> table_;
    std::vector<Match> matches_;  // a cache of NearestIndex
};

}  // namespace kz
