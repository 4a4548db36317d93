#include "shell/win32/native_windows.h"

#include "editors/process_hooks.h"
#include "platform/desktop/virtual_key.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/windows.h"
#include "shell/win32/frame_area.h"

namespace kz {

bool IsWindowMinimised(WindowPtr window) {
    return win32::IsIconic(toolbox::GetNativeWindow(window));
}

void RestoreIfMinimised(WindowPtr window) {
    win32::Window* native = toolbox::GetNativeWindow(window);
    if (win32::IsIconic(native)) win32::ShowWindow(native, win32::ShowCommand::Restore);
}

void RestoredRectFromPlacement(WindowPtr window, Rect& rect) {
    win32::Window* native = toolbox::GetNativeWindow(window);
    if (native == nullptr) return;
    const win32::WindowPlacement placement = win32::GetWindowPlacement(native);
    if (placement.state == win32::WindowState::Normal) return;
    const Point current =
        win32::ScreenToClient(win32::GetParent(native), win32::GetWindowRect(native).TopLeft());
    const Rect& normal = placement.normalRect;
    const int top = rect.top + normal.top - current.v;
    const int left = rect.left + normal.left - current.h;
    const int toolBar = ToolBarWindow != nullptr ? kToolBarHeight : 0;
    rect = Rect(top - toolBar, left, top + normal.Height() - toolBar, left + normal.Width());
}

Rect GetWindowRestoredRect(WindowPtr window) {
    Rect rect = window->contentRegion.Bounds();
    RestoredRectFromPlacement(window, rect);
    return rect;
}

void ZoomNativeWindow(WindowPtr window, WindowPart part) {
    win32::Window* native = toolbox::GetNativeWindow(window);
    if (native == nullptr ||
        (win32::GetWindowLong(native, win32::WindowValue::Style) & win32::kMaximizeBoxStyle) == 0) {
        return;
    }
    const bool maximised = win32::IsZoomed(native);
    if (part == WindowPart::ZoomOut && !maximised) {
        win32::ShowWindow(native, win32::ShowCommand::Maximize);
    } else if (part != WindowPart::ZoomOut && maximised) {
        win32::ShowWindow(native, win32::ShowCommand::Restore);
    }
}

void StartWindowDrag(WindowPtr window) {
    toolbox::DragWindow(window, win32::GetCursorPos());
}

int GetMouseButtons() {
    return (win32::GetAsyncKeyState(VirtualKey::LeftButton) ? kPrimaryMouseButton : 0) +
           (win32::GetAsyncKeyState(VirtualKey::RightButton) ? kSecondaryMouseButton : 0);
}

bool GetCapsLockState() {
    return win32::GetKeyState(VirtualKey::CapsLock).toggled;
}

}  // namespace kz
