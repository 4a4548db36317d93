/*
 * Wraps the toolbox's window, mouse and key calls, and makes the choices that need more than one
 * call: which document window is in front, whether a window is covered at the mouse, and where a
 * new window goes by default. Windows are linked from front to back through `next`, and the
 * searches here depend on that order.
 */
#include "foundation/window/windows.h"

#include "api/listed_windows.h"
#include "forms/front_window.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/events.h"
#include "shell/processes/events/floating_filter.h"
#include "shell/processes/windows/window_registry.h"
#include "shell/win32/frame_area.h"

namespace kz {

namespace {

// Starts from the window under the mouse and looks for `window` further back. The answer is false
// when `window` is itself under the mouse, or when no window is.
bool IsCoveredAtMouse(WindowPtr window) {
    const WindowPtr underMouse = toolbox::FindWindow(toolbox::GetGlobalMouse()).window;
    if (underMouse == nullptr) return false;
    for (WindowPtr behind = underMouse->next; behind != nullptr; behind = behind->next) {
        if (behind == window) return true;
    }
    return false;
}

}  // namespace

void ActivateWindow(WindowPtr window) {
    toolbox::SelectWindow(window);
}

void SetWindowTitleWhenDifferent(WindowPtr window, PStringView title) {
    if (toolbox::GetWindowTitle(window).View() != title) toolbox::SetWindowTitle(window, title);
}

bool TrackZoomBoxIfEnabled(WindowPtr window, Point start, WindowPart part) {
    return !ZoomTrackingEnabled || toolbox::TrackZoomBox(window, start, part);
}

void EnableTextAutoScroll(TextEditHandle text) {
    if (ZoomTrackingEnabled) toolbox::TextEditAutoView(true, text);
}

bool IsMouseStillDown() {
    return toolbox::StillDown();
}

bool IsShiftKeyDown() {
    return toolbox::GetKeys().IsDown(kShiftKeyCode);
}

bool IsOptionKeyDown() {
    return toolbox::GetKeys().IsDown(kOptionKeyCode);
}

bool IsControlClick(const EventRecord& event) {
    return event.what == EventKind::MouseDown && (event.modifiers & kControlKey) != 0;
}

void SetCursorUnlessCovered(const Cursor& cursor, WindowPtr window) {
    if (window == nullptr || !IsCoveredAtMouse(window)) toolbox::SetCursor(cursor);
}

WindowPtr FrontDocumentWindow() {
    const WindowPtr front = toolbox::FrontWindow();
    for (WindowPtr window = front; window != nullptr; window = window->next) {
        if (window->visible && window->kind != kToolWindowKind) return window;
    }
    // Reached when there is no visible window of another kind, so callers can get a tool window, a
    // hidden one or null.
    return front;
}

bool IsWindowEligibleForFront(WindowPtr window) {
    const SchedulerWindowEntry* const entry = FindSchedulerWindow(window);
    if (entry == nullptr || entry->layer == WindowLayer::Tool) return false;
    // The form's answer, when it has one, overrides the scheduler entry's flag. It cannot admit a
    // tool window or one without an entry, which are refused above.
    return FormAllowsFront(window).value_or(entry->activatable);
}

void* GetFrontFormTarget() {
    WindowPtr window = toolbox::FrontWindow();
    while (window != nullptr && IsFloatingFilterWindow(window)) window = window->next;
    return window ? ListedWindowTarget(window) : nullptr;
}

void GetDefaultWindowRect(Rect& rect, const WindowPlacement& placement) {
    const Rect frame = GetFrameContentRect();
    const int belowMenus = frame.top + GetDesktopMenuBarHeight();
    const Rect& bounds = placement.bounds;
    switch (placement.mode) {
        // The margins leave room for the window's own border and shadow.
        case WindowPlacement::Mode::FillWithTitle:
            // In a frame from 0, 0 to 600 down and 800 across, with a title bar of 20, the menu
            // bar ends at 20 and the result is top 42, left 3, bottom 596, right 795.
            rect = {belowMenus + GetTitleBarHeight() + 2, frame.left + 3, frame.bottom - 4,
                    frame.right - 5};
            break;
        case WindowPlacement::Mode::FillFrame:
            rect = Rect(belowMenus, frame.left, frame.bottom, frame.right).Inset(1, 1);
            break;
        case WindowPlacement::Mode::Fixed: rect = bounds; break;
        case WindowPlacement::Mode::Centred:
            // Moves the bounds by half of the spare room: 500 wide in a frame of 800 moves 150 to
            // the right. Bounds larger than the frame move left or up.
            rect = bounds.Moved((frame.Width() - bounds.Width()) / 2,
                                (frame.Height() - bounds.Height()) / 2);
            break;
    }
}

}  // namespace kz
