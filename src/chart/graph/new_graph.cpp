/*
 * Builds a graph record from a request and the caller's series, categories and series names.
 * NewGraph fills the fields that flat and 3D graphs share, sets up the axes for one or the other,
 * and then sends the chart type its init message through GraphDispatch. The small paint and pen
 * functions supply the defaults that the legend and the flat axes start from. The data moves into
 * the graph before that message is sent and moves back to the caller if it fails.
 */
#include "chart/graph/new_graph.h"

#include "chart/graph/graph_messages.h"

namespace kz::chart {

ChartPaint DefaultSeriesPaint() {
    return ShadePaint(kFullShade, 0);
}

ChartPaint EmptyPaint() {
    return ShadePaint(kEmptyShade, 0);
}

ChartPen DefaultSeriesPen() {
    return {DefaultSeriesPaint(), kHairlineWidth};
}

// Starts from a fresh GraphLegend, so nothing of an earlier legend survives in the fields not set
// here.
void InitLegend(GraphLegend& legend) {
    legend = GraphLegend{};
    legend.pen = DefaultSeriesPen();
    legend.fill = EmptyPaint();
}

void Init2DAxes(Graph& graph) {
    graph.depthH = 0;
    graph.depthV = 0;
    graph.plotPen = DefaultSeriesPen();
    graph.plotFill = EmptyPaint();
    graph.labelPlacement = 0;
    graph.labelContent = 0;
    graph.labelOption = 0;
    graph.labelFormat = {};
    for (const int axis : {kCategoryAxis, kValueAxis}) {
        const size_t at = static_cast<size_t>(axis);
        graph.axes[at] = GraphAxis{.tickStyleA = 0, .tickStyleB = 3, .pen = DefaultSeriesPen()};
        graph.grids[at] = GraphGrid{.showA = 0,
                                    .penA = DefaultSeriesPen(),
                                    .showB = static_cast<uint8_t>(axis == kValueAxis ? 1 : 0),
                                    .penB = DefaultSeriesPen()};
        graph.axisLabels[at] = AxisLabels{};
        // The title starts as a copy of the axis labels, so those have to be reset first.
        graph.axisTitles[at] = AxisTitle{graph.axisLabels[at], std::nullopt};
        graph.axisTitles[at].labels.placement = 0;
    }
    graph.labelFills.clear();
    graph.labelStyles.clear();
}

ResultOr<GraphPointer> NewGraph(ChartDocument* document, const NewGraphRequest& request,
                                SeriesList& series, DataSeries& categories,
                                DataSeries& seriesNames) {
    GraphPointer graph(new Graph);
    graph->chartType = static_cast<int8_t>(request.chartType);
    graph->dirty = 1;
    graph->is2D = IsFlatChartType(request.chartType) ? 1 : 0;
    graph->layoutFlag = static_cast<uint8_t>(request.placement);
    graph->bounds = request.bounds;
    graph->labelStep = {1, 1};
    graph->autoLabelStep = {0, 0};
    graph->tipSettings = InitTipSettings();
    InitLegend(graph->legend);
    // Has to be worked out before the series are moved into the graph a few lines below.
    graph->valueKind = GraphValueKindFor(series);
    graph->hasSeriesColumn = request.sourceArgs[2] != 0 ? 1 : 0;
    graph->sourceArgs = request.sourceArgs;
    graph->seriesList = std::move(series);
    graph->categories = std::move(categories);
    graph->seriesNames = std::move(seriesNames);
    if (graph->is2D == 1) {
        Init2DAxes(*graph);
    } else {
        Init3DAxes(document, *graph);
    }
    const SavedTypeBlock none;
    const ResultCode code =
        GraphDispatch(document, GraphMsgInit, GraphArgument{&none}, nullptr, *graph);
    if (code != kNoError) {
        // All three are moved out before the graph is disposed of, or the caller's data would go
        // with it.
        series = std::move(graph->seriesList);
        categories = std::move(graph->categories);
        seriesNames = std::move(graph->seriesNames);
        DisposeGraph(document, graph);
        return {Failure{code}};
    }
    GraphDataChanged(document, *graph);
    SetGraphBounds(document, request.bounds, *graph);
    return graph;
}

}  // namespace kz::chart
