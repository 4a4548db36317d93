// The frame around a 3D graph's data: the back wall, the left wall and the floor, the grid lines
// on them, the labels of the three axes along the floor's front and right edges and the front
// left edge, and the axis titles. Every element works in one of four modes, so that one piece of
// geometry serves drawing, selection marks, hit tests and measuring. Positions come from
// `Graph::view3D` (view_3d.h). None of these yields.
#pragma once

#include "chart/document/chart_document.h"
#include "chart/graph/axes_2d.h"
#include "chart/graph/graph_record.h"
#include "chart/graph/value_scale.h"

namespace kz::chart {

enum class FrameMode : uint8_t { Draw = 0, Hilite = 1, Hit = 2, Measure = 3 };
enum class Wall3D : uint8_t { Back = 0, Left = 1, Floor = 2 };
constexpr int kWalls3D = 3;

// The wall's four projected corners.
std::array<Point, 4> Get3DWallPolygon(ChartDocument* document, Wall3D wall, const View3D& view);
// Fills, then frames, the wall; nothing for a part of kind 0.
void Draw3DWall(ChartDocument& document, Wall3D wall, const Graph& graph);
void Hilite3DWall(ChartDocument& document, Wall3D wall, const Graph& graph);
// Whether drawing the wall would paint the point.
bool Hit3DWall(Wall3D wall, Point point, const Graph& graph);

// The grid lines of the categories (second set of grid 0), of the series (second set of grid 2)
// and of the values (`step` Minor: grid 1's first set, Major its second). In hit mode each
// answers whether a line passes within reach of the point; otherwise false.
bool Draw3DCategoryGrid(ChartDocument& document, FrameMode mode, Point point, const Graph& graph);
bool Draw3DSeriesGrid(ChartDocument& document, FrameMode mode, Point point, const Graph& graph);
bool Draw3DValueGrid(ChartDocument& document, FrameMode mode, GridStep step, Point point,
                     const Graph& graph);

// What a label routine found: in hit mode whether a wanted label holds the point; in measure
// mode the label step that lets the labels fit (1 when every label fits, 255 when none does).
struct LabelWalk {
    bool hit = false;
    int step = 1;
};
// Labels along the front edge of the floor (categories) or its right edge (series). `rect`,
// when given, gets the union of the labels and is stored as the axis's labels rectangle.
LabelWalk Draw3DCategoryLabels(ChartDocument& document, FrameMode mode, Point point, Rect* rect,
                               Graph& graph);
LabelWalk Draw3DSeriesLabels(ChartDocument& document, FrameMode mode, Point point, Rect* rect,
                             Graph& graph);
// The value labels along the front left edge, at the major step; a routine for `ScaleValueAxis`.
void Draw3DValueLabels(ChartDocument& document, LabelMode mode, bool* overlap, Rect* rect,
                       Graph& graph);
// The title of the axis in its rectangle; answers the rectangle the text takes (empty when not
// shown or without text).
Rect Draw3DTitle(ChartDocument& document, DrawPass pass, int axis, Graph& graph);

}  // namespace kz::chart
