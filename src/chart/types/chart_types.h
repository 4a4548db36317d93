// The handlers of the chart types, one message function each (graph_messages.h gives the
// messages and what every handler must do). `HandlerOfType` finds them by chart type code.
#pragma once

#include "chart/graph/graph_messages.h"

namespace kz::chart {

// The handlers share one signature, so callers can treat the types alike. The result is
// [[nodiscard]] because a refusal comes back as a code: the column handler, for one, returns
// kGraphNotHandled for a message it does not know. A value that was asked for comes back through
// `answer` instead.
[[nodiscard]] ResultCode AreaChartHandler(ChartDocument* document, GraphMessage message,
                                          const GraphArgument& argument, GraphAnswer* answer,
                                          Graph& graph);
// Accepts a null `document`: a layout then leaves the graph marked dirty, and drawing and hit
// testing do nothing. `answer` may be null too, when no value is wanted. Init and Duplicate attach
// the type's data to the graph; until then, messages other than accepting the type, disposing, and
// asking for the orientation or the save data come back as kGraphNotHandled.
[[nodiscard]] ResultCode ColumnChartHandler(ChartDocument* document, GraphMessage message,
                                            const GraphArgument& argument, GraphAnswer* answer,
                                            Graph& graph);
// The column layout has a branch for picture graphs: where it measures the legend, it looks at the
// graph's type and calls `MeasurePictureLegend` for a picture graph. A change to the layout in
// column_chart.cpp can therefore move picture graphs as well, so look at both types after one.
[[nodiscard]] ResultCode PictureChartHandler(ChartDocument* document, GraphMessage message,
                                             const GraphArgument& argument, GraphAnswer* answer,
                                             Graph& graph);
// Line charts and point charts (type 5, the lines not drawn).
[[nodiscard]] ResultCode LineChartHandler(ChartDocument* document, GraphMessage message,
                                          const GraphArgument& argument, GraphAnswer* answer,
                                          Graph& graph);
[[nodiscard]] ResultCode PieChartHandler(ChartDocument* document, GraphMessage message,
                                         const GraphArgument& argument, GraphAnswer* answer,
                                         Graph& graph);
[[nodiscard]] ResultCode PolarChartHandler(ChartDocument* document, GraphMessage message,
                                           const GraphArgument& argument, GraphAnswer* answer,
                                           Graph& graph);
// XY charts, and type 80, which becomes XY when the handler takes the graph.
[[nodiscard]] ResultCode XYChartHandler(ChartDocument* document, GraphMessage message,
                                        const GraphArgument& argument, GraphAnswer* answer,
                                        Graph& graph);
[[nodiscard]] ResultCode Column3DChartHandler(ChartDocument* document, GraphMessage message,
                                              const GraphArgument& argument, GraphAnswer* answer,
                                              Graph& graph);
[[nodiscard]] ResultCode Line3DChartHandler(ChartDocument* document, GraphMessage message,
                                            const GraphArgument& argument, GraphAnswer* answer,
                                            Graph& graph);
[[nodiscard]] ResultCode Area3DChartHandler(ChartDocument* document, GraphMessage message,
                                            const GraphArgument& argument, GraphAnswer* answer,
                                            Graph& graph);
[[nodiscard]] ResultCode Surface3DChartHandler(ChartDocument* document, GraphMessage message,
                                               const GraphArgument& argument, GraphAnswer* answer,
                                               Graph& graph);
[[nodiscard]] ResultCode Triangle3DChartHandler(ChartDocument* document, GraphMessage message,
                                                const GraphArgument& argument, GraphAnswer* answer,
                                                Graph& graph);
[[nodiscard]] ResultCode Spike3DChartHandler(ChartDocument* document, GraphMessage message,
                                             const GraphArgument& argument, GraphAnswer* answer,
                                             Graph& graph);

}  // namespace kz::chart
