/*
 * Turns XY values into plot pixels and back, and works out value ranges, regression lines and
 * arrowheads. The functions share no state and work from their arguments alone, so drawing and
 * reading a pixel agree only when both are given the same mapping. XYValueAtPixel undoes XYPixel,
 * except for what truncation and the axis limit took away.
 */
#include "chart/types/xy_geometry.h"

#include <algorithm>
#include <cmath>

namespace kz::chart {

namespace {

// 10 cos 22.5 and 10 sin 22.5 degrees.
constexpr double kArrowBack = 9.23879532;
constexpr double kArrowSide = 3.82683432;

// The test is a negation so that a NaN offset, which fails every comparison, lands on the axis
// too.
int32_t Limited(double offset, OffsetLimit limit) {
    if (limit == OffsetLimit::KeepOnAxis && !(offset > 0)) return 0;
    return TruncatedPixels(offset);
}

// `count` must be above 0 and no larger than the vector; FitRegression returns early when there
// are no points.
double Average(const std::vector<double>& values, size_t count) {
    double sum = 0;
    for (size_t index = 0; index < count; ++index) sum += values[index];
    return sum / static_cast<double>(count);
}

}  // namespace

Point XYPixel(const XYMapping& mapping, double x, double y, OffsetLimit limit) {
    const int32_t dh = Limited(mapping.x.Offset(x), limit);
    const int32_t dv = Limited(mapping.y.Offset(y), limit);
    const Rect& plot = mapping.plot;
    const int32_t h = mapping.x.reversed ? plot.right - dh : plot.left + dh;
    const int32_t v = mapping.y.reversed ? plot.top + dv : plot.bottom - dv;
    return {v, h};
}

ValueRange XYRange(const std::vector<const std::vector<double>*>& series, RangeStart start) {
    ValueRange range;
    if (start == RangeStart::FromFirstValue && !series.empty() && !series.front()->empty()) {
        range.minimum = range.maximum = series.front()->front();
    }
    for (const std::vector<double>* values : series) {
        for (const double value : *values) {
            range.minimum = std::min(range.minimum, value);
            range.maximum = std::max(range.maximum, value);
        }
    }
    return range;
}

std::optional<RegressionLine> FitRegression(const std::vector<double>& x,
                                            const std::vector<double>& y) {
    const size_t count = std::min(x.size(), y.size());
    if (count == 0) return std::nullopt;
    RegressionLine line;
    line.meanX = Average(x, count);
    const double meanY = Average(y, count);
    double spread = 0;
    double products = 0;
    for (size_t index = 0; index < count; ++index) {
        spread += (x[index] - line.meanX) * (x[index] - line.meanX);
        products += x[index] * y[index];
    }
    spread /= static_cast<double>(count);
    products /= static_cast<double>(count);
    // A single point ends here too. Slope and intercept stay 0, and only meanX places the line.
    if (spread == 0) {
        line.vertical = true;
        return line;
    }
    // Covariance over variance: (1,2), (2,4), (3,6) have means 2 and 4, spread 2/3 and products
    // 28/3, so the slope is (28/3 - 8) / (2/3) = 2 and the intercept 0.
    line.slope = (products - meanY * line.meanX) / spread;
    line.intercept = meanY - line.slope * line.meanX;
    return line;
}

Arrowhead ArrowheadAt(Point from, Point tip) {
    const double dh = tip.h - from.h;
    const double dv = tip.v - from.v;
    const double length = std::hypot(dh, dv);
    if (length == 0) return {tip, tip, tip};
    const double unitH = dh / length;
    const double unitV = dv / length;
    const double baseH = tip.h - unitH * kArrowBack;
    const double baseV = tip.v - unitV * kArrowBack;
    // Steps sideways from the base along the line's normal. For a line from h 0 to h 100 at v 0
    // the base is at h 90.76, and the corners truncate to h 90, v 3 and v -3.
    const auto corner = [&](double side) {
        return Point{static_cast<int>(baseV + unitH * side),
                     static_cast<int>(baseH - unitV * side)};
    };
    return {tip, corner(kArrowSide), corner(-kArrowSide)};
}

XYValues XYValueAtPixel(const XYMapping& mapping, Point pixel) {
    const Rect& plot = mapping.plot;
    const auto valueAt = [](const ValueMapping& axis, int offset) {
        return axis.scale != 0 ? axis.minimum + offset / axis.scale : axis.minimum;
    };
    const int across = mapping.x.reversed ? plot.right - pixel.h : pixel.h - plot.left;
    const int up = mapping.y.reversed ? pixel.v - plot.top : plot.bottom - pixel.v;
    return {valueAt(mapping.x, across), valueAt(mapping.y, up)};
}

// A difference of 0.02 gives the step 0.01, so 3.14159 becomes 3.14. Floor takes negative values
// down, -3.141 to -3.15.
double TruncateToPixelStep(double value, double difference) {
    if (difference == 0 || !std::isfinite(difference)) return value;
    const double step = std::pow(10.0, std::floor(std::log10(std::fabs(difference))));
    return step * std::floor(value / step);
}

}  // namespace kz::chart
