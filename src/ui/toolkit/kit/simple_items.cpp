/*
 * Paints the kit's plain items from the ids, colours and texts they hold, and handles clicks for
 * the separator and the look item. SeparatorItem runs its whole drag inside one Click call, then
 * takes its new frame and has the window lay out and draw its items. LookItem keeps one message
 * record, sends it to the look's drawer to draw or track, and reads the answer back from it.
 * Static texts and separators adjust their own frames.
 */
#include "ui/toolkit/kit/simple_items.h"

#include <algorithm>

#include "platform/toolbox/cursors.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/resources.h"
#include "shell/processes/scheduler.h"
#include "ui/toolkit/drawing/emboss.h"
#include "ui/toolkit/drawing/system_colors.h"
#include "ui/toolkit/kit/kit_window.h"
#include "ui/toolkit/looks/look_colours.h"
#include "ui/toolkit/text/text_boxes.h"

namespace kz {
namespace {

constexpr RGBColor kDarkGrey{0x4000, 0x4000, 0x4000};
constexpr RGBColor kLightGrey{0xC000, 0xC000, 0xC000};
constexpr int kSeparatorThickness = 5;
constexpr int kAcrossSeparatorCursor = 352;
constexpr int kUprightSeparatorCursor = 500;
constexpr int16_t kSeparatorLineVariant = 5;
constexpr uint8_t kLookItemFlags = look_flag::kEnabled;

// The pen stays at the second point, so a LineTo straight after continues the stroke; RectItem
// relies on this.
void Line(int h1, int v1, int h2, int v2) {
    toolbox::MoveTo(h1, v1);
    toolbox::LineTo(h2, v2);
}

void SetItemFont(int16_t font, int16_t size, TextFace face) {
    toolbox::SetTextFont(font);
    toolbox::SetTextSize(size);
    toolbox::SetTextFace(face);
}

}  // namespace

void IconItem::DrawSelf() {
    ScopedColors colours(kBlackColor, kLightGrey);
    if (const std::optional<Image> pattern = toolbox::GetPixelPattern(id_)) {
        toolbox::FillColorRect(frame_, *pattern);
        return;
    }
    ColorIcon* icon = toolbox::GetColorIcon(id_);
    if (icon == nullptr) return;
    toolbox::PlotColorIcon(frame_, icon);
    toolbox::DisposeColorIcon(icon);
}

void IconItem::SetIconId(int16_t id) {
    id_ = id;
    Invalidate();
}

void PictureItem::DrawSelf() {
    ScopedColors colours(kBlackColor, kLightGrey);
    const Handle picture = toolbox::GetPicture(id_);
    if (picture != nullptr) toolbox::DrawPicture(picture, frame_);
}

void PictureItem::SetPictureId(int16_t id) {
    id_ = id;
    Invalidate();
}

void RectItem::DrawSelf() {
    const int t = frame_.top, l = frame_.left, b = frame_.bottom, r = frame_.right;
    ScopedColors colours;
    toolbox::SetForegroundColor(kWhiteColor);
    Line(l + 1, b - 2, l + 1, t + 1);
    toolbox::LineTo(r - 2, t + 1);
    Line(l, b - 1, r, b - 1);
    toolbox::LineTo(r, t - 1);
    // The dark frame comes last and wins where it meets the white lines, such as at (l + 1, b -
    // 2), where the first white stroke begins on the frame's bottom row.
    toolbox::SetForegroundColor(kDarkGrey);
    toolbox::FrameRect({static_cast<int16_t>(t), static_cast<int16_t>(l),
                        static_cast<int16_t>(b - 1), static_cast<int16_t>(r - 1)});
}

void LineItem::DrawSelf() {
    const int t = frame_.top, l = frame_.left, b = frame_.bottom, r = frame_.right;
    ScopedColors colours;
    ScopedPen pen;
    toolbox::SetForegroundColor(kDarkGrey);
    toolbox::SetPenSize(penWidth_, penHeight_);
    const bool relief = UsesSystemButtonLook() || HasLookSetting();
    // A square frame counts as upright. The white line one pixel further on gives the relief, and
    // is drawn only under the looks tested above.
    if (frame_.Width() > frame_.Height()) {
        Line(l, t, r, t);
        if (!relief) return;
        toolbox::SetForegroundColor(kWhiteColor);
        Line(l, t + 1, r, t + 1);
    } else {
        Line(l, t, l, b);
        if (!relief) return;
        toolbox::SetForegroundColor(kWhiteColor);
        Line(l + 1, t, l + 1, b);
    }
}

RecordItem::RecordItem() : fill_(GetLookBackgroundColor()) {
    classId_ = "eRec"_code;
}

void RecordItem::DrawSelf() {
    toolbox::ResetPen();
    ScopedColors colours;
    toolbox::SetForegroundColor(kBlackColor);
    toolbox::SetBackgroundColor(fill_);
    toolbox::EraseRect(frame_.Inset(1, 1));
    Line(frame_.left, frame_.bottom - 1, frame_.right, frame_.bottom - 1);
}

StaticTextItem::StaticTextItem() : textColour_(kBlackColor), backColour_(GetLookBackgroundColor()) {
    classId_ = "sTxt"_code;
}

bool StaticTextItem::InitSelf(PStringView title, const ItemStyle* /*style*/) {
    text_.Assign(title);
    FitFrame();
    return true;
}

// Despite its type, text points at a length byte followed by that many characters. Null leaves the
// old text and frame. Nothing is redrawn here.
void StaticTextItem::SetText(const char* text) {
    if (text == nullptr) return;
    text_.Assign(PStringView::At(reinterpret_cast<const uint8_t*>(text)));
    FitFrame();
}

// The font is set before measuring and must be the one DrawSelf uses, or the frame would not match
// the text. An ascent of 12, a descent of 3 and a text width of 40 give a frame 15 high and 45
// wide. The top left corner stays put.
void StaticTextItem::FitFrame() {
    ScopedTextState saved;
    SetItemFont(font_, size_, face_);
    const FontInfo font = toolbox::GetFontInfo();
    frame_.bottom = static_cast<int16_t>(frame_.top + font.ascent + font.descent);
    frame_.right = static_cast<int16_t>(frame_.left + toolbox::StringWidth(text_) + 5);
}

void StaticTextItem::DrawSelf() {
    if (text_.empty()) return;
    ScopedTextState saved;
    ScopedColors colours(textColour_, backColour_);
    toolbox::ResetPen();
    toolbox::EraseRect(frame_);
    SetItemFont(font_, size_, face_);
    toolbox::SetTextMode(TransferMode::SourceOr);
    DrawTextBox(text_, frame_, static_cast<TextJustification>(justification_));
}

SeparatorItem::SeparatorItem() {
    classId_ = "eSEP"_code;
    wantsCursor_ = true;
}

// Also sets horizontal_, so each frame passed in decides the orientation afresh, from its
// proportions before thinning: 200 by 20 lies across and becomes 200 by 5, while 5 by 5 counts as
// upright.
Rect SeparatorItem::Fitted(const Rect& rect) {
    Rect fitted = rect;
    horizontal_ = rect.Width() > rect.Height();
    if (horizontal_) {
        fitted.bottom = static_cast<int16_t>(rect.top + kSeparatorThickness);
    } else {
        fitted.right = static_cast<int16_t>(rect.left + kSeparatorThickness);
    }
    return fitted;
}

bool SeparatorItem::InitSelf(PStringView /*title*/, const ItemStyle* /*style*/) {
    frame_ = Fitted(frame_);
    limits_ = GetWindowPort() != nullptr ? GetWindowPort()->portRect : Rect{};
    return true;
}

void SeparatorItem::SetFrame(const Rect& rect, FrameRedraw redraw) {
    PaneBase::SetFrame(Fitted(rect), redraw);
}

void SeparatorItem::AdjustCursor(Point /*point*/, EventModifiers /*modifiers*/) {
    const Cursor* cursor =
        toolbox::GetCursor(horizontal_ ? kAcrossSeparatorCursor : kUprightSeparatorCursor);
    toolbox::SetCursor(cursor != nullptr ? *cursor : ArrowCursor());
}

void SeparatorItem::DrawSelf() {
    static_cast<void>(PaintLookBackground(frame_, nullptr));
    Rect line = frame_;
    if (horizontal_) {
        line.bottom = static_cast<int16_t>(line.top + 1);
    } else {
        line.right = static_cast<int16_t>(line.left + 1);
    }
    ScopedColors colours;
    DrawThroughThirdLook(LookPart::OrientedLine, line, kSeparatorLineVariant, 0, 0,
                         kAutomaticForegroundIndex, kAutomaticBackgroundIndex);
}

// Follows the mouse until the button is up, so the release event has nothing left to do. A click
// whose button is already up is ignored too.
void SeparatorItem::Click(Point point, EventModifiers /*modifiers*/, bool isRelease) {
    if (isRelease || !toolbox::StillDown()) return;
    Rect limits = limits_;
    const int thickness = horizontal_ ? frame_.Height() : frame_.Width();
    if (horizontal_) {
        limits.top = static_cast<int16_t>(limits.top + thickness);
        limits.bottom = static_cast<int16_t>(limits.bottom - thickness);
    } else {
        limits.left = static_cast<int16_t>(limits.left + thickness);
        limits.right = static_cast<int16_t>(limits.right - thickness);
    }
    // Holds the pointer, not the bar, one thickness inside the limits across the bar. With limits
    // of 0 to 300 and a thickness of 5 it stays within 5 to 295; a bar at 100 grabbed at 103 can
    // thus go as far as 292, its far edge at 297.
    const auto pin = [&](Point p) {
        p.v = static_cast<int16_t>(std::clamp<int>(p.v, limits.top, limits.bottom));
        p.h = static_cast<int16_t>(std::clamp<int>(p.h, limits.left, limits.right));
        return p;
    };
    Rect bar = frame_;
    {
        ScopedPen pen;
        toolbox::SetPenSize(1, 1);
        toolbox::SetPenPattern(kGrayPattern);
        // In this mode a second paint over the same pixels restores them, so the calls must stay
        // paired: one shows the bar, the next at the same place removes it.
        toolbox::SetPenMode(TransferMode::PatternXor);
        toolbox::PaintRect(bar);
        Point last = pin(point);
        while (toolbox::StillDown()) {
            const Point now = pin(toolbox::GetMouse());
            if (now != last) {
                toolbox::PaintRect(bar);
                bar = horizontal_ ? bar.Moved(0, now.v - last.v) : bar.Moved(now.h - last.h, 0);
                toolbox::PaintRect(bar);
                last = now;
            }
            SwitchToSchedulerIfDue();
        }
        toolbox::PaintRect(bar);
    }
    toolbox::ResetPen();
    // The base method is called directly because the dragged bar already has its thickness and
    // orientation. No redraw is asked for, as DrawItems follows once Layout has run with the new
    // frame.
    PaneBase::SetFrame(bar, FrameRedraw::None);
    window_->Layout();
    window_->DrawItems();
}

LookItem::LookItem(LookPart part) {
    message_.part = static_cast<int16_t>(part);
    message_.flags = kLookItemFlags;
}

bool LookItem::InitSelf(PStringView title, const ItemStyle* /*style*/) {
    title_.Assign(title.substr(0, 63));
    message_.SetTitle(title_);
    message_.rect = frame_;
    return true;
}

void LookItem::SendToLook(LookMessageCode code) {
    ScopedTextState saved;
    SetItemFont(0, 0, kPlainFace);
    message_.message = static_cast<int16_t>(code);
    // Both answers are cleared first, so that what Click reads comes from this request and not an
    // earlier one. The frame and the enabled state are refreshed each time because either may have
    // changed since; the other flags, which the owner can set, stay.
    message_.notHandled = 0;
    message_.result = 0;
    message_.rect = frame_;
    message_.flags = static_cast<uint8_t>(IsEnabled() ? message_.flags | look_flag::kEnabled
                                                      : message_.flags & ~look_flag::kEnabled);
    GetLookDrawer(3)(&message_);
}

void LookItem::DrawSelf() {
    SendToLook(LookMessageCode::Draw);
}

void LookItem::Click(Point point, EventModifiers modifiers, bool isRelease) {
    if (isRelease) return;
    window_->ClearTrackedItem();
    SendToLook(LookMessageCode::Track);
    if (message_.result != 0) Clicked(point, modifiers);
}

bool LookItem::Clicked(Point /*point*/, EventModifiers /*modifiers*/) {
    static_cast<void>(window_->ObeyCommand(command_, GetValue(), this));
    return true;
}

void LookItem::Press(Point point, EventModifiers modifiers) {
    // Turns 0 into 1 and 1 into 0 before the base method acts, so that GetValue already returns
    // the new value there.
    message_.value = static_cast<int16_t>(1 - message_.value);
    PaneBase::Press(point, modifiers);
    Invalidate();
}

}  // namespace kz
