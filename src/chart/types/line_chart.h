// Line charts (type 4: each series a line through its points, with markers or as a ribbon with
// depth) and point charts (type 5: the markers alone). Categories take equal slots along the
// category axis and each point sits in the middle of its slot (line_geometry.h).
//
// The type's stored block (8 bytes): s32 slot (0), byte horizontal, byte stacked, byte
// showMarkers, byte 0. The slot stands for the point table, which is rebuilt at every layout.
#pragma once

#include "chart/graph/graph_record.h"

namespace kz::chart {

constexpr size_t kLineBlockSize = 8;

struct LineChartData : ChartTypeData {
    // The 8 x 8 square of every point, category-major (line_geometry.h); none before a layout.
    std::vector<Rect> pointRects;
    uint8_t horizontal = 0;  // categories up the side
    uint8_t stacked = 0;
    uint8_t showMarkers = 1;
};

// Lays the graph out with a plot of this size.
void LayoutLineChart(ChartDocument* document, int width, int height, Graph& graph);

}  // namespace kz::chart
