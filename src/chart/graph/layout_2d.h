// Placing the parts of a flat graph around its plot area: the two axis lines, the rectangles of
// the tick labels and titles, the plot's size when the object is resized, and the legend, whose
// rectangle is kept relative to the plot area's top-left corner. None of these yields.
#pragma once

#include "chart/document/chart_document.h"
#include "chart/graph/graph_record.h"

namespace kz::chart {

// Bits of `GraphPartsBounds`.
constexpr int kBoundsPlot = 1;
constexpr int kBoundsCategoryLine = 2;
constexpr int kBoundsValueLine = 4;
constexpr int kBoundsCategoryLabels = 8;
constexpr int kBoundsValueLabels = 16;
constexpr int kBoundsCategoryTitle = 32;
constexpr int kBoundsValueTitle = 64;
constexpr int kBoundsAll = 127;
Rect GraphPartsBounds(int parts, const Graph& graph);

// The value axis line at the category of `Graph::crossMode` (1 the first), counted from the end
// the category axis starts at, within the plot.
void PlaceValueAxis(GraphOrientation orientation, Graph& graph);
// The axis positions, the scale, the labels and the titles around the plot rectangle.
void LayoutAxes(ChartDocument& document, GraphOrientation orientation, Graph& graph);
// The plot size that makes the frame fill `Graph::bounds`; false when it needs no change.
bool FitPlotToBounds(ChartDocument& document, GraphOrientation orientation, int& width, int& height,
                     Graph& graph);
// The room the parts take around the plot area, the legend's included.
// A chart type's layout at a plot size.
using PlotLayout = void (*)(ChartDocument* document, int width, int height, Graph& graph);
// Run after a layout that fitted the plot to `Graph::bounds`: while the frame still comes out
// wider or taller than the bounds (the room the parts take changes with the plot's size, and
// value labels and labels reaching past the plot's ends are not among the margins), lays the
// graph out again with the plot smaller by the excess, down to the smallest plot.
void ShrinkPlotIntoBounds(ChartDocument& document, PlotLayout layout, Graph& graph);
void GraphMargins(ChartDocument& document, GraphOrientation orientation, int& width, int& height,
                  Graph& graph);
bool FrameSizeDiffers(const Graph& graph);

void PlaceLegend(const Rect& reference, Graph& graph);
void LegendMargins(ChartDocument& document, int& width, int& height, Graph& graph);
// Draws the legend, or only sizes its rectangle.
void DrawLegend(ChartDocument& document, DrawPass pass, Graph& graph);
void MarkLegend(const Graph& graph);
bool HitLegend(Point point, const Graph& graph);
// The legend's items follow the series names (texts the user set stay), and their swatches the
// series fills.
void UpdateLegendTexts(Graph& graph);
void SetLegendSwatches(Graph& graph);

void PlaceLabelsBeside(int gap, AxisLabels& labels, const Rect& measured, const Rect& reference);
void PlaceLabelsAcross(int gap, AxisLabels& labels, const Rect& measured, const Rect& reference);
void PlaceAxisTitle(ChartDocument& document, GraphOrientation orientation, int axis, Graph& graph);

// Pixels a frame of the pen reaches outside its rectangle.
int PenInset(const ChartPen& pen);
Rect InsetRectForPen(const Rect& rect, const ChartPen& pen);

}  // namespace kz::chart
