/*
 * Drives the scheduler from the main stack: start-up, shut-down and the repeated pass. A pass does
 * its housekeeping, works out whether and how long the desktop may sleep, delivers up to 32 events
 * and ends with a scheduling round. Time stamps carried from pass to pass hold back needless
 * fetches, delay the menu bar's redraw and mark a long sleep. A pass returns at once until one of
 * the start functions has run.
 */
#include "shell/processes/main_loop.h"

#include <optional>

#include "api/process_hooks.h"
#include "editors/process_hooks.h"
#include "editors/tip_window.h"
#include "platform/byte_io.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/resources.h"
#include "shell/processes/events/event_dispatch.h"
#include "shell/processes/events/process_events.h"
#include "shell/processes/process_table.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/scheduler_settings.h"
#include "shell/processes/scheduler_timing.h"
#include "shell/processes/scheduling_round.h"
#include "shell/processes/slot_desktop.h"
#include "shell/processes/windows/window_activation.h"
#include "shell/processes/windows/window_routines.h"
#include "shell/shell_services.h"
#include "web/process_hooks.h"

namespace kz {
namespace {

constexpr int32_t kMenuBarRedrawDelayTicks = 15;
constexpr int32_t kLongSleepTicks = 32000;
constexpr int32_t kLongSleepGraceTicks = 60;
constexpr FourCharCode kToolBarPreference = "TBar"_code;
constexpr ResourceId kToolBarPreferenceId = 128;

uint32_t LastEmptyFetch = 0;
std::optional<uint32_t> MenuBarRedrawStamp;
std::optional<uint32_t> LongSleepStart;

// --- Start-up

void RegisterExistingWindows() {
    for (WindowPtr window = toolbox::GetWindowList(); window != nullptr; window = window->next) {
        const bool isToolBar = window == ToolBarWindow;
        // The layer is meant for the next window, so it is set just before the registration.
        if (isToolBar) SetNextWindowLayer(WindowLayer::ToolBar);
        RegisterWindow(window, window->definition).owner = isToolBar ? kMainLoop : kFirstProcess;
    }
    SetWindowUpdateProc(BackgroundPictureWindow,
                        {[](void*, WindowPtr window) { DrawBackgroundPicture(window); }});
}

bool IsToolBarWanted() {
    // The resource decides when there is one. Otherwise the preference does, and its default is
    // whether a tool bar window exists.
    if (const Handle setting = toolbox::GetResource(kToolBarPreference, kToolBarPreferenceId)) {
        return ByteReader(HandleBytes(setting)).I32() != 0;
    }
    return GetPreferenceLong(kToolBarPreference, kToolBarPreferenceId, ToolBarWindow != nullptr) !=
           0;
}

// --- Events

ProcessNumber FrontWindowOwner() {
    const ProcessNumber owner = GetWindowProcess(GetFrontNonFloatingWindow());
    return owner != 0 ? owner : kFirstProcess;
}

// Events are handled as the first process's user, with the front process's menus.
void PrepareForEventHandling() {
    if (const ProcessSlot* first = FindSlot(kFirstProcess))
        first->globals.Load(SwitchedKind::Inherited);
    CurrentProcessNumber = kMainLoop;
    NoProcessSwitch = true;
    InToolboxWait = true;
    const Handle frontMenus = GetProcessMenuBar(FrontWindowOwner());
    // A front process without a menu bar of its own gets the default one.
    CurrentMenuList = frontMenus != nullptr ? frontMenus : DefaultMenuBar;
}

void RedrawMenuBarIfDue() {
    if (!MenuBarRedrawStamp || TicksSince(*MenuBarRedrawStamp) < kMenuBarRedrawDelayTicks) return;
    const TimedSection timed(TimingCategory::MenusAndToolBar);
    // Cleared before drawing, so a request made while the bar is drawn is kept for a later pass.
    MenuBarRedrawStamp.reset();
    if (FindSlot(FrontWindowOwner()) != nullptr) DrawMenuBarOf(FrontWindowOwner());
}

// Answers whether there was one.
bool FetchAndDeliverEvent(int32_t sleepTicks) {
    // Has to be in place before PrepareForEventHandling overwrites the globals, so that they are
    // put back however the function returns.
    const SwitchedGlobalsScope ownGlobals;
    PrepareForEventHandling();
    RedrawMenuBarIfDue();
    EventRecord event;
    {
        const TimedSection timed(TimingCategory::WaitingForEvents);
        // While a high-level event is pending, further ones are masked out and stay in the
        // system's queue.
        const auto mask =
            static_cast<EventMask>(HighLevelEventPending ? ~kHighLevelMask : kEveryEvent);
        WaitNextEventTrap.BuiltIn()(mask, event, static_cast<uint32_t>(sleepTicks));
        // The tool bar and the tips see null events too, so this comes before the early return.
        ToolBarSeeEvent(event);
        TipEventFilter(event);
    }
    if (event.what == EventKind::Null) return false;
    // Null events have already returned, so only a real event ends the long sleep. One that comes
    // 40 ticks after its start is delivered, but the sleep goes on; one after 61 ticks ends it.
    if (LongSleepStart && TicksSince(*LongSleepStart) > kLongSleepGraceTicks)
        LongSleepStart.reset();
    DeliverEvent(event);
    return true;
}

// Empty while processes are busy and the desktop was asked only a moment ago.
std::optional<int32_t> SleepBeforeRound(EventFetch fetch) {
    // 32000 ticks are nearly nine minutes. A polling pass ignores the long sleep.
    if (fetch == EventFetch::Wait && LongSleepStart) return kLongSleepTicks;
    // A poll counts as Ready without a survey, so it is held back by the last empty fetch just as
    // busy processes are.
    const Outlook outlook =
        fetch == EventFetch::Wait ? SurveyProcesses() : Outlook{Activity::Ready};
    // If ticksBetween were 5, a fetch 3 ticks after the last empty one would be skipped, and one
    // after 6 ticks would go ahead.
    if (outlook.activity == Activity::Ready &&
        TicksSince(LastEmptyFetch) <= CurrentSchedulerSettings.ticksBetween) {
        return std::nullopt;
    }
    return fetch == EventFetch::Wait ? NextSleepTicks(outlook) : 0;
}

void HandleEvents(int32_t sleepTicks) {
    // A flood of events must not keep the processes from their turns.
    constexpr int kMostEventsInPass = 32;
    // Only the first fetch may sleep; the others collect what is already there. After 32 events
    // the loop ends without renewing LastEmptyFetch, as the queue was not found empty.
    for (int count = 0; count < kMostEventsInPass; ++count) {
        if (!DesktopIsAttached) {
            toolbox::Delay(sleepTicks);
        } else if (FetchAndDeliverEvent(count == 0 ? sleepTicks : 0)) {
            continue;
        }
        LastEmptyFetch = toolbox::TickCount();
        return;
    }
}

}  // namespace

void StartScheduler() {
    SchedulerIsRunning = true;
}

void InitScheduler() {
    StartScheduler();
    ReadSchedulerPreferences();
    if (CurrentMenuList == nullptr) toolbox::InitializeMenus();
    // Taken once a menu list is sure to exist. It serves processes without menus of their own and
    // is put back at shut-down.
    DefaultMenuBar = CurrentMenuList;
    DesktopIsAttached = true;
    InstallWindowTrapPatches();
    RegisterExistingWindows();
    if (IsToolBarWanted()) {
        ShowToolBar();
    } else {
        HideToolBar();
    }
}

void ShutDownScheduler() {
    // A process that has asked for the program's exit still has that request on its stack.
    if (!InMainStackCall) {
        // Runs from the highest slot down to 1: three entries free 3, 2 and 1, and the unsigned
        // counter stops at 0.
        for (size_t number = ProcessTable.size(); number > 0; --number) {
            FreeOtherProcessSlot(static_cast<int>(number));
        }
    }
    // A scheduler started again, as each test of a whole suite does, starts as a new program's.
    ForgetFreeProcessNumbers();
    ResetSchedulingRounds();
    ExclusiveProcess = 0;
    FlushProcessSuspended = false;
    QuitInProgress = false;
    CurrentSchedulerSettings = {};
    RemoveAllTrapPatches();
    WindowRegistry.clear();
    // The flag is tested before it is cleared: DefaultMenuBar is set only by a start with the
    // desktop.
    if (DesktopIsAttached) CurrentMenuList = DefaultMenuBar;
    DesktopIsAttached = false;
    SchedulerIsRunning = false;
}

void RunMainLoopPass(EventFetch fetch) {
    if (!SchedulerIsRunning || InMainStackCall) return;
    const MainLoopScope ownState;
    {
        const TimedSection timed(TimingCategory::Housekeeping);
        // Network and idle procedures run here on the main stack, where no process may be switched
        // to. The hold ends with the block, before the scheduling round.
        const ScopedValue held(NoProcessSwitch, true);
        PollNetwork();
        RunIdleProcedures();
    }
    if (fetch != EventFetch::None) {
        // An empty answer skips the fetch altogether, while 0 fetches without sleeping.
        if (const std::optional<int32_t> sleepTicks = SleepBeforeRound(fetch))
            HandleEvents(*sleepTicks);
    }
    RunSchedulingRound();
}

void RequestMenuBarRedraw() {
    // Each request starts the delay again, so a burst of them ends in one drawing.
    MenuBarRedrawStamp = toolbox::TickCount();
}

void EnterLongSleep() {
    // Without a desktop no event could come to end the sleep.
    if (DesktopIsAttached) LongSleepStart = toolbox::TickCount();
}

}  // namespace kz
