/*
 * Turns scroll messages, wheel notches and size changes into a clamped content position, matching
 * bar values and a redraw. A scroll runs from HandleMessage or ScrollByWheel to ScrollBy, which
 * has ClampScroll cut each axis and move its bar, and on to ScrollContentBy, which shifts the
 * content before it renders. UpdateLayout is the second path, taken after a resize, a change of
 * parts or a content size message. Both paths read the links to the content and the bars, which
 * RemoveChild clears, and livePort_ decides whether a scrolled frame stays offscreen or reaches
 * the window.
 */
#include "ui/classlib/scroll/scroller_pane.h"

#include <algorithm>
#include <utility>

#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/scroll/scroll_bar_pane.h"
#include "ui/classlib/scroll/scroll_pane.h"
#include "ui/classlib/shapes/shape.h"

namespace kz {

namespace {

// The scroller's face: the button face in the fill pattern of a face.
constexpr int16_t kFacePattern = 6;

// kScrollBoth carries dh in the high half and dv in the low half, each signed.
int32_t HighHalf(MessageData data) {
    // The narrowing cast restores the sign: 0xFFF60014 gives -10 here and 20 in LowHalf.
    return static_cast<int16_t>(static_cast<uint32_t>(data) >> 16);
}
int32_t LowHalf(MessageData data) {
    return static_cast<int16_t>(static_cast<uint32_t>(data) & 0xFFFF);
}

}  // namespace

ScrollerPane::ScrollerPane(ContainerPane* parent, ScrollBars bars) : ContainerPane(parent) {
    // Virtual calls in a constructor reach this class's versions, not a subclass's overrides. No
    // content is linked yet, so the layout that each call asks for returns at once.
    SetHScrollBar(bars == ScrollBars::Horizontal || bars == ScrollBars::Both);
    SetVScrollBar(bars == ScrollBars::Vertical || bars == ScrollBars::Both);
}

// The link goes before the base lets the pane go, so layout and scrolling do not follow a pointer
// to a pane that has left. The pane is only compared here, not called.
void ScrollerPane::RemoveChild(Pane* pane) {
    if (pane == content_) content_ = nullptr;
    if (pane == hBar_) hBar_ = nullptr;
    if (pane == vBar_) vBar_ = nullptr;
    ContainerPane::RemoveChild(pane);
}

// The base stores the new size first, because UpdateLayout reads it back through GetWidth and
// GetHeight.
void ScrollerPane::ResizeTo(int32_t width, int32_t height) {
    ContainerPane::ResizeTo(width, height);
    UpdateLayout(Redraw::Later);
}

void ScrollerPane::Draw(GdiPort& port) {
    port.SetFillRole(color_role::kButtonFace);
    port.SetFillPattern(kFacePattern);
    port.FillArea(0, 0, GetWidth(), GetHeight());
    // HandleMessage has no case for kDrawSizeBox, so it passes the port on to the parent.
    // hasGrowBox_ is the answer of the last layout.
    if ((hBar_ != nullptr || vBar_ != nullptr) && hasGrowBox_)
        HandleMessage(this, message::kDrawSizeBox, AsMessageData(&port));
}

bool ScrollerPane::HandleMessage(Pane* sender, int32_t code, MessageData data) {
    if (GetParent() == nullptr) return false;
    switch (code) {
        // A single-axis scroll has 32 bits for its delta; kScrollBoth leaves each axis only -32768
        // to 32767.
        case message::kScrollH: ScrollBy(static_cast<int32_t>(data), 0); return true;
        case message::kScrollV: ScrollBy(0, static_cast<int32_t>(data)); return true;
        case message::kScrollBoth: ScrollBy(HighHalf(data), LowHalf(data)); return true;
        case message::kContentSizeChanged:
            UpdateLayout(data != 0 ? Redraw::Now : Redraw::Later);
            return true;
        case message::kBeginLiveDrawing: BeginLiveScroll(); return true;
        case message::kEndLiveDrawing: EndLiveScroll(); return true;
        default: return GetParent()->HandleMessage(sender, code, data);
    }
}

void ScrollerPane::Dispose() {
    // The held port came from Pane::GetPort and has to go back before the base disposes the pane.
    EndLiveScroll();
    ContainerPane::Dispose();
}

GdiPort* ScrollerPane::GetPort() {
    return livePort_ != nullptr ? livePort_ : Pane::GetPort();
}

// A pane that drew through the held port pushed origins of its own; the held port goes back to
// the scroller's, for the next scroll to render at.
void ScrollerPane::ReleasePort() {
    if (livePort_ == nullptr) return Pane::ReleasePort();
    // Pops are checked by comparing origins, so two pushes left over take two pops. The bound ends
    // the loop if the saved origin never comes up.
    constexpr int kMostPops = 64;
    for (int pops = 0; pops < kMostPops; ++pops) {
        int32_t x = 0;
        int32_t y = 0;
        livePort_->GetOrigin(x, y);
        if (x == liveOriginX_ && y == liveOriginY_) return;
        livePort_->PopOrigin();
    }
}

void ScrollerPane::BeginLiveScroll() {
    // Begins are not counted: a second one changes nothing, and the first end closes the live
    // scroll.
    if (livePort_ != nullptr) return;
    livePort_ = Pane::GetPort();
    if (livePort_ == nullptr) return;
    // This origin is the mark ReleasePort pops back to. The clip saved next stays in force until
    // EndLiveScroll restores it.
    livePort_->GetOrigin(liveOriginX_, liveOriginY_);
    livePort_->SaveClip(ClipSuppression::None);
    livePort_->ClipToPane(*this, nullptr, ClipMode::Intersect);
    livePort_->AttachPane(this);
}

void ScrollerPane::EndLiveScroll() {
    if (livePort_ == nullptr) return;
    livePort_->EndDrawing();
    livePort_->RestoreClip();
    // The link must be cleared first: with a held port ReleasePort only pops origins, and it gives
    // the port back through Pane::ReleasePort only when there is none.
    livePort_ = nullptr;
    ReleasePort();
}

// --- Parts

void ScrollerPane::SetContent(ScrollPane* content) {
    // RemoveChild clears content_ when the old pane leaves, hence the local copy. Passing the
    // present content again only lays out.
    if (content_ != nullptr && content_ != content) {
        ScrollPane* old = content_;
        old->Dispose();
        delete old;
    }
    content_ = content;
    UpdateLayout(Redraw::Later);
}

// `bar` is a reference to hBar_ or vBar_ itself, so creating a bar sets the member, and
// RemoveChild clears it under this function when the bar goes; `old` keeps the pointer for the
// delete.
void ScrollerPane::ShowBar(ScrollBarPane*& bar, bool shown, ScrollBarOrientation orientation) {
    if (shown && bar == nullptr) {
        bar = new ScrollBarPane(this, orientation);
    } else if (!shown && bar != nullptr) {
        ScrollBarPane* old = bar;
        old->Dispose();
        delete old;  // which forgets it
    }
    UpdateLayout(Redraw::Later);
}

void ScrollerPane::SetHScrollBar(bool shown) {
    ShowBar(hBar_, shown, ScrollBarOrientation::Horizontal);
}

void ScrollerPane::SetVScrollBar(bool shown) {
    ShowBar(vBar_, shown, ScrollBarOrientation::Vertical);
}

ScrollPane* ScrollerPane::GetContent(WhichContent) {
    return content_;
}

// --- Layout

void ScrollerPane::LayOutBar(ScrollBarPane& bar, int32_t visible, int32_t position,
                             int32_t extent) {
    // Content of 2000 in a view of 300 gives positions 0 to 1700 and a page of 300. With nothing
    // to scroll the bar is disabled and keeps its former page, maximum and value.
    const int32_t range = std::max(extent - visible, 0);
    bar.SetEnabled(range > 0, Redraw::Later);
    if (range <= 0) return;
    bar.SetPageSize(visible);
    bar.SetMaximum(range);
    bar.SetValue(position, true);
}

// Needs a content. A locked axis takes the view's size, which leaves it no range. TellScroller::No
// keeps these changes from coming back as kContentSizeChanged and starting another layout. Content
// 1000 wide at 900 in a view of 300 moves to 700.
void ScrollerPane::KeepContentInRange(int32_t cw, int32_t ch) {
    if (content_->IsHScrollLocked()) {
        content_->SetContentWidth(cw, TellScroller::No);
        content_->ScrollToH(0, TellScroller::No);
    }
    // Each position moves once, straight to where it ends, so nothing is drawn in between.
    const int32_t h =
        std::clamp(content_->GetScrollH(), 0, std::max(content_->GetContentWidth() - cw, 0));
    if (h != content_->GetScrollH()) content_->ScrollToH(h, TellScroller::No);

    if (content_->IsVScrollLocked()) {
        content_->SetContentHeight(ch, TellScroller::No);
        content_->ScrollToV(0, TellScroller::No);
    }
    const int32_t v =
        std::clamp(content_->GetScrollV(), 0, std::max(content_->GetContentHeight() - ch, 0));
    if (v != content_->GetScrollV()) content_->ScrollToV(v, TellScroller::No);
}

// Links already held here are overwritten, not disposed. The other scroller ends up without a
// content, so its layout and scrolling do nothing.
void ScrollerPane::TakePartsOf(ScrollerPane& other) {
    content_ = std::exchange(other.content_, nullptr);
    hBar_ = std::exchange(other.hBar_, nullptr);
    vBar_ = std::exchange(other.vBar_, nullptr);
}

void ScrollerPane::UpdateLayout(Redraw when) {
    if (content_ == nullptr) return;
    const int32_t hb = hBar_ != nullptr ? hBar_->GetHeight() : 0;
    const int32_t vb = vBar_ != nullptr ? vBar_->GetWidth() : 0;
    hasGrowBox_ = TouchesSizeBox();
    // Two bars of 16 already leave the corner free, so nothing is taken off. With only a vertical
    // bar of 16, hb is 0 and the corner is 16, so the bar stops 16 short of the bottom.
    const int32_t corner = hasGrowBox_ && hb != vb ? std::max(hb, vb) : 0;
    const int32_t ch = std::max(GetHeight() - hb, 0);
    const int32_t cw = std::max(GetWidth() - vb, 0);
    content_->MoveTo(0, 0);
    content_->ResizeTo(cw, ch);
    // The content is brought into range before the bars read its position and extent.
    KeepContentInRange(cw, ch);

    if (vBar_ != nullptr) {
        vBar_->MoveTo(cw, 0);
        vBar_->ResizeTo(vb, ch - corner);
        const int32_t range = std::max(content_->GetContentHeight() - ch, 0);
        if (content_->GetScrollV() > range) content_->ScrollToV(range, TellScroller::No);
        LayOutBar(*vBar_, ch, content_->GetScrollV(), content_->GetContentHeight());
    }
    if (hBar_ != nullptr) {
        hBar_->MoveTo(0, ch);
        hBar_->ResizeTo(cw - corner, hb);
        const int32_t range = std::max(content_->GetContentWidth() - cw, 0);
        if (content_->GetScrollH() > range) content_->ScrollToH(range, TellScroller::No);
        LayOutBar(*hBar_, cw, content_->GetScrollH(), content_->GetContentWidth());
    }
    if (IsShown() && !IsHidden()) InvalidateAll(when);
}

// --- Scrolling

int32_t ScrollerPane::ClampScroll(int32_t delta, int32_t visible, int32_t position, int32_t extent,
                                  ScrollBarPane* bar, bool horizontal) {
    // The request is cut to the ends, offered to the content for adjustment, then cut again, since
    // the adjusted step may pass an end. With extent 1000, view 300 and position 650, a delta of
    // 100 becomes 50.
    if (delta == 0) return 0;
    if (delta + visible + position > extent) {
        delta = extent - visible - position;
    } else if (delta + position < 0) {
        delta = -position;
    }
    delta = horizontal ? content_->AdjustHScrollDelta(delta) : content_->AdjustVScrollDelta(delta);
    const int32_t maximum = extent - visible;
    // Content smaller than the view stays put: extent 200, view 300, position 0 and delta 5 first
    // give -100, which this turns into 0.
    if (delta < 0 && position <= 0) delta = 0;
    if (delta > 0 && position >= maximum) delta = 0;
    if (delta == 0) return 0;
    // The outer max wins when the maximum is negative, so the target is never below 0.
    const int32_t target = std::max(std::min(position + delta, maximum), 0);
    delta = target - position;
    if (bar != nullptr && delta != 0) bar->SetValue(target, false);
    return delta;
}

bool ScrollerPane::ScrollByWheel(int notchesAway) {
    constexpr int32_t kLinesToANotch = 3;
    if (content_ == nullptr) return false;
    if (notchesAway == 0) return true;
    const int32_t line =
        content_->GetVLineStep(notchesAway > 0 ? StepToward::Start : StepToward::End);
    // One notch away with a line of 16 scrolls by -48, toward the start.
    ScrollBy(0, -notchesAway * kLinesToANotch * line);
    return true;
}

void ScrollerPane::ScrollBy(int32_t dh, int32_t dv) {
    if (content_ == nullptr) return;
    dh = ClampScroll(dh, content_->GetWidth(), content_->GetScrollH(), content_->GetContentWidth(),
                     hBar_, true);
    dv = ClampScroll(dv, content_->GetHeight(), content_->GetScrollV(),
                     content_->GetContentHeight(), vBar_, false);
    // Runs even when both deltas are 0; the frame is then rendered at an unchanged position.
    ScrollContentBy(dh, dv);
}

void ScrollerPane::ScrollContentBy(int32_t dh, int32_t dv) {
    GdiPort* port = livePort_;
    // An idle scroll borrows a port and clips it to the visible part for one frame. A live port
    // already has its clip and its pane from BeginLiveScroll.
    if (port == nullptr) {
        port = GetPort();
        if (port == nullptr) return;
        RegionShape visible;
        ClipToVisible(visible);
        port->SaveClip(ClipSuppression::None);
        port->SetClipRegion(visible, ClipMode::Intersect);
        port->AttachPane(this);
    }
    // The position moves only once a port is in hand, and before rendering, so the frame shows the
    // new place.
    OffsetContent(dh, dv);
    Render(*port);
    if (port == livePort_) {
        port->BlitAll(AfterBlit::StayOffscreen);
        return;
    }
    port->BlitAll(AfterBlit::BackToWindow);
    port->RestoreClip();
    ReleasePort();
}

void ScrollerPane::DrawScrolled(GdiPort& port, int32_t dh, int32_t dv) {
    if ((dh == 0 && dv == 0) || content_ == nullptr) return;
    // The origin is the one for the position after the move: content at 0, scrolled to 100, with
    // dh 20 gives -120.
    port.PushOrigin(content_->GetH() - content_->GetScrollH() - dh,
                    content_->GetV() - content_->GetScrollV() - dv);
    content_->OffsetScrollInPort(port, dh, dv);
    port.PopOrigin();
}

void ScrollerPane::OffsetContent(int32_t dh, int32_t dv) {
    if (content_ != nullptr) content_->OffsetScroll(dh, dv);
}

void ScrollerPane::DrawBarPart(ScrollBarPane& bar) {
    if (livePort_ == nullptr) {
        bar.InvalidateAll(Redraw::Now);
        return;
    }
    // The clip is set after the push, so it is taken at the bar's origin. Both are undone before
    // the blit, which leaves the held port at the scroller's origin and takes its rectangle in
    // window coordinates.
    livePort_->SaveClip(ClipSuppression::None);
    livePort_->PushOrigin(bar.GetH(), bar.GetV());
    livePort_->ClipToPane(bar, nullptr, ClipMode::Intersect);
    livePort_->SetLook(GetLookIndex());
    bar.Render(*livePort_);
    // Puts the scroller's look back, whatever the bar's rendering left set.
    livePort_->SetLook(GetLookIndex());
    livePort_->PopOrigin();
    livePort_->RestoreClip();
    livePort_->BlitToRect(
        RectShape(bar.GetWindowH(), bar.GetWindowV(), bar.GetWidth(), bar.GetHeight()),
        AfterBlit::StayOffscreen);
}

}  // namespace kz
