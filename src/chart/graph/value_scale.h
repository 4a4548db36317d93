// The value scale of a graph: the plotted range found from its series, then the ends, the major
// and minor steps and the pixels per unit chosen for numbers, decades or dates, each automatic
// choice open to being switched off by the user. The calendar of day numbers that date scales and
// date values use is here too: a leap year every fourth year and no other rule, 1 January of year
// 1 being day 367 and 1 January 2000 day 730501.
//
// Every walk along a scale (labels, ticks, grids) goes through `ScaleWalk`, which refuses a step
// that would not move it, so no walk can run for ever whatever the record holds. None yields.
#pragma once

#include <cstdint>
#include <string_view>

#include "chart/graph/graph_record.h"

namespace kz::chart {

struct XAxisScale;

enum class StackingMode : uint8_t { None = 0, Stacked = 1, Percent = 2 };
constexpr int16_t kLastStackingMode = static_cast<int16_t>(StackingMode::Percent);

// Sets `Graph::dataMin` and `Graph::dataMax` over every series (the stacked sums when stacking;
// -100 or 0 to 100 or 0 stacked to 100 percent); both 0 become 0 and 1.
void ComputeDataRange(StackingMode stacking, Graph& graph);

// The scale one routine works on: the graph's, or another axis's (an XY graph's horizontal axis).
struct ScaleRequest {
    bool is2D = true;
    uint8_t valueKind = 0;
    int16_t crossMode = 0;
    double* crossValue = nullptr;  // 2D only
    uint8_t autoMin = 1;
    uint8_t autoMax = 1;
    uint8_t autoMinor = 1;
    uint8_t autoMajor = 1;
    double dataMin = 0;
    double dataMax = 0;
    double* axisMin = nullptr;
    double* axisMax = nullptr;
    int16_t* unitA = nullptr;
    double* stepA = nullptr;
    int16_t* unitB = nullptr;
    double* stepB = nullptr;
    double* valueScale = nullptr;
    GraphAxis* axis = nullptr;
    GraphGrid* grid = nullptr;
    AxisLabels* labels = nullptr;
    GraphAxis* otherAxis = nullptr;  // 2D: the category axis
};
// The request over the graph's own value axis.
ScaleRequest MakeScaleRequest(Graph& graph);

// The fields that the user sets on a value scale, wherever the scale lives: the graph's own, or an
// XY graph's horizontal scale. Steps of dates count in their units. The fields stay the scale's.
struct ScaleFields {
    uint8_t& kind;  // a ValueKind
    uint8_t& autoMin;
    uint8_t& autoMax;
    uint8_t& autoMajor;
    uint8_t& autoMinor;
    double& minimum;
    double& maximum;
    int16_t& majorUnit;
    double& majorStep;
    int16_t& minorUnit;
    double& minorStep;
};
ScaleFields ScaleFieldsOf(Graph& graph);
ScaleFields ScaleFieldsOf(XAxisScale& x);

enum class LabelMode : uint8_t { Measure = 0, Draw = 1 };
// Lays the value axis's tick labels out with the current scale; sets *overlap when two meet and
// enlarges *extent to the labels.
using ValueLabelRoutine = void (*)(ChartDocument& document, LabelMode mode, bool* overlap,
                                   Rect* extent, Graph& graph);

// Chooses the scale by `Graph::valueKind`. `extent`, when given, is cleared and handed to the
// label routine. The length is in pixels; a length of 0 or less leaves the scale 0 pixels a unit.
void ScaleValueAxis(ChartDocument& document, ValueLabelRoutine labels, Rect* extent, int length,
                    int minimumSpacing, Graph& graph, ScaleRequest* request = nullptr);
// True when it acted: a range that is empty or upside down gets a width of 1.
bool FixEmptyRange(ScaleRequest& request);

// ---- Walking a scale ----

// The values of a scale at one step, from axisMin on. A step of 0, a negative or not finite step,
// or an unknown unit gives a walk of the start alone; dates go on by calendar units.
class ScaleWalk {
public:
    ScaleWalk(double start, int16_t unit, double step, bool dates);
    double Value() const { return value_; }
    // False when the walk cannot go on (it would not move, or the value left every range).
    bool Next();

private:
    double value_;
    int16_t unit_;
    double step_;
    bool dates_;
    int taken_ = 0;
};
// Beyond this many values a walk stops, whatever its step: no axis has room for more.
constexpr int kMostScaleValues = 10000;

// ---- Day numbers ----

int32_t DateToDayNumber(int day, int month, int year);
struct CalendarDate {
    int16_t day = 1;
    int16_t month = 1;
    int16_t year = 0;
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};
CalendarDate DayNumberToDate(int32_t dayNumber);
// A day past the end of the new month runs on into the next.
int32_t DateAdd(int32_t dayNumber, StepUnit unit, int32_t count);
int32_t DateSubtract(int32_t dayNumber, StepUnit unit, int32_t count);
// Digits and exactly two '/', in the order of `dateOrder` (0 m-d-y, 1 d-m-y, 2 y-m-d, 3 m-y-d,
// 4 d-y-m, 5 y-d-m); a two-digit year below 100 is in the 1900s. False, with `date` untouched,
// for anything else.
bool ParseDateText(std::string_view text, int dateOrder, CalendarDate& date);

}  // namespace kz::chart
