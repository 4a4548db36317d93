// Following the mouse over a pressed part until the button is released. The loops poll the mouse
// and draw directly; the part's final look is left to the next update, which they ask for.
#include <cstdlib>
#include <functional>

#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"
#include "ui/toolkit/drawing/controls_3d.h"
#include "ui/toolkit/drawing/system_colors.h"
#include "ui/toolkit/looks/grey_look.h"
#include "ui/toolkit/looks/look_colours.h"
#include "ui/toolkit/looks/look_parts.h"
#include "ui/toolkit/looks/scale_geometry.h"

namespace kz::looks {
namespace {

// The answer of a step: whether the mouse is to be followed further.
enum class Follow : bool { Stop, Continue };

// Calls `step` with each position of the mouse while the button stays down, and answers where it
// was last. Does not yield; the polling itself paces the loop.
Point FollowMouse(const std::function<Follow(Point)>& step) {
    Point where = toolbox::GetMouse();
    while (toolbox::StillDown()) {
        where = toolbox::GetMouse();
        // The caller gets the position that made the step stop, which looks just like a release
        // there. A caller whose step can stop must keep a flag of its own, as TrackBevelButton
        // does. If the button is up before the first poll, the step is not called at all.
        if (step(where) == Follow::Stop) return where;
    }
    // Where the button came up.
    return toolbox::GetMouse();
}

// Shows the part pressed while the mouse is over it; `inside` ends as it was last shown.
Point FollowInside(const Rect& rect, bool& inside, const std::function<void(bool)>& show) {
    return FollowMouse([&](Point where) {
        const bool now = rect.Contains(where);
        // Calls `show` only when the mouse crosses the edge. Drawing that inverts or uses XOR
        // depends on this: a second call without a crossing would undo the first.
        if (now != inside) {
            inside = now;
            show(inside);
        }
        return Follow::Continue;
    });
}

void AcceptIf(LookMessage& message, bool accepted) {
    message.result = accepted ? 1 : 0;
}

void TrackPushButton(LookMessage& message, int lookIndex) {
    const Rect& r = message.rect;
    PushButtonLook look{.state = 1,
                        .disabled = false,
                        .focused = message.Has(look_flag::kFocused),
                        .isDefault = true};
    const auto show = [&](bool pressed) {
        if (lookIndex == kGreyLookIndex) {
            DrawGreyPushButton(message, pressed);
        } else if (lookIndex == kFlatLookIndex) {
            // Inverting twice gives the first picture back, so this call serves for pressing and
            // releasing and does not look at `pressed`. It must be called once for each change.
            toolbox::InvertRoundRect(r, 10, 10);
        } else {
            look.state = pressed ? 1 : 0;
            if (lookIndex == kRoundedLookIndex) {
                DrawRoundedPushButton(r, look, message.Title());
            } else {
                DrawSquarePushButton(r, look, message.Title());
            }
        }
    };
    bool inside = true;
    show(true);
    const Point last = FollowInside(r, inside, show);
    // The button may still show pressed when it came up outside before the move was seen.
    const bool shownPressed = inside;
    inside = r.Contains(last);
    if (lookIndex == kGreyLookIndex) {
        if (shownPressed) DrawGreyPushButton(message, false);
    } else if (lookIndex == kFlatLookIndex) {
        if (shownPressed) toolbox::InvertRoundRect(r, 10, 10);
    } else {
        // The negative inset enlarges the rectangle by 8 pixels on each side, so the update also
        // redraws the surroundings of the button.
        toolbox::InvalidateRect(r.Inset(-8, -8));
    }
    if (inside) message.value = 1;
    AcceptIf(message, inside);
    if (lookIndex != kGreyLookIndex) SetBlackOnWhiteColours();
}

void TrackCheckPart(LookMessage& message, int lookIndex) {
    const Rect& r = message.rect;
    const bool checkBox = message.Part() == LookPart::CheckBox;
    const int middle = r.top + r.Height() / 2;
    // A square of 12 pixels, 4 from the left and centred in height, less one pixel on each side.
    // For a top of 10 and a height of 20 the middle is 20, the square runs from 14 to 26 and the
    // ring from 15 to 25.
    const Rect box = Rect{middle - 6, r.left + 4, middle + 6, r.left + 16}.Inset(1, 1);
    // Worked out before the tracking, while the value is still the old one; the same number is
    // shown during the press and stored at the end.
    const int next = NextCheckValue(message);
    ScopedPen pen;
    const auto frameInner = [&] {
        if (checkBox) {
            toolbox::FrameRect(box);
        } else {
            toolbox::FrameOval(box);
        }
    };
    const auto show = [&](bool inside) {
        if (lookIndex == kGreyLookIndex) {
            // A copy is passed, so nothing that the drawing does to it reaches the value that is
            // still needed below.
            LookMessage shown = message;
            DrawGreyCheckMark(shown, inside ? IconState::Pressed : IconState::Released);
        } else if (lookIndex == kFlatLookIndex || lookIndex == kRoundedLookIndex) {
            frameInner();
        } else if (checkBox) {
            DrawCheckBoxGlyph(r, inside ? next : message.value, true,
                              message.Has(look_flag::kMixedState));
        } else {
            DrawRadioGlyph(r, inside ? 1 : 0, true);
        }
    };
    bool inside = true;
    // The first ring is drawn with the plain pen, as the press starts inside. After that the pen
    // works in XOR, so the same call removes the ring when the mouse leaves and puts it back when
    // it returns.
    if (lookIndex == kFlatLookIndex || lookIndex == kRoundedLookIndex) {
        toolbox::ResetPen();
        frameInner();
        toolbox::SetPenMode(TransferMode::PatternXor);
    } else {
        show(true);
    }
    const Point last = FollowInside(r, inside, show);
    inside = r.Contains(last);
    if (lookIndex == kGreyLookIndex) toolbox::SetBackgroundColor(InterfaceColours.White);
    toolbox::InvalidateRect(r);
    if (inside) {
        // A radio button can only be switched on here. A check box with a mixed state goes to the
        // next of its three values; any other check box flips, with every nonzero value taken as
        // on.
        if (!checkBox) {
            message.value = 1;
        } else if (message.Has(look_flag::kMixedState)) {
            message.value = static_cast<int16_t>(next);
        } else {
            message.value = static_cast<int16_t>(1 - (message.value != 0 ? 1 : 0));
        }
    }
    AcceptIf(message, inside);
    toolbox::ResetPen();
}

void TrackRadioPair(LookMessage& message, int lookIndex) {
    const std::optional<RadioPairLabels> labels = SplitRadioPairTitle(message.Title());
    // The pair is tracked by making the message describe one button for a while. The rectangle,
    // title and part are put back from this copy at the end; value and result are not, since they
    // carry the outcome.
    const LookMessage saved = message;
    if (!labels) {
        message.part = static_cast<int16_t>(LookPart::CheckBox);
        TrackCheckPart(message, lookIndex);
    } else {
        message.part = static_cast<int16_t>(LookPart::RadioButton);
        Rect second = message.rect;
        // The second button starts 40 pixels past the width of the first label and keeps the right
        // edge of the pair. For a left edge of 20 and a label of 50 pixels it starts at 110.
        second.left = static_cast<int16_t>(second.left + toolbox::StringWidth(labels->first) + 40);
        if (second.Contains(toolbox::GetMouse())) {
            message.rect = second;
            message.SetTitle(labels->second);
            // The value tells whether the first button is on, so the second one is tracked with
            // the opposite and the outcome turned round again. From 1, a press on the second gives
            // 0, then 1 when accepted, and 0 at the end: the second is chosen. If refused, the 0
            // turns back into 1.
            message.value = message.value != 0 ? 0 : 1;
            TrackCheckPart(message, lookIndex);
            message.value = message.value != 0 ? 0 : 1;
        } else {
            message.SetTitle(labels->first);
            TrackCheckPart(message, lookIndex);
        }
    }
    message.rect = saved.rect;
    message.title = saved.title;
    message.part = saved.part;
}

void DrawBevelPressed(LookMessage& message, int lookIndex, Press press) {
    const Rect inner = message.rect.Inset(1, 1);
    const Rect moved = lookIndex == kGreyLookIndex
                           ? Rect{inner.top + 1, inner.left + 1, inner.bottom, inner.right}
                           : inner;
    // Shifts the picture that is already there, so the function may be called only when the shown
    // state really changes. The callers compare with the state on the screen first.
    ShiftPressed(moved, press);
    ScopedPen pen;
    ScopedColors colours;
    if (lookIndex == kGreyLookIndex) {
        DrawGreyBevelEdges(message.rect, press);
    } else {
        // Redraw only the edges: the shift has already been made.
        const int16_t value = message.value;
        message.value = 0;
        const bool pressed = press == Press::Pressed;
        const InterfaceColourSet& c = InterfaceColours;
        const RGBColor light = ReliefEdgesOf(lookIndex).light;
        const Rect& r = message.rect;
        const int t = r.top, l = r.left, b = r.bottom, rr = r.right;
        // Pressing swaps the two colours of the outer ring: dark above and left, light below and
        // right makes the button look sunken, and releasing turns that round.
        toolbox::SetForegroundColor(pressed ? c.ButtonText : light);
        DrawLine(l, t, rr - 1, t);
        DrawLine(l, t, l, b - 1);
        toolbox::SetForegroundColor(pressed ? light : c.ButtonText);
        DrawLine(l, b - 1, rr - 1, b - 1);
        DrawLine(rr - 1, t, rr - 1, b - 1);
        // The inner ring swaps in the same way, between the shadow and the face colour.
        toolbox::SetForegroundColor(pressed ? c.ButtonShadow : c.ButtonFace);
        DrawLine(l + 1, b - 2, l + 1, t + 1);
        DrawLine(l + 1, t + 1, rr - 2, t + 1);
        toolbox::SetForegroundColor(pressed ? c.ButtonFace : c.ButtonShadow);
        DrawLine(l + 1, b - 2, rr - 2, b - 2);
        DrawLine(rr - 2, b - 2, rr - 2, t + 1);
        message.value = value;
    }
}

// A latching button that is up goes down and stays down; one that is down stays so.
void LatchBevelButton(LookMessage& message, int lookIndex) {
    // There is no following of the mouse: the press counts at once, and the result is 1 even if
    // the button was already down. Only a real change is drawn, as the shift must not be made
    // twice.
    if (message.value == 0) {
        DrawBevelPressed(message, lookIndex, Press::Pressed);
        toolbox::InvalidateRect(message.rect);
    }
    message.value = 1;
    message.result = 1;
}

// A press held still on a toggling button for the double-click time accepts it at once.
class LongPress {
public:
    LongPress(bool possible, Point start) : possible_(possible), start_(start) {}

    // True once the press has been held long enough; a move or leaving the button rules it out.
    bool HeldLongEnough(Point where, bool inside) {
        if (!possible_) return false;
        constexpr int kStillDistance = 2;
        // Distance is judged on each axis by itself. From 100, 50 the point 102, 48 still counts
        // as still, but 103, 50 does not.
        const bool still = inside && std::abs(where.h - start_.h) <= kStillDistance &&
                           std::abs(where.v - start_.v) <= kStillDistance;
        if (!still) {
            // Final for this press: coming back to the starting point does not make a long press
            // possible again.
            possible_ = false;
            return false;
        }
        return toolbox::TickCount() - startTick_ > toolbox::GetDoubleClickTime();
    }

private:
    bool possible_;
    Point start_;
    // The time runs from the making of the object, so it has to be made when the press begins,
    // just before the mouse is followed.
    uint32_t startTick_ = toolbox::TickCount();
};

// A press that counts: a toggling button goes down, any other changes state.
void AcceptBevelPress(LookMessage& message, bool toggles) {
    toolbox::InvalidateRect(message.rect);
    // Only a button that does not toggle can return to 0 here.
    message.value = toggles ? 1 : (message.value != 0 ? 0 : 1);
    message.result = 1;
}

void TrackBevelButton(LookMessage& message, int lookIndex) {
    const Rect& r = message.rect;
    const Rect area = r.Inset(-5, -5);
    const bool toggles = (message.flags2 & look_flag2::kToggles) != 0;
    // The latching flag has no effect without the toggling one.
    const bool latches = toggles && (message.flags2 & look_flag2::kLatches) != 0;
    message.result = 0;
    if (latches) return LatchBevelButton(message, lookIndex);
    const bool startValue = message.value != 0;
    // `shown` is the state on the screen. A press normally shows the opposite of the value, so a
    // plain button that is down comes up while it is held. A toggling button that is down already
    // looks pressed, and nothing is drawn for it.
    bool shown = !startValue;
    if (toggles && startValue) {
        shown = true;
    } else {
        DrawBevelPressed(message, lookIndex, PressedWhen(shown));
    }
    LongPress longPress(toggles, toolbox::GetMouse());
    bool inside = true;
    bool accepted = false;
    bool ended = false;
    const bool endsOutside = message.Has(look_flag::kEndsOutsideArea);
    const auto toggleShown = [&] {
        shown = !shown;
        DrawBevelPressed(message, lookIndex, PressedWhen(shown));
    };
    const Point last = FollowMouse([&](Point where) {
        const bool now = r.Contains(where);
        if (longPress.HeldLongEnough(where, now)) {
            // Setting `ended` keeps the decision: without it the release test below would
            // overwrite it.
            accepted = ended = true;
            return Follow::Stop;
        }
        if (now != inside) {
            inside = now;
            toggleShown();
        }
        if (endsOutside && !area.Contains(where)) {
            if (inside) {
                // In a dialog, leaving the wider area accepts the press. Crossing the button's
                // edge has already changed the picture back, so it is toggled once more to show
                // the press.
                accepted = true;
            } else if (CurrentProcess != nullptr && CurrentProcess->inDialog) {
                accepted = true;
                toggleShown();
            }
            ended = true;
            return Follow::Stop;
        }
        return Follow::Continue;
    });
    if (!ended) accepted = r.Contains(last);
    if (!accepted) {
        // Refused presses put the starting picture back if it is not there. That happens when the
        // button came up outside before the move was seen, or when a toggling button that was down
        // was left and so shown raised.
        if (shown != startValue) DrawBevelPressed(message, lookIndex, PressedWhen(startValue));
        return;
    }
    AcceptBevelPress(message, toggles);
}

void TrackCellGrid(LookMessage& message, int lookIndex) {
    const GridGeometry grid(message, lookIndex);
    const int startValue = message.value;
    int pressed = startValue;
    const auto cellUnder = [&](Point where) {
        const int cell = grid.CellAt(where);
        // Away from the cells the starting cell takes over again, so dragging out of the grid
        // cancels the choice.
        return cell == 0 ? startValue : cell;
    };
    const auto pressCell = [&](int cell) {
        // Keeps the shift of a cell from being made twice while the mouse stays in it.
        if (cell == pressed) return;
        const Rect old = grid.CellRect(pressed);
        // The cell is empty when no cell was chosen at the start, and then there is nothing to
        // release.
        if (!old.IsEmpty()) DrawGridCell(old, Press::Released, lookIndex);
        const Rect now = grid.CellRect(cell);
        if (!now.IsEmpty()) DrawGridCell(now, Press::Pressed, lookIndex);
        pressed = cell;
    };
    pressCell(cellUnder(toolbox::GetMouse()));
    const Point last = FollowMouse([&](Point where) {
        pressCell(cellUnder(where));
        return Follow::Continue;
    });
    // The mouse may have moved between the last poll and the release, so the cell there is pressed
    // before the outcome is stored.
    pressCell(cellUnder(last));
    message.value = static_cast<int16_t>(pressed);
    // Ending on the starting cell is no change. From cell 3, dragging to 5 and releasing gives
    // value 5 and result 1; dragging on out of the grid gives 3 and 0.
    message.result = pressed != startValue ? 1 : 0;
}

void Track(LookMessage& message, int lookIndex) {
    switch (message.Part()) {
        case LookPart::PushButton: return TrackPushButton(message, lookIndex);
        case LookPart::RadioButton:
        case LookPart::CheckBox: return TrackCheckPart(message, lookIndex);
        case LookPart::RadioPair: return TrackRadioPair(message, lookIndex);
        case LookPart::BevelButton: return TrackBevelButton(message, lookIndex);
        case LookPart::CellGrid: return TrackCellGrid(message, lookIndex);
        // Other parts are not tracked, and their message stays as it was.
        default: return;
    }
}

}  // namespace

void TrackClassicPart(LookMessage& message, int lookIndex) {
    Track(message, lookIndex);
}

void TrackGreyPart(LookMessage& message) {
    Track(message, kGreyLookIndex);
}

}  // namespace kz::looks

namespace kz {

int NextCheckValue(const LookMessage& message) {
    if (message.Has(look_flag::kMixedState)) {
        // Values outside the range are brought into it first, so 7 counts as 2 and leads to 0,
        // while -3 counts as 0 and leads to 1. The cycle is 0, 1, 2 and back to 0.
        const int value = std::clamp<int>(message.value, 0, 2);
        return value == 2 ? 0 : value + 1;
    }
    return 1 - std::clamp<int>(message.value, 0, 1);
}

}  // namespace kz
