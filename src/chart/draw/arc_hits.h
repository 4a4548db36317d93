// Hitting the end points of an arc that is not a whole oval, where its handles are drawn in the
// shape-handle mode.
#pragma once

#include "chart/document/chart_document.h"

namespace kz::chart {

enum class ArcEnd : uint8_t { None = 0, Start = 1, End = 2 };

struct ArcEndHit {
    ArcEnd which = ArcEnd::None;
    Point pixel;  // where the end point lies on the screen
};

// The end point (tested first), then the start point, whose pixel lies within `tolerance` of
// `point` both across and down; None for a whole oval or another kind of object.
ArcEndHit HitArcEndPoint(const ChartDocument& document, int tolerance, Point point,
                         const ChartObject& object);

}  // namespace kz::chart
