// The program on the sample application with a 3D column chart in a chart window of its own, its
// graph selected, for a test to drive on a real display: the chart menu's options item opens the
// column options, and what the user accepts there becomes the graph's.
//
// The columns paint their fronts FRONT, their tops TOP and their sides SIDE (RRGGBB).
// It tells what happens on standard output, one line at a time, points in global coordinates:
//   colours FRONT TOP SIDE
//   menu H V            the middle of the chart menu's title
//   item H V            the menu's options item, once the menu is pulled down
//   close H V           the chart window's close box
//   ready to be used    once the window is drawn and input is awaited
//   dialog NAME         the form NAME is in front
//   object NAME H V     the middle of an object of that form
//   closed              the form has closed
//   options V...        the graph's options, each time they change
// It ends with 0 once the chart window is closed.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "chart/dialogs/chart_menu.h"
#include "chart/document/chart_globals.h"
#include "chart/document/documents.h"
#include "chart/document/graph_creation.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/draw/view.h"
#include "chart/editor/chart_window.h"
#include "chart/graph/data_series.h"
#include "chart/graph/graph_messages.h"
#include "chart/objects/objects.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/runtime/windows/form_window.h"
#include "platform/desktop/menus/menu_bar.h"
#include "platform/desktop/theme.h"
#include "platform/toolbox/drawing/coordinates.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/traps.h"
#include "platform/toolbox/windows.h"
#include "platform/win32/frame_menu.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/startup/program.h"
#include "shell/startup/user_process.h"
#include "support/trial_structure.h"

namespace kz {
namespace {

constexpr int32_t kFront = static_cast<int32_t>(0xE0302000);
constexpr int32_t kTop = 0x2080E000;
constexpr int32_t kSide = 0x20A04000;
// The options item is the ninth row of the chart menu, below none of its separators; the panel
// has a padding above its first row.
constexpr int kOptionsRow = static_cast<int>(chart::ChartMenuItem::Options) - 1;
constexpr int kPanelPadding = 4;
constexpr int kIntoRow = 30;

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string Place(Point global) {
    return std::to_string(global.h) + " " + std::to_string(global.v);
}

std::string Colour(int32_t colour) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", static_cast<uint32_t>(colour) >> 8);
    return text;
}

std::map<std::string, std::string> Shown;
decltype(&toolbox::WaitNextEvent) Wrapped = nullptr;
chart::ChartDocument* Document = nullptr;
chart::ChartObject* Chart = nullptr;

// Tells a place or a value again only when it changes.
void Tell(const std::string& key, const std::string& value) {
    if (Shown[key] == value) return;
    Shown[key] = value;
    Say(key + " " + value);
}

void TellMenu() {
    const std::vector<MenuRow> titles = win32::BarTitles();
    for (size_t index = 0; index < titles.size(); ++index) {
        if (titles[index].text != "Chart") continue;
        const Rect title = MenuTitleRect(static_cast<int>(index));
        if (title.IsEmpty()) return;
        Tell("menu", Place(title.Center()));
        const int row = title.bottom + kPanelPadding + kOptionsRow * theme::kMenuRowHeight +
                        theme::kMenuRowHeight / 2;
        Tell("item",
             Place({static_cast<int16_t>(row), static_cast<int16_t>(title.left + kIntoRow)}));
    }
}

void TellWindow() {
    WindowPtr window = Document->window;
    if (window == nullptr) return;
    const Rect& content = window->portRect;
    const ScopedPort port(window);
    Tell("close", Place(toolbox::LocalToGlobal(
                      {static_cast<int16_t>(content.top - theme::kTitleBarHeight / 2),
                       static_cast<int16_t>(content.right - theme::kTitleBarHeight / 2)})));
}

void TellOptions() {
    chart::GraphOptions options;
    chart::Graph& graph = *Chart->As<chart::GraphContent>().graph;
    if (!chart::GetGraphOptions(Document, options, graph)) return;
    std::string values;
    for (const int16_t value : options)
        values += (values.empty() ? "" : " ") + std::to_string(value);
    Tell("options", values);
}

bool DialogShown = false;

void TellDialog(DialogContext& dialog) {
    Tell("dialog", std::string(dialog.dialogName.View()));
    DialogShown = true;
    const ScopedPort port(dialog.formWindow->window);
    for (const char* object : {"vTops", "CatWidth", "vCatVal", "bOK", "bCancel"}) {
        const Rect rect = GetDialogVariableObjectRect(dialog, object);
        if (!rect.IsEmpty()) {
            Tell(std::string("object ") + object, Place(toolbox::LocalToGlobal(rect.Center())));
        }
    }
}

// A form that closed is told again when it opens again.
void ForgetDialog() {
    if (!DialogShown) return;
    DialogShown = false;
    std::erase_if(Shown, [](const auto& told) {
        return told.first == "dialog" || told.first.starts_with("object ");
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
    TellMenu();
    TellWindow();
    TellOptions();
    Tell("ready", "to be used");
    return got;
}

// Two series of three months; the graph fills the window's view.
chart::ChartObject* AddColumns(chart::ChartDocument& document) {
    using namespace chart;
    GraphFromData data;
    data.chartType = static_cast<int>(ChartType::Column3D);
    data.placement = GraphPlacement::FitView;
    data.series.push_back(
        SeriesEntry{1, std::nullopt, RealSeries(std::vector<double>{30, 50, 20})});
    data.series.push_back(
        SeriesEntry{2, std::nullopt, RealSeries(std::vector<double>{40, 10, 25})});
    data.categories = RealSeries(std::vector<double>{1, 2, 3});
    const std::string_view names[] = {"North", "South"};
    data.seriesNames = TextSeries(names);
    ResultOr<ChartObject*> made = MakeGraphObject(document, data);
    if (!made.Ok()) return nullptr;
    Graph& graph = *made.value->As<GraphContent>().graph;
    const size_t series = graph.seriesList.size();
    const int32_t faces[] = {kFront, kTop, kSide};
    for (size_t entry = 0; entry < graph.seriesFills.size(); ++entry) {
        graph.seriesFills[entry] = ShadePaint(kFullShade, faces[entry / series % 3]);
    }
    if (AddGraphObject(document, GraphPlacement::Once, made.value) != kNoError) return nullptr;
    made.value->Set(ObjectFlag::Selected, true);
    RebuildSelection(document);
    return made.value;
}

void UserBody() {
    OpenStartupStructure();
    CurrentProcess->startupPending = false;
    chart::ChartGlobals* globals = chart::CurrentGlobals();
    if (globals == nullptr) ExitProgram(3);
    ResultOr<chart::ChartDocument*> made = chart::NewOffscreenDocument(*globals);
    if (!made.Ok()) ExitProgram(4);
    Document = made.value;
    Document->hostKind = chart::HostKind::Host;
    Document->frameRect = {40, 20, 600, 800};
    chart::NewDocumentView(*Document, chart::ContentFromArea(*Document));
    Document->settings.confirmClose = 0;
    if (chart::OpenInChartWindow(*Document) != kNoError) ExitProgram(5);
    {
        const ScopedPort port(Document->window);
        Chart = AddColumns(*Document);
    }
    if (Chart == nullptr) ExitProgram(6);
    Say("colours " + Colour(kFront) + " " + Colour(kTop) + " " + Colour(kSide));
    Wrapped = WaitNextEventTrap.Installed();
    {
        const ScopedTrapPatch watch(WaitNextEventTrap, Watch);
        chart::RunChartWindow(*Document);
    }
    chart::CloseChartWindow(*Document);
    chart::CloseDocumentRecord(*globals, Document);
    ExitProgram(0);
}

}  // namespace
}  // namespace kz

// As the other trials: what the host's libraries keep at exit is not this driver's business.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

int main() {
    return kz::test::RunTrialProgram(KZ_CHART_OPTIONS_TRIAL_STRUCTURE, "chart_options_trial",
                                     kz::UserBody);
}
