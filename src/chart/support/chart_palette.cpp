#include "chart/support/chart_palette.h"

#include <array>

#include "platform/toolbox/drawing/screen.h"

namespace kz::chart {
namespace {

constexpr int kLargestScreenColours = 256;
constexpr int kDeepestCountedDepth = 8;

constexpr int32_t Packed(uint32_t rgb) {
    return static_cast<int32_t>(rgb << 8);
}

// White, black, then the series colours in the order new series take them.
constexpr std::array<uint32_t, 16> kNamedColours{
    0xFFFFFF,  // white
    0x000000,  // black
    0x1F6FD0,  // blue
    0xE0402A,  // red
    0x2A9D4A,  // green
    0xF0A020,  // orange
    0x7A4CC4,  // violet
    0x17A2B8,  // teal
    0xD4458C,  // pink
    0x8B5A2B,  // brown
    0x7F7F7F,  // grey
    0xA0C838,  // lime
    0x0E3A80,  // navy
    0xA01C2C,  // crimson
    0x60B8F0,  // sky
    0xF5D033,  // yellow
};

constexpr int kCubeSide = 6;
constexpr uint32_t kCubeStep = 0x33;
constexpr int kGreys = 26;

constexpr std::array<int32_t, kPackagePaletteSize> MakePalette() {
    std::array<int32_t, kPackagePaletteSize> palette{};
    size_t at = 0;
    for (const uint32_t colour : kNamedColours) palette[at++] = Packed(colour);
    for (uint32_t red = 0; red < kCubeSide; ++red) {
        for (uint32_t green = 0; green < kCubeSide; ++green) {
            for (uint32_t blue = 0; blue < kCubeSide; ++blue) {
                const uint32_t colour =
                    (red * kCubeStep) << 16 | (green * kCubeStep) << 8 | blue * kCubeStep;
                if (colour != kNamedColours[0] && colour != kNamedColours[1]) {
                    palette[at++] = Packed(colour);
                }
            }
        }
    }
    // Light to dark, between white and black; none falls on a level of the cube.
    for (uint32_t grey = 0; grey < kGreys; ++grey) {
        const uint32_t level = 0xFF * (kGreys - grey) / (kGreys + 1);
        palette[at++] = Packed(level << 16 | level << 8 | level);
    }
    return palette;
}

constexpr std::array<int32_t, kPackagePaletteSize> kPalette = MakePalette();
// The cube's white and black corners are the palette's first two entries.
static_assert(kNamedColours.size() + kCubeSide * kCubeSide * kCubeSide - 2 + kGreys ==
              kPackagePaletteSize);

}  // namespace

std::span<const int32_t> PackagePalette() {
    return kPalette;
}

std::optional<int32_t> PaletteEntry(std::span<const int32_t> palette, int entry) {
    if (entry < 0 || static_cast<size_t>(entry) >= palette.size()) return std::nullopt;
    return palette[static_cast<size_t>(entry)];
}

int16_t ScreenColourCount(int depth) {
    if (depth <= 1) return 2;
    if (depth >= kDeepestCountedDepth) return kLargestScreenColours;
    return static_cast<int16_t>(1 << depth);
}

int16_t MainScreenColours() {
    const ScreenDevice* main = toolbox::GetDeviceList();
    return ScreenColourCount(main != nullptr ? main->depth : 1);
}

}  // namespace kz::chart
