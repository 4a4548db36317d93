/*
 * Gives each process its own menu bar, port and event answers, and swaps them in around its turns.
 * StartSlotDesktop sets them up before the first turn, EnterSlotDesktop and LeaveSlotDesktop
 * bracket each turn, and ReleaseSlotDesktop takes them down. MainLoopScope does the same service
 * for the main loop's own port. Until DesktopIsAttached is set, only the event side works.
 */
#include "shell/processes/slot_desktop.h"

#include <utility>

#include "editors/process_hooks.h"
#include "forms/process_hooks.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/menus.h"
#include "shell/processes/events/event_dispatch.h"
#include "shell/processes/events/event_queue.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/scheduler_timing.h"
#include "shell/processes/windows/window_activation.h"
#include "shell/startup/menu_bars.h"

namespace kz {

bool DesktopIsAttached = false;
Handle DefaultMenuBar = nullptr;

KZ_SWITCHED_GLOBAL(CurrentMenuList, Inherited);

namespace {

bool ToolBarNeedsRedraw = false;

void UsePort(Port* port) {
    // The port may have been closed since it was noted, in which case none is made current.
    if (port != toolbox::GetPort()) toolbox::SetPort(IsLivePort(port) ? port : nullptr);
}

// The first process keeps the menus of start-up; the others begin with the application menu.
Handle MakeMenuBar(ProcessNumber number) {
    const Handle bar = toolbox::GetMenuBar();
    if (bar == nullptr || number == kFirstProcess) return bar;
    // Must come before the list is cleared, since the menu is looked up by its number.
    const MenuHandle applicationMenu = toolbox::GetMenuHandle(kApplicationMenuId);
    // Makes the new bar current just for the two calls below, so that they leave the creator's bar
    // alone.
    const ScopedValue list(CurrentMenuList, bar);
    toolbox::ClearMenuBar();
    toolbox::InsertMenu(applicationMenu, kAtEndOfMenuBar);
    return bar;
}

void ServeToolBar(ProcessSlot& slot) {
    if (ToolBarWindow == nullptr) return;
    // Only the process that owns the front ordinary window serves the tool bar.
    if (GetWindowProcess(GetFrontNonFloatingWindow()) != slot.number) return;
    const TimedSection timed(TimingCategory::MenusAndToolBar);
    slot.globals.Load();
    NoProcessSwitch = true;
    ToolBarIdle();
    if (ToolBarNeedsRedraw && !IsDrawingOffscreen()) {
        // Cleared before drawing, so that a request made meanwhile is kept for a later turn. While
        // drawing goes offscreen the request stays pending.
        ToolBarNeedsRedraw = false;
        DrawToolBar();
    }
}

}  // namespace

MainLoopScope::MainLoopScope() : port_(DesktopIsAttached ? toolbox::GetPort() : nullptr) {}

MainLoopScope::~MainLoopScope() {
    if (DesktopIsAttached) UsePort(port_);
}

Handle GetProcessMenuBar(int number) {
    ProcessSlot* const slot = FindSlot(number);
    return slot != nullptr ? slot->desktop->menuBar : nullptr;
}

void DrawMenuBarOf(ProcessNumber number) {
    const Handle bar = GetProcessMenuBar(number);
    // The list is swapped only for the drawing; the running process keeps its own afterwards.
    const ScopedValue list(CurrentMenuList, bar != nullptr ? bar : DefaultMenuBar);
    DrawMenuBarTrap.BuiltIn()();
}

void RequestToolBarRedraw() {
    ToolBarNeedsRedraw = true;
}

void StartSlotDesktop(ProcessSlot& slot) {
    if (!DesktopIsAttached) return;
    SlotDesktop& desktop = *slot.desktop;
    desktop.port = toolbox::GetPort();
    desktop.menuBar = MakeMenuBar(slot.number);
    // Written to the saved globals, not the live one, so it takes effect when the process is
    // loaded and the creator keeps its menus.
    slot.globals.ValueOf(CurrentMenuList) = desktop.menuBar ? desktop.menuBar : DefaultMenuBar;
}

void EnterSlotDesktop(ProcessSlot& slot) {
    // While a window procedure is pending the event wait is left unanswered, so the event stays
    // queued until the procedure has run.
    if (slot.wait.forEvent && !slot.desktop->deferredCall) {
        AnswerEventWait(slot, TakeProcessEvent(slot, slot.desktop->awaitedMask));
    }
    if (!DesktopIsAttached) return;
    ServeToolBar(slot);
    UsePort(slot.desktop->port);
}

void LeaveSlotDesktop(ProcessSlot& slot) {
    if (DesktopIsAttached) slot.desktop->port = toolbox::GetPort();
}

// The order matters. The current menu list is moved off the bar and the menu bar is redrawn before
// the handle is disposed of, so nothing draws from a freed bar. Ports that lie on the process's
// stack are forgotten because that memory goes with the process.
void ReleaseSlotDesktop(ProcessSlot& slot) {
    ForgetEventRecipient(slot.number);
    if (!DesktopIsAttached) return;
    const ScopedValue held(NoProcessSwitch, true);
    const Handle bar = slot.desktop->menuBar;
    if (CurrentMenuList == bar) CurrentMenuList = DefaultMenuBar;
    RemoveProcessWindows(slot.number);
    ForgetPortsIn(slot.context.stack.limit, slot.context.stack.base);
    if (FrontProcessNumber == slot.number) DrawMenuBarOf(kMainLoop);
    if (bar != nullptr) toolbox::DisposeHandle(bar);
}

bool RunDeferredWindowCall(ProcessSlot& slot) {
    SlotDesktop* const desktop = slot.desktop.IfMade();
    if (desktop == nullptr || !desktop->deferredCall) return false;

    // The procedure may wait on its own account; the process then goes back to the wait it was in.
    const std::function<void()> call = std::exchange(desktop->deferredCall, nullptr);
    const ScopedValue wait(slot.wait, {});
    const ScopedValue event(desktop->awaitedEvent, nullptr);
    const ScopedValue mask(desktop->awaitedMask, 0);
    call();
    return true;
}

}  // namespace kz
