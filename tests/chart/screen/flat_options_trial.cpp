// A column chart in a chart window of its own, selected, for a test to drive on a real display:
// two series over three categories, the bars side by side with the gap of a new chart between
// the categories.
//
// It tells what happens on standard output, one line at a time, points in screen coordinates:
//   chart H V           the middle of the Chart menu's title
//   first H V           the middle of the first category's bar of the first series
//   second H V          the same of the second series
//   gapleft H V         a point of the gap before the first bar, near the category axis
//   gapright H V        a point of the gap after the first category's second bar
//   close H V           the window's close box
//   ready               once the window is drawn and input is awaited
// When the window is closed: "options HORIZONTAL STACKING OVERLAP GAP" of the graph, then it ends
// with 0; with 2 without a display.
#include <cstdio>
#include <string>

#include "chart/document/documents.h"
#include "chart/document/graph_creation.h"
#include "chart/document/menu_state.h"
#include "chart/draw/geometry.h"
#include "chart/draw/view.h"
#include "chart/editor/chart_window.h"
#include "chart/graph/data_series.h"
#include "chart/graph/graph_messages.h"
#include "chart/objects/objects.h"
#include "chart/screen/chart_window_trial.h"
#include "chart/types/column_chart.h"
#include "platform/desktop/menus/menu_bar.h"
#include "platform/desktop/theme.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/windows.h"

namespace kz::chart {
namespace {

using trial::Say;

// How far inside a gap the points lie, from the slot's edge and from the category axis.
constexpr int kIntoTheGap = 2;
constexpr int kAboveTheAxis = 4;

std::string At(Point local) {
    const Point global = toolbox::LocalToGlobal(local);
    return std::to_string(global.h) + " " + std::to_string(global.v);
}

ChartObject* AddColumnChart(ChartDocument& document) {
    GraphFromData data;
    data.placement = GraphPlacement::FitView;
    data.series.push_back(SeriesEntry{1, std::nullopt, RealSeries(std::vector<double>{6, 8, 7})});
    data.series.push_back(SeriesEntry{2, std::nullopt, RealSeries(std::vector<double>{5, 9, 4})});
    data.categories = RealSeries(std::vector<double>{1, 2, 3});
    const std::string_view names[] = {"north", "south"};
    data.seriesNames = TextSeries(names);
    ResultOr<ChartObject*> made = MakeGraphObject(document, data);
    if (!made.Ok()) return nullptr;
    if (AddGraphObject(document, data.placement, made.value) != kNoError) return nullptr;
    return made.value;
}

// The bar shows a title for every menu but the application's.
void ReportChartMenu() {
    int title = 0;
    for (const MenuHandle menu : toolbox::GetMenuBarMenus()) {
        if (toolbox::GetMenuTitle(menu).View() == "\x14") continue;
        if ((*menu)->id == kGraphMenu) {
            const Point middle = MenuTitleRect(title).Center();
            Say("chart " + std::to_string(middle.h) + " " + std::to_string(middle.v));
        }
        ++title;
    }
}

void ReportPlaces(ChartDocument& document, const ChartObject& object) {
    const Graph& graph = *object.As<GraphContent>().graph;
    const Rect drawn = ObjectPixelRect(document, object);
    const auto inWindow = [&](Point point) {
        return Point(static_cast<int16_t>(point.v + drawn.top - graph.frame.top),
                     static_cast<int16_t>(point.h + drawn.left - graph.frame.left));
    };
    const std::vector<Rect>& bars = ColumnBars(graph);
    if (bars.size() < 2) return;
    Say("first " + At(inWindow(bars[0].Center())));
    Say("second " + At(inWindow(bars[1].Center())));
    // Three equal slots across the plot; the first category's bars lie in the first.
    const int slot = graph.plotRect.Width() / 3;
    const auto nearAxis = static_cast<int16_t>(bars[0].bottom - kAboveTheAxis);
    Say("gapleft " +
        At(inWindow({nearAxis, static_cast<int16_t>(graph.plotRect.left + kIntoTheGap)})));
    Say("gapright " +
        At(inWindow({nearAxis, static_cast<int16_t>(graph.plotRect.left + slot - kIntoTheGap)})));
    const Rect& content = document.window->portRect;
    Say("close " + At({static_cast<int16_t>(content.top - theme::kTitleBarHeight / 2),
                       static_cast<int16_t>(content.right - theme::kTitleBarHeight / 2)}));
}

void ReportOptions(ChartDocument& document, ChartObject& object) {
    GraphOptions options;
    if (!GetGraphOptions(&document, options, *object.As<GraphContent>().graph)) return;
    std::string line = "options";
    for (const int16_t option : options) line += " " + std::to_string(option);
    Say(line);
}

int Run() {
    ChartGlobals globals;
    trial::Failure failure = trial::Failure::None;
    ChartDocument* document = trial::OpenTrialWindow(globals, "Chart options trial", failure);
    if (document == nullptr) return static_cast<int>(failure);
    ChartObject* chart = AddColumnChart(*document);
    if (chart == nullptr) return 1;
    ReportChartMenu();
    ReportPlaces(*document, *chart);
    Say("ready");
    RunChartWindow(*document);
    ReportOptions(*document, *chart);
    trial::CloseTrialWindow(globals, document);
    return 0;
}

}  // namespace
}  // namespace kz::chart

int main() {
    return kz::chart::Run();
}
