// A window's place and size, and the parts of it that need drawing.
#include <utility>

#include "platform/desktop/paint.h"
#include "platform/desktop/theme.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/layer/internal.h"
#include "platform/win32/window_tree.h"

namespace kz {
namespace {

// Callers name areas in the port's local coordinates, while updateRegion and contentRegion are
// kept in global ones, so a local region passes through here before it is combined with them.
// BeginUpdateItself applies the same offset with its signs reversed.
Region ToGlobal(WindowPtr window, const Region& local) {
    const Point offset = GlobalOffset(*window);
    return local.Moved(offset.h, offset.v);
}

// A hidden window gets an empty region, so drawing that is clipped to visibleRegion, as in
// TbDrawGrowIcon, leaves no mark.
Region WholePort(WindowPtr window) {
    return window->visible != 0 ? window->portRect : Rect{};
}

// Moving and sizing both end here. The caller must have checked the window with TbIsWindow,
// because the native window is used without a test.
void SetContent(WindowPtr window, const Rect& content) {
    if (content == TbGetWindowBounds(window)) return;
    // A maximized window that is given another place counts as normal from then on, so PartOf will
    // report its zoom box as ZoomOut again.
    if (win32::IsZoomed(window->native)) window->native->state = win32::WindowState::Normal;
    window->native->onDesktop->SetContent(content);
    // Has to come after the desktop window has changed, since the record's fields are read back
    // from it.
    SyncWindowGeometry(window);
}

// The region is local to the current port. Nothing happens when that port is not a listed window.
void InvalRgnItself(const Region& region) {
    const WindowPtr window = TbWindowFromPort(TbGetPort());
    if (window != nullptr) InvalidateGlobal(window, ToGlobal(window, region));
}

void InvalRectItself(const Rect& rect) {
    InvalRgnItself(rect);
}

// Turns the pending update region into the visible region, so drawing until EndUpdateItself is
// confined to what needs it.
void BeginUpdateItself(WindowPtr window) {
    if (!TbIsWindow(window)) return;
    const Point offset = GlobalOffset(*window);
    // The exchange leaves updateRegion empty, which is what stops FirstNeedingUpdate from finding
    // this window again. With an offset of 40 down and 100 across, a global rectangle at top 50,
    // left 120 becomes top 10, left 20.
    window->visibleRegion = std::exchange(window->updateRegion, {}).Moved(-offset.h, -offset.v);
    window->paintPending = false;
}

// Only the visible region is restored. Whatever was invalidated since BeginUpdateItself stays in
// updateRegion for the next update.
void EndUpdateItself(WindowPtr window) {
    if (TbIsWindow(window)) window->visibleRegion = WholePort(window);
}

void DrawBackdrop(WindowPtr window) {
    const ScopedPort port(window);
    BeginUpdateItself(window);
    TbDrawPicture(window->backdrop, PictureFrame(window->backdrop));
    EndUpdateItself(window);
}

// A window parked off the screen keeps its update for when it comes back.
WindowPtr FirstNeedingUpdate(Updates which) {
    // The list runs from front to back, so the frontmost window in need is served first.
    for (WindowPtr window = TbGetWindowList(); window != nullptr; window = window->next) {
        // A fresh update is one invalidated since paintPending was last cleared, by
        // BeginUpdateItself or by NextUpdateEvent.
        if (which == Updates::Fresh && !window->paintPending) continue;
        if (window->updateRegion.IsEmpty()) continue;
        if (window->contentRegion.Intersects(ScreenSurface().bounds)) return window;
    }
    return nullptr;
}

}  // namespace

// The public functions below call through these objects instead of calling the Itself functions
// directly. As constinit objects they are ready before any dynamic initializer runs.
constinit Trap<decltype(TbInvalRect)> InvalRectTrap(InvalRectItself);
constinit Trap<decltype(TbInvalRgn)> InvalRgnTrap(InvalRgnItself);
constinit Trap<decltype(TbBeginUpdate)> BeginUpdateTrap(BeginUpdateItself);
constinit Trap<decltype(TbEndUpdate)> EndUpdateTrap(EndUpdateItself);

// Brings the record into line with the desktop window, which decides place, size, visibility and
// pixels. Anything that changes the native side must call this before the record's regions are
// used.
void SyncWindowGeometry(WindowPtr window) {
    const DesktopWindow& shown = *window->native->onDesktop;
    const Rect& content = shown.Content();
    // Measured before surfacePosition is overwritten below. A window going from top 50, left 100
    // to top 60, left 130 gives 10 down and 30 across, and its pending update region shifts by as
    // much.
    const Point moved = content.TopLeft() - window->surfacePosition;
    const bool visibilityChanged = shown.IsVisible() != (window->visible != 0);
    if (visibilityChanged) window->visible = shown.IsVisible();

    // The port keeps its own origin and takes only its size from the content. An origin of top 10,
    // left 20 with content 200 high and 300 wide gives 10, 20, 210, 320.
    const Rect portRect(window->portRect.top, window->portRect.left,
                        window->portRect.top + content.Height(),
                        window->portRect.left + content.Width());
    // A plain move skips this block, so a visible region narrowed by BeginUpdateItself survives
    // it. Comparing the pixel pointers catches a replaced buffer even when the size is the same.
    if (window->surface.pixels != shown.Pixels().pixels || portRect != window->portRect ||
        visibilityChanged) {
        SetPortSurface(*window, shown.Pixels());
        window->portRect = portRect;
        window->visibleRegion = WholePort(window);
    }
    window->surfacePosition = content.TopLeft();
    window->contentRegion = content;
    window->structureRegion = shown.Style().OutlineAround(content);
    // The pending area travels with the window and is cut to the new content. Hiding the window
    // drops it altogether.
    window->updateRegion =
        window->updateRegion.Moved(moved.h, moved.v) & (shown.IsVisible() ? content : Rect{});

    // Must stay last: InvalidateGlobal looks at visible and contentRegion, which are set above.
    // The fill gives the window its background until the program draws.
    if (visibilityChanged && shown.IsVisible()) {
        Painter(shown.Pixels()).Fill(shown.Pixels().bounds, window->backColor.Packed());
        InvalidateGlobal(window, content);
    }
}

Rect TbGetWindowBounds(WindowPtr window) {
    return TbIsWindow(window) ? window->native->onDesktop->Content() : Rect{};
}

void TbMoveWindow(WindowPtr window, int left, int top, bool select) {
    if (!TbIsWindow(window)) return;
    const Rect content = TbGetWindowBounds(window);
    SetContent(window, content.Moved(left - content.left, top - content.top));
    if (select) TbSelectWindow(window);
}

// Negative sizes and a size of zero both ways are ignored, but a single zero is accepted.
void TbSizeWindow(WindowPtr window, int width, int height, bool invalidateNewArea) {
    if (!TbIsWindow(window) || width < 0 || height < 0 || (width == 0 && height == 0)) return;
    const Rect before = TbGetWindowBounds(window);
    // The sums are made in 64 bits, so a huge height or width cannot overflow before ClampedRect
    // sees it.
    SetContent(window, ClampedRect(before.top, before.left, int64_t{before.top} + height,
                                   int64_t{before.left} + width));
    // Only what the old bounds did not cover is invalidated: widening from 100 to 120 marks a
    // strip 20 wide, and shrinking marks nothing.
    if (invalidateNewArea) InvalidateGlobal(window, window->contentRegion - before);
}

// Any part other than ZoomOut restores the normal state. The whole content is invalidated, even if
// its size did not change.
void TbZoomWindow(WindowPtr window, WindowPart part, bool select) {
    if (!TbIsWindow(window)) return;
    win32::SetWindowState(window->native, part == WindowPart::ZoomOut
                                              ? win32::WindowState::Maximized
                                              : win32::WindowState::Normal);
    SyncWindowGeometry(window);
    InvalidateGlobal(window, window->contentRegion);
    if (select) TbSelectWindow(window);
}

// Width comes first among the parameters, but the stored pair has the height first.
void TbPositionNativeWindow(WindowPtr window, int minimumWidth, int minimumHeight) {
    if (TbIsWindow(window)) window->minimumSize = {minimumHeight, minimumWidth};
}

Point TbLocalToScreen(Point local) {
    return TbLocalToGlobal(local);
}

// Returns one shared region that is rebuilt on each call, so a caller's changes to it last only
// until the next call.
Region& TbGetGrayRgn() {
    static Region desktop;
    const Rect& screen = ScreenSurface().bounds;
    return desktop = Rect(theme::kMenuBarHeight, screen.left, screen.bottom, screen.right);
}

// The region is in global coordinates and the window must be valid. The cut to contentRegion keeps
// areas outside the window from ever causing an update.
void InvalidateGlobal(WindowPtr window, const Region& region) {
    if (window->visible == 0) return;
    window->updateRegion |= region & window->contentRegion;
    window->paintPending = true;
}

void TbInvalRect(const Rect& rect) {
    InvalRectTrap(rect);
}

void TbInvalRgn(const Region& region) {
    InvalRgnTrap(region);
}

void TbValidRect(const Rect& rect) {
    TbValidRgn(rect);
}

// Takes the area out of the pending update but leaves paintPending alone. FirstNeedingUpdate skips
// the window anyway once its region is empty.
void TbValidRgn(const Region& region) {
    const WindowPtr window = TbWindowFromPort(TbGetPort());
    if (window != nullptr) window->updateRegion -= ToGlobal(window, region);
}

void TbBeginUpdate(WindowPtr window) {
    BeginUpdateTrap(window);
}

void TbEndUpdate(WindowPtr window) {
    EndUpdateTrap(window);
}

// A window with a picture is redrawn by NextUpdateEvent itself and yields no update events.
void TbSetWindowPic(WindowPtr window, Handle picture) {
    if (TbIsWindow(window)) window->backdrop = picture;
}

void TbDrawGrowIcon(WindowPtr window) {
    if (!TbIsWindow(window) || !window->native->onDesktop->Style().sizable) return;
    window->native->onDesktop->ShowGrowBox();

    const Point corner = window->portRect.BottomRight();
    const Painter painter(window->surface, window->visibleRegion & window->clip);
    painter.Fill(
        {corner.v - theme::kGrowBoxSide, corner.h - theme::kGrowBoxSide, corner.v, corner.h},
        theme::kInactiveTitleBar);
    // Each stroke is a diagonal given as offsets from the bottom right corner. The first joins
    // (-6.5, -2.5) to (-2.5, -6.5), and the second runs parallel to it, longer and farther in.
    for (const float reach : {-6.5f, -11.5f}) {
        painter.Stroke(corner, {{reach, -2.5f}, {-2.5f, reach}}, 1.1f, theme::kDisabledText);
    }
}

// The event is not stored anywhere: it is made anew from the update regions, so a window is
// reported until its region is emptied. Taking an event clears paintPending, which keeps a request
// for fresh updates from returning it again.
std::optional<EventRecord> NextUpdateEvent(Updates which, Removal removal) {
    while (const WindowPtr window = FirstNeedingUpdate(which)) {
        if (window->backdrop != nullptr) {
            // This empties the window's update region, so the loop moves on to another window.
            DrawBackdrop(window);
            continue;
        }
        // The window's procedure may have it drawn on the spot, and anything may happen meanwhile.
        if (removal == Removal::Take && std::exchange(window->paintPending, false)) {
            win32::SendMessage(window->native, win32::Message::Paint);
            // The message may have closed the window or drawn all of it. In either case there is
            // nothing to report, and the search starts over from the front.
            if (!TbIsWindow(window) || window->updateRegion.IsEmpty()) continue;
        }
        EventRecord event = MakeEvent(EventKind::Update);
        event.SetWindow(window);
        return event;
    }
    return std::nullopt;
}

}  // namespace kz
