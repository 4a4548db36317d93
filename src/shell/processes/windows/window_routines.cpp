/*
 * Replaces the Toolbox's window, menu and cursor traps so that windows keep to their layers and a
 * process in the background leaves the cursor and menu bar alone. The calls that create, close,
 * order, show or hide a window note the front registered window first, make the change through the
 * built-in trap or a move in the window list, and then pass the former front to NoteFrontChange,
 * which needs the state from before. InToolboxCreation is set while the built-in creation runs,
 * and calls nested in it go straight to the built-in traps. Patches for updates and events are
 * installed and removed along with these.
 */
#include "shell/processes/windows/window_routines.h"

#include <utility>

#include "editors/process_hooks.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/resources.h"
#include "shell/processes/events/floating_filter.h"
#include "shell/processes/events/process_events.h"
#include "shell/processes/process_record.h"
#include "shell/processes/process_table.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/windows/window_activation.h"
#include "shell/processes/windows/window_updates.h"
#include "shell/shell_services.h"

namespace kz {

// The desktop draws every window itself, so no window type is made by the host.
bool NativeWindowsEnabled = false;

namespace {

constexpr int16_t kFirstNativeDefinition = 2016;
constexpr int16_t kLastNativeDefinition = 2031;
constexpr int kToolBarBottom = 50;
constexpr int kToolBarOffset = 40;
// Windows further left than this are parked off the screen on purpose.
constexpr int kLeftmostShownEdge = -5000;

// Also lets RemoveAllTrapPatches do nothing when there is nothing to remove.
bool PatchesInstalled = false;
// The calls that the Toolbox makes for itself meanwhile get its own routines.
bool InToolboxCreation = false;
bool NextWindowKeepsPosition = false;
// The depth for code that runs while the current process number has no slot.
int16_t MainLoopModalDepth = 0;

// The order matters: `kind` is read only once the Toolbox has confirmed that the pointer is a
// window.
bool IsLeftToToolbox(const WindowRecord* window) {
    return InToolboxCreation || !toolbox::IsWindow(window) || window->kind == kNativeWindowKind;
}

bool IsHiddenProcess(ProcessNumber process) {
    const ProcessSlot* const slot = FindSlot(process);
    return slot != nullptr && slot->hidden;
}

int16_t& ModalDepth() {
    ProcessSlot* const slot = FindSlot(CurrentProcessNumber);
    return slot != nullptr ? slot->modalDepth : MainLoopModalDepth;
}

// --- Creating and closing

Rect ClearOfToolBar(const Rect& bounds) {
    // Spent on each call, even when the window would not have moved, so the request cannot reach a
    // later window. Without it a top of 20 becomes 60, while a top of 50 stays.
    const bool keep = std::exchange(NextWindowKeepsPosition, false);
    if (keep || ToolBarWindow == nullptr || bounds.top >= kToolBarBottom) return bounds;
    return bounds.Moved(0, kToolBarOffset);
}

bool IsNativeDefinition(int16_t definition) {
    return NativeWindowsEnabled && definition >= kFirstNativeDefinition &&
           definition <= kLastNativeDefinition;
}

// Serves both creation traps. The window is built hidden at the place its layer allows, then
// registered, and only then shown, so that it has its owner and layer by the time the front is
// worked out again.
WindowPtr ProcessNewWindow(WindowRecord* storage, const Rect& wanted, PStringView title,
                           bool visible, int16_t definition, WindowPtr behind, bool hasCloseBox,
                           int32_t referenceValue) {
    const auto create = [&](const Rect& bounds, bool shown, WindowPtr place) {
        const ScopedValue nested(InToolboxCreation, true);
        return NewCWindowTrap.BuiltIn()(storage, bounds, title, shown, definition, place,
                                        hasCloseBox, referenceValue);
    };
    if (InToolboxCreation) return create(wanted, visible, behind);

    const BusyScope busy;
    const Rect bounds = ClearOfToolBar(wanted);
    if (IsNativeDefinition(definition)) {
        const WindowPtr window = create(bounds, visible, behind);
        if (window != nullptr) window->kind = kNativeWindowKind;
        return window;
    }

    const WindowPtr formerFront = FrontRegisteredWindow();
    // Asked for now because RegisterWindow uses up a forced layer, and the layer is needed again
    // further down.
    const WindowLayer layer = GetWindowLayerForType(definition);
    const WindowPtr window = create(bounds, false, FindLayerInsertPoint(nullptr, behind, layer));
    if (window == nullptr) return nullptr;
    if (toolbox::GetWindowBounds(window).TopLeft() != bounds.TopLeft()) {
        toolbox::MoveWindow(window, bounds.left, bounds.top, WindowSelection::Unchanged);
    }
    RegisterWindow(window, definition);
    if (layer == WindowLayer::Tool) window->kind = kToolWindowKind;
    if (!visible || IsHiddenProcess(CurrentProcessNumber)) return window;

    // The built-in call, not ProcessShowWindow: the steps after it compare with the front from
    // before the window existed.
    ShowWindowTrap.BuiltIn()(window);
    NoteFrontChange(formerFront);
    if (layer != WindowLayer::Overlay) UpdateWindowHiliting();
    // A window asked for further back is shown without becoming active.
    if (behind == kInFrontOfAll) ActivateWindowForProcess(window);
    return window;
}

// The front is settled first; then another window is made active if the removed one was and none
// has taken over.
void SettleAfterRemoval(WindowPtr formerFront) {
    NoteFrontChange(formerFront);
    UpdateWindowHiliting();
    EnsureActiveWindow();
}

void ProcessCloseWindow(WindowPtr window) {
    if (IsLeftToToolbox(window)) return CloseWindowTrap.BuiltIn()(window);
    const BusyScope busy;
    if (window == ToolBarWindow) ToolBarWindow = nullptr;
    if (window == ToolTipWindow) ToolTipWindow = nullptr;
    const WindowPtr formerFront = FrontRegisteredWindow();
    // Must be asked while the window still exists; afterwards the port is moved off the closed
    // window.
    const bool wasCurrentPort = toolbox::GetPort() == window;
    UnregisterWindow(window);
    CloseWindowTrap.BuiltIn()(window);
    if (wasCurrentPort) toolbox::SetPort(GetFrontSelectableWindow());
    SettleAfterRemoval(formerFront);
}

// --- Order and visibility

void ProcessSelectWindow(WindowPtr window) {
    if (IsLeftToToolbox(window)) return SelectWindowTrap.BuiltIn()(window);
    if (!window->visible || window == ToolBarWindow || window->kind == kUnshownProcessWindowKind) {
        return;
    }
    const WindowPtr formerFront = FrontRegisteredWindow();
    // For layer None, FindLayerInsertPoint would pass every window and answer the last one,
    // sending an unregistered window to the back. As Ordinary it goes in front of the ordinary
    // windows.
    const WindowLayer layer = std::max(GetWindowLayer(window), WindowLayer::Ordinary);
    const WindowPtr place = FindLayerInsertPoint(window, kInFrontOfAll, layer);
    // The built-in selection is used only when no higher layer has to stay in front; otherwise the
    // window just moves behind the last of those.
    if (place == kInFrontOfAll) {
        SelectWindowTrap.BuiltIn()(window);
    } else {
        toolbox::SendBehind(window, place);
    }
    if (layer != WindowLayer::Tool) ActivateWindowForProcess(window);
    NoteFrontChange(formerFront);
    UpdateWindowHiliting();
}

void ProcessShowWindow(WindowPtr window) {
    if (IsLeftToToolbox(window)) return ShowWindowTrap.BuiltIn()(window);
    // Changed before the early returns, so a window that stays hidden for now is no longer refused
    // by ProcessSelectWindow for its kind.
    if (window->kind == kUnshownProcessWindowKind) window->kind = kUserWindowKind;
    if (IsHiddenProcess(GetWindowProcess(window))) return;
    // A left edge of -5001 keeps the window hidden; -5000 lets it show.
    if (toolbox::GetWindowBounds(window).left < kLeftmostShownEdge) return;
    const WindowPtr formerFront = FrontRegisteredWindow();
    ShowWindowTrap.BuiltIn()(window);
    if (FrontRegisteredWindow() != formerFront) ActivateWindowForProcess(FrontRegisteredWindow());
    NoteFrontChange(formerFront);
    UpdateWindowHiliting();
}

void ProcessHideWindow(WindowPtr window) {
    if (IsLeftToToolbox(window)) return HideWindowTrap.BuiltIn()(window);
    const WindowPtr formerFront = FrontRegisteredWindow();
    // The successor is chosen and selected while the window is still visible. The former front was
    // noted before this, so the change is still seen afterwards.
    if (window == formerFront) {
        toolbox::SelectWindow(FindFrontWindow(
            [window](WindowPtr other) { return other != window && WindowTakesActivation(other); }));
    }
    HideWindowTrap.BuiltIn()(window);
    SettleAfterRemoval(formerFront);
}

// A process's own windows count whatever their kind. Suppose another process has a tool window in
// front of an ordinary one, with the caller's window behind both: the caller gets the ordinary
// one, or its own window while it is modal. The main loop, when not modal, would get the tool
// window.
WindowPtr ProcessFrontWindow() {
    if (InToolboxCreation) return FrontWindowTrap.BuiltIn()();
    const bool modal = ModalDepth() > 0;
    return FindFrontWindow([modal](WindowPtr window) {
        if (window == ToolBarWindow || window == ToolTipWindow) return false;
        if (GetWindowProcess(window) == CurrentProcessNumber) return true;
        return !modal && (CurrentProcessNumber == kMainLoop || window->kind != kToolWindowKind);
    });
}

// --- What only the front process may do

bool MaySetCursor() {
    const WindowPtr underMouse = toolbox::FindWindow(toolbox::GetGlobalMouse()).window;
    // Over a floating tool window its owner decides, even when another process is in front.
    if (GetWindowLayer(underMouse) == WindowLayer::Tool) {
        return GetWindowProcess(underMouse) == CurrentProcessNumber;
    }
    const WindowPtr front = GetFrontNonFloatingWindow();
    return front == nullptr || GetWindowProcess(front) == CurrentProcessNumber ||
           IsFloatingFilterWindow(front);
}

void ProcessSetCursor(const Cursor& cursor) {
    if (MaySetCursor()) SetCursorTrap.BuiltIn()(cursor);
}

bool OwnsMenuBar() {
    if (CurrentProcessNumber == kMainLoop || CurrentProcessNumber == FrontProcessNumber)
        return true;
    // With no window in front anyone may draw. The first process also stands in when the front
    // window has no living owner.
    const WindowPtr front = GetFrontNonFloatingWindow();
    return front == nullptr ||
           (CurrentProcessNumber == kFirstProcess && GetWindowProcess(front) == 0);
}

void ProcessDrawMenuBar() {
    if (OwnsMenuBar()) DrawMenuBarTrap.BuiltIn()();
}

void ProcessHiliteMenu(int16_t id) {
    if (OwnsMenuBar()) HiliteMenuTrap.BuiltIn()(id);
}

void ProcessUpdateResFile(ResourceFileRef file) {
    CallOnMainStack(UpdateResFileTrap.BuiltIn(), file);
}

bool IsDialogInView() {
    if (IsHiddenProcess(CurrentProcessNumber)) return false;
    // An owner of 0 covers both no front window and one without a living process; neither holds up
    // the dialog.
    const ProcessNumber frontOwner = GetWindowProcess(GetFrontNonFloatingWindow());
    return frontOwner == CurrentProcessNumber || frontOwner == 0;
}

void SetPatches(bool installed) {
    // A generic lambda, since the traps take functions of different types. Installing null takes
    // the replacement out.
    const auto patch = [installed](auto& trap, auto replacement) {
        trap.Install(installed ? replacement : nullptr);
    };
    patch(SystemTaskTrap, SwitchToSchedulerIfDue);
    patch(UpdateResFileTrap, ProcessUpdateResFile);
    patch(NewWindowTrap, ProcessNewWindow);
    patch(NewCWindowTrap, ProcessNewWindow);
    patch(CloseWindowTrap, ProcessCloseWindow);
    patch(SelectWindowTrap, ProcessSelectWindow);
    patch(ShowWindowTrap, ProcessShowWindow);
    patch(HideWindowTrap, ProcessHideWindow);
    patch(FrontWindowTrap, ProcessFrontWindow);
    patch(SetCursorTrap, ProcessSetCursor);
    patch(DrawMenuBarTrap, ProcessDrawMenuBar);
    patch(HiliteMenuTrap, ProcessHiliteMenu);
    PatchesInstalled = installed;
}

}  // namespace

void InstallWindowTrapPatches() {
    SetPatches(true);
    InstallUpdateTrapPatches();
    InstallEventTrapPatches();
}

void RemoveAllTrapPatches() {
    if (!PatchesInstalled) return;
    // Clears PatchesInstalled first, so RunWindowUpdateForProcess runs no window procedure while
    // the update traps are being restored.
    SetPatches(false);
    RestoreUpdateTraps();
    RestoreEventTraps();
}

bool AreTrapPatchesInstalled() {
    return PatchesInstalled;
}

void KeepNextWindowPosition() {
    NextWindowKeepsPosition = true;
}

void ProcessModalDialog(const std::function<void()>& runDialog) {
    int16_t& depth = ModalDepth();
    // The reference was taken before any wait and stays with this process's counter while others
    // run. Nested dialogs count 1, 2 and back down, so closing the inner one leaves the process
    // modal.
    const ScopedValue modal(depth, static_cast<int16_t>(depth + 1));
    // Only a process with a slot waits here; the main loop goes straight on. A request to abort
    // ends the wait, but the dialog still runs.
    while (CurrentSlot != nullptr && !IsDialogInView() && !CurrentProcess->abortRequested) {
        DelayCurrentProcess(1);
    }
    runDialog();
}

}  // namespace kz
