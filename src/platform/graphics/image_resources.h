// The stored forms of icons, cursors, patterns and palettes. All are big-endian, in files and in
// resource handles alike, and are read only through these functions. A damaged one gives nothing.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "platform/byte_io.h"
#include "platform/graphics/surface.h"

namespace kz {

// 'cicn'. The three images have the same bounds.
struct ColorIcon {
    Image pixels;  // indexed
    Image mask;    // a bit map: set where the icon is opaque
    Image bitMap;  // the icon in black and white

    const Rect& Bounds() const { return pixels.bounds; }
};

// From rows of colours, where nothing means transparent; the darker colours make up the bit map.
// Fails for more than 256 colours, counting transparent as white.
std::optional<ColorIcon> MakeColorIcon(int width, std::span<const std::optional<Color>> pixels);
std::optional<ColorIcon> DecodeColorIcon(ByteSpan bytes);
ByteVector EncodeColorIcon(const ColorIcon& icon);

// 'SICN' is a row of small icons and 'ICON' one large one: bare bits, row after row.
constexpr int kSmallIconSide = 16;
constexpr int kLargeIconSide = 32;
std::optional<Image> DecodeIconBits(ByteSpan bytes, int side, size_t index = 0);
// The bit map is square, with one of the two sides.
ByteVector EncodeIconBits(const Surface& bitMap);

// 'CURS': 16 x 16, two bytes a row. Under the mask the image is black on white; outside it, set
// bits invert the screen.
struct Cursor {
    std::array<uint8_t, 32> image{};
    std::array<uint8_t, 32> mask{};
    Point hotSpot;

    friend bool operator==(const Cursor&, const Cursor&) = default;
};
static_assert(sizeof(Cursor) == 68);

// From 256 characters, row after row: '#' black, '.' white, '~' inverting, ' ' transparent.
Cursor MakeCursor(std::string_view picture, Point hotSpot);
std::optional<Cursor> DecodeCursor(ByteSpan bytes);
ByteVector EncodeCursor(const Cursor& cursor);

// 'crsr'
struct ColorCursor {
    Cursor plain;  // gives the mask and the hot spot
    Image pixels;
};
std::optional<ColorCursor> DecodeColorCursor(ByteSpan bytes);
ByteVector EncodeColorCursor(const ColorCursor& cursor);

// 'PAT#'
std::optional<std::vector<Pattern>> DecodePatternList(ByteSpan bytes);
ByteVector EncodePatternList(std::span<const Pattern> patterns);

// 'ppat': an indexed tile.
std::optional<Image> DecodePixelPattern(ByteSpan bytes);
ByteVector EncodePixelPattern(const Surface& tile);

// 'pltt'
std::optional<ColorTable> DecodePalette(ByteSpan bytes);
ByteVector EncodePalette(const ColorTable& colors);

// 'clut', which the engine turns to the machine's order as it loads one.
std::optional<ColorTable> DecodeColorTable(ByteSpan bytes, ByteOrder order);
ByteVector EncodeColorTable(const ColorTable& colors);

}  // namespace kz
