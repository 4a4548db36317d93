// The dialogs of a graph's category axes: of a flat graph, and the category and series axes of a
// 3D graph. Their labels (every n-th, or as the layout finds room), their place, orientation and
// number format; a flat graph's tick marks, reversed order and where the value axis crosses.
#include <algorithm>

#include "chart/dialogs/chart_dialog.h"
#include "chart/dialogs/chart_menu.h"
#include "chart/graph/graph_messages.h"
#include "chart/graph/graph_objects.h"

namespace kz::chart {
namespace {

// What every accepted flat axis dialog leaves in the axis: scaling keeps the crossing value.
constexpr uint8_t kCrossingKept = 5;
constexpr int16_t kHorizontalPlaces = 14556;
constexpr int16_t kVerticalPlaces = 14557;
constexpr int16_t kCategoryPlaces3D = 14558;
constexpr int16_t kSeriesPlaces3D = 14560;
// A 3D category or series axis has two places: in front or behind.
constexpr CodeItem kTwoPlaces[] = {{0, 1}, {1, 2}};

bool HoldsDates(const Graph& graph) {
    return static_cast<ValueKind>(graph.valueKind) == ValueKind::Dates;
}

uint8_t CodeFrom(const ChartDialog& dialog, std::string_view name, ChoiceTable table,
                 uint8_t current) {
    return static_cast<uint8_t>(
        CodeOfItem(table, static_cast<int16_t>(dialog.GetLong(name)), current));
}

uint8_t LabelStepOf(int32_t typed) {
    return static_cast<uint8_t>(std::clamp<int32_t>(typed, 1, UINT8_MAX));
}

}  // namespace

void RunAxis2DCategoryDialog(ChartDocument& document, ChartObject& object) {
    Graph& graph = *object.As<GraphContent>().graph;
    GraphAxis& axis = graph.axes[0];
    AxisLabels& labels = graph.axisLabels[0];
    const bool transposed = IsGraphTransposed(&document, graph);
    ChartDialog dialog;
    dialog.SetLong("vFreq", graph.labelStep[0]);
    dialog.SetLong("vChFreq", graph.autoLabelStep[0]);
    dialog.SetChoice("vMarks", kTickMarkMenu, ItemOfCode(kTickMarkChoices, axis.tickStyleB));
    dialog.SetChoice("vPosition", transposed ? kVerticalPlaces : kHorizontalPlaces,
                     ItemOfCode(kPositionChoices, labels.placement));
    dialog.SetChoice("vOrientation", kLabelOrientationMenu,
                     ItemOfCode(kLabelOrientations, labels.orientation));
    dialog.SetFormatList("vFormat", "vMessage", labels.format);
    dialog.SetLong("vReverse", axis.reversed);
    if (HoldsDates(graph)) {
        dialog.SetDate("vCross", static_cast<int32_t>(graph.crossValue));
    } else {
        dialog.SetReal("vCross", graph.crossValue);
    }
    const bool accepted = dialog.Open("ct_2DAxisCategory", DialogTitle::CategoryAxis,
                                      ChartDialog::TitleVariable::Set) &&
                          dialog.Run([&](std::string_view name) {
                              if (name == "vFormat") dialog.PickFormat("vFormat", "vMessage");
                              if (name == "vFreq")
                                  dialog.Change([&] { dialog.SetLong("vChFreq", 0); });
                          });
    if (!accepted) return;
    BeginGraphChange(document, object);
    graph.labelStep[0] = LabelStepOf(dialog.GetLong("vFreq"));
    graph.autoLabelStep[0] = dialog.GetLong("vChFreq") != 0 ? 1 : 0;
    graph.crossValue = HoldsDates(graph) ? dialog.GetDate("vCross") : dialog.GetReal("vCross");
    axis.reversed = dialog.GetLong("vReverse") != 0 ? 1 : 0;
    axis.fixedCross = kCrossingKept;
    axis.tickStyleB = CodeFrom(dialog, "vMarks", kTickMarkChoices, axis.tickStyleB);
    labels.placement = CodeFrom(dialog, "vPosition", kPositionChoices, labels.placement);
    labels.orientation = CodeFrom(dialog, "vOrientation", kLabelOrientations, labels.orientation);
    labels.format = NumberFormatFromText(dialog.GetText("vMessage"));
    RedrawChangedGraph(document, object);
}

void RunAxis3DCatSeriesDialog(ChartDocument& document, GraphAxisIndex axisIndex,
                              ChartObject& object) {
    Graph& graph = *object.As<GraphContent>().graph;
    const bool series = axisIndex == GraphAxisIndex::Series;
    const size_t step = series ? 1 : 0;
    AxisLabels& labels = graph.axisLabels[static_cast<size_t>(axisIndex)];
    ChartDialog dialog;
    dialog.SetLong("vFreq", graph.labelStep[step]);
    dialog.SetLong("vChFreq", graph.autoLabelStep[step]);
    dialog.SetChoice("vPosition", series ? kSeriesPlaces3D : kCategoryPlaces3D,
                     ItemOfCode(kTwoPlaces, labels.placement));
    dialog.SetChoice("vOrient", kLabelOrientationMenu,
                     ItemOfCode(kLabelOrientations, labels.orientation));
    dialog.SetFormatList("vFormat", "vName", labels.format);
    const bool accepted = dialog.Open("ct_3DAxisCatSeries",
                                      series ? DialogTitle::SeriesAxis : DialogTitle::CategoryAxis,
                                      ChartDialog::TitleVariable::Set) &&
                          dialog.Run([&](std::string_view name) {
                              if (name == "vFormat") dialog.PickFormat("vFormat", "vName");
                              if (name == "vFreq")
                                  dialog.Change([&] { dialog.SetLong("vChFreq", 0); });
                          });
    if (!accepted) return;
    BeginGraphChange(document, object);
    graph.labelStep[step] = LabelStepOf(dialog.GetLong("vFreq"));
    graph.autoLabelStep[step] = dialog.GetLong("vChFreq") != 0 ? 1 : 0;
    labels.placement = CodeFrom(dialog, "vPosition", kTwoPlaces, labels.placement);
    labels.orientation = CodeFrom(dialog, "vOrient", kLabelOrientations, labels.orientation);
    labels.format = NumberFormatFromText(dialog.GetText("vName"));
    RedrawChangedGraph(document, object);
}

}  // namespace kz::chart
