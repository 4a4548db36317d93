// The list of open plug-in windows, in opening order, and the events that reach them. Each event
// goes to the window's routine through the area router, with the window's whole port as the area.
//
// An entry lives from the routine's acceptance of its initialisation event until the window is
// closed; the window's kind marks it a plug-in window for as long as the entry lives.
#include "api/plugin_windows.h"

#include <algorithm>
#include <vector>

#include "api/listed_windows.h"
#include "api/packages/plugin_areas_internal.h"
#include "api/process_hooks.h"
#include "kz/plugin.h"
#include "language/runtime/package_routines.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/main_loop.h"
#include "shell/processes/switched_globals.h"
#include "shell/processes/windows/window_activation.h"
#include "shell/processes/windows/window_registry.h"
#include "shell/windows/window_utilities.h"

namespace kz {
namespace {

struct ExternalWindowEntry {
    WindowPtr window = nullptr;
    PString31 routineName;
    int routine = 0;
    AreaState state;
};

std::vector<ExternalWindowEntry>& Windows() {
    static std::vector<ExternalWindowEntry> list;
    return list;
}

// The last entry of the window, as the list is searched from its end.
ExternalWindowEntry* EntryOf(const WindowRecord* window) {
    if (window == nullptr) return nullptr;
    auto& list = Windows();
    const auto found = std::find_if(list.rbegin(), list.rend(),
                                    [&](const auto& entry) { return entry.window == window; });
    return found != list.rend() ? &*found : nullptr;
}

// The least content a user may size a window to, unless its routine says otherwise.
constexpr Point kLeastWindowSize{70, 100};
constexpr int32_t kNoResizing = -1;
constexpr uint16_t kLowWord = 0xFFFF;
// What the initialisation event of a window carries, by which a routine tells it from an area's.
constexpr int32_t kOpeningWhen = -1;
constexpr Point kOpeningWhere{0, 1};

// Sends the event in CurrentAreaEvent, as the kind makes it, with the window's process current.
// Answers the routine's event. The entry may be gone afterwards. Can yield.
AreaEvent SendWindowEvent(WindowPtr window, AreaEventKind kind) {
    ExternalWindowEntry* entry = EntryOf(window);
    if (entry == nullptr) return CurrentAreaEvent;
    const ProcessSwitcher owner(GetWindowProcess(window));
    const ScopedPort port(window);
    const AreaTarget target{.routine = entry->routine,
                            .rect = window->portRect,
                            .visible = window->portRect,
                            .name = {},
                            .clipToArea = false};
    AreaState state = entry->state;
    RouteToAreaRoutine(target, kind, state);
    if (ExternalWindowEntry* after = EntryOf(window)) after->state = state;
    return CurrentAreaEvent;
}

AreaEvent SendWindowEvent(WindowPtr window, int16_t what, int32_t message = 0, Point where = {},
                          int16_t modifiers = 0) {
    CurrentAreaEvent = AreaEvent{.what = what,
                                 .message = message,
                                 .when = static_cast<int32_t>(TbTickCount()),
                                 .where = where,
                                 .modifiers = modifiers};
    return SendWindowEvent(window, AreaEventKind::Current);
}

void DrawExternalWindow(WindowPtr window) {
    const ScopedPort port(window);
    TbBeginUpdate(window);
    SendWindowEvent(window, KZAreaUpdate,
                    static_cast<int32_t>(Ref32<WindowRecord>(window).Value()));
    TbEndUpdate(window);
}

void UpdateProcedure(void*, WindowPtr window) {
    if (EntryOf(window) != nullptr) DrawExternalWindow(window);
}

// The size query, then the user's resize; a change is told as resizing, then resized.
bool MayResize(WindowPtr window, Point& least) {
    const AreaEvent answer = SendWindowEvent(window, KZAreaSizeQuery);
    least = kLeastWindowSize;
    if (answer.modifiers != KZAreaSizeAnswer) return true;
    if (answer.message == kNoResizing) return false;
    const auto bits = static_cast<uint32_t>(answer.message);
    least = Point{static_cast<int16_t>(bits >> 16), static_cast<int16_t>(bits & kLowWord)};
    return true;
}

void TellResized(WindowPtr window) {
    SendWindowEvent(window, KZAreaResizing);
    SendWindowEvent(window, KZAreaResized);
}

void ResizeByUser(WindowPtr window, const EventRecord& event) {
    Point least;
    if (!MayResize(window, least)) return;
    const ScopedPort port(window);
    if (TrackGrowWindow(event, least)) TellResized(window);
}

void ZoomByUser(WindowPtr window, const EventRecord& event, WindowPart part) {
    Point least;
    if (!MayResize(window, least) || !TbTrackBox(window, event.where, part)) return;
    TbZoomWindow(window, part, false);
    TellResized(window);
}

// A click counts only in a plug-in window; a click in its content goes to the routine.
bool TakeMouseDown(const EventRecord& event) {
    const WindowHit hit = TbFindWindow(event.where);
    if (EntryOf(hit.window) == nullptr) return false;
    switch (hit.part) {
        case WindowPart::Content: {
            const ScopedPort port(hit.window);
            SendWindowEvent(hit.window, KZAreaMouseDown, event.message,
                            TbGlobalToLocal(event.where), static_cast<int16_t>(event.modifiers));
            break;
        }
        case WindowPart::Drag: TbDragWindow(hit.window, event.where); break;
        case WindowPart::Grow: ResizeByUser(hit.window, event); break;
        case WindowPart::GoAway:
            if (TbTrackGoAway(hit.window, event.where)) {
                CloseExternalWindow(hit.window, ClosingForce::Unforced);
            }
            break;
        case WindowPart::ZoomIn:
        case WindowPart::ZoomOut: ZoomByUser(hit.window, event, hit.part); break;
        default: return false;
    }
    return true;
}

void TakeActivation(WindowPtr window, const EventRecord& event) {
    const ExternalWindowEntry* entry = EntryOf(window);
    const bool activating = (event.modifiers & kActivating) != 0;
    if (activating && entry->state.selected == 0) {
        SendWindowEvent(window, KZAreaSelect);
        SendWindowEvent(window, KZAreaActivate);
    } else if (!activating && entry->state.selected != 0) {
        SendWindowEvent(window, KZAreaDeselect);
        SendWindowEvent(window, KZAreaDeactivate);
    }
}

// The mouse over the front plug-in window's content is told to it; elsewhere the arrow shows.
bool TakeMouseMoved(WindowPtr front, const EventRecord& event) {
    const WindowHit hit = TbFindWindow(event.where);
    if (hit.window != front || hit.part != WindowPart::Content) {
        TbSetCursor(ArrowCursor());
        return false;
    }
    const ScopedPort port(front);
    SendWindowEvent(front, KZAreaMouseMoved, 0, TbGlobalToLocal(event.where),
                    static_cast<int16_t>(event.modifiers));
    return true;
}

AreaEvent PassUnchanged(WindowPtr window, const EventRecord& event) {
    return SendWindowEvent(window, static_cast<int16_t>(event.what), event.message, event.where,
                           static_cast<int16_t>(event.modifiers));
}

}  // namespace

int32_t OpenExternalWindow(PStringView routineName, const Rect& bounds, PStringView title,
                           int16_t definition) {
    const int routine = FindRoutineNumber(routineName);
    if (routine == 0) return 0;
    const PString255 shownTitle(title.empty() ? routineName : title);
    const WindowPtr window =
        NewWindowOnScreen(nullptr, bounds, shownTitle, true, definition, kInFrontOfAll, true, 0);
    if (window == nullptr) return 0;
    window->kind = kExternalWindowKind;
    Windows().push_back(
        {.window = window, .routineName = PString31(routineName), .routine = routine});
    CurrentAreaEvent = AreaEvent{.when = kOpeningWhen, .where = kOpeningWhere, .modifiers = 1};
    SendWindowEvent(window, AreaEventKind::Load);
    const ExternalWindowEntry* entry = EntryOf(window);
    if (entry == nullptr || entry->state.reference == 0) {
        std::erase_if(Windows(), [&](const auto& each) { return each.window == window; });
        TbDisposeWindow(window);
        return 0;
    }
    const int32_t reference = entry->state.reference;
    SendWindowEvent(window, KZAreaLoaded);
    static_cast<void>(SetWindowUpdateProc(window, {UpdateProcedure}));
    RequestMenuBarRedraw();
    return reference;
}

bool CloseExternalWindow(WindowRecord* window, ClosingForce force) {
    if (EntryOf(window) == nullptr) return false;
    SendWindowEvent(window, KZAreaDeactivate);
    CurrentAreaEvent = AreaEvent{.message = force == ClosingForce::Forced ? KZAreaForced : 0};
    const AreaEvent answer = SendWindowEvent(window, AreaEventKind::Release);
    ExternalWindowEntry* entry = EntryOf(window);
    if (entry == nullptr) return false;
    // A window whose process is gone, or a program that quits, cannot wait for its routine.
    if (answer.message == KZAreaRefuse) {
        if (force == ClosingForce::Unforced) {
            SendWindowEvent(window, KZAreaActivate);
            return false;
        }
        ForgetAreaSubscriber(entry->state.reference);
    }
    std::erase_if(Windows(), [&](const auto& each) { return each.window == window; });
    static_cast<void>(SetWindowUpdateProc(window, {}));
    TbDisposeWindow(window);
    RequestMenuBarRedraw();
    return true;
}

int ExternalWindowPosition(int32_t reference) {
    if (reference == 0) return 0;
    const auto& list = Windows();
    for (size_t index = list.size(); index > 0; --index) {
        if (list[index - 1].state.reference == reference) return static_cast<int>(index);
    }
    return 0;
}

void SetExternalWindowTitle(int32_t reference, PStringView title) {
    const int position = ExternalWindowPosition(reference);
    if (position == 0) return;
    const ExternalWindowEntry& entry = Windows()[static_cast<size_t>(position) - 1];
    TbSetWTitle(entry.window, title.empty() ? entry.routineName.View() : title);
}

bool IsExternalWindow(const WindowRecord* window) {
    return TbIsWindow(window) && window->kind == kExternalWindowKind;
}

WindowRecord* FindExternalWindow(int32_t reference) {
    const int position = ExternalWindowPosition(reference);
    return position != 0 ? Windows()[static_cast<size_t>(position) - 1].window : nullptr;
}

void CloseExternalWindowsOf(ProcessNumber process) {
    for (size_t index = Windows().size(); index > 0; --index) {
        if (index > Windows().size()) continue;
        WindowPtr window = Windows()[index - 1].window;
        if (GetWindowProcess(window) == process) CloseExternalWindow(window, ClosingForce::Forced);
    }
}

void CloseAllExternalWindows() {
    while (!Windows().empty()) CloseExternalWindow(Windows().back().window, ClosingForce::Forced);
}

// The listed windows of this engine are the plug-in windows; what each keeps for the filters is the
// reference its routine gave it, which is the package's own value and is only handed back to
// package code. Forms are not listed objects here, so no other window has a target.
void* ListedWindowTarget(const WindowRecord* window) {
    const ExternalWindowEntry* entry = IsExternalWindow(window) ? EntryOf(window) : nullptr;
    if (entry == nullptr) return nullptr;
    return reinterpret_cast<void*>(static_cast<intptr_t>(entry->state.reference));
}

int CountListedWindows() {
    return static_cast<int>(Windows().size());
}

bool HandleExternalWindowEvent(EventRecord& event) {
    if (Windows().empty()) return false;
    const WindowPtr front = GetFrontNonFloatingWindow();
    const bool frontIsOurs = EntryOf(front) != nullptr;
    switch (event.what) {
        case EventKind::MouseDown: return TakeMouseDown(event);
        case EventKind::KeyDown:
        case EventKind::AutoKey:
            return frontIsOurs && PassUnchanged(front, event).message != KZAreaKeyNotHandled;
        case EventKind::Update:
            if (EntryOf(event.Window()) == nullptr) return false;
            DrawExternalWindow(event.Window());
            return true;
        case EventKind::Activate:
            if (EntryOf(event.Window()) == nullptr) return false;
            TakeActivation(event.Window(), event);
            return true;
        case EventKind::Idle: return frontIsOurs && TakeMouseMoved(front, event);
        default:
            if (!frontIsOurs) return false;
            PassUnchanged(front, event);
            return true;
    }
}

void ExternalWindowIdle() {
    std::vector<WindowPtr> own;
    for (const ExternalWindowEntry& entry : Windows()) {
        if (GetWindowProcess(entry.window) == CurrentProcessNumber) own.push_back(entry.window);
    }
    for (const WindowPtr window : own) SendWindowEvent(window, KZAreaIdle);
}

}  // namespace kz
