// Area charts (type 1): each series a filled polygon between the category axis and the line
// through its values, the categories on the ticks from one end of the axis to the other. Series
// lie one behind the other, each moved back by the depth offsets, or are stacked into bands,
// plainly or as percentages of their category's total (area_geometry.h). An area graph needs at
// least two categories and has no value labels and no tips.
//
// The type's stored block (2 bytes): byte horizontal, byte stacking.
#pragma once

#include "chart/graph/graph_record.h"
#include "chart/types/area_geometry.h"

namespace kz::chart {

constexpr size_t kAreaBlockSize = 2;

struct AreaChartData : ChartTypeData {
    uint8_t horizontal = 0;  // categories up the side
    AreaStacking stacking = AreaStacking::Layers;
};

void LayoutAreaChart(ChartDocument* document, int width, int height, Graph& graph);
// The frame of everything the graph draws, the legend's place with it, as laid out.
void AreaFrame(ChartDocument* document, Graph& graph);

}  // namespace kz::chart
