/*
 * Turns category totals into slices of whole degrees, and slices into pixel points, outlines and
 * boxes; nothing is kept between calls. PieCategoryTotals feeds PieSlicesFromTotals, and the
 * resulting table is then read together with the circle from PieDiscFor. PieSliceOffset gives an
 * exploded slice its own centre, on which both PieSliceBox and PieLabelPoint build. TracePieWedge
 * applies no explode and no start angle itself, so its centre and start must already include them.
 */
#include "chart/types/pie_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chart/types/polar_geometry.h"

namespace kz::chart {

namespace {

constexpr int32_t kFullCircle = 360;
// Segments of an outline: 48 to the circle, at least 20 for a wedge and 2 for a box.
constexpr int32_t kSegmentsPerCircle = 48;
constexpr int32_t kFewestWedgeSegments = 20;
constexpr int32_t kFewestBoxSegments = 2;

// An arc of 90 gives 90 x 48 / 360 = 12 segments, which a wedge raises to 20 and a box keeps.
int32_t SegmentsFor(int32_t arc, int32_t fewest) {
    return std::max(std::abs(arc) * kSegmentsPerCircle / kFullCircle, fewest);
}

// The clockwise angle, in 16.16 degrees, of point `step` of `steps` along the arc.
Fixed AngleAlongArc(int32_t start, int32_t arc, int32_t step, int32_t steps) {
    // Multiplying before dividing makes the last step land exactly on start + arc.
    return toolbox::IntegerToFixed(start) +
           static_cast<Fixed>(int64_t{arc} * kFixedOne * step / steps);
}

int32_t SliceMiddle(int16_t startAngle, const PieSlice& slice) {
    // Half of an odd arc is truncated: 45 gives 22.
    return startAngle + slice.start + slice.arc / 2;
}

}  // namespace

std::vector<double> PieCategoryTotals(const PlotValues& values, size_t categoryCount) {
    std::vector<double> totals(categoryCount, 0);
    for (size_t series = 0; series < values.size(); ++series) {
        for (size_t index = 0; index < categoryCount; ++index) {
            totals[index] += std::fabs(PlotValueAt(values, series, index));
        }
    }
    return totals;
}

std::vector<PieSlice> PieSlicesFromTotals(const std::vector<double>& totals) {
    double grandTotal = 0;
    for (const double total : totals) grandTotal += total;
    std::vector<PieSlice> slices(totals.size());
    double running = 0;
    int32_t previousEnd = 0;
    for (size_t index = 0; index < totals.size(); ++index) {
        running += totals[index];
        int32_t end = kFullCircle;
        // The last slice takes whatever is left, so truncation leaves no gap before 360.
        if (index + 1 < totals.size()) {
            // The running sum is truncated, not each arc, so errors don't add up: seven equal
            // totals end at 51, 102, 154, 205, 257, 308 and 360.
            end = grandTotal > 0 ? static_cast<int32_t>(kFullCircle / grandTotal * running) : 0;
            // Keeps the ends in ascending order, so no arc is negative.
            end = std::clamp(end, previousEnd, kFullCircle);
        }
        slices[index] = {0, static_cast<int16_t>(previousEnd),
                         static_cast<int16_t>(end - previousEnd)};
        previousEnd = end;
    }
    return slices;
}

PieDisc PieDiscFor(int16_t width, int16_t height) {
    const int16_t diameter = std::min(width, height);
    // An odd diameter keeps its half pixel only in the radius: 101 gives centre 50 and radius
    // 50.5.
    return {{diameter >> 1, diameter >> 1}, toolbox::FixedRatio(diameter, 2)};
}

Point PieSliceOffset(const PieDisc& disc, int16_t startAngle, const PieSlice& slice) {
    if (slice.explode == 0) return disc.centre;
    const Fixed distance = toolbox::MultiplyFixed(disc.radius, slice.explode);
    return disc.centre + PolarOffset(SliceMiddle(startAngle, slice), distance);
}

std::vector<Point> TracePieWedge(Point centre, Fixed radius, int32_t start, int32_t arc) {
    const bool whole = std::abs(arc) >= kFullCircle;
    const int32_t steps = SegmentsFor(arc, kFewestWedgeSegments);
    std::vector<Point> outline;
    // A whole circle leaves the centre out; otherwise its outline would contain a line from the
    // centre to the edge.
    if (!whole) outline.push_back(centre);
    for (int32_t step = 0; step <= steps; ++step) {
        outline.push_back(centre +
                          PolarOffsetFixed(AngleAlongArc(start, arc, step, steps), radius));
    }
    outline.push_back(whole ? outline.front() : centre);
    return outline;
}

Rect PieSliceBox(const PieDisc& disc, int16_t startAngle, const PieSlice& slice,
                 int32_t penPixels) {
    const Point centre = PieSliceOffset(disc, startAngle, slice);
    // Starting from the slice's centre keeps the tip of the wedge in the box.
    Rect box{centre.v, centre.h, centre.v, centre.h};
    const auto take = [&box](Point point) {
        box = {std::min<int>(box.top, point.v), std::min<int>(box.left, point.h),
               std::max<int>(box.bottom, point.v), std::max<int>(box.right, point.h)};
    };
    const int32_t start = startAngle + slice.start;
    const int32_t steps = SegmentsFor(slice.arc, kFewestBoxSegments);
    for (int32_t step = 0; step <= steps; ++step) {
        take(centre + PolarOffsetFixed(AngleAlongArc(start, slice.arc, step, steps), disc.radius));
    }
    if (penPixels <= 0) return box;
    // A pen of 1 grows the box by 1 pixel on each side, a pen of 4 by 3.
    const int32_t grow = penPixels / 2 + 1;
    return box.Inset(-grow, -grow);
}

Point PieLabelPoint(const PieDisc& disc, int16_t startAngle, const PieSlice& slice,
                    uint8_t placement) {
    constexpr uint8_t kOutside = 1;
    constexpr uint8_t kInside = 4;
    Fixed distance = disc.radius;
    if (placement == kOutside) distance = static_cast<Fixed>(int64_t{disc.radius} * 12 / 10);
    if (placement == kInside) distance = static_cast<Fixed>(int64_t{disc.radius} * 3 / 4);
    const Point centre = PieSliceOffset(disc, startAngle, slice);
    return centre + PolarOffset(SliceMiddle(startAngle, slice), distance);
}

Fixed PieExplodeFor(Fixed distance, Fixed radius) {
    if (radius <= 0 || distance <= 0) return 0;
    return toolbox::DivideFixed(distance, radius);
}

}  // namespace kz::chart
