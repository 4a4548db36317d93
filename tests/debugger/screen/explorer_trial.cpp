// The program with the runtime explorer on a display, for a test to work it as a user: the sample
// order book opens, a method fills an interprocess array of 250 numbers and starts a process that
// counts for a while, and the user opens the explorer with its key. Run with the argument "clerk",
// the user is one without design access.
//
// It tells what happens on standard output, points in global coordinates:
//   ready                   the order book is open and the count runs
//   counter N               the number of the counting process
//   explorer                the explorer's window is open
//   page N                  the page shown, once it changed
//   window H V              the corner of the explorer's window
//   row NAME<tab>OPENER NAME_AT VALUE_AT<tab>VALUE
//                           a row of the page's list: the H V of its box, of its name and of its
//                           value, and the value shown; rows that do not show are not told
//   typed                   the watch list is asking for an expression
//   big5 N                  what <>aBig{5} holds
//   counting STATE SAMPLES BUSY
//                           the counting process as the process viewer saw it: its last state,
//                           its samples, and how many of them found it using the processor
//   opener H V              the box that opens the counting process's graphs
//   ended N                 the counting process has ended
//   selected NAME           the row chosen in the page's list, "none" for none
//   offered NAME, ...       the processes that the watch page offers
//   process-buttons BITS    which of Pause, Resume, Trace, Hide, Show, To Front and Abort are
//                           enabled, 1 for enabled
//   break-buttons BITS      likewise for the break point page's Add, Enable/Disable, Delete and
//                           Delete All
//   breaks N, catches N     what the lists hold
//   closed                  the explorer's window has closed
//   kept N M                the break points and catches read back for the same user
//   other N M               those read for another user
// It ends with 0 once the explorer closed, or twenty seconds after the start without one.
//
// Before all that, the designer's process stops in the counting method, in the debugger window,
// which shows the method in its source view, and goes on once the window's Go is pressed; it tells
//   stopped                 the debugger window is up
//   margin H V              the middle of the counted line's margin
//   name H V NAME           a point over a name on that line, and the tip it has there
//   edited N                the line that the source view edits in place, 0 for none
//   go H V                  the middle of the window's Go button
//   bar H V                 a point on the bar below the source view
//   split N                 the bar's place, in per cent of the height it parts
#include <cstdio>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>

#include "db/files/opening_hooks.h"
#include "db/files/structure.h"
#include "db/files/structure_file.h"
#include "db/files/user_records.h"
#include "debugger/break_points.h"
#include "debugger/method_locator.h"
#include "debugger/window/break_panes.h"
#include "debugger/window/debugger_window.h"
#include "debugger/window/explorer_list_pane.h"
#include "debugger/window/method_source_view.h"
#include "debugger/window/process_viewer.h"
#include "debugger/window/runtime_explorer.h"
#include "editors/users/access.h"
#include "editors/users/current_user.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "language/call_frames.h"
#include "language/runtime/activation.h"
#include "language/runtime/methods.h"
#include "language/values/value_cell.h"
#include "language/variables/variable_access.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/slot_desktop.h"
#include "shell/processes/windows/window_activation.h"
#include "shell/processes/windows/window_registry.h"
#include "shell/startup/program.h"
#include "shell/startup/user_process.h"
#include "support/trial_structure.h"

namespace kz {
namespace {

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string Place(int32_t h, int32_t v) {
    return std::to_string(h) + " " + std::to_string(v);
}

constexpr int32_t kWatchTicks = 6;
constexpr int32_t kWatcherStack = 64 * 1024;
constexpr int32_t kPatienceTicks = 60 * 20;
constexpr int16_t kCountedLine = 6;
constexpr int32_t kRowNameGap = 20;
constexpr int32_t kMarginH = 6;
constexpr int32_t kIntoName = 6;
// The middle of the debugger window's Go button, the second of its strip.
constexpr Point kGoButton{17, 85};
// The sample's group of bookkeepers, the first of its groups.
constexpr int32_t kBookkeepers = 1;

std::map<std::string, std::string> Shown;
int16_t Counter = 0;
bool Opened = false;

void Tell(const std::string& key, const std::string& value) {
    if (Shown[key] == value) return;
    Shown[key] = value;
    Say(key + " " + value);
}

struct Placed {
    int32_t left = 0, top = 0, width = 0, height = 0;
};

Placed WindowPlace(RuntimeInfoController& explorer) {
    Placed window;
    explorer.GetWindowRect(window.left, window.top, window.width, window.height);
    return window;
}

// Where the list lies on the screen.
Placed ListPlace(RuntimeInfoController& explorer, RowListPane& list) {
    const Placed window = WindowPlace(explorer);
    int32_t h = 0, v = 0;
    list.GetAbsoluteOrigin(h, v);
    return {window.left + h, window.top + v, list.GetWidth(), list.GetHeight()};
}

// The rows of a list that show within its area, as a user sees them.
void TellRows(RowListPane& list, const Placed& area, const std::string& prefix) {
    const int32_t scroll = list.GetScrollV();
    for (int32_t row = 0;; ++row) {
        const std::optional<RowListPane::RowView> shown = list.ShownRow(row);
        if (!shown) break;
        const int32_t top = list.RowTop(row) - scroll;
        if (top < RowListPane::kTitleHeight) continue;
        if (top + RowListPane::kRowHeight > area.height) break;
        // The process viewer's rows are of two lines; its processes are told by the samples.
        if (dynamic_cast<ProcessListPane*>(&list) != nullptr) break;
        const int32_t v = area.top + top + RowListPane::kRowHeight / 2;
        const int32_t opener = area.left + shown->depth * RowListPane::kIndent + 6;
        // Past the icon, whose click turns a break point or a catch off.
        const int32_t nameAt =
            opener + kRowNameGap + (shown->icon != 0 ? RowListPane::kIconWidth : 0);
        const int32_t valueAt = area.left + list.SecondColumnLeft() + kRowNameGap;
        Tell(prefix + " " + shown->first, "\t" + Place(opener, v) + " " + Place(nameAt, v) + " " +
                                              Place(valueAt, v) + "\t" + shown->second);
    }
}

void TellCounter(RuntimeInfoController& explorer) {
    ProcessListPane* viewer = explorer.GetProcessViewer();
    const ProcessHistory* history = viewer != nullptr ? viewer->History(Counter) : nullptr;
    if (history == nullptr) return;
    // Its box, while the processes before it show only their header rows.
    const Placed list = ListPlace(explorer, *viewer);
    Tell("opener", Place(list.left + 6, list.top + viewer->RowTop(Counter - 1) -
                                            viewer->GetScrollV() + RowListPane::kRowHeight / 2));
    int busy = 0;
    for (size_t age = 0; age < history->Count(); ++age) busy += history->CpuBack(age) > 0 ? 1 : 0;
    Tell("counting", std::to_string(history->lastState) + " " + std::to_string(history->Count()) +
                         " " + std::to_string(busy));
    if (FindLiveProcess(Counter) == nullptr) Tell("ended", std::to_string(Counter));
}

std::string Enabled(DialogContext& dialog, std::initializer_list<const char*> buttons) {
    std::string bits;
    for (const char* button : buttons) bits += IsDialogVariableEnabled(dialog, button) ? '1' : '0';
    return bits;
}

// What the user may choose: the processes offered and the buttons enabled.
void TellChoices(RuntimeInfoController& explorer) {
    std::string offered;
    for (const int16_t number : explorer.GetOfferedProcesses()) {
        const ProcessRecord* record = FindProcessRecord(number);
        if (record == nullptr) continue;
        offered += (offered.empty() ? "" : ", ") + record->name.ToString();
    }
    Tell("offered", offered);
    // The form's state is read as its own process sees it.
    const ProcessSwitcher inExplorer = EnterWindowProcess(explorer.GetWindow());
    DialogContext* dialog = DialogOfWindow(explorer.GetWindow());
    if (dialog == nullptr) return;
    Tell("process-buttons", Enabled(*dialog, {"bPause", "bResume", "bTrace", "bHide", "bShow",
                                              "bBringToFront", "bAbort"}));
    Tell("break-buttons",
         Enabled(*dialog, {"bAddBreak", "bToggleBreak", "bDeleteBreak", "bDeleteAllBreak"}));
}

// The titles of the menu bar shown: that of the process whose window is in front.
std::string ShownMenuTitles() {
    const Handle bar = GetProcessMenuBar(FrontProcessNumber);
    const ScopedValue shown(CurrentMenuList, bar != nullptr ? bar : DefaultMenuBar);
    std::string titles;
    for (const MenuHandle menu : toolbox::GetMenuBarMenus())
        titles += (titles.empty() ? "" : ", ") + std::string(toolbox::GetMenuTitle(menu).View());
    return titles;
}

void TellExplorer(RuntimeInfoController& explorer) {
    if (!Opened) Say("explorer");
    Opened = true;
    Tell("menus", ShownMenuTitles());
    const int16_t page = ExplorerPage;
    Tell("page", std::to_string(page));
    const Placed window = WindowPlace(explorer);
    Tell("window", Place(window.left, window.top));
    RowListPane* lists[] = {explorer.GetWatchPane(), explorer.GetProcessViewer(),
                            explorer.GetBreakPane(), explorer.GetCatchPane()};
    if (page >= 1 && page <= 4 && lists[page - 1] != nullptr) {
        RowListPane& list = *lists[page - 1];
        TellRows(list, ListPlace(explorer, list), "row");
        const std::optional<RowListPane::RowView> chosen = list.ShownRow(list.GetSelectedRow());
        Tell("selected", chosen ? chosen->first : std::string("none"));
    }
    TellCounter(explorer);
    TellChoices(explorer);
    if (RunProjectMethodByName(PString31("ExplorerRead"))) {
        Tell("big5", std::to_string(GetValueCellLong(GetProcessVariableValue(PString31("vBig")))));
    }
    Tell("breaks", std::to_string(Breakpoints().size()));
    Tell("catches", std::to_string(Catches().size()));
}

void TellKept() {
    LoadDebugLists();
    Say("kept " + std::to_string(Breakpoints().size()) + " " + std::to_string(Catches().size()));
    // Without a user the lists are the designer's, user 1; user 2 is another.
    const int16_t own = CurrentUserNumber;
    CurrentUserNumber = own <= 1 ? int16_t{2} : int16_t{1};
    LoadDebugLists();
    Say("other " + std::to_string(Breakpoints().size()) + " " + std::to_string(Catches().size()));
    CurrentUserNumber = own;
}

// Runs beside the user process, which only waits.
void WatchExplorer() {
    CurrentProcess->startupPending = false;
    for (int32_t waited = 0;; waited += kWatchTicks) {
        DelayCurrentProcess(kWatchTicks);
        if (RuntimeExplorer != nullptr) {
            TellExplorer(*RuntimeExplorer);
            continue;
        }
        if (Opened) {
            Say("closed");
            TellKept();
            ExitProgram(0);
        }
        if (waited > kPatienceTicks) ExitProgram(0);
    }
}

// A clerk, who has a password and is not of the group that may design.
void BecomeClerk() {
    UserTables[0].users.front().password = EncodePassword("designer");
    UserTables[0].users.push_back({.name = "Clerk", .password = EncodePassword("clerk")});
    StructureHeader.designAccessGroup = kBookkeepers;
    SetCurrentUser(static_cast<int16_t>(UserTables[0].users.size()));
}

int16_t CountingMethod() {
    for (int16_t method = 1; method <= static_cast<int16_t>(ProjectMethodTable.size()); ++method) {
        if (ProjectMethodTable[static_cast<size_t>(method - 1)].name.View() == "LongCount")
            return method;
    }
    ExitProgram(5);
}

DebuggerWindow* SourceWindow = nullptr;

// The counted line's margin and a name on it, in global coordinates.
void TellSource(DebuggerWindow& window) {
    ListView& view = *window.GetSourceView();
    const ScopedPort port(window.GetToolboxWindow());
    const Rect frame = view.GetFrame();
    const auto local = [&](int32_t h) {
        const int32_t line = kCountedLine - 1 - view.GetFirstLine();
        return Point{static_cast<int16_t>(frame.top + line * view.GetLineHeight() +
                                          view.GetLineHeight() / 2),
                     static_cast<int16_t>(frame.left + h)};
    };
    const Point margin = toolbox::LocalToGlobal(local(kMarginH));
    Tell("margin", Place(margin.h, margin.v));
    Tell("edited", std::to_string(view.GetEditedLine()));
    const Point go = toolbox::LocalToGlobal(kGoButton);
    Tell("go", Place(go.h, go.v));
    const Rect bar = window.GetSplitBar(DebuggerWindow::Split::Values)->GetFrame();
    const Point onBar = toolbox::LocalToGlobal(
        {static_cast<int16_t>((bar.top + bar.bottom) / 2), static_cast<int16_t>(bar.left + 60)});
    Tell("bar", Place(onBar.h, onBar.v));
    Tell("split", std::to_string(window.CurrentLayout().splits[0]));
    for (int32_t h = ListView::kTextLeft; h < frame.right - frame.left; h += 2) {
        const std::string tip = view.TipTextAt(local(h));
        if (tip.empty()) continue;
        // A little into the name, so that the mouse rests on it.
        const Point name = toolbox::LocalToGlobal(local(h + kIntoName));
        Tell("name", Place(name.h, name.v) + " " + tip);
        break;
    }
}

// Runs beside the user process while it waits in the debugger window.
void WatchSource() {
    CurrentProcess->startupPending = false;
    while (SourceWindow != nullptr) {
        TellSource(*SourceWindow);
        Tell("breaks", std::to_string(Breakpoints().size()));
        DelayCurrentProcess(kWatchTicks);
    }
}

void StopInCountingMethod() {
    const int16_t method = CountingMethod();
    Activation context;
    context.methodNumber = ProjectMethodTable[static_cast<size_t>(method - 1)].codeId;
    PushProjectMethodFrame(method);
    StartCallFrame(context);
    SourceWindow = OpenDebuggerWindow(&context);
    if (SourceWindow == nullptr) ExitProgram(8);
    if (NewProcess(WatchSource, 1, kWatcherStack, PString31("Source watcher")) <= 0) ExitProgram(7);
    Say("stopped");
    RunDebuggerStop(StopSkip::No, &context);
    SourceWindow = nullptr;
    ForgetDebuggerWindow();
    EndCallFrame();
    PopCallFrame();
}

void UserBody(bool clerk) {
    OpenStartupStructure();
    CurrentProcess->startupPending = false;
    if (clerk) BecomeClerk();
    if (!RunProjectMethodByName(PString31("ExplorerStart"))) ExitProgram(4);
    Counter =
        static_cast<int16_t>(GetValueCellLong(GetProcessVariableValue(PString31("vCounter"))));
    if (!clerk) StopInCountingMethod();
    if (NewProcess(WatchExplorer, 1, kWatcherStack, PString31("Explorer watcher")) <= 0) {
        ExitProgram(7);
    }
    Say("counter " + std::to_string(Counter));
    Say("ready");
    for (;;) DelayCurrentProcess(kWatchTicks);
}

}  // namespace
}  // namespace kz

// As the other trials: what the host's libraries keep at exit is not this driver's business.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

int main(int count, char** arguments) {
    const bool clerk = count > 1 && std::string(arguments[1]) == "clerk";
    return kz::test::RunTrialProgram(KZ_EXPLORER_TRIAL_STRUCTURE, "explorer_trial",
                                     [clerk] { kz::UserBody(clerk); });
}
