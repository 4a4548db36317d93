// The pens and brushes that a device context draws with, the colours and the raster operation it
// holds, and the painting of an area with a brush. A pen is a brush of a width; a brush is one
// colour, a two-colour pattern that takes the context's text and background colours, or hatch
// lines in a colour of their own over the context's background.
//
// Raster operations are exact on 32-bit surfaces: the pen meets each pixel bit by bit. On indexed
// surfaces they come down to the nearest transfer mode (copy, or, exclusive or).
#pragma once

#include <string_view>

#include "platform/graphics/color.h"
#include "platform/graphics/drawing_state.h"
#include "platform/graphics/region.h"
#include "platform/graphics/surface.h"

namespace kz {

class DeviceContext;
class Font;

// How the pen's pixel P meets the destination D.
enum class RasterOp : uint8_t {
    CopyPen,    // P
    MaskPen,    // D and P
    NotXorPen,  // not (D xor P)
};

struct GdiBrush {
    enum class Kind : uint8_t {
        Hollow,   // paints nothing
        Solid,    // `color`
        Pattern,  // set bits in the context's text colour, clear bits in its background colour
        Hatch,    // set bits in `color`, clear bits in the background colour when it is opaque
    };
    Kind kind = Kind::Hollow;
    Color color = kBlackPixel;
    Pattern pattern = kBlackPattern;  // the leftmost pixel in the high bit
};

struct GdiPen {
    GdiBrush brush;
    int width = 1;  // pixels; 0 draws one pixel wide
};

// A bitmap that a context copies from, with pixels of its own. Its bounds start at (0, 0).
struct GdiBitmap {
    Image image;
};

// The stock objects.
const GdiBrush& HollowBrush();
const GdiBrush& WhiteBrush();
const GdiPen& HollowPen();
// The greys that a scaled port uses for the light, half and dark grey patterns.
constexpr Color kStockLightGrey = 0xC0C0C0;
constexpr Color kStockGrey = 0x808080;
constexpr Color kStockDarkGrey = 0x404040;

// How a copied source pixel S meets the destination D.
enum class SourceRop : uint8_t {
    Copy,        // S
    Paint,       // S or D
    Invert,      // S xor D
    Erase,       // S and not D
    NotCopy,     // not S
    MergePaint,  // not S or D
    NotErase,    // not (S or D)
    And,         // S and D
};

// What a copy mode of the core comes closest to, for surfaces that are not direct colour and for
// pictures.
TransferMode NearestTransferMode(SourceRop rop);

// Copies `from` of the source to `to` on the context, pixel by pixel, stretching by dropping or
// repeating pixels when the sizes differ. The set bits of a bit map source take `fore`, its clear
// bits `back`.
void BlitWithRop(DeviceContext& destination, const Surface& source, const Rect& from,
                 const Rect& to, SourceRop rop, Color fore, Color back);

// Paints `area` (device coordinates, within what the context lets drawing reach) with the brush
// under the context's colours and raster operation.
void PaintWithBrush(DeviceContext& context, const Region& area, const GdiBrush& brush);

// Inverts every pixel of `area` that drawing reaches.
void InvertWithContext(DeviceContext& context, const Region& area);

// Draws the characters with the start of their baseline at `baseline`, in the context's text
// colour, on its back colour when that is opaque, within `clip` if given. `face` names the font
// as the engine knows it, for a recorder. Answers the width.
int DrawTextWithContext(DeviceContext& context, Font& font, std::string_view face,
                        std::u32string_view text, Point baseline, const Region* clip = nullptr);

// After drawing that went to the context's pixels by other means, records the pixels of `area`
// as they now are, so that a recording shows them too. Nothing without a recorder.
void RecordDrawnPixels(DeviceContext& context, const Region& area);

}  // namespace kz
