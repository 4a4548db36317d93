/*
 * Redirects a port's drawing from the window into a bitmap and copies the finished pixels back.
 * AttachPane builds the bitmap and its context, then switches drawing over; the three blits share
 * CopyToWindow, and Leave undoes the switch. The pointer offscreen_ is the state: while it is
 * null, drawing goes straight to the window and the blits do nothing.
 */
#include "ui/classlib/drawing/offscreen_port.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/device_context.h"
#include "ui/classlib/panes/pane.h"
#include "ui/classlib/shapes/shape.h"

namespace kz {

struct OffscreenPort::Offscreen {
    Image bitmap;
    DeviceContext context;
    Rect placeInWindow;                // device coordinates of the window's context
    std::optional<Region> windowClip;  // as it was before drawing went offscreen
};

OffscreenPort::OffscreenPort(DeviceContext* windowDc) : GdiPort(windowDc) {}

OffscreenPort::~OffscreenPort() {
    EndDrawing();
}

void OffscreenPort::AttachPane(Pane* pane) {
    if (offscreen_ || pane == nullptr || GetHomeDc() == nullptr) return;
    int32_t x = 0;
    int32_t y = 0;
    pane->GetAbsoluteOrigin(x, y);
    Rect place = ToRect(x, y, pane->GetWidth(), pane->GetHeight());
    // Only what lies inside the window's clip is ever copied back, so the bitmap covers no more
    // than that and takes the same clip: a control redrawn through its window renders its own
    // place, not the whole window.
    const std::optional<Region>& windowClip = GetHomeDc()->GetClip();
    if (windowClip) place = place.Intersection(windowClip->Bounds());
    if (place.IsEmpty()) return;
    std::optional<Image> bitmap = Image::Create(Rect(0, 0, place.Height(), place.Width()), 32);
    if (!bitmap) return;
    auto offscreen = std::make_unique<Offscreen>();
    offscreen->bitmap = std::move(*bitmap);
    // Bound only once the bitmap is in its final place on the heap; moving the unique_ptr later
    // moves neither object.
    offscreen->context.Bind(offscreen->bitmap);
    offscreen->placeInWindow = place;
    offscreen->windowClip = windowClip;
    // With place at left 100 and top 50, window point (130, 70) falls on bitmap pixel (30, 20);
    // the clip moves by the same offset.
    if (windowClip) offscreen->context.SelectClip(windowClip->Moved(-place.left, -place.top));
    // The clip is copied above because this call changes the window's. It must run before
    // SetDrawingDc, while the window's context is still the drawing one.
    SaveClip(ClipSuppression::InsideBounds);
    offscreen_ = std::move(offscreen);
    SetDrawingDc(&offscreen_->context);
    PushOrigin(-place.left, -place.top);
    ObjectStack().push_back(place.left);
    ObjectStack().push_back(place.top);
}

void OffscreenPort::CopyToWindow(const Region& area) {
    DeviceContext* window = GetHomeDc();
    if (!offscreen_ || window == nullptr || !window->HasPixels()) return;
    Region reach(window->GetSurface().bounds);
    if (window->GetLimit()) reach &= *window->GetLimit();
    // The saved clip is used, as the window's present one is suppressed while offscreen.
    if (offscreen_->windowClip) reach &= *offscreen_->windowClip;
    reach &= area;
    Canvas canvas(window->GetSurface(), reach);
    const Rect& place = offscreen_->placeInWindow;
    canvas.Copy(BitsTransfer{offscreen_->bitmap, offscreen_->bitmap.bounds, place,
                             TransferMode::SourceCopy, nullptr});
}

void OffscreenPort::Leave() {
    if (!offscreen_) return;
    ObjectStack().pop_back();
    ObjectStack().pop_back();
    PopOrigin();
    // Drawing must leave the offscreen context before reset destroys it, and RestoreClip needs the
    // window's context as the drawing one again.
    SetDrawingDc(GetHomeDc());
    offscreen_.reset();
    RestoreClip();
}

void OffscreenPort::BlitAll(AfterBlit after) {
    if (!offscreen_) return;
    CopyToWindow(offscreen_->placeInWindow);
    if (after == AfterBlit::BackToWindow) Leave();
}

void OffscreenPort::BlitToRect(const RectShape& rect, AfterBlit after) {
    if (!offscreen_) return;
    CopyToWindow(ToRect(rect));
    if (after == AfterBlit::BackToWindow) Leave();
}

void OffscreenPort::BlitToRegion(const RegionShape& region, AfterBlit after) {
    if (!offscreen_) return;
    CopyToWindow(region.GetRegion());
    if (after == AfterBlit::BackToWindow) Leave();
}

void OffscreenPort::EndDrawing() {
    // Pixels not blitted by now are dropped.
    Leave();
}

void OffscreenPort::ReleaseDc() {
    EndDrawing();
    GdiPort::ReleaseDc();
}

}  // namespace kz
