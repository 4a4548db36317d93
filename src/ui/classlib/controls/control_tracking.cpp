/*
 * Follows a mouse press by polling until the button is up, and makes the long values that controls
 * keep in their commands.
 */
#include "ui/classlib/controls/control_tracking.h"

#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/values/scalar_values.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/panes/pane.h"

namespace kz {

void TrackPolling(const std::function<void()>& pass) {
    do {
        pass();
    } while (SystemServices::IsMouseButtonDown());
}

bool TrackInside(Pane& pane, const PanePoint& start,
                 const std::function<void(bool inside)>& changed,
                 const std::function<void(bool inside)>& pass) {
    // The first state comes from the press point, since the pointer may have moved on before the
    // first pass.
    bool inside = pane.ContainsLocalPoint(start);
    changed(inside);
    TrackPolling([&] {
        int32_t h = 0;
        int32_t v = 0;
        pane.GetLocalMouse(h, v);
        const bool now = pane.ContainsLocalPoint(PanePoint(h, v));
        if (now != inside) {
            inside = now;
            changed(inside);
        }
        if (pass) pass(inside);
    });
    return inside;
}

bool IsLongValue(const ValueBase* value) {
    return value != nullptr && value->GetKind() == ValueKind::Long;
}

std::unique_ptr<ValueBase> NewLongFrom(const ValueBase* old, int32_t number) {
    auto value = std::make_unique<LongValueBox>(number);
    // Assigning into a LongValueBox, rather than cloning the old value, fixes the type of the
    // result whatever kind the old one has.
    if (old != nullptr) value->AssignFrom(*old);
    return value;
}

}  // namespace kz
