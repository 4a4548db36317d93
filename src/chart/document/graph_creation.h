// New graph objects made from data, and the change of a graph's chart type. A new graph is laid
// out in a frame that its placement chooses (the page, or the part of the page in view, inset by
// 10 pixels), made into a graph object and inserted at that place, selected and drawn, as one
// undoable insertion. Drawing goes to the current port, which must show the document. None of
// these calls yields.
#pragma once

#include <cstdint>

#include "chart/graph/new_graph.h"
#include "platform/result_or.h"

namespace kz::chart {

// How far the frame of a new graph keeps from the edges of its place, in pixels.
constexpr int kNewGraphInset = 10;
// The value types of the chart that are numbers and that are dates, for value fields.
enum class ValueFieldKind : uint8_t { None = 0, Number = 1, Date = 2 };

// Real, integer and long integer fields give numbers, date fields dates, others nothing.
ValueFieldKind ValueFieldClass(int32_t fieldType);
// Alpha, real, text, date, boolean, integer, long integer and time fields can label categories.
bool CategoryFieldAllowed(int32_t fieldType);
// Whether graphs can be made of the chart type: 1 to 8 and 100 to 105.
bool IsCreatableChartType(int chartType);

// The frame of a new graph in the window's pixels: the page with FitPage, else the part of the
// page in view; inset on every side, and the zero rectangle when nothing is left.
Rect NewGraphFrame(const ChartDocument& document, GraphPlacement placement);
// The frame's top left corner from the page's, rightwards and downwards in document units; both
// kNoPosition for an empty frame.
DocumentPoint NewGraphOffset(const ChartDocument& document, GraphPlacement placement);

// What a graph made from data starts with. The arrays are taken when the graph is made.
struct GraphFromData {
    int chartType = 2;
    GraphPlacement placement = GraphPlacement::Once;
    uint8_t option1 = 0;
    uint8_t option2 = 0;
    std::array<int16_t, 4> sourceArgs{};
    SeriesList series;
    DataSeries categories;
    DataSeries seriesNames;
};

// Makes the graph with its legend shown in the frame of its placement, and the graph object that
// holds it, which is not yet in the document. On failure the data is given back.
[[nodiscard]] ResultOr<ChartObject*> MakeGraphObject(ChartDocument& document, GraphFromData& data);
// Inserts the object (taken over) at the place of the placement, selected, drawn and undoable;
// the document is marked changed and its last action is "object created".
[[nodiscard]] ResultCode AddGraphObject(ChartDocument& document, GraphPlacement placement,
                                        ChartObject* object);

// The style chosen for a new graph of the type, as the creation dialog offers it (from 1): depth
// for areas and columns, stacking, orientation, markers and the like in the type's own options.
// A style that belongs to another type (points are line style 2, polar XY style 2) changes the
// graph to that type. The object is refreshed when anything changed. Answers the code of a
// change of type.
[[nodiscard]] ResultCode ApplyNewGraphStyle(ChartDocument& document, int style,
                                            ChartObject& object);
// The chart type that a new graph of `type` in that style (from 1) ends as: `type` itself but for
// the styles that belong to another type.
ChartType TypeOfStyle(ChartType type, int style);

// The document's default series fills, which new series take in turn: patterns on a screen of
// few colours, else the colours of the package's palette.
void PrepareSeriesFills(ChartDocument& document);

// Gives the graph of the object the chart type, refitted to its data and redrawn; nothing when it
// has that type. The type's refusal is answered and the graph stays as it was.
[[nodiscard]] ResultCode ChangeChartTypeOfObject(ChartDocument& document, int chartType,
                                                 ChartObject& object);

// Gives the graph of the object the type that the user chose, from a submenu or the chart type
// dialog: nothing when it has that type; a flat graph asks first when the document wants type
// changes confirmed, and a refusal keeps the graph as it was (kCancelled). Yields while it asks.
[[nodiscard]] ResultCode ChangeChartTypeWhenConfirmed(ChartDocument& document, int chartType,
                                                      ChartObject& object);

// The chart-type submenus: items of the 2D menu and of the 3D menu, each giving one type.
constexpr int16_t kFlatTypeMenu = 13;
constexpr int16_t k3DTypeMenu = 14;
// The type an item of one of the two submenus gives; 0 for any other menu or item.
int ChartTypeOfMenuItem(int16_t menu, int16_t item);
// Changes the graph of the object to the type of the submenu's item, as
// ChangeChartTypeWhenConfirmed does; any other menu or item does nothing.
[[nodiscard]] ResultCode PickChartType(ChartDocument& document, ChartObject& object, int16_t menu,
                                       int16_t item);

}  // namespace kz::chart
