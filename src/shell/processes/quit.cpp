/*
 * Takes an open database down in a fixed order: the exit method, the other processes, the
 * cache-flush process, then the globals and files. QuitApplication drives this and may be entered
 * again while it waits, so ExitMethod and QuitSequenceRunning tell a later caller whether to wait,
 * end or return. QuitInProgress lets paused and delayed processes run to their end, and is lowered
 * for the stretches that need ordinary scheduling.
 */
#include "shell/processes/quit.h"
#include "shell/deferred_actions.h"
#include "shell/event_log.h"
#include "shell/menus/user_menus.h"

#include <vector>

#include "api/process_hooks.h"
#include "commands/process_hooks.h"
#include "db/engine/flush_process.h"
#include "db/engine/indexes/indexes.h"
#include "db/files/close_database.h"
#include "debugger/process_hooks.h"
#include "editors/process_hooks.h"
#include "editors/users/login.h"
#include "forms/process_hooks.h"
#include "foundation/resources.h"
#include "language/process_hooks.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/windows.h"
#include "print/process_hooks.h"
#include "shell/menus/help_messages.h"
#include "shell/processes/events/floating_filter.h"
#include "shell/processes/process_bodies.h"
#include "shell/processes/process_end.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/slot_desktop.h"
#include "shell/processes/windows/window_routines.h"
#include "shell/shell_services.h"
#include "shell/startup/menu_bars.h"
#include "web/process_hooks.h"

namespace kz {

bool QuitSequenceRunning = false;

namespace {

constexpr int32_t kPatienceTicks = 600;
constexpr int32_t kExitMethodStackSize = 32000;

struct ExitMethodState {
    bool done = false;
    ProcessNumber process = 0;
    int32_t uniqueId = 0;

    // Numbers are reused, so the number alone is not enough: if the method ran as process 4 with
    // id 17 and 4 now belongs to id 21, the method is over.
    bool IsRunning() const { return process != 0 && GetProcessUniqueId(process) == uniqueId; }
};

ExitMethodState ExitMethod;

ProcessNumber Caller() {
    return CurrentSlot != nullptr ? CurrentSlot->number : kMainLoop;
}

void UseBackgroundPort() {
    if (BackgroundWindow != nullptr) toolbox::SetPort(BackgroundWindow);
}

void AwaitExitMethod() {
    WaitUntil([] { return !ExitMethod.IsRunning(); });
}

// --- Ending the processes

std::vector<ProcessNumber> ProcessesToEnd() {
    // The numbers are copied out so that callers can end processes or yield while they loop,
    // whatever happens to ProcessList meanwhile.
    std::vector<ProcessNumber> numbers;
    for (const ProcessRecord* record : ProcessList) {
        if (record->inUse && record->number != FlushProcessNumber && record->number != Caller()) {
            numbers.push_back(record->number);
        }
    }
    return numbers;
}

// Answers whether any is left.
bool AskProcessesToEnd() {
    // A process that ran the exit method may have put back an older value since the last round.
    QuitInProgress = true;
    for (const ProcessNumber number : ProcessesToEnd()) {
        FindProcessRecord(number)->abortRequested = true;
        // The user process waits to be ended, and never ends itself.
        if (number == kFirstProcess && DatabaseStarted) {
            // While QuitInProgress is set, RunMainLoopUntil gives up at once. Lowering it lets
            // waits made during the forced end run their course; the scope then raises it again.
            const ScopedValue normalScheduling(QuitInProgress, false);
            ForceEndProcess(number);
        } else {
            // Clears the pause and the delay, so that the process gets a turn in which it can
            // notice the abort request.
            ResumeProcess(number);
        }
    }
    return !ProcessesToEnd().empty();
}

void WaitForProcessesToEnd() {
    const uint32_t start = toolbox::TickCount();
    // The request is renewed in each round. In a main-stack call no other process can run, so one
    // round of requests is made and the rest is left to force.
    while (AskProcessesToEnd() && !InMainStackCall) {
        // 600 ticks are ten seconds. A form event in progress extends the wait beyond that;
        // whatever remains afterwards is ended by force in EndAllProcesses.
        if (TicksSince(start) > kPatienceTicks && FormEventNesting <= 0) return;
        YieldToScheduler();
    }
}

void RestoreAboutItem() {
    if (!DesktopIsAttached) return;
    constexpr std::string_view kSeparatorSuffix = ";(-";
    const PString255 item = GetIndStringCached(kApplicationMenuTexts, 1);
    std::string_view text = item.View();
    // In menu text ";" separates items and "(-" makes a dividing line, but SetMenuItemText sets a
    // single item. "About;(-" therefore becomes "About".
    if (text.ends_with(kSeparatorSuffix)) text.remove_suffix(kSeparatorSuffix.size());
    if (!text.empty())
        toolbox::SetMenuItemText(toolbox::GetMenuHandle(kApplicationMenuId), 1, text);
}

// The cache-flush process goes last, so that it writes what the others leave.
void EndAllProcesses(QuitManner manner) {
    if (StructureOpen) StopIndexProcess();
    StopWebServer();
    QuitInProgress = true;
    RestoreAboutItem();
    // A count left over from before the quit would keep WaitForProcessesToEnd from ever running
    // out of patience.
    FormEventNesting = 0;
    if (manner == QuitManner::AskFirst) WaitForProcessesToEnd();
    {
        const ScopedValue normalScheduling(QuitInProgress, false);
        for (const ProcessNumber number : ProcessesToEnd()) ForceEndProcess(number);
    }
    FormEventNesting = 0;
    if (FlushProcessNumber != 0 && FlushProcessNumber != Caller()) StopFlushProcess();
    EndProcess(Caller());
}

// --- Releasing the database

void ReleaseStructureGlobals() {
    ReleaseFormGlobals();
    ReleasePrintGlobals();
    RemoveFloatingFilter();
    ReleaseEditorGlobals();
    ReleaseDebuggerState();
    ReleaseSystemState();
    RemoveAllTrapPatches();
    UnloadPackages();
    if (!FastQuit) ReleaseUserMenus();
    ReleaseHelpHolders();
    CallProcessEventHook(ProcessHookEvent::Quit);
    if (!FastQuit) ReleaseLanguageGlobals();
    ProcessWindow = BackgroundWindow;
    UseBackgroundPort();
    if (DesktopIsAttached) toolbox::ReleaseMainWindow();
}

void CloseDatabase() {
    if (DesktopIsAttached && CurrentSlot == nullptr) CurrentMenuList = DefaultMenuBar;
    // The globals are released while the files are still open, and StructureOpen stays true until
    // both steps are done.
    if (StructureOpen) {
        ReleaseStructureGlobals();
        CloseDatabaseFiles();
    }
    if (FastQuit) {
        UnloadNetComponents();
        StopEventLog();
    }
    ReleaseEngineHeap();
    StructureOpen = false;
    FlushAllVolumes();
    PassModuleClose();
}

}  // namespace

void RunExitMethod() {
    UseBackgroundPort();
    CloseAllExternalWindows();
    // Marked as done before the method starts, so a call made while it runs returns here. The mark
    // is also set when the database has no exit method.
    if (!DatabaseStarted || std::exchange(ExitMethod.done, true)) return;
    if (!StructureOpen || !HasExitMethod()) return;

    const ScopedValue normalScheduling(QuitInProgress, false);
    const ScopedValue keepOuterLoopGoing(UserProcessFinished, false);
    ExitMethod.process =
        NewProcess(MethodProcessBody(RunExitMethodCode), -1, kExitMethodStackSize, "$xx");
    ExitMethod.uniqueId = GetProcessUniqueId(ExitMethod.process);
    AwaitExitMethod();
}

void QuitApplication(QuitManner manner) {
    // The quit that is under way waits for the exit method, which must not wait for it in turn.
    if (ExitMethod.IsRunning() && ExitMethod.process == Caller()) ExitCurrentProcess();
    // The main loop must not wait here, since the exit method needs its passes to go on; it
    // returns and leaves the quit to the first caller. A process can wait.
    if (ExitMethod.IsRunning()) {
        if (CurrentSlot == nullptr) return;
        AwaitExitMethod();
    } else if (!QuitSequenceRunning) {
        RunExitMethod();
        CloseAllExternalWindows();
    }
    // Tested only after the waits above, because another caller may have begun the sequence during
    // them. Nothing yields between this test and setting the flag, so one caller at most gets
    // through.
    if (QuitSequenceRunning) {
        if (CurrentSlot != nullptr) ExitCurrentProcess();
        return;
    }

    QuitSequenceRunning = true;
    DiscardDeferredActions();
    EndAllProcesses(manner);
    CloseDatabase();
    // Clears the done mark, so that the next quit runs an exit method again.
    ExitMethod = {};
    QuitSequenceRunning = false;
}

}  // namespace kz
