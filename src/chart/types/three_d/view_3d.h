// The projection of the 3D chart types. A model point lies in the graph's box: x runs left to
// right across the plot (categories), y upwards (values), z from the front plane (z = 0) to the
// back (series). The box turns about its middle by the view's rotation (about the vertical) and
// elevation (about the horizontal), is scaled so that the turned box fits the plot rectangle, and
// is mirrored vertically onto the screen.
//
// Everything is 16.16 fixed point through the Toolbox multiply and divide; only the values of the
// data become model y through reals. The rounding of each step is part of the contract: stored
// pictures and hit tests depend on the exact pixels. None of these yields or allocates.
#pragma once

#include <span>

#include "chart/document/chart_document.h"
#include "chart/graph/graph_record.h"
#include "platform/geometry.h"

namespace kz::chart {

struct ModelPoint3D {
    Fixed1616 x = 0;
    Fixed1616 y = 0;
    Fixed1616 z = 0;
    friend bool operator==(const ModelPoint3D&, const ModelPoint3D&) = default;
};

// A whole number of pixels as 16.16.
constexpr Fixed1616 ChartLongToFixed(int32_t value) {
    return static_cast<Fixed1616>(static_cast<uint32_t>(value) << 16);
}
// 16.16 to the nearest whole number, halves away from zero. It takes 64 bits, since a mirrored
// coordinate (twice the centre less a point) may not fit 32.
int ChartFixRound(int64_t value);

// The sines and cosines of the view's rotation and elevation.
void Compute3DAngles(ChartDocument* document, View3D& view);
// The whole view from `Graph::plotRect` and the graph's view angles.
void Layout3DBox(ChartDocument* document, Graph& graph);
// Turns the point about the view's pivot; `in` and `out` may be the same. An angle of 0 leaves
// its coordinates exactly as they were.
void Rotate3DPoint(ChartDocument* document, const ModelPoint3D& in, ModelPoint3D& out,
                   const View3D& view);
void Rotate3DPoints(ChartDocument* document, std::span<ModelPoint3D> points, const View3D& view);
// Scales a turned point's x and y about the view's centre.
void Scale3DPoint(ChartDocument* document, const ModelPoint3D& point, ScaledPoint3D& out,
                  const View3D& view);
// Rounds and mirrors about the centre.
void ToScreenPoint3D(ChartDocument* document, const ScaledPoint3D& point, Point& out,
                     const View3D& view);
void Project3DPoint(ChartDocument* document, const ModelPoint3D& point, Point& out,
                    const View3D& view);
// `out` holds at least as many points as `points`.
void Project3DPoints(ChartDocument* document, std::span<const ModelPoint3D> points,
                     std::span<Point> out, const View3D& view);

// The view of a graph whose record moved by (dh, dv) pixels: the box moves with it, so that
// every projected point moves by the same amount.
void MoveView3D(int dh, int dv, View3D& view);

// The closed outline through the points, with the document's pen offsets.
void TracePolygon3D(ChartDocument& document, std::span<const Point> points);
// Fills one face with entry `index` (from 1) of the fill list, then frames it with the entry of
// the pen list; an entry of kind 0, or no list, leaves that part out.
void DrawFace3D(ChartDocument& document, std::span<const Point> points, int index,
                const FillList* fills, const PenList* pens);

}  // namespace kz::chart
