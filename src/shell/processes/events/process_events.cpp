/*
 * Stands between a process and the Toolbox's event calls. The patched traps read the running
 * process's queue, but pass the call on when no slot is current, when a Toolbox call is already
 * under way, or when the mask asks for little more than activations. A wait leaves the caller's
 * record and mask with the slot and yields; the record is filled in, if at all, before the process
 * runs again. Plug-in windows are offered the result first, and the GetEventFiltered family then
 * offers it to the floating-window filter.
 */
#include "shell/processes/events/process_events.h"

#include <utility>

#include "shell/deferred_actions.h"

#include "api/listed_windows.h"
#include "api/plugin_windows.h"
#include "api/process_hooks.h"
#include "forms/process_hooks.h"
#include "foundation/process_calls.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/events/event_queue.h"
#include "shell/processes/events/floating_filter.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/slot_desktop.h"
#include "shell/shell_services.h"

namespace kz {

bool InToolboxWait = false;
KZ_SWITCHED_GLOBAL(InToolboxWait, Cleared);

namespace {

// A plug-in that passes a record of this kind asks for WaitNextProcessEvent.
constexpr auto kPlainWaitRequest = static_cast<EventKind>(-444);

constexpr int32_t kPollsBeforeYield = 60;
constexpr int32_t kTicksBeforeYield = 31;
constexpr int kActivatePollsBeforeAnswer = 500;

int ActivatePollsInARow = 0;

template <typename Signature, typename... Arguments>
bool AskToolbox(const Trap<Signature>& trap, Arguments&&... arguments) {
    // The earlier value comes back at the end, so a nested call leaves the flag set until the
    // outermost one returns.
    const ScopedValue waiting(InToolboxWait, true);
    // Calling the trap itself would lead back into the patch.
    return trap.BuiltIn()(arguments...);
}

bool ReadsOwnQueue() {
    return CurrentSlot != nullptr && !InToolboxWait;
}

bool IsEvent(const EventRecord& event) {
    return event.what != EventKind::Null;
}

// Plug-in windows have no loop of their own: whichever loop of their process fetches an event
// offers it to them first, and an event that they take is not the caller's. Without an event they
// hear of idle time.
void OfferToPluginWindows(EventRecord& event) {
    if (CountListedWindows() == 0) return;
    if (!IsEvent(event)) return ExternalWindowIdle();
    // A taken event becomes a null event, which is how the callers learn that nothing is left for
    // them.
    if (HandleExternalWindowEvent(event)) event = {};
}

// Keeps a loop that only polls from starving the others, and itself of events.
void CountPoll(ProcessSlot& slot) {
    // Both limits must be passed: the 61st poll yields only if the turn has lasted 31 ticks, about
    // half a second. A short burst of polls is not interrupted.
    if (++slot.pollsThisTurn > kPollsBeforeYield &&
        TicksSince(slot.turnStartTick) >= kTicksBeforeYield) {
        YieldToScheduler();
    }
}

void DescribeInputState(EventRecord& event) {
    event.when = toolbox::TickCount();
    // Without a desktop there is no mouse or keyboard to ask, so only the time is filled in.
    if (!DesktopIsAttached) return;
    const ScopedValue waiting(InToolboxWait, true);
    event.where = toolbox::GetGlobalMouse();
    event.modifiers = toolbox::GetKeys().Modifiers();
}

// Answers the requests that do not depend on the queue.
bool AnswerSpecialRequest(EventMask mask, EventRecord& event) {
    if (event.what == kPlainWaitRequest) {
        WaitNextProcessEvent(mask, event);
        return true;
    }
    // Return presses a dialog's default button, which lets a modal loop end when its process has
    // been asked to stop. The mask is not consulted. CurrentSlot must not be null, which the
    // callers make sure of through ReadsOwnQueue.
    if (CurrentSlot->modalDepth == 0 || !CurrentProcess->abortRequested) return false;
    event = {.what = EventKind::KeyDown, .message = key::kReturn, .when = toolbox::TickCount()};
    return true;
}

bool GetQueuedEvent(EventMask mask, EventRecord& event, uint32_t sleepTicks) {
    ProcessSlot& slot = *CurrentSlot;
    CountPoll(slot);
    // A process that is to stop must not sleep first: its abort event is taken at once.
    if (sleepTicks == 0 || CurrentProcess->abortRequested) {
        event = TakeProcessEvent(slot, mask);
        OfferToPluginWindows(event);
    } else {
        // Capped because the delay is signed: a sleep of 0xFFFFFFFF ticks would otherwise turn
        // into -1.
        SetProcessDelay(slot.number,
                        static_cast<int32_t>(std::min<uint32_t>(sleepTicks, INT32_MAX)));
        WaitNextProcessEvent(mask, event);
    }
    // Callers also read the time, mouse and modifiers from a null event, as the Toolbox fills them
    // in.
    if (!IsEvent(event)) DescribeInputState(event);
    return IsEvent(event);
}

// Masks with which callers only want the desktop to catch up.
bool IsHousekeepingMask(EventMask mask) {
    constexpr EventMask kFrontChanges = kOperatingSystemMask | kActivateMask;
    // The masks are compared whole, so one that also asks for keys or clicks is served from the
    // queue.
    return mask == 0 || mask == kActivateMask || mask == kFrontChanges ||
           mask == (kFrontChanges | kUpdateMask);
}

bool ProcessWaitNextEvent(EventMask mask, EventRecord& event, uint32_t sleepTicks) {
    if (ReadsOwnQueue()) {
        // This reads the kind that the caller left in the record, so it has to come before
        // anything that overwrites the record.
        if (AnswerSpecialRequest(mask, event)) return IsEvent(event);
        if (!IsHousekeepingMask(mask)) return GetQueuedEvent(mask, event, sleepTicks);
    }
    return AskToolbox(WaitNextEventTrap, mask, event, sleepTicks);
}

bool ProcessGetNextEvent(EventMask mask, EventRecord& event) {
    if (!ReadsOwnQueue()) return AskToolbox(GetNextEventTrap, mask, event);
    if (AnswerSpecialRequest(mask, event)) return IsEvent(event);
    // Any mask but the plain activation mask starts the count again.
    ActivatePollsInARow = mask == kActivateMask ? ActivatePollsInARow + 1 : 0;
    if (mask != 0 && mask != kActivateMask) return GetQueuedEvent(mask, event, 0);
    // Calls 1 to 500 in a row go to the Toolbox; call 501 is given a made-up activation of the
    // front window.
    if (ActivatePollsInARow <= kActivatePollsBeforeAnswer) {
        return AskToolbox(GetNextEventTrap, mask, event);
    }
    // The caller is looping for an activation that the main loop has already taken.
    ActivatePollsInARow = 0;
    event = MakeWindowEvent(EventKind::Activate, toolbox::FrontWindow(), kActivating);
    return true;
}

bool ProcessEventAvail(EventMask mask, EventRecord& event) {
    if (!ReadsOwnQueue()) return AskToolbox(EventAvailTrap, mask, event);
    event = PeekProcessEvent(*CurrentSlot, mask);
    return IsEvent(event);
}

bool ProcessStillDown() {
    // The answer is the Toolbox's own; the patch is there to set InToolboxWait during the call.
    return AskToolbox(StillDownTrap);
}

bool ProcessWaitMouseUp() {
    return AskToolbox(WaitMouseUpTrap);
}

void PrepareForEvents() {
    RunPendingCalls();
    // A process that asks for an event is no longer inside its update procedure, and the deferred
    // actions run with the flag already off.
    if (CurrentSlot != nullptr) CurrentSlot->inUpdateProcedure = false;
    RunDeferredActions();
}

bool PollForEvent(EventMask mask, EventRecord& event, bool (*wait)(EventMask, EventRecord&)) {
    if (CurrentSlot == nullptr) return wait(mask, event);
    // The mark has to be set while the process is switched out, so it spans the whole wait and is
    // put back afterwards.
    const ScopedValue counted(CurrentSlot->wait.counted, true);
    return wait(mask, event);
}

// A process that waits for an event is no longer busy: the wait cursor that its commands turned
// gives way to the arrow, unless its methods keep a cursor of their own.
void EndBusySpell(ProcessRecord& process) {
    process.busyStartTick = 0;
    // The flag is cleared even when the process keeps its own cursor; only the change to the arrow
    // is left out.
    if (std::exchange(process.showsWaitCursor, false) && !process.keepCursor) {
        toolbox::SetCursor(ArrowCursor());
    }
}

// Floating windows need to hear of idle time too.
bool IsLeftByFilter(EventRecord& event, FloatingFilterUse filter) {
    if (!HasFloatingForms() && !IsFloatingFilterActive()) return IsEvent(event);
    // A null event goes to the filter as Idle. The last line still answers false for it, though
    // the caller's record then says Idle instead of Null.
    if (!IsEvent(event)) event.what = EventKind::Idle;
    if (filter == FloatingFilterUse::Ask &&
        FilterFloatingWindowEvent(event, FloatingFilterTarget())) {
        return false;
    }
    return event.what != EventKind::Idle;
}

}  // namespace

bool WaitNextProcessEvent(EventMask mask, EventRecord& event) {
    // The record stays null unless an event is written into it during the yield.
    event = {};
    if (CurrentSlot == nullptr) {
        return DesktopIsAttached && AskToolbox(WaitNextEventTrap, mask, event, 0u);
    }
    // The record is written through this pointer while the process is switched out, so it must
    // stay valid until the yield returns. Record, mask and wait flag all have to be set before
    // yielding.
    CurrentSlot->desktop->awaitedEvent = &event;
    CurrentSlot->desktop->awaitedMask = mask;
    CurrentSlot->wait.forEvent = true;
    EndBusySpell(*CurrentProcess);
    YieldToScheduler();
    OfferToPluginWindows(event);
    return IsEvent(event);
}

bool GetEventFiltered(EventMask mask, EventRecord& event) {
    const bool unfiltered = mask == kEveryEventUnfiltered;
    PrepareForEvents();
    // The marker only says that the filter is to be skipped, so the wait gets the real mask for
    // every event in its place.
    WaitNextProcessEvent(unfiltered ? kEveryEvent : mask, event);
    return IsLeftByFilter(event, unfiltered ? FloatingFilterUse::Skip : FloatingFilterUse::Ask);
}

bool GetProcessEventCounted(EventMask mask, EventRecord& event) {
    return PollForEvent(mask, event, GetEventFiltered);
}

bool GetEventFilteredSleep(EventMask mask, EventRecord& event, int32_t sleepTicks,
                           FloatingFilterUse filter) {
    PrepareForEvents();
    if (sleepTicks == 0) {
        // The plain wait is used, since the preparation is already done and the filter is asked
        // below as the caller wishes.
        PollForEvent(mask, event, WaitNextProcessEvent);
    } else {
        // The delay must be set before the yield inside the wait, which would otherwise be a
        // single poll.
        SetProcessDelay(CurrentProcessNumber, sleepTicks);
        WaitNextProcessEvent(mask, event);
    }
    return IsLeftByFilter(event, filter);
}

void InstallEventTrapPatches() {
    WaitNextEventTrap.Install(ProcessWaitNextEvent);
    GetNextEventTrap.Install(ProcessGetNextEvent);
    StillDownTrap.Install(ProcessStillDown);
    WaitMouseUpTrap.Install(ProcessWaitMouseUp);
    EventAvailTrap.Install(ProcessEventAvail);
}

// Every trap patched above needs its line here, or its patch would stay in place.
void RestoreEventTraps() {
    WaitNextEventTrap.Install(nullptr);
    GetNextEventTrap.Install(nullptr);
    StillDownTrap.Install(nullptr);
    WaitMouseUpTrap.Install(nullptr);
    EventAvailTrap.Install(nullptr);
}

}  // namespace kz
