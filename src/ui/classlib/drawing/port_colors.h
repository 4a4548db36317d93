// Conversions between the port's Windows colours and patterns and the pixels and patterns of the
// drawing core, and the system families that change how the port draws.
#pragma once

#include "foundation/classlib/standard_colors.h"
#include "platform/graphics/color.h"
#include "ui/classlib/drawing/gdi_port.h"

namespace kz {

// 0x00BBGGRR to a pixel; the palette flag and the high byte are dropped.
constexpr Color ToPixel(WindowsColor color) {
    return MakeColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

constexpr WindowsColor ToWindowsColor(Color pixel) {
    return static_cast<WindowsColor>(BlueOf(pixel)) << 16 |
           static_cast<WindowsColor>(GreenOf(pixel)) << 8 | RedOf(pixel);
}

// The port keeps column c in bit c; the core keeps the leftmost pixel in the high bit.
constexpr Pattern ToPattern(const PortPattern& bits) {
    Pattern pattern;
    for (size_t row = 0; row < bits.size(); ++row) {
        uint8_t reversed = 0;
        for (int column = 0; column < 8; ++column) {
            if ((bits[row] >> column & 1) != 0) reversed |= static_cast<uint8_t>(0x80 >> column);
        }
        pattern.rows[row] = reversed;
    }
    return pattern;
}

// The other way: a pattern of the core, such as a 'PAT#' resource holds, in the port's order.
constexpr PortPattern ToPortPattern(const Pattern& pattern) {
    PortPattern bits{};
    for (size_t row = 0; row < bits.size(); ++row) {
        for (int column = 0; column < 8; ++column) {
            if ((pattern.rows[row] & 0x80 >> column) != 0)
                bits[row] |= static_cast<uint8_t>(1 << column);
        }
    }
    return bits;
}

// The NT family draws patterned pens as brushes; the other family dots them pixel by pixel and
// gives every line its last pixel.
bool IsNtFamily();
bool IsWindows95Family();

}  // namespace kz
