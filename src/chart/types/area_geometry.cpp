/*
 * Turns a series' values into the pixel outline that drawing and hit testing use.
 * AreaSeriesOutline moves the plot rectangle by the series' layer, spaces the categories evenly
 * along it and asks AreaPlottedValue for the value at each one. That value is the series' own when
 * layered, or a running total with the earlier series when stacked, so stacked outlines share one
 * baseline. Nothing is kept between calls: the request and the values carry everything.
 */
#include "chart/types/area_geometry.h"

#include <cmath>

#include "chart/support/chart_platform.h"
#include "platform/toolbox/numerics.h"

namespace kz::chart {

namespace {

constexpr double kPercent = 0.01;

// How far back a series lies: its layer number times the depth offsets.
int32_t LayerOf(const AreaRequest& request, const PlotValues& values, size_t series) {
    // Layers count from 1, so even the first series is moved by one depth offset; stacked series
    // share layer 1.
    return AreaIsMultiLayer(request, values) ? static_cast<int32_t>(series) + 1 : 1;
}

double SumOfAbsoluteValues(const AreaRequest& request, const PlotValues& values, size_t category) {
    double sum = 0;
    for (size_t series = 0; series < values.size(); ++series) {
        sum +=
            std::fabs(ScaledPlotValue(PlotValueAt(values, series, category), request.logarithmic));
    }
    return sum;
}

}  // namespace

bool AreaIsMultiLayer(const AreaRequest& request, const PlotValues& values) {
    return request.stacking == AreaStacking::Layers || values.size() < 2;
}

double AreaPlottedValue(const AreaRequest& request, const PlotValues& values, size_t series,
                        size_t category) {
    const auto value = [&](size_t index) {
        return ScaledPlotValue(PlotValueAt(values, index, category), request.logarithmic);
    };
    if (AreaIsMultiLayer(request, values)) return value(series);
    // Positive and negative values pile up apart, zero counting as positive: of 10, -4 and 6, the
    // third series reaches 16 and the second -4.
    const bool positive = value(series) >= 0;
    double sum = 0;
    for (size_t index = 0; index <= series; ++index) {
        const double each = value(index);
        if ((each >= 0) == positive) sum += each;
    }
    if (request.stacking == AreaStacking::Percent) {
        // The total sums magnitudes: -20 and 60 give 80, scaled to 0.8, so they plot at -25 and
        // 75. If all are zero the sum stays 0.
        const double total = SumOfAbsoluteValues(request, values, category) * kPercent;
        if (total > 0) sum /= total;
    }
    return sum;
}

AreaOutline AreaSeriesOutline(const AreaRequest& request, const PlotValues& values, size_t series) {
    AreaOutline outline;
    const size_t categories = request.categoryCount;
    // A single category would make the step below divide by zero, and more than INT16_MAX would
    // not fit its cast.
    if (categories < kFewestAreaCategories || categories > INT16_MAX) return outline;
    const int32_t layer = LayerOf(request, values, series);
    const Rect plot = request.plot.Moved(layer * request.depthH, layer * request.depthV);
    const bool transposed = request.transposed;
    // Along the category axis: from the left edge (upright) or the bottom edge (transposed),
    // from the opposite edge when the axis is reversed.
    int32_t start = transposed ? plot.bottom : plot.left;
    int32_t end = transposed ? plot.top : plot.right;
    if (request.categoriesReversed) std::swap(start, end);
    const int16_t length = static_cast<int16_t>(transposed ? plot.Height() : plot.Width());
    Fixed step = toolbox::FixedRatio(length, static_cast<int16_t>(categories - 1));
    if (end < start) step = -step;
    const int32_t base =
        request.axisPosition + layer * (transposed ? request.depthH : request.depthV);
    const auto at = [transposed](int32_t along, int32_t across) {
        return transposed ? Point{along, across} : Point{across, along};
    };
    outline.baselineStart = at(start, base);
    outline.baselineEnd = at(end, base);
    const bool reversed = request.valueAxis.reversed;
    for (size_t category = 0; category < categories; ++category) {
        // The last point takes `end` itself, so rounding cannot leave it short: a width of 100
        // over 4 categories gives 0, 33, 67, 100.
        const int32_t along = category + 1 == categories
                                  ? end
                                  : start + FixedRound(static_cast<Fixed>(category) * step);
        const double offset =
            request.valueAxis.Offset(AreaPlottedValue(request, values, series, category));
        const int32_t d = offset > 0 ? TruncatedPixels(offset) : 0;
        const int32_t across = transposed ? (reversed ? plot.right - d : plot.left + d)
                                          : (reversed ? plot.top + d : plot.bottom - d);
        outline.points.push_back(at(along, across));
    }
    return outline;
}

}  // namespace kz::chart
