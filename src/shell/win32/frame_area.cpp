#include "shell/win32/frame_area.h"

#include "editors/process_hooks.h"
#include "foundation/text/characters.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/win32/menus.h"
#include "platform/win32/windows.h"
#include "shell/startup/frame.h"
#include "shell/win32/windows_text.h"

namespace kz {
namespace {

// The desktop's strip for the menu bar, above the frame's client area.
constexpr int kMenuBarStrip = 20;
constexpr size_t kLongestFrameTitle = 63;

struct HiddenFrameMenu {
    win32::Menu* menu = nullptr;
    bool hidden = false;
};
HiddenFrameMenu FrameMenu;

// The host window is the frame, whether or not start-up has made it yet.
win32::Window* Frame() {
    return win32::GetForegroundWindow();
}

win32::Menu* LastMenu() {
    win32::Menu* bar = win32::GetMenu(Frame());
    const int count = win32::GetMenuItemCount(bar);
    return count > 0 ? win32::GetSubMenu(bar, count - 1) : nullptr;
}

}  // namespace

Rect GetFrameContentRect() {
    win32::Window* frame = Frame();
    if (!win32::IsWindow(frame)) return ScreenSurface().bounds;
    Point size = win32::GetClientRect(frame).BottomRight();
    if (win32::IsIconic(frame)) {
        // What the frame will have once it is restored.
        const Rect normal = win32::GetWindowPlacement(frame).normalRect;
        size = {static_cast<int16_t>(normal.Height()), static_cast<int16_t>(normal.Width())};
    }
    const int top = ToolBarWindow != nullptr ? kToolBarHeight : 0;
    return {top, 0, size.v + kMenuBarStrip, size.h};
}

int GetFullScreenWidth() {
    return win32::GetSystemMetrics(win32::SystemMetric::FullScreenWidth);
}

int GetFullScreenHeight() {
    return win32::GetSystemMetrics(win32::SystemMetric::FullScreenHeight);
}

int GetSystemMenuHeight() {
    return win32::GetSystemMetrics(win32::SystemMetric::MenuBarHeight);
}

void SetFrameTitle(PStringView title) {
    const std::string text = TwoByteScript ? std::string(title) : PStrToWinCStr(title);
    win32::SetWindowText(Frame(), TwoByteScript ? text : text.substr(0, kLongestFrameTitle));
}

void PlaceMDIClientBelow(int top) {
    if (!win32::IsWindow(MdiClientWindow)) return;
    const Rect normal = win32::GetWindowPlacement(MdiClientWindow).normalRect;
    win32::SetWindowPos(MdiClientWindow,
                        {.rect = Rect(normal.top + top, normal.left, normal.bottom, normal.right),
                         .flags = win32::kKeepOrder});
}

void HideFrameMenu() {
    if (FrameMenu.hidden) return;
    FrameMenu = {.menu = win32::GetMenu(Frame()), .hidden = true};
    win32::SetMenu(Frame(), nullptr);
}

void ShowFrameMenu() {
    if (!FrameMenu.hidden) return;
    win32::SetMenu(Frame(), FrameMenu.menu);
    FrameMenu = {};
}

int CountLastMenuItems() {
    return win32::GetMenuItemCount(LastMenu());
}

void InsertLastMenuItem(int afterItem, PStringView text, uint16_t command) {
    win32::Menu* menu = LastMenu();
    if (menu == nullptr) return;
    win32::InsertMenuItem(menu, afterItem, {.text = PStrToWinCStr(text), .id = command});
    win32::DrawMenuBar();
}

void DeleteLastMenuItem(int item) {
    if (win32::Menu* menu = LastMenu()) win32::DeleteMenu(menu, item - 1);
}

}  // namespace kz
