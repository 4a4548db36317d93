// The dialogs of a graph's category axes: of a flat graph, and the category and series axes of a
// 3D graph. Their labels (every n-th, or as the layout finds room), their place, orientation and
// number format; a flat graph's tick marks, reversed order and where the value axis crosses.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "chart/commands/command_operations.h"
#include "chart/dialogs/chart_dialog.h"
#include "chart/dialogs/chart_menu.h"
#include "chart/engine/engine_dialogs.h"
#include "chart/graph/graph_messages.h"
#include "chart/graph/graph_objects.h"
#include "chart/graph/value_scale.h"
#include "chart/types/xy_chart.h"

namespace kz::chart {
namespace {

// What every accepted flat axis dialog leaves in the axis: scaling keeps the crossing value.
constexpr uint8_t kCrossingKept = 5;
// Menu resources that SetChoice fills the place lists from. The first two go with kPositionChoices
// and the last two with kTwoPlaces, so a menu and its table have to change together.
constexpr int16_t kHorizontalPlaces = 14556;
constexpr int16_t kVerticalPlaces = 14557;
constexpr int16_t kCategoryPlaces3D = 14558;
constexpr int16_t kSeriesPlaces3D = 14560;
// A 3D category or series axis has two places: in front or behind.
constexpr CodeItem kTwoPlaces[] = {{0, 1}, {1, 2}};

// Decides whether crossValue is shown and read back as a day number or as a plain real; both
// directions ask the same question, so the value keeps its meaning.
bool HoldsDates(const Graph& graph) {
    return static_cast<ValueKind>(graph.valueKind) == ValueKind::Dates;
}

// Turns the item chosen in a list into the code the graph stores. An item the table lacks leaves
// the current code: with kPositionChoices item 3 gives code 2, while item 0, which ItemOfCode
// returns for an unknown code, gives back the current value.
uint8_t CodeFrom(const ChartDialog& dialog, std::string_view name, ChoiceTable table,
                 uint8_t current) {
    return static_cast<uint8_t>(
        CodeOfItem(table, static_cast<int16_t>(dialog.GetLong(name)), current));
}

// Clamps before narrowing, so 0 becomes 1 and 300 becomes 255; a bare cast would turn 256 into a
// step of 0.
uint8_t LabelStepOf(int32_t typed) {
    return static_cast<uint8_t>(std::clamp<int32_t>(typed, 1, UINT8_MAX));
}

// A logarithmic bound is at least this: the logarithm of 0 or less has no value.
constexpr double kLeastLogBound = 0.0001;

bool IsLog(const ScaleFields& scale) {
    return static_cast<ValueKind>(scale.kind) == ValueKind::Logarithmic;
}
bool IsDates(const ScaleFields& scale) {
    return static_cast<ValueKind>(scale.kind) == ValueKind::Dates;
}

// The names of one value dialog's fields that differ between the flat and the 3D form.
struct ValueNames {
    std::string_view majorUnit;
    std::string_view minorUnit;
};
// In the flat form vLiMajor and vLiMinor hold the tick marks, so the date units need names of
// their own; the 3D dialog sets no tick marks and uses those two names for the units.
constexpr ValueNames kFlatValueNames{"vLiMajU", "vLiMinU"};
constexpr ValueNames k3DValueNames{"vLiMajor", "vLiMinor"};

// A logarithmic scale stores its bounds as powers of ten, so a stored 3 is shown as 1000. On a
// date scale the bound is a day number, cut to a whole day for display.
void ShowBound(ChartDialog& dialog, std::string_view name, const ScaleFields& scale,
               double stored) {
    if (IsDates(scale)) return dialog.SetDate(name, static_cast<int32_t>(stored));
    dialog.SetReal(name, IsLog(scale) ? std::pow(10.0, stored) : stored);
}

// Reverses ShowBound: 1000 on a logarithmic scale becomes 3 again, and 0 or less is raised to
// 0.0001 and becomes -4. The scale's kind picks the conversion, so it has to be settled before the
// call.
double ReadBound(const ChartDialog& dialog, std::string_view name, const ScaleFields& scale) {
    if (IsDates(scale)) return dialog.GetDate(name);
    const double shown = dialog.GetReal(name);
    return IsLog(scale) ? std::log10(std::max(shown, kLeastLogBound)) : shown;
}

// Fills the typed fields and unit lists before the form opens. The check boxes are left to
// ShowScaleKind, because opening would clear them.
void ShowScale(ChartDialog& dialog, const ScaleFields& scale, const ValueNames& names) {
    ShowBound(dialog, "vEdMin", scale, scale.minimum);
    ShowBound(dialog, "vEdMax", scale, scale.maximum);
    if (IsDates(scale)) {
        dialog.SetChoice(names.majorUnit, kDateUnitMenu,
                         ItemOfCode(kDateUnitChoices, scale.majorUnit));
        dialog.SetChoice(names.minorUnit, kDateUnitMenu,
                         ItemOfCode(kDateUnitChoices, scale.minorUnit));
    }
    // Steps are shown as stored; unlike the bounds they are not converted on a logarithmic or date
    // scale.
    dialog.SetReal("vEdMinor", scale.minorStep);
    dialog.SetReal("vEdMajor", scale.majorStep);
}

// Opening a form clears its check boxes, so they are ticked once it is open.
struct BoxState {
    std::string_view name;
    int32_t ticked;
};
// Groups the boxes in a single Change and shows a nonzero state as 1. Call it after Open has
// succeeded.
void TickBoxes(ChartDialog& dialog, std::initializer_list<BoxState> boxes) {
    dialog.Change([&] {
        for (const auto& [name, ticked] : boxes) dialog.SetLong(name, ticked != 0 ? 1 : 0);
    });
}

// After opening: the scale's automatic parts and its kind; the date units show only on a date
// scale, which cannot be logarithmic.
void ShowScaleKind(ChartDialog& dialog, const ScaleFields& scale, const ValueNames& names) {
    TickBoxes(dialog, {{"vChMin", scale.autoMin},
                       {"vChMax", scale.autoMax},
                       {"vChMinor", scale.autoMinor},
                       {"vChMajor", scale.autoMajor},
                       {"vLog", IsLog(scale) ? 1 : 0}});
    dialog.Change([&] {
        ChartEpDialogShowByVariable(dialog.Number(), names.majorUnit, IsDates(scale));
        ChartEpDialogShowByVariable(dialog.Number(), names.minorUnit, IsDates(scale));
        dialog.SetAvailability("vLog", AvailableIf(!IsDates(scale)));
    });
}

// Typing a bound or a step makes it fixed.
void FixTyped(ChartDialog& dialog, std::string_view object) {
    // Pairs a typed field with the box of its automatic setting. Typing in vEdMin sets vChMin to
    // 0, which later makes ApplyScale read the minimum; an event from an object outside the pairs
    // changes nothing.
    const struct {
        std::string_view field, automatic;
    } pairs[] = {{"vEdMin", "vChMin"},
                 {"vEdMax", "vChMax"},
                 {"vEdMinor", "vChMinor"},
                 {"vEdMajor", "vChMajor"}};
    for (const auto& [field, automatic] : pairs) {
        if (object == field) dialog.Change([&] { dialog.SetLong(automatic, 0); });
    }
}

// Reads the form back into the scale. The kind comes first because ReadBound converts by it: with
// vLog newly ticked, a typed 1000 is stored as 3. A date scale keeps its kind, and a part left
// automatic keeps its stored value.
void ApplyScale(const ChartDialog& dialog, ScaleFields scale, const ValueNames& names) {
    if (!IsDates(scale)) {
        scale.kind = static_cast<uint8_t>(dialog.GetLong("vLog") != 0 ? ValueKind::Logarithmic
                                                                      : ValueKind::Numbers);
    }
    scale.autoMin = dialog.GetLong("vChMin") != 0 ? 1 : 0;
    if (scale.autoMin == 0) scale.minimum = ReadBound(dialog, "vEdMin", scale);
    scale.autoMax = dialog.GetLong("vChMax") != 0 ? 1 : 0;
    if (scale.autoMax == 0) scale.maximum = ReadBound(dialog, "vEdMax", scale);
    // A list with no valid item chosen keeps the current unit.
    const auto unit = [&](std::string_view name, int16_t current) {
        return static_cast<int16_t>(
            CodeOfItem(kDateUnitChoices, static_cast<int16_t>(dialog.GetLong(name)), current));
    };
    scale.autoMajor = dialog.GetLong("vChMajor") != 0 ? 1 : 0;
    // On a date scale a fixed major step is a unit and a count, so both are read; on other scales
    // the unit is left alone.
    if (scale.autoMajor == 0) {
        if (IsDates(scale)) scale.majorUnit = unit(names.majorUnit, scale.majorUnit);
        scale.majorStep = dialog.GetReal("vEdMajor");
    }
    scale.autoMinor = dialog.GetLong("vChMinor") != 0 ? 1 : 0;
    if (scale.autoMinor == 0) {
        if (IsDates(scale)) scale.minorUnit = unit(names.minorUnit, scale.minorUnit);
        scale.minorStep = dialog.GetReal("vEdMinor");
    }
}

// The caller picks the menu of places, since its wording depends on how the axis lies. The
// variable named by formatText has to be the same one that PickFormat and ApplyLabels are given.
void ShowLabels(ChartDialog& dialog, const AxisLabels& labels, int16_t placeMenu,
                std::string_view formatText) {
    dialog.SetChoice("vLiPos", placeMenu, ItemOfCode(kPositionChoices, labels.placement));
    dialog.SetChoice("vLiOrient", kLabelOrientationMenu,
                     ItemOfCode(kLabelOrientations, labels.orientation));
    dialog.SetFormatList("vLiFormat", formatText, labels.format);
}

// The format is parsed from the text variable, not from the list's item number, so a format that
// is not among the list's entries survives an accepted dialog.
void ApplyLabels(const ChartDialog& dialog, AxisLabels& labels, std::string_view formatText) {
    labels.placement = CodeFrom(dialog, "vLiPos", kPositionChoices, labels.placement);
    labels.orientation = CodeFrom(dialog, "vLiOrient", kLabelOrientations, labels.orientation);
    labels.format = ParseFormatArgument(dialog.GetText(formatText));
}

}  // namespace

// Fills the form's variables, opens it, ticks the boxes, runs it, and writes to the graph only
// after it is accepted. The object must hold a graph, as its content is dereferenced at once.
void RunAxis2DCategoryDialog(ChartDocument& document, ChartObject& object) {
    Graph& graph = *object.As<GraphContent>().graph;
    GraphAxis& axis = graph.axes[0];
    AxisLabels& labels = graph.axisLabels[0];
    // A transposed graph has its category axis upright, so the places come from the other menu.
    const bool transposed = IsGraphTransposed(&document, graph);
    ChartDialog dialog;
    dialog.SetLong("vFreq", graph.labelStep[0]);
    dialog.SetChoice("vMarks", kTickMarkMenu, ItemOfCode(kTickMarkChoices, axis.tickStyleB));
    dialog.SetChoice("vPosition", transposed ? kVerticalPlaces : kHorizontalPlaces,
                     ItemOfCode(kPositionChoices, labels.placement));
    dialog.SetChoice("vOrientation", kLabelOrientationMenu,
                     ItemOfCode(kLabelOrientations, labels.orientation));
    dialog.SetFormatList("vFormat", "vMessage", labels.format);
    if (HoldsDates(graph)) {
        dialog.SetDate("vCross", static_cast<int32_t>(graph.crossValue));
    } else {
        dialog.SetReal("vCross", graph.crossValue);
    }
    // If the form does not open, the graph is still untouched, and the dialog's destructor leaves
    // the context and closes what remains.
    if (!dialog.Open("ct_2DAxisCategory", DialogTitle::CategoryAxis,
                     ChartDialog::TitleVariable::Set)) {
        return;
    }
    TickBoxes(dialog, {{"vChFreq", graph.autoLabelStep[0]}, {"vReverse", axis.reversed}});
    const bool accepted = dialog.Run([&](std::string_view name) {
        // PickFormat makes its own Change, so it is not wrapped in another here.
        if (name == "vFormat") dialog.PickFormat("vFormat", "vMessage");
        // A typed step is meant to be used, so the automatic box is unticked.
        if (name == "vFreq") dialog.Change([&] { dialog.SetLong("vChFreq", 0); });
    });
    if (!accepted) return;
    // Comes after acceptance and before the first write: a cancelled dialog does not mark the
    // document modified, and undo is dealt with before the graph differs.
    BeginGraphChange(document, object);
    // The step is stored even when the automatic box stays ticked; autoLabelStep tells which of
    // the two counts.
    graph.labelStep[0] = LabelStepOf(dialog.GetLong("vFreq"));
    graph.autoLabelStep[0] = dialog.GetLong("vChFreq") != 0 ? 1 : 0;
    graph.crossValue = HoldsDates(graph) ? dialog.GetDate("vCross") : dialog.GetReal("vCross");
    axis.reversed = dialog.GetLong("vReverse") != 0 ? 1 : 0;
    axis.fixedCross = kCrossingKept;
    axis.tickStyleB = CodeFrom(dialog, "vMarks", kTickMarkChoices, axis.tickStyleB);
    labels.placement = CodeFrom(dialog, "vPosition", kPositionChoices, labels.placement);
    labels.orientation = CodeFrom(dialog, "vOrientation", kLabelOrientations, labels.orientation);
    labels.format = ParseFormatArgument(dialog.GetText("vMessage"));
    // This closes the dialog, so the fields have to be read before it.
    RedrawChangedGraph(dialog, document, object);
}

// Serves both axes with one form. The axis decides the title, the menu of places and which entries
// of the label arrays are used; the sequence is that of the flat category dialog.
void RunAxis3DCatSeriesDialog(ChartDocument& document, GraphAxisIndex axisIndex,
                              ChartObject& object) {
    Graph& graph = *object.As<GraphContent>().graph;
    const bool series = axisIndex == GraphAxisIndex::Series;
    // The label steps have their own numbering, 0 for the category axis and 1 for the series axis,
    // whereas axisLabels is indexed by the axis number itself.
    const size_t step = series ? 1 : 0;
    AxisLabels& labels = graph.axisLabels[static_cast<size_t>(axisIndex)];
    ChartDialog dialog;
    dialog.SetLong("vFreq", graph.labelStep[step]);
    // A stored placement of 2 has no item in kTwoPlaces, so the list gets item 0; unless another
    // item is chosen, CodeFrom then keeps the 2.
    dialog.SetChoice("vPosition", series ? kSeriesPlaces3D : kCategoryPlaces3D,
                     ItemOfCode(kTwoPlaces, labels.placement));
    dialog.SetChoice("vOrient", kLabelOrientationMenu,
                     ItemOfCode(kLabelOrientations, labels.orientation));
    dialog.SetFormatList("vFormat", "vName", labels.format);
    if (!dialog.Open("ct_3DAxisCatSeries",
                     series ? DialogTitle::SeriesAxis : DialogTitle::CategoryAxis,
                     ChartDialog::TitleVariable::Set)) {
        return;
    }
    TickBoxes(dialog, {{"vChFreq", graph.autoLabelStep[step]}});
    const bool accepted = dialog.Run([&](std::string_view name) {
        if (name == "vFormat") dialog.PickFormat("vFormat", "vName");
        if (name == "vFreq") dialog.Change([&] { dialog.SetLong("vChFreq", 0); });
    });
    if (!accepted) return;
    BeginGraphChange(document, object);
    graph.labelStep[step] = LabelStepOf(dialog.GetLong("vFreq"));
    graph.autoLabelStep[step] = dialog.GetLong("vChFreq") != 0 ? 1 : 0;
    labels.placement = CodeFrom(dialog, "vPosition", kTwoPlaces, labels.placement);
    labels.orientation = CodeFrom(dialog, "vOrient", kLabelOrientations, labels.orientation);
    labels.format = ParseFormatArgument(dialog.GetText("vName"));
    RedrawChangedGraph(dialog, document, object);
}

}  // namespace kz::chart

namespace kz::chart {

// Edits the value axis, or the x axis of an XY graph when that is asked for. The choice is made
// once, at the top, and selects the scale, the axis, the labels and the title together, so they
// cannot come from different axes.
void RunAxis2DValuesDialog(ChartDocument& document, ChartObject& object, FlatScaleAxis which) {
    Graph& graph = *object.As<GraphContent>().graph;
    XYChartData* xy = TypeDataAs<XYChartData>(graph);
    // A request for the x axis falls back to the value axis when the graph has no XY data. This
    // test also guards the later write through xy.
    const bool xAxis = which == FlatScaleAxis::XAxisOfXY && xy != nullptr;
    ScaleFields scale = xAxis ? ScaleFieldsOf(xy->x) : ScaleFieldsOf(graph);
    const size_t axisIndex = xAxis ? 0 : 1;
    GraphAxis& axis = graph.axes[axisIndex];
    AxisLabels& labels = graph.axisLabels[axisIndex];
    // The x axis of an XY graph counts as horizontal; a value axis does so only in a transposed
    // graph.
    const bool horizontal = xAxis || IsGraphTransposed(&document, graph);
    ChartDialog dialog;
    ShowScale(dialog, scale, kFlatValueNames);
    // The major list belongs to tickStyleB and the minor list to tickStyleA; the read after
    // acceptance uses the same pairing.
    dialog.SetChoice("vLiMajor", kTickMarkMenu, ItemOfCode(kTickMarkChoices, axis.tickStyleB));
    dialog.SetChoice("vLiMinor", kTickMarkMenu, ItemOfCode(kTickMarkChoices, axis.tickStyleA));
    ShowLabels(dialog, labels, horizontal ? kHorizontalPlaces : kVerticalPlaces, "vMessage");
    if (!xAxis) dialog.SetReal("vCross", graph.crossMode);
    if (!dialog.Open("ct_2DAxisValues", xAxis ? DialogTitle::XAxis : DialogTitle::ValueAxis,
                     ChartDialog::TitleVariable::Set)) {
        return;
    }
    ShowScaleKind(dialog, scale, kFlatValueNames);
    TickBoxes(dialog, {{"vReverse", axis.reversed}});
    // The x axis has no crossing value to edit here: the field is left unset, locked against
    // typing, and crossMode is stored as 0 on acceptance.
    if (xAxis) dialog.Change([&] { dialog.SetEnterable("vCross", false); });
    const bool accepted = dialog.Run([&](std::string_view name) {
        if (name == "vLiFormat") dialog.PickFormat("vLiFormat", "vMessage");
        FixTyped(dialog, name);
    });
    if (!accepted) return;
    BeginGraphChange(document, object);
    ApplyScale(dialog, scale, kFlatValueNames);
    if (xAxis) {
        xy->x.crossMode = 0;
    } else {
        // Cuts off the fraction and clamps before the cast, since converting a double outside the
        // range of int16_t is undefined. A typed 2.9 is stored as 2, and 40000 as 32767.
        graph.crossMode = static_cast<int16_t>(
            std::clamp(std::trunc(dialog.GetReal("vCross")), double{INT16_MIN}, double{INT16_MAX}));
    }
    axis.reversed = dialog.GetLong("vReverse") != 0 ? 1 : 0;
    axis.fixedCross = kCrossingKept;
    axis.tickStyleB = CodeFrom(dialog, "vLiMajor", kTickMarkChoices, axis.tickStyleB);
    axis.tickStyleA = CodeFrom(dialog, "vLiMinor", kTickMarkChoices, axis.tickStyleA);
    ApplyLabels(dialog, labels, "vMessage");
    RedrawChangedGraph(dialog, document, object);
}

// The 3D form has no tick marks, reversed order or crossing value, so the scale and the labels are
// the whole of what it reads and writes.
void RunAxis3DValuesDialog(ChartDocument& document, ChartObject& object) {
    Graph& graph = *object.As<GraphContent>().graph;
    ScaleFields scale = ScaleFieldsOf(graph);
    AxisLabels& labels = graph.axisLabels[1];
    ChartDialog dialog;
    ShowScale(dialog, scale, k3DValueNames);
    const bool transposed = IsGraphTransposed(&document, graph);
    ShowLabels(dialog, labels, transposed ? kVerticalPlaces : kHorizontalPlaces, "vEdLabels");
    if (!dialog.Open("ct_3DAxisValues", DialogTitle::ValueAxis3D,
                     ChartDialog::TitleVariable::Set)) {
        return;
    }
    // Has to follow Open, which clears the boxes, and come before Run, so that the user sees the
    // units and the logarithmic box in the right state.
    ShowScaleKind(dialog, scale, k3DValueNames);
    const bool accepted = dialog.Run([&](std::string_view name) {
        if (name == "vLiFormat") dialog.PickFormat("vLiFormat", "vEdLabels");
        // Runs for each named event; for vLiFormat it finds no pair and does nothing.
        FixTyped(dialog, name);
    });
    if (!accepted) return;
    BeginGraphChange(document, object);
    // The scale's values and the labels' text are both read from the open form, so these calls
    // stay ahead of RedrawChangedGraph.
    ApplyScale(dialog, scale, k3DValueNames);
    ApplyLabels(dialog, labels, "vEdLabels");
    RedrawChangedGraph(dialog, document, object);
}

}  // namespace kz::chart
