// Polar charts (type 7): points placed by a distance from the centre and an angle. The series
// come in pairs, the first of each pair the distances and the second the angles in degrees
// (clockwise from 12 o'clock); the value axis runs along the radius and is shown as rings, with
// spokes and angle labels every 30 degrees. The per-series lists are indexed by pair.
//
// The type's stored block (2 bytes): s16 option, kept, copied and exchanged with the options
// messages; nothing draws by it.
#pragma once

#include "chart/graph/graph_record.h"

namespace kz::chart {

constexpr size_t kPolarBlockSize = 2;

struct PolarChartData : ChartTypeData {
    int16_t option = 0;
};

void LayoutPolarChart(ChartDocument* document, int width, int height, Graph& graph);

}  // namespace kz::chart
