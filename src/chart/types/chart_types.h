// The handlers of the chart types, one message function each (graph_messages.h gives the
// messages and what every handler must do). `HandlerOfType` finds them by chart type code.
#pragma once

#include "chart/graph/graph_messages.h"

namespace kz::chart {

ResultCode AreaChartHandler(ChartDocument* document, GraphMessage message,
                            const GraphArgument& argument, GraphAnswer* answer, Graph& graph);
ResultCode ColumnChartHandler(ChartDocument* document, GraphMessage message,
                              const GraphArgument& argument, GraphAnswer* answer, Graph& graph);
ResultCode PictureChartHandler(ChartDocument* document, GraphMessage message,
                               const GraphArgument& argument, GraphAnswer* answer, Graph& graph);
// Line charts and point charts (type 5, the lines not drawn).
ResultCode LineChartHandler(ChartDocument* document, GraphMessage message,
                            const GraphArgument& argument, GraphAnswer* answer, Graph& graph);
ResultCode PieChartHandler(ChartDocument* document, GraphMessage message,
                           const GraphArgument& argument, GraphAnswer* answer, Graph& graph);
ResultCode PolarChartHandler(ChartDocument* document, GraphMessage message,
                             const GraphArgument& argument, GraphAnswer* answer, Graph& graph);
// XY charts, and type 80, which becomes XY when the handler takes the graph.
ResultCode XYChartHandler(ChartDocument* document, GraphMessage message,
                          const GraphArgument& argument, GraphAnswer* answer, Graph& graph);
ResultCode Column3DChartHandler(ChartDocument* document, GraphMessage message,
                                const GraphArgument& argument, GraphAnswer* answer, Graph& graph);
ResultCode Line3DChartHandler(ChartDocument* document, GraphMessage message,
                              const GraphArgument& argument, GraphAnswer* answer, Graph& graph);
ResultCode Area3DChartHandler(ChartDocument* document, GraphMessage message,
                              const GraphArgument& argument, GraphAnswer* answer, Graph& graph);
ResultCode Surface3DChartHandler(ChartDocument* document, GraphMessage message,
                                 const GraphArgument& argument, GraphAnswer* answer, Graph& graph);
ResultCode Triangle3DChartHandler(ChartDocument* document, GraphMessage message,
                                  const GraphArgument& argument, GraphAnswer* answer, Graph& graph);
ResultCode Spike3DChartHandler(ChartDocument* document, GraphMessage message,
                               const GraphArgument& argument, GraphAnswer* answer, Graph& graph);

}  // namespace kz::chart
