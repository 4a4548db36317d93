// Stand-ins for what the chart types call before it is built.
#include "chart/types/column_chart.h"
#include "chart/types/three_d/graph_3d.h"

namespace kz::chart {

// The chart's forms run as dialogs through the engine once their conventions are built.
ResultCode RunColumnOptionsDialog(ChartDocument&, Graph&, bool& accepted) {
    accepted = false;
    return kNotAvailable;
}

ResultCode Run3DOptionsDialog(ChartDocument&, const Chart3DType&, Graph&, bool& accepted) {
    accepted = false;
    return kNotAvailable;
}

}  // namespace kz::chart
