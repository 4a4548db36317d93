// The value axis that a flat chart lays out from its data with its labels shown: the steps grow
// until the labels no longer overlap, and no further, so a tall axis may carry many labels. Worked
// by hand: the largest value's power of ten p is tried at 0.1 p,
// 0.2 p, 0.5 p, p, 2 p, 5 p and 10 p, and the first step whose labels stand a line apart wins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "chart/document/chart_document.h"
#include "chart/graph/data_series.h"
#include "chart/graph/graph_drawing.h"
#include "chart/graph/new_graph.h"
#include "chart/graph/value_scale.h"
#include "chart/types/column_chart.h"
#include "chart/types/line_chart.h"
#include "platform/toolbox/drawing/text.h"

namespace kz::chart {
namespace {

struct Laid {
    double axisMin = 0;
    double axisMax = 0;
    double step = 0;
    double pixelsPerUnit = 0;
    int labelHeight = 0;
};

Laid LayOut(int chartType, std::vector<double> values, int height) {
    constexpr int kWidth = 360;
    ChartDocument document;
    SeriesList list;
    list.push_back({1, std::nullopt, RealSeries(values)});
    std::vector<int16_t> numbers;
    for (size_t index = 0; index < values.size(); ++index) {
        numbers.push_back(static_cast<int16_t>(index + 1));
    }
    const std::string_view name[] = {"Totals"};
    DataSeries categories = IntegerSeries(numbers);
    DataSeries names = TextSeries(name);
    ResultOr<GraphPointer> made =
        NewGraph(&document, {.chartType = chartType}, list, categories, names);
    EXPECT_TRUE(made.Ok());
    if (!made.Ok()) return {};
    Graph& graph = *made.value;
    if (chartType == 2) {
        LayoutColumnChart(&document, kWidth, height, graph);
    } else {
        LayoutLineChart(&document, kWidth, height, graph);
    }
    ChartSetTextStyle(graph.axisLabels[kValueAxis].style);
    const FontInfo font = toolbox::GetFontInfo();
    return {graph.axisMin, graph.axisMax, graph.stepB, graph.valueScale,
            font.ascent + font.descent};
}

// The labels are 12 pixels high and the value axis spans the plot's height. The lowest bar or
// point keeps off the axis's end by one step.
TEST(ValueAxisLayout, StepsGrowUntilTheLabelsStandApart) {
    const struct {
        const char* what;
        int chartType;
        std::vector<double> values;
        int height;
        double base;  // p, the power of ten below the largest value
        double axisMin, axisMax, step;
    } cases[] = {
        // 10000 (50 steps of 4 pixels) and 20000 (26 of 7.7) overlap; 50000 (11 of 18.2) not.
        {"points of large values",
         5,
         {120000, 610000, 350000, 480000},
         200,
         1e5,
         100000,
         650000,
         50000},
        // 50 steps of 10000, 15.2 pixels each: dense, but every label stands clear.
        {"points of large values on a tall plot",
         5,
         {120000, 610000, 350000, 480000},
         760,
         1e5,
         110000,
         610000,
         10000},
        // 16 steps of 10, 12.5 pixels each: the first trial already stands clear.
        {"columns of totals by category", 2, {40, 187, 95, 120}, 200, 100, 30, 190, 10},
        // 0.1 (0.3 to 2.6, 23 steps of 8.7 pixels) overlaps; 0.2 (12 of 16.7) not.
        {"columns of small values", 2, {0.4, 2.5, 1.2}, 200, 1, 0.2, 2.6, 0.2},
    };
    constexpr double kTrials[] = {0.1, 0.2, 0.5, 1, 2, 5, 10};
    for (const auto& [what, chartType, values, height, base, axisMin, axisMax, step] : cases) {
        const Laid laid = LayOut(chartType, values, height);
        EXPECT_NEAR(laid.axisMin, axisMin, 1e-9 * base) << what;
        EXPECT_NEAR(laid.axisMax, axisMax, 1e-9 * base) << what;
        EXPECT_NEAR(laid.step, step, 1e-9 * base) << what;
        // The step taken stands a label apart; the trial before it did not.
        EXPECT_GE(laid.step * laid.pixelsPerUnit, laid.labelHeight) << what;
        const double* taken = std::find_if(std::begin(kTrials), std::end(kTrials), [&](double m) {
            return std::fabs(m * base - laid.step) < 1e-9 * base;
        });
        ASSERT_NE(taken, std::end(kTrials)) << what;
        if (taken != std::begin(kTrials)) {
            EXPECT_LT(*(taken - 1) * base * laid.pixelsPerUnit, laid.labelHeight) << what;
        }
    }
}

}  // namespace
}  // namespace kz::chart
