/*
 * Packs a shade into a paint's pattern bytes and moves paints and pens to and from their stored
 * form. In memory the shade is in this machine's order; only the read and write functions deal
 * with the stream's order. A pen is its paint followed by the width, so the pen functions build on
 * the paint ones.
 */
#include "chart/objects/chart_paint.h"

#include "platform/byte_io.h"

namespace kz::chart {

int16_t ChartPaint::Shade() const {
    return LoadInteger<int16_t>(pattern.data());
}

void ChartPaint::SetShade(int16_t shade) {
    // Clearing first zeroes the six bytes behind the shade, so leftovers of an old pattern cannot
    // make two equal shades compare or store differently.
    pattern = {};
    StoreInteger(pattern.data(), shade);
}

ChartPaint ShadePaint(int16_t shade, int32_t colour) {
    ChartPaint paint;
    paint.paintKind = PaintKind::Shade;
    paint.colour = colour;
    paint.SetShade(shade);
    return paint;
}

// Kind 1 keeps a number in its first two pattern bytes, which the reader's order governs; the
// other kinds keep bytes, and an unknown kind is kept as bytes too.
ChartPaint ReadPaint(ByteReader& reader) {
    ChartPaint paint;
    paint.paintKind = static_cast<PaintKind>(reader.U8());
    paint.unused = reader.U8();
    paint.colour = reader.I32();
    const ByteSpan pattern = reader.Bytes(paint.pattern.size());
    // Without pattern bytes the paint keeps its zero pattern, and the shade is not converted.
    if (pattern.empty()) return paint;
    std::copy(pattern.begin(), pattern.end(), paint.pattern.begin());
    if (paint.paintKind == PaintKind::Shade) {
        // Takes the shade from the raw bytes, not the copy, and stores it in this machine's order,
        // which Shade() expects. The other six bytes stay as copied.
        StoreInteger(paint.pattern.data(), LoadInteger<int16_t>(pattern.data(), reader.Order()));
    }
    return paint;
}

void WritePaint(ByteWriter& writer, const ChartPaint& paint) {
    writer.U8(static_cast<uint8_t>(paint.paintKind));
    writer.U8(paint.unused);
    writer.I32(paint.colour);
    if (paint.paintKind != PaintKind::Shade) {
        writer.Bytes(paint.pattern);
        return;
    }
    writer.I16(paint.Shade());
    // The shade covered bytes 0 and 1; these six complete the 14: 1 + 1 + 4 + 2 + 6.
    writer.Bytes(ByteSpan(paint.pattern).subspan(sizeof(int16_t)));
}

ChartPen ReadPen(ByteReader& reader) {
    ChartPen pen;
    pen.paint = ReadPaint(reader);
    pen.penWidth = reader.I16();
    return pen;
}

void WritePen(ByteWriter& writer, const ChartPen& pen) {
    WritePaint(writer, pen.paint);
    writer.I16(pen.penWidth);
}

}  // namespace kz::chart
