// Where native windows are, how large, and whether they show.
#include <algorithm>
#include <utility>

#include "platform/desktop/theme.h"
#include "platform/host/display.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/win32/menus.h"
#include "platform/win32/window_tree.h"

namespace kz::win32 {
namespace {

// Works out where windows lie and moves, sizes and shows them. The frame fills the Toolbox screen,
// plain children are placed by `rect` in their parent's client area, and the layer's windows keep
// their content, on the screen, in a DesktopWindow. ClientRectOnScreen is the base of the
// conversions between these. For a layer window, a change measures the client area first, alters
// it, then hands the old one to AnnounceChange, which sends Move and Size only for what differs.
// Procedures run during these calls and may destroy windows, hence the repeated IsWindow tests.
constexpr int kDoubleClickDistance = 4;

// Points are vertical first: a rectangle 40 high and 100 wide gives v 40, h 100.
Point SizeOf(const Rect& rect) {
    return {rect.Height(), rect.Width()};
}

Rect RectAt(Point topLeft, Point size) {
    return {topLeft.v, topLeft.h, topLeft.v + size.v, topLeft.h + size.h};
}

// The frame's parent is null, for which ClientRectOnScreen answers an empty rectangle, so its
// result stays in screen coordinates.
Rect InParent(Window* window, const Rect& onScreen) {
    return RectAt(ScreenToClient(window->parent, onScreen.TopLeft()), SizeOf(onScreen));
}

// The outline, not the content, is fitted to the parent's client area, each side cut to the
// maximum the procedure answers: in a room 400 high and 600 wide with a maximum of 1000 by 500,
// the outline is 400 by 500.
Rect MaximizedContent(Window* window) {
    const Rect room = ClientRectOnScreen(window->parent);
    const Point most = SizeLimitsOf(window).maximum;
    const Point size(std::min<int>(room.Height(), most.v), std::min<int>(room.Width(), most.h));
    return window->onDesktop->Style().ContentWithin(RectAt(room.TopLeft(), size));
}

// Tells the layer, then the window's procedure.
void AnnounceChange(Window* window, const Rect& clientBefore) {
    if (window->changed != nullptr) window->changed(window);
    // Measured after the layer's hook, so a place or size that the hook corrects is what gets
    // announced.
    const Rect client = ClientRectOnScreen(window);
    if (client.TopLeft() != clientBefore.TopLeft()) {
        SendMessage(window, Message::Move, 0, PackPoint(InParent(window, client).TopLeft()));
    }
    if (SizeOf(client) != SizeOf(clientBefore)) {
        SendMessage(window, Message::Size, 0, PackPoint(SizeOf(client)));
    }
}

void MoveInParent(Window* window, const Rect& rect) {
    if (!window->onDesktop) {
        window->rect = rect;
        // A copy, since ShowWindow sends messages whose handlers may alter the list. Maximizing
        // again fits each maximized child to the new room.
        for (Window* child : std::vector(window->children)) {
            if (IsZoomed(child)) ShowWindow(child, ShowCommand::Maximize);
        }
        return;
    }
    const Rect outline = RectAt(ClientToScreen(window->parent, rect.TopLeft()), SizeOf(rect));
    window->onDesktop->SetContent(window->onDesktop->Style().ContentWithin(outline));
    // The window now has a place of its own; left Maximized, its next state change would put it
    // back at normalContent.
    if (IsZoomed(window)) window->state = WindowState::Normal;
}

// A frame made without a place opens at the corner of the desktop, clear of the host's panels.
Point FramePlace(const Window* frame) {
    return frame->rect.IsEmpty() ? GetDesktopRect().TopLeft() : frame->rect.TopLeft();
}

void ShowFrame(Window* frame) {
    const std::string title = MacRomanToUtf8(WindowsToMacText(frame->text));
    host::OpenDisplay(title, SizeOf(ScreenSurface().bounds), FramePlace(frame));
    host::Present(ScreenSurface(), ScreenSurface().bounds);
    SendMessage(frame, Message::ActivateApplication, 1);
}

}  // namespace

Rect ClientRectOnScreen(Window* window) {
    if (!IsWindow(window)) return {};
    if (window->onDesktop) return window->onDesktop->Content();
    // Recursion through ClientToScreen adds up the origins of plain children until it meets a
    // layer window or the frame: a child at v 10, h 20 in content at v 100, h 50 lies at v 110, h
    // 70.
    if (window->parent != nullptr) {
        return RectAt(ClientToScreen(window->parent, window->rect.TopLeft()), SizeOf(window->rect));
    }
    Rect client = ScreenSurface().bounds;
    client.top = theme::kMenuBarHeight;
    return client;
}

Rect GetWindowRect(Window* window) {
    if (!IsWindow(window)) return {};
    if (window->onDesktop) {
        return window->onDesktop->Style().OutlineAround(window->onDesktop->Content());
    }
    return window->parent != nullptr ? ClientRectOnScreen(window) : ScreenSurface().bounds;
}

Rect GetClientRect(Window* window) {
    return RectAt({}, SizeOf(ClientRectOnScreen(window)));
}

Point ClientToScreen(Window* window, Point point) {
    return point + ClientRectOnScreen(window).TopLeft();
}

Point ScreenToClient(Window* window, Point point) {
    return point - ClientRectOnScreen(window).TopLeft();
}

Rect GetDesktopRect() {
    return host::UsableDisplayBounds().value_or(RectAt({}, SizeOf(ScreenSurface().bounds)));
}

Rect GetFramePlacement() {
    const Window* frame = GetForegroundWindow();
    if (frame == nullptr || !host::HasDisplay()) return {};
    return RectAt(host::DisplayPlace().value_or(FramePlace(frame)), SizeOf(ScreenSurface().bounds));
}

SizeLimits SizeLimitsOf(Window* window) {
    SizeLimits limits;
    SendMessage(window, Message::GetSizeLimits, 0, reinterpret_cast<intptr_t>(&limits));
    return limits;
}

void FrameWasResized(Point size) {
    // An unchanged size stops here, so a resize reported twice sends Size once.
    if (size == SizeOf(ScreenSurface().bounds) || !ResizeScreen(size.h, size.v)) return;
    DrawMenuBar();
    Window* frame = GetForegroundWindow();
    SendMessage(frame, Message::Size, 0, PackPoint(SizeOf(GetClientRect(frame))));
}

void SetWindowPos(Window* window, WindowPosition position) {
    if (!IsWindow(window)) return;
    const Rect before = InParent(window, GetWindowRect(window));
    // Evaluated anew at each use, as the PositionChanging handler may change both rectangle and
    // flags. With kKeepPlace, a window at 10, 10 asked for a 50 by 80 rectangle elsewhere stays at
    // 10, 10 and takes the size.
    const auto wantedRect = [&] {
        return RectAt(((position.flags & kKeepPlace) != 0 ? before : position.rect).TopLeft(),
                      SizeOf((position.flags & kKeepSize) != 0 ? before : position.rect));
    };
    position.rect = wantedRect();
    SendMessage(window, Message::PositionChanging, 0, reinterpret_cast<intptr_t>(&position));
    if (!IsWindow(window)) return;

    // Only the size counts for the frame; the place and order asked for are ignored.
    if (window == GetForegroundWindow()) {
        host::ResizeDisplay(SizeOf(wantedRect()));
        return FrameWasResized(SizeOf(wantedRect()));
    }
    const Rect clientBefore = ClientRectOnScreen(window);
    if ((position.flags & kKeepOrder) == 0) PlaceBehind(window, position.insertAfter);
    if (wantedRect() != before) MoveInParent(window, wantedRect());
    if (IsWindow(window)) AnnounceChange(window, clientBefore);
}

void SetWindowState(Window* window, WindowState state) {
    DesktopWindow& shown = *window->onDesktop;
    // Saved only from Normal, so going from maximized to minimized and then to normal still finds
    // the original content.
    if (window->state == WindowState::Normal) window->normalContent = shown.Content();
    // Undone before the new state applies, so a window that leaves Maximized has its old content
    // again.
    if (window->state == WindowState::Maximized) shown.SetContent(window->normalContent);
    window->state = state;
    shown.SetRolledUp(state == WindowState::Minimized);
    if (state == WindowState::Maximized) shown.SetContent(MaximizedContent(window));
}

void ShowWindow(Window* window, ShowCommand command) {
    if (!IsWindow(window)) return;
    const bool show = command != ShowCommand::Hide;
    if (!window->onDesktop) {
        const bool wasVisible = IsWindowVisible(window);
        // Plain children and the frame have only this bit: Maximize and Minimize merely show them,
        // and no Move or Size is sent.
        window->style = show ? window->style | kVisibleStyle : window->style & ~kVisibleStyle;
        // Only the step from hidden to shown opens the display; showing a visible frame again does
        // nothing more.
        if (show && !wasVisible && window == GetForegroundWindow()) ShowFrame(window);
        return;
    }
    const Rect clientBefore = ClientRectOnScreen(window);
    window->onDesktop->SetVisible(show);
    if (command == ShowCommand::Maximize) SetWindowState(window, WindowState::Maximized);
    if (command == ShowCommand::Minimize) SetWindowState(window, WindowState::Minimized);
    if (command == ShowCommand::Restore) SetWindowState(window, WindowState::Normal);
    AnnounceChange(window, clientBefore);
}

bool IsWindowVisible(Window* window) {
    if (!IsWindow(window)) return false;
    return window->onDesktop ? window->onDesktop->IsVisible()
                             : (window->style & kVisibleStyle) != 0;
}

WindowPlacement GetWindowPlacement(Window* window) {
    if (!IsWindow(window)) return {};
    // A maximized window reports the outline it would return to. ShowWindow lets only layer
    // windows become maximized, so onDesktop is set here.
    const Rect normal = IsZoomed(window)
                            ? window->onDesktop->Style().OutlineAround(window->normalContent)
                            : GetWindowRect(window);
    return {window->state, InParent(window, normal)};
}

bool IsIconic(Window* window) {
    return IsWindow(window) && window->state == WindowState::Minimized;
}

bool IsZoomed(Window* window) {
    return IsWindow(window) && window->state == WindowState::Maximized;
}

namespace {
bool ButtonsSwapped = false;
}  // namespace

bool SwapMouseButton(bool swap) {
    return std::exchange(ButtonsSwapped, swap);
}

int GetSystemMetrics(SystemMetric metric) {
    const Rect& screen = ScreenSurface().bounds;
    switch (metric) {
        case SystemMetric::ScreenWidth:
        case SystemMetric::FullScreenWidth: return screen.Width();
        case SystemMetric::ScreenHeight: return screen.Height();
        case SystemMetric::FullScreenHeight: return screen.Height() - theme::kMenuBarHeight;
        case SystemMetric::MenuBarHeight: return theme::kMenuBarHeight;
        case SystemMetric::CaptionHeight: return theme::kTitleBarHeight;
        case SystemMetric::BorderWidth: return theme::kBorderWidth;
        case SystemMetric::ScrollBarWidth: return theme::kGrowBoxSide + theme::kBorderWidth;
        case SystemMetric::MenuRowHeight: return theme::kMenuRowHeight;
        case SystemMetric::MenuCheckWidth: return theme::kMenuMarkColumn;
        case SystemMetric::DoubleClickDistance: return kDoubleClickDistance;
        case SystemMetric::SwapButton: return ButtonsSwapped ? 1 : 0;
    }
    return 0;
}

}  // namespace kz::win32
