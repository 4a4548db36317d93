/*
 * Draws a scroll bar, works out which part of it lies under the pointer and turns a held mouse
 * button into scroll steps. The thumb's length and travel are cached by UpdateThumb, which has to
 * run after a change of length, look, maximum or page size; drawing, hit testing and dragging all
 * rely on them. Click runs its own loop until the button is released, asking StepOfHeldPart or
 * StepOfThumb for a signed step and passing it to SendStep. The bar does not change its own value
 * while tracking: it sends a scroll message, and later steps are worked out from whatever value it
 * has been given by then.
 */
#include "ui/classlib/scroll/scroll_bar_pane.h"

#include <algorithm>

#include "platform/toolbox/date_time.h"
#include "platform/win32/keyboard.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/scroll/scroll_pane.h"
#include "ui/classlib/scroll/scroller_pane.h"

namespace kz {

namespace {

// Where the owner parks a bar until it lays it out.
constexpr int32_t kParked = -1000;
constexpr int32_t kInitialLength = 100;
// The look metric that is 1 when the thumb's length shows the page's share of the content.

int16_t StateOf(bool enabled, bool pressed) {
    // Disabled wins over pressed.
    if (!enabled) return look_state::kDisabled;
    return pressed ? look_state::kPressed : look_state::kNormal;
}

}  // namespace

ScrollBarPane::ScrollBarPane(ContainerPane* parent, ScrollBarOrientation orientation)
    : Pane(parent, nullptr), orientation_(orientation) {
    MoveTo(kParked, kParked);
    // Only the length matters here, since ResizeTo replaces the other dimension with the look's
    // thickness.
    if (IsHorizontal()) {
        ResizeTo(kInitialLength, 0);
    } else {
        ResizeTo(0, kInitialLength);
    }
}

int32_t ScrollBarPane::LookMetric(int16_t metric, int32_t fallback) const {
    ControlLook* look = GetLook();
    return look != nullptr ? look->GetMetric(metric) : fallback;
}

// The size across the bar is ignored and taken from the look, so callers can pass anything for it.
// The thumb depends on the length and must be recomputed afterwards.
void ScrollBarPane::ResizeTo(int32_t width, int32_t height) {
    const int32_t thickness = LookMetric(look_metric::kScrollBarThickness, kDefaultThickness);
    if (IsHorizontal()) {
        Pane::ResizeTo(width, thickness);
    } else {
        Pane::ResizeTo(thickness, height);
    }
    UpdateThumb();
}

void ScrollBarPane::SetLook(int16_t look) {
    Pane::SetLook(look);
    // The new look may have another thickness and other thumb metrics, so the current size is
    // applied again.
    ResizeTo(GetWidth(), GetHeight());
}

void ScrollBarPane::SetEnabled(bool enabled, Redraw when) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    InvalidateAll(when);
}

void ScrollBarPane::SetValue(int32_t value, bool redraw) {
    // The bounds are in order because SetMaximum never stores a negative maximum.
    value_ = std::clamp(value, 0, maximum_);
    if (redraw) InvalidateAll(Redraw::Later);
}

void ScrollBarPane::SetMaximum(int32_t maximum) {
    maximum = std::max(maximum, 0);
    if (maximum == maximum_) return;
    maximum_ = maximum;
    UpdateThumb();
    InvalidateAll(Redraw::Later);
}

void ScrollBarPane::SetPageSize(int32_t pageSize) {
    if (pageSize == pageSize_) return;
    pageSize_ = pageSize;
    UpdateThumb();
    InvalidateAll(Redraw::Later);
}

// A page size that, with the maximum, sums to nothing or less gives the shortest thumb rather than
// a division by zero.
void ScrollBarPane::UpdateThumb() {
    const int32_t thickness = Thickness();
    // The track is lengthened by one pixel at each end, so the thumb can overlap the edge of both
    // arrows. A bar 200 long and 16 thick gives 200 - 32 + 2 = 170.
    const int32_t travel = Length() - 2 * thickness + 2;
    const int32_t shortest = LookMetric(look_metric::kThumbSize, kDefaultThickness);
    const bool proportional = LookMetric(look_metric::kProportionalThumb, 0) == 1;
    if (pageSize_ != 0 && proportional && pageSize_ + maximum_ > 0) {
        // With a travel of 170, a page of 100 and a maximum of 300, the share is 100 / 400 and the
        // thumb 42 pixels, unless the look demands a longer one. The sum is the whole content, as
        // the maximum is the furthest scroll position.
        const double share = static_cast<double>(pageSize_) / (pageSize_ + maximum_);
        thumbLength_ = std::max(static_cast<int32_t>(share * travel), shortest);
    } else {
        thumbLength_ = shortest;
    }
    // Zero or less when the bar is too short for its thumb; GetThumbSpan and StepOfThumb test for
    // this before using it.
    thumbTravel_ = travel - thumbLength_;
}

BarSpan ScrollBarPane::GetThumbSpan() const {
    const int32_t thickness = Thickness();
    int32_t start = thickness;
    int32_t end = Length() - thickness;
    // A disabled bar has no thumb, so the span covers the track between the arrows.
    if (enabled_) {
        start = thickness - 1;
        // With a thickness of 16, a travel of 128 and a value of 150 out of 300, the thumb starts
        // at 15 + 64 = 79. The product is formed in floating point so that large contents do not
        // overflow.
        if (maximum_ > 0 && thumbTravel_ > 0)
            start += static_cast<int32_t>(static_cast<double>(value_) * thumbTravel_ / maximum_);
        end = start + thumbLength_;
    }
    if (IsHorizontal()) return {start, 0, end, thickness};
    return {0, start, thickness, end};
}

ScrollBarPart ScrollBarPane::HitTest(const PanePoint& point) const {
    const int32_t along = IsHorizontal() ? point.GetH() : point.GetV();
    const int32_t across = IsHorizontal() ? point.GetV() : point.GetH();
    const int32_t length = Length();
    const int32_t thickness = Thickness();
    if (along < 0 || across < 0 || along > length || across > thickness) return ScrollBarPart::None;
    // The arrows are tested before the thumb, which may overlap them by a pixel. On a bar too
    // short for both arrows the forward one wins.
    if (along >= length - thickness) return ScrollBarPart::ForwardArrow;
    if (along <= thickness) return ScrollBarPart::BackArrow;
    const BarSpan thumb = GetThumbSpan();
    const int32_t thumbStart = IsHorizontal() ? thumb.left : thumb.top;
    const int32_t thumbEnd = IsHorizontal() ? thumb.right : thumb.bottom;
    if (along < thumbStart) return ScrollBarPart::PageBack;
    if (along <= thumbEnd) return ScrollBarPart::Thumb;
    return ScrollBarPart::PageForward;
}

void ScrollBarPane::DrawPart(GdiPort& port, ScrollBarPart part) {
    const bool horizontal = IsHorizontal();
    const int32_t t = Thickness();
    const int16_t state = StateOf(enabled_, part == pressedPart_);
    const int16_t track = horizontal ? look_part::kHorizontalTrack : look_part::kVerticalTrack;
    const BarSpan thumb = GetThumbSpan();
    const int32_t thumbStart = horizontal ? thumb.left : thumb.top;
    const int32_t thumbEnd = horizontal ? thumb.right : thumb.bottom;
    // A span along the bar, across its whole thickness.
    const auto drawAlong = [&](int16_t element, int32_t from, int32_t to) {
        if (horizontal) {
            port.DrawLookBackground(element, state, from, 0, to - from, t, nullptr);
        } else {
            port.DrawLookBackground(element, state, 0, from, t, to - from, nullptr);
        }
    };
    switch (part) {
        case ScrollBarPart::None: return;
        case ScrollBarPart::BackArrow:
            port.DrawLookBackground(horizontal ? look_part::kArrowLeft : look_part::kArrowUp, state,
                                    0, 0, t, t, nullptr);
            return;
        case ScrollBarPart::ForwardArrow:
            port.DrawLookBackground(horizontal ? look_part::kArrowRight : look_part::kArrowDown,
                                    state, horizontal ? GetWidth() - t : 0,
                                    horizontal ? 0 : GetHeight() - t, t, t, nullptr);
            return;
        case ScrollBarPart::Frame:
            port.DrawLookBackground(look_part::kScrollBarFrame, state, 0, 0, GetWidth(),
                                    GetHeight(), nullptr);
            return;
        case ScrollBarPart::PageBack:
        case ScrollBarPart::PageForward:
        case ScrollBarPart::Thumb: break;
    }
    // Whichever track part or thumb is asked for, a disabled bar paints its whole track, which is
    // why Draw skips the two page parts then.
    if (!enabled_) return drawAlong(track, t, Length() - t);
    if (part == ScrollBarPart::PageBack) return drawAlong(track, t, thumbStart);
    if (part == ScrollBarPart::PageForward) return drawAlong(track, thumbEnd, Length() - t);
    drawAlong(horizontal ? look_part::kHorizontalThumb : look_part::kVerticalThumb, thumbStart,
              thumbEnd);
}

void ScrollBarPane::Draw(GdiPort& port) {
    // The order matters where parts overlap: the arrows are painted over the ends of the thumb,
    // and the frame goes over everything.
    if (enabled_) {
        DrawPart(port, ScrollBarPart::PageBack);
        DrawPart(port, ScrollBarPart::PageForward);
    }
    for (const ScrollBarPart part : {ScrollBarPart::Thumb, ScrollBarPart::BackArrow,
                                     ScrollBarPart::ForwardArrow, ScrollBarPart::Frame})
        DrawPart(port, part);
}

// --- Tracking

ScrollerPane* ScrollBarPane::Owner() const {
    // Null when the parent is of another type, so each caller has to check.
    return dynamic_cast<ScrollerPane*>(GetParent());
}

void ScrollBarPane::SetPressedPart(ScrollBarPart part) {
    // The tracking loop calls this on every pass; without the test the owner would redraw the part
    // each time.
    if (part == pressedPart_) return;
    pressedPart_ = part;
    if (ScrollerPane* owner = Owner()) owner->DrawBarPart(*this);
}

int32_t ScrollBarPane::StepOfHeldPart(ScrollBarPart held, const PanePoint& mouse) {
    // Leaving the held part releases it and stops the steps, and coming back presses it again.
    // This also ends paging by itself: once the thumb has moved under the pointer, the hit is the
    // thumb and no longer the page area.
    if (HitTest(mouse) != held) {
        if (pressedPart_ == held) SetPressedPart(ScrollBarPart::None);
        return 0;
    }
    ScrollerPane* owner = Owner();
    ScrollPane* content = owner != nullptr ? owner->GetContent(WhichContent::Shown) : nullptr;
    if (content == nullptr) return 0;
    const bool backwards = held == ScrollBarPart::BackArrow || held == ScrollBarPart::PageBack;
    const bool line = held == ScrollBarPart::BackArrow || held == ScrollBarPart::ForwardArrow;
    const StepToward toward = backwards ? StepToward::Start : StepToward::End;
    int32_t step = 0;
    if (IsHorizontal()) {
        step = line ? content->GetHLineStep(toward) : content->GetHPageStep(toward);
    } else {
        step = line ? content->GetVLineStep(toward) : content->GetVPageStep(toward);
    }
    // The part shows as pressed even if the step turns out to be 0 or SendStep drops it at the end
    // of the range.
    SetPressedPart(held);
    return backwards ? -step : step;
}

// The pointer is held to the track; a bar without travel never moves the thumb.
int32_t ScrollBarPane::StepOfThumb(const PanePoint& mouse) {
    const int32_t t = Thickness();
    const int32_t along =
        std::clamp(IsHorizontal() ? mouse.GetH() : mouse.GetV(), t - 1, Length() - t + 1);
    const int32_t across = IsHorizontal() ? mouse.GetV() : mouse.GetH();
    // Straying too far sideways pauses the drag where it is; the thumb does not jump back to its
    // starting place.
    if (across < -kThumbSlack || across > Thickness() + kThumbSlack) return 0;
    if (drag_.moved && along == drag_.lastAlong) return 0;
    if (thumbTravel_ <= 0) return 0;
    // In 64 bits: a content of some million pixels times the pixels dragged overflows 32.
    const auto delta = static_cast<int32_t>(
        int64_t{along - drag_.startAlong} * maximum_ / thumbTravel_ + drag_.startValue - value_);
    const int32_t from = drag_.moved ? drag_.lastAlong : drag_.startAlong;
    // Rounding, or a value changed by the owner meanwhile, could otherwise make the content move
    // against the pointer.
    if (along > from && delta < 0) return 0;
    if (drag_.moved && along < from && delta > 0) return 0;
    drag_.lastAlong = along;
    drag_.moved = true;
    pressedPart_ = ScrollBarPart::Thumb;
    return delta;
}

void ScrollBarPane::SendStep(int32_t step) {
    if (step == 0) return;
    // Steps that lead out of the range are dropped once the end is reached. A step that would
    // overshoot from inside the range is sent whole, leaving the limit to the receiver and
    // SetValue.
    if (step < 0 && value_ <= 0) return;
    if (step > 0 && value_ >= maximum_) return;
    Send(IsHorizontal() ? message::kScrollH : message::kScrollV, step);
}

void ScrollBarPane::Click(const PanePoint& point) {
    // The part is fixed at the press; the loop compares later positions with it, so sliding onto
    // another part does not activate that one.
    const ScrollBarPart held = HitTest(point);
    if (!enabled_ || held == ScrollBarPart::None) return;
    drag_ = {.startAlong = IsHorizontal() ? point.GetH() : point.GetV(), .startValue = value_};
    const uint32_t pressTick = toolbox::TickCount();
    int pass = 0;
    // The pass that would step again waits until the repeat delay has gone by.
    constexpr int kFirstRepeatPass = 2;
    // Nothing returns between this message and its counterpart after the loop, so the two stay
    // paired.
    Send(message::kBeginLiveDrawing, 0);
    // The first pass comes before the button is looked at: a click whose release is queued behind
    // its press still steps once.
    do {
        int32_t h = 0;
        int32_t v = 0;
        GetLocalMouse(h, v);
        const PanePoint mouse(h, v);
        if (held == ScrollBarPart::Thumb) {
            SendStep(StepOfThumb(mouse));
            // In a do loop this goes on to the button test, so dragging has no repeat delay and
            // still ends on release.
            continue;
        }
        ++pass;
        // Pass 1 steps at once. Pass 2 is set back to 1 until the delay since the press is over;
        // from then on the counter runs past 2 and every pass steps.
        if (pass == kFirstRepeatPass && toolbox::TickCount() - pressTick < kRepeatDelayTicks) {
            pass = kFirstRepeatPass - 1;
            continue;
        }
        SendStep(StepOfHeldPart(held, mouse));
    } while (win32::GetAsyncKeyState(VirtualKey::LeftButton));
    Send(message::kEndLiveDrawing, 0);
    // Set directly because the whole bar is redrawn at once on the next line, which SetPressedPart
    // would not do.
    pressedPart_ = ScrollBarPart::None;
    InvalidateAll(Redraw::Now);
}

}  // namespace kz
