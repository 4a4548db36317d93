// The graph that the dialog tests open their forms over: two series over two categories.
#pragma once

#include <string_view>
#include <vector>

#include "chart/document/graph_creation.h"
#include "chart/graph/data_series.h"

namespace kz::test {

// A graph of the type fitted to the view: the series "north" (3, 5) and "south" (4, 1) over the
// categories 1 and 2.
inline chart::GraphFromData TwoSeriesGraphData(chart::ChartType type = chart::ChartType::Column) {
    using namespace chart;
    GraphFromData data;
    data.chartType = static_cast<int>(type);
    data.placement = GraphPlacement::FitView;
    data.series.push_back(SeriesEntry{1, std::nullopt, RealSeries(std::vector<double>{3, 5})});
    data.series.push_back(SeriesEntry{2, std::nullopt, RealSeries(std::vector<double>{4, 1})});
    data.categories = RealSeries(std::vector<double>{1, 2});
    const std::string_view names[] = {"north", "south"};
    data.seriesNames = TextSeries(names);
    return data;
}

}  // namespace kz::test
