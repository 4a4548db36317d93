/*
 * Routes window messages to handler functions by linking the kind table to the scheduler's window
 * registry, whose entries keep a kind code and an index into that table. SetWindowKindAndOwner
 * makes the link and installs update and click procedures that lead back to the handlers; the send
 * functions find a window's entry, resolve its handler and call it. Activation and deactivation go
 * on to ShowOwnerWindows, which works from the owner kept in the same entries. Because the index
 * is stored, a kind has to be added before windows are tagged with it.
 */
#include "forms/runtime/windows/window_kinds.h"

#include <vector>

#include "foundation/window/listener.h"
#include "platform/ref32.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/events/event_queue.h"
#include "shell/processes/process_end.h"
#include "shell/processes/process_record.h"
#include "shell/processes/process_table.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/windows/window_registry.h"
#include "shell/windows/clipboard_window.h"
#include "ui/toolkit/kit/kit_window.h"
#include "ui/toolkit/kit/window_event_handler.h"

namespace kz {

namespace {

struct WindowKindEntry {
    FourCharCode kind = 0;
    WindowKindHandler handler = nullptr;
    int16_t reversedRect[4] = {};  // right, bottom, left, top
    bool idle = false;
};

int16_t ClipboardKindHandler(WindowPtr, int32_t, WindowMessage message, void*, const void*);
int16_t ListenerKindHandler(WindowPtr, int32_t reference, WindowMessage message, void*,
                            const void* extra);

// Made with the three kinds of the engine on first use, so that it exists from the start.
std::vector<WindowKindEntry>& KindTable() {
    static std::vector<WindowKindEntry> table{
        {.kind = kDialogKitWindowKind, .handler = DialogKindHandler},
        {.kind = kClipboardWindowKind, .handler = ClipboardKindHandler},
        {.kind = kListenerWindowKind, .handler = ListenerKindHandler},
    };
    return table;
}

// The kinds of the engine's own tool windows, whose entries count as internal.
bool IsInternalKind(FourCharCode kind) {
    return kind == "FORM"_code || kind == "ORGA"_code || kind == "PASS"_code ||
           kind == "PROC"_code || kind == "STRU"_code || kind == "TASK"_code;
}

// The handler of a registered window with a kind; null for any other window.
WindowKindHandler HandlerOf(const SchedulerWindowEntry* entry) {
    // Kind 0 has to be caught first: the index of such an entry may be 0, which is also the dialog
    // kit's place in the table.
    if (entry == nullptr || entry->handlerKind == 0) return nullptr;
    const std::vector<WindowKindEntry>& table = KindTable();
    // A negative index becomes a huge unsigned one, so the one comparison below rejects -1 as well
    // as an index past the end.
    const auto index = static_cast<size_t>(entry->handlerIndex);
    return index < table.size() ? table[index].handler : nullptr;
}

SchedulerWindowEntry* KindEntryOf(const WindowRecord* window) {
    SchedulerWindowEntry* entry = FindSchedulerWindow(window);
    return HandlerOf(entry) != nullptr ? entry : nullptr;
}

int16_t CallHandler(SchedulerWindowEntry& entry, WindowMessage message, void* context,
                    const void* extra) {
    return HandlerOf(&entry)(entry.window, entry.window->referenceValue, message, context, extra);
}

void UpdateProcedure(void*, WindowPtr window) {
    static_cast<void>(UpdateKindWindow(window));
}

void ClickProcedure(const EventRecord& event, void*) {
    static_cast<void>(ClickKindWindow(event));
}

int16_t ClipboardKindHandler(WindowPtr, int32_t, WindowMessage message, void*, const void*) {
    if (message == WindowMessage::Update) DrawClipboardWindow();
    return 0;
}

// The window's reference value holds its listener, which hears the message with the event.
int16_t ListenerKindHandler(WindowPtr, int32_t reference, WindowMessage message, void*,
                            const void* extra) {
    Listener* listener = Ref32<Listener>::FromValue(reference).Get();
    if (listener == nullptr) return 0;
    // The extra pointer crosses as an integer and is good only during the call: the idle event,
    // for one, is a local of SendIdleToKindWindows.
    return listener->ListenToMessage(nullptr, static_cast<int32_t>(message),
                                     reinterpret_cast<intptr_t>(extra), 0)
               ? 1
               : 0;
}

bool SameOwner(const SchedulerWindowEntry& entry, int32_t owner) {
    return entry.kindOwner == owner;
}

}  // namespace

void RegisterWindowKinds() {
    std::vector<WindowKindEntry>& table = KindTable();
    // Cuts the table back to its built-in entries, dropping the kinds that AddWindowKind appended.
    // A window still holding index 3 then has no handler until the table grows past that index
    // again.
    table.resize(3);
}

// Appends, so the indices already held by registry entries stay right. When a kind is added twice
// the first entry stays in effect, since KindIndex stops at the first match. A null handler leaves
// the kind's windows treated as having no kind.
void AddWindowKind(FourCharCode kind, const Rect* rect, WindowKindHandler handler, bool idle) {
    WindowKindEntry entry{.kind = kind, .handler = handler, .idle = idle};
    if (rect != nullptr) {
        entry.reversedRect[0] = rect->right;
        entry.reversedRect[1] = rect->bottom;
        entry.reversedRect[2] = rect->left;
        entry.reversedRect[3] = rect->top;
    }
    KindTable().push_back(entry);
}

int16_t KindIndex(FourCharCode kind) {
    const std::vector<WindowKindEntry>& table = KindTable();
    for (size_t index = 0; index < table.size(); ++index) {
        if (table[index].kind == kind) return static_cast<int16_t>(index);
    }
    // With ORGA not in the table, its windows get index 0 and so the dialog kit's handler, yet
    // keep ORGA as their handlerKind.
    return 0;
}

bool SetWindowKind(WindowPtr window, FourCharCode kind) {
    return SetWindowKindAndOwner(window, kind, 0);
}

bool SetWindowKindAndOwner(WindowPtr window, FourCharCode kind, int32_t owner) {
    SchedulerWindowEntry* entry = FindSchedulerWindow(window);
    if (entry == nullptr) return false;
    entry->update = {UpdateProcedure, nullptr};
    entry->click = {ClickProcedure, nullptr};
    entry->handlerIndex = KindIndex(kind);
    entry->handlerKind = kind;
    entry->kindOwner = owner;
    entry->internalHandler = IsInternalKind(kind);
    return true;
}

FourCharCode GetWindowKind(const WindowRecord* window) {
    const SchedulerWindowEntry* entry = FindSchedulerWindow(window);
    return entry != nullptr ? entry->handlerKind : 0;
}

WindowPtr FindWindowOfKind(FourCharCode kind) {
    for (WindowPtr window = toolbox::GetWindowList(); window != nullptr; window = window->next) {
        if (GetWindowKind(window) == kind) return window;
    }
    return nullptr;
}

int16_t UpdateKindWindow(WindowPtr window) {
    SchedulerWindowEntry* entry = KindEntryOf(window);
    if (entry == nullptr) return 0;
    // Comes after the entry check, so a window without a handler leaves the port alone, and lives
    // until the handler has returned.
    const ScopedPort port(window);
    EventRecord none;
    return CallHandler(*entry, WindowMessage::Update, &none, nullptr);
}

int16_t ClickKindWindow(const EventRecord& event) {
    const WindowPtr window = toolbox::FindWindow(event.where).window;
    SchedulerWindowEntry* entry = KindEntryOf(window);
    if (entry == nullptr) return 0;
    const ScopedPort port(window);
    EventRecord none;
    return CallHandler(*entry, WindowMessage::Event, &none, &event);
}

int16_t SendEventToKindWindow(WindowPtr window, const EventRecord& event) {
    SchedulerWindowEntry* entry = KindEntryOf(window);
    if (entry == nullptr) return 0;
    EventRecord none;
    return CallHandler(*entry, WindowMessage::Event, &none, &event);
}

int16_t SendWindowMessage(WindowMessage message, void* context, WindowPtr window,
                          const void* extra) {
    SchedulerWindowEntry* entry = KindEntryOf(window);
    if (entry == nullptr) return 0;
    CallHandler(*entry, message, context, extra);
    if (message == WindowMessage::Activated) {
        // An owner of 0 is replaced by the kind code: activating an unowned CLIP window hides the
        // windows of process 5 and shows those whose owner is the CLIP code.
        ShowOwnerWindows(entry->kindOwner != 0 ? entry->kindOwner
                                               : static_cast<int32_t>(entry->handlerKind));
    } else if (message == WindowMessage::Deactivated &&
               KindEntryOf(toolbox::FrontWindow()) == nullptr) {
        // Reached only when the front window has no handler. ShowOwnerWindows skips entries with
        // owner 0 before comparing, so nothing matches and every owned kind window is hidden.
        ShowOwnerWindows(0);
    }
    return 1;
}

void ForEachKindWindow(bool (*visit)(SchedulerWindowEntry& entry, void* data), void* data) {
    for (WindowPtr window = toolbox::GetWindowList(); window != nullptr; window = window->next) {
        SchedulerWindowEntry* entry = KindEntryOf(window);
        // The next link is read after the visit, so a visitor that answers false must leave the
        // window alive and in the list.
        if (entry != nullptr && visit(*entry, data)) return;
    }
}

void SendIdleToKindWindows() {
    for (SchedulerWindowEntry& entry : WindowRegistry) {
        if (HandlerOf(&entry) == nullptr) continue;
        const auto index = static_cast<size_t>(entry.handlerIndex);
        // The index is in range because HandlerOf has just checked it. The built-in entries leave
        // idle false, so only kinds added with it set get past this line.
        if (!KindTable()[index].idle) continue;
        EventRecord idle{.what = EventKind::Null, .when = toolbox::TickCount()};
        CallHandler(entry, WindowMessage::Idle, nullptr, &idle);
    }
}

void ShowOwnerWindows(int32_t owner) {
    // A pass that hides anything is followed by another, and the loop ends with one that hides
    // nothing; showing a window causes no repeat.
    for (bool hidSome = true; hidSome;) {
        hidSome = false;
        for (SchedulerWindowEntry& entry : WindowRegistry) {
            if (HandlerOf(&entry) == nullptr || entry.kindOwner == 0) continue;
            if (SameOwner(entry, owner)) {
                if (entry.window->visible == 0) toolbox::ShowWindow(entry.window);
            } else if (entry.window->visible != 0) {
                toolbox::HideWindow(entry.window);
                hidSome = true;
            }
        }
    }
}

void ShowUnownedWindows() {
    ShowOwnerWindows(-1);
}

void CheckFrontWindowOwner() {
    const WindowPtr front = toolbox::FrontWindow();
    if (front != nullptr &&
        (GetWindowLayer(front) > WindowLayer::Capture || KindEntryOf(front) != nullptr)) {
        return;
    }
    ShowUnownedWindows();
}

// Lending from 5 to 7 turns an entry's owner 5 into 7 and marks it as lent by 5; giving back for 5
// finds that mark, restores 5 and clears it. Giving back ignores newOwner, and neither direction
// shows or hides a window.
void LendOwnerWindows(int32_t owner, int32_t newOwner, OwnerLending lending) {
    for (SchedulerWindowEntry& entry : WindowRegistry) {
        if (lending == OwnerLending::Lend && entry.kindOwner == owner) {
            entry.kindOwner = newOwner;
            entry.lentByOwner = owner;
        } else if (lending == OwnerLending::GiveBack && entry.lentByOwner == owner) {
            entry.kindOwner = owner;
            entry.lentByOwner = 0;
        }
    }
}

// Turns messages into toolbox events for the kit window's event handler. Answers 1 once an event
// is dispatched, and 0 for a window without a kit window or event handler and for messages it does
// not take, such as Idle.
int16_t DialogKindHandler(WindowPtr window, int32_t, WindowMessage message, void*,
                          const void* extra) {
    KitWindow* kit = KitWindow::FromToolboxWindow(window);
    if (kit == nullptr || kit->GetEventHandler() == nullptr) return 0;
    switch (message) {
        case WindowMessage::Activated:
        case WindowMessage::Deactivated: {
            const EventRecord activate = MakeWindowEvent(
                EventKind::Activate, window, message == WindowMessage::Activated ? kActivating : 0);
            kit->GetEventHandler()->Dispatch(&activate, kit);
            return 1;
        }
        case WindowMessage::Event:
            if (extra == nullptr) return 0;
            kit->GetEventHandler()->Dispatch(static_cast<const EventRecord*>(extra), kit);
            return 1;
        case WindowMessage::Update: {
            const EventRecord update = MakeWindowEvent(EventKind::Update, window, 0);
            kit->GetEventHandler()->Dispatch(&update, kit);
            return 1;
        }
        default: return 0;
    }
}

void AbortProcessFromTool(ProcessNumber process) {
    constexpr uint32_t kPatienceTicks = 600;
    ProcessRecord* record = FindLiveProcess(process);
    if (record == nullptr || process == CurrentProcessNumber) return;
    // The flag goes up before the process is resumed, so that it is already set when the process
    // next runs.
    record->abortRequested = true;
    ResumeProcess(process);
    const uint32_t start = toolbox::TickCount();
    // The process is looked up by number on each round because its record may be gone after a
    // yield. Unsigned subtraction keeps the wait right when the tick count wraps: from 0xFFFFFFF0
    // to 0x10 is 32 ticks.
    while (FindLiveProcess(process) != nullptr && toolbox::TickCount() - start < kPatienceTicks) {
        YieldToScheduler();
    }
    if (FindLiveProcess(process) != nullptr) ForceEndProcess(process);
}

}  // namespace kz
