// Following the mouse while it drags, sizes, closes or zooms a window. The loops do not yield.
#include <algorithm>
#include <array>
#include <utility>

#include "platform/desktop/paint.h"
#include "platform/desktop/theme.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/layer/internal.h"
#include "platform/win32/window_tree.h"

namespace kz {
namespace {

// Room for the boxes of the title bar.
constexpr Point kLeastContent{16, 64};

// Reports each global position up to the release. False when the user gives up with Escape, or the
// release cannot be waited for.
bool FollowMouse(const std::function<void(Point)>& moved) {
    // The button may have gone up before tracking began. That release is then the only position
    // reported.
    if (const std::optional<Point> release = TakeQueuedRelease()) {
        moved(*release);
        return true;
    }
    while (IsButtonDown()) {
        const std::optional<InputEvent> event = AwaitUserInput();
        if (!event || event->key == VirtualKey::Escape) return false;
        if (event->kind == InputKind::MouseMove) moved(MousePosition());
    }
    // The release itself is not passed on by the loop, so the final position is reported here.
    moved(MousePosition());
    return true;
}

// The lower bound is applied last and wins when the bounds cross: 5 pinned between 64 and 40 gives
// 64.
int Pin(int value, int lowest, int highest) {
    return std::max(std::min(value, highest), lowest);
}

// The bottom and right edges lie outside the rectangle, so one from 0 to 100 gives at most 99.
Point Pin(Point point, const Rect& rect) {
    return {Pin(point.v, rect.top, rect.bottom - 1), Pin(point.h, rect.left, rect.right - 1)};
}

// The window must be in the list, since the loop stops only on reaching it. Only windows in front
// of it are looked at.
bool LiesBehindDialogBox(WindowPtr window) {
    for (WindowPtr other = TbGetWindowList(); other != window; other = other->next) {
        const bool isDialog =
            other->definition == kDialogBoxWindow || other->definition == kMovableDialogWindow;
        if (isDialog && other->visible != 0) return true;
    }
    return false;
}

// Shows where a window would go.
class GhostOutline {
public:
    // Four thin overlay windows form the outline, so nothing is drawn into the windows beneath.
    // Each call replaces the strips of the one before.
    void Show(const Rect& r) {
        constexpr int kWidth = 2;
        const Rect sides[] = {{r.top, r.left, r.top + kWidth, r.right},
                              {r.bottom - kWidth, r.left, r.bottom, r.right},
                              {r.top, r.left, r.bottom, r.left + kWidth},
                              {r.top, r.right - kWidth, r.bottom, r.right}};
        for (size_t i = 0; i < sides_.size(); ++i) {
            DesktopWindow& side = sides_[i].emplace(FrameStyle{}, sides[i], StackLevel::Overlay);
            Painter(side.Pixels()).Fill(side.Pixels().bounds, theme::kAccent);
            // Shown only after the fill, so that a strip does not appear unpainted.
            side.SetVisible(true);
        }
    }

private:
    // Empty until the first Show. The strips go when the outline goes out of scope, so no path out
    // of the tracking has to remove them.
    std::array<std::optional<DesktopWindow>, 4> sides_;
};

// The caller's limits narrowed by those of the window's procedure, in the same arrangement.
Rect ContentLimits(WindowPtr window, const Rect& wanted) {
    // The rectangle holds sizes and not a place: top and left are the least height and width,
    // bottom and right the greatest. Native limits cover the whole frame, so its share is taken
    // off: a least height of 120 with 26 of frame leaves 94.
    const win32::SizeLimits native = win32::SizeLimitsOf(window->native);
    // The outline around empty content is as large as the frame alone.
    const Rect frame = window->native->onDesktop->Style().OutlineAround({});
    return {std::max<int>({wanted.top, native.minimum.v - frame.Height(), kLeastContent.v}),
            std::max<int>({wanted.left, native.minimum.h - frame.Width(), kLeastContent.h}),
            std::min<int>(wanted.bottom, native.maximum.v - frame.Height()),
            std::min<int>(wanted.right, native.maximum.h - frame.Width())};
}

// The edge opposite the pulled one stays put, even when the size reaches a limit. Pulling the left
// edge of 100 to 300 by 30 gives a width of 170 and a new left of 130.
Rect PullEdges(Rect rect, HitArea area, Point pull, const Rect& limits) {
    using enum HitArea;
    const auto width = [&](int change) {
        return Pin(rect.Width() + change, limits.left, limits.right);
    };
    const auto height = [&](int change) {
        return Pin(rect.Height() + change, limits.top, limits.bottom);
    };
    if (area == Left || area == TopLeft || area == BottomLeft) {
        rect.left = rect.right - width(-pull.h);
    } else if (area != Top && area != Bottom) {
        // Reached by areas other than the left and the plain top or bottom ones, so a hit that is
        // no edge at all pulls the right and bottom edges.
        rect.right = rect.left + width(pull.h);
    }
    if (area == Top || area == TopLeft || area == TopRight) {
        rect.top = rect.bottom - height(-pull.v);
    } else if (area != Left && area != Right) {
        rect.bottom = rect.top + height(pull.v);
    }
    return rect;
}

// The box lights up only while the mouse is over it. The result is true if the button was released
// there, so sliding off or pressing Escape cancels.
bool TrackTitleBox(WindowPtr window, HitArea box) {
    if (!TbIsWindow(window)) return false;
    DesktopWindow& shown = *window->native->onDesktop;
    bool inside = true;
    shown.SetHotBox(box);
    const bool released = FollowMouse([&](Point mouse) {
        inside = shown.HitTest(mouse) == box;
        shown.SetHotBox(inside ? box : HitArea::Nowhere);
    });
    shown.SetHotBox(HitArea::Nowhere);
    return released && inside;
}

}  // namespace

void TbDragWindow(WindowPtr window, Point start, const Rect& /*limits*/) {
    if (!TbIsWindow(window)) return;
    // Holding the Command key drags a window without bringing it forward, and so does a visible
    // dialog box in front of it.
    if (!TbGetKeys().IsDown(kCommandKeyCode) && TbIsWindow(window) &&
        !LiesBehindDialogBox(window)) {
        TbSelectWindow(window);
    }
    // Selecting runs through a trap and may have closed the window.
    if (!TbIsWindow(window)) return;
    if (win32::IsIconic(window->native)) {
        win32::ShowWindow(window->native, win32::ShowCommand::Restore);
    }

    // Read after the restore above, so it is the place of the open window and not of the icon.
    const Point origin = TbGetWindowBounds(window).TopLeft();
    const Rect desktop = TbGetGrayRgn().Bounds();
    // The highest place for the content that still leaves the title bar below the menu bar.
    const int highest = desktop.top + window->native->onDesktop->Style().TitleBarHeight();
    const bool released = FollowMouse([&](Point mouse) {
        const Point place = origin + Pin(mouse, desktop) - start;
        // With a highest place of 42, a window that began at 100 stops at 42. One that began at 35
        // may return to 35 but go no higher.
        TbMoveWindow(window, place.h, std::max<int>(place.v, std::min<int>(highest, origin.v)),
                     false);
    });
    if (!released) TbMoveWindow(window, origin.h, origin.v, false);
}

// Moves the window's corner if needed, but only returns the new size, height first, for the caller
// to apply. A zero point means no change.
Point TbGrowWindow(WindowPtr window, Point start, const Rect& limits) {
    if (!TbIsWindow(window)) return {};
    const Rect before = TbGetWindowBounds(window);
    // For this click no mouse is followed, and the size the window already has is the answer.
    if (start == kResizedWindowClick) return {before.Height(), before.Width()};

    const auto area = static_cast<HitArea>(
        win32::SendMessage(window->native, win32::Message::HitTest, 0, win32::PackPoint(start)));
    const Rect allowed = ContentLimits(window, limits);
    const Rect desktop = TbGetGrayRgn().Bounds();
    Rect after = before;
    GhostOutline ghost;
    const bool released = FollowMouse([&](Point mouse) {
        // Back at the starting point the old bounds are used as they were, so a click without
        // movement cannot change the size by applying the limits.
        after =
            mouse == start ? before : PullEdges(before, area, Pin(mouse, desktop) - start, allowed);
        ghost.Show(window->native->onDesktop->Style().OutlineAround(after));
    });
    if (!released || after == before) return {};
    // Pulling the top or left edge shifts the corner, which the returned size cannot express.
    TbMoveWindow(window, after.left, after.top, false);
    return {after.Height(), after.Width()};
}

bool TbTrackGoAway(WindowPtr window, Point /*start*/) {
    return TrackTitleBox(window, HitArea::CloseBox);
}

bool TbTrackBox(WindowPtr window, Point /*start*/, WindowPart /*part*/) {
    return TrackTitleBox(window, HitArea::ZoomBox);
}

// Works in the current port's local coordinates and returns the offset from the start, or
// kDragCancelled.
Point TbDragGrayRgn(const Region& region, Point start, const Rect& limits, const Rect& slop,
                    DragAxis axis) {
    const ScopedPen pen;
    // Painting the same shape twice in this mode restores what was beneath, so the outline needs
    // no saved background.
    TbPenMode(TransferMode::PatternXor);
    TbPenPat(kGrayPattern);
    // The region less itself drawn in by one pixel leaves a thin border.
    const Region outline = region - region.Inset(1, 1);
    // The last offset painted, with kDragCancelled meaning that no outline is on the screen.
    Point shownAt = kDragCancelled;
    const auto moveOutline = [&](Point offset) {
        if (offset == shownAt) return;
        // The first pass paints over the old outline and so erases it, and the second draws the
        // new one. The exchange records the new offset on the way.
        for (const Point at : {std::exchange(shownAt, offset), offset}) {
            if (at != kDragCancelled) TbPaintRgn(outline.Moved(at.h, at.v));
        }
    };

    moveOutline({});
    const bool released = FollowMouse([&](Point global) {
        const Point mouse = TbGlobalToLocal(global);
        Point offset = Pin(mouse, limits) - start;
        if (axis == DragAxis::Horizontal) offset.v = 0;
        if (axis == DragAxis::Vertical) offset.h = 0;
        // Outside the slop the outline vanishes, and a release there counts as cancelled. It
        // returns when the mouse does.
        moveOutline(slop.Contains(mouse) ? offset : kDragCancelled);
    });
    // Must be read before the erasing call below, which resets shownAt.
    const Point result = released ? shownAt : kDragCancelled;
    moveOutline(kDragCancelled);
    return result;
}

}  // namespace kz
