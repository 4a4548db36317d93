/*
 * Tracks which window is active and which process is in front, and keeps highlighting, events and
 * menus in step with both. Two notions run side by side: the registry's active flag, moved by
 * ActivateWindowForProcess with WindowActivation events, and the front registered window, whose
 * changes NoteFrontChange turns into Activate events. The owner of that front window becomes
 * FrontProcessNumber and has its menus shown. Callers that reorder windows must note the front
 * window first and pass it to NoteFrontChange afterwards. Hiding, showing and raising a whole
 * process work on a copied list of its windows.
 */
#include "shell/processes/windows/window_activation.h"
#include "shell/menus/process_menus.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "editors/process_hooks.h"
#include "forms/process_hooks.h"
#include "foundation/last_error.h"
#include "platform/scope_guard.h"
#include "shell/processes/events/event_queue.h"
#include "shell/processes/process_record.h"
#include "shell/processes/slot_desktop.h"
#include "shell/shell_services.h"

namespace kz {

// Suspending leaves the active flags in the registry alone. IsWindowActive and the highlighting
// take this into account instead, so the same window is active again on return.
bool ApplicationSuspended = false;
ProcessNumber FrontProcessNumber = kFirstProcess;

namespace {

// In the reference value of a tool window that may be selected like an ordinary one.
constexpr int32_t kSelectableToolMarker = -1111;

bool IsToolBarPart(const WindowRecord* window) {
    return window == ToolBarWindow || window == ToolTipWindow;
}

// Tool windows, the tool bar and overlays can lie in front without taking activation from the
// window beneath them.
bool LayerTakesActivation(WindowLayer layer) {
    return layer != WindowLayer::Tool && layer != WindowLayer::ToolBar &&
           layer != WindowLayer::Overlay;
}

bool IsActivatable(const WindowRecord* window) {
    const SchedulerWindowEntry* const entry = FindSchedulerWindow(window);
    return entry != nullptr && entry->activatable;
}

template <typename Condition>
bool IsBehindOne(const WindowRecord* window, Condition condition) {
    // Looks for whichever comes first, the window itself or one that meets the condition. If it is
    // the window, nothing that matters lies in front of it; if neither is found, the answer is
    // false as well.
    const WindowPtr first =
        FindFrontWindow([&](WindowPtr other) { return other == window || condition(other); });
    return first != nullptr && first != window;
}

void SendActivation(const EventRecord& event, ActivationDelivery delivery) {
    const ProcessNumber owner = GetWindowProcess(event.Window());
    // A handler can be called directly only for the running process, whose globals are the live
    // ones. Other owners get the event in their queue even when direct delivery is asked for.
    if (delivery == ActivationDelivery::Direct && owner == CurrentProcessNumber) {
        HandleWindowActivationEvent(event);
    } else {
        PostProcessEvent(event, owner);
    }
}

void DeactivateInFavourOf(WindowPtr successor, ActivationDelivery delivery) {
    // Finding the first active entry is enough, because ActivateWindowForProcess clears the old
    // flag before it sets a new one.
    const auto active = std::ranges::find_if(WindowRegistry, &SchedulerWindowEntry::active);
    if (active == WindowRegistry.end()) return;
    // Cleared before the event goes out, so that a handler called directly already sees the window
    // as inactive.
    active->active = false;
    EventRecord event = MakeWindowEvent(EventKind::WindowActivation, active->window);
    // This event carries a reference to the window that takes over in the field that otherwise
    // holds the time.
    event.when = static_cast<uint32_t>(Ref32<WindowRecord>(successor).Value());
    SendActivation(event, delivery);
}

void PostActivateEvent(WindowPtr window, bool activating) {
    // The former front window may have been closed by the change that is being reported.
    if (!toolbox::IsWindow(window)) return;
    toolbox::HighlightWindow(window, activating);
    const EventModifiers modifiers = activating ? kButtonUp | kActivating : kButtonUp;
    PostProcessEvent(MakeWindowEvent(EventKind::Activate, window, modifiers),
                     GetWindowProcess(window));
}

// Menus are shared, so a process that comes to the front must give them its own state again.
void ShowMenusOf(const ProcessRecord& record) {
    if (record.menuBarNumber != 0) {
        // The menus are installed with that process's switched globals in place; the borrowing
        // ends before the bar is drawn.
        const ProcessSwitcher borrowed(record.number);
        InstallProcessMenus();
    }
    DrawMenuBarOf(record.number);
}

// A copy, because showing or selecting one window can close another.
std::vector<WindowPtr> WindowsOf(int process) {
    std::vector<WindowPtr> windows;
    for (const SchedulerWindowEntry& entry : WindowRegistry) {
        if (entry.owner == process && toolbox::IsWindow(entry.window))
            windows.push_back(entry.window);
    }
    return windows;
}

}  // namespace

WindowPtr FrontVisibleWindow() {
    return FindFrontWindow([](WindowPtr window) { return !IsToolBarPart(window); });
}

// Passes over tool windows as well as the tool bar and its tip. The owner of the result is the
// process that serves the tool bar.
WindowPtr GetFrontNonFloatingWindow() {
    return FindFrontWindow(
        [](WindowPtr window) { return window->kind != kToolWindowKind && !IsToolBarPart(window); });
}

// Unlike GetFrontNonFloatingWindow, this accepts a tool window that carries the marker.
WindowPtr GetFrontSelectableWindow() {
    return FindFrontWindow([](WindowPtr window) {
        return !IsToolBarPart(window) &&
               (window->kind != kToolWindowKind || window->referenceValue == kSelectableToolMarker);
    });
}

WindowPtr GetFrontProcessWindow() {
    return FindFrontWindow([](WindowPtr window) {
        return window->kind != kToolWindowKind && !IsToolBarPart(window) &&
               GetWindowProcess(window) == CurrentProcessNumber;
    });
}

WindowPtr FrontRegisteredWindow() {
    return FindFrontWindow(WindowTakesActivation);
}

bool WindowTakesActivation(const WindowRecord* window) {
    return window != nullptr && window->visible && LayerTakesActivation(GetWindowLayer(window));
}

// A modal window in front blocks the window; one further back does not.
bool WindowMayComeForward(const WindowRecord* window) {
    return !IsBehindOne(
        window, [](WindowPtr other) { return GetWindowLayer(other) == WindowLayer::Modal; });
}

bool IsWindowActive(const WindowRecord* window) {
    const SchedulerWindowEntry* const entry = FindSchedulerWindow(window);
    return entry != nullptr && entry->active && !ApplicationSuspended;
}

WindowPtr FindActiveWindow() {
    return FindFrontWindow([](WindowPtr window) {
        // An active flag alone is not enough: SetWindowActivatable can leave it on a window that
        // may no longer be active, and this test passes that window over.
        const SchedulerWindowEntry* const entry = FindSchedulerWindow(window);
        return entry != nullptr && entry->active && entry->activatable;
    });
}

WindowPtr EnsureActiveWindow() {
    if (const WindowPtr active = FindActiveWindow()) return active;
    const WindowPtr front = FindFrontWindow(IsActivatable);
    ActivateWindowForProcess(front);
    // The window is answered even if the activation was refused, and null is answered if no window
    // can be active.
    return front;
}

// Does nothing unless the window is registered, visible, activatable and not active yet. The
// former active window is told first, then this one.
void ActivateWindowForProcess(WindowPtr window, ActivationDelivery delivery) {
    const SchedulerWindowEntry* const entry = FindSchedulerWindow(window);
    if (entry == nullptr || !window->visible || !entry->activatable || entry->active) return;
    const auto isRival = [layer = entry->layer](WindowPtr other) {
        // Only windows whose layer value is no greater than this one's compete. If the layer's
        // value were 2, an activatable window in front at 1 or 2 would block the activation and
        // one at 3 would not.
        return IsActivatable(other) && GetWindowLayer(other) <= layer;
    };
    if (IsBehindOne(window, isRival)) return;

    DeactivateInFavourOf(window, delivery);
    // A form that was told directly may have closed the window.
    if (SchedulerWindowEntry* stillOpen = FindSchedulerWindow(window)) {
        stillOpen->active = true;
        SendActivation(MakeWindowEvent(EventKind::WindowActivation, window, kActivating), delivery);
    }
}

void SetWindowActivatable(WindowPtr window, bool activatable) {
    SchedulerWindowEntry* const entry = FindSchedulerWindow(window);
    if (entry == nullptr) return;
    entry->activatable = activatable;
    // The flag is still set here, but FindActiveWindow skips the entry now that it is not
    // activatable. The front activatable window is then activated, and DeactivateInFavourOf clears
    // the flag on the way.
    if (!activatable && entry->active) EnsureActiveWindow();
}

void NoteFrontChange(WindowPtr formerFront) {
    const WindowPtr front = FrontRegisteredWindow();
    if (front != formerFront) {
        // The old front window is told before the new one, so the owner of both sees them in that
        // order.
        PostActivateEvent(formerFront, false);
        PostActivateEvent(front, true);
    }
    UpdateFrontProcess();
}

void UpdateFrontProcess() {
    const ProcessNumber owner = GetWindowProcess(FrontRegisteredWindow());
    // If no process owns the front window, or there is none, the first process counts as being in
    // front.
    const ProcessNumber front = owner != 0 ? owner : kFirstProcess;
    // The number is stored first, so that code called below sees the new front process. Without a
    // change the menus are not rebuilt or redrawn.
    if (std::exchange(FrontProcessNumber, front) == front) return;
    const ProcessRecord* const record = FindLiveProcess(front);
    if (record == nullptr) return DrawMenuBarOf(front);
    // While its menu bar is deferred, the process gets its bar drawn but its menus are not
    // installed.
    if (record->menuBarDeferred) return DrawMenuBarOf(front);
    ShowMenusOf(*record);
}

// Walks the list from front to back and highlights the first visible window that takes activation,
// leaving the later ones plain: of three ordinary windows only the first is lit. Visible tool
// windows are all lit, and suspension turns the highlighting off for every visible window in a
// layer.
void UpdateWindowHiliting() {
    bool passedFront = false;
    for (WindowPtr window = toolbox::GetWindowList(); window != nullptr; window = window->next) {
        const WindowLayer layer = GetWindowLayer(window);
        if (!window->visible || layer == WindowLayer::None) continue;
        if (ApplicationSuspended || layer == WindowLayer::Tool) {
            toolbox::HighlightWindow(window, !ApplicationSuspended);
        } else if (LayerTakesActivation(layer)) {
            // The exchange answers false for the first such window and true from then on.
            toolbox::HighlightWindow(window, !std::exchange(passedFront, true));
        }
    }
    RefreshWindowStates();
}

void SetWindowLayer(WindowPtr window, WindowLayer layer) {
    SchedulerWindowEntry* const entry = FindSchedulerWindow(window);
    if (entry == nullptr) return;
    // Taken before the layer changes, because the layer helps to decide which window counts as the
    // front one.
    const WindowPtr formerFront = FrontRegisteredWindow();
    entry->layer = layer;
    PlaceWindowBehind(window, FindLayerInsertPoint(window, kInFrontOfAll, layer));
    NoteFrontChange(formerFront);
    if (layer != WindowLayer::Overlay) UpdateWindowHiliting();
}

ResultCode HideProcess(int number) {
    ProcessSlot* const slot = FindSlot(number);
    // An unknown process and the first process are left as they are, and this counts as success.
    if (slot == nullptr || number == kFirstProcess) return LastError = kNoError;
    const std::vector<WindowPtr> windows = WindowsOf(number);
    // Checked before anything is hidden, so that a refusal leaves the process as it was.
    if (std::ranges::count(windows, kDialogWindowKind, &WindowRecord::kind) > 0) {
        return LastError = kProcessShowsDialog;
    }
    slot->hidden = true;
    for (const WindowPtr window : windows) {
        // The copied list can name a window that hiding an earlier one has closed.
        if (toolbox::IsWindow(window)) toolbox::HideWindow(window);
    }
    return LastError = kNoError;
}

void ShowProcess(int number) {
    ProcessSlot* const slot = FindSlot(number);
    if (slot == nullptr) return;
    slot->hidden = false;
    for (const WindowPtr window : WindowsOf(number)) {
        // Windows of this kind stay hidden even when their process is shown.
        if (toolbox::IsWindow(window) && window->kind != kUnshownProcessWindowKind)
            toolbox::ShowWindow(window);
    }
}

void BringProcessToFront(int number) {
    const ProcessSlot* const slot = FindSlot(number);
    // A hidden process is not raised; ShowProcess has to clear the flag first.
    if (slot == nullptr || slot->hidden) return;
    const WindowPtr ownWindow = FindProcessRecord(number)->ownWindow;
    if (ownWindow != nullptr && toolbox::IsWindow(ownWindow)) toolbox::ShowWindow(ownWindow);
    // The list is built after the process's own window is shown, since showing it can change the
    // registry. The windows are then selected in the registry's order.
    for (const WindowPtr window : WindowsOf(number)) {
        if (toolbox::IsWindow(window)) toolbox::SelectWindow(window);
    }
}

}  // namespace kz
