// Pie charts (type 6): one slice a category, its size the sum over the series of the category's
// absolute values. Slices can be pulled out by dragging them, the pie turned by a start angle,
// and each slice can carry a value label. The per-series lists of the graph (fills, pens, label
// fills and styles) and the legend are indexed by category here: entry j belongs to slice j.
//
// The type's stored form: the 20-byte block {s32 slot (0), s32 radius (16.16), s16 centre h,
// s16 centre v, s16 start angle, 6 bytes 0} (14 bytes, without the reserved ones, for a graph of
// layout version 0), an s32 length L, then L bytes of the slice table {s16 count, and per slice
// s32 explode, s16 start, s16 arc}, every integer in the writer's byte order.
#pragma once

#include "chart/graph/graph_record.h"
#include "chart/types/pie_geometry.h"

namespace kz::chart {

struct PieChartData : ChartTypeData {
    std::vector<PieSlice> slices;
    Fixed radius = 0;
    int16_t centreH = 0;
    int16_t centreV = 0;
    int16_t startAngle = 0;  // where the first slice begins, 0 to 359
};

void LayoutPieChart(ChartDocument* document, int width, int height, Graph& graph);

// Pulls slice `slice` (from 1; 0 every slice) out by `percent` of the radius. Other arguments
// change nothing. Answers 0.
[[nodiscard]] ResultCode SetPieExplode(ChartDocument* document, int slice, int percent,
                                       Graph& graph);

// The stored form of the pie's data, and back. Reading takes only what the bytes hold: a table
// longer than the bytes, or a count longer than the table, is cut to what is there.
ByteVector PieSaveData(const PieChartData& data, ByteOrder order);
PieChartData PieDataFromStored(ByteSpan stored, ByteOrder order, int32_t version);

}  // namespace kz::chart
