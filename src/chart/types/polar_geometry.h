// Geometry of polar graphs, and the clockwise angles that pies share with them. Angles are
// degrees clockwise from 12 o'clock; a direction becomes the mathematical angle 450 - a, in
// radians as a 16.16 value, and a point at distance d lies d cos to the right and d sin up of
// its centre, each product rounded half away from zero. All 16.16 arithmetic goes through the
// Toolbox's fixed-point calls, so that positions are the same on every machine.
#pragma once

#include <cstdint>
#include <vector>

#include "chart/types/plot_values.h"
#include "platform/geometry.h"
#include "platform/toolbox/numerics.h"

namespace kz::chart {

// The offset from a centre to the point at `degrees` (whole degrees) and `distance` (16.16).
Point PolarOffset(int32_t degrees, Fixed distance);
// The same for an angle that is itself a 16.16 number of degrees (the steps along an arc).
Point PolarOffsetFixed(Fixed degrees, Fixed distance);

// The circle that a square plot area holds: its centre and outer radius, halves rounded toward
// minus infinity.
struct PolarCircle {
    Point centre;
    int32_t radius = 0;
};
PolarCircle PolarCircleIn(const Rect& plot);

// The 10 x 10 marker of a point: the radius value mapped by the value axis (the centre for a
// value at or below the axis minimum), the angle value taken modulo 360 and truncated.
Rect PolarMarker(const PolarCircle& circle, const ValueMapping& axis, double radiusValue,
                 double angleValue);

// The radius in pixels of the ring at `value`, truncated toward zero.
int32_t PolarRingRadius(const ValueMapping& axis, double value);
// Whether a ring of that radius is drawn inside the circle of the plot.
bool PolarRingInside(const Rect& plot, const PolarCircle& circle, int32_t radius);

// The spokes: from the second-to-last major ring (`inner`) to the outer circle every 30 degrees,
// and from the last major ring (`outer`) 10 and 20 degrees further on.
struct PolarSpoke {
    Point from;
    Point to;
};
std::vector<PolarSpoke> PolarSpokes(const PolarCircle& circle, int32_t inner, int32_t outer);

// The angles that carry labels and the point at which the label of `degrees` is centred.
constexpr int32_t kPolarAngleLabelStep = 30;
constexpr int32_t kPolarAngleLabelCount = 12;
Point PolarAngleLabelPoint(const PolarCircle& circle, int32_t lineHeight, int32_t degrees);

}  // namespace kz::chart
