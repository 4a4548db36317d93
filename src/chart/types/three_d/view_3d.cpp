/*
 * Lays out the box of a 3D chart inside its plot rectangle, projects model points to screen pixels
 * and draws faces through those pixels. Layout3DBox has to run first: it fills the View3D with the
 * pivot, sines, cosines, scale and centre that the projection functions only read. A point is then
 * rotated, scaled and mirrored in that order, staying in 16.16 until the last step rounds it.
 * MoveView3D shifts a finished view without another layout.
 */
#include "chart/types/three_d/view_3d.h"

#include <algorithm>
#include <array>
#include <limits>

#include "chart/graph/graph_drawing.h"
#include "chart/types/type_drawing.h"
#include "platform/toolbox/numerics.h"

namespace kz::chart {

namespace {

// Degrees to radians divide by this 16.16 value, 57.2750244140625; the views stored in documents
// were laid out with it, so it stays rather than the exact 57.29578.
constexpr Fixed1616 kViewDegreesPerRadian = 0x00394668;

// Entry `index` (from 1) of a list, or null.
template <typename T>
const T* Entry(const std::vector<T>* list, int index) {
    // An index of 0, a negative one or one past the end gives null, so callers can treat "no
    // entry" and "no list" alike.
    if (list == nullptr || index < 1 || static_cast<size_t>(index) > list->size()) return nullptr;
    return &(*list)[static_cast<size_t>(index - 1)];
}

// Corners 0 to 3 are the front plane and 4 to 7 the back, both in the same order, so corner n + 4
// lies directly behind corner n. Layout3DBox keeps this order in `view.corners`.
std::array<ModelPoint3D, kBoxCorners> BoxCorners(const View3D& view) {
    const Fixed1616 front = view.boxFront;
    const Fixed1616 back = view.boxBack;
    return {{{view.boxLeft, view.boxTop, front},
             {view.boxLeft, view.boxBottom, front},
             {view.boxRight, view.boxBottom, front},
             {view.boxRight, view.boxTop, front},
             {view.boxLeft, view.boxTop, back},
             {view.boxLeft, view.boxBottom, back},
             {view.boxRight, view.boxBottom, back},
             {view.boxRight, view.boxTop, back}}};
}

// The smaller of the two ratios that fit the turned box's extent into the plot's.
Fixed1616 FittingScale(std::span<const ModelPoint3D> turned, Fixed1616 width, Fixed1616 height) {
    // Starting each range inside out lets the first point set both of its ends.
    Fixed1616 xmin = std::numeric_limits<Fixed1616>::max();
    Fixed1616 xmax = std::numeric_limits<Fixed1616>::min();
    Fixed1616 ymin = xmin;
    Fixed1616 ymax = xmax;
    for (const ModelPoint3D& point : turned) {
        xmin = std::min(xmin, point.x);
        xmax = std::max(xmax, point.x);
        ymin = std::min(ymin, point.y);
        ymax = std::max(ymax, point.y);
    }
    // Taking the smaller ratio keeps both directions inside the plot. A box 100 wide whose turned
    // extent is 125 gives 0.8 across; if the height gives 0.9, the scale is 0.8.
    return std::min(toolbox::DivideFixed(width, xmax - xmin),
                    toolbox::DivideFixed(height, ymax - ymin));
}

}  // namespace

int ChartFixRound(int64_t value) {
    // Rounding the magnitude makes both signs symmetric: -1.5 becomes 1.5, then 2, then -2, where
    // adding a half and shifting the negative value would give -1.
    const int64_t magnitude = value < 0 ? -value : value;
    const int rounded = static_cast<int>((magnitude + 0x8000) >> 16);
    return value < 0 ? -rounded : rounded;
}

// Rotate3DPoint reads these stored results and not the angles themselves, so this has to run again
// after either angle changes.
void Compute3DAngles(ChartDocument*, View3D& view) {
    const Fixed1616 rotation = toolbox::DivideFixed(view.rotation, kViewDegreesPerRadian);
    view.sinRotation = toolbox::FractionSine(rotation);
    view.cosRotation = toolbox::FractionCosine(rotation);
    const Fixed1616 elevation = toolbox::DivideFixed(view.elevation, kViewDegreesPerRadian);
    view.sinElevation = toolbox::FractionSine(elevation);
    view.cosElevation = toolbox::FractionCosine(elevation);
}

void Layout3DBox(ChartDocument* document, Graph& graph) {
    View3D& view = graph.view3D;
    const Rect& plot = graph.plotRect;
    // The box keeps one pixel clear of the plot on every side: a plot from 0 to 101 gives a left
    // of 1, a right of 100 and a width of 99.
    const Fixed1616 left = ChartLongToFixed(plot.left + 1);
    const Fixed1616 right = ChartLongToFixed(plot.right - 1);
    const Fixed1616 top = ChartLongToFixed(plot.top + 1);
    const Fixed1616 bottom = ChartLongToFixed(plot.bottom - 1);
    const Fixed1616 width = right - left;
    const Fixed1616 height = bottom - top;
    const Fixed1616 depth = std::max(width, height);
    // The sum is taken in 64 bits because two 16.16 coordinates can exceed 32 bits together, as
    // 20000 + 20000 does.
    const auto cx = static_cast<Fixed1616>((int64_t{left} + right) >> 1);
    const auto cy = static_cast<Fixed1616>((int64_t{top} + bottom) >> 1);
    view.rotation = -graph.viewRotation;
    view.elevation = -graph.viewElevation;
    view.pivotX = cx;
    view.pivotY = cy;
    view.pivotZ = depth / 2;
    Compute3DAngles(document, view);
    view.boxFront = 0;
    view.boxBack = depth;
    view.boxLeft = cx - width / 2;
    view.boxRight = view.boxLeft + width;
    // Model y runs upwards, so the bottom is the smaller value. With a top of 1 and a bottom of
    // 60, cy is 30.5, boxBottom is 1 and boxTop is 60; the mirroring later brings 60 back to
    // screen row 1.
    view.boxBottom = cy - height / 2;
    view.boxTop = view.boxBottom + height;
    std::array<ModelPoint3D, kBoxCorners> corners = BoxCorners(view);
    // The scale can only be measured on the turned corners, and Scale3DPoint below needs both it
    // and the centre set.
    Rotate3DPoints(document, corners, view);
    view.scale = FittingScale(corners, width, height);
    view.centreH = cx;
    view.centreV = cy;
    for (size_t at = 0; at < kBoxCorners; ++at) {
        Scale3DPoint(document, corners[at], view.corners[at], view);
    }
}

void Rotate3DPoint(ChartDocument*, const ModelPoint3D& in, ModelPoint3D& out, const View3D& view) {
    // Working on copies is what allows `out` to be the same object as `in`, which Rotate3DPoints
    // relies on.
    Fixed1616 x = in.x;
    Fixed1616 y = in.y;
    Fixed1616 z = in.z;
    if (view.rotation != 0) {
        // Both offsets are taken before x changes, since the new z still needs the old dx.
        const Fixed1616 dx = x - view.pivotX;
        const Fixed1616 dz = z - view.pivotZ;
        x = view.pivotX + toolbox::MultiplyByFraction(view.cosRotation, dx) -
            toolbox::MultiplyByFraction(view.sinRotation, dz);
        z = view.pivotZ + toolbox::MultiplyByFraction(view.sinRotation, dx) +
            toolbox::MultiplyByFraction(view.cosRotation, dz);
    }
    if (view.elevation != 0) {
        const Fixed1616 dy = y - view.pivotY;
        // This uses the z left by the rotation, so the two turns can't be swapped. The elevation
        // changes only y; `out.z` keeps its value from the rotation, and scaling doesn't read it.
        const Fixed1616 dz = z - view.pivotZ;
        y = view.pivotY + toolbox::MultiplyByFraction(view.cosElevation, dy) -
            toolbox::MultiplyByFraction(view.sinElevation, dz);
    }
    out = {x, y, z};
}

void Rotate3DPoints(ChartDocument* document, std::span<ModelPoint3D> points, const View3D& view) {
    for (ModelPoint3D& point : points) Rotate3DPoint(document, point, point, view);
}

void Scale3DPoint(ChartDocument*, const ModelPoint3D& point, ScaledPoint3D& out,
                  const View3D& view) {
    out.h = view.centreH + toolbox::MultiplyFixed(point.x - view.centreH, view.scale);
    out.v = view.centreV + toolbox::MultiplyFixed(point.y - view.centreV, view.scale);
}

void ToScreenPoint3D(ChartDocument*, const ScaledPoint3D& point, Point& out, const View3D& view) {
    out.h = static_cast<int16_t>(ChartFixRound(point.h));
    // With a centre of 200, a point at 250 lands on row 150.
    out.v = static_cast<int16_t>(ChartFixRound(int64_t{2} * view.centreV - point.v));
}

void Project3DPoint(ChartDocument* document, const ModelPoint3D& point, Point& out,
                    const View3D& view) {
    ModelPoint3D turned;
    Rotate3DPoint(document, point, turned, view);
    ScaledPoint3D scaled;
    Scale3DPoint(document, turned, scaled, view);
    ToScreenPoint3D(document, scaled, out, view);
}

void Project3DPoints(ChartDocument* document, std::span<const ModelPoint3D> points,
                     std::span<Point> out, const View3D& view) {
    // The shorter span sets the count; further entries of `out` stay untouched.
    const size_t count = std::min(points.size(), out.size());
    for (size_t at = 0; at < count; ++at) Project3DPoint(document, points[at], out[at], view);
}

void MoveView3D(int dh, int dv, View3D& view) {
    const Fixed1616 across = ChartLongToFixed(dh);
    const Fixed1616 down = ChartLongToFixed(dv);
    for (Fixed1616* x : {&view.centreH, &view.pivotX, &view.boxLeft, &view.boxRight}) *x += across;
    // Adding to y still moves the picture down, because the mirror doubles the centre: with centre
    // 200 and point 250, a dv of 10 gives 2 * 210 - 260 = 160 instead of 150. Angles, scale and
    // depth don't depend on the position.
    for (Fixed1616* y : {&view.centreV, &view.pivotY, &view.boxTop, &view.boxBottom}) *y += down;
    for (ScaledPoint3D& corner : view.corners) {
        corner.h += across;
        corner.v += down;
    }
}

void TracePolygon3D(ChartDocument& document, std::span<const Point> points) {
    if (points.empty()) return;
    ChartMoveTo(document, points.front().h, points.front().v);
    for (const Point point : points.subspan(1)) ChartLineTo(document, point.h, point.v);
    // Closes the outline, so callers don't repeat the first point.
    ChartLineTo(document, points.front().h, points.front().v);
}

void DrawFace3D(ChartDocument& document, std::span<const Point> points, int index,
                const FillList* fills, const PenList* pens) {
    // The fill goes first so that the frame is drawn over its edge.
    if (const ChartPaint* fill = Entry(fills, index)) FillOutline(document, points, *fill);
    const ChartPen* pen = Entry(pens, index);
    if (pen == nullptr || pen->paint.paintKind == PaintKind::None) return;
    ChartSetPen(document, *pen);
    TracePolygon3D(document, points);
    EndPictureLines(document);
}

}  // namespace kz::chart
