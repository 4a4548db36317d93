/*
 * Draws and tracks a small button whose frame is fitted to an icon size. Click starts the window's
 * tracking, TrackWhileDown redraws the face as the mouse crosses the frame, and the release comes
 * back through Click, which calls Clicked to flip value_ and send the command. trackingState_
 * carries the last tracking result to the release. Whether title_ is empty decides the frame's
 * width, whether value_ shows and what GetValue returns, so the title has to be set before the
 * frame is fitted.
 */
#include "ui/toolkit/kit/pixmap_item.h"

#include <algorithm>

#include "platform/toolbox/cursors.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "ui/toolkit/kit/kit_window.h"
#include "ui/toolkit/looks/look_colours.h"
#include "ui/toolkit/text/text_boxes.h"

namespace kz {
namespace {

constexpr int kIconSide = 22;
constexpr int kTitleGap = 5;
constexpr RGBColor kDarkGrey{0x4000, 0x4000, 0x4000};
constexpr RGBColor kLightGrey{0xC000, 0xC000, 0xC000};

// States of trackingState_. kJustPressed equals neither result of the hit test, so the first
// TrackWhileDown after a press gets past the no-change check whichever side the mouse is on.
enum : uint8_t { kOutside = 0, kInside = 1, kJustPressed = 2 };

void Run(int h, int v, int dh, int dv) {
    toolbox::MoveTo(h, v);
    toolbox::Line(dh, dv);
}

// The outline with open corners, in the text colour.
void DrawOutline(const Rect& frame) {
    // The pen marks both ends of a run, so each side stops a pixel short of the corners: with l =
    // 0 and w = 22 the top goes from 1 to 20, leaving columns 0 and 21 unmarked.
    const int l = frame.left, t = frame.top, r = frame.right, b = frame.bottom;
    const int w = r - l, h = b - t;
    toolbox::SetForegroundColor(kBlackColor);
    Run(l + 1, t, w - 3, 0);
    Run(l + 1, b - 1, w - 3, 0);
    Run(l, t + 1, 0, h - 3);
    Run(r - 1, t + 1, 0, h - 3);
}

}  // namespace

PixmapItem::PixmapItem(int16_t iconId, int32_t command, int16_t tipList, int16_t tipIndex)
    : iconId_(iconId), command_(command), tipList_(tipList), tipIndex_(tipIndex) {
    classId_ = "Pixb"_code;
    wantsCursor_ = true;
    SetIcon(iconId);
}

PixmapItem::~PixmapItem() {
    toolbox::DisposeColorIcon(icon_);
}

// The icon held so far is disposed before the new one is loaded, so the item owns one icon at a
// time. Id 0 leaves it without an icon, and DrawIcon then plots nothing.
void PixmapItem::SetIcon(int16_t iconId) {
    iconId_ = iconId;
    toolbox::DisposeColorIcon(icon_);
    icon_ = iconId != 0 ? toolbox::GetColorIcon(iconId) : nullptr;
}

bool PixmapItem::InitSelf(PStringView title, const ItemStyle* /*style*/) {
    title_.Assign(title);
    frame_ = FitToIcon(frame_);
    return true;
}

// FitToIcon, FaceRect and DrawSelf all take the size from here, so an override changes the frame,
// the face and the title's offset together.
void PixmapItem::GetIconSize(int& height, int& width) const {
    height = kIconSide;
    width = kIconSide;
}

Rect PixmapItem::FitToIcon(const Rect& rect) const {
    int height = 0, width = 0;
    GetIconSize(height, width);
    Rect fitted = rect;
    fitted.bottom = static_cast<int16_t>(rect.top + height);
    if (!HasTitle()) fitted.right = static_cast<int16_t>(rect.left + width);
    return fitted;
}

void PixmapItem::SetFrame(const Rect& rect, FrameRedraw redraw) {
    PaneBase::SetFrame(FitToIcon(rect), redraw);
}

void PixmapItem::DrawIcon(const Rect& rect, bool /*dimmed*/) {
    if (icon_ == nullptr) return;
    const Rect& bounds = icon_->Bounds();
    // Centres the icon: 12 pixels in a width of 16 start 2 from the left. A larger icon gets a
    // negative offset and sticks out on both sides.
    const int left = rect.left + (rect.Width() - bounds.Width()) / 2;
    const int top = rect.top + (rect.Height() - bounds.Height()) / 2;
    toolbox::PlotColorIcon(
        {static_cast<int16_t>(top), static_cast<int16_t>(left),
         static_cast<int16_t>(top + bounds.Height()), static_cast<int16_t>(left + bounds.Width())},
        icon_);
}

Rect PixmapItem::FaceRect() const {
    if (!HasTitle()) return frame_;
    int height = 0, width = 0;
    GetIconSize(height, width);
    Rect face = frame_;
    face.right = static_cast<int16_t>(std::min<int>(frame_.right, frame_.left + width));
    return face;
}

void PixmapItem::DrawNormal() {
    ScopedColors colours;
    ScopedPen pen;
    toolbox::ResetPen();
    const Rect frame = FaceRect();
    const int l = frame.left, t = frame.top, r = frame.right, b = frame.bottom;
    const int w = r - l, h = b - t;
    toolbox::SetBackgroundColor(kLightGrey);
    toolbox::EraseRect(frame.Inset(2, 2));
    toolbox::SetForegroundColor(kWhiteColor);
    Run(l + 1, t + 1, w - 3, 0);
    Run(l + 1, t + 1, 0, h - 3);
    toolbox::SetForegroundColor(kDarkGrey);
    Run(r - 2, t + 2, 0, h - 4);
    Run(l + 2, b - 2, w - 5, 0);
    DrawOutline(frame);
    toolbox::SetBackgroundColor(kWhiteColor);
    DrawIcon(frame.Inset(3, 3), false);
}

void PixmapItem::DrawPressed() {
    ScopedColors colours;
    ScopedPen pen;
    toolbox::ResetPen();
    const Rect frame = FaceRect();
    const int l = frame.left, t = frame.top;
    const int w = frame.Width(), h = frame.Height();
    toolbox::SetBackgroundColor(kLightGrey);
    toolbox::EraseRect(frame.Inset(1, 1));
    toolbox::SetForegroundColor(kDarkGrey);
    Run(l + 1, t + 1, w - 3, 0);
    Run(l + 1, t + 1, 0, h - 3);
    DrawOutline(frame);
    toolbox::SetBackgroundColor(kWhiteColor);
    DrawIcon(frame.Inset(3, 3).Moved(1, 1), false);
}

void PixmapItem::DrawSelf() {
    ScopedColors colours;
    ScopedPen pen;
    toolbox::ResetPen();
    if (HasTitle()) {
        toolbox::SetBackgroundColor(GetLookBackgroundColor());
        toolbox::EraseRect(frame_);
    }
    // The disabled look wins over the value. An untitled item's value_ flips too, but it does not
    // show here.
    if (!IsActive()) {
        DrawDisabled();
    } else if (HasTitle() && value_) {
        DrawPressed();
    } else {
        DrawNormal();
    }
    if (!HasTitle()) return;
    int iconHeight = 0, iconWidth = 0;
    GetIconSize(iconHeight, iconWidth);
    ScopedTextState text;
    toolbox::SetTextFont(0);
    toolbox::SetTextSize(0);
    toolbox::SetTextFace(kPlainFace);
    toolbox::SetTextMode(TransferMode::SourceOr);
    toolbox::SetForegroundColor(kBlackColor);
    const FontInfo font = toolbox::GetFontInfo();
    const int lineHeight = font.ascent + font.descent + font.leading;
    Rect area = frame_;
    area.left = static_cast<int16_t>(area.left + iconWidth + kTitleGap);
    // The old bottom still counts here, so the line is centred in the full height: in a frame 22
    // high, a line of 16 moves the top down 3. The bottom is then set from the new top.
    area.top = static_cast<int16_t>(area.top + (area.Height() - lineHeight) / 2);
    area.bottom = static_cast<int16_t>(area.top + lineHeight);
    DrawTextBox(title_, area, TextJustification::ForceLeft);
}

void PixmapItem::AdjustCursor(Point /*point*/, EventModifiers /*modifiers*/) {
    toolbox::SetCursor(ArrowCursor());
}

void PixmapItem::Click(Point point, EventModifiers modifiers, bool isRelease) {
    if (!isRelease) {
        trackingState_ = kJustPressed;
        window_->BeginTracking();
        return;
    }
    if (trackingState_ != kOutside) {
        // value_ has not flipped yet, so a titled item that is off is drawn pressed, the state
        // Clicked is about to give it.
        if (HasTitle() && !value_) {
            DrawPressed();
        } else {
            DrawNormal();
        }
        Clicked(point, modifiers);
    }
    window_->EndTracking();
}

void PixmapItem::TrackWhileDown(Point point) {
    const uint8_t inside = frame_.Contains(point) ? kInside : kOutside;
    if (inside == trackingState_) return;
    trackingState_ = inside;
    // A titled item that is on already shows pressed, so crossing the edge changes only the state
    // that the release will read.
    if (HasTitle() && value_) return;
    if (inside == kInside) {
        DrawPressed();
    } else {
        DrawNormal();
    }
}

bool PixmapItem::Clicked(Point /*point*/, EventModifiers /*modifiers*/) {
    value_ = !value_;
    static_cast<void>(window_->ObeyCommand(command_, GetValue(), this));
    return true;
}

void PixmapItem::Press(Point point, EventModifiers modifiers) {
    PaneBase::Press(point, modifiers);
    Invalidate();
}

void PixmapItem::SetValue(int16_t value) {
    // Only stores the value: the item is not redrawn here, and without a title the call does
    // nothing.
    if (HasTitle()) value_ = value != 0;
}

int16_t PixmapItem::GetValue() const {
    if (!HasTitle()) return -1;
    return value_ ? int16_t{1} : int16_t{0};
}

}  // namespace kz
