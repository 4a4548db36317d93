// A 3D column chart in a chart window of its own, selected, for a test to drive the previews of
// the 3D view and preferences dialogs on a real display. The page is 612 by 792 points.
//
// It tells what happens on standard output, one line at a time, points in screen coordinates:
//   chart H V           the middle of the Chart menu's title
//   edit H V            the middle of the Edit menu's title
//   close H V           the window's close box
//   ready               once the window is drawn and input is awaited
//   dialog NAME         the form NAME is in front
//   preview L T R B     the inside of its preview's frame
//   object NAME H V     the middle of an object of that form
//   closed              the form has closed
// When the window is closed: "view ROTATION ELEVATION" of the graph and "drawing WIDTH HEIGHT" in
// points, then it ends with 0; with 2 without a display.
#include <map>
#include <string>

#include "chart/document/documents.h"
#include "chart/document/graph_creation.h"
#include "chart/document/menu_state.h"
#include "chart/document/selection.h"
#include "chart/editor/chart_window.h"
#include "chart/graph/data_series.h"
#include "chart/graph/graph_messages.h"
#include "chart/objects/objects.h"
#include "chart/screen/chart_window_trial.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/runtime/windows/form_window.h"
#include "platform/desktop/menus/menu_bar.h"
#include "platform/desktop/theme.h"
#include "platform/toolbox/drawing/coordinates.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/numerics.h"
#include "platform/toolbox/traps.h"
#include "platform/toolbox/windows.h"

namespace kz::chart {
namespace {

using trial::Say;

constexpr DocumentUnit kPageWidth = 612 * kUnitsPerPoint;
constexpr DocumentUnit kPageHeight = 792 * kUnitsPerPoint;

std::string Place(Point global) {
    return std::to_string(global.h) + " " + std::to_string(global.v);
}

std::map<std::string, std::string> Told;
decltype(&toolbox::WaitNextEvent) Wrapped = nullptr;

// Tells a line again only when it changes.
void Tell(const std::string& key, const std::string& value) {
    if (Told[key] == value) return;
    Told[key] = value;
    Say(key + " " + value);
}

ChartObject* AddColumns(ChartDocument& document) {
    GraphFromData data;
    data.chartType = static_cast<int>(ChartType::Column3D);
    data.placement = GraphPlacement::FitView;
    data.series.push_back(SeriesEntry{1, std::nullopt, RealSeries(std::vector<double>{6, 8, 7})});
    data.series.push_back(SeriesEntry{2, std::nullopt, RealSeries(std::vector<double>{5, 9, 4})});
    data.categories = RealSeries(std::vector<double>{1, 2, 3});
    const std::string_view names[] = {"north", "south"};
    data.seriesNames = TextSeries(names);
    ResultOr<ChartObject*> made = MakeGraphObject(document, data);
    if (!made.Ok()) return nullptr;
    if (AddGraphObject(document, data.placement, made.value) != kNoError) return nullptr;
    made.value->Set(ObjectFlag::Selected, true);
    RebuildSelection(document);
    return made.value;
}

// The bar shows a title for every menu but the application's.
void TellMenus() {
    int title = 0;
    for (const MenuHandle menu : toolbox::GetMenuBarMenus()) {
        if (toolbox::GetMenuTitle(menu).View() == "\x14") continue;
        const Point middle = MenuTitleRect(title).Center();
        if ((*menu)->id == kGraphMenu) Tell("chart", Place(middle));
        if ((*menu)->id == kEditMenu) Tell("edit", Place(middle));
        ++title;
    }
}

void TellDialog(DialogContext& dialog) {
    Tell("dialog", std::string(dialog.dialogName.View()));
    const ScopedPort port(dialog.formWindow->window);
    Rect preview = GetDialogVariableObjectRect(dialog, "us1");
    toolbox::InsetRect(preview, 1, 1);
    const Point topLeft = toolbox::LocalToGlobal(preview.TopLeft());
    const Point bottomRight = toolbox::LocalToGlobal(preview.BottomRight());
    Tell("preview", Place(topLeft) + " " + Place(bottomRight));
    for (const char* object : {"vHoriz", "vWidth", "rulh", "bOK", "bCancel"}) {
        const Rect rect = GetDialogVariableObjectRect(dialog, object);
        if (!rect.IsEmpty()) {
            Tell(std::string("object ") + object, Place(toolbox::LocalToGlobal(rect.Center())));
        }
    }
}

// A form that closed is told again when it opens again.
void ForgetDialog() {
    if (!Told.contains("dialog")) return;
    std::erase_if(Told, [](const auto& told) {
        return told.first == "dialog" || told.first == "preview" ||
               told.first.starts_with("object ");
    });
    Say("closed");
}

bool Watch(EventMask mask, EventRecord& event, uint32_t sleepTicks) {
    const bool got = Wrapped(mask, event, sleepTicks);
    if (DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow())) {
        TellDialog(*dialog);
        return got;
    }
    ForgetDialog();
    TellMenus();
    Tell("ready", "to be used");
    return got;
}

void TellClose(ChartDocument& document) {
    const ScopedPort port(document.window);
    const Rect& content = document.window->portRect;
    Say("close " + Place(toolbox::LocalToGlobal(
                       {static_cast<int16_t>(content.top - theme::kTitleBarHeight / 2),
                        static_cast<int16_t>(content.right - theme::kTitleBarHeight / 2)})));
}

void TellResults(ChartDocument& document, ChartObject& chart) {
    const Graph& graph = *chart.As<GraphContent>().graph;
    Say("view " + std::to_string(toolbox::FixedToInteger(graph.viewRotation)) + " " +
        std::to_string(toolbox::FixedToInteger(graph.viewElevation)));
    const DocumentRect& page = document.settings.pageBounds;
    Say("drawing " + std::to_string((page.right - page.left) / kUnitsPerPoint) + " " +
        std::to_string((page.top - page.bottom) / kUnitsPerPoint));
}

int Run() {
    ChartGlobals globals;
    trial::Failure failure = trial::Failure::None;
    ChartDocument* document = trial::OpenTrialWindow(globals, "Chart previews trial", failure);
    if (document == nullptr) return static_cast<int>(failure);
    document->settings.pageSize = {kPageWidth, kPageHeight};
    ChartObject* chart = AddColumns(*document);
    if (chart == nullptr) return 1;
    TellClose(*document);
    Wrapped = WaitNextEventTrap.Installed();
    {
        const ScopedTrapPatch watch(WaitNextEventTrap, Watch);
        RunChartWindow(*document);
    }
    TellResults(*document, *chart);
    trial::CloseTrialWindow(globals, document);
    return 0;
}

}  // namespace
}  // namespace kz::chart

int main() {
    return kz::chart::Run();
}
