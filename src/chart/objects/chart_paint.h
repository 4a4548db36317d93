// Pens and paints: how shapes, text frames and the parts of graphs are stroked and filled. Both are
// stored inside object records, graphs and the settings block, so they have a stored layout:
//
//   ChartPaint (14 bytes)  +0 byte paintKind, +1 byte unused, +2 s32 colour 0xRRGGBB00,
//                          +6 eight bytes: the pattern (kind 2), or an s16 shade first (kind 1)
//   ChartPen (16 bytes)    a ChartPaint, then +14 s16 penWidth in document units
//
// A reader of the other byte order converts the colour, the shade of kind 1 and the pen width;
// a pattern is bytes and never converted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kz {
class ByteReader;
class ByteWriter;
}  // namespace kz

namespace kz::chart {

enum class PaintKind : uint8_t { None = 0, Shade = 1, Pattern = 2 };

// Only these two shades are offered; any shade but 0 is drawn as full colour.
constexpr int16_t kEmptyShade = 0;
constexpr int16_t kFullShade = 10000;
// The hairline that new objects get: one pixel at 100 % zoom.
constexpr int16_t kHairlineWidth = 256;

// In queries over several objects: the objects differ. Never stored.
constexpr int32_t kColourDiffers = -3;
constexpr uint8_t kPaintDiffers = 255;

constexpr size_t kPaintSize = 14;
constexpr size_t kPenSize = 16;

using Pattern = std::array<uint8_t, 8>;

struct ChartPaint {
    PaintKind paintKind = PaintKind::None;
    uint8_t unused = 0;
    int32_t colour = 0;  // red << 24 | green << 16 | blue << 8
    Pattern pattern{};   // kind 1 keeps its shade in the first two bytes, in this machine's order

    // The shade of a kind 1 paint.
    int16_t Shade() const;
    void SetShade(int16_t shade);

    friend bool operator==(const ChartPaint&, const ChartPaint&) = default;
};

struct ChartPen {
    ChartPaint paint;
    int16_t penWidth = kHairlineWidth;

    friend bool operator==(const ChartPen&, const ChartPen&) = default;
};

// A shade paint of the given shade and colour, the form defaults take.
ChartPaint ShadePaint(int16_t shade, int32_t colour = 0);

// The stored form, in the reader's or writer's byte order.
ChartPaint ReadPaint(ByteReader& reader);
void WritePaint(ByteWriter& writer, const ChartPaint& paint);
ChartPen ReadPen(ByteReader& reader);
void WritePen(ByteWriter& writer, const ChartPen& pen);

}  // namespace kz::chart
