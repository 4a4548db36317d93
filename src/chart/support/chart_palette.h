// The package's palette: the one table of colours that chart windows, the colour palette menus,
// the palette commands of methods and the series of new graphs take when the screen shows more
// than eight colours. Colours are packed as the chart keeps them everywhere, 0xRRGGBB00.
//
// Entry 0 is white and entry 1 black. Entries 2 to 15 are strong colours that stay apart on
// screen and in print, in the order new series take them: the first series takes entry 2, the
// second black, the third entry 3 and so on. Then come the rest of a 6 x 6 x 6 colour cube and 26
// greys, so that a grid of 256 cells is full and no colour appears twice.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace kz::chart {

constexpr int kPackagePaletteSize = 256;
// Fewer colours than this on the screen and the chart takes patterns instead of the palette.
constexpr int kFewestColourScreen = 9;

std::span<const int32_t> PackagePalette();

// Entry `entry` (from 0) of `palette`; nothing past its end or below 0.
std::optional<int32_t> PaletteEntry(std::span<const int32_t> palette, int entry);

// The number of colours a screen of `depth` bits a pixel shows, at most 256 (deeper screens are
// counted as 256, as the palette grids go no further); 2 for a depth of 1 or less.
int16_t ScreenColourCount(int depth);

// The colours of the main screen of the platform layer, counted as above.
int16_t MainScreenColours();

}  // namespace kz::chart
