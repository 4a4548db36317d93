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
//   strip L T R B           the tab strip
//   object NAME H V         the middle of one of the explorer's buttons
//   row NAME OPENER NAME_AT VALUE_AT VALUE
//                           a row of the page's list: the H V of its box, of its name and of its
//                           value, and the value shown; rows that do not show are not told
//   typed                   the watch list is asking for an expression
//   big5 N                  what <>aBig{5} holds
//   counting STATE SAMPLES BUSY
//                           the counting process as the process viewer saw it: its last state,
//                           its samples, and how many of them found it using the processor
//   breaks N, catches N     what the lists hold
//   closed                  the explorer's window has closed
//   kept N M                the break points and catches read back for the same user
//   other N M               those read for another user
// It ends with 0 once the explorer closed, or after a minute without one.
#include <cstdio>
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
#include "debugger/window/explorer_list_pane.h"
#include "debugger/window/process_viewer.h"
#include "debugger/window/runtime_explorer.h"
#include "editors/users/access.h"
#include "editors/users/current_user.h"
#include "language/runtime/methods.h"
#include "language/values/value_cell.h"
#include "language/variables/variable_access.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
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
constexpr int32_t kPatienceTicks = 60 * 60;
constexpr int16_t kCountedLine = 4;
constexpr int32_t kRowNameGap = 20;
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

Placed ObjectPlace(RuntimeInfoController& explorer, const char* name) {
    Placed window, object;
    explorer.GetWindowRect(window.left, window.top, window.width, window.height);
    explorer.GetObjectRect(name, object.left, object.top, object.width, object.height);
    return {window.left + object.left, window.top + object.top, object.width, object.height};
}

void TellObjects(RuntimeInfoController& explorer) {
    const Placed strip = ObjectPlace(explorer, "fTab");
    Tell("strip", Place(strip.left, strip.top) + " " +
                      Place(strip.left + strip.width, strip.top + strip.height));
    for (const char* name : {"bAddCatch", "bToggleBreak", "bDeleteBreak", "bToggleCatch"}) {
        const Placed button = ObjectPlace(explorer, name);
        if (button.width == 0) continue;
        Tell(std::string("object ") + name,
             Place(button.left + button.width / 2, button.top + button.height / 2));
    }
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
        const int32_t v = area.top + top + RowListPane::kRowHeight / 2;
        const int32_t opener = area.left + shown->depth * RowListPane::kIndent + 6;
        const int32_t nameAt = opener + kRowNameGap;
        const int32_t valueAt = area.left + list.SecondColumnLeft() + kRowNameGap;
        Tell(prefix + " " + shown->first, Place(opener, v) + " " + Place(nameAt, v) + " " +
                                              Place(valueAt, v) + " " + shown->second);
    }
}

void TellCounter(RuntimeInfoController& explorer) {
    ProcessListPane* viewer = explorer.GetProcessViewer();
    const ProcessHistory* history = viewer != nullptr ? viewer->History(Counter) : nullptr;
    if (history == nullptr) return;
    int busy = 0;
    for (size_t age = 0; age < history->Count(); ++age) busy += history->CpuBack(age) > 0 ? 1 : 0;
    Tell("counting", std::to_string(history->lastState) + " " + std::to_string(history->Count()) +
                         " " + std::to_string(busy));
}

void TellExplorer(RuntimeInfoController& explorer) {
    if (!Opened) Say("explorer");
    Opened = true;
    const int16_t page = explorer.GetPage();
    Tell("page", std::to_string(page));
    TellObjects(explorer);
    static const char* const kAreas[] = {"xWatches", "vZoneScript", "xBreaks", "xCatches"};
    RowListPane* lists[] = {explorer.GetWatchPane(), explorer.GetProcessViewer(),
                            explorer.GetBreakPane(), explorer.GetCatchPane()};
    if (page >= 1 && page <= 4 && lists[page - 1] != nullptr) {
        TellRows(*lists[page - 1], ObjectPlace(explorer, kAreas[page - 1]), "row");
    }
    TellCounter(explorer);
    if (RunProjectMethodByName(PString31("ExplorerRead"))) {
        Tell("big5", std::to_string(GetValueCellLong(GetProcessVariableValue(PString31("vBig")))));
    }
    Tell("breaks", std::to_string(Breakpoints().size()));
    Tell("catches", std::to_string(Catches().size()));
}

void TellKept() {
    LoadDebugLists();
    Say("kept " + std::to_string(Breakpoints().size()) + " " + std::to_string(Catches().size()));
    const int16_t own = CurrentUserNumber;
    CurrentUserNumber = static_cast<int16_t>(own + 1);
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

void UserBody(bool clerk) {
    OpenStartupStructure();
    CurrentProcess->startupPending = false;
    if (clerk) BecomeClerk();
    if (!RunProjectMethodByName(PString31("ExplorerStart"))) ExitProgram(4);
    Counter =
        static_cast<int16_t>(GetValueCellLong(GetProcessVariableValue(PString31("vCounter"))));
    for (int16_t method = 1; method <= static_cast<int16_t>(ProjectMethodTable.size()); ++method) {
        if (ProjectMethodTable[static_cast<size_t>(method - 1)].name.View() != "LongCount")
            continue;
        const std::unique_ptr<ProjectMethodLocator> counting =
            ProjectMethodLocator::ForIndex(method);
        if (AddBreakpoint(*counting, kCountedLine, true) == 0) ExitProgram(5);
    }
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
