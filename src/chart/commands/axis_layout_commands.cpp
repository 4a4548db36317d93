// The commands on a graph's axis labels and titles, the ticks and crossing of its flat axes, its
// legend, its depth offsets and its 3D view.
//
// Sides at the language are 0 none, 1 above, 2 left, 3 below, 4 right; the graph keeps for each
// axis its first or second side, whose code depends on how the axis lies on the screen.
#include <algorithm>
#include <cmath>

#include "chart/chart_results.h"
#include "chart/commands/command_handlers.h"
#include "chart/commands/command_operations.h"
#include "chart/document/documents.h"
#include "chart/draw/areas.h"
#include "chart/graph/graph_messages.h"
#include "platform/toolbox/numerics.h"
#include "platform/toolbox/resources.h"

namespace kz::chart {
namespace {

// The answer when a graph has the wrong dimension for the command: a 3D graph for the tick and
// crossing commands, a 2D graph for the view commands.
constexpr ResultCode kNotHandledByType = 55;
// Answered for a stored side that is none of the LabelSide values. It matches no SideCode, so a
// caller who hands it back to a set command leaves the side as it was.
constexpr int16_t kNoSideCode = -32001;
// Used in both directions: the get command answers -1 when the interval is automatic, and the set
// command turns the automatic interval on when it is given -1.
constexpr int16_t kAutomaticInterval = -1;
// Labels take orientations 0 to 5 and titles only 0 to 3. A set command given a number outside its
// range keeps the stored orientation.
constexpr uint8_t kLastLabelOrientation = 5;
constexpr uint8_t kLastTitleOrientation = 3;
constexpr double kLargestViewAngle = 90;

// The positions after the area, the graph and, for the axis commands, the axis.
struct AxisLabelsParameter {
    // The format is text and stands between the numbers, so a run of AnswerEach, which writes
    // int16_t values, must stop at kOrientation; the interval is answered separately.
    enum : int { kSide = 4, kOrientation = 5, kFormat = 6, kInterval = 7 };
};
struct AxisTitleParameter {
    enum : int { kSide = 4, kOrientation = 5, kTitle = 6 };
};
struct AxisStyleParameter {
    // The crossing is a double while its neighbours are int16_t, so it is preset with
    // kNoRealAnswer and not with kNoAnswer.
    enum : int { kMinorTicks = 4, kMajorTicks = 5, kCrossing = 6, kReversed = 7 };
};
// Four flags, then a position: 0 places the legend at the offsets that follow.
struct LegendParameter {
    // The order matters twice: SetLegend reads the flags as kVisible plus 0 to 3, and GetLegend
    // presets everything from kVisible to kTop in one run.
    enum : int {
        kVisible = 3,
        kVertical = 4,
        kReversed = 5,
        kSwatchRight = 6,
        kPosition = 7,
        kLeft = 8,
        kTop = 9
    };
};
struct DepthParameter {
    enum : int { kHorizontal = 3, kVertical = 4 };
};
struct ViewParameter {
    // The same two positions as the depth offsets, but these arguments are doubles and those are
    // int16_t.
    enum : int { kRotation = 3, kElevation = 4 };
};

enum class SideCode : int16_t { None = 0, Above = 1, Left = 2, Below = 3, Right = 4 };

// `first` is the code for LabelSide::Low and `second` the code for LabelSide::High. The graph
// stores only low or high, so the code at the language changes when the axis turns while the
// stored byte stays the same.
struct SideCodes {
    SideCode first;
    SideCode second;
};

// The codes of an axis's two sides as it lies on the screen.
SideCodes SidesOf(ChartDocument& document, Graph& graph, int axis) {
    constexpr SideCodes kHorizontal{SideCode::Below, SideCode::Above};
    constexpr SideCodes kVertical{SideCode::Left, SideCode::Right};
    if (graph.is2D != 1) {
        constexpr SideCodes k3D[] = {kHorizontal, kVertical, {SideCode::Right, SideCode::Left}};
        return k3D[axis];
    }
    const bool transposed = IsGraphTransposed(&document, graph);
    // Transposing swaps the two flat axes. Axis 0 of a plain graph gives true != false, so it is
    // horizontal; axis 1 of a transposed graph gives false != true, so it is horizontal as well
    // and its sides are below and above.
    const bool horizontal = (axis == 0) != transposed;
    return horizontal ? kHorizontal : kVertical;
}

int16_t SideCodeOf(uint8_t side, const SideCodes& codes) {
    // There is no default case: a byte that matches no LabelSide falls out of the switch to
    // kNoSideCode.
    switch (static_cast<LabelSide>(side)) {
        case LabelSide::None: return static_cast<int16_t>(SideCode::None);
        case LabelSide::Low: return static_cast<int16_t>(codes.first);
        case LabelSide::High: return static_cast<int16_t>(codes.second);
    }
    return kNoSideCode;
}

// The side a code names for the axis; none for a code that does not match how it lies. A 3D axis
// takes its first side only.
std::optional<uint8_t> SideFromCode(int16_t code, const SideCodes& codes, const Graph& graph) {
    const auto side = static_cast<SideCode>(code);
    if (side == SideCode::None) return static_cast<uint8_t>(LabelSide::None);
    if (side == codes.first) return static_cast<uint8_t>(LabelSide::Low);
    if (side == codes.second && graph.is2D == 1) return static_cast<uint8_t>(LabelSide::High);
    return std::nullopt;
}

// What CommandAxis found. The pointers do not own anything: the graph belongs to the content of
// the object, so the target must not outlive the command.
struct AxisTarget {
    ChartObject* object = nullptr;
    Graph* graph = nullptr;
    int16_t axis = 0;  // the record's index
};

// On success the object is a graph object whose graph is not null. The commands below rely on this
// and dereference the graph without testing it again.
ResultOr<ChartObject*> CommandGraphObject(CommandContext& command) {
    const auto [code, object] =
        FindCommandObject(command.document, ChartObjectKind::Graph,
                          command.Argument<int32_t>(DocumentParameter::kObject));
    if (code != kNoError) return Failure{code};
    if (object->As<GraphContent>().graph == nullptr) return Failure{kWrongObjectKind};
    return object;
}

ResultOr<AxisTarget> CommandAxis(CommandContext& command) {
    const auto [code, object] = CommandGraphObject(command);
    if (code != kNoError) return Failure{code};
    Graph* graph = object->As<GraphContent>().graph.get();
    // A local copy that AxisArgumentToIndex rewrites in place: argument 0 stays 0, 2 becomes index
    // 1, and 1 becomes index 2 for a 3D graph but fails with kBadAxis for a 2D one. From here on
    // only the index is used.
    int16_t axis = command.Argument<int16_t>(AxisParameter::kAxis);
    if (const ResultCode mapped = AxisArgumentToIndex(axis, *graph); mapped != kNoError) {
        return Failure{mapped};
    }
    return AxisTarget{object, graph, axis};
}

// The result is a view of the stored bytes, not a copy, so it must be used before the handle is
// changed. No stored text gives an empty view.
std::string_view TextOf(const StoredHandle& text) {
    if (!text) return {};
    return {reinterpret_cast<const char*>(text->data()), text->size()};
}

// Which axes keep a label interval: the category axis, and the series axis of a 3D graph.
bool HasLabelInterval(const Graph& graph, int axis) {
    return axis == 0 || (axis == 1 && graph.is2D != 1);
}

// The legend's positions at the language, as the placement pairs they stand for.
struct LegendPosition {
    uint8_t placeH;
    uint8_t placeV;
};
// The index in this table is the position code. Entry 0 stands for a freely placed legend, and the
// order of the others is what callers of the language depend on.
constexpr LegendPosition kLegendPositions[] = {
    {0, 0}, {1, 2}, {1, 4}, {3, 2}, {3, 4}, {1, 3}, {3, 3}, {2, 1}, {2, 5},
};

int16_t LegendPositionCode(const GraphLegend& legend) {
    // A horizontal placement of 0 alone means free placement, whatever the vertical one holds, so
    // the search can start at entry 1. The pair {2, 1} gives code 7; a pair that is not in the
    // table, such as {1, 5}, gives kNoAnswer, which SetLegend ignores.
    if (legend.placeH == 0) return 0;
    for (size_t code = 1; code < std::size(kLegendPositions); ++code) {
        const LegendPosition& position = kLegendPositions[code];
        if (position.placeH == legend.placeH && position.placeV == legend.placeV) {
            return static_cast<int16_t>(code);
        }
    }
    return kNoAnswer;
}

// `last` is included. Each position in the run must be an int16_t argument.
void AnswerEach(CommandContext& command, int first, int last, int16_t value) {
    for (int index = first; index <= last; ++index) command.SetArgument(index, value);
}

// Empty text is stored as no handle at all, the state that TextOf reads back as empty.
StoredHandle StoredText(std::string_view text) {
    if (text.empty()) return std::nullopt;
    return ByteVector(text.begin(), text.end());
}

// Items 19 to 24 of the format list are dates and those from 25 on are times. These numbers must
// follow the list if its order changes.
constexpr int kFirstDateItem = 19;
constexpr int kLastDateItem = 24;
constexpr int kFirstTimeItem = 25;

// The argument may be an item number or the format's own text. One or two digits are taken as a
// number, so "7" and "07" both give item 7; the length limit also keeps std::stoi from
// overflowing. Anything else, "100" included, is looked up by its text.
int FindFormatItem(std::string_view text) {
    const bool digits = !text.empty() && text.size() <= 2 &&
                        std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
    if (digits) return std::stoi(std::string(text));
    return FormatItemNamed(text);
}

}  // namespace

// Items count from 1, so 0 can mean that the text is empty or not in the list. The comparison is
// exact, and the first equal entry wins.
int FormatItemNamed(std::string_view text) {
    if (text.empty()) return 0;
    for (int item = 1; item <= kNumberFormatCount; ++item) {
        if (toolbox::GetIndexedString(kNumberFormats, item).View() == text) return item;
    }
    return 0;
}

NumberFormat ParseFormatArgument(std::string_view text) {
    NumberFormat format;
    const int item = FindFormatItem(text);
    // An item number past the end of the list, or text that is not in it, is kept literally as a
    // custom format, with the date and time codes left at their defaults. Empty text ends here too
    // and gives a format without text.
    if (item < 1 || item > kNumberFormatCount) {
        format.text = StoredText(text);
        return format;
    }
    if (item >= kFirstDateItem && item <= kLastDateItem) {
        // The stored codes count from 1: item 20 becomes date format 2, and item 26 becomes time
        // format 2 in the branch below. Items 1 to 18 set neither.
        format.dateFormat = static_cast<uint8_t>(item - kFirstDateItem + 1);
    } else if (item >= kFirstTimeItem) {
        format.timeFormat = static_cast<uint8_t>(item - kFirstTimeItem + 1);
    }
    // The text is taken from the list and not from the argument, so that "20" stores the format
    // string itself and not its number.
    format.text = StoredText(toolbox::GetIndexedString(kNumberFormats, item).View());
    return format;
}

}  // namespace kz::chart

namespace kz::chart::commands {

ResultCode GetAxisLabels(CommandContext& command) {
    // The format is optional. When the caller passes none, the argument is neither preset nor
    // answered.
    const bool wantsFormat = command.HasArgument(AxisLabelsParameter::kFormat);
    if (wantsFormat) command.SetStringArgument(AxisLabelsParameter::kFormat, GetTemplateString());
    // The answers are preset before the axis is looked up, so a command that fails still leaves
    // defined values in them. The other get commands here do the same.
    AnswerEach(command, AxisLabelsParameter::kSide, AxisLabelsParameter::kOrientation, kNoAnswer);
    command.SetArgument(AxisLabelsParameter::kInterval, kNoAnswer);
    const auto [code, target] = CommandAxis(command);
    if (code != kNoError) return code;
    Graph& graph = *target.graph;
    const AxisLabels& labels = graph.axisLabels[static_cast<size_t>(target.axis)];
    command.SetArgument(
        AxisLabelsParameter::kSide,
        SideCodeOf(labels.placement, SidesOf(command.document, graph, target.axis)));
    command.SetArgument<int16_t>(AxisLabelsParameter::kOrientation, labels.orientation);
    if (wantsFormat)
        command.SetStringArgument(AxisLabelsParameter::kFormat, TextOf(labels.format.text));
    // For an axis without an interval the preset kNoAnswer stays as the answer.
    if (HasLabelInterval(graph, target.axis)) {
        const auto index = static_cast<size_t>(target.axis);
        command.SetArgument<int16_t>(AxisLabelsParameter::kInterval, graph.autoLabelStep[index] != 0
                                                                         ? kAutomaticInterval
                                                                         : graph.labelStep[index]);
    }
    return kNoError;
}

ResultCode SetAxisLabels(CommandContext& command) {
    // Nothing in the graph is touched until the axis is known to be valid. After that, a side or
    // an orientation out of range is skipped without an error, so a caller can change one setting
    // and leave the rest.
    const auto [code, target] = CommandAxis(command);
    if (code != kNoError) return code;
    Graph& graph = *target.graph;
    AxisLabels& labels = graph.axisLabels[static_cast<size_t>(target.axis)];
    const SideCodes sides = SidesOf(command.document, graph, target.axis);
    if (const auto side =
            SideFromCode(command.Argument<int16_t>(AxisLabelsParameter::kSide), sides, graph)) {
        labels.placement = *side;
    }
    const int16_t orientation = command.Argument<int16_t>(AxisLabelsParameter::kOrientation);
    if (orientation >= 0 && orientation <= kLastLabelOrientation) {
        labels.orientation = static_cast<uint8_t>(orientation);
    }
    // Leaving the format out keeps the stored one, but passing empty text replaces it with a
    // format that has no text.
    if (command.HasArgument(AxisLabelsParameter::kFormat))
        labels.format = ParseFormatArgument(command.StringArgument(AxisLabelsParameter::kFormat));
    if (HasLabelInterval(graph, target.axis)) {
        const auto index = static_cast<size_t>(target.axis);
        const int16_t interval = command.Argument<int16_t>(AxisLabelsParameter::kInterval);
        // Any number other than -1 turns the automatic interval off. It is then brought into 1 to
        // 255 to fit a byte: 0 becomes 1 and 300 becomes 255. With -1 the last fixed step is kept.
        graph.autoLabelStep[index] = interval == kAutomaticInterval ? 1 : 0;
        if (interval != kAutomaticInterval) {
            graph.labelStep[index] = static_cast<uint8_t>(std::clamp<int16_t>(interval, 1, 255));
        }
    }
    // Called once, after all the fields are set, so that it works with the complete new settings.
    RecalcGraph(command.document, *target.object);
    return kNoError;
}

ResultCode GetAxisTitle(CommandContext& command) {
    const bool wantsTitle = command.HasArgument(AxisTitleParameter::kTitle);
    if (wantsTitle) command.SetStringArgument(AxisTitleParameter::kTitle, GetTemplateString());
    AnswerEach(command, AxisTitleParameter::kSide, AxisTitleParameter::kOrientation, kNoAnswer);
    const auto [code, target] = CommandAxis(command);
    if (code != kNoError) return code;
    const AxisTitle& title = target.graph->axisTitles[static_cast<size_t>(target.axis)];
    // A title keeps its side and orientation in the same kind of record as the labels, so the side
    // is translated by the same two functions.
    command.SetArgument(
        AxisTitleParameter::kSide,
        SideCodeOf(title.labels.placement, SidesOf(command.document, *target.graph, target.axis)));
    command.SetArgument<int16_t>(AxisTitleParameter::kOrientation, title.labels.orientation);
    if (wantsTitle) command.SetStringArgument(AxisTitleParameter::kTitle, TextOf(title.text));
    return kNoError;
}

ResultCode SetAxisTitle(CommandContext& command) {
    const auto [code, target] = CommandAxis(command);
    if (code != kNoError) return code;
    AxisTitle& title = target.graph->axisTitles[static_cast<size_t>(target.axis)];
    const SideCodes sides = SidesOf(command.document, *target.graph, target.axis);
    if (const auto side = SideFromCode(command.Argument<int16_t>(AxisTitleParameter::kSide), sides,
                                       *target.graph)) {
        title.labels.placement = *side;
    }
    const int16_t orientation = command.Argument<int16_t>(AxisTitleParameter::kOrientation);
    if (orientation >= 0 && orientation <= kLastTitleOrientation) {
        title.labels.orientation = static_cast<uint8_t>(orientation);
    }
    // An empty title is stored as no text, which removes the old one.
    title.text = StoredText(command.StringArgument(AxisTitleParameter::kTitle));
    RecalcGraph(command.document, *target.object);
    return kNoError;
}

ResultCode GetAxisStyle(CommandContext& command) {
    AnswerEach(command, AxisStyleParameter::kMinorTicks, AxisStyleParameter::kMajorTicks,
               kNoAnswer);
    command.SetArgument(AxisStyleParameter::kCrossing, kNoRealAnswer);
    command.SetArgument(AxisStyleParameter::kReversed, kNoAnswer);
    const auto [code, target] = CommandAxis(command);
    if (code != kNoError) return code;
    const Graph& graph = *target.graph;
    // The presets above are already written, so a 3D graph answers them together with the error
    // code.
    if (graph.is2D != 1) return kNotHandledByType;
    const GraphAxis& axis = graph.axes[static_cast<size_t>(target.axis)];
    // The A style belongs to the minor ticks and the B style to the major ones.
    command.SetArgument<int16_t>(AxisStyleParameter::kMinorTicks, axis.tickStyleA);
    command.SetArgument<int16_t>(AxisStyleParameter::kMajorTicks, axis.tickStyleB);
    // One argument serves two fields: index 0 answers the crossing value, and index 1, the only
    // other one a 2D graph has, answers the crossing mode, widened to a double.
    command.SetArgument(AxisStyleParameter::kCrossing,
                        target.axis == 0 ? graph.crossValue : static_cast<double>(graph.crossMode));
    command.SetArgument<int16_t>(AxisStyleParameter::kReversed, axis.reversed);
    return kNoError;
}

ResultCode SetAxisStyle(CommandContext& command) {
    const auto [code, target] = CommandAxis(command);
    if (code != kNoError) return code;
    Graph& graph = *target.graph;
    if (graph.is2D != 1) return kNotHandledByType;
    GraphAxis& axis = graph.axes[static_cast<size_t>(target.axis)];
    // The highest style accepted. Numbers outside 0 to this one, kNoAnswer among them, leave the
    // ticks as they are.
    constexpr int16_t kLastTickStyle = static_cast<int16_t>(TickStyle::Across);
    const int16_t minor = command.Argument<int16_t>(AxisStyleParameter::kMinorTicks);
    const int16_t major = command.Argument<int16_t>(AxisStyleParameter::kMajorTicks);
    if (minor >= 0 && minor <= kLastTickStyle) axis.tickStyleA = static_cast<uint8_t>(minor);
    if (major >= 0 && major <= kLastTickStyle) axis.tickStyleB = static_cast<uint8_t>(major);
    const double crossing = command.Argument<double>(AxisStyleParameter::kCrossing);
    if (crossing != kNoRealAnswer) {
        if (target.axis == 0) {
            graph.crossValue = crossing;
        } else {
            // The mode is an int16_t, so the double is limited to that range first and then cut
            // towards zero: 2.7 becomes 2, and 40000 becomes 32767.
            graph.crossMode =
                static_cast<int16_t>(std::trunc(std::clamp(crossing, -32768.0, 32767.0)));
        }
    }
    const int16_t reversed = command.Argument<int16_t>(AxisStyleParameter::kReversed);
    if (reversed >= 0) axis.reversed = static_cast<uint8_t>(reversed);
    RecalcGraph(command.document, *target.object);
    return kNoError;
}

ResultCode GetLegend(CommandContext& command) {
    AnswerEach(command, LegendParameter::kVisible, LegendParameter::kTop, kNoAnswer);
    const auto [code, object] = CommandGraphObject(command);
    if (code != kNoError) return code;
    const Graph& graph = *object->As<GraphContent>().graph;
    const GraphLegend& legend = graph.legend;
    command.SetArgument<int16_t>(LegendParameter::kVisible, legend.visible);
    command.SetArgument<int16_t>(LegendParameter::kVertical, legend.vertical);
    command.SetArgument<int16_t>(LegendParameter::kReversed, legend.reversed);
    command.SetArgument<int16_t>(LegendParameter::kSwatchRight, legend.swatchRight);
    command.SetArgument(LegendParameter::kPosition, LegendPositionCode(legend));
    // The corner is answered relative to the plot area, also for a legend at one of the fixed
    // positions. SetLegend adds the plot area's corner back, so the same offsets given with
    // position 0 put the legend where it was.
    command.SetArgument(LegendParameter::kLeft,
                        static_cast<int16_t>(legend.rect.left - graph.plotRect.left));
    command.SetArgument(LegendParameter::kTop,
                        static_cast<int16_t>(legend.rect.top - graph.plotRect.top));
    return kNoError;
}

ResultCode SetLegend(CommandContext& command) {
    const auto [code, object] = CommandGraphObject(command);
    if (code != kNoError) return code;
    Graph& graph = *object->As<GraphContent>().graph;
    GraphLegend& legend = graph.legend;
    // The order must be that of the positions from kVisible to kSwatchRight, since the loop pairs
    // them by index. A negative argument keeps its flag, and any positive one is stored as 1.
    uint8_t* flags[] = {&legend.visible, &legend.vertical, &legend.reversed, &legend.swatchRight};
    for (int index = 0; index < std::ssize(flags); ++index) {
        const int16_t given = command.Argument<int16_t>(LegendParameter::kVisible + index);
        if (given >= 0) *flags[index] = given > 0 ? 1 : 0;
    }
    const int16_t position = command.Argument<int16_t>(LegendParameter::kPosition);
    // The offsets are read only for position 0. A negative position, or one past the table, leaves
    // the placement and the rectangle alone.
    if (position == 0) {
        const int16_t left = static_cast<int16_t>(
            graph.plotRect.left + command.Argument<int16_t>(LegendParameter::kLeft));
        const int16_t top = static_cast<int16_t>(graph.plotRect.top +
                                                 command.Argument<int16_t>(LegendParameter::kTop));
        // The rectangle is shifted by the difference between the new and the old corner. With the
        // plot area's left at 40, an offset of 10 and the legend at 70, the new left is 50 and the
        // shift is -20.
        legend.rect = legend.rect.Moved(left - legend.rect.left, top - legend.rect.top);
        // Marks the legend as freely placed, so that LegendPositionCode answers 0 for it.
        legend.placeH = legend.placeV = 0;
    } else if (position > 0 && position < std::ssize(kLegendPositions)) {
        legend.placeH = kLegendPositions[position].placeH;
        legend.placeV = kLegendPositions[position].placeV;
    }
    RecalcGraph(command.document, *object);
    return kNoError;
}

ResultCode GetDepthOffsets(CommandContext& command) {
    AnswerEach(command, DepthParameter::kHorizontal, DepthParameter::kVertical, kNoAnswer);
    const auto [code, object] = CommandGraphObject(command);
    if (code != kNoError) return code;
    // The depth is fetched into locals, so when GetGraphDepth fails the arguments still hold
    // kNoAnswer.
    int16_t horizontal = kNoAnswer;
    int16_t vertical = kNoAnswer;
    const ResultCode got =
        GetGraphDepth(&command.document, horizontal, vertical, *object->As<GraphContent>().graph);
    if (got != kNoError) return got;
    command.SetArgument(DepthParameter::kHorizontal, horizontal);
    command.SetArgument(DepthParameter::kVertical, vertical);
    return kNoError;
}

ResultCode SetDepthOffsets(CommandContext& command) {
    const auto [code, object] = CommandGraphObject(command);
    if (code != kNoError) return code;
    // Must come before SetGraphDepth, while the object still has its old depth. It has therefore
    // already run when SetGraphDepth refuses the values, but the recalculation is then skipped.
    InvalObject(&command.document, *object);
    const ResultCode set = SetGraphDepth(
        &command.document, command.Argument<int16_t>(DepthParameter::kHorizontal),
        command.Argument<int16_t>(DepthParameter::kVertical), *object->As<GraphContent>().graph);
    if (set != kNoError) return set;
    RecalcGraph(command.document, *object);
    return kNoError;
}

ResultCode Get3DView(CommandContext& command) {
    command.SetArgument(ViewParameter::kRotation, kNoRealAnswer);
    command.SetArgument(ViewParameter::kElevation, kNoRealAnswer);
    const auto [code, object] = CommandGraphObject(command);
    if (code != kNoError) return code;
    const Graph& graph = *object->As<GraphContent>().graph;
    if (graph.is2D == 1) return kNotHandledByType;
    // Positions 3 and 4 are kRotation and kElevation. The graph keeps both angles as fixed-point
    // numbers, and the language takes them as doubles.
    command.SetArgument(3, toolbox::FixedToDouble(graph.viewRotation));
    command.SetArgument(4, toolbox::FixedToDouble(graph.viewElevation));
    return kNoError;
}

ResultCode Set3DView(CommandContext& command) {
    const auto [code, object] = CommandGraphObject(command);
    if (code != kNoError) return code;
    Graph& graph = *object->As<GraphContent>().graph;
    if (graph.is2D == 1) return kNotHandledByType;
    const double rotation = command.Argument<double>(ViewParameter::kRotation);
    const double elevation = command.Argument<double>(ViewParameter::kElevation);
    // Each angle is checked on its own, with 0 and 90 both allowed. A rotation of 120 with an
    // elevation of 30 changes only the elevation, and the command still answers kNoError.
    if (rotation >= 0 && rotation <= kLargestViewAngle)
        graph.viewRotation = toolbox::DoubleToFixed(rotation);
    if (elevation >= 0 && elevation <= kLargestViewAngle)
        graph.viewElevation = toolbox::DoubleToFixed(elevation);
    RecalcGraph(command.document, *object);
    return kNoError;
}

}  // namespace kz::chart::commands
