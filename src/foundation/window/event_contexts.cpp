/*
 * Keeps one list of dialog contexts with their windows and handlers, and finds in it the handler
 * for an event. Dispatch works out which window the event concerns and looks that window up; idle
 * time goes round the whole list instead. Handlers can change the list while they run, so no
 * pointer into it is used once a handler has been called.
 */
#include "foundation/window/event_contexts.h"

#include <algorithm>
#include <vector>

#include "foundation/window/windows.h"
#include "platform/toolbox/events.h"
#include "shell/processes/windows/window_activation.h"
#include "shell/processes/windows/window_registry.h"
#include "shell/shims/windows.h"

namespace kz {

namespace {

struct Registration {
    DialogContext* context;
    WindowPtr window;
    ContextEventHandler handler;

    bool operator==(const Registration&) const = default;
};

std::vector<Registration> Registrations;

// The first match wins, so of two contexts on one window the newer gets the events. The pointer is
// good only until the list next changes.
const Registration* FindRegistration(const WindowRecord* window) {
    const auto found = std::ranges::find(Registrations, window, &Registration::window);
    return window != nullptr && found != Registrations.end() ? &*found : nullptr;
}

WindowPtr ClickedWindow(Point where) {
    const auto [part, window] = FindWindowAtPoint(where);
    if (part == WindowPart::SystemWindow) return nullptr;
    if (part != WindowPart::MenuBar) return window;
    // A click in the menu bar lies in no document, so it goes to the front document window,
    // provided that window may count as the front one.
    const WindowPtr front = FrontDocumentWindow();
    return IsWindowEligibleForFront(front) ? front : nullptr;
}

WindowPtr WindowOf(const EventRecord& event) {
    switch (event.what) {
        case EventKind::MouseDown: return ClickedWindow(event.where);
        case EventKind::KeyDown:
        case EventKind::AutoKey: return GetFrontNonFloatingWindow();
        case EventKind::Update:
        case EventKind::Activate:
        case EventKind::WindowActivation: return event.Window();
        default: return nullptr;
    }
}

}  // namespace

void RegisterEventContext(DialogContext* context, WindowRecord* window,
                          ContextEventHandler handler) {
    // Registering a context again replaces its entry and moves it to the front, so a context has
    // at most one.
    UnregisterEventContext(context);
    Registrations.insert(Registrations.begin(), {context, window, handler});
}

void UnregisterEventContext(DialogContext* context) {
    std::erase_if(Registrations,
                  [&](const Registration& entry) { return entry.context == context; });
}

DialogContext* FindEventContext(const WindowRecord* window) {
    const Registration* const entry = FindRegistration(window);
    return entry ? entry->context : nullptr;
}

void BroadcastIdleToContexts() {
    // A handler may close any dialog, so the walk is over a copy.
    for (const Registration& entry : std::vector(Registrations)) {
        // An earlier handler may have unregistered this entry. The list is checked before the
        // window is touched, because the window may be gone by then.
        if (std::ranges::count(Registrations, entry) == 0 || !entry.window->visible) continue;
        if (GetWindowProcess(entry.window) != CurrentProcessNumber) continue;
        EventRecord idle{.what = EventKind::Idle};
        entry.handler(entry.context, idle);
    }
}

bool DispatchEventToContexts(EventRecord& event) {
    if (event.what == EventKind::Null || event.what == EventKind::Idle) BroadcastIdleToContexts();
    const Registration* const entry = FindRegistration(WindowOf(event));
    if (entry == nullptr) return false;
    entry->handler(entry->context, event);
    return true;
}

}  // namespace kz
