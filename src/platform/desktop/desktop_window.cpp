/*
 * Holds a window's pixels, frame and state, and tells which part of it a point hits. The pixels
 * cover the content only and count from its top left corner, while the content rectangle and the
 * parts derived from it are in screen coordinates. Changes of frame or place go to DamageScreen at
 * once; drawing gathers in changes_ until TakeChanges fetches it. Whatever alters the look or
 * width of the title bar resets titleBar_.
 */
#include "platform/desktop/desktop_window.h"

#include <algorithm>
#include <utility>

#include "platform/check.h"
#include "platform/desktop/compositor.h"
#include "platform/desktop/paint.h"
#include "platform/desktop/theme.h"
#include "platform/graphics/canvas.h"

namespace kz {
namespace {

using theme::kBorderWidth;

// A larger window has pixels only this far, which is further than any screen shows.
constexpr int kLargestSide = 5120;
// How far outside the outline a sizable window can be grabbed, and how far along an edge its
// corners reach.
constexpr int kSizingMargin = 4;
constexpr int kSizingCorner = 14;

}  // namespace

int FrameStyle::TitleBarHeight() const {
    if (kind == FrameKind::Titled) return theme::kTitleBarHeight;
    return kind == FrameKind::Palette ? theme::kPaletteTitleBarHeight : 0;
}

Rect FrameStyle::OutlineAround(const Rect& content) const {
    if (kind == FrameKind::Bare) return content;
    Rect outline = content.Inset(-kBorderWidth, -kBorderWidth);
    outline.top = content.top - std::max(TitleBarHeight(), kBorderWidth);
    return outline;
}

Rect FrameStyle::ContentWithin(const Rect& outline) const {
    // The outline around an empty rectangle at 0 gives the margins with their signs: a bar of 20
    // makes the top -20, so subtracting it puts the content 20 below the outline's top.
    const Rect margins = OutlineAround({});
    return {outline.top - margins.top, outline.left - margins.left, outline.bottom - margins.bottom,
            outline.right - margins.right};
}

DesktopWindow::DesktopWindow(FrameStyle style, const Rect& content, StackLevel level)
    : style_(style), level_(level), content_(content) {
    AllocatePixels();
    StackBehind(*this, nullptr);
}

DesktopWindow::~DesktopWindow() {
    Unstack(*this);
}

Rect DesktopWindow::Outline() const {
    Rect outline = style_.OutlineAround(content_);
    if (rolledUp_) outline.bottom = content_.top;
    return outline;
}

void DesktopWindow::AllocatePixels() {
    // At least one pixel each way, so that a window of no height still gets an image.
    const Rect bounds(0, 0, std::clamp(content_.Height(), 1, kLargestSide),
                      std::clamp(content_.Width(), 1, kLargestSide));
    std::optional<Image> fresh = Image::Create(bounds, 32);
    if (!fresh) Fatal("no memory for a window");
    if (pixels_.pixels != nullptr) Canvas(*fresh).Copy({pixels_, pixels_.bounds, pixels_.bounds});
    pixels_ = std::move(*fresh);
    // The move has replaced the whole image, so changes_ has to be attached again.
    pixels_.changes = &changes_;
}

void DesktopWindow::SetContent(const Rect& content) {
    if (content == content_) return;
    const bool resized =
        content.Width() != content_.Width() || content.Height() != content_.Height();
    // The old place is damaged here and the new one after the change; without the first, the
    // window's old picture would stay on the screen.
    if (visible_) DamageScreen(Extent());
    // AllocatePixels carries the old pixels into the new image, so the grow box is wiped first or
    // it would be left behind at the old corner.
    if (resized && showsGrowBox_) {
        Painter(pixels_).Fill(GrowBox().Moved(-content_.left, -content_.top), kWhitePixel);
    }
    content_ = content;
    if (visible_) DamageScreen(Extent());
    if (!resized) return;
    AllocatePixels();
    titleBar_.reset();
}

void DesktopWindow::SetVisible(bool visible) {
    if (std::exchange(visible_, visible) != visible) DamageScreen(Extent());
}

void DesktopWindow::SetActive(bool active) {
    if (std::exchange(active_, active) == active) return;
    titleBar_.reset();
    if (visible_) DamageScreen(Extent());
}

void DesktopWindow::SetTitle(std::string_view title) {
    if (title_ == title) return;
    title_ = title;
    TitleBarChanged();
}

void DesktopWindow::SetHotBox(HitArea area) {
    if (area != HitArea::CloseBox && area != HitArea::ZoomBox) area = HitArea::Nowhere;
    if (std::exchange(hotBox_, area) != area) TitleBarChanged();
}

void DesktopWindow::SetRolledUp(bool rolledUp) {
    if (rolledUp == rolledUp_ || style_.TitleBarHeight() == 0) return;
    const Rect before = Extent();
    rolledUp_ = rolledUp;
    if (visible_) DamageScreen(before.Union(Extent()));
}

void DesktopWindow::ShowGrowBox() {
    showsGrowBox_ = style_.sizable;
}

void DesktopWindow::TitleBarChanged() {
    titleBar_.reset();
    if (visible_) DamageScreen(TitleBar());
}

Region DesktopWindow::TakeChanges() {
    if (changes_.IsEmpty()) return {};
    // Taken even when the content does not show, and then dropped: showing or unrolling the window
    // damages its extent anyway.
    const Region changed = changes_.Take();
    if (!visible_ || rolledUp_) return {};
    return changed.Moved(content_.left, content_.top) & content_;
}

Rect DesktopWindow::TitleBar() const {
    return {Outline().top + kBorderWidth, content_.left, content_.top, content_.right};
}

Rect DesktopWindow::BoxRect(HitArea box) const {
    if (!(box == HitArea::CloseBox ? style_.closeBox : style_.zoomBox)) return {};
    const Rect bar = TitleBar();
    const int width = bar.Height() + 3;
    // The close box is rightmost. With a bar 18 high that ends at 300, boxes are 21 wide: close
    // from 279 to 300 and zoom from 258 to 279, or zoom from 279 to 300 if there is no close box.
    const int right = bar.right - (box == HitArea::ZoomBox && style_.closeBox ? width : 0);
    return {bar.top, right - width, bar.bottom, right};
}

Rect DesktopWindow::GrowBox() const {
    return {content_.bottom - theme::kGrowBoxSide, content_.right - theme::kGrowBoxSide,
            content_.bottom, content_.right};
}

HitArea DesktopWindow::SizingAreaAt(Point point) const {
    using enum HitArea;
    constexpr HitArea kAreas[3][3] = {
        {TopLeft, Top, TopRight}, {Left, BottomRight, Right}, {BottomLeft, Bottom, BottomRight}};
    // With an outline from 100 to 300, positions 114 to 285 fall in the middle band, lower ones in
    // the first and higher ones in the last. A side shorter than two corners has no middle band,
    // so it gives corners only.
    const Rect middle = Outline().Inset(kSizingCorner, kSizingCorner);
    const int row = point.v < middle.top ? 0 : point.v < middle.bottom ? 1 : 2;
    const int column = point.h < middle.left ? 0 : point.h < middle.right ? 1 : 2;
    return kAreas[row][column];
}

HitArea DesktopWindow::HitTest(Point point) const {
    if (!visible_) return HitArea::Nowhere;
    if (!rolledUp_ && content_.Contains(point)) {
        return showsGrowBox_ && GrowBox().Contains(point) ? HitArea::BottomRight : HitArea::Client;
    }
    // The bar is tested before the sizing edges, so a point in it gives a box or the caption and
    // does not size the window.
    if (TitleBar().Contains(point)) {
        for (const HitArea box : {HitArea::CloseBox, HitArea::ZoomBox}) {
            if (BoxRect(box).Contains(point)) return box;
        }
        return HitArea::Caption;
    }
    // The margin lies over other windows, so only the active window claims it.
    const int margin = active_ ? kSizingMargin : 0;
    if (style_.sizable && !rolledUp_ && Outline().Inset(-margin, -margin).Contains(point)) {
        return SizingAreaAt(point);
    }
    return Outline().Contains(point) ? HitArea::Border : HitArea::Nowhere;
}

}  // namespace kz
