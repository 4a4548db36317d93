// Making a graph: the record with every default its chart type starts from, then the type's own
// initialisation. A new flat graph shows the value axis's major grid and no other, 9-point axis
// labels in the application font, no titles, no value labels and no legend.
#pragma once

#include "chart/graph/graph_record.h"

namespace kz::chart {

enum class GraphPlacement : uint8_t { Once = 1, FitView = 2, FitPage = 3 };

struct NewGraphRequest {
    int chartType = 2;
    GraphPlacement placement = GraphPlacement::Once;
    Rect bounds;
    std::array<int16_t, 4> sourceArgs{};
};
// Takes the data when it succeeds; when the type's initialisation fails its code is answered and
// the data is given back untouched.
[[nodiscard]] ResultOr<GraphPointer> NewGraph(ChartDocument* document,
                                              const NewGraphRequest& request, SeriesList& series,
                                              DataSeries& categories, DataSeries& seriesNames);
void InitLegend(GraphLegend& legend);
void Init2DAxes(Graph& graph);
// A solid black hairline pen's paint, and the empty paint.
ChartPaint DefaultSeriesPaint();
ChartPaint EmptyPaint();
ChartPen DefaultSeriesPen();

}  // namespace kz::chart
