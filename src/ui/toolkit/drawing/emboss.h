// The embossed look of disabled areas, small one-bit icons, and drawing routed through the looks
// on behalf of the toolkit and the forms.
#pragma once

#include "platform/geometry.h"
#include "platform/graphics/color.h"
#include "platform/handle.h"
#include "ui/toolkit/looks/look_message.h"

namespace kz {

// Redraws what the area shows as a shape with a white edge below and to the right, on a ground.
// While the running process shows a form, its look chooses both colours (its shade -3 for the
// shape, its automatic background for the ground); elsewhere they are the shadow and face colours.
// Nothing in a port that records a picture, has drawing procedures of its own or prints, and
// nothing outside the port. Does nothing when memory is short.
void EmbossRect(const Rect& rect);

struct EmbossColours {
    RGBColor ground;
    RGBColor shape;
};
// What EmbossRect paints with for a form drawn in that look; face and shadow for null.
EmbossColours EmbossColoursFor(LookDrawer look);

enum class IconCorner : bool { BottomRight, TopLeft };
// Image `index` of the 'SICN' list, its set bits in the foreground colour. Nothing when missing.
void DrawSmallIcon(int id, int index, Point corner, IconCorner which);

// Frames, rings and separator lines look the same in every look, so look 3 draws them for the
// engine's own items.
void DrawThroughThirdLook(LookPart part, const Rect& rect, int16_t variant, uint8_t flags,
                          uint8_t kind, int32_t foreColour, int32_t backColour);
// A part drawn by look 3 with automatic colours and no flags, then black on white.
void DrawLookPart(const Rect& rect, LookPart part, int16_t variant);
// Fills the message to draw a framed box: a thermometer with its range, enabled.
void InitLookDrawMessage(const Rect& rect, LookMessage& message);
// The look's background in the rectangle; look 1 while printing, the current look for null.
int16_t PaintLookBackground(const Rect& rect, LookDrawer drawer);

// A 16 x 16 grid of the palette's 256 colours; a cell size of 0 means cells of 8 with gaps of 2.
[[nodiscard]] Handle MakePalettePicture(int cellSize, int gap);

}  // namespace kz
