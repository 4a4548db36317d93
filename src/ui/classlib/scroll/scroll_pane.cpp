/*
 * Shows a content area through a movable opening: mouse points gain the scroll position on their
 * way to the children, while drawing, invalidation and menus subtract it on their way to the
 * screen. Keys become distances sent to the parent; a scroller answers through OffsetScroll or
 * ScrollTo, which store the new position and place the children again. A new content size travels
 * upward from SetContentSize as a message. The layout that follows may resize this pane in turn,
 * and that round ends once the size stops changing.
 */
#include "ui/classlib/scroll/scroll_pane.h"

#include <algorithm>

#include "foundation/classlib/keys/key_tables.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/windows.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/drawing/device_drawing.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/scroll/scroller_pane.h"
#include "ui/classlib/shapes/shape.h"

namespace kz {

ScrollPane::ScrollPane(ContainerPane* parent) : ContainerPane(parent) {}

// --- Replaced pane operations

void ScrollPane::ResizeTo(int32_t width, int32_t height) {
    // The base goes first because SetContentSize reads the pane's new extent for a locked axis.
    // With the width locked, growing from 200 to 300 makes the content 300 wide. With neither axis
    // locked the present content size is passed back and nothing is sent.
    ContainerPane::ResizeTo(width, height);
    SetContentSize(hScrollLocked_ ? kFollowPane : contentWidth_,
                   vScrollLocked_ ? kFollowPane : contentHeight_, TellScroller::Yes);
}

void ScrollPane::GetScrollPosition(int32_t& h, int32_t& v) const {
    h = scrollH_;
    v = scrollV_;
}

Pane* ScrollPane::FindPaneAt(const PanePoint& point) {
    // With scrollV_ at 40, a point 10 below the pane's top is looked up at 50, where the
    // children's own positions are counted from.
    const PanePoint content(point.GetH() + scrollH_, point.GetV() + scrollV_);
    return ContainerPane::FindPaneAt(content);
}

void ScrollPane::MouseEvent(PanePoint& point, MouseButton button, MouseTransition transition) {
    // The caller's point itself is shifted, not a copy as in the neighbouring methods, so it no
    // longer holds pane coordinates afterwards.
    point.Offset(scrollH_, scrollV_);
    ContainerPane::MouseEvent(point, button, transition);
}

void ScrollPane::TrackMouseOver(const PanePoint& point, bool entered) {
    const PanePoint content(point.GetH() + scrollH_, point.GetV() + scrollV_);
    Pane::TrackMouseOver(content, entered);
}

void ScrollPane::MouseDraggedAt(const PanePoint& point) {
    const PanePoint content(point.GetH() + scrollH_, point.GetV() + scrollV_);
    Pane::MouseDragged(content);
}

GdiPort* ScrollPane::GetPort() {
    GdiPort* port = Pane::GetPort();
    if (port != nullptr) port->PushOrigin(-scrollH_, -scrollV_);
    return port;
}

void ScrollPane::Render(GdiPort& port) {
    if (!IsDisplayed() || !port.IsPaneVisible(*this)) return;
    const int16_t look = GetLookIndex() == kInheritLook ? port.GetLook() : GetLookIndex();
    // The clip is set while the origin is still the pane's. The scroll offset is pushed after it,
    // so the content moves beneath a clip that stays put.
    port.SaveClip(ClipSuppression::None);
    port.ClipToPane(*this, nullptr, ClipMode::Intersect);
    port.PushOrigin(-scrollH_, -scrollV_);
    port.SetLook(look);
    Draw(port);
    for (int32_t position = 1; position <= CountChildren(); ++position) {
        Pane* child = GetChildAt(position);
        if (!child->IsDisplayed()) continue;
        port.PushOrigin(child->GetH(), child->GetV());
        // Set again for each child, so that a look chosen while one child renders does not carry
        // over to the next.
        port.SetLook(look);
        child->Render(port);
        port.PopOrigin();
    }
    port.PopOrigin();
    port.RestoreClip();
}

void ScrollPane::InvalidateAll(Redraw when) {
    // Goes past this class's own InvalidateArea, which takes content coordinates. With scrollV_ at
    // 40 that one would shift the rectangle up and leave out the pane's last 40 rows.
    Pane::InvalidateArea(0, 0, GetWidth(), GetHeight(), when);
}

void ScrollPane::InvalidateArea(int32_t x, int32_t y, int32_t width, int32_t height, Redraw when) {
    if (GetParent() == nullptr) return;
    int32_t absH = 0;
    int32_t absV = 0;
    GetAbsoluteOrigin(absH, absV);
    // Content coordinates become window coordinates, cut to the pane. With absV 100, a height of
    // 50 and scrollV_ 40, an area at y 30 and 30 high spans 90 to 120 and is cut to 100 to 120.
    const int32_t left = std::max(x + absH - scrollH_, absH);
    const int32_t right = std::min(x + width + absH - scrollH_, absH + GetWidth());
    const int32_t top = std::max(y + absV - scrollV_, absV);
    const int32_t bottom = std::min(y + height + absV - scrollV_, absV + GetHeight());
    WindowRecord* window = GetNativeWindow();
    if (GetHwnd() == nullptr || window == nullptr) return;
    const Rect area = ToRect(left, top, right - left, bottom - top);
    if (when == Redraw::Now) {
        RegionShape visible;
        ClipToVisible(visible);
        visible.IntersectRect(left, top, right - left, bottom - top);
        // Render pushes the scroll offset itself, so the port starts at the pane, not its content.
        GdiPort* port = visible.IsEmpty() ? nullptr : Pane::GetPort();
        if (port != nullptr) {
            port->SaveClip(ClipSuppression::None);
            port->SetClipRegion(visible, ClipMode::Intersect);
            port->AttachPane(this);
            Render(*port);
            port->BlitAll(AfterBlit::BackToWindow);
            port->RestoreClip();
            ReleasePort();
            const ScopedPort inWindow(window);
            // The area has just been drawn, so it is taken out of the pending update and not
            // painted a second time. When nothing is visible or no port is to be had, control
            // falls through to the ordinary invalidation below.
            toolbox::ValidateRect(area);
            return;
        }
    }
    const ScopedPort inWindow(window);
    toolbox::InvalidateRect(area);
}

void ScrollPane::ScrollContent(int32_t dh, int32_t dv, RegionShape& update) {
    Pane::ScrollContent(dh, dv, update);
    // The base reports the uncovered region relative to the pane; adding the scroll position turns
    // it into content coordinates.
    update.MoveTo(update.GetLeft() + scrollH_, update.GetTop() + scrollV_);
}

Pane* ScrollPane::Clone(ContainerPane* parent, GdiPort* port) {
    auto* copy = new ScrollPane(parent);
    if (copy != nullptr) copy->CopyFrom(parent, *this, port);
    return copy;
}

void ScrollPane::CopyFrom(ContainerPane* parent, const Pane& source, GdiPort* port) {
    ContainerPane::CopyFrom(parent, source, port);
    const auto* scroll = dynamic_cast<const ScrollPane*>(&source);
    if (scroll == nullptr) return;
    // The fields are set directly, not through the setters, so copying sends the parent no message
    // and starts no layout.
    hScrollLocked_ = scroll->hScrollLocked_;
    vScrollLocked_ = scroll->vScrollLocked_;
    scrollH_ = scroll->scrollH_;
    scrollV_ = scroll->scrollV_;
    contentWidth_ = scroll->contentWidth_;
    contentHeight_ = scroll->contentHeight_;
}

// --- Scrolling

bool ScrollPane::HandleScrollKey(const KeyEvent& key) {
    if (GetParent() == nullptr) return false;
    int32_t code = message::kScrollV;
    int32_t distance = 0;
    switch (key.GetKey()) {
        // Home and End ask for the whole content height, more than can be scrolled, and leave the
        // cut to the scroller. With 500 of content in a 200 pane at position 120, Home asks for
        // -500 and moves by -120.
        case extended_char::kHome: distance = -contentHeight_; break;
        case extended_char::kEnd: distance = contentHeight_; break;
        case extended_char::kPageUp: distance = -GetVPageStep(StepToward::Start); break;
        case extended_char::kPageDown: distance = GetVPageStep(StepToward::End); break;
        case extended_char::kUp: distance = -GetVLineStep(StepToward::Start); break;
        case extended_char::kDown: distance = GetVLineStep(StepToward::End); break;
        case extended_char::kLeft:
            code = message::kScrollH;
            distance = -GetHLineStep(StepToward::Start);
            break;
        case extended_char::kRight:
            code = message::kScrollH;
            distance = GetHLineStep(StepToward::End);
            break;
        default: return false;
    }
    GetParent()->HandleMessage(this, code, distance);
    return true;
}

int32_t ScrollPane::GetVLineStep(StepToward) {
    return kLineStep;
}

int32_t ScrollPane::GetHLineStep(StepToward) {
    return kLineStep;
}

int32_t ScrollPane::GetHPageStep(StepToward) {
    return GetWidth() - kPageOverlap;
}

int32_t ScrollPane::GetVPageStep(StepToward) {
    return GetHeight() - kPageOverlap;
}

void ScrollPane::ScrollToH(int32_t h, TellScroller tell) {
    ScrollTo(h, scrollV_, tell);
}

void ScrollPane::ScrollToV(int32_t v, TellScroller tell) {
    ScrollTo(scrollH_, v, tell);
}

void ScrollPane::ScrollTo(int32_t h, int32_t v, TellScroller tell) {
    // No is for callers that are laying out already: telling the scroller from there would start
    // another layout inside the first.
    scrollH_ = h;
    scrollV_ = v;
    PlaceChildren();
    if (tell != TellScroller::No)
        NotifyScroller(tell == TellScroller::AndRedraw ? Redraw::Now : Redraw::Later);
}

void ScrollPane::NotifyScroller(Redraw when) {
    if (auto* scroller = dynamic_cast<ScrollerPane*>(GetParent())) scroller->UpdateLayout(when);
}

void ScrollPane::SetHScrollLocked(bool locked) {
    if (locked == hScrollLocked_) return;
    // The content size is left alone here. It catches up when the layout resizes the pane, since
    // ResizeTo then passes kFollowPane for this axis.
    hScrollLocked_ = locked;
    NotifyScroller(Redraw::Later);
}

void ScrollPane::SetVScrollLocked(bool locked) {
    if (locked == vScrollLocked_) return;
    vScrollLocked_ = locked;
    NotifyScroller(Redraw::Later);
}

void ScrollPane::SetContentHeight(int32_t height, TellScroller tell) {
    if (height == contentHeight_) return;
    // A told SetContentSize works out both locks afresh, so a locked width must be passed as
    // kFollowPane; its number would unlock it.
    SetContentSize(hScrollLocked_ ? kFollowPane : contentWidth_, height, tell);
}

void ScrollPane::SetContentWidth(int32_t width, TellScroller tell) {
    if (width == contentWidth_) return;
    SetContentSize(width, vScrollLocked_ ? kFollowPane : contentHeight_, tell);
}

void ScrollPane::SetContentSize(int32_t width, int32_t height, TellScroller tell) {
    if (width == contentWidth_ && height == contentHeight_) return;
    if (tell != TellScroller::No) {
        vScrollLocked_ = height == kFollowPane;
        hScrollLocked_ = width == kFollowPane;
    }
    if (vScrollLocked_) height = GetHeight();
    if (hScrollLocked_) width = GetWidth();
    // Compared again now that kFollowPane has become a real extent. This is where the round from
    // ResizeTo to the parent's layout and back stops. In a 300 by 200 pane, (kFollowPane, 500) is
    // stored as 300 by 500, and the same call made again sends nothing.
    if (width == contentWidth_ && height == contentHeight_) return;
    contentWidth_ = width;
    contentHeight_ = height;
    if (tell != TellScroller::No && GetParent() != nullptr) {
        GetParent()->HandleMessage(this, message::kContentSizeChanged,
                                   tell == TellScroller::AndRedraw ? 1 : 0);
    }
}

void ScrollPane::OffsetScrollInPort(GdiPort&, int32_t dh, int32_t dv) {
    if (dh == 0 && dv == 0) return;
    OffsetScroll(dh, dv);
}

void ScrollPane::OffsetScroll(int32_t dh, int32_t dv) {
    scrollH_ += dh;
    scrollV_ += dv;
    PlaceChildren();
}

int32_t ScrollPane::PopUpMenuAt(ResourceFile& file, int16_t menuId, int32_t h, int32_t v,
                                int16_t fontRole) {
    // The reverse of the mouse conversion: content row 150 at scrollV_ 40 is row 110 of the pane.
    return Pane::PopUpMenuAt(file, menuId, h - scrollH_, v - scrollV_, fontRole);
}

}  // namespace kz
