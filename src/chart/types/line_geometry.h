// Where the points of a line graph lie. Each category has a slot of equal width along the
// category axis and its points sit in the slot's middle; along the value axis a point lies at
// its value, or, stacked, at the running sum of the category's values of its sign.
//
// Example: three categories on a plot 0 to 300 wide put their points at 50, 150 and 250; stacked,
// a category with values 3, -2 and 4 puts them at 3, -2 and 7.
#pragma once

#include <cstdint>
#include <vector>

#include "chart/types/plot_values.h"
#include "platform/geometry.h"

namespace kz::chart {

enum class LineOrientation : uint8_t { CategoriesAcross, CategoriesUp };

struct LinePointRequest {
    Rect plot;
    size_t categoryCount = 0;
    ValueMapping valueAxis;
    bool categoriesReversed = false;
    bool logarithmic = false;
    bool stacked = false;
    LineOrientation orientation = LineOrientation::CategoriesAcross;
};

// The 8 x 8 square around each point, categories outermost: the point of category j (from 0) of
// series i is entry j x S + i. No categories or no series give no points.
std::vector<Rect> BuildLinePoints(const LinePointRequest& request, const PlotValues& values);

// The centre of a point's square, halves toward minus infinity.
Point LinePointCentre(const Rect& square);

}  // namespace kz::chart
