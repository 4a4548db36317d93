// The colours that the engine draws with unless it is told otherwise. The drawing calls act on the
// current port.
#pragma once

#include <cstdint>

#include "platform/graphics/color.h"
#include "platform/graphics/region.h"

namespace kz {

inline RGBColor DefaultForeColor = kBlackColor;
inline Pattern BackgroundPattern = kWhitePattern;

void RestoreDefaultColors();
// Does nothing unless the program was started with native control colours.
void UseSystemButtonColors();

// With native control colours these erase to the button face and leave the default colours set.
void EraseRectSystemColors(const Rect& rect);
void EraseRgnSystemColors(const Region& region);

// An entry of the user's colour table, which is read once. Black for entry 0 and for one that does
// not exist.
RGBColor GetPaletteColor(int index);

}  // namespace kz
