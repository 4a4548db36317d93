// The record types and constants of enhanced metafiles that the recorder writes and the player
// reads. Every record starts with its type and its size in bytes, a multiple of four, both 32-bit
// little-endian; the sizes and offsets below count from the record's first byte.
//
//   record              after type and size
//   header              bounds (4 x s32, inclusive), frame (4 x s32), signature, version,
//                       total bytes, record count, handle count (u16), reserved (u16),
//                       description length and offset, palette entries, device size (2 x s32),
//                       device size in millimetres (2 x s32), then description
//   set raster op       mode
//   set text colour     colour (0x00BBGGRR)
//   set back colour     colour
//   set back mode       1 transparent, 2 opaque
//   set text alignment  flags
//   create brush        handle index, style, colour, hatch
//   create mono brush   handle index, usage, bitmap info offset and size, bits offset and size
//   create font         handle index, the logical font (92 bytes)
//   select object       handle index, or a stock object
//   delete object       handle index
//   fill region         bounds, region data size, brush handle index, region data
//   invert region       bounds, region data size, region data
//   select clip         region data size, mode (5 copies; size 0 with it removes the clip),
//                       region data
//   stretch bits        bounds, destination x and y, source x, y, width and height, bitmap info
//                       offset and size, bits offset and size, usage, raster op, destination
//                       width and height, then the bitmap info and the bits
//   text                bounds, graphics mode, x and y scale (floats), reference point,
//                       character count, string offset, options, rectangle, advances offset,
//                       then the characters (UTF-16) and the advances
//   end                 palette entries, palette offset, size again
//
// Metafiles of other programs also hold pens (style, width, colour), rectangles and ellipses
// (a box), polygons and polylines (bounds, count, then points of 16 or 32 bits), a pen position
// and lines, text of 8-bit characters, and the mapping of logical coordinates (mode, window and
// viewport origins and extents); the player reads those too.
//
// Region data: a 32-byte header (its size, 1, the rectangle count, their bytes, the bounds),
// then each rectangle as left, top, right, bottom.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/graphics/drawing_objects.h"

namespace kz::emr {

constexpr uint32_t kHeader = 1;
constexpr uint32_t kPolygon = 3;
constexpr uint32_t kPolyline = 4;
constexpr uint32_t kSetWindowExtent = 9;
constexpr uint32_t kSetWindowOrigin = 10;
constexpr uint32_t kSetViewportExtent = 11;
constexpr uint32_t kSetViewportOrigin = 12;
constexpr uint32_t kEnd = 14;
constexpr uint32_t kSetMapMode = 17;
constexpr uint32_t kMoveTo = 27;
constexpr uint32_t kCreatePen = 38;
constexpr uint32_t kEllipse = 42;
constexpr uint32_t kRectangle = 43;
constexpr uint32_t kLineTo = 54;
constexpr uint32_t kTextBytes = 83;
constexpr uint32_t kPolygon16 = 86;
constexpr uint32_t kPolyline16 = 87;
constexpr uint32_t kSetBackMode = 18;
constexpr uint32_t kSetRasterOp = 20;
constexpr uint32_t kSetTextAlign = 22;
constexpr uint32_t kSetTextColor = 24;
constexpr uint32_t kSetBackColor = 25;
constexpr uint32_t kSelectObject = 37;
constexpr uint32_t kCreateBrush = 39;
constexpr uint32_t kDeleteObject = 40;
constexpr uint32_t kFillRegion = 71;
constexpr uint32_t kInvertRegion = 73;
constexpr uint32_t kSelectClip = 75;
constexpr uint32_t kStretchBits = 81;
constexpr uint32_t kCreateFont = 82;
constexpr uint32_t kText = 84;
constexpr uint32_t kCreateMonoBrush = 93;

constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kVersion = 0x10000;
constexpr uint32_t kHeaderSize = 108;
constexpr uint32_t kLeastHeaderSize = 88;
constexpr uint32_t kEndSize = 20;
// Every record's size is a multiple of this.
constexpr uint32_t kRecordAlignment = 4;
// A rectangle of a region's data: four 32-bit edges. A point: two 16-bit or two 32-bit numbers.
constexpr uint32_t kRegionRectSize = 16;
constexpr uint32_t kSmallPointSize = 4;
constexpr uint32_t kPointSize = 8;

constexpr uint32_t kTransparent = 1;
constexpr uint32_t kOpaque = 2;

// Binary raster operations.
constexpr uint32_t kMaskPen = 9;
constexpr uint32_t kNotXorPen = 10;
constexpr uint32_t kCopyPen = 13;

// Brush styles and hatches.
constexpr uint32_t kSolidBrush = 0;
constexpr uint32_t kHollowBrush = 1;
constexpr uint32_t kHatchedBrush = 2;
constexpr uint32_t kHatchKinds = 6;

// Text alignment: the reference point's place on the text.
constexpr uint32_t kAlignRight = 2;
constexpr uint32_t kAlignCentre = 6;
constexpr uint32_t kAlignHorizontal = 6;
constexpr uint32_t kAlignBottom = 8;
constexpr uint32_t kAlignBaseline = 24;
constexpr uint32_t kAlignVertical = 24;
constexpr uint32_t kOpaqueBox = 2;  // text option: paint the rectangle in the back colour

constexpr uint32_t kRegionCopy = 5;
constexpr uint32_t kRegionHeaderSize = 32;
constexpr uint32_t kRegionRectangles = 1;
constexpr uint32_t kLogFontSize = 92;
constexpr uint32_t kFaceNameLength = 32;
constexpr int32_t kBoldWeight = 700;
constexpr int32_t kLeastBoldWeight = 600;

constexpr uint32_t kBrushIndex = 1;
constexpr uint32_t kFontIndex = 2;
constexpr uint32_t kHandleCount = 3;
constexpr uint32_t kStockObject = 0x80000000;
constexpr uint32_t kStockGuiFont = 0x80000011;
// Stock objects, without the stock bit.
constexpr uint32_t kWhiteBrush = 0;
constexpr uint32_t kLightGreyBrush = 1;
constexpr uint32_t kGreyBrush = 2;
constexpr uint32_t kDarkGreyBrush = 3;
constexpr uint32_t kBlackBrush = 4;
constexpr uint32_t kNullBrush = 5;
constexpr uint32_t kWhitePen = 6;
constexpr uint32_t kBlackPen = 7;
constexpr uint32_t kNullPenObject = 8;
constexpr uint32_t kPenStyleMask = 0xF;
constexpr uint32_t kNullPen = 5;

// Mapping modes: text is one logical unit a pixel; the other two scale by the extents.
constexpr uint32_t kTextMapping = 1;
constexpr uint32_t kIsotropicMapping = 7;
constexpr uint32_t kAnisotropicMapping = 8;

constexpr uint32_t kBitmapInfoSize = 40;
constexpr uint32_t kRgbBits = 0;  // no compression
constexpr uint32_t kDibColours = 0;

// Ternary raster operations of copies.
constexpr uint32_t kSourceCopy = 0x00CC0020;
constexpr uint32_t kSourcePaint = 0x00EE0086;
constexpr uint32_t kSourceInvert = 0x00660046;
constexpr uint32_t kSourceErase = 0x00440328;
constexpr uint32_t kNotSourceCopy = 0x00330008;
constexpr uint32_t kMergePaint = 0x00BB0226;
constexpr uint32_t kNotSourceErase = 0x001100A6;
constexpr uint32_t kSourceAnd = 0x008800C6;

// The reference device of recordings: a screen of 96 pixels an inch, 1024 by 768.
constexpr int32_t kDeviceWidth = 1024;
constexpr int32_t kDeviceHeight = 768;

constexpr uint32_t TernaryOf(SourceRop rop) {
    switch (rop) {
        case SourceRop::Copy: return kSourceCopy;
        case SourceRop::Paint: return kSourcePaint;
        case SourceRop::Invert: return kSourceInvert;
        case SourceRop::Erase: return kSourceErase;
        case SourceRop::NotCopy: return kNotSourceCopy;
        case SourceRop::MergePaint: return kMergePaint;
        case SourceRop::NotErase: return kNotSourceErase;
        case SourceRop::And: return kSourceAnd;
    }
    return kSourceCopy;
}

constexpr std::optional<SourceRop> SourceRopOf(uint32_t ternary) {
    for (const SourceRop rop :
         {SourceRop::Copy, SourceRop::Paint, SourceRop::Invert, SourceRop::Erase,
          SourceRop::NotCopy, SourceRop::MergePaint, SourceRop::NotErase, SourceRop::And}) {
        if (TernaryOf(rop) == ternary) return rop;
    }
    return std::nullopt;
}

constexpr uint32_t BinaryOf(RasterOp op) {
    switch (op) {
        case RasterOp::CopyPen: return kCopyPen;
        case RasterOp::MaskPen: return kMaskPen;
        case RasterOp::NotXorPen: return kNotXorPen;
    }
    return kCopyPen;
}

// Raster operations that the drawing core lacks draw as a copy.
constexpr RasterOp RasterOpOf(uint32_t binary) {
    if (binary == kMaskPen) return RasterOp::MaskPen;
    if (binary == kNotXorPen) return RasterOp::NotXorPen;
    return RasterOp::CopyPen;
}

// 0x00BBGGRR and back.
constexpr uint32_t ColorRefOf(Color color) {
    return uint32_t{BlueOf(color)} << 16 | uint32_t{GreenOf(color)} << 8 | RedOf(color);
}
constexpr Color ColorOfRef(uint32_t colorRef) {
    return MakeColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

}  // namespace kz::emr
