// Images drawn as text, one character to a pixel: '#' is black, '.' white and '_' transparent. An
// entry's "colors" give other characters a colour.
#pragma once

#include <optional>
#include <vector>

#include "kzbuild/node.h"
#include "platform/byte_io.h"
#include "platform/graphics/image_resources.h"

namespace kz::build {

constexpr char kTransparentPixel = '_';

struct Pixmap {
    int width = 0;
    int height = 0;
    // Row after row.
    std::string characters;
};

// The rows must be of one length; the second form wants a square of that side.
Pixmap ReadPixmap(const Node& pixels);
Pixmap ReadPixmap(const Node& pixels, int side);

// A square of black and white, as rows of bits: set for black, the leftmost pixel highest.
ByteVector ReadBits(const Node& pixels, int side);

// From the entry's "pixels", "colors" and "scale".
ColorIcon ReadColorImage(const Node& entry);

// "#RRGGBB", or [red, green, blue] with 16 bits each.
RGBColor ReadColor(const Node& color);

}  // namespace kz::build
