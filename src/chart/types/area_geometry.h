// Where the outline of an area graph's series lies. C categories make C - 1 equal intervals from
// one end of the category axis to the other, the last point exactly on the end; each series is a
// polygon from the baseline (the category axis line) through its points and back.
//
// Example: three categories on a plot 200 pixels wide put the points at 0, 100 and 200 pixels
// from the start edge; stacked, series with values 2, 3 and -1 in one category lie at 2, 5 and -1.
#pragma once

#include <cstdint>
#include <vector>

#include "chart/types/plot_values.h"
#include "platform/geometry.h"

namespace kz::chart {

enum class AreaStacking : uint8_t { Layers = 0, Stacked = 1, Percent = 2 };
constexpr int16_t kLastAreaStacking = static_cast<int16_t>(AreaStacking::Percent);
// An area needs two categories to have a width.
constexpr int32_t kFewestAreaCategories = 2;

struct AreaRequest {
    Rect plot;                 // the plot area, before any depth offset
    int16_t axisPosition = 0;  // the category axis line: vertical upright, horizontal transposed
    size_t categoryCount = 0;
    ValueMapping valueAxis;
    bool categoriesReversed = false;
    bool logarithmic = false;
    bool transposed = false;  // categories up the side
    AreaStacking stacking = AreaStacking::Layers;
    int16_t depthH = 0;
    int16_t depthV = 0;
};

// One layer per series when not stacked or with a single series; otherwise one layer in all.
bool AreaIsMultiLayer(const AreaRequest& request, const PlotValues& values);

// The value that series `series` (from 0) plots at `category`: its own, or stacked the sum over
// the series up to it of the values of its own value's sign, in percent of the category's total
// of absolute values when stacked as percentages.
double AreaPlottedValue(const AreaRequest& request, const PlotValues& values, size_t series,
                        size_t category);

struct AreaOutline {
    Point baselineStart;
    Point baselineEnd;
    std::vector<Point> points;  // one per category, from the axis's start edge
};

// The outline of series `series` (from 0) at its depth: layer s of a multi-layer graph lies
// s times the depth offsets back, a stacked graph one offset back as a whole. Fewer than two
// categories give no points.
AreaOutline AreaSeriesOutline(const AreaRequest& request, const PlotValues& values, size_t series);

}  // namespace kz::chart
