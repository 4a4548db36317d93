// The commands on a graph's value scales and grids. The graph's own value scale and the
// horizontal scale of an XY chart have the same fields, so one body serves both: a scale of plain
// numbers (minimum, maximum and two steps) or of dates (days as day numbers, steps in units).
//
// Arguments after the area and the graph: four automatic flags (autoMin, autoMax, autoMajor,
// autoMinor), then the minimum, the maximum, and the steps: the major step before the minor one.
#include <cmath>

#include "api/entry_block.h"
#include "chart/chart_results.h"
#include "chart/commands/command_handlers.h"
#include "chart/commands/command_operations.h"
#include "chart/document/documents.h"
#include "chart/graph/graph_messages.h"
#include "chart/graph/value_scale.h"
#include "chart/types/xy_chart.h"

namespace kz::chart {
namespace {

constexpr ResultCode kNotHandledByType = 55;
constexpr int kFirstFlag = 3;
constexpr int kFlagCount = 4;
constexpr int kMinimumArgument = 7;
constexpr int kMaximumArgument = 8;
// Plain numbers: the major step, then the minor step.
constexpr int kMajorStepArgument = 9;
constexpr int kMinorStepArgument = 10;
// Dates: the major unit and step, then the minor unit and step.
constexpr int kMajorUnitArgument = 9;
constexpr int kDateMajorStepArgument = 10;
constexpr int kMinorUnitArgument = 11;
constexpr int kDateMinorStepArgument = 12;

// The grid command's positions after the axis.
struct GridParameter {
    enum : int { kStep = 4, kShown = 5 };
};
// The day number that a failed conversion answers.
constexpr int32_t kNoDayNumber = 1;

enum class WhichScale : uint8_t { Values, XValues };

struct ScaleTarget {
    ChartObject* object = nullptr;
    Graph* graph = nullptr;
    std::optional<ScaleFields> scale;
};

// The graph and the scale the command works on, of the kind it asks for.
ResultOr<ScaleTarget> FindScale(CommandContext& command, WhichScale which, ValueKind kind) {
    const auto [code, object] =
        FindCommandObject(command.document, ChartObjectKind::Graph,
                          command.Argument<int32_t>(DocumentParameter::kObject));
    if (code != kNoError) return Failure{code};
    Graph* graph = object->As<GraphContent>().graph.get();
    if (graph == nullptr) return Failure{kWrongObjectKind};
    ScaleTarget target{object, graph, std::nullopt};
    if (which == WhichScale::XValues) {
        XYChartData* data = TypeDataAs<XYChartData>(*graph);
        if (graph->Type() != ChartType::XY || data == nullptr) return Failure{kBadChartType};
        target.scale.emplace(ScaleFieldsOf(data->x));
    } else {
        target.scale.emplace(ScaleFieldsOf(*graph));
    }
    if (target.scale->kind != static_cast<uint8_t>(kind)) return Failure{kNotHandledByType};
    return target;
}

void AnswerFlags(CommandContext& command, const ScaleFields& scale) {
    const uint8_t flags[] = {scale.autoMin, scale.autoMax, scale.autoMajor, scale.autoMinor};
    for (int index = 0; index < kFlagCount; ++index) {
        command.SetArgument<int16_t>(kFirstFlag + index, flags[index]);
    }
}

void AnswerNoFlags(CommandContext& command) {
    for (int index = 0; index < kFlagCount; ++index) {
        command.SetArgument<int16_t>(kFirstFlag + index, kNoAnswer);
    }
}

// Each flag given as 0 or more becomes whether it is above 0; a negative one stays.
void TakeFlags(CommandContext& command, ScaleFields& scale) {
    uint8_t* flags[] = {&scale.autoMin, &scale.autoMax, &scale.autoMajor, &scale.autoMinor};
    for (int index = 0; index < kFlagCount; ++index) {
        const int16_t given = command.Argument<int16_t>(kFirstFlag + index);
        if (given >= 0) *flags[index] = given > 0 ? 1 : 0;
    }
}

ResultCode GetNumberScale(CommandContext& command, WhichScale which) {
    AnswerNoFlags(command);
    for (int index = kMinimumArgument; index <= kMinorStepArgument; ++index) {
        command.SetArgument(index, kNoRealAnswer);
    }
    const auto [code, target] = FindScale(command, which, ValueKind::Numbers);
    if (code != kNoError) return code;
    const ScaleFields& scale = *target.scale;
    AnswerFlags(command, scale);
    command.SetArgument(kMinimumArgument, scale.minimum);
    command.SetArgument(kMaximumArgument, scale.maximum);
    command.SetArgument(kMajorStepArgument, scale.majorStep);
    command.SetArgument(kMinorStepArgument, scale.minorStep);
    return kNoError;
}

ResultCode SetNumberScale(CommandContext& command, WhichScale which) {
    const auto [code, target] = FindScale(command, which, ValueKind::Numbers);
    if (code != kNoError) return code;
    const double majorStep = command.Argument<double>(kMajorStepArgument);
    const double minorStep = command.Argument<double>(kMinorStepArgument);
    if (!(majorStep > 0) || !(minorStep > 0) || majorStep == kNoRealAnswer) return kBadStep;
    ScaleFields scale = *target.scale;
    TakeFlags(command, scale);
    const double minimum = command.Argument<double>(kMinimumArgument);
    const double maximum = command.Argument<double>(kMaximumArgument);
    if (scale.autoMin == 0 && minimum != kNoRealAnswer) scale.minimum = minimum;
    if (scale.autoMax == 0 && maximum != kNoRealAnswer) scale.maximum = maximum;
    if (scale.autoMajor == 0) scale.majorStep = majorStep;
    if (scale.autoMinor == 0) scale.minorStep = minorStep;
    RecalcGraph(command.document, *target.object);
    return kNoError;
}

KZDate AsLanguageDate(double dayNumber) {
    const CalendarDate date = DayNumberToDate(static_cast<int32_t>(std::trunc(dayNumber)));
    return {date.day, date.month, date.year};
}

ResultCode GetDateScale(CommandContext& command, WhichScale which) {
    AnswerNoFlags(command);
    const KZDate none{kNoAnswer, kNoAnswer, kNoAnswer};
    command.SetArgument(kMinimumArgument, none);
    command.SetArgument(kMaximumArgument, none);
    for (int index = kMajorUnitArgument; index <= kDateMinorStepArgument; ++index) {
        command.SetArgument<int16_t>(index, kNoAnswer);
    }
    const auto [code, target] = FindScale(command, which, ValueKind::Dates);
    if (code != kNoError) return code;
    const ScaleFields& scale = *target.scale;
    AnswerFlags(command, scale);
    command.SetArgument(kMinimumArgument, AsLanguageDate(scale.minimum));
    command.SetArgument(kMaximumArgument, AsLanguageDate(scale.maximum));
    command.SetArgument(kMajorUnitArgument, scale.majorUnit);
    command.SetArgument(kDateMajorStepArgument, static_cast<int16_t>(scale.majorStep));
    command.SetArgument(kMinorUnitArgument, scale.minorUnit);
    command.SetArgument(kDateMinorStepArgument, static_cast<int16_t>(scale.minorStep));
    return kNoError;
}

// A date bound is stored unless it is automatic or no day.
void TakeDateBound(CommandContext& command, int argument, uint8_t automatic, double& bound) {
    if (automatic != 0) return;
    const auto date = command.Argument<KZDate>(argument);
    const int32_t day = DateToDayNumber(date.day, date.month, date.year);
    if (day != kNoDayNumber) bound = day;
}

// A step and its unit, kept while the step is automatic; -32000 leaves either as it is.
void TakeDateStep(CommandContext& command, int unitArgument, int stepArgument, uint8_t automatic,
                  int16_t& unit, double& step) {
    if (automatic != 0) return;
    const int16_t newUnit = command.Argument<int16_t>(unitArgument);
    const int16_t newStep = command.Argument<int16_t>(stepArgument);
    if (newUnit != kNoAnswer) unit = newUnit;
    if (newStep != kNoAnswer) step = newStep;
}

ResultCode SetDateScale(CommandContext& command, WhichScale which) {
    const auto [code, target] = FindScale(command, which, ValueKind::Dates);
    if (code != kNoError) return code;
    ScaleFields scale = *target.scale;
    TakeFlags(command, scale);
    TakeDateBound(command, kMinimumArgument, scale.autoMin, scale.minimum);
    TakeDateBound(command, kMaximumArgument, scale.autoMax, scale.maximum);
    // Each step follows its own automatic flag: the minor step is not the major one's to keep.
    TakeDateStep(command, kMajorUnitArgument, kDateMajorStepArgument, scale.autoMajor,
                 scale.majorUnit, scale.majorStep);
    TakeDateStep(command, kMinorUnitArgument, kDateMinorStepArgument, scale.autoMinor,
                 scale.minorUnit, scale.minorStep);
    RecalcGraph(command.document, *target.object);
    return kNoError;
}

enum class GridStep : int16_t { Minor = 0, Major = 1 };

}  // namespace

ResultCode AxisArgumentToIndex(int16_t& axis, const Graph& graph) {
    constexpr int16_t kCategoryAxis = 0;
    constexpr int16_t kDepthAxis = 1;
    constexpr int16_t kValueAxis = 2;
    switch (axis) {
        case kCategoryAxis: axis = 0; return kNoError;
        case kValueAxis: axis = 1; return kNoError;
        case kDepthAxis:
            if (graph.is2D == 1) return kBadAxis;
            axis = 2;
            return kNoError;
        default: return kBadAxis;
    }
}

}  // namespace kz::chart

namespace kz::chart::commands {

ResultCode ShowGrid(CommandContext& command) {
    const auto [code, object] =
        FindCommandObject(command.document, ChartObjectKind::Graph,
                          command.Argument<int32_t>(DocumentParameter::kObject));
    if (code != kNoError) return code;
    Graph* graph = object->As<GraphContent>().graph.get();
    if (graph == nullptr) return kWrongObjectKind;
    int16_t axis = command.Argument<int16_t>(AxisParameter::kAxis);
    if (const ResultCode mapped = AxisArgumentToIndex(axis, *graph); mapped != kNoError) {
        return mapped;
    }
    const auto step = static_cast<GridStep>(command.Argument<int16_t>(GridParameter::kStep));
    if (step != GridStep::Minor && step != GridStep::Major) return kBadGrid;
    GraphGrid& grid = graph->grids[static_cast<size_t>(axis)];
    (step == GridStep::Minor ? grid.showA : grid.showB) =
        command.Argument<int16_t>(GridParameter::kShown) != 0;
    RecalcGraph(command.document, *object);
    return kNoError;
}

ResultCode GetValueScale(CommandContext& command) {
    return GetNumberScale(command, WhichScale::Values);
}
ResultCode SetValueScale(CommandContext& command) {
    return SetNumberScale(command, WhichScale::Values);
}
ResultCode GetXYScale(CommandContext& command) {
    return GetNumberScale(command, WhichScale::XValues);
}
ResultCode SetXYScale(CommandContext& command) {
    return SetNumberScale(command, WhichScale::XValues);
}
ResultCode GetDateScale(CommandContext& command) {
    return chart::GetDateScale(command, WhichScale::Values);
}
ResultCode SetDateScale(CommandContext& command) {
    return chart::SetDateScale(command, WhichScale::Values);
}
ResultCode GetXYDateScale(CommandContext& command) {
    return chart::GetDateScale(command, WhichScale::XValues);
}
ResultCode SetXYDateScale(CommandContext& command) {
    return chart::SetDateScale(command, WhichScale::XValues);
}

}  // namespace kz::chart::commands
