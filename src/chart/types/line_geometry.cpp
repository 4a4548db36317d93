/*
 * Turns chart values into the small squares that mark line points. For each category
 * BuildLinePoints takes a slot centre from SlotsAlong, then walks the series, passing each value
 * through StackedSums and the value axis mapping to get a pixel offset from an edge of the plot.
 * The sums start afresh with each category, while the slot position is carried on in 16.16, so
 * rounding to whole pixels does not pile up. LinePointCentre gets the point back from its square.
 */
#include "chart/types/line_geometry.h"

#include "chart/support/chart_platform.h"
#include "platform/toolbox/numerics.h"

namespace kz::chart {

namespace {

constexpr int kPointHalf = 4;

Rect SquareAround(int32_t v, int32_t h) {
    return {v - kPointHalf, h - kPointHalf, v + kPointHalf, h + kPointHalf};
}

// The value at which the point of (series, category) is drawn, summed when stacked.
class StackedSums {
public:
    explicit StackedSums(const LinePointRequest& request) : request_(request) {}
    double Next(double value) {
        const double scaled = ScaledPlotValue(value, request_.logarithmic);
        if (!request_.stacked) return scaled;
        // Scaling comes before summing, so a logarithmic stack adds scaled values. Zero counts as
        // positive.
        double& sum = scaled >= 0 ? positive_ : negative_;
        sum += scaled;
        return sum;
    }

private:
    const LinePointRequest& request_;
    double positive_ = 0;
    double negative_ = 0;
};

// The slot centres along the category axis, in 16.16: `first` and the step between them.
struct CategorySlots {
    Fixed first = 0;
    Fixed step = 0;
};

// From 0 to 300 with 3 slots the step is 100 and the first centre 50; from the high end they are
// -100 and 250.
CategorySlots SlotsAlong(int16_t low, int16_t high, size_t count, bool fromHigh) {
    CategorySlots slots;
    slots.step = toolbox::FixedRatio(static_cast<int16_t>(high - low), static_cast<int16_t>(count));
    slots.first = toolbox::IntegerToFixed(low);
    if (fromHigh) {
        slots.first = toolbox::IntegerToFixed(high);
        slots.step = -slots.step;
    }
    slots.first += slots.step / 2;
    return slots;
}

}  // namespace

std::vector<Rect> BuildLinePoints(const LinePointRequest& request, const PlotValues& values) {
    const size_t categories = request.categoryCount;
    const size_t series = values.size();
    std::vector<Rect> squares;
    // SlotsAlong narrows the count to 16 bits, so a larger one ends here with no points.
    if (categories == 0 || series == 0 || categories > INT16_MAX) return squares;
    squares.reserve(categories * series);
    const Rect& plot = request.plot;
    const bool across = request.orientation == LineOrientation::CategoriesAcross;
    // Across, categories run from the left (from the right when reversed); upright, from the
    // bottom up (from the top down when reversed).
    const CategorySlots slots =
        across ? SlotsAlong(plot.left, plot.right, categories, request.categoriesReversed)
               : SlotsAlong(plot.top, plot.bottom, categories, !request.categoriesReversed);
    Fixed position = slots.first;
    for (size_t category = 0; category < categories; ++category, position += slots.step) {
        const int32_t along = FixedRound(position);
        StackedSums sums(request);
        for (size_t index = 0; index < series; ++index) {
            const double value = sums.Next(PlotValueAt(values, index, category));
            const double offset = request.valueAxis.Offset(value);
            const bool reversed = request.valueAxis.reversed;
            if (across) {
                const int32_t d = TruncatedPixels(offset);
                squares.push_back(SquareAround(reversed ? plot.top + d : plot.bottom - d, along));
            } else {
                // Upright, an offset of zero or less puts the point on the plot's edge.
                const int32_t d = offset > 0 ? TruncatedPixels(offset) : 0;
                squares.push_back(SquareAround(along, reversed ? plot.right - d : plot.left + d));
            }
        }
    }
    return squares;
}

Point LinePointCentre(const Rect& square) {
    return {(square.top + square.bottom) >> 1, (square.left + square.right) >> 1};
}

}  // namespace kz::chart
