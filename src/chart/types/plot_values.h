// What the 2D chart types compute their geometry from: the plotted values as reals, one row per
// series, and the mapping of a value onto pixels. The chart types read the graph's series into
// this form (a value that cannot be plotted is 0), so that every geometry routine is a plain
// function of numbers that a test can state without a graph.
#pragma once

#include <cstdint>
#include <vector>

namespace kz::chart {

// values[series][index]; rows may be shorter than the category count: a missing value is 0.
using PlotValues = std::vector<std::vector<double>>;

// The value at (series, index), 0 beyond its row.
double PlotValueAt(const PlotValues& values, size_t series, size_t index);
// On a logarithmic scale a value above 0 becomes its base-10 logarithm and any other 0.
double ScaledPlotValue(double value, bool logarithmic);

// A pixel distance truncated toward zero and kept inside the 16-bit coordinate range, so that a
// huge value or scale gives a point far outside the plot instead of a wrapped coordinate.
int32_t TruncatedPixels(double distance);

// Where a value lies along the value axis: (value - minimum) x scale pixels from the axis's start.
struct ValueMapping {
    double minimum = 0;
    double scale = 1;  // pixels per value unit
    bool reversed = false;

    double Offset(double value) const { return (value - minimum) * scale; }
};

}  // namespace kz::chart
