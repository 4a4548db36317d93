// The list of open plug-in windows, in opening order, and the events that reach them. Each event
// goes to the window's routine through the area router, with the window's whole port as the area.
//
// An entry lives from the routine's acceptance of its initialisation event until the window is
// closed; the window's kind marks it a plug-in window for as long as the entry lives.
#include "api/plugin_windows.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "api/listed_windows.h"
#include "api/packages/package_menu.h"
#include "api/packages/plugin_areas_internal.h"
#include "api/process_hooks.h"
#include "chart/window_closing.h"
#include "forms/runtime/drawing/display_levels.h"
#include "forms/runtime/drawing/offscreen_nest.h"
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
#include "shell/processes/process_record.h"
#include "shell/processes/process_table.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/switched_globals.h"
#include "shell/processes/windows/window_activation.h"
#include "shell/processes/windows/window_registry.h"
#include "shell/startup/menu_bars.h"
#include "shell/windows/window_utilities.h"

namespace kz {
namespace {

struct ExternalWindowEntry {
    WindowPtr window = nullptr;
    PString31 routineName;
    int routine = 0;
    AreaState state;
    // The routine asked, once the window had opened, to be drawn into an offscreen world that is
    // then copied onto the window, so that its drawing never shows half done.
    bool offscreen = false;
};

// The answer to the event after opening that asks for offscreen drawing, in its second byte.
constexpr int32_t kDrawOffscreenAnswer = 1;
constexpr int kAnswerSecondByteShift = 8;
// Said to a routine that draws its window again because something it follows changed.
constexpr int32_t kRedrawOfWaitingWindow = 1;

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
AreaEvent SendExternalWindowEvent(WindowPtr window, AreaEventKind kind) {
    ExternalWindowEntry* entry = EntryOf(window);
    if (entry == nullptr) return CurrentAreaEvent;
    const ProcessSwitcher owner(GetWindowProcess(window));
    // An update draws where its sender set the port, which may be an offscreen world.
    std::optional<ScopedPort> port;
    if (CurrentAreaEvent.what != KZAreaUpdate || kind != AreaEventKind::Current)
        port.emplace(window);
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

AreaEvent SendExternalWindowEvent(WindowPtr window, int16_t what, int32_t message = 0,
                                  Point where = {}, int16_t modifiers = 0) {
    CurrentAreaEvent = AreaEvent{.what = what,
                                 .message = message,
                                 .when = static_cast<int32_t>(toolbox::TickCount()),
                                 .where = where,
                                 .modifiers = modifiers};
    return SendExternalWindowEvent(window, AreaEventKind::Current);
}

// The update event, inside an offscreen nest over the window when its routine asked for one.
void SendUpdateEvent(WindowPtr window, int32_t when, int16_t modifiers) {
    const ExternalWindowEntry* entry = EntryOf(window);
    const bool offscreen = entry != nullptr && entry->offscreen;
    if (offscreen) BeginOffscreenNestRect(window->portRect);
    CurrentAreaEvent =
        AreaEvent{.what = KZAreaUpdate,
                  .message = static_cast<int32_t>(Ref32<WindowRecord>(window).Value()),
                  .when = when,
                  .modifiers = modifiers,
                  .area = window->portRect};
    SendExternalWindowEvent(window, AreaEventKind::Current);
    if (offscreen) EndOffscreenNest();
}

void DrawExternalWindow(WindowPtr window) {
    const ScopedPort port(window);
    toolbox::BeginUpdate(window);
    SendUpdateEvent(window, 0, 0);
    toolbox::EndUpdate(window);
}

// A window whose hot link or field changed is drawn again, whole, at the display level of its
// process.
void RedrawWaitingWindow(WindowPtr window) {
    const ScopedPort port(window);
    const Region savedClip = toolbox::GetClip();
    toolbox::ClipRect(window->portRect);
    SendUpdateEvent(window, kRedrawOfWaitingWindow, DisplayLevel);
    toolbox::SetClip(savedClip);
}

void UpdateProcedure(void*, WindowPtr window) {
    if (EntryOf(window) != nullptr) DrawExternalWindow(window);
}

// The size query, then the user's resize; a change is told as resizing, then resized.
bool MayResize(WindowPtr window, Point& least) {
    const AreaEvent answer = SendExternalWindowEvent(window, KZAreaSizeQuery);
    least = kLeastWindowSize;
    if (answer.modifiers != KZAreaSizeAnswer) return true;
    if (answer.message == kNoResizing) return false;
    const auto bits = static_cast<uint32_t>(answer.message);
    least = Point{static_cast<int16_t>(bits >> 16), static_cast<int16_t>(bits & kLowWord)};
    return true;
}

void TellResized(WindowPtr window) {
    SendExternalWindowEvent(window, KZAreaResizing);
    SendExternalWindowEvent(window, KZAreaResized);
}

void ResizeByUser(WindowPtr window, const EventRecord& event) {
    Point least;
    if (!MayResize(window, least)) return;
    const ScopedPort port(window);
    if (TrackGrowWindow(event, least)) TellResized(window);
}

void ZoomByUser(WindowPtr window, const EventRecord& event, WindowPart part) {
    Point least;
    if (!MayResize(window, least) || !toolbox::TrackZoomBox(window, event.where, part)) return;
    toolbox::ZoomWindow(window, part, WindowSelection::Unchanged);
    TellResized(window);
}

// A click counts only in a plug-in window; a click in its content goes to the routine.
bool TakeMouseDown(const EventRecord& event) {
    const WindowHit hit = toolbox::FindWindow(event.where);
    if (EntryOf(hit.window) == nullptr) return false;
    switch (hit.part) {
        case WindowPart::Content: {
            const ScopedPort port(hit.window);
            SendExternalWindowEvent(hit.window, KZAreaMouseDown, event.message,
                                    toolbox::GlobalToLocal(event.where),
                                    static_cast<int16_t>(event.modifiers));
            break;
        }
        case WindowPart::Drag: toolbox::DragWindow(hit.window, event.where); break;
        case WindowPart::Grow: ResizeByUser(hit.window, event); break;
        case WindowPart::GoAway:
            if (toolbox::TrackGoAway(hit.window, event.where)) {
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
        SendExternalWindowEvent(window, KZAreaSelect);
        SendExternalWindowEvent(window, KZAreaActivate);
    } else if (!activating && entry->state.selected != 0) {
        SendExternalWindowEvent(window, KZAreaDeselect);
        SendExternalWindowEvent(window, KZAreaDeactivate);
    }
}

// The mouse over the front plug-in window's content is told to it; elsewhere the arrow shows.
bool TakeMouseMoved(WindowPtr front, const EventRecord& event) {
    const WindowHit hit = toolbox::FindWindow(event.where);
    if (hit.window != front || hit.part != WindowPart::Content) {
        toolbox::SetCursor(ArrowCursor());
        return false;
    }
    const ScopedPort port(front);
    SendExternalWindowEvent(front, KZAreaMouseMoved, 0, toolbox::GlobalToLocal(event.where),
                            static_cast<int16_t>(event.modifiers));
    return true;
}

AreaEvent PassUnchanged(WindowPtr window, const EventRecord& event) {
    return SendExternalWindowEvent(window, static_cast<int16_t>(event.what), event.message,
                                   event.where, static_cast<int16_t>(event.modifiers));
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
    SendExternalWindowEvent(window, AreaEventKind::Load);
    const ExternalWindowEntry* entry = EntryOf(window);
    if (entry == nullptr || entry->state.reference == 0) {
        std::erase_if(Windows(), [&](const auto& each) { return each.window == window; });
        toolbox::DisposeWindow(window);
        return 0;
    }
    const int32_t reference = entry->state.reference;
    AddPackageMenuWindow(shownTitle);
    const AreaEvent answer = SendExternalWindowEvent(window, KZAreaLoaded);
    if (ExternalWindowEntry* opened = EntryOf(window)) {
        opened->offscreen =
            ((answer.message >> kAnswerSecondByteShift) & 0xFF) == kDrawOffscreenAnswer;
    }
    static_cast<void>(SetWindowUpdateProc(window, {UpdateProcedure}));
    RequestMenuBarRedraw();
    return reference;
}

bool CloseExternalWindow(WindowRecord* window, ClosingForce force) {
    if (EntryOf(window) == nullptr) return false;
    SendExternalWindowEvent(window, KZAreaDeactivate);
    CurrentAreaEvent = AreaEvent{.message = force == ClosingForce::Forced ? KZAreaForced : 0};
    const AreaEvent answer = SendExternalWindowEvent(window, AreaEventKind::Release);
    ExternalWindowEntry* entry = EntryOf(window);
    if (entry == nullptr) return false;
    // A window whose process is gone, or a program that quits, cannot wait for its routine.
    if (answer.message == KZAreaRefuse) {
        if (force == ClosingForce::Unforced) {
            SendExternalWindowEvent(window, KZAreaActivate);
            return false;
        }
        ForgetAreaSubscriber(entry->state.reference);
    }
    RemovePackageMenuWindow(static_cast<int>(entry - Windows().data()) + 1);
    std::erase_if(Windows(), [&](const auto& each) { return each.window == window; });
    static_cast<void>(SetWindowUpdateProc(window, {}));
    toolbox::DisposeWindow(window);
    RequestMenuBarRedraw();
    return true;
}

void SelectExternalWindowAt(int position) {
    if (position < 1 || static_cast<size_t>(position) > Windows().size()) return;
    ActivateWindowForProcess(Windows()[static_cast<size_t>(position) - 1].window);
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
    const PStringView shown = title.empty() ? entry.routineName.View() : title;
    toolbox::SetWindowTitle(entry.window, shown);
    SetPackageMenuWindowTitle(position, shown);
}

bool IsExternalWindow(const WindowRecord* window) {
    return toolbox::IsWindow(window) && window->kind == kExternalWindowKind;
}

WindowRecord* FindExternalWindow(int32_t reference) {
    const int position = ExternalWindowPosition(reference);
    return position != 0 ? Windows()[static_cast<size_t>(position) - 1].window : nullptr;
}

namespace {

// The chart's own windows run their loops in the processes that opened them, which must run to
// answer: each is woken, and the caller waits for its answer before the quit asks any process to
// stop. A window of the caller's own process answers at once.
void CloseChartWindows() {
    const ProcessNumber caller = CurrentSlot != nullptr ? CurrentSlot->number : kMainLoop;
    for (const WindowRecord* window : chart::RequestChartWindowsClose()) {
        const ProcessNumber owner = GetWindowProcess(window);
        if (owner == caller || FindLiveProcess(owner) == nullptr) {
            chart::AnswerCloseNow(window);
            continue;
        }
        ResumeProcess(owner);
        WaitUntil([window, owner] {
            return !chart::AwaitsCloseAnswer(window) || FindLiveProcess(owner) == nullptr;
        });
    }
}

}  // namespace

void CloseExternalWindowsOf(ProcessNumber process) {
    for (size_t index = Windows().size(); index > 0; --index) {
        if (index > Windows().size()) continue;
        WindowPtr window = Windows()[index - 1].window;
        if (GetWindowProcess(window) == process) CloseExternalWindow(window, ClosingForce::Forced);
    }
}

void CloseAllExternalWindows() {
    CloseChartWindows();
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

namespace {

// The Edit menu's items that go to a plug-in window, by their events; 2 is the line.
struct EditCommand {
    int16_t item;
    int16_t event;
};
constexpr EditCommand kEditCommands[] = {{1, KZAreaUndo},  {3, KZAreaCut},   {4, KZAreaCopy},
                                         {5, KZAreaPaste}, {6, KZAreaClear}, {7, KZAreaSelectAll}};
constexpr uint32_t kPluginCommandFirst = 0x20000000;
constexpr uint32_t kPluginCommandLast = 0x20FFFFFF;
constexpr int kMenuShift = 16;

}  // namespace

bool ExternalWindowMenuCommand(int32_t command) {
    const WindowPtr front = GetFrontNonFloatingWindow();
    if (EntryOf(front) == nullptr) return false;
    const auto packed = static_cast<uint32_t>(command);
    if (packed >= kPluginCommandFirst && packed <= kPluginCommandLast) {
        SendExternalWindowEvent(front, KZAreaMenuCommand, command);
        return true;
    }
    if ((command >> kMenuShift) != kEditMenuId) return false;
    const auto item = static_cast<int16_t>(command & kLowWord);
    for (const EditCommand& edit : kEditCommands) {
        if (edit.item != item) continue;
        SendExternalWindowEvent(front, edit.event);
        return true;
    }
    return false;
}

void ExternalWindowAdjustEditMenu(MenuHandle editMenu) {
    const WindowPtr front = GetFrontNonFloatingWindow();
    if (EntryOf(front) == nullptr || GetWindowProcess(front) != CurrentProcessNumber) return;
    SendExternalWindowEvent(
        front, KZAreaAdjustMenus,
        static_cast<int32_t>(Ref32<void>(static_cast<void*>(editMenu)).Value()));
}

void ExternalWindowIdle() {
    std::vector<WindowPtr> own;
    for (const ExternalWindowEntry& entry : Windows()) {
        if (GetWindowProcess(entry.window) == CurrentProcessNumber) own.push_back(entry.window);
    }
    for (const WindowPtr window : own) SendExternalWindowEvent(window, KZAreaIdle);
    for (const WindowPtr window : own) {
        const ExternalWindowEntry* entry = EntryOf(window);
        if (entry != nullptr && TakeAreaUpdate(entry->state.reference)) RedrawWaitingWindow(window);
    }
}

}  // namespace kz
