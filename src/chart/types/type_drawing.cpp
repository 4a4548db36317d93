/*
 * Turns lists of pixel points into filled polygons, stroked lines and hit tests through the
 * toolbox's pen, polygon and region calls. The fill and the inside test both record the outline
 * closed back to its first point, while the stroke and the nearness test leave it open.
 * GraphDrawingScope brackets a whole drawing: it saves the port's state when built and puts it
 * back when destroyed, so it must outlive the drawing calls.
 */
#include "chart/types/type_drawing.h"

#include "chart/draw/pen.h"
#include "chart/graph/graph_drawing.h"
#include "chart/support/chart_platform.h"
#include "platform/toolbox/drawing/coordinates.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/pen.h"

namespace kz::chart {

namespace {
// An outline of fewer points encloses nothing.
constexpr size_t kFewestOutlinePoints = 3;
}  // namespace

void FillOutline(ChartDocument& document, std::span<const Point> points, const ChartPaint& paint) {
    kz::Pattern pattern{};
    // Both tests come before OpenPolygon, so an early return leaves no recording open.
    if (points.size() < kFewestOutlinePoints || !ChartSetFillPattern(document, paint, pattern))
        return;
    Polygon* polygon = toolbox::OpenPolygon();
    toolbox::MoveTo(points.front().h, points.front().v);
    for (const Point point : points.subspan(1)) toolbox::LineTo(point.h, point.v);
    toolbox::LineTo(points.front().h, points.front().v);
    toolbox::ClosePolygon();
    // Tested after ClosePolygon, so that recording ends even when no polygon was handed out.
    if (polygon == nullptr) return;
    toolbox::FillPolygon(*polygon, pattern);
    toolbox::KillPolygon(polygon);
}

void StrokeOutline(ChartDocument& document, std::span<const Point> points, const ChartPen& pen) {
    if (points.empty() || pen.paint.paintKind == PaintKind::None) return;
    ChartSetPen(document, pen);
    ChartMoveTo(document, points.front().h, points.front().v);
    for (const Point point : points.subspan(1)) ChartLineTo(document, point.h, point.v);
    EndPictureLines(document);
}

bool OutlineHolds(std::span<const Point> points, Point point) {
    if (points.size() < kFewestOutlinePoints) return false;
    toolbox::OpenRegion();
    toolbox::MoveTo(points.front().h, points.front().v);
    for (const Point each : points.subspan(1)) toolbox::LineTo(each.h, each.v);
    toolbox::LineTo(points.front().h, points.front().v);
    const Region region = toolbox::CloseRegion();
    return toolbox::PointInRegion(point, region);
}

bool PathNear(std::span<const Point> points, Point point) {
    // Starting at 1 makes an empty list or a single point answer false.
    for (size_t index = 1; index < points.size(); ++index) {
        if (HitSegment(point, points[index - 1], points[index])) return true;
    }
    return false;
}

struct GraphDrawingScope::State {
    explicit State(ChartDocument& document) : pen(document) {}
    ScopedChartPen pen;
    ScopedClip clip;
    TextState text = SaveTextState();
};

GraphDrawingScope::GraphDrawingScope(ChartDocument& document)
    : state_(std::make_unique<State>(document)) {
    // State has saved the port by now, so these resets do not reach what is restored.
    toolbox::ResetPen();
    SetChartForeColour(0);
}

GraphDrawingScope::~GraphDrawingScope() {
    RestoreTextState(state_->text);
}

// The reference is good for as long as the scope lives.
const Region& GraphDrawingScope::SavedClip() const {
    return state_->clip.Saved();
}

}  // namespace kz::chart
