// Column charts: every value of every series a bar. The categories take equal slots along the
// category axis, and each slot holds one bar a series, side by side, overlapping, stacked or
// stacked as percentages of the category's total; bars stand up, or lie along a vertical category
// axis when the graph is transposed. With depth offsets each bar is a block with two side faces.
//
// The type's stored block (10 bytes, the document's byte order): s32 slot (0), byte horizontal,
// byte stacking, s16 overlap, s16 gap (percentages 0 to 100).
#pragma once

#include "chart/graph/graph_record.h"
#include "chart/graph/value_scale.h"

namespace kz::chart {

constexpr size_t kColumnBlockSize = 10;

struct ColumnChartData : ChartTypeData {
    // One rectangle for each category and series, category-major: entry (c - 1) x S + (s - 1).
    std::vector<Rect> barRects;
    uint8_t horizontal = 0;
    StackingMode stacking = StackingMode::None;
    int16_t overlap = 0;  // how much of a bar the next bar of its category covers
    int16_t gap = 25;     // of a bar's width, left free between categories
};

// The bar rectangles of the graph as laid out (empty before the first layout).
const std::vector<Rect>& ColumnBars(const Graph& graph);
// The category (from 1) and series (from 1) of the first bar holding the point; 0 and 0 for none.
struct BarHit {
    int category = 0;
    int series = 0;
    Rect rect;
};
BarHit FindBarAt(Point point, const Graph& graph);
// Lays the graph out with a plot of this size.
void LayoutColumnChart(ChartDocument* document, int width, int height, Graph& graph);
void DrawColumnChart(ChartDocument& document, Graph& graph);

}  // namespace kz::chart
