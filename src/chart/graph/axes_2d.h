// The two axes of a flat graph: the value axis with its scale and the category axis with one
// interval per category, in both orientations (upright: categories along the bottom; transposed:
// up the side). Each routine works in the record's pixels and takes the orientation; the labels
// are measured and drawn by `LabelString`, titles by `DrawAxisTitle`.
//
// A value's pixel is (value - axisMin) x valueScale from the axis's start (dates in whole days);
// categories take equal intervals of the plot, n of them, or n - 1 with categories on the ticks.
// Walks along the scale stop as soon as a position leaves the plot (its edges are inside) and
// never run for ever (value_scale.h). None of these yields.
#pragma once

#include <string>

#include "chart/document/chart_document.h"
#include "chart/graph/graph_record.h"
#include "chart/graph/value_scale.h"

namespace kz::chart {

// A value of the scale as its tick label shows it: a decade as its power of 10, a day number as
// its date.
std::string ScaleValueText(double value, const Graph& graph);

enum class GridMode : uint8_t { Draw = 0, Mark = 1, Hit = 2 };
enum class GridStep : uint8_t { Minor = 0, Major = 1 };

// The pixel of a value along the value axis (vertical upright, horizontal transposed).
int ValuePixel(double value, GraphOrientation orientation, const Graph& graph);
// The intervals the category axis is cut into (at least 1), and one interval in 16.16 pixels.
int CategoryIntervals(const Graph& graph);
Fixed1616 CategoryInterval(GraphOrientation orientation, const Graph& graph);

// The label routine of the value axis, for either orientation.
void ValueLabels2D(ChartDocument& document, LabelMode mode, bool* overlap, Rect* extent,
                   Graph& graph);
void ValueLabelsTransposed(ChartDocument& document, LabelMode mode, bool* overlap, Rect* extent,
                           Graph& graph);
void ValueAxisLine(ChartDocument& document, GraphOrientation orientation, Graph& graph);
// Mode Hit sets *hit when the point lies on a line; Mark paints the selection marks.
void ValueGrid(ChartDocument& document, GraphOrientation orientation, GridMode mode, Point point,
               bool* hit, GridStep step, Graph& graph);
void LogValueGrid(ChartDocument& document, GraphOrientation orientation, GridMode mode, Point point,
                  bool* hit, GridStep step, Graph& graph);
// Answers the label interval that keeps the labels apart (measuring with the automatic step).
int CategoryLabels(ChartDocument& document, GraphOrientation orientation, LabelMode mode,
                   Rect* extent, Graph& graph);
void CategoryAxisLine(ChartDocument& document, GraphOrientation orientation, Graph& graph);
void CategoryGrid(ChartDocument& document, GraphOrientation orientation, GridMode mode, Point point,
                  bool* hit, GridStep step, Graph& graph);
// A grid line under the point: its part kind (6 major, 7 minor) and axis.
bool HitGrid(ChartDocument& document, GraphOrientation orientation, GraphPartKind& kind, int& axis,
             Point point, Graph& graph);
// The grid of one axis and step drawn again in exclusive-or, as selection feedback.
void MarkGrid(ChartDocument& document, GraphOrientation orientation, bool valueAxis, GridStep step,
              Graph& graph);
// Labels, plot area, grids, frame, axis lines and titles, in that order; the type draws its
// data after this.
void DrawAxes(ChartDocument& document, GraphOrientation orientation, Graph& graph);

}  // namespace kz::chart
