// Finding the control under the mouse, and following the mouse while it presses one.
//
// The loops poll the button through the replaceable calls, so another process may run and dispose
// of the control meanwhile: each pass looks it up again before touching it.
#include <algorithm>
#include <tuple>

#include "platform/toolbox/controls/control_parts.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/layer/internal.h"

namespace kz {
namespace {

// A held arrow repeats after a pause, as a held key does.
constexpr uint32_t kFirstRepeatTicks = 18;
constexpr uint32_t kRepeatTicks = 3;
// A thumb pulled this far to the side of its bar goes back where it was.
constexpr int kThumbSlop = 64;

bool HasCome(uint32_t tick) {
    return static_cast<int32_t>(TbTickCount() - tick) >= 0;
}

// Whether the button is still down, with the mouse in the owner's coordinates. Once it has been
// released, the mouse is where that happened.
bool StillPressing(ControlHandle control, Point& mouse) {
    const bool down = TbStillDown();
    if (!TbIsControl(control) || !TbIsWindow((*control)->owner)) return false;
    const ScopedPort port((*control)->owner);
    if (down) {
        mouse = TbGetMouse();
        return true;
    }
    const std::optional<Point> release = TakeQueuedRelease();
    mouse = release ? TbGlobalToLocal(*release) : TbGetMouse();
    return false;
}

ControlPart TrackPart(ControlHandle control, ControlPart pressed, ControlAction action) {
    bool inside = true;
    uint32_t nextAction = TbTickCount();
    bool repeating = false;
    TbHiliteControl(control, pressed);
    Point mouse;
    for (;;) {
        if (inside && action != nullptr && HasCome(nextAction)) {
            action(control, pressed);
            if (!TbIsControl(control)) return kNoControlPart;
            nextAction = TbTickCount() + (repeating ? kRepeatTicks : kFirstRepeatTicks);
            repeating = true;
        }
        const bool down = StillPressing(control, mouse);
        if (!TbIsControl(control)) return kNoControlPart;
        const bool now = PartAt(**control, mouse) == pressed;
        if (now != inside) {
            inside = now;
            TbHiliteControl(control, inside ? pressed : kNoControlPart);
        }
        if (!down) break;
    }
    TbHiliteControl(control, kNoControlPart);
    return inside ? pressed : kNoControlPart;
}

ControlPart TrackThumb(ControlHandle control, Point start) {
    const ScrollBarLayout bar = LayOutScrollBar(**control);
    const Rect bounds = LocalBounds(**control);
    const auto near = [&](Point mouse) {
        const auto [across, low, high] =
            bar.vertical ? std::tuple<int, int, int>(mouse.h, bounds.left, bounds.right)
                         : std::tuple<int, int, int>(mouse.v, bounds.top, bounds.bottom);
        return across >= low - kThumbSlop && across < high + kThumbSlop;
    };
    int offset = 0;
    const auto show = [&](int newOffset) {
        offset = newOffset;
        const ScopedPort port((*control)->owner);
        DrawControl(**control, offset);
    };
    (*control)->hilite = kThumbPart;
    show(0);
    Point mouse = start;
    bool down = true;
    while (down) {
        down = StillPressing(control, mouse);
        if (!TbIsControl(control)) return kNoControlPart;
        const int wanted = near(mouse) ? bar.Along(mouse) - bar.Along(start) : 0;
        if (wanted != offset) show(wanted);
    }
    (*control)->hilite = kNoControlPart;
    if (!near(mouse)) {
        TbDraw1Control(control);
        return kNoControlPart;
    }
    const int value = bar.ValueAt(**control, bar.thumbStart + offset);
    (*control)->value = static_cast<int16_t>(value);
    TbDraw1Control(control);
    return kThumbPart;
}

ControlPart TrackControlItself(ControlHandle control, Point start, ControlAction action) {
    if (!TbIsControl(control)) return kNoControlPart;
    const ControlPart pressed = PartAt(**control, start);
    const bool posted = std::exchange((*control)->clickPosted, false) && !TbButton();
    if (pressed == kNoControlPart) return kNoControlPart;
    if (posted) {
        if (action != nullptr && pressed != kThumbPart) action(control, pressed);
        return pressed;
    }
    if (pressed == kThumbPart) return TrackThumb(control, start);
    return TrackPart(control, pressed, action);
}

}  // namespace

constinit Trap<ControlPart(ControlHandle, Point, ControlAction)> TrackControlTrap(
    TrackControlItself);

ControlHit TbFindControl(Point local, WindowPtr window) {
    if (!TbIsWindow(window)) return {};
    int left = 10000;  // a list that a caller has made circular still ends
    for (ControlHandle control = window->controlList; TbIsControl(control) && left-- > 0;
         control = (*control)->next) {
        if ((*control)->owner != window) continue;
        if (const ControlPart part = PartAt(**control, local)) return {part, control};
    }
    return {};
}

ControlPart TbTestControl(ControlHandle control, Point local) {
    return TbIsControl(control) ? PartAt(**control, local) : kNoControlPart;
}

ControlPart TbTrackControl(ControlHandle control, Point start, ControlAction action) {
    return TrackControlTrap(control, start, action);
}

void TbPostControlClick(ControlHandle control) {
    if (!TbIsControl(control)) return;
    const Rect bounds = (*control)->bounds;
    TbPostControlClick(control, {bounds.Height() / 2, bounds.Width() / 2});
}

void TbPostControlClick(ControlHandle control, Point within) {
    if (!TbIsControl(control) || !TbIsWindow((*control)->owner)) return;
    const ScopedPort port((*control)->owner);
    (*control)->clickPosted = true;
    PostEventAt(EventKind::MouseDown, TbLocalToGlobal(LocalBounds(**control).TopLeft() + within));
}

}  // namespace kz
