// Stand-ins for what the chart types call before it is built.
#include "chart/types/column_chart.h"

namespace kz::chart {

// The chart's forms run as dialogs through the engine once their conventions are built.
ResultCode RunColumnOptionsDialog(ChartDocument&, Graph&, bool& accepted) {
    accepted = false;
    return kNotAvailable;
}

}  // namespace kz::chart
