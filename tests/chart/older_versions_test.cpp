// Documents as older versions wrote them, put together byte by byte from the stored layout.
#include <gtest/gtest.h>

#include "chart/chart_results.h"
#include "chart/document/document_stream.h"
#include "chart/graph/graph_messages.h"
#include "chart/graph/graph_record.h"
#include "foundation/numbers/stored_real.h"
#include "platform/byte_io.h"

namespace kz::chart {
namespace {

constexpr int16_t kOldHeaderLength = 126;

void Real(ByteWriter& out, double value) {
    uint8_t stored[10];
    DoubleToExtendedBE(value, stored);
    out.Bytes(stored);
}

void Shade(ByteWriter& out, uint32_t colour, int16_t shade) {
    out.U8(1);
    out.U8(0);
    out.U32(colour);
    out.I16(shade);
    out.Zeros(6);
}

void NoHandle(ByteWriter& out) {
    out.I32(-1);
}

// The settings block with a few fields set at their offsets, the rest zero.
void Settings(ByteWriter& out) {
    ByteWriter block(out.Order());
    block.Zeros(762);
    block.Patch<int32_t>(15, 0x10000);   // zoom
    block.Patch<int32_t>(69, 7 * 1024);  // page bounds: top
    block.Patch<int32_t>(107, 2048);     // grid step
    block.Patch<int32_t>(751, 2);        // last object number
    block.Patch<uint8_t>(760, 1);        // confirm before closing
    out.I32(762);
    out.Bytes(block.View());
}

void Rectangle(ByteWriter& out) {
    out.I32(64);
    out.U8(5);
    out.U8(0);
    out.U16(0x0003);  // hidden and selected
    out.I32(1);
    out.I32(0);
    for (const int32_t value : {7168, 0, 0, 14336}) out.I32(value);
    out.I16(0);
    Shade(out, 0xFF000000, 10000);
    out.I16(512);
    out.U8(2);
    out.U8(0);
    out.U32(0);
    out.Bytes(std::array<uint8_t, 8>{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55});
    out.I32(0);
}

// A line chart whose header stops before the label steps, as versions 7 and 8 stored it.
void Graph(ByteWriter& out, uint32_t version) {
    out.I32(34);
    out.U8(3);
    out.U8(0);
    out.U16(0);
    out.I32(2);
    out.I32(0);
    for (const int32_t value : {40960, 0, 0, 81920}) out.I32(value);
    out.I16(0);
    out.U32(0);
    out.U8(1);  // a 2D graph
    out.I16(kOldHeaderLength);
    out.U8(4);  // a line chart
    out.Zeros(47);
    Real(out, 2.5);  // the smallest value, at 48
    out.Zeros(kOldHeaderLength - 58);
    out.I16(64);
    out.U8(1);
    out.Zeros(63);
    out.I16(1);  // one legend item
    Shade(out, 0x00FF0000, 10000);
    if (version == 7) out.Zeros(16);
    out.U8(1);
    out.I32(2);
    out.Bytes(AsBytes("Ab"));
    out.I16(0);  // no series fills, pens or series
    out.I16(0);
    out.I16(0);
    out.I16(8);  // categories: two integers
    out.I16(2);
    out.I32(2);
    out.I16(5);
    out.I16(6);
    out.I16(2);  // series names: one text
    out.I16(6);
    out.I32(1);
    out.I32(1);
    out.Bytes(AsBytes("S"));
    out.Zeros(47);  // plot area
    out.I16(0);     // value label fills and styles
    out.I16(0);
    out.Zeros(10);
    NoHandle(out);
    out.Zeros(60 + 72);
    for (int axis = 0; axis < 2; ++axis) {
        out.Zeros(26);
        NoHandle(out);
    }
    for (int axis = 0; axis < 2; ++axis) {
        out.Zeros(30);
        NoHandle(out);
        NoHandle(out);
    }
    NoHandle(out);  // no data of the chart type
}

ByteVector OldDocument(uint32_t version, ByteOrder order) {
    ByteWriter out(order);
    out.U32(0x43544443);
    out.U32(version);
    out.I16(1);
    out.I16(0);
    out.I16(0);
    Settings(out);
    out.I16(0);  // no print record
    out.I16(2);
    Rectangle(out);
    Graph(out, version);
    out.I16(0);  // no publications
    return out.Take();
}

TEST(OlderDocuments, VersionsSevenAndEightRead) {
    const struct {
        uint32_t version;
        ByteOrder order;
    } cases[] = {{7, ByteOrder::Big}, {8, ByteOrder::Little}, {8, ByteOrder::Big}};
    for (const auto& [version, order] : cases) {
        SCOPED_TRACE(version);
        ChartDocument document;
        ASSERT_EQ(ReadDocument(document, OldDocument(version, order)), kNoError);
        EXPECT_EQ(document.stream.fileVersion, version);
        EXPECT_EQ(document.settings.gridStep, 2048);
        EXPECT_EQ(document.settings.pageBounds.top, 7 * 1024);
        EXPECT_EQ(document.settings.lastObjectId, 2);
        EXPECT_EQ(document.settings.confirmClose, 1);
        EXPECT_EQ(HandleBytes(document.printRecord.get()).size(), 120u);
        ASSERT_EQ(document.objectList.Count(), 2);

        const ChartObject& rectangle = *document.objectList.entries[0];
        EXPECT_EQ(rectangle.flags, 0x0001);
        EXPECT_EQ(rectangle.bounds, (DocumentRect{7168, 0, 0, 14336}));
        const auto& shape = rectangle.As<RectangleContent>();
        EXPECT_EQ(shape.pen.penWidth, 512);
        EXPECT_EQ(shape.pen.paint.Shade(), kFullShade);
        EXPECT_EQ(shape.pen.paint.colour, static_cast<int32_t>(0xFF000000));
        EXPECT_EQ(shape.fill.pattern[1], 0x55);

        const chart::Graph& graph = *document.objectList.entries[1]->As<GraphContent>().graph;
        EXPECT_EQ(graph.chartType, 4);
        // Without data of its own the line chart takes its defaults on loading: the range of its
        // (absent) series, and tips that name no series, as a graph of fewer than two.
        EXPECT_EQ(graph.dataMin, 0);
        EXPECT_EQ(graph.labelStep, (std::array<uint8_t, 2>{1, 1}));  // both start at 1
        EXPECT_EQ(graph.autoLabelStep[1], 0);
        TipSettings tips = InitTipSettings();  // a version 1 graph has none stored
        tips.contents &= ~kTipSeriesName;
        EXPECT_EQ(graph.tipSettings, tips);
        ASSERT_EQ(graph.legend.items.size(), 1u);
        EXPECT_EQ(graph.legend.items[0].swatch.colour, 0x00FF0000);
        EXPECT_EQ(*graph.legend.items[0].text, ByteVector({'A', 'b'}));
        EXPECT_EQ(LoadInteger<int16_t>(graph.categories.items.data() + 2), 6);
        EXPECT_EQ(*graph.seriesNames.texts.at(0), ByteVector({'S'}));
    }
}

}  // namespace
}  // namespace kz::chart
