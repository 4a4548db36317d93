#include "chart/dialogs/type_options.h"

#include <optional>
#include <string>

#include "chart/dialogs/chart_dialog.h"
#include "chart/graph/graph_messages.h"
#include "chart/types/area_chart.h"
#include "chart/types/column_chart.h"
#include "chart/types/line_chart.h"
#include "chart/types/picture_chart.h"
#include "chart/types/pie_chart.h"
#include "chart/types/xy_chart.h"

namespace kz::chart {
namespace {

// The choice lists of a picture's place in its bar and of its size.
constexpr int16_t kPictureAlignMenu = 14554;
constexpr int16_t kPictureFitMenu = 14550;
constexpr int16_t kPlacementChoices = 3;

// Stacked bars cover each other whole; side by side they do not.
constexpr int32_t kStackedOverlap = 100;
constexpr int32_t kFullCircle = 360;

// The line chart's radio buttons "vRb1" to "vRb3".
constexpr std::string_view kDrawingButtons = "vRb";
enum class LineDrawing : int { Points = 1, Lines = 2, LinesAndPoints = 3 };

bool HoldsDates(const Graph& graph) {
    return graph.valueKind == static_cast<uint8_t>(ValueKind::Dates);
}

// ---- "vStack", "vProp" and "vHoriz", which every type but the pie has ----

// The check boxes of a stacking mode, "vStack" stacked at all and "vProp" as percentages, which
// only stacked layers have, and of the orientation. Opening a form clears its buttons, so these
// are set on the open form.
enum class Stackable : uint8_t { No, Yes };

void ShowStacking(ChartDialog& dialog, StackingMode stacking, uint8_t horizontal,
                  Stackable stackable) {
    const bool stacked = stacking != StackingMode::None;
    dialog.Change([&] {
        dialog.SetLong("vStack", stacked ? 1 : 0);
        dialog.SetLong("vProp", stacking == StackingMode::Percent ? 1 : 0);
        dialog.SetLong("vHoriz", horizontal != 0 ? 1 : 0);
        dialog.SetAvailability("vStack", AvailableIf(stackable == Stackable::Yes));
        dialog.SetAvailability("vProp", AvailableIf(stackable == Stackable::Yes && stacked));
    });
}

Stackable StackableOf(const Graph& graph) {
    return HoldsDates(graph) ? Stackable::No : Stackable::Yes;
}

StackingMode ChosenStacking(const ChartDialog& dialog) {
    if (dialog.IsChecked("vProp")) return StackingMode::Percent;
    return dialog.IsChecked("vStack") ? StackingMode::Stacked : StackingMode::None;
}

uint8_t ChosenHorizontal(const ChartDialog& dialog) {
    return dialog.IsChecked("vHoriz") ? 1 : 0;
}

// The overlap of bars follows the stacking the user picks: whole when stacked, none beside.
enum class OverlapFollows : uint8_t { No, Yes };

void FollowStackClick(ChartDialog& dialog, std::string_view object, OverlapFollows overlap) {
    if (object != "vStack") return;
    dialog.Change([&] {
        const bool stacked = dialog.IsChecked("vStack");
        if (!stacked) dialog.SetLong("vProp", 0);
        if (overlap == OverlapFollows::Yes) dialog.SetLong("vOver", stacked ? kStackedOverlap : 0);
        dialog.SetAvailability("vProp", AvailableIf(stacked));
    });
}

// ---- Bars of column and picture charts ----

void FillBars(ChartDialog& dialog, const ColumnChartData& data) {
    dialog.SetLong("vOver", data.overlap);
    dialog.SetLong("vGap", data.gap);
}

void TakeBars(const ChartDialog& dialog, ColumnChartData& data) {
    data.stacking = ChosenStacking(dialog);
    data.overlap = dialog.GetPercent("vOver");
    data.gap = dialog.GetPercent("vGap");
    data.horizontal = ChosenHorizontal(dialog);
}

// A list's item 1 to 3 is a placement 0 to 2; no item chosen keeps the placement.
template <typename Placement>
void TakePlacement(const ChartDialog& dialog, std::string_view list, Placement& placement) {
    const int32_t item = dialog.GetLong(list);
    if (item >= 1 && item <= kPlacementChoices) placement = static_cast<Placement>(item - 1);
}

int16_t ItemOf(auto placement) {
    return static_cast<int16_t>(static_cast<int>(placement) + 1);
}

// ---- Lines and points ----

LineDrawing DrawingOf(const Graph& graph, const LineChartData& data) {
    if (graph.Type() == ChartType::Points) return LineDrawing::Points;
    return data.showMarkers != 0 ? LineDrawing::LinesAndPoints : LineDrawing::Lines;
}

void TakeDrawing(LineDrawing drawing, Graph& graph, LineChartData& data) {
    if (drawing == LineDrawing::Points) {
        graph.chartType = static_cast<int8_t>(ChartType::Points);
        data.showMarkers = 1;
        // A points chart has no depth, and none could be taken off it later.
        graph.depthH = graph.depthV = 0;
        return;
    }
    graph.chartType = static_cast<int8_t>(ChartType::Line);
    data.showMarkers = drawing == LineDrawing::LinesAndPoints ? 1 : 0;
}

// ---- Marks and lines of XY charts ----

// The radio buttons "pRB1" to "pRB4" of the markers and "lRB1" to "lRB3" of the lines, each
// standing for the code one below its digit.
constexpr std::string_view kMarkerButtons = "pRB";
constexpr std::string_view kLineButtons = "lRB";
constexpr int kLastMarker = static_cast<int>(XYMarker::Star);
constexpr int kLastLines = static_cast<int>(XYLines::Arrows);

struct XYMarks {
    int marker = static_cast<int>(XYMarker::Circle);
    int lines = static_cast<int>(XYLines::None);
};

std::string Button(std::string_view stem, int code) {
    return std::string(stem) + std::to_string(code + 1);
}

// The code of a button of the group, when the object is one.
std::optional<int> CodeOfButton(std::string_view object, std::string_view stem, int last) {
    const int code = DigitAfter(object, stem) - 1;
    if (code < 0 || code > last) return std::nullopt;
    return code;
}

}  // namespace

bool RunColumnOptionsDialog(Graph& graph) {
    ColumnChartData* data = TypeDataAs<ColumnChartData>(graph);
    if (data == nullptr) return false;
    ChartDialog dialog;
    FillBars(dialog, *data);
    if (!dialog.Open("ct_ColumnOptions", DialogTitle::ColumnOptions)) return false;
    ShowStacking(dialog, data->stacking, data->horizontal, StackableOf(graph));
    const bool accepted = dialog.Run(
        [&](std::string_view object) { FollowStackClick(dialog, object, OverlapFollows::Yes); });
    if (accepted) TakeBars(dialog, *data);
    return accepted;
}

bool RunPictureOptionsDialog(Graph& graph) {
    PictureChartData* data = TypeDataAs<PictureChartData>(graph);
    if (data == nullptr) return false;
    PictureInBar& placement = data->placement;
    ChartDialog dialog;
    FillBars(dialog, *data);
    dialog.SetChoice("vLiAlign", kPictureAlignMenu, ItemOf(placement.alignH));
    dialog.SetChoice("vLiHoriz", kPictureFitMenu, ItemOf(placement.fitH));
    dialog.SetChoice("vLiVert", kPictureFitMenu, ItemOf(placement.fitV));
    if (!dialog.Open("ct_PictureChartOptions", DialogTitle::PictureOptions)) return false;
    ShowStacking(dialog, data->stacking, data->horizontal, Stackable::Yes);
    const bool accepted = dialog.Run(
        [&](std::string_view object) { FollowStackClick(dialog, object, OverlapFollows::Yes); });
    if (!accepted) return false;
    TakeBars(dialog, *data);
    TakePlacement(dialog, "vLiAlign", placement.alignH);
    TakePlacement(dialog, "vLiHoriz", placement.fitH);
    TakePlacement(dialog, "vLiVert", placement.fitV);
    return true;
}

bool RunAreaOptionsDialog(Graph& graph) {
    AreaChartData* data = TypeDataAs<AreaChartData>(graph);
    if (data == nullptr) return false;
    ChartDialog dialog;
    if (!dialog.Open("ct_AreaChartOptions", DialogTitle::AreaOptions)) return false;
    ShowStacking(dialog, static_cast<StackingMode>(data->stacking), data->horizontal,
                 StackableOf(graph));
    const bool accepted = dialog.Run(
        [&](std::string_view object) { FollowStackClick(dialog, object, OverlapFollows::No); });
    if (!accepted) return false;
    data->horizontal = ChosenHorizontal(dialog);
    data->stacking = static_cast<AreaStacking>(ChosenStacking(dialog));
    return true;
}

bool RunLineChartOptionsDialog(Graph& graph) {
    LineChartData* data = TypeDataAs<LineChartData>(graph);
    if (data == nullptr) return false;
    ChartDialog dialog;
    if (!dialog.Open("ct_LineChartOptions", DialogTitle::LineOptions)) return false;
    LineDrawing drawing = DrawingOf(graph, *data);
    dialog.Change([&] {
        dialog.SetLong("vStack", data->stacked != 0 ? 1 : 0);
        dialog.SetLong("vHoriz", data->horizontal != 0 ? 1 : 0);
        if (HoldsDates(graph)) dialog.SetAvailability("vStack", Availability::Disabled);
        dialog.SetLong(std::string(kDrawingButtons) + std::to_string(static_cast<int>(drawing)), 1);
    });
    const bool accepted = dialog.Run([&](std::string_view object) {
        const int button = DigitAfter(object, kDrawingButtons);
        if (button >= static_cast<int>(LineDrawing::Points) &&
            button <= static_cast<int>(LineDrawing::LinesAndPoints)) {
            drawing = static_cast<LineDrawing>(button);
        }
    });
    if (!accepted) return false;
    data->stacked = dialog.IsChecked("vStack") ? 1 : 0;
    data->horizontal = ChosenHorizontal(dialog);
    TakeDrawing(drawing, graph, *data);
    return true;
}

bool RunPieOptionsDialog(Graph& graph) {
    PieChartData* data = TypeDataAs<PieChartData>(graph);
    if (data == nullptr) return false;
    ChartDialog dialog;
    dialog.SetLong("vAngle", data->startAngle);
    if (!dialog.Open("ct_PieOptions", DialogTitle::PieOptions) || !dialog.Run()) return false;
    // An angle is a direction: a turn and more, or back, is the same start.
    const int32_t angle = dialog.GetLong("vAngle") % kFullCircle;
    data->startAngle = static_cast<int16_t>(angle < 0 ? angle + kFullCircle : angle);
    return true;
}

bool RunXYOptionsDialog(Graph& graph) {
    XYChartData* data = TypeDataAs<XYChartData>(graph);
    if (data == nullptr) return false;
    XYMarks marks;
    if (const int marker = static_cast<int>(data->markerShape); marker <= kLastMarker) {
        marks.marker = marker;
    }
    // Only the line modes that have a button are shown as they are.
    if (const int lines = static_cast<int>(data->lineMode); lines <= kLastLines) {
        marks.lines = lines;
    }
    ChartDialog dialog;
    if (!dialog.Open("CT_XYOptions", DialogTitle::XYOptions)) return false;
    // Opening a form clears its buttons.
    dialog.Change([&] {
        dialog.SetLong("vShowLine", data->showRegression == 1 ? 1 : 0);
        dialog.SetLong(Button(kMarkerButtons, marks.marker), 1);
        dialog.SetLong(Button(kLineButtons, marks.lines), 1);
    });
    const bool accepted = dialog.Run([&](std::string_view object) {
        if (const auto marker = CodeOfButton(object, kMarkerButtons, kLastMarker)) {
            marks.marker = *marker;
        } else if (const auto lines = CodeOfButton(object, kLineButtons, kLastLines)) {
            marks.lines = *lines;
        }
        // Points neither marked nor joined would not show.
        dialog.Change([&] {
            dialog.SetAvailability("vOK", AvailableIf(marks.marker != 0 || marks.lines != 0));
        });
    });
    if (!accepted) return false;
    data->showRegression = dialog.IsChecked("vShowLine") ? 1 : 0;
    data->markerShape = static_cast<XYMarker>(marks.marker);
    data->lineMode = static_cast<XYLines>(marks.lines);
    return true;
}

}  // namespace kz::chart
