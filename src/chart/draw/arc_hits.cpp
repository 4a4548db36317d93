/*
 * Converts the start and end angles of a partial arc to screen pixels and compares each with the
 * given point, handing back the matching end and its pixel.
 */
#include "chart/draw/arc_hits.h"

#include <cstdlib>

#include "chart/draw/coordinates.h"
#include "chart/draw/pen.h"
#include "chart/objects/shapes.h"

namespace kz::chart {

ArcEndHit HitArcEndPoint(const ChartDocument& document, int tolerance, Point point,
                         const ChartObject& object) {
    if (object.kind != ChartObjectKind::Arc) return {};
    const auto& arc = object.As<ArcContent>();
    if (IsWholeOval(arc)) return {};
    const struct {
        ArcEnd which;
        int degrees;
    } ends[] = {{ArcEnd::End, arc.startAngle + arc.arcAngle}, {ArcEnd::Start, arc.startAngle}};
    for (const auto& [which, degrees] : ends) {
        const Point pixel = PointToPixel(document, PointOnEllipse(arc.centre, arc.verticalRadius,
                                                                  arc.horizontalRadius, degrees));
        // The tolerance makes a square around the end point: with 3, a point 3 across and 3 down
        // still hits, one 4 across misses.
        if (std::abs(pixel.h - point.h) <= tolerance && std::abs(pixel.v - point.v) <= tolerance) {
            return {which, pixel};
        }
    }
    return {};
}

}  // namespace kz::chart
