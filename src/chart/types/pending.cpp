// Stand-ins for what the chart types call before it is built.
#include "chart/types/three_d/graph_3d.h"

namespace kz::chart {

ResultCode Run3DOptionsDialog(ChartDocument&, const Chart3DType&, Graph&, bool& accepted) {
    accepted = false;
    return kNotAvailable;
}

}  // namespace kz::chart
