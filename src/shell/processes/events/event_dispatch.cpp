/*
 * Works out which process an event belongs to, doing on the way the window handling that the event
 * calls for. DeliverEvent has DispatchEventToProcess branch by kind into the mouse, key, window
 * and system helpers; a helper that has used the event up answers kNobody, and delivery stops.
 * Otherwise the owner is run at once when TakesEventAtOnce agrees, or the event is posted to its
 * queue. CaptureProcess diverts mouse-downs and keys before normal routing, and RouteEventToOwner
 * applies that routing afterwards on the capturing process's behalf.
 */
#include "shell/processes/events/event_dispatch.h"

#include <string_view>

#include "debugger/process_hooks.h"
#include "editors/process_hooks.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/process_hooks.h"
#include "foundation/window/event_contexts.h"
#include "shell/processes/events/event_queue.h"
#include "shell/processes/events/hidden_gestures.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/slot_desktop.h"
#include "shell/processes/windows/window_activation.h"
#include "shell/processes/windows/window_updates.h"
#include "shell/shell_services.h"

namespace kz {

bool HighLevelEventPending = false;

namespace {

constexpr ProcessNumber kNobody = 0;
// Masking with all four lets a test demand that one key is down and the others are up.
constexpr EventModifiers kChordKeys = kCommandKey | kShiftKey | kOptionKey | kControlKey;
constexpr uint8_t kRuntimeExplorerKeyCode = 101;  // F9
constexpr int16_t kDefaultDialogItem = 1;
constexpr int32_t kHighLevelEventStackSize = 32000;
// With this mask a process takes its next event ahead of anything queued.
constexpr EventMask kUrgentMask = ~kMouseDownMask;

// Set from outside through SetEventCaptureProcess, and cleared by the key chord in DispatchKey or
// when the process's slot is freed.
ProcessNumber CaptureProcess = kNobody;

// True when all of `keys` are down, whatever else is held: Command+Shift+Option still holds
// Command+Shift.
bool Holds(const EventRecord& event, EventModifiers keys) {
    return (event.modifiers & keys) == keys;
}

// The first process stands in only when there is no window at all, and only while it has a slot.
ProcessNumber OwnerOrFirstProcess(WindowPtr window) {
    if (window != nullptr) return GetWindowProcess(window);
    return FindSlot(kFirstProcess) != nullptr ? kFirstProcess : kNobody;
}

// --- The mouse

ProcessNumber ClickContent(const EventRecord& event, WindowHit hit) {
    const WindowPtr window = hit.window;
    if (window == nullptr || !WindowMayComeForward(window)) return kNobody;
    const ProcessNumber owner = GetWindowProcess(window);
    if (const ProcessRecord* record = FindLiveProcess(owner)) {
        const WindowPtr front = record->frontWindow;
        // The record's front window is a remembered pointer, so it has to be confirmed as a window
        // before its fields are read.
        if (toolbox::IsWindow(front) && !front->visible) toolbox::ShowWindow(front);
    }
    if (window != GetFrontNonFloatingWindow()) {
        // The background window lies behind every document window: a click in it is its
        // process's, but does not bring it over the windows that it would hide.
        if (hit.part != WindowPart::Grow && window != BackgroundWindow)
            toolbox::SelectWindow(window);
    } else if (window->kind == kModelessDialogWindowKind) {
        // Reached only when the dialog is already in front; a click on one further back selects it
        // and goes to its owner. The dialog uses the click up in either case, and the window may
        // be gone after this, so nothing below may touch it.
        if (SendModelessDialogEvent(window, event) == kDefaultDialogItem)
            toolbox::DisposeWindow(window);
        return kNobody;
    }
    // Other parts, such as the grow box, still go to the owner but do not activate the window.
    if (hit.part == WindowPart::Content) ActivateWindowForProcess(window);
    return owner;
}

// A drag selects its window unless Command is held. Here the layers decide that, not the user.
template <bool CommandDown>
KeyMap KeysWithCommand() {
    // Calls the built-in routine directly, because the trap itself leads back to this function
    // while the patch is in place.
    KeyMap keys = GetKeysTrap.BuiltIn()();
    keys.Set(kCommandKeyCode, CommandDown);
    return keys;
}

void DragWindow(WindowPtr window, Point start) {
    // A window that may come forward is dragged as if Command were up, so the drag selects it; any
    // other as if Command were down, so it keeps its place.
    const bool comesForward = WindowMayComeForward(window);
    {
        // The patch covers the drag alone; the block ends it before the activation below, which
        // must see the real keyboard.
        const ScopedTrapPatch keys(GetKeysTrap,
                                   comesForward ? KeysWithCommand<false> : KeysWithCommand<true>);
        toolbox::DragWindow(window, start, DragBounds);
    }
    if (comesForward && GetWindowLayer(window) != WindowLayer::Tool)
        ActivateWindowForProcess(window);
}

ProcessNumber RouteClick(EventRecord& event) {
    const WindowHit hit = toolbox::FindWindow(event.where);
    if (event.where.h == kResizedWindowClick.h && hit.window != nullptr)
        event.SetWindow(hit.window);
    // The null test matters: without a toolbar both pointers are null and would compare equal.
    if (hit.window != nullptr && hit.window == ToolBarWindow) {
        ClickToolBar(event);
        // The toolbar can change the event. If it is still a mouse-down, it goes on to the front
        // window's process.
        if (event.what != EventKind::MouseDown) return kNobody;
        return OwnerOrFirstProcess(GetFrontNonFloatingWindow());
    }
    if (hit.part == WindowPart::MenuBar) return OwnerOrFirstProcess(GetFrontNonFloatingWindow());
    if (hit.part == WindowPart::Drag) {
        DragWindow(hit.window, event.where);
        return kNobody;
    }
    // Only modeless dialogs are closed here. A go-away click in another window falls through to
    // ClickContent and is left to its owner.
    if (hit.part == WindowPart::GoAway && hit.window->kind == kModelessDialogWindowKind) {
        // A form dialog closes itself, once its form has let it.
        if (FindEventContext(hit.window) != nullptr) {
            SendModelessDialogEvent(hit.window, event);
        } else if (toolbox::TrackGoAway(hit.window, event.where)) {
            toolbox::DisposeWindow(hit.window);
        }
        return kNobody;
    }
    return ClickContent(event, hit);
}

// The drop-down is closed and the Control+Option+Shift menu is offered before the capture is
// looked at, so both work during one. A captured click skips RouteClick, so no window is dragged
// or selected for it unless the capturing process passes it on with RouteEventToOwner.
ProcessNumber DispatchMouseDown(EventRecord& event) {
    ForgetTypedKeys();
    const WindowPtr clicked = toolbox::FindWindow(event.where).window;
    CloseDropDownOnClick(clicked);
    if (Holds(event, kControlKey | kOptionKey | kShiftKey) && UserMayUseDesignerTools()) {
        ShowProcessMenu(event.where, GetWindowProcess(clicked));
        return kNobody;
    }
    return CaptureProcess != kNobody ? CaptureProcess : RouteClick(event);
}

// --- The keyboard

bool IsEditingShortcut(const EventRecord& event) {
    constexpr std::string_view kLetters = "ACVXZacvxz";
    return (event.modifiers & kChordKeys) == kCommandKey &&
           kLetters.find(static_cast<char>(event.Character())) != std::string_view::npos;
}

// The active window may be a floating one, which gets the editing shortcuts but no typing.
ProcessNumber RouteKey(const EventRecord& event) {
    const WindowPtr active = IsEditingShortcut(event) ? FindActiveWindow() : nullptr;
    return OwnerOrFirstProcess(active != nullptr ? active : GetFrontNonFloatingWindow());
}

bool EndsCapture(const EventRecord& event) {
    return Holds(event, kCommandKey | kShiftKey) &&
           (event.Character() == key::kBackspace || event.Character() == '(');
}

ProcessNumber DispatchKey(const EventRecord& event) {
    NoteTypedKey(event);
    // Opening the explorer does not use the key up; it is still routed below.
    if (event.KeyCode() == kRuntimeExplorerKeyCode && Holds(event, kShiftKey) &&
        (event.modifiers & (kCommandKey | kControlKey)) != 0 && UserMayUseDesignerTools()) {
        OpenRuntimeExplorer();
    }
    if (event.Character() == key::kEscape && Holds(event, kControlKey)) return kNobody;
    if (CaptureProcess == kNobody) return RouteKey(event);
    // The chord that ends the capture reaches no process: the capture is cleared first, so the
    // next line answers kNobody.
    if (EndsCapture(event)) CaptureProcess = kNobody;
    return CaptureProcess;
}

// --- Windows and the system

ProcessNumber DispatchWindowEvent(const EventRecord& event) {
    const WindowPtr window = event.Window();
    // The window may have been disposed of since the event was made, so this comes before any use
    // of it.
    if (!toolbox::IsWindow(window)) return kNobody;
    if (event.what == EventKind::Activate && !WindowMayComeForward(window)) return kNobody;
    if (window->kind != kModelessDialogWindowKind) return GetWindowProcess(window);
    SendModelessDialogEvent(window, event);
    return kNobody;
}

// Processes see a suspend or a resume as the front window losing or gaining the front.
ProcessNumber DispatchSuspendOrResume(EventRecord& event) {
    const bool resuming = (event.message & kResumeFlag) != 0;
    ApplicationSuspended = !resuming;
    ForgetLastActivatedWindow();
    const WindowPtr front = GetFrontNonFloatingWindow();
    const ProcessNumber owner = GetWindowProcess(front);
    if (front != nullptr) toolbox::HighlightWindow(front, resuming);
    event =
        MakeWindowEvent(EventKind::Activate, front, resuming ? kButtonUp | kActivating : kButtonUp);
    if (!resuming) {
        NotifySuspend();
    } else if (owner != kNobody) {
        DrawMenuBarOf(owner);
    }
    return owner;
}

bool IsSuspendOrResume(const EventRecord& event) {
    constexpr uint32_t kMessageTypeMask = 0xFF000000;
    return event.what == EventKind::OperatingSystem &&
           (static_cast<uint32_t>(event.message) & kMessageTypeMask) == kSuspendResumeMessage;
}

// One process serves all these events and is reused while it exists. If it gets no slot, the
// pending flag is left alone and the event has no owner.
ProcessNumber StartHighLevelEventProcess() {
    if (HighLevelEventProcessNumber == kNobody) {
        const ProcessNumber number =
            CreateProcessSlot(HighLevelEventProcess, 1, kHighLevelEventStackSize);
        if (FindSlot(number) == nullptr) return kNobody;
        HighLevelEventProcessNumber = number;
    }
    HighLevelEventPending = true;
    return HighLevelEventProcessNumber;
}

ProcessNumber DispatchHighLevelEvent(const EventRecord& event) {
    // In a high-level event the message holds the event class, and the id is kept separately.
    const bool isQuit = static_cast<FourCharCode>(event.message) == kCoreEventClass &&
                        event.HighLevelId() == kQuitEventId;
    if (!isQuit) return StartHighLevelEventProcess();
    QuitForEndSession();
    return kNobody;
}

// A process that is not waiting, is paused or is inside its update procedure gets the event
// through its queue.
bool TakesEventAtOnce(ProcessSlot& slot, const EventRecord& event) {
    if (!slot.wait.forEvent || slot.inUpdateProcedure || slot.paused) return false;
    const SlotDesktop& desktop = *slot.desktop;
    if (!EventMatchesMask(event.what, desktop.awaitedMask)) return false;
    if (desktop.awaitedMask == kUrgentMask) return true;
    // With an ordinary mask the event may not overtake queued ones or run while a process is
    // exclusive. Activations are always posted here, because RecordActivation filters out the
    // repeats.
    return event.what != EventKind::Activate && ExclusiveProcess == kNobody &&
           desktop.queue.empty();
}

}  // namespace

ProcessNumber DispatchEventToProcess(EventRecord& event) {
    // Has to come before the switch, which would send these events to the default case as ordinary
    // system events.
    if (IsSuspendOrResume(event)) return DispatchSuspendOrResume(event);
    switch (event.what) {
        case EventKind::MouseDown: return DispatchMouseDown(event);
        // Goes by position even during a capture, which covers only mouse-downs and keys.
        case EventKind::MouseUp: return GetWindowProcess(toolbox::FindWindow(event.where).window);
        case EventKind::KeyDown:
        case EventKind::AutoKey: return DispatchKey(event);
        case EventKind::Update:
        case EventKind::Activate: return DispatchWindowEvent(event);
        case EventKind::HighLevel: return DispatchHighLevelEvent(event);
        default: return GetWindowProcess(FrontVisibleWindow());
    }
}

void DeliverEvent(EventRecord& event) {
    const ProcessNumber owner = DispatchEventToProcess(event);
    // The kind is read after dispatching, which may have changed it.
    if (event.what == EventKind::Update) return DeliverWindowUpdate(event.Window(), owner);
    ProcessSlot* const slot = FindSlot(owner);
    if (slot == nullptr) return;
    if (!TakesEventAtOnce(*slot, event)) return PostProcessEvent(event, owner);
    // The answer must be in place before the process runs, since it continues from its wait with
    // this event.
    AnswerEventWait(*slot, event);
    const MainLoopScope ownState;
    RunProcess(*slot);
}

void SetEventCaptureProcess(ProcessNumber process) {
    CaptureProcess = process;
}

ProcessNumber GetCapturingProcess() {
    return CaptureProcess;
}

// Takes a copy, so routing can alter the event without the caller noticing. The event is only
// queued, never run at once.
void RouteEventToOwner(EventRecord event) {
    ProcessNumber owner = kNobody;
    switch (event.what) {
        case EventKind::MouseDown: owner = RouteClick(event); break;
        case EventKind::MouseUp: owner = DispatchEventToProcess(event); break;
        case EventKind::KeyDown:
        case EventKind::AutoKey: owner = RouteKey(event); break;
        default: break;
    }
    // The capturing process already has the event; posting it back would make it handle the same
    // one again.
    if (owner != CaptureProcess) PostProcessEvent(event, owner);
}

// A number left behind here would keep sending captured or high-level events to a process that is
// gone.
void ForgetEventRecipient(ProcessNumber process) {
    if (CaptureProcess == process) CaptureProcess = kNobody;
    if (HighLevelEventProcessNumber == process) {
        HighLevelEventProcessNumber = kNobody;
        HighLevelEventPending = false;
    }
}

}  // namespace kz
