// The program on the sample order book with a chart of the invoices' totals by status in a chart
// window of its own, opened by a method as users' methods open it, for a test to quit on a real
// display: the test changes the chart and ends the program as closing its window does, and the
// chart asks whether to keep its changes before the program goes.
//
// With the argument "menus" the program runs as users see it: the structure's menus over the
// background window, and the chart's method in a process of its own, as the sample's menu items
// run their methods; the chart window then hides those menus.
//
// It tells what happens on standard output, one line at a time, points in global coordinates:
//   pid N               the process to signal
//   file PATH NAME      where the test has the chart saved: the host's path, and the name to type
//   chart H V           the middle of the chart's drawing area
//   ready               once the chart window is in front and input is awaited
//   modified            once the chart has changes to keep
//   place NAME H V      the middle of a button of the save question: vOk, vDiscard, vCancel
//   cancel on | off     whether the question offers a Cancel
//   front NAME          the question came to the front, its places told
// The program ends as the quit ends it, with 0.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "chart/document/chart_globals.h"
#include "chart/editor/chart_window.h"
#include "chart/screen/chart_window_trial.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/runtime/windows/form_window.h"
#include "language/code/tokenizer.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/traps.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_bodies.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/process_record.h"
#include "shell/startup/program.h"
#include "shell/startup/user_environment.h"
#include "shell/startup/user_process.h"
#include "support/trial_structure.h"

namespace kz {
namespace {

constexpr const char* kQuestion = "ct_SaveChanges";
constexpr const char* kButtons[] = {"vOk", "vDiscard", "vCancel"};
constexpr const char* kChartOfInvoices =
    "If (RecordsInTable([Customers]) = 0)\n  FillSampleData\nEndIf\n"
    "AllRecords([Invoices])\n"
    "ChartSelection([Invoices]; 1; [Invoices]Status; [Invoices]Total)\n";

constexpr int32_t kChartProcessStack = 64000;

bool WithMenus = false;

using chart::trial::Place;
using chart::trial::Say;

decltype(&toolbox::WaitNextEvent) Wrapped = nullptr;
chart::trial::Teller Shown;

const chart::ChartDocument* ChartInWindow() {
    const chart::ChartGlobals* globals = chart::CurrentGlobals();
    if (globals == nullptr) return nullptr;
    for (const auto& document : globals->documentList) {
        if (document->hostKind == chart::HostKind::OwnWindow) return document.get();
    }
    return nullptr;
}

void TellChart(const chart::ChartDocument& document) {
    if (toolbox::FrontWindow() != document.window) return;
    {
        const ScopedPort port(document.window);
        Shown.Tell("chart", Place(document.drawRect.Center()));
    }
    Shown.Tell("ready");
    if (document.modified != 0) Shown.Tell("modified");
}

void TellQuestion(DialogContext& dialog) {
    const ScopedPort port(dialog.formWindow->window);
    for (const char* name : kButtons) {
        const Rect rect = GetDialogVariableObjectRect(dialog, name);
        if (!rect.IsEmpty()) Shown.Tell(std::string("place ") + name, Place(rect.Center()));
    }
    Shown.Tell("cancel", IsDialogVariableEnabled(dialog, "vCancel") ? "on" : "off");
    Shown.Tell("front", kQuestion);
}

bool Watch(EventMask mask, EventRecord& event, uint32_t sleepTicks) {
    const bool got = Wrapped(mask, event, sleepTicks);
    DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow());
    if (dialog != nullptr && dialog->dialogName.ToString() == kQuestion) {
        TellQuestion(*dialog);
    } else if (const chart::ChartDocument* document = ChartInWindow()) {
        TellChart(*document);
    }
    return got;
}

void RunMethodText(std::string_view text) {
    static_cast<void>(ExecuteMethod(TokenizeMethod(std::string(text)).code, 0));
}

// The saved chart goes into the folder of the structure's copy, which belongs to this run.
void TellFile() {
    const char* home = std::getenv("KZ_HOME");
    const std::filesystem::path folder =
        std::filesystem::path(home != nullptr ? home : std::filesystem::temp_directory_path()) /
        ("chart_quit_trial_" + std::to_string(getpid()));
    const std::filesystem::path file = folder / "Invoices.KCT";
    Say("file " + file.string() + " " + EnginePathOf(file.string()));
}

void UserBody() {
    OpenStartupStructure();
    CurrentProcess->startupPending = false;
    Say("pid " + std::to_string(getpid()));
    TellFile();
    Wrapped = WaitNextEventTrap.Installed();
    const ScopedTrapPatch watch(WaitNextEventTrap, Watch);
    if (WithMenus) {
        static_cast<void>(NewProcess(MethodProcessBody([] { RunMethodText(kChartOfInvoices); }), -1,
                                     kChartProcessStack, "Chart of invoices"));
        UserEnvironmentLoop();
        return;
    }
    RunMethodText(kChartOfInvoices);
    // As the user environment does, the process waits for the quit to end it.
    while (!CurrentProcess->abortRequested) {
        EventRecord event;
        toolbox::WaitNextEvent(kEveryEvent, event, 30);
    }
}

}  // namespace
}  // namespace kz

// As the other trials: what the host's libraries keep at exit is not this driver's business.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

int main(int argc, char** argv) {
    kz::WithMenus = argc > 1 && std::string(argv[1]) == "menus";
    return kz::test::RunTrialProgram(KZ_CHART_QUIT_TRIAL_STRUCTURE, "chart_quit_trial",
                                     kz::UserBody);
}
