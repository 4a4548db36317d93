// Small drawing services that windows, forms and dialogs share.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/graphics/color.h"
#include "platform/handle.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/palettes.h"

namespace kz {

// Makes a port current until the scope ends.
using PortSaver = ScopedPort;

void SetBlackOnWhite();

// Scales smoothly, and purges no cache meanwhile: the picture may belong to a cached record.
void DrawPictureInRect(Handle picture, const Rect& rect);

// A long is 0x00RRGGBB.
constexpr Color RgbColorToLong(const RGBColor& color) {
    return color.Packed();
}
constexpr RGBColor LongToRgbColor(Color color) {
    return RGBColor::From(color);
}

// The colours that forms refer to by number; null when the resource is missing.
const Palette& GetPaletteResource();
// The last entry for an index outside the palette; black without a palette.
Color PaletteEntryColor(int index);

}  // namespace kz
