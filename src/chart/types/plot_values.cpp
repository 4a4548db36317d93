#include "chart/types/plot_values.h"

#include <algorithm>
#include <cmath>

namespace kz::chart {

namespace {

// Inside the 16-bit range with room left for the few pixels that markers and pens add.
constexpr double kFarthestPixel = 30000;

}  // namespace

double PlotValueAt(const PlotValues& values, size_t series, size_t index) {
    if (series >= values.size() || index >= values[series].size()) return 0;
    return values[series][index];
}

double ScaledPlotValue(double value, bool logarithmic) {
    if (!logarithmic) return value;
    return value > 0 ? std::log10(value) : 0;
}

int32_t TruncatedPixels(double distance) {
    if (std::isnan(distance)) return 0;
    const double bounded = std::clamp(distance, -kFarthestPixel, kFarthestPixel);
    return static_cast<int32_t>(std::trunc(bounded));
}

}  // namespace kz::chart
