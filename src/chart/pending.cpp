// Stand-ins for the parts of the chart that are not built yet. Each answers what is true while
// its part is absent: a notice to nobody does nothing, a search finds nothing, and a request for
// real work answers "not available in this engine". Whoever builds a part deletes its entries.
#include "chart/array_chart.h"
#include "chart/chart_results.h"
#include "chart/chart_services.h"
#include "chart/commands/command_handlers.h"
#include "chart/commands/command_operations.h"
#include "chart/dialogs/chart_menu.h"
#include "chart/draw/object_drawing.h"
#include "chart/draw/rotation.h"
#include "chart/draw/shape_drawing.h"

namespace kz::chart {

// The graph creation dialog is not built yet: a new graph cannot be made from the chart menu.
ResultCode NewGraphFromDialog(ChartDocument&, int16_t) {
    return kNotAvailable;
}

}  // namespace kz::chart
