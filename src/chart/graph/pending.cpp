// Stand-ins for the graph module's work, which is not written yet.
#include "chart/graph/graph_record.h"
#include "chart/graph/text_tables.h"

namespace kz::chart {

// Graphs keep the data they were read with until the graph module lays out new series.
ResultCode ReplaceGraphData(ChartDocument&, Graph&, TableSeries) {
    return kNotAvailable;
}

// Until the chart types answer, a graph offers nothing to change through the menus.
GraphCapabilitySet GraphCapabilities(ChartDocument&, const Graph&) {
    return {};
}

}  // namespace kz::chart
