// Drawing the outlines that several chart types share: polygons filled with a paint or stroked
// with a pen (wedges, ribbons, areas, arrowheads), their hit tests, and the state every graph
// drawing saves and puts back. Points are pixels of the current port. None of these yields.
#pragma once

#include <memory>
#include <span>

#include "chart/document/chart_document.h"
#include "chart/objects/chart_paint.h"
#include "platform/geometry.h"
#include "platform/graphics/region.h"

namespace kz::chart {

// Fills the closed polygon through the points with the paint; nothing for paint kind 0.
void FillOutline(ChartDocument& document, std::span<const Point> points, const ChartPaint& paint);
// Draws lines from point to point with the pen, centred on them; nothing for pen kind 0.
void StrokeOutline(ChartDocument& document, std::span<const Point> points, const ChartPen& pen);
// Whether the point lies inside the closed polygon through the points.
bool OutlineHolds(std::span<const Point> points, Point point);
// Whether the point lies within 3 pixels of a line from point to point.
bool PathNear(std::span<const Point> points, Point point);

// The pen, the foreground colour, the clip and the text state as they were, put back when it goes;
// in between the pen is normal and the foreground black.
class GraphDrawingScope {
public:
    explicit GraphDrawingScope(ChartDocument& document);
    ~GraphDrawingScope();
    GraphDrawingScope(const GraphDrawingScope&) = delete;
    GraphDrawingScope& operator=(const GraphDrawingScope&) = delete;

    const Region& SavedClip() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace kz::chart
