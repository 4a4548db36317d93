// Native windows: the frame, which is the host window; the client inside it; the layer's windows
// inside that; and plain child windows, which have a place and a procedure but no pixels.
//
// Screen coordinates start at the frame's top left corner, so they are the Toolbox's global ones.
// The frame's client area begins below the menu bar. Texts are in the Windows character set.
// A null or destroyed window makes a call do nothing and answer zero or empty.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/desktop/hit_area.h"
#include "platform/win32/messages.h"

namespace kz::win32 {

struct Menu;

// Style bits.
constexpr uint32_t kMaximizeBoxStyle = 0x00010000;
constexpr uint32_t kSizingFrameStyle = 0x00040000;
constexpr uint32_t kSystemMenuStyle = 0x00080000;
constexpr uint32_t kBorderStyle = 0x00800000;
constexpr uint32_t kCaptionStyle = 0x00C00000;
constexpr uint32_t kOverlappedWindowStyle = 0x00CF0000;
constexpr uint32_t kVisibleStyle = 0x10000000;
constexpr uint32_t kChildStyle = 0x40000000;
constexpr uint32_t kPopupStyle = 0x80000000;

// Registered from the start.
constexpr std::string_view kMdiClientClass = "mdiclient";

// False when the name is taken by another procedure.
bool RegisterClass(std::string_view name, WindowProcedure procedure);
// Whether a class of that name is registered.
bool GetClassInfo(std::string_view name);

struct WindowCreation {
    std::string_view className;
    std::string_view title;
    uint32_t style = 0;
    Rect rect;                 // in the parent's client area; of the frame only the size counts
    Window* parent = nullptr;  // null makes the frame, of which there is one
    Menu* menu = nullptr;      // the frame's
    int id = 0;
};

// Null for an unknown class or a second frame.
Window* CreateWindowEx(const WindowCreation& creation);
// With its children.
void DestroyWindow(Window* window);
bool IsWindow(const Window* window);

// The frame.
Window* GetForegroundWindow();

enum class Relative { Next, Previous, Owner, Child };
// Siblings run from front to back. No window has an owner.
Window* GetWindow(Window* window, Relative relative);
Window* GetParent(Window* window);
// The deepest visible window at a screen point.
Window* WindowFromPoint(Point point);

enum class WindowValue { Procedure, Style, Id, UserData };
intptr_t GetWindowLong(Window* window, WindowValue which);
// Answers the previous value.
intptr_t SetWindowLong(Window* window, WindowValue which, intptr_t value);
WindowProcedure SetWindowProcedure(Window* window, WindowProcedure procedure);

std::string GetWindowText(Window* window);
void SetWindowText(Window* window, std::string_view text);

// On the screen, frame included.
Rect GetWindowRect(Window* window);
// Its top left corner is (0, 0).
Rect GetClientRect(Window* window);
Point ClientToScreen(Window* window, Point point);
Point ScreenToClient(Window* window, Point point);
// What the host's screen leaves for the frame, where it lies on that screen: its corner is where
// the panels and task bars end.
Rect GetDesktopRect();
// The frame on the host's screen, as GetDesktopRect measures; the layer's own coordinates start
// at the frame's corner, so this is the one rectangle that says where the frame is. Empty without
// a display: a frame drawn only in memory is on no screen.
Rect GetFramePlacement();

// WindowPosition flags.
constexpr uint32_t kKeepSize = 0x1;
constexpr uint32_t kKeepPlace = 0x2;
constexpr uint32_t kKeepOrder = 0x4;

struct WindowPosition {
    Window* insertAfter = nullptr;  // null for the front
    Rect rect;                      // frame included, in the parent's client area
    uint32_t flags = 0;
};

// The window may change the request, in a PositionChanging message.
void SetWindowPos(Window* window, WindowPosition position);

// Showing the frame opens the host window, if there is a display. A minimised window is rolled up
// to its title bar. The frame's own state is the host's business, and is always Normal.
enum class ShowCommand { Hide, Show, Maximize, Minimize, Restore };
void ShowWindow(Window* window, ShowCommand command);
bool IsWindowVisible(Window* window);

enum class WindowState { Normal, Minimized, Maximized };
struct WindowPlacement {
    WindowState state = WindowState::Normal;
    Rect normalRect;  // as in WindowPosition
};
WindowPlacement GetWindowPlacement(Window* window);
bool IsIconic(Window* window);
bool IsZoomed(Window* window);

// Presents the screen.
void UpdateWindow(Window* window);

// Both answer the window that had it; null gives it up. Without a focus, keys go to the front
// highlighted window or else to the frame.
Window* SetCapture(Window* window);
Window* SetFocus(Window* window);
Window* GetCapture();
Window* GetFocus();

enum class SystemMetric {
    ScreenWidth,
    ScreenHeight,
    FullScreenWidth,
    FullScreenHeight,
    MenuBarHeight,
    CaptionHeight,
    BorderWidth,
    ScrollBarWidth,
    MenuRowHeight,
    MenuCheckWidth,
    DoubleClickDistance,
    SwapButton,  // 1 while the right button is the primary one
};
int GetSystemMetrics(SystemMetric metric);
// Makes the right button the primary one, or the left again; answers whether it was swapped.
bool SwapMouseButton(bool swap);

}  // namespace kz::win32
