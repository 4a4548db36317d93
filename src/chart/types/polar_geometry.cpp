/*
 * Turns chart angles and distances into pixel positions for markers, rings, spokes and angle
 * labels. Each of the points goes through PolarOffsetFixed and is added to the centre that
 * PolarCircleIn finds, so the angle convention lives in one place. Distances along the value axis
 * come from ValueMapping::Offset.
 */
#include "chart/types/polar_geometry.h"

#include <cmath>

#include "chart/support/chart_platform.h"

namespace kz::chart {

namespace {

// 57.2957795 degrees to the radian, in 16.16.
constexpr Fixed kDegreesPerRadian = 3753576;
constexpr Fixed kQuarterAfterFullTurn = 450 << 16;
constexpr Fixed kFullTurn = 360 << 16;
constexpr int kMarkerHalf = 5;

}  // namespace

Point PolarOffsetFixed(Fixed degrees, Fixed distance) {
    // 450 rather than 90 keeps the difference positive for angles from 0 to 360, as % takes the
    // sign of its left side: 0 gives 90 (up), 90 gives 0 (right), 180 gives 270 (down).
    const Fixed mathematical = (kQuarterAfterFullTurn - degrees) % kFullTurn;
    const Fixed radians = toolbox::DivideFixed(mathematical, kDegreesPerRadian);
    const int32_t dh =
        FixedRound(toolbox::MultiplyByFraction(toolbox::FractionCosine(radians), distance));
    // Negated because v grows downward while the sine grows upward.
    const int32_t dv =
        -FixedRound(toolbox::MultiplyByFraction(toolbox::FractionSine(radians), distance));
    return {dv, dh};
}

Point PolarOffset(int32_t degrees, Fixed distance) {
    // Reduced before the conversion so that large angles fit 16.16: 725 becomes 5, and -30 stays
    // -30, which ends as the same direction as 330.
    return PolarOffsetFixed(toolbox::IntegerToFixed(degrees % 360), distance);
}

PolarCircle PolarCircleIn(const Rect& plot) {
    PolarCircle circle;
    circle.centre = {(plot.top + plot.bottom - 1) >> 1, (plot.left + plot.right - 1) >> 1};
    circle.radius = (plot.bottom - 1 - plot.top) >> 1;
    return circle;
}

Rect PolarMarker(const PolarCircle& circle, const ValueMapping& axis, double radiusValue,
                 double angleValue) {
    const double offset = axis.Offset(radiusValue);
    // A NaN offset fails the comparison too and lands on the centre.
    const Fixed distance = offset > 0 ? toolbox::DoubleToFixed(offset) : 0;
    // fmod has to come before the integer cast, which is undefined for a double out of range.
    const double turned = std::isfinite(angleValue) ? std::fmod(angleValue, 360) : 0;
    const Point point = circle.centre + PolarOffset(static_cast<int32_t>(turned), distance);
    return {point.v - kMarkerHalf, point.h - kMarkerHalf, point.v + kMarkerHalf,
            point.h + kMarkerHalf};
}

int32_t PolarRingRadius(const ValueMapping& axis, double value) {
    return TruncatedPixels(axis.Offset(value));
}

bool PolarRingInside(const Rect& plot, const PolarCircle& circle, int32_t radius) {
    return radius > 0 && radius < (plot.right - 1) - circle.centre.h;
}

std::vector<PolarSpoke> PolarSpokes(const PolarCircle& circle, int32_t inner, int32_t outer) {
    const Fixed rim = toolbox::IntegerToFixed(circle.radius);
    const auto spoke = [&](int32_t degrees, int32_t from) {
        return PolarSpoke{circle.centre + PolarOffset(degrees, toolbox::IntegerToFixed(from)),
                          circle.centre + PolarOffset(degrees, rim)};
    };
    std::vector<PolarSpoke> spokes;
    for (int32_t degrees = 0; degrees < 360; degrees += kPolarAngleLabelStep) {
        // Each pass adds one long spoke, then two short ones, which makes 36 in all.
        spokes.push_back(spoke(degrees, inner));
        spokes.push_back(spoke(degrees + 10, outer));
        spokes.push_back(spoke(degrees + 20, outer));
    }
    return spokes;
}

Point PolarAngleLabelPoint(const PolarCircle& circle, int32_t lineHeight, int32_t degrees) {
    return circle.centre +
           PolarOffset(degrees, toolbox::IntegerToFixed(circle.radius + lineHeight));
}

}  // namespace kz::chart
