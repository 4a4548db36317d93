// The chart's records as documents store them.
#include <gtest/gtest.h>

#include "chart/document/chart_data_block.h"
#include "chart/document/chart_globals.h"
#include "chart/document/document_stream.h"
#include "chart/document/documents.h"
#include "chart/graph/graph_record.h"
#include "chart/objects/object_stream.h"
#include "chart/objects/objects.h"
#include "platform/byte_io.h"

namespace kz::chart {
namespace {

// A shade is a number, so it turns with the byte order; a pattern is bytes and never does.
TEST(ChartPaints, ShadeTurnsWithTheByteOrderAndPatternsDoNot) {
    ChartPaint shade = ShadePaint(kFullShade, 0x11223300);
    ChartPaint pattern;
    pattern.paintKind = PaintKind::Pattern;
    pattern.pattern = {1, 2, 3, 4, 5, 6, 7, 8};
    for (const ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
        ByteWriter writer(order);
        WritePen(writer, ChartPen{shade, 2048});
        WritePaint(writer, pattern);
        ASSERT_EQ(writer.Size(), kPenSize + kPaintSize);
        const ByteSpan bytes = writer.View();
        const uint8_t highShade = order == ByteOrder::Big ? bytes[6] : bytes[7];
        EXPECT_EQ(highShade, kFullShade >> 8);
        EXPECT_EQ(bytes[kPenSize + 6], 1);
        ByteReader reader(bytes, order);
        const ChartPen pen = ReadPen(reader);
        EXPECT_EQ(pen.paint.Shade(), kFullShade);
        EXPECT_EQ(pen.penWidth, 2048);
        EXPECT_EQ(pen.paint, shade);
        EXPECT_EQ(ReadPaint(reader), pattern);
        EXPECT_TRUE(reader.Ok());
    }
}

}  // namespace
}  // namespace kz::chart
