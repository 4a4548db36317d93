// Windows, events and hooks. A window is named by its address, which must be that of a window the
// scheduler lists; any other answers -1 and changes nothing.
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

#include "api/entry/selector_table.h"
#include "api/package_hooks.h"
#include "api/plugin_windows.h"
#include "api/process_hooks.h"
#include "editors/process_hooks.h"
#include "editors/tip_window.h"
#include "forms/process_hooks.h"
#include "forms/runtime/events/event_handler.h"
#include "forms/runtime/windows/form_window.h"
#include "platform/result_code.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/events/floating_filter.h"
#include "shell/processes/events/process_events.h"
#include "shell/processes/process_number.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/windows/window_activation.h"
#include "shell/processes/windows/window_registry.h"
#include "shell/processes/windows/window_routines.h"
#include "shell/windows/clipboard_window.h"
#include "ui/toolkit/looks/look_message.h"

namespace kz {

WindowRecord* BlockWindow(EntryParamBlock& block) {
    auto* window = static_cast<WindowRecord*>(block.reference.Get());
    if (window != nullptr && FindSchedulerWindow(window) != nullptr) return window;
    block.result = KZResultNoSuchSelector;
    return nullptr;
}

namespace {

void EpSetWindowActivatable(EntryParamBlock& block) {
    if (WindowRecord* window = BlockWindow(block)) SetWindowActivatable(window, block.flag1 != 0);
}

void EpGetWindowActivatable(EntryParamBlock& block) {
    if (WindowRecord* window = BlockWindow(block)) {
        block.flag1 = FindSchedulerWindow(window)->activatable ? 1 : 0;
    }
}

void EpIsWindowActive(EntryParamBlock& block) {
    if (WindowRecord* window = BlockWindow(block)) {
        block.flag1 = FindSchedulerWindow(window)->active ? 1 : 0;
    }
}

void EpGetActiveWindow(EntryParamBlock& block) {
    block.reference = Ref32<void>(static_cast<void*>(FindActiveWindow()));
}

// Whether the window has something to redraw: on the desktop, or held for its process until it
// begins its update.
bool HasPendingUpdate(WindowPtr window) {
    const SchedulerWindowEntry* entry = FindSchedulerWindow(window);
    return !window->updateRegion.IsEmpty() || (entry != nullptr && !entry->pendingUpdate.IsEmpty());
}

void EmptyUpdate(WindowPtr window) {
    toolbox::SetPort(window);
    toolbox::BeginUpdate(window);
    toolbox::EndUpdate(window);
}

// A window that shows a form draws itself through the form's update event. The engine has no
// content of its own for any other window, so its update is only begun and ended, which takes
// what was invalid away.
void UpdateNow(WindowPtr window) {
    if (!toolbox::IsWindow(window) || !HasPendingUpdate(window)) return;
    if (FormWindow* form = FindFormWindowOf(window)) {
        static_cast<void>(
            SendFormWindowEvent(*form, EventKind::Update, Ref32<WindowRecord>(window).Value()));
        return;
    }
    EmptyUpdate(window);
}

// For a package that has drawn over the windows of its process, or needs them drawn before it goes
// on without yielding: the clipboard's window, the process's own window, then every other window
// of the process in the order they were opened. Can run methods of the forms shown.
void EpUpdateProcessWindows(EntryParamBlock&) {
    const ScopedPort port;
    if (WindowPtr clipboard = ClipboardWindow();
        clipboard != nullptr && HasPendingUpdate(clipboard)) {
        toolbox::SetPort(clipboard);
        toolbox::BeginUpdate(clipboard);
        DrawClipboardWindow();
        toolbox::EndUpdate(clipboard);
    }
    if (ProcessWindow != nullptr) UpdateNow(ProcessWindow);
    std::vector<WindowPtr> own;
    for (const SchedulerWindowEntry& entry : WindowRegistry) {
        if (entry.owner == CurrentProcessNumber) own.push_back(entry.window);
    }
    for (const WindowPtr window : own) UpdateNow(window);
}

void EpGetTipsEnabled(EntryParamBlock& block) {
    block.number1 = TipsEnabled ? 1 : 0;
}

void EpSetTipsEnabled(EntryParamBlock& block) {
    TipsEnabled = static_cast<uint8_t>(block.number1) != 0;
}

// Plug-in windows are named by the reference that their routine gave them.
void EpSetExternalWindowTitle(EntryParamBlock& block) {
    const int32_t reference = block.reference.Value();
    block.longint = ExternalWindowPosition(reference);
    if (block.longint > 0) SetExternalWindowTitle(reference, BlockName(block).View());
}

// The content's top, left, bottom and right are the four words from number1 on.
void EpOpenExternalWindow(EntryParamBlock& block) {
    std::array<int16_t, 4> sides{};
    std::memcpy(sides.data(), &block.number1, sizeof sides);
    const Rect bounds(sides[0], sides[1], sides[2], sides[3]);
    const PString31 routine(BlockAlpha(block).View());
    block.reference = Ref32<void>::FromValue(
        OpenExternalWindow(routine, bounds, BlockName(block).View(), kZoomDocumentWindow));
}

void EpCloseExternalWindow(EntryParamBlock& block) {
    const int32_t reference = block.reference.Value();
    block.longint = ExternalWindowPosition(reference);
    if (block.longint > 0)
        CloseExternalWindow(FindExternalWindow(reference), ClosingForce::Unforced);
}

static_assert(std::is_same_v<KZIdleProcedure, IdleProcedure>);

// The procedure at the reference slot, called with the refcon at number1.
void EpAddIdleProc(EntryParamBlock& block) {
    const auto procedure = reinterpret_cast<KZIdleProcedure>(block.reference.Get());
    if (procedure == nullptr) {
        block.result = kBadParameter;
        return;
    }
    AddIdleProcedure(procedure, block.number1);
}

void EpRemoveIdleProc(EntryParamBlock& block) {
    RemoveIdleProcedure(reinterpret_cast<KZIdleProcedure>(block.reference.Get()));
}

constexpr ResultCode kNoSuchProgressDisplay = -2;
constexpr ResultCode kProgressDisplayBusy = -3;

// The display at number1 is taken over by the procedure whose address is at number2, with the
// word at number3; a null address gives it back to the engine.
void EpSetProgressProc(EntryParamBlock& block) {
    if (block.number1 != int32_t(ProgressDisplay::Thermometer) &&
        block.number1 != int32_t(ProgressDisplay::Printing)) {
        block.result = kNoSuchProgressDisplay;
        return;
    }
    ProgressProcedure& slot = ProgressProcedureOf(ProgressDisplay{block.number1});
    if (slot.busy) {
        block.result = kProgressDisplayBusy;
        return;
    }
    slot.procedure = Ref32<void>::FromValue(block.number2).Get();
    slot.word = static_cast<int16_t>(block.number3);
    // A package's routine runs with its own resource file current.
    slot.resourceFile = toolbox::CurrentResourceFile();
}

// The host's handle of the window at the reference slot or, with none there, of the window whose
// port is current; 0 when the current port is no window.
void EpGetWindowHandle(EntryParamBlock& block) {
    WindowRecord* window = block.reference.Value() == 0
                               ? toolbox::WindowFromPort(toolbox::GetPort())
                               : BlockWindow(block);
    if (window == nullptr) return;
    block.reference = Ref32<void>(static_cast<void*>(toolbox::GetNativeWindow(window)));
}

// The handler that takes the events of a package's floating windows first, and the data that it
// keeps with the engine. A handler turns the filter on; none turns it off. The package sees each
// event in its own layout, and what it changes in it goes back to the engine.
KZFloatingWindowHandler PackageFloatingHandler = nullptr;

void OfferToPackageFloatingHandler(EventRecord* event, void* value, void* callbackBlock) {
    KZEventRecord offered = ToEntryEvent(*event);
    PackageFloatingHandler(&offered, value, callbackBlock);
    *event = FromEntryEvent(offered);
}

void EpSetFloatingWindowHandler(EntryParamBlock& block) {
    PackageFloatingHandler = reinterpret_cast<KZFloatingWindowHandler>(block.reference.Get());
    static_cast<void>(InstallFloatingFilter(
        PackageFloatingHandler != nullptr ? &OfferToPackageFloatingHandler : nullptr));
}

void EpGetFloatingWindowHandler(EntryParamBlock& block) {
    const bool ours = GetFloatingFilter() == &OfferToPackageFloatingHandler;
    block.reference = Ref32<void>(ours ? reinterpret_cast<void*>(PackageFloatingHandler) : nullptr);
}

void EpSetFloatingWindowData(EntryParamBlock& block) {
    SetFloatingFilterData(block.reference.Get());
}

void EpGetFloatingWindowData(EntryParamBlock& block) {
    block.reference = Ref32<void>(GetFloatingFilterData());
}

// A package that calls the Toolbox's own event routines for a while takes the scheduler's
// replacements out and puts them back; the window and update replacements stay.
void EpSuspendEventPatches(EntryParamBlock&) {
    RestoreEventTraps();
}

void EpResumeEventPatches(EntryParamBlock&) {
    if (AreTrapPatchesInstalled()) InstallEventTrapPatches();
}

void EpRemoveTrapPatches(EntryParamBlock&) {
    RemoveAllTrapPatches();
}

// Yields.
void EpInstallTrapPatches(EntryParamBlock&) {
    if (!AreTrapPatchesInstalled()) InstallWindowTrapPatches();
    YieldToScheduler();
}

void EpActivateWindow(EntryParamBlock& block) {
    if (WindowRecord* window = BlockWindow(block)) ActivateWindowForProcess(window);
}

// The engine knows its tool bar as shown by its window being there, so marking it shown shows it;
// where it cannot be shown the result says so.
void EpMarkToolBarShown(EntryParamBlock& block) {
    if (ShowToolBar() == nullptr) block.result = KZResultNotAvailable;
}

// The engine's looks read the package's message as their own.
static_assert(sizeof(KZLookMessage) == sizeof(LookMessage) &&
              offsetof(KZLookMessage, rect) == offsetof(LookMessage, rect) &&
              offsetof(KZLookMessage, title) == offsetof(LookMessage, title) &&
              offsetof(KZLookMessage, value) == offsetof(LookMessage, value) &&
              offsetof(KZLookMessage, result) == offsetof(LookMessage, result) &&
              offsetof(KZLookMessage, foreColour) == offsetof(LookMessage, foreColour) &&
              offsetof(KZLookMessage, names) == offsetof(LookMessage, names) &&
              offsetof(KZLookMessage, scaleValue) == offsetof(LookMessage, scaleValue));

// The package's look message, at the address in number1, goes to the package's own look procedure
// at the reference slot or, without one, to the current look, which answers in it. The message is
// the package's memory and is valid for the call only. Draws in the current port.
void EpDrawLookElement(EntryParamBlock& block) {
    auto* message = static_cast<KZLookMessage*>(Ref32<void>::FromValue(block.number1).Get());
    if (message == nullptr) {
        block.result = kBadParameter;
        return;
    }
    if (const auto procedure = reinterpret_cast<KZLookProcedure>(block.reference.Get())) {
        procedure(message);
        return;
    }
    auto request = std::bit_cast<LookMessage>(*message);
    static_cast<void>(DrawWithCurrentLook(request));
    *message = std::bit_cast<KZLookMessage>(request);
}

// The listed window objects of this engine are the plug-in windows, and none of them shows a form:
// no window has the form's value or the wait word that these two read. So every window answers 0
// at number1, and there is nothing to wait for.
void EpGetWindowFormInfo(EntryParamBlock& block) {
    block.number1 = 0;
}

void EpWaitFormWindow(EntryParamBlock&) {}

constexpr SelectorEntry kSelectors[] = {
    {KZEpAddIdleProc, EpAddIdleProc},
    {KZEpRemoveIdleProc, EpRemoveIdleProc},
    {KZEpUpdateProcessWindows, EpUpdateProcessWindows},
    {KZEpSetExternalWindowTitle, EpSetExternalWindowTitle},
    {KZEpOpenExternalWindow, EpOpenExternalWindow},
    {KZEpCloseExternalWindow, EpCloseExternalWindow},
    {KZEpGetWindowFormInfo, EpGetWindowFormInfo},
    {KZEpWaitFormWindow, EpWaitFormWindow},
    {KZEpMarkToolBarShown, EpMarkToolBarShown},
    {KZEpSuspendEventPatches, EpSuspendEventPatches},
    {KZEpResumeEventPatches, EpResumeEventPatches},
    {KZEpRemoveTrapPatches, EpRemoveTrapPatches},
    {KZEpInstallTrapPatches, EpInstallTrapPatches},
    {KZEpGetWindowHandle, EpGetWindowHandle},
    {KZEpSetProgressProc, EpSetProgressProc},
    {KZEpSetFloatingWindowHandler, EpSetFloatingWindowHandler},
    {KZEpGetFloatingWindowHandler, EpGetFloatingWindowHandler},
    {KZEpSetFloatingWindowData, EpSetFloatingWindowData},
    {KZEpGetFloatingWindowData, EpGetFloatingWindowData},
    {KZEpGetTipsEnabled, EpGetTipsEnabled},
    {KZEpSetTipsEnabled, EpSetTipsEnabled},
    {KZEpDrawLookElement, EpDrawLookElement},
    {KZEpSetWindowActivatable, EpSetWindowActivatable},
    {KZEpGetWindowActivatable, EpGetWindowActivatable},
    {KZEpGetActiveWindow, EpGetActiveWindow},
    {KZEpActivateWindow, EpActivateWindow},
    {KZEpIsWindowActive, EpIsWindowActive},
};

}  // namespace

std::span<const SelectorEntry> WindowSelectors() {
    return kSelectors;
}

}  // namespace kz
