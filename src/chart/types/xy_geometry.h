// Geometry of XY graphs: both axes are value axes. A point lies at its x along the horizontal
// axis and its y up the vertical one; a point below an axis minimum sits on that axis, while a
// regression line is mapped without that limit and left to the clip.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "chart/types/plot_values.h"
#include "platform/geometry.h"

namespace kz::chart {

struct XYMapping {
    Rect plot;
    ValueMapping x;
    ValueMapping y;
};

enum class OffsetLimit : uint8_t { KeepOnAxis, Unlimited };

Point XYPixel(const XYMapping& mapping, double x, double y, OffsetLimit limit);

// The smallest and largest value over the plotted series. A numeric range always holds 0; a date
// range starts from the first value of the first series.
struct ValueRange {
    double minimum = 0;
    double maximum = 0;
};
enum class RangeStart : uint8_t { FromZero, FromFirstValue };
ValueRange XYRange(const std::vector<const std::vector<double>*>& series, RangeStart start);

// The least-squares line through points of one series; vertical when every x is the same.
struct RegressionLine {
    double slope = 0;
    bool vertical = false;
    double intercept = 0;
    double meanX = 0;
};
// No line for a series without points.
std::optional<RegressionLine> FitRegression(const std::vector<double>& x,
                                            const std::vector<double>& y);

// The filled arrowhead at `tip` of the segment from `from`: its base 10 cos 22.5 degrees back
// along the line and 10 sin 22.5 degrees to either side, coordinates truncated. Tip first.
struct Arrowhead {
    Point tip;
    Point left;
    Point right;
};
Arrowhead ArrowheadAt(Point from, Point tip);

// The values at a pixel: the mapping turned round (a scale of 0 gives the axis minimum).
struct XYValues {
    double x = 0;
    double y = 0;
};
XYValues XYValueAtPixel(const XYMapping& mapping, Point pixel);

// A value under the pointer cut down to the decimal position of the change that one pixel makes:
// with the step d = 10^floor(log10 |difference|), d x floor(value / d); unchanged for difference 0.
double TruncateToPixelStep(double value, double difference);

}  // namespace kz::chart
