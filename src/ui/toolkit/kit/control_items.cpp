/*
 * Ties toolbox controls to the window's items. A press goes to Click, which lets the toolbox track
 * the mouse and, for a part that was really hit, calls the virtual Clicked; check boxes and radio
 * buttons set their value there before the base class sends the command. A scroll bar sends no
 * command: its presses become ScrollRequest calls on the target. The toolbox draws while it
 * handles many of these calls, so they are wrapped in SaveDrawState and RestoreDrawState, which
 * lend the port the look's background.
 */
#include "ui/toolkit/kit/control_items.h"

#include "platform/ref32.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/pen.h"
#include "ui/toolkit/kit/kit_window.h"
#include "ui/toolkit/looks/look_colours.h"

namespace kz {
namespace {

constexpr ControlPart kInactiveHilite = kInactiveControl;

// The action of a scroll bar's arrows and page areas while the mouse is held in them.
void ScrollBarAction(ControlHandle control, ControlPart part) {
    // Relies on the arrow and page parts being numbered in one run from the up arrow to page down;
    // anything outside it scrolls nothing.
    if (part < kUpArrowPart || part > kPageDownPart) return;
    ScrollBarItem* bar =
        Ref32<ScrollBarItem>::FromValue(toolbox::GetControlReference(control)).Get();
    if (bar != nullptr) static_cast<void>(bar->ScrollByPart(part));
}

}  // namespace

ControlItem::ControlItem() {
    focusable_ = false;
    focusRing_ = false;
}

ControlItem::~ControlItem() {
    toolbox::DisposeControl(control_);
}

// The control starts at value 0 in a range of 0 to 1, which is what the on and off states of check
// boxes and radio buttons need. On failure control_ stays null, which drawing, clicking and
// SetFrame allow for.
bool ControlItem::InitSelf(PStringView title, const ItemStyle* /*style*/) {
    control_ = toolbox::NewControl(GetWindowPort(), frame_, title, ControlShown::Yes, 0, 0, 1,
                                   GetProcId(), 0);
    return control_ != nullptr;
}

void ControlItem::DrawSelf() {
    // With another port current, such as that of an offscreen image, the item neither erases nor
    // draws. The background must be set before the erase, which paints with it.
    if (control_ == nullptr || toolbox::GetPort() != (*control_)->owner) return;
    PortTextState state;
    SaveDrawState(state);
    toolbox::EraseRect(frame_);
    toolbox::DrawOneControl(control_);
    RestoreDrawState(state);
}

bool ControlItem::GetNativeRegion(Region& region) {
    if (control_ == nullptr) return false;
    region = Region(frame_);
    return true;
}

void ControlItem::Click(Point point, EventModifiers modifiers, bool isRelease) {
    // Tracking lasts until the button comes up, so a separate release has nothing left to do here.
    if (isRelease || control_ == nullptr) return;
    window_->ClearTrackedItem();
    PortTextState state;
    SaveDrawState(state);
    lastPart_ = toolbox::TrackControl(control_, point);
    RestoreDrawState(state);
    // No part means that the mouse was let go outside, and no command is sent. The port's state is
    // already restored, so the command runs with the caller's colours.
    if (lastPart_ != kNoControlPart) Clicked(point, modifiers);
}

void ControlItem::SetActive(bool active, bool /*redraw*/) {
    PortTextState state;
    SaveDrawState(state);
    active_ = active;
    toolbox::HighlightControl(control_, active ? kNoControlPart : kInactiveHilite);
    RestoreDrawState(state);
}

void ControlItem::SetFrame(const Rect& rect, FrameRedraw redraw) {
    // Here frame_ is still the old rectangle, which tells a move from a change of size: a frame
    // shifted by 40 at the same size only calls MoveControl. The base class must therefore get the
    // new one last.
    if (rect != frame_ && control_ != nullptr) {
        ControlRecord& record = **control_;
        const uint8_t visible = record.visible;
        // While the control counts as invisible, the toolbox does not draw it at the places in
        // between. The old byte is put back, so a hidden control stays hidden.
        record.visible = 0;
        if (rect.left != frame_.left || rect.top != frame_.top)
            toolbox::MoveControl(control_, rect.left, rect.top);
        if (rect.Width() != frame_.Width() || rect.Height() != frame_.Height())
            toolbox::SizeControl(control_, rect.Width(), rect.Height());
        record.visible = visible;
    }
    PaneBase::SetFrame(rect, redraw);
}

void ControlItem::SetValue(int16_t value) {
    PortTextState state;
    SaveDrawState(state);
    toolbox::SetControlValue(control_, value);
    RestoreDrawState(state);
}

int16_t ControlItem::GetValue() const {
    return toolbox::GetControlValue(control_);
}

bool ControlItem::Clicked(Point /*point*/, EventModifiers /*modifiers*/) {
    // The value is read at this moment, so an override must change it before calling this method.
    static_cast<void>(window_->ObeyCommand(command_, GetValue(), this));
    return true;
}

int16_t ControlItem::GetMinimum() const {
    return toolbox::GetControlMinimum(control_);
}

int16_t ControlItem::GetMaximum() const {
    return toolbox::GetControlMaximum(control_);
}

void ControlItem::SaveDrawState(PortTextState& state) {
    state = SavePortTextState();
    toolbox::SetBackgroundColor(GetLookBackgroundColor());
}

void ControlItem::RestoreDrawState(const PortTextState& state) {
    RestorePortTextState(state);
}

bool CheckBoxItem::Clicked(Point point, EventModifiers modifiers) {
    SetValue(GetValue() == 1 ? 0 : 1);
    return ControlItem::Clicked(point, modifiers);
}

bool RadioButtonItem::Clicked(Point point, EventModifiers modifiers) {
    // A button that is already on stays at 1 and still sends its command.
    SetValue(1);
    return ControlItem::Clicked(point, modifiers);
}

bool ScrollBarItem::InitSelf(PStringView title, const ItemStyle* /*style*/) {
    // The range is 0 to 0, so there is nothing to scroll until one is set. The reference leads
    // from the control back to this item.
    control_ = toolbox::NewControl(GetWindowPort(), frame_, title, ControlShown::Yes, 0, 0, 0,
                                   GetProcId(), Ref32<ScrollBarItem>(this).Value());
    return control_ != nullptr;
}

void ScrollBarItem::Click(Point point, EventModifiers /*modifiers*/, bool isRelease) {
    if (isRelease || control_ == nullptr) return;
    window_->ClearTrackedItem();
    const int32_t savedReference = toolbox::GetControlReference(control_);
    // ScrollBarAction gets only the control and finds the item through this reference, so it must
    // be set before tracking. The earlier reference returns at the end.
    toolbox::SetControlReference(control_, Ref32<ScrollBarItem>(this).Value());
    const ControlPart part = toolbox::TestControl(control_, point);
    if (part == kThumbPart) {
        // Taken before tracking, because dragging the thumb changes the control's value. The
        // target gets both values and may alter the new one before it is set.
        const int16_t oldValue = GetValue();
        lastPart_ = toolbox::TrackControl(control_, point);
        if (lastPart_ != kNoControlPart && target_ != nullptr) {
            int16_t newValue = GetValue();
            if (target_->ScrollRequest(kThumbPart, oldValue, newValue, IsHorizontalBarOfTarget()))
                SetValue(newValue);
        }
    } else {
        // Arrows and page areas scroll while the button is held, through the action and
        // ScrollByPart, so nothing is left to do after the tracking.
        lastPart_ = toolbox::TrackControl(control_, point, ScrollBarAction);
    }
    toolbox::SetControlReference(control_, savedReference);
}

void ScrollBarItem::SetRangeAndMinimum(int16_t first, int16_t second, int16_t third) {
    toolbox::SetControlMaximum(control_, third);
    toolbox::SetControlMinimum(control_, second);
    toolbox::SetControlMinimum(control_, first);
}

void ScrollBarItem::SetRange(int16_t minimum, int16_t maximum) {
    toolbox::SetControlMaximum(control_, maximum);
    toolbox::SetControlMinimum(control_, minimum);
}

bool ScrollBarItem::ScrollByPart(ControlPart part) {
    if (target_ == nullptr) return false;
    const int16_t value = GetValue();
    int16_t newValue = value;
    // In a range of 0 to 10, the down arrow at 7 proposes 8, and at 10 it gives up without asking
    // the target. The two jumps reach the target as a thumb move to the end of the range. Page
    // parts propose the present value, leaving the target to work out the distance. Other parts,
    // the thumb included, are passed on as kNoControlPart.
    switch (part) {
        case kScrollToMinimum:
            newValue = GetMinimum();
            part = kThumbPart;
            break;
        case kScrollToMaximum:
            newValue = GetMaximum();
            part = kThumbPart;
            break;
        case kUpArrowPart:
            if (value <= GetMinimum()) return false;
            newValue = static_cast<int16_t>(value - 1);
            break;
        case kDownArrowPart:
            if (value >= GetMaximum()) return false;
            newValue = static_cast<int16_t>(value + 1);
            break;
        case kPageUpPart:
        case kPageDownPart: break;
        default: part = kNoControlPart; break;
    }
    if (!target_->ScrollRequest(part, value, newValue, IsHorizontalBarOfTarget())) return false;
    SetValue(newValue);
    return true;
}

bool ScrollBarItem::IsHorizontalBarOfTarget() const {
    return target_ != nullptr && target_->GetHorizontalScrollBar() == this;
}

}  // namespace kz
