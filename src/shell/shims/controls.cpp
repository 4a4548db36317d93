/*
 * Makes, draws, finds and moves controls in windows whose origin may lie anywhere. The four calls
 * that need origin (0, 0) each hold a ScopedZeroOrigin for their length, which selects the
 * window's port, moves the origin and puts both back on return. SetControlRect leaves the origin
 * alone and hands its bounds on untranslated.
 */
#include "shell/shims/controls.h"

#include "platform/toolbox/drawing/guards.h"

namespace kz {
namespace {

class [[nodiscard]] ScopedZeroOrigin {
public:
    explicit ScopedZeroOrigin(WindowPtr window)
        : port_(window), origin_(window->portRect.TopLeft()) {
        if (origin_ != Point()) toolbox::SetOrigin(0, 0);
    }
    // The body runs before port_ is destroyed, so the window is still the current port when its
    // origin goes back.
    ~ScopedZeroOrigin() {
        if (origin_ != Point()) toolbox::SetOrigin(origin_.h, origin_.v);
    }

    // With origin (10, 20), a left edge of 30 becomes 20 and a top of 50 becomes 30.
    Rect Translate(const Rect& rect) const { return rect.Moved(-origin_.h, -origin_.v); }

private:
    ScopedPort port_;
    Point origin_;
};

}  // namespace

ControlHandle NewControlAtOrigin(WindowPtr window, const Rect& bounds, PStringView title,
                                 bool visible, int16_t value, int16_t minimum, int16_t maximum,
                                 int16_t definition, int32_t referenceValue) {
    const ScopedZeroOrigin origin(window);
    return toolbox::NewControl(window, origin.Translate(bounds), title,
                               visible ? ControlShown::Yes : ControlShown::No, value, minimum,
                               maximum, definition, referenceValue);
}

void Draw1ControlAtOrigin(ControlHandle control) {
    const ScopedZeroOrigin origin((*control)->owner);
    toolbox::DrawOneControl(control);
}

void DrawControlsAtOrigin(WindowPtr window) {
    const ScopedZeroOrigin origin(window);
    toolbox::DrawControls(window);
}

ControlHit FindControlAtOrigin(Point point, WindowPtr window) {
    const ScopedZeroOrigin origin(window);
    return toolbox::FindControl(point, window);
}

void SetControlRect(ControlHandle control, const Rect& bounds) {
    // Marked invisible, the control is moved and sized without being drawn. The old value goes
    // back afterwards, so a hidden control stays hidden.
    const uint8_t visible = std::exchange((*control)->visible, 0);
    toolbox::MoveControl(control, bounds.left, bounds.top);
    toolbox::SizeControl(control, bounds.Width(), bounds.Height());
    (*control)->visible = visible;
}

}  // namespace kz
