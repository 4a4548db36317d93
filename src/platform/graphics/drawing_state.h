// The settings that drawing depends on, and the five operations that all drawing comes down to.
#pragma once

#include <string_view>

#include "platform/byte_io.h"
#include "platform/graphics/font_names.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/surface.h"

namespace kz {

// How a source meets the destination. The source's ink is its set bits or, in a colour source,
// its dark channels. Pens, text and copies accept the Source and the Pattern modes alike. Colour
// sources keep their own colours, as if the foreground were black and the background white.
enum class TransferMode : int16_t {
    SourceCopy = 0,   // ink becomes the foreground colour, the rest the background colour
    SourceOr = 1,     // ink becomes the foreground colour
    SourceXor = 2,    // ink inverts
    SourceClear = 3,  // ink becomes the background colour
    NotSourceCopy = 4,
    NotSourceOr = 5,
    NotSourceXor = 6,
    NotSourceClear = 7,
    PatternCopy = 8,
    PatternOr = 9,
    PatternXor = 10,
    PatternClear = 11,
    NotPatternCopy = 12,
    NotPatternOr = 13,
    NotPatternXor = 14,
    NotPatternClear = 15,
    Invisible = 23,    // recorded in pictures, never drawn
    Transparent = 36,  // copies all but the pixels of the background colour
};

// The bits of a text face.
using TextFace = uint8_t;
constexpr TextFace kPlainFace = 0;
constexpr TextFace kBoldFace = 1;
constexpr TextFace kItalicFace = 2;
constexpr TextFace kUnderlineFace = 4;
constexpr TextFace kOutlineFace = 8;
constexpr TextFace kShadowFace = 16;
constexpr TextFace kCondensedFace = 32;
constexpr TextFace kExtendedFace = 64;

struct PenState {
    Point location;
    Point size{1, 1};
    TransferMode mode = TransferMode::PatternCopy;
    Pattern pattern = kBlackPattern;
};

struct TextState {
    int16_t font = 0;
    int16_t size = 0;  // the em in pixels; 0 is the size of the system font
    TextFace face = kPlainFace;
    TransferMode mode = TransferMode::SourceOr;
    int32_t spaceExtra = 0;  // added to each space, in 16.16 fixed point
    float stretch = 1;       // of the width alone, as in a picture that is drawn out of shape

    int EmSize() const { return size == 0 ? kSystemFontSize : size < 0 ? -size : size; }
    int SpaceExtraPixels() const { return spaceExtra >> 16; }

    friend bool operator==(const TextState&, const TextState&) = default;
};

struct DrawingState {
    PenState pen;
    TextState text;
    Pattern fillPattern = kBlackPattern;
    Pattern backPattern = kWhitePattern;
    RGBColor foreColor = kBlackColor;
    RGBColor backColor = kWhiteColor;
    Region clip = kEverywhere;
};

enum class DrawingVerb : uint8_t {
    Frame,   // the outline, with the pen
    Paint,   // the interior, with the pen's pattern and mode
    Erase,   // the interior, with the background pattern
    Invert,  // the interior
    Fill,    // the interior, with the fill pattern
};

// Part of a surface on its way to a rectangle, stretched if the sizes differ.
struct BitsTransfer {
    Surface source;
    Rect sourceRect;
    Rect destinationRect;
    TransferMode mode = TransferMode::SourceCopy;
    const Region* mask = nullptr;  // in destination coordinates; null for none
};

// Where drawing goes: pixels, a picture being recorded, a port's procedures, a page.
class DrawingTarget {
public:
    virtual ~DrawingTarget() = default;

    virtual void DrawFigure(const DrawingState& state, DrawingVerb verb, const Figure& figure) = 0;
    // From the pen's location.
    virtual void DrawLine(const DrawingState& state, Point to) = 0;
    // Mac Roman, with the start of the baseline at the pen's location.
    virtual void DrawText(const DrawingState& state, std::string_view text) = 0;
    virtual void DrawBits(const DrawingState& state, const BitsTransfer& transfer) = 0;
    virtual void AddComment(int16_t kind, ByteSpan data) = 0;
};

}  // namespace kz
