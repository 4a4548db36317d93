/*
 * Gathers what each window has yet to redraw in its registry entry, and gives it back to the
 * Toolbox when the owner begins its update. Invalidations add to pendingUpdate and post an update
 * event for the owner; ProcessBeginUpdate empties the region into the built-in trap. When the
 * owner is busy outside its event loop, RunWindowUpdateForProcess and DeliverWindowUpdate may run
 * the window's update procedure instead, either directly or by resuming the process with a
 * deferred call. Flags in the slot and the entry's updateNesting keep such procedures from running
 * inside one another.
 */
#include "shell/processes/windows/window_updates.h"

#include <utility>

#include "editors/process_hooks.h"
#include "platform/toolbox/drawing/guards.h"
#include "shell/processes/events/event_queue.h"
#include "shell/processes/events/process_events.h"
#include "shell/processes/main_loop.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/scheduler_timing.h"
#include "shell/processes/slot_desktop.h"
#include "shell/processes/windows/window_routines.h"
#include "shell/shell_services.h"

namespace kz {
namespace {

// Pending regions are kept from the content's corner, so neither a move of the window nor a change
// of its origin disturbs them.
Region FromLocal(const Region& local, const WindowRecord& window) {
    // With portRect.left at 10, a local 15 is kept as 5; if the origin then changes to 0,
    // InvalidateOnDesktop puts it back at 5, the same spot in the content.
    return local.Moved(-window.portRect.left, -window.portRect.top);
}

void InvalidateOnDesktop(WindowPtr window, const Region& fromCorner) {
    // The built-in trap works on the current port, so the window's must be set. Calling the
    // replacement here would put the region straight back into pendingUpdate.
    const ScopedPort port(window);
    InvalRgnTrap.BuiltIn()(fromCorner.Moved(window->portRect.left, window->portRect.top));
}

void ProcessInvalRgn(const Region& region) {
    const WindowPtr window = toolbox::WindowFromPort(toolbox::GetPort());
    SchedulerWindowEntry* const entry = FindSchedulerWindow(window);
    const ProcessNumber owner = GetWindowProcess(window);
    // Without an entry there is nowhere to gather the region, and without a living owner nobody to
    // receive the event.
    if (entry == nullptr || owner == 0 || window == ToolBarWindow) {
        return InvalRgnTrap.BuiltIn()(region);
    }
    // What lies outside the content is dropped, so it causes no update event.
    const Region invalid = region & window->portRect;
    if (invalid.IsEmpty()) return;
    entry->pendingUpdate |= FromLocal(invalid, *window);
    PostUpdateOnce(window, owner);
}

void ProcessInvalRect(const Rect& rect) {
    ProcessInvalRgn(rect);
}

void ProcessBeginUpdate(WindowPtr window) {
    if (SchedulerWindowEntry* entry = FindSchedulerWindow(window)) {
        ++entry->updateNesting;
        // Must come before the built-in BeginUpdate, which limits drawing to the update region.
        // The pending region is emptied, so whatever is invalidated during the drawing gathers
        // afresh.
        InvalidateOnDesktop(window, std::exchange(entry->pendingUpdate, {}));
        RemoveUpdateEvents(window, entry->owner);
    }
    BeginUpdateTrap.BuiltIn()(window);
}

void ProcessEndUpdate(WindowPtr window) {
    SchedulerWindowEntry* const entry = FindSchedulerWindow(window);
    // An end without a matching begin leaves the count at 0.
    if (entry != nullptr && entry->updateNesting > 0) --entry->updateNesting;
    EndUpdateTrap.BuiltIn()(window);
}

// --- Window procedures on a busy process's behalf

bool MayBeInterrupted(const ProcessSlot& slot) {
    const ProcessRecord& record = *FindProcessRecord(slot.number);
    if (record.ended || record.creatingProcess) return false;
    if (ExclusiveProcess != 0 && ExclusiveProcess != slot.number) return false;
    return slot.wait.counter == nullptr && !slot.paused && !slot.hidden && !slot.ending;
}

// Stricter than what a click procedure needs: that one may run under an update lock or inside an
// update procedure.
bool MayRunUpdateProcedure(const ProcessSlot& slot) {
    return MayBeInterrupted(slot) && !slot.inUpdateProcedure && slot.updateLock <= 0 &&
           BusyCount <= 0;
}

// The work that is interrupted finds its errors and its port as it left them.
void CallWithoutTrace(bool& inProcedure, const std::function<void()>& call) {
    const TimedSection timed(TimingCategory::UpdateProcedures);
    SavedGlobals before;
    before.Save();
    const ScopedPort port;
    const ScopedValue held(NoProcessSwitch, true);
    const ScopedValue inside(inProcedure, true);
    // The call starts without the interrupted work's error, which is put back afterwards. Only the
    // error state is restored; other globals that the call changes stay changed.
    ClearProcessErrorState(CurrentProcessNumber);
    call();
    before.Load(SwitchedKind::ErrorState);
}

// In the main loop or in that process.
void CallInProcess(ProcessSlot& slot, bool& inProcedure, std::function<void()> call) {
    // Callers make sure that either this process or none is running. In the first case the call is
    // made on the spot; in the second it is left with the process, which is then resumed to make
    // it.
    if (CurrentSlot == &slot) return CallWithoutTrace(inProcedure, call);
    slot.desktop->deferredCall = [&inProcedure, call = std::move(call)] {
        CallWithoutTrace(inProcedure, call);
    };
    const MainLoopScope ownState;
    RunProcess(slot);
}

bool RunUpdateProcedure(WindowPtr window, ProcessNumber owner) {
    const SchedulerWindowEntry* const entry = FindSchedulerWindow(window);
    ProcessSlot* const slot = FindSlot(owner);
    if (entry == nullptr || entry->update.procedure == nullptr || entry->updateNesting > 0) {
        return false;
    }
    if (slot == nullptr || !MayRunUpdateProcedure(*slot)) return false;
    // Another process is running, and the call can be made only from the main loop or from the
    // owner itself.
    if (CurrentSlot != nullptr && CurrentSlot != slot) return false;
    // The procedure is copied into the call, since the entry goes away if the procedure closes its
    // window.
    CallInProcess(*slot, slot->inUpdateProcedure,
                  [update = entry->update, window] { update.procedure(update.data, window); });
    return true;
}

// A resize by the user arrives as a click, which the window must see before it is redrawn.
void DeferWindowClick() {
    EventRecord event;
    // Only looks at the event. It is taken from the queue further down, once a procedure is sure
    // to get it; in the other cases the click stays for normal delivery.
    if (CurrentSlot != nullptr || !EventAvailTrap.BuiltIn()(kMouseDownMask, event)) return;
    if (event.where != kResizedWindowClick) return;
    const WindowPtr window = event.Window();
    const SchedulerWindowEntry* const entry = FindSchedulerWindow(window);
    if (entry == nullptr || entry->click.procedure == nullptr) return;
    ProcessSlot* const slot = FindSlot(entry->owner);
    if (slot == nullptr || slot->inClickProcedure || !MayBeInterrupted(*slot)) return;

    const WindowClickProc click = entry->click;
    GetNextEventTrap.BuiltIn()(kMouseDownMask, event);
    CallInProcess(*slot, slot->inClickProcedure,
                  [click, event] { click.procedure(event, click.data); });
    // The procedure may have closed the window. Otherwise the whole content, at its present size,
    // is marked for redrawing.
    if (toolbox::IsWindow(window))
        InvalidateOnDesktop(window, FromLocal(window->portRect, *window));
}

bool IsTiedUp(ProcessNumber process) {
    const ProcessSlot* const slot = FindSlot(process);
    const ProcessRecord* const record = FindLiveProcess(process);
    return slot != nullptr &&
           (slot->inUpdateProcedure || record == nullptr || record->creatingProcess);
}

}  // namespace

void TrackUpdateRegion(WindowPtr window) {
    const ScopedPort port(window);
    // The update region is in global coordinates: with the content's corner at 100 across and an
    // origin of 0, a global 120 becomes a local 20.
    const Point toLocal = Point{} - GlobalOffset(*window);
    const Region invalid = window->updateRegion.Moved(toLocal.h, toLocal.v);
    if (SchedulerWindowEntry* entry = FindSchedulerWindow(window)) {
        entry->pendingUpdate |= FromLocal(invalid, *window);
    }
    // From here on the entry alone keeps the region, so the Toolbox does not report the same area
    // again.
    toolbox::ValidateRegion(invalid);
}

void DeliverWindowUpdate(WindowPtr window, ProcessNumber owner) {
    if (!toolbox::IsWindow(window)) return;
    TrackUpdateRegion(window);
    if (window == ToolBarWindow) return RequestToolBarRedraw();
    if (!window->visible) return;
    const bool procedureRan = RunUpdateProcedure(window, owner);
    // Looked up after the procedure, which may have closed the window. The event is left out only
    // when the procedure ran and nothing is left to redraw.
    const SchedulerWindowEntry* const entry = FindSchedulerWindow(window);
    if (entry != nullptr && !(procedureRan && entry->pendingUpdate.IsEmpty())) {
        PostUpdateOnce(window, owner);
    }
}

bool RunWindowUpdateForProcess(WindowPtr window) {
    static bool inHook = false;
    if (inHook) return false;
    if (window == BackgroundPictureWindow) {
        const ScopedValue guard(inHook, true);
        DrawBackgroundPicture(window);
        return true;
    }
    // Procedures wait while the shell is busy. With no process running, they are also limited to
    // the time inside a Toolbox wait.
    if (BusyCount > 0 || !AreTrapPatchesInstalled()) return false;
    if (CurrentSlot == nullptr && !InToolboxWait) return false;
    if (CurrentSlot == nullptr) {
        // Covers the main loop pass and the click; a call that arrives during either answers false
        // at the top.
        const ScopedValue guard(inHook, true);
        if (IsTiedUp(GetWindowProcess(window))) RunMainLoopPass(EventFetch::None);
        DeferWindowClick();
    }
    // The owner is asked for again, since the pass or the click may have changed or closed the
    // window.
    return RunUpdateProcedure(window, GetWindowProcess(window));
}

void InstallUpdateTrapPatches() {
    BeginUpdateTrap.Install(ProcessBeginUpdate);
    EndUpdateTrap.Install(ProcessEndUpdate);
    InvalRectTrap.Install(ProcessInvalRect);
    InvalRgnTrap.Install(ProcessInvalRgn);
}

void RestoreUpdateTraps() {
    BeginUpdateTrap.Install(nullptr);
    EndUpdateTrap.Install(nullptr);
    InvalRectTrap.Install(nullptr);
    InvalRgnTrap.Install(nullptr);
    // Closed windows must go before the walk, which sets the port to each window. The built-in
    // traps know nothing of pendingUpdate, so without this hand-over those areas would stay
    // undrawn.
    PruneWindowRegistry();
    for (SchedulerWindowEntry& entry : WindowRegistry) {
        InvalidateOnDesktop(entry.window, std::exchange(entry.pendingUpdate, {}));
    }
}

}  // namespace kz
