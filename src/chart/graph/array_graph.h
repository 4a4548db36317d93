// The graph of a chart made from arrays (chart/array_chart.h): a new graph of the default chart
// type, its categories the group labels, a series of reals for each series name. Does not yield.
#pragma once

#include "chart/array_chart.h"
#include "chart/document/graph_creation.h"
#include "chart/graph/graph_record.h"

namespace kz::chart {

// Fails with kNotEnoughData for arrays without a group or a series or whose values do not fill
// every group, else with the code of the type's initialisation.
[[nodiscard]] ResultOr<GraphPointer> NewArrayGraph(ChartDocument* document,
                                                   const ArrayChartData& data, const Rect& bounds);

// The arrays as the data of a graph of the default chart type, placed once; empty series and
// categories for arrays that do not fill every group.
GraphFromData GraphDataOfArrays(const ArrayChartData& data);

}  // namespace kz::chart
