// Geometry of pie graphs: the slice table built from the categories' totals, where a slice lies
// when it is pulled out, the outline and the box of a wedge, the points of the labels.
//
// Example: three categories whose totals are 1, 1 and 2 give the slices {start 0, arc 90},
// {90, 90} and {180, 180}; with a start angle of 90 the first one runs from 3 o'clock to 6.
// Angles are whole degrees clockwise from 12 o'clock (polar_geometry.h).
#pragma once

#include <cstdint>
#include <vector>

#include "chart/types/plot_values.h"
#include "platform/geometry.h"
#include "platform/toolbox/numerics.h"

namespace kz::chart {

struct PieSlice {
    Fixed explode = 0;  // fraction of the radius: 0 in place, 0x10000 pulled out by one radius
    int16_t start = 0;  // degrees after the pie's start angle
    int16_t arc = 0;

    bool operator==(const PieSlice&) const = default;
};

// The size of each slice: the sum over the series of the absolute values of its category.
std::vector<double> PieCategoryTotals(const PlotValues& values, size_t categoryCount);
// One slice per total, each starting where the one before ends, the last ending at 360. Arcs are
// in proportion to the totals, truncated; when every total is 0 the last slice is the whole circle.
std::vector<PieSlice> PieSlicesFromTotals(const std::vector<double>& totals);

// Where a pie of that plot size lies: the radius (16.16) and the centre, in a square plot at the
// top left.
struct PieDisc {
    Point centre;
    Fixed radius = 0;
};
PieDisc PieDiscFor(int16_t width, int16_t height);

// The centre of a slice: the pie's centre, moved out along the slice's middle by its explode.
Point PieSliceOffset(const PieDisc& disc, int16_t startAngle, const PieSlice& slice);
// The outline of the wedge from `start` through `arc` degrees around `centre`: the centre, at least
// 20 points along the arc, and the centre again; a whole circle is its arc alone, closed.
std::vector<Point> TracePieWedge(Point centre, Fixed radius, int32_t start, int32_t arc);
// The box around a slice's centre and its arc, grown for a pen `penPixels` wide (0 for none).
Rect PieSliceBox(const PieDisc& disc, int16_t startAngle, const PieSlice& slice, int32_t penPixels);

// Where the label of a slice is centred for a value-label placement (1 outside, 4 inside,
// 7 on the edge; any other on the edge too).
Point PieLabelPoint(const PieDisc& disc, int16_t startAngle, const PieSlice& slice,
                    uint8_t placement);

// The explode that dragging a slice `distance` pixels (16.16) out from the centre gives; 0 for
// a pie without a radius.
Fixed PieExplodeFor(Fixed distance, Fixed radius);

}  // namespace kz::chart
