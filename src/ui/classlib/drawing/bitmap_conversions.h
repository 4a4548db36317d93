// The two conversions that turn the bit maps and pixel maps of a colour icon, as the Toolbox
// layer keeps them, into bitmaps that a port copies from.
#pragma once

#include <memory>

#include "platform/graphics/drawing_objects.h"
#include "platform/graphics/surface.h"

namespace kz {

class GdiPort;

// A one-bit bitmap of the bit map's bounds with every bit inverted: set where the bit map is
// clear. Null for a bit map without pixels or area.
std::unique_ptr<GdiBitmap> MakeMaskBitmap(GdiPort& port, const Surface& bitMap);

// The pixel map in the colours of the port's screen. An indexed map is read through a table of
// 256 entries, entry 0 white unless the map's own table gives it; a table that names more
// entries than that, or a row longer than the bitmap's, gives no more than the bitmap holds.
// Null for a pixel map that is neither indexed nor direct, or has no area.
std::unique_ptr<GdiBitmap> PixMapToDib(GdiPort& port, const Surface& pixMap);

}  // namespace kz
