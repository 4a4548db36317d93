// The value scale of graphs: the range of the data, the steps chosen for numbers, decades and
// dates, the calendar of day numbers, and walks along a scale that always end.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "chart/document/chart_document.h"
#include "chart/graph/axes_2d.h"
#include "chart/graph/data_series.h"
#include "chart/graph/value_scale.h"
#include "support/drawing_samples.h"

namespace kz::chart {
namespace {

Graph GraphOf(std::initializer_list<std::initializer_list<double>> series) {
    Graph graph;
    for (const auto& values : series) {
        const std::vector<double> list(values);
        graph.seriesList.push_back({1, std::nullopt, RealSeries(list)});
    }
    graph.axisLabels[kValueAxis].placement = 0;  // spacing alone decides the steps
    return graph;
}

void Scale(Graph& graph, int length) {
    ChartDocument document;
    ScaleValueAxis(document, nullptr, nullptr, length, 16, graph);
}

TEST(ValueScale, TheRangeCoversTheValuesOrTheirStacks) {
    const struct {
        StackingMode stacking;
        std::initializer_list<std::initializer_list<double>> series;
        double low;
        double high;
    } cases[] = {
        {StackingMode::None, {{12, 47, 95}, {30, -4, 20}}, -4, 95},
        {StackingMode::Stacked, {{3, 1}, {-2, 5}, {4, -1}}, -2, 7},
        {StackingMode::Percent, {{3, 1}, {5, 5}}, 0, 100},
        {StackingMode::Percent, {{-3, 1}, {5, 5}}, -100, 100},
        {StackingMode::None, {{0, 0, 0}}, 0, 1},
        {StackingMode::None, {}, 0, 1},
    };
    for (const auto& [stacking, series, low, high] : cases) {
        Graph graph = GraphOf(series);
        ComputeDataRange(stacking, graph);
        EXPECT_EQ(graph.dataMin, low);
        EXPECT_EQ(graph.dataMax, high);
    }
}

TEST(ValueScale, LinearStepsGrowUntilTheyAreFarEnoughApart) {
    Graph graph = GraphOf({{12, 47, 95}});
    ComputeDataRange(StackingMode::None, graph);
    Scale(graph, 200);
    // Steps of 1, 2 and 5 come closer than 16 pixels; 10 is 22.2 pixels long.
    EXPECT_EQ(graph.stepB, 10);
    EXPECT_EQ(graph.axisMin, 10);
    EXPECT_EQ(graph.axisMax, 100);
    EXPECT_DOUBLE_EQ(graph.valueScale, 200.0 / 90);
    EXPECT_DOUBLE_EQ(graph.stepA, 2);

    Graph zeros = GraphOf({{0, 0}});
    ComputeDataRange(StackingMode::None, zeros);
    Scale(zeros, 200);
    EXPECT_EQ(zeros.axisMin, 0);
    EXPECT_EQ(zeros.axisMax, 1);
}

// A bar starts from the axis's end when 0 is off the axis, so the value nearest 0 must not fall on
// that end, and equal values sit in the middle of the axis rather than on its edge.
TEST(ValueScale, TheValueNearestZeroAndEqualValuesKeepOffTheAxissEnd) {
    const struct {
        std::initializer_list<double> values;
        double low;
        double high;
        double step;
    } cases[] = {
        // 0.5 puts 6.5 units into 200 pixels, 15.4 pixels a step; steps of 1 from 1 go down to 0.
        {{4, 2, 7, 1}, 0, 7, 1},
        // All below 0: the top end moves up from -3 by a step of 0.5 (18.2 pixels).
        {{-3, -8}, -8, -2.5, 0.5},
        // Widened by the base step of 1 on both sides; steps of 0.1 are 10 pixels, 0.2 are 20.
        {{5, 5, 5}, 4, 6, 0.2},
        {{300, 300}, 200, 400, 20},
        // A lowest value that is no multiple of the step stays where the step puts it.
        {{12, 47, 95}, 10, 100, 10},
    };
    for (const auto& [values, low, high, step] : cases) {
        Graph graph = GraphOf({values});
        ComputeDataRange(StackingMode::None, graph);
        Scale(graph, 200);
        EXPECT_NEAR(graph.axisMin, low, 1e-9) << *values.begin();
        EXPECT_NEAR(graph.axisMax, high, 1e-9) << *values.begin();
        EXPECT_NEAR(graph.stepB, step, 1e-9) << *values.begin();
    }
}

TEST(ValueScale, StepsTheUserSetThatCannotMoveAreReplaced) {
    // A step of 0, a negative one, one that is not a number, and units outside the list.
    const struct {
        double stepB;
        int16_t unitB;
    } cases[] = {{0, 1}, {-5, 1}, {std::numeric_limits<double>::quiet_NaN(), 1}, {10, 0}, {10, 77}};
    for (const auto& [step, unit] : cases) {
        Graph graph = GraphOf({{12, 47, 95}});
        ComputeDataRange(StackingMode::None, graph);
        graph.autoMajor = graph.autoMinor = 0;
        graph.stepB = graph.stepA = step;
        graph.unitB = graph.unitA = unit;
        Scale(graph, 200);
        EXPECT_GT(graph.stepB, 0);
        EXPECT_GT(graph.stepA, 0);
        EXPECT_EQ(graph.unitB, static_cast<int16_t>(StepUnit::Number));
    }
}

TEST(ValueScale, EveryWalkEnds) {
    const struct {
        double start;
        int16_t unit;
        double step;
        bool dates;
    } walks[] = {
        {0, 1, 0, false},
        {0, 1, -1, false},
        {1e300, 1, 1, false},  // the step no longer changes the value
        {-std::numeric_limits<double>::infinity(), 1, 1, false},
        {730501, 0, 1, true},
        {730501, 9, 1, true},
        {730501, 4, 0, true},
        {0, 1, 1e-9, false},
    };
    for (const auto& [start, unit, step, dates] : walks) {
        ScaleWalk walk(start, unit, step, dates);
        int values = 1;
        while (walk.Next()) ++values;
        EXPECT_LE(values, kMostScaleValues) << start << " " << step;
    }
}

// A graph whose scale the user broke still draws: its walks end.
TEST(ValueScale, AxesWithAStepOfZeroOrALogOfZeroStillDraw) {
    const auto world = test::SelectNewWorld({0, 0, 100, 100});
    ChartDocument document;
    Graph linear = GraphOf({{1, 2}});
    linear.stepA = linear.stepB = 0;
    linear.axisMax = 10;
    linear.valueScale = 10;
    linear.grids[kValueAxis] = {.showA = 1, .showB = 1};
    linear.axes[kValueAxis].tickStyleA = linear.axes[kValueAxis].tickStyleB = 3;
    DrawAxes(document, GraphOrientation::Upright, linear);

    // The user's minimum of a logarithmic axis was 0: its logarithm has no decade.
    Graph log = GraphOf({{1, 1000}});
    log.valueKind = static_cast<uint8_t>(ValueKind::Logarithmic);
    ComputeDataRange(StackingMode::None, log);
    log.autoMin = 0;
    log.axisMin = std::log10(0.0);
    Scale(log, 90);
    EXPECT_EQ(log.axisMin, 0);
    EXPECT_EQ(log.axisMax, 3);
    log.grids[kValueAxis] = {.showA = 1, .showB = 1};
    DrawAxes(document, GraphOrientation::Upright, log);
}

TEST(ValueScale, DateAxesStartFromTheirSpan) {
    const int32_t start = DateToDayNumber(1, 1, 1960);
    Graph decades;
    decades.seriesList.push_back(
        {1, std::nullopt, DateSeries(std::vector<int32_t>{start, DateToDayNumber(1, 6, 2000)})});
    decades.valueKind = static_cast<uint8_t>(ValueKind::Dates);
    decades.axisLabels[kValueAxis].placement = 0;
    ComputeDataRange(StackingMode::None, decades);
    Scale(decades, 4000);
    // 40 years on 4000 pixels: every 6 months is far enough apart.
    EXPECT_EQ(decades.unitB, static_cast<int16_t>(StepUnit::Months));
    EXPECT_EQ(decades.stepB, 6);
    Scale(decades, 200);
    EXPECT_EQ(decades.unitB, static_cast<int16_t>(StepUnit::Years));

    Graph days;
    days.seriesList.push_back(
        {1, std::nullopt, DateSeries(std::vector<int32_t>{start, start + 2})});
    days.valueKind = static_cast<uint8_t>(ValueKind::Dates);
    days.axisLabels[kValueAxis].placement = 0;
    ComputeDataRange(StackingMode::None, days);
    Scale(days, 300);
    EXPECT_EQ(days.unitB, static_cast<int16_t>(StepUnit::Days));
    EXPECT_EQ(days.stepB, 1);
    EXPECT_EQ(days.crossValue, days.axisMin);
}

TEST(DayNumbers, TheCalendarHasALeapYearEveryFourthYear) {
    EXPECT_EQ(DateToDayNumber(1, 1, 1), 367);
    EXPECT_EQ(DateToDayNumber(1, 1, 2000), 730501);
    EXPECT_EQ(DateToDayNumber(0, 1, 2000), 1);
    EXPECT_EQ(DayNumberToDate(0), (CalendarDate{1, 1, 0}));
    for (const int32_t day : {367, 1461, 1462, 1521, 730501, 730560, 731000}) {
        const CalendarDate date = DayNumberToDate(day);
        EXPECT_EQ(DateToDayNumber(date.day, date.month, date.year), day);
    }
    EXPECT_EQ(DayNumberToDate(DateToDayNumber(29, 2, 1900)), (CalendarDate{29, 2, 1900}));
    const struct {
        CalendarDate from;
        StepUnit unit;
        int count;
        bool adding;
        CalendarDate to;
    } steps[] = {
        {{31, 1, 1999}, StepUnit::Months, 1, true, {3, 3, 1999}},
        {{15, 3, 2000}, StepUnit::Months, 13, false, {15, 2, 1999}},
        {{15, 11, 2000}, StepUnit::Months, 3, true, {15, 2, 2001}},
        {{1, 1, 2000}, StepUnit::Weeks, 2, true, {15, 1, 2000}},
        {{1, 1, 2000}, StepUnit::Years, 5, false, {1, 1, 1995}},
        {{10, 1, 2000}, StepUnit::Days, 10, false, {31, 12, 1999}},
    };
    for (const auto& [from, unit, count, adding, to] : steps) {
        const int32_t day = DateToDayNumber(from.day, from.month, from.year);
        const int32_t moved = adding ? DateAdd(day, unit, count) : DateSubtract(day, unit, count);
        EXPECT_EQ(DayNumberToDate(moved), to);
    }
}

TEST(DayNumbers, DateTextsFollowTheDateOrder) {
    const struct {
        const char* text;
        int order;
        bool read;
        CalendarDate date;
    } cases[] = {
        {"5/6/98", 1, true, {5, 6, 1998}}, {"5/6/1998", 1, true, {5, 6, 1998}},
        {"5/6/98", 0, true, {6, 5, 1998}}, {"1998/6/5", 2, true, {5, 6, 1998}},
        {"5-6-98", 1, false, {}},          {"5/6/", 1, false, {}},
        {"5/6/7/8", 1, false, {}},         {"", 1, false, {}},
        {"5/6/098", 1, true, {5, 6, 98}},
    };
    for (const auto& [text, order, read, date] : cases) {
        CalendarDate found{9, 9, 9};
        EXPECT_EQ(ParseDateText(text, order, found), read) << text;
        EXPECT_EQ(found, (read ? date : CalendarDate{9, 9, 9})) << text;
    }
}

}  // namespace
}  // namespace kz::chart
