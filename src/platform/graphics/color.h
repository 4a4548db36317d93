// Colours, colour tables and 8 x 8 patterns.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace kz {

// 0x00RRGGBB, which is also a pixel of a 32-bit surface.
using Color = uint32_t;

constexpr Color kBlackPixel = 0x000000;
constexpr Color kWhitePixel = 0xFFFFFF;

constexpr Color MakeColor(uint32_t red, uint32_t green, uint32_t blue) {
    return red << 16 | green << 8 | blue;
}
constexpr uint8_t RedOf(Color color) {
    return static_cast<uint8_t>(color >> 16);
}
constexpr uint8_t GreenOf(Color color) {
    return static_cast<uint8_t>(color >> 8);
}
constexpr uint8_t BlueOf(Color color) {
    return static_cast<uint8_t>(color);
}

// A colour as the Toolbox calls take it, with 16 bits to a channel.
struct RGBColor {
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;

    static constexpr RGBColor From(Color color) {
        return {static_cast<uint16_t>(RedOf(color) * 257),
                static_cast<uint16_t>(GreenOf(color) * 257),
                static_cast<uint16_t>(BlueOf(color) * 257)};
    }
    constexpr Color Packed() const { return MakeColor(red >> 8, green >> 8, blue >> 8); }

    friend constexpr bool operator==(const RGBColor&, const RGBColor&) = default;
};

constexpr RGBColor kBlackColor = RGBColor::From(kBlackPixel);
constexpr RGBColor kWhiteColor = RGBColor::From(kWhitePixel);

// Colours by index: what the pixels of an indexed surface mean, or the entries of a palette.
using ColorTable = std::vector<RGBColor>;

// The default table for 1, 2, 4 or 8 bits a pixel. It starts with white and ends with black.
std::shared_ptr<const ColorTable> StandardColorTable(int depth);

// One of the eight colours that have a number of their own.
enum class ClassicColor : int32_t {
    White = 30,
    Black = 33,
    Yellow = 69,
    Magenta = 137,
    Red = 205,
    Cyan = 273,
    Green = 341,
    Blue = 409,
};

// Black for a number that names no colour.
RGBColor ColorOf(ClassicColor color);

// Eight rows from the top, the leftmost pixel in the high bit. Set bits are the foreground.
struct Pattern {
    std::array<uint8_t, 8> rows{};

    friend constexpr bool operator==(const Pattern&, const Pattern&) = default;
};

constexpr Pattern kWhitePattern{};
constexpr Pattern kBlackPattern{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
constexpr Pattern kGrayPattern{{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};
constexpr Pattern kLightGrayPattern{{0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}};
constexpr Pattern kDarkGrayPattern{{0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD}};

}  // namespace kz
