/*
 * The scaling routines write their results straight into the graph's record. ComputeDataRange runs
 * first: it finds dataMin and dataMax, which MakeScaleRequest copies beside pointers to the axis
 * ends, steps and scale. ScaleValueAxis then picks the linear, logarithmic or date routine; the
 * linear and date ones try ever coarser steps, storing each trial before the label routine
 * measures it. The calendar functions at the end serve the date trials and ScaleWalk, which steps
 * through a finished scale.
 */
#include "chart/graph/value_scale.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "chart/graph/data_series.h"
#include "chart/types/xy_chart.h"

namespace kz::chart {

namespace {

// Magnitudes below this are taken for zero.
constexpr double kTiniest = 1e-99;
// Kept in ascending order so that the first trial with room is also the finest: a base of 100
// tries steps of 10, 20, 50 and so on up to 1000.
constexpr double kLinearMultipliers[] = {0.1, 0.2, 0.5, 1, 2, 5, 10};
constexpr double kMinorFraction = 0.2;
constexpr double kPercentTop = 100;

constexpr int kMonthsInYear = 12;
constexpr int kMonthsInHalfYear = 6;
constexpr int kDaysInMonth[kMonthsInYear] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Days that come before each year of a four-year cycle. The cycle opens with its leap year, so the
// second year starts after 366 days and the later ones follow 365 apart.
constexpr int32_t kYearStarts[4] = {0, 366, 731, 1096};
constexpr int32_t kDaysInFourYears = 1461;
constexpr int32_t kDaysInLeapYear = 366;
constexpr int32_t kDaysInYear = 365;

struct DateStep {
    StepUnit unit;
    int16_t count;
};
// The date steps from the finest to the coarsest.
constexpr DateStep kDateSteps[] = {
    {StepUnit::Days, 1},     {StepUnit::Weeks, 1},    {StepUnit::Weeks, 2},
    {StepUnit::Months, 1},   {StepUnit::Months, 2},   {StepUnit::Months, 3},
    {StepUnit::Months, 4},   {StepUnit::Months, 6},   {StepUnit::Years, 1},
    {StepUnit::Years, 2},    {StepUnit::Years, 5},    {StepUnit::Years, 10},
    {StepUnit::Years, 20},   {StepUnit::Years, 50},   {StepUnit::Years, 100},
    {StepUnit::Years, 200},  {StepUnit::Years, 500},  {StepUnit::Years, 1000},
    {StepUnit::Years, 2000}, {StepUnit::Years, 5000}, {StepUnit::Years, 10000},
};
constexpr int kLastDateRow = static_cast<int>(std::size(kDateSteps)) - 1;
// Rows of the table above.
constexpr int kDayRow = 0;
constexpr int kWeekRow = 1;
constexpr int kTwoWeeksRow = 2;
constexpr int kTwoMonthsRow = 4;

struct SpanRow {
    int years;
    int row;
};
// The first trial's row by the span in years, and the row taken once the table ran out.
constexpr SpanRow kFirstRows[] = {{10000, 14}, {1000, 11}, {100, 8}, {10, 7}, {3, 1}};
constexpr SpanRow kFallbackRows[] = {{10000, 17}, {1000, 14}, {100, 11}, {10, 8},
                                     {5, 7},      {3, 6},     {1, 4}};

// 1900 counts as a leap year here. DateToDayNumber and DayNumberToDate both rely on cycles of
// exactly 1461 days, so a century rule cannot be added in this function alone.
bool IsLeapYear(int year) {
    return year % 4 == 0;
}

int MonthLength(int month, int year) {
    constexpr int kFebruary = 2;
    constexpr int kLeapFebruary = 29;
    if (month == kFebruary && IsLeapYear(year)) return kLeapFebruary;
    return kDaysInMonth[month - 1];
}

bool ValidUnit(int16_t unit) {
    return unit >= static_cast<int16_t>(StepUnit::Number) &&
           unit <= static_cast<int16_t>(StepUnit::Years);
}

// ---- The data range ----

void RangeOfValues(bool logarithmic, const Graph& graph, double& low, double& high) {
    // The caller has already put the first value in low and high, so the range grows from real
    // data and need not reach 0.
    for (const SeriesEntry& entry : graph.seriesList) {
        for (int index = 1; index <= entry.values.count; ++index) {
            const double value = SeriesValueAsReal(LogarithmicIf(logarithmic), index, entry.values);
            low = std::min(low, value);
            high = std::max(high, value);
        }
    }
}

void RangeOfStacks(bool logarithmic, const Graph& graph, double& low, double& high) {
    const int32_t count = graph.seriesList.front().values.count;
    for (int index = count; index >= 1; --index) {
        // Values above and below 0 stack apart: 5, -3 and 4 give sums of 9 and -3, not 6.
        double positive = 0;
        double negative = 0;
        for (const SeriesEntry& entry : graph.seriesList) {
            const double value = SeriesValueAsReal(LogarithmicIf(logarithmic), index, entry.values);
            (value >= 0 ? positive : negative) += value;
        }
        // Both sums start at 0, so the range of stacked data takes in 0 even when all values have
        // one sign.
        low = std::min({low, positive, negative});
        high = std::max({high, positive, negative});
    }
}

// ---- Linear ----

struct LinearBase {
    double base = 0.1;  // the power of ten the steps are multiples of
};

LinearBase FirstEstimate(ScaleRequest& request) {
    const double largest = std::max(std::fabs(request.dataMin), std::fabs(request.dataMax));
    LinearBase estimate;
    // The logarithm of 0 is not finite, so data that are all 0 keep the default base of 0.1.
    if (largest == 0 || !std::isfinite(largest)) {
        if (request.autoMin) *request.axisMin = 0;
        if (request.autoMax) *request.axisMax = 1;
        return estimate;
    }
    const double power = std::pow(10.0, std::trunc(std::log10(largest)));
    // The base must lie below the largest value: 340 gives 100, but exactly 100 takes 10 instead.
    // Below 1 the cut towards 0 rounds the power up, so 0.034 gives 0.1 first and then 0.01.
    estimate.base = power >= largest ? power / 10 : power;
    const double half = estimate.base / 2;
    // Provisional ends: 340 with a half base of 50 gives 350, until ScaleLinear works out the
    // automatic ends again from each step it tries.
    if (request.autoMax) *request.axisMax = std::ceil(std::fabs(request.dataMax) / half) * half;
    if (request.autoMin) *request.axisMin = std::floor(-std::fabs(request.dataMin) / half) * half;
    return estimate;
}

// The values the round ends of the axis are found for. Equal values would leave no range, and
// the empty range's fix would put them on the axis's edge: they are widened by the base step on
// both sides instead, so that they sit in the middle of the axis.
struct DataEnds {
    double low = 0;
    double high = 0;
    bool widened = false;
};

DataEnds TrialEnds(const ScaleRequest& request, double base) {
    // Two equal values of 50 have a base of 10 and become 40 and 60. The widened mark then stops
    // LowEnd and HighEnd from adding a further step.
    if (request.dataMin != request.dataMax || !std::isfinite(base) || base <= 0) {
        return {request.dataMin, request.dataMax};
    }
    return {request.dataMin - base, request.dataMax + base, true};
}

// A round end that falls on the lowest value of data above 0 (or the highest of data below 0)
// would leave that value's bar, which starts from the axis's end, without height: the end moves
// out by one step, never past 0.
double LowEnd(const DataEnds& ends, double step) {
    // With a step of 100, a lowest value of 250 gives an end of 200, while 200 falls on the end
    // itself and moves it to 100.
    const double end = std::floor(ends.low / step) * step;
    if (ends.widened || ends.low <= 0 || end < ends.low) return end;
    return std::max(end - step, 0.0);
}

double HighEnd(const DataEnds& ends, double step) {
    const double end = std::ceil(ends.high / step) * step;
    if (ends.widened || ends.high >= 0 || end > ends.high) return end;
    return std::min(end + step, 0.0);
}

bool StepUsable(double step) {
    return std::isfinite(step) && step > 0;
}

void SetScale(int length, ScaleRequest& request) {
    // Both ends must be settled by now. 300 pixels over 0 to 400 give 0.75 pixels a unit; a range
    // that is NaN fails the test below and gives 0.
    const double range = *request.axisMax - *request.axisMin;
    *request.valueScale = range > 0 && length > 0 ? length / range : 0;
}

bool LabelsVisible(const ScaleRequest& request) {
    return request.labels != nullptr &&
           request.labels->placement != static_cast<uint8_t>(LabelSide::None);
}

bool LabelsOverlap(ChartDocument& document, ValueLabelRoutine labels, Rect* extent, Graph& graph) {
    bool overlap = false;
    Rect scratch;
    // Overlap is measured even when the caller wants no extent, so a local rectangle stands in.
    // Clearing it on each call leaves the extent of the last trial alone, not of all trials
    // together.
    Rect* measured = extent != nullptr ? extent : &scratch;
    *measured = Rect{};
    labels(document, LabelMode::Measure, &overlap, measured, graph);
    return overlap;
}

// A step the user set that could not carry a walk is replaced by the automatic one.
void KeepStepsUsable(double automaticMajor, ScaleRequest& request) {
    if (!StepUsable(*request.stepB) || !ValidUnit(*request.unitB)) {
        *request.unitB = static_cast<int16_t>(StepUnit::Number);
        *request.stepB = automaticMajor;
    }
    if (!StepUsable(*request.stepA) || !ValidUnit(*request.unitA)) {
        *request.unitA = static_cast<int16_t>(StepUnit::Number);
        *request.stepA = *request.stepB * kMinorFraction;
    }
}

void ScaleLinear(ChartDocument& document, ValueLabelRoutine labels, Rect* extent, int length,
                 int minimumSpacing, Graph& graph, ScaleRequest& request) {
    const LinearBase estimate = FirstEstimate(request);
    const DataEnds ends = TrialEnds(request, estimate.base);
    const bool measure = labels != nullptr && LabelsVisible(request);
    // LowEnd and HighEnd divide by the step, so a user's value is checked before the trials.
    // Automatic steps are a positive base times a positive factor.
    if (!request.autoMajor) KeepStepsUsable(estimate.base, request);
    // A step set by the user goes through the loop once, to get its ends and scale. When every
    // automatic step is too dense, the last one, ten times the base, stays.
    for (const double multiplier : kLinearMultipliers) {
        if (request.autoMajor) {
            *request.unitB = static_cast<int16_t>(StepUnit::Number);
            *request.stepB = estimate.base * multiplier;
        }
        const double step = *request.stepB;
        if (request.autoMax) *request.axisMax = HighEnd(ends, step);
        if (request.autoMin) *request.axisMin = LowEnd(ends, step);
        FixEmptyRange(request);
        SetScale(length, request);
        // Visible labels decide by meeting each other; otherwise the distance between ticks does:
        // a step of 50 at 0.75 pixels a unit is 37.5 pixels.
        const bool tooDense = measure ? LabelsOverlap(document, labels, extent, graph)
                                      : step * *request.valueScale < minimumSpacing;
        if (!tooDense || !request.autoMajor) break;
    }
    if (request.autoMinor) {
        *request.unitA = static_cast<int16_t>(StepUnit::Number);
        *request.stepA = *request.stepB * kMinorFraction;
    }
    // Covers a user's minor step beside an automatic major one, which the call before the loop did
    // not check.
    KeepStepsUsable(estimate.base, request);
}

// ---- Logarithmic ----

void ScaleLog(ChartDocument& document, ValueLabelRoutine labels, Rect* extent, int length,
              Graph& graph, ScaleRequest& request) {
    *request.unitB = static_cast<int16_t>(StepUnit::Number);
    *request.stepB = 1;
    // A bound the user gave as the logarithm of 0 or less has no decade: it follows the data.
    if (request.autoMax || !std::isfinite(*request.axisMax)) {
        *request.axisMax = std::ceil(request.dataMax);
    }
    // The data are logarithms here, so whole numbers are decades: 0.3 to 2.7 becomes 0 to 3, the
    // values from 1 to 1000.
    if (request.autoMin || !std::isfinite(*request.axisMin)) {
        *request.axisMin = std::floor(request.dataMin);
    }
    // Data lying exactly on one power of ten round to the same end twice, such as 2 and 2; with
    // both ends automatic this makes them 2 and 3.
    FixEmptyRange(request);
    SetScale(length, request);
    if (labels != nullptr && LabelsVisible(request) && extent != nullptr) {
        // Decades are never made sparser: the labels are only measured.
        static_cast<void>(LabelsOverlap(document, labels, extent, graph));
    }
    *request.unitA = static_cast<int16_t>(StepUnit::Number);
    *request.stepA = kMinorFraction * *request.stepB;
}

// ---- Dates ----

int RowForSpan(std::span<const SpanRow> rows, int span, int otherwise) {
    for (const SpanRow& row : rows) {
        if (span >= row.years) return row.row;
    }
    return otherwise;
}

int FallbackRow(int span, const CalendarDate& first, const CalendarDate& last) {
    if (span >= 1) return RowForSpan(kFallbackRows, span, kTwoMonthsRow);
    // A span of 0 years puts both dates in one year, so the month numbers can be subtracted: March
    // to October is 7 and gives steps of two weeks.
    const int months = last.month - first.month;
    if (months >= kMonthsInHalfYear) return kTwoWeeksRow;
    if (months >= 1) return kWeekRow;
    return kDayRow;
}

// The minor step of a date scale from its major step.
DateStep MinorDateStep(StepUnit unit, int count) {
    constexpr int kMonthsForFewYears = 4;
    // Steps of up to four years are divided into six parts: 1 year gives 2 months, 3 years give 6
    // months.
    if (unit == StepUnit::Years && count <= kMonthsForFewYears) {
        return {StepUnit::Months, static_cast<int16_t>(2 * count)};
    }
    // The largest divisor that goes in evenly wins, so minor steps meet the major ones: 10 years
    // give 2 years, 6 months give 2 months. A count of 11 has none and is returned unchanged.
    for (const int divisor : {7, 5, 3, 2}) {
        if (count % divisor == 0) return {unit, static_cast<int16_t>(count / divisor)};
    }
    return {unit, static_cast<int16_t>(count)};
}

StepUnit UsableDateUnit(int16_t unit) {
    if (unit < static_cast<int16_t>(StepUnit::Days) ||
        unit > static_cast<int16_t>(StepUnit::Years)) {
        return StepUnit::Days;
    }
    return static_cast<StepUnit>(unit);
}

int32_t UsableCount(double step) {
    if (!std::isfinite(step) || step < 1) return 1;
    // The fraction is cut off, 2.7 to 2, and the cap of 20 million comes before the conversion so
    // that the result fits 32 bits.
    return static_cast<int32_t>(std::min(step, double{kLastDateRow} * 1e6));
}

struct DateRange {
    int32_t first = 0;  // day numbers of the axis's ends
    int32_t last = 0;
};

// One trial of a date step: the ends moved to whole steps around the data and the scale set;
// answers whether the step comes too close.
bool DateStepTooDense(ChartDocument& document, ValueLabelRoutine labels, Rect* extent, int length,
                      int minimumSpacing, bool measure, Graph& graph, DateRange& range,
                      ScaleRequest& request) {
    const StepUnit unit = UsableDateUnit(*request.unitB);
    const int32_t count = UsableCount(*request.stepB);
    *request.unitB = static_cast<int16_t>(unit);
    *request.stepB = count;
    // For days 1000 to 1010 and steps of a week the axis starts at 993, one step before the data,
    // and the loop below ends it at 1014, the first whole step that reaches the last day.
    if (request.autoMin) *request.axisMin = DateSubtract(range.first, unit, count);
    int32_t end = range.last;
    if (request.autoMax) {
        end = static_cast<int32_t>(*request.axisMin);
        for (int taken = 0; end < range.last && taken < kMostScaleValues; ++taken) {
            end = DateAdd(end, unit, count);
        }
        *request.axisMax = end;
    }
    if (FixEmptyRange(request)) {
        // The repaired ends replace the range, so later trials start from them and not from the
        // range that was empty.
        range.first = static_cast<int32_t>(std::trunc(*request.axisMin));
        range.last = end = static_cast<int32_t>(std::trunc(*request.axisMax));
    }
    const double days = end - std::trunc(*request.axisMin);
    *request.valueScale = days > 0 && length > 0 ? length / days : 0;
    if (measure) return LabelsOverlap(document, labels, extent, graph);
    const int32_t start = static_cast<int32_t>(*request.axisMin);
    // Months and years vary in length, so the distance is taken from the axis's first step: one
    // month from 1 February is 28 or 29 days.
    return (DateAdd(start, unit, count) - start) * *request.valueScale < minimumSpacing;
}

void SetMinorDateStep(ScaleRequest& request) {
    if (request.autoMinor) {
        const DateStep minor =
            MinorDateStep(static_cast<StepUnit>(*request.unitB), static_cast<int>(*request.stepB));
        *request.unitA = static_cast<int16_t>(minor.unit);
        *request.stepA = minor.count;
    }
    *request.unitA = static_cast<int16_t>(UsableDateUnit(*request.unitA));
    *request.stepA = UsableCount(*request.stepA);
}

void ScaleDates(ChartDocument& document, ValueLabelRoutine labels, Rect* extent, int length,
                int minimumSpacing, Graph& graph, ScaleRequest& request) {
    if (request.autoMin) *request.axisMin = request.dataMin;
    if (request.autoMax) *request.axisMax = request.dataMax;
    DateRange range{static_cast<int32_t>(std::trunc(*request.axisMin)),
                    static_cast<int32_t>(std::trunc(*request.axisMax))};
    const CalendarDate firstDate = DayNumberToDate(range.first);
    const CalendarDate lastDate = DayNumberToDate(range.last);
    const int span = lastDate.year - firstDate.year;
    int row = RowForSpan(kFirstRows, span, 0);
    const bool measure = labels != nullptr && LabelsVisible(request);
    bool fellBack = false;
    while (true) {
        if (request.autoMajor) {
            // The table's last step was too dense and row now points past its end, so a row is
            // picked from the span of the dates instead.
            if (row > kLastDateRow) {
                row = FallbackRow(span, firstDate, lastDate);
                fellBack = true;
            }
            *request.unitB = static_cast<int16_t>(kDateSteps[row].unit);
            *request.stepB = kDateSteps[row].count;
            ++row;
        }
        // After the fallback no further trial follows: its labels are measured for their
        // extent, and whether they overlap no longer matters.
        const bool tooDense = DateStepTooDense(document, labels, extent, length, minimumSpacing,
                                               measure, graph, range, request) &&
                              !fellBack;
        if (!tooDense || !request.autoMajor) break;
    }
    SetMinorDateStep(request);
    // Done after the trials, since each one may move the minimum: the crossing follows the final
    // start of the axis.
    if (request.is2D && request.otherAxis != nullptr && request.otherAxis->fixedCross == 0 &&
        request.crossValue != nullptr) {
        *request.crossValue = *request.axisMin;
    }
}

}  // namespace

void ComputeDataRange(StackingMode stacking, Graph& graph) {
    const bool logarithmic = graph.valueKind == static_cast<uint8_t>(ValueKind::Logarithmic);
    double low = 0;
    double high = 0;
    if (!graph.seriesList.empty()) {
        low = high =
            SeriesValueAsReal(LogarithmicIf(logarithmic), 1, graph.seriesList.front().values);
        if (stacking == StackingMode::None) {
            RangeOfValues(logarithmic, graph, low, high);
        } else {
            RangeOfStacks(logarithmic, graph, low, high);
        }
    }
    // Only the signs of the sums matter now: 9 and -3 give -100 to 100, while 9 and 0 give 0 to
    // 100.
    if (stacking == StackingMode::Percent) {
        low = low >= 0 ? 0 : -kPercentTop;
        high = high > 0 ? kPercentTop : 0;
    }
    if (std::fabs(low) < kTiniest) low = 0;
    if (std::fabs(high) < kTiniest) high = 0;
    if (low == 0 && high == 0) high = 1;
    graph.dataMin = low;
    graph.dataMax = high;
}

ScaleFields ScaleFieldsOf(Graph& graph) {
    // The initialisers go by position and the four switches share a type, so a different order
    // would still compile and swap them. The references must not outlive the graph.
    return {graph.valueKind, graph.autoMin, graph.autoMax, graph.autoMajor,
            graph.autoMinor, graph.axisMin, graph.axisMax, graph.unitB,
            graph.stepB,     graph.unitA,   graph.stepA};
}

ScaleFields ScaleFieldsOf(XAxisScale& x) {
    return {x.kind,    x.autoMin, x.autoMax, x.autoMajor, x.autoMinor, x.axisMin,
            x.axisMax, x.unitB,   x.stepB,   x.unitA,     x.stepA};
}

ScaleRequest MakeScaleRequest(Graph& graph) {
    // The switches and the data range are copied, while ends, steps and scale are reached by
    // pointer. A request made before ComputeDataRange therefore keeps the old range, and the graph
    // must outlive the request.
    ScaleRequest request;
    request.is2D = graph.is2D == 1;
    request.valueKind = graph.valueKind;
    request.crossMode = graph.crossMode;
    request.crossValue = request.is2D ? &graph.crossValue : nullptr;
    request.autoMin = graph.autoMin;
    request.autoMax = graph.autoMax;
    request.autoMinor = graph.autoMinor;
    request.autoMajor = graph.autoMajor;
    request.dataMin = graph.dataMin;
    request.dataMax = graph.dataMax;
    request.axisMin = &graph.axisMin;
    request.axisMax = &graph.axisMax;
    request.unitA = &graph.unitA;
    request.stepA = &graph.stepA;
    request.unitB = &graph.unitB;
    request.stepB = &graph.stepB;
    request.valueScale = &graph.valueScale;
    request.axis = &graph.axes[kValueAxis];
    request.grid = &graph.grids[kValueAxis];
    request.labels = &graph.axisLabels[kValueAxis];
    request.otherAxis = &graph.axes[kCategoryAxis];
    return request;
}

bool FixEmptyRange(ScaleRequest& request) {
    if (*request.axisMin < *request.axisMax) return false;
    // The maximum moves unless the minimum alone is automatic: a user's minimum of 10 with lower
    // data gives 10 to 11, a user's maximum of 0 with higher data gives -1 to 0.
    if (request.autoMax || !request.autoMin) {
        if (request.autoMin) *request.axisMin = request.dataMin;
        *request.axisMax = *request.axisMin + 1;
    } else {
        *request.axisMin = *request.axisMax - 1;
    }
    return true;
}

void ScaleValueAxis(ChartDocument& document, ValueLabelRoutine labels, Rect* extent, int length,
                    int minimumSpacing, Graph& graph, ScaleRequest* given) {
    ScaleRequest own;
    if (given == nullptr) own = MakeScaleRequest(graph);
    ScaleRequest& request = given != nullptr ? *given : own;
    if (extent != nullptr) *extent = Rect{};
    switch (static_cast<ValueKind>(request.valueKind)) {
        case ValueKind::Logarithmic:
            ScaleLog(document, labels, extent, length, graph, request);
            return;
        case ValueKind::Dates:
            ScaleDates(document, labels, extent, length, minimumSpacing, graph, request);
            return;
        case ValueKind::Numbers:
        default:
            ScaleLinear(document, labels, extent, length, minimumSpacing, graph, request);
            return;
    }
}

// ---- Walks ----

ScaleWalk::ScaleWalk(double start, int16_t unit, double step, bool dates)
    : value_(dates ? std::trunc(start) : start), unit_(unit), step_(step), dates_(dates) {}

bool ScaleWalk::Next() {
    // The start counts as the first value, so a walk gives at most 10000. Value() stays at the
    // last one reached when this returns false.
    if (++taken_ >= kMostScaleValues || !std::isfinite(value_) || !StepUsable(step_)) return false;
    if (dates_) {
        if (unit_ < static_cast<int16_t>(StepUnit::Days) ||
            unit_ > static_cast<int16_t>(StepUnit::Years)) {
            return false;
        }
        const int32_t count = static_cast<int32_t>(step_);
        if (count < 1) return false;
        const int32_t next =
            DateAdd(static_cast<int32_t>(value_), static_cast<StepUnit>(unit_), count);
        if (next <= value_) return false;
        value_ = next;
        return true;
    }
    const double next = value_ + step_;
    // A step too small for the size of the value adds nothing: 1e20 + 1 is still 1e20. The negated
    // test also stops on NaN.
    if (!(next > value_)) return false;
    value_ = next;
    return true;
}

// ---- Day numbers ----

int32_t DateToDayNumber(int day, int month, int year) {
    // Any part below 1 gives day number 1. DateSubtract relies on this when it goes back past year
    // 1.
    if (day < 1 || month < 1 || year < 1) return 1;
    // The year takes its share before the month is reduced: month 14 of 2001 becomes February
    // 2002.
    year += (month - 1) / kMonthsInYear;
    month = (month - 1) % kMonthsInYear + 1;
    int32_t number = kDaysInFourYears * (year / 4) + kYearStarts[year % 4];
    for (int earlier = 1; earlier < month; ++earlier) number += MonthLength(earlier, year);
    return number + day;
}

CalendarDate DayNumberToDate(int32_t dayNumber) {
    if (dayNumber < 1) return {1, 1, 0};
    // One is taken off first so that a cycle's last day stays in it: 1461 gives cycle 0 and ends
    // as 31 December of year 3.
    const int32_t quads = (dayNumber - 1) / kDaysInFourYears;
    int year = 4 * quads;
    int32_t rest = dayNumber - kDaysInFourYears * quads;
    if (rest > kDaysInLeapYear) {
        rest -= kDaysInLeapYear;
        ++year;
        while (rest > kDaysInYear) {
            rest -= kDaysInYear;
            ++year;
        }
    }
    int month = 1;
    // Day 60 of a leap year loses January's 31 and stops at 29, which is 29 February. The bound on
    // the month keeps MonthLength inside its table.
    while (month < kMonthsInYear && rest > MonthLength(month, year)) {
        rest -= MonthLength(month, year);
        ++month;
    }
    return {static_cast<int16_t>(rest), static_cast<int16_t>(month), static_cast<int16_t>(year)};
}

int32_t DateAdd(int32_t dayNumber, StepUnit unit, int32_t count) {
    switch (unit) {
        case StepUnit::Days: return dayNumber + count;
        case StepUnit::Weeks: return dayNumber + 7 * count;
        case StepUnit::Months:
        case StepUnit::Years: break;
        default: return dayNumber;
    }
    const CalendarDate date = DayNumberToDate(dayNumber);
    int month = date.month;
    int year = date.year;
    if (unit == StepUnit::Months) {
        const int months = month - 1 + count;
        // Plain division rounds towards 0, so negative sums need a form that rounds down: one
        // month before January gives -1, hence one year back and month 12.
        const int years = months >= 0 ? months / kMonthsInYear : -((11 - months) / kMonthsInYear);
        year += years;
        month = months - kMonthsInYear * years + 1;
    } else {
        year += count;
    }
    // 31 January plus one month asks for 31 February, which DateToDayNumber turns into 3 March, or
    // 2 March in a leap year.
    return DateToDayNumber(date.day, month, year);
}

int32_t DateSubtract(int32_t dayNumber, StepUnit unit, int32_t count) {
    switch (unit) {
        case StepUnit::Days: return std::max(dayNumber - count, 1);
        case StepUnit::Weeks: return std::max(dayNumber - 7 * count, 1);
        case StepUnit::Months:
        case StepUnit::Years: break;
        default: return dayNumber;
    }
    const CalendarDate date = DayNumberToDate(dayNumber);
    int month = date.month;
    int year = date.year;
    if (unit == StepUnit::Months) {
        if (count > kMonthsInYear) {
            // Whole years are taken off until 1 to 12 months are left, so a single correction
            // below is enough: 24 months become 1 year and 12 months.
            const int years = (count - 1) / kMonthsInYear;
            year -= years;
            count -= kMonthsInYear * years;
        }
        month -= count;
        if (month < 1) {
            month += kMonthsInYear;
            --year;
        }
    } else {
        year -= count;
    }
    return DateToDayNumber(date.day, month, year);
}

bool ParseDateText(std::string_view text, int dateOrder, CalendarDate& date) {
    constexpr int kCenturyAdded = 1900;
    constexpr int kYearsInCentury = 100;
    constexpr size_t kShortYearDigits = 2;
    // Which of the three numbers is the day, the month and the year, by the order code.
    constexpr std::array<std::array<int, 3>, 6> kPositions = {{
        {1, 0, 2},
        {0, 1, 2},
        {2, 1, 0},
        {2, 0, 1},
        {0, 2, 1},
        {1, 2, 0},
    }};
    if (text.empty() || dateOrder < 0 || dateOrder >= static_cast<int>(kPositions.size())) {
        return false;
    }
    std::array<std::string_view, 3> parts;
    size_t part = 0;
    size_t begin = 0;
    // The loop goes one place past the text so that its end closes the last part as a '/' does.
    for (size_t at = 0; at <= text.size(); ++at) {
        if (at < text.size() && text[at] != '/') {
            if (text[at] < '0' || text[at] > '9') return false;
            continue;
        }
        if (part >= parts.size()) return false;
        parts[part++] = text.substr(begin, at - begin);
        begin = at + 1;
    }
    if (part != parts.size() || parts.back().empty()) return false;
    std::array<int, 3> numbers{};
    for (size_t index = 0; index < parts.size(); ++index) {
        for (const char digit : parts[index].substr(0, 9)) {
            numbers[index] = numbers[index] * 10 + (digit - '0');
        }
    }
    // The chosen row tells where each number stands: order 0 reads 12/31/99 as day 31 from place
    // 1, month 12 from place 0 and year 99 from place 2.
    const auto& [dayAt, monthAt, yearAt] = kPositions[static_cast<size_t>(dateOrder)];
    int year = numbers[static_cast<size_t>(yearAt)];
    // The written length counts as well as the value: 99 becomes 1999, but 0099 stays year 99.
    if (year < kYearsInCentury && parts[static_cast<size_t>(yearAt)].size() <= kShortYearDigits) {
        year += kCenturyAdded;
    }
    date = {static_cast<int16_t>(numbers[static_cast<size_t>(dayAt)]),
            static_cast<int16_t>(numbers[static_cast<size_t>(monthAt)]),
            static_cast<int16_t>(year)};
    return true;
}

}  // namespace kz::chart
