// The chart menu and its submenus act on the one selected graph (a graph object selected alone; a
// group does not count), or make a new graph when none is selected. Their handlers are declared
// with the editor's other menus (chart_services.h): ChartMenuCommand for the chart menu,
// AxesMenuCommand, GridMenuCommand and TitlesMenuCommand for its submenus. The dialogs they open
// run as engine forms; every handler yields while one is shown.
#pragma once

#include <cstdint>

#include "chart/dialogs/graph_dialogs.h"
#include "platform/result_code.h"

namespace kz::chart {

// The chart menu's items.
enum class ChartMenuItem : int16_t {
    ChartType = 1,
    Legend = 5,
    Depth = 6,  // the 3D view of a 3D graph
    Values = 7,
    Tips = 8,
    Options = 9,
    ReadDataAgain = 11,
};

// An item of the chart-type submenus (kFlatTypeMenu, k3DTypeMenu) changes the selected graph to
// the type of the item, asking first where the document wants that; nothing without a graph.
[[nodiscard]] ResultCode ChartTypeMenuCommand(ChartDocument& document, int16_t menu, int16_t item);

// Makes a graph of the table's records from the choices of the graph creation dialog, proposing
// `firstTable` there (0: the first table shown), and adds it to the document selected. kCancelled
// when the user cancels.
[[nodiscard]] ResultCode NewGraphFromDialog(ChartDocument& document, int16_t firstTable);

// The options dialog of the graph's type; when accepted the graph is fitted and drawn again.
void GraphOptionsCommand(ChartDocument& document, ChartObject& object);
// The chart menu's item that edits the graph itself, as a double click on it does: the options
// of its type, or its chart type for a type that has no options (a polar chart).
ChartMenuItem GraphEditorItem(ChartDocument& document, Graph& graph);

// The axis dialogs: of a flat graph's category axis (not an XY graph's), of its value axis or an
// XY graph's X axis, and of a 3D graph's category or series axis and its value axis.
enum class FlatScaleAxis : uint8_t { XAxisOfXY = 0, Values = 1 };
void RunAxis2DCategoryDialog(ChartDocument& document, ChartObject& object);
void RunAxis2DValuesDialog(ChartDocument& document, ChartObject& object, FlatScaleAxis which);
void RunAxis3DCatSeriesDialog(ChartDocument& document, GraphAxisIndex axis, ChartObject& object);
void RunAxis3DValuesDialog(ChartDocument& document, ChartObject& object);
// The view of a 3D graph, and the depth of a flat one.
void Run3DViewDialog(ChartDocument& document, ChartObject& object);
void RunDepthDialog(ChartDocument& document, ChartObject& object);

}  // namespace kz::chart
