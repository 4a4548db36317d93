/*
 * Turns chart arrays, a flat list of values with group labels and series names, into the data
 * series a graph is built from. Both entry points make the same check and the same conversions;
 * one returns the data alone and the other passes it on to NewGraph. Groups become the categories,
 * and each series name gets its own series of reals.
 */
#include "chart/graph/array_graph.h"

#include <string_view>

#include "chart/graph/data_series.h"
#include "chart/graph/graph_messages.h"
#include "chart/graph/new_graph.h"

namespace kz::chart {
namespace {

DataSeries TextsOf(const std::vector<std::string>& texts) {
    // The views point into the caller's strings, so those must stay unchanged while the series is
    // made.
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    return TextSeries(views);
}

// Series k takes the k-th value of each group.
SeriesList SeriesOf(const ArrayChartData& data) {
    const size_t seriesCount = data.seriesNames.size();
    SeriesList list;
    for (size_t series = 0; series < seriesCount; ++series) {
        std::vector<double> values;
        for (size_t group = 0; group < data.groupLabels.size(); ++group) {
            // Values lie group after group. With 3 series, the value of group 1 and series 2, both
            // counted from 0, is at 1 * 3 + 2 = 5. The completeness check made by the callers is
            // what keeps this index in range.
            values.push_back(data.values[group * seriesCount + series]);
        }
        list.push_back(SeriesEntry{0, {}, RealSeries(values)});
    }
    return list;
}

}  // namespace

GraphFromData GraphDataOfArrays(const ArrayChartData& data) {
    GraphFromData graph;
    // Arrays that fail the check give an empty graph without an error, whereas NewArrayGraph
    // reports kNotEnoughData for the same input.
    if (data.groupLabels.empty() || data.seriesNames.empty() || !data.IsComplete()) return graph;
    graph.series = SeriesOf(data);
    graph.categories = TextsOf(data.groupLabels);
    graph.seriesNames = TextsOf(data.seriesNames);
    return graph;
}

ResultOr<GraphPointer> NewArrayGraph(ChartDocument* document, const ArrayChartData& data,
                                     const Rect& bounds) {
    if (data.groupLabels.empty() || data.seriesNames.empty() || !data.IsComplete()) {
        return Failure{kNotEnoughData};
    }
    SeriesList series = SeriesOf(data);
    DataSeries categories = TextsOf(data.groupLabels);
    DataSeries names = TextsOf(data.seriesNames);
    NewGraphRequest request;
    request.bounds = bounds;
    return NewGraph(document, request, series, categories, names);
}

}  // namespace kz::chart
