// Where the parts of a control lie, and how each kind is drawn. Every control is drawn whole from
// its record, over an erased rectangle, so drawing it twice looks the same as once.
#include <algorithm>

#include "platform/desktop/theme.h"
#include "platform/toolbox/controls/control_parts.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/windows.h"

namespace kz {
namespace {

constexpr Color kFace = 0xFFFFFF;
constexpr Color kPressedFace = 0xE2E6EC;
constexpr Color kPressedAccent = 0x2458B5;
constexpr Color kInactiveAccent = 0xA9C1EC;
constexpr Color kTrack = 0xF1F3F6;
constexpr Color kThumb = 0xC3C8D0;
constexpr Color kPressedThumb = 0x8E96A1;
constexpr Color kWhite = 0xFFFFFF;

constexpr int kCornerDiameter = 8;
constexpr int kMarkSide = 14;  // of the box of a check box and the circle of a radio button
constexpr int kMarkGap = 6;    // between that and the title
// A thumb is at least this long, however small the share in view.
constexpr int kLeastThumb = 18;
constexpr int kThumbInset = 3;  // across the bar

void SetColor(Color color) {
    TbRGBForeColor(RGBColor::From(color));
}

void Fill(const Rect& rect, Color color) {
    SetColor(color);
    TbPaintRect(rect);
}

void FillRound(const Rect& rect, Color color, int diameter = kCornerDiameter) {
    SetColor(color);
    TbPaintRoundRect(rect, diameter, diameter);
}

void FrameRound(const Rect& rect, Color color, int diameter = kCornerDiameter) {
    SetColor(color);
    TbFrameRoundRect(rect, diameter, diameter);
}

// A solid triangle of rows 2 pixels shorter each, pointing `toward`.
enum class Toward { Up, Down, Left, Right };
// The four rows are 7, 5, 3 and 1 pixels long, from the base to the tip.
void FillTriangle(Point center, Toward toward, Color color) {
    constexpr int kRows = 4;
    SetColor(color);
    for (int row = 0; row < kRows; ++row) {
        const int half = kRows - 1 - row;
        const bool forward = toward == Toward::Down || toward == Toward::Right;
        // Pointing down or right, the rows lie at -2, -1, 0 and 1 from the centre. For up and left
        // the order is reversed, so the shortest row still ends up at the tip.
        const int at = forward ? row - kRows / 2 : kRows / 2 - 1 - row;
        if (toward == Toward::Up || toward == Toward::Down) {
            TbPaintRect({center.v + at, center.h - half, center.v + at + 1, center.h + half + 1});
        } else {
            TbPaintRect({center.v - half, center.h + at, center.v + half + 1, center.h + at + 1});
        }
    }
}

// The title in the current font, its baseline centred on the rectangle's height.
void DrawTitle(PStringView title, const Rect& area, int left, Color color) {
    const ShownTitle shown = ShowTitle(title);
    const FontInfo font = TbGetFontInfo();
    // With a height of 20, an ascent of 12 and a descent of 3, the baseline is (20 - 12 - 3 + 1) /
    // 2 + 12 = 15 below the top.
    const int baseline =
        area.top + (area.Height() - font.ascent - font.descent + 1) / 2 + font.ascent;
    SetColor(color);
    TbMoveTo(left, baseline);
    TbDrawText(shown.text);
    if (!shown.accessKey) return;
    // The underline starts after the width of the text before the key, measured in the shown text
    // because the '&' marks take no room. It is one pixel high and uses the colour set for the
    // title.
    const int start = left + TbTextWidth(std::string_view(shown.text).substr(0, *shown.accessKey));
    const int width = TbCharWidth(shown.text[*shown.accessKey]);
    TbPaintRect({baseline + 1, start, baseline + 2, start + width});
}

// Measures the title as shown, without its '&' marks. A title wider than the area starts to the
// left of it.
int CenteredLeft(PStringView title, const Rect& area) {
    return area.left + (area.Width() - TbTextWidth(ShowTitle(title).text)) / 2;
}

void DrawPushButton(const ControlRecord& control, const Rect& bounds) {
    // Inactive and pressed are both values of `hilite`, so a button cannot be both at once.
    const bool active = IsActive(control);
    const bool pressed = control.hilite == kButtonPart;
    const bool accent = control.isDefault;
    const Color face = accent ? (!active   ? kInactiveAccent
                                 : pressed ? kPressedAccent
                                           : theme::kAccent)
                              : (pressed ? kPressedFace : kFace);
    FillRound(bounds, face);
    // A default button's border has the colour of its face and so does not stand out.
    const Color border = accent ? face : active ? theme::kActiveBorder : theme::kInactiveBorder;
    FrameRound(bounds, control.hasFocus ? theme::kAccent : border);
    // The focus ring is two pixels thick, one frame inside the other. On a default button the
    // inner one is white, since the accent colour would vanish against the face.
    if (control.hasFocus) FrameRound(bounds.Inset(1, 1), accent ? kWhite : theme::kAccent);
    const Color text = accent ? kWhite : active ? theme::kText : theme::kDisabledText;
    DrawTitle(control.title, bounds, CenteredLeft(control.title, bounds), text);
}

void DrawChoiceButton(const ControlRecord& control, const Rect& bounds) {
    constexpr int kChevronRoom = 20;
    const bool active = IsActive(control);
    FillRound(bounds, control.hilite == kButtonPart ? kPressedFace : kFace);
    FrameRound(bounds, control.hasFocus ? theme::kAccent
                       : active         ? theme::kActiveBorder
                                        : theme::kInactiveBorder);
    const Color text = active ? theme::kText : theme::kDisabledText;
    {
        // Keeps a long title out of the 20 pixels at the right. The inner block ends the clip
        // before the triangle is drawn there.
        const ScopedClip clip(bounds.Inset(2, 0).Intersection(
            {bounds.top, bounds.left, bounds.bottom, bounds.right - kChevronRoom}));
        DrawTitle(control.title, bounds, bounds.left + 8, text);
    }
    FillTriangle({bounds.Center().v, bounds.right - kChevronRoom / 2}, Toward::Down,
                 active ? theme::kSecondaryText : theme::kDisabledText);
}

// Draws in the colour the caller has set. The offsets suit a box of kMarkSide, 14 pixels, and have
// to change with it.
void DrawCheckMark(const Rect& box) {
    TbPenSize(2, 2);
    TbMoveTo(box.left + 3, box.top + 6);
    TbLineTo(box.left + 5, box.top + 8);
    TbLineTo(box.left + 9, box.top + 3);
    // The thicker pen is for the mark alone; DrawControl starts each control with the normal one.
    TbPenSize(1, 1);
}

// Draws check boxes and radio buttons. Value 0 is off. For a check box 1 gives a check mark and
// any other value a dash; a radio button shows its dot for any value but 0.
void DrawMarkedButton(const ControlRecord& control, const Rect& bounds, bool round) {
    const bool active = IsActive(control);
    const bool pressed = control.hilite == kCheckBoxPart;
    const int top = bounds.top + (bounds.Height() - kMarkSide) / 2;
    const Rect box{top, bounds.left, top + kMarkSide, bounds.left + kMarkSide};
    // A corner diameter equal to the side turns the box into a circle.
    const int diameter = round ? kMarkSide : 6;

    if (control.value == 0) {
        FillRound(box, pressed ? kPressedFace : kFace, diameter);
        FrameRound(box,
                   control.hasFocus ? theme::kAccent
                   : active         ? theme::kActiveBorder
                                    : theme::kInactiveBorder,
                   diameter);
    } else {
        FillRound(box,
                  !active   ? kInactiveAccent
                  : pressed ? kPressedAccent
                            : theme::kAccent,
                  diameter);
        SetColor(kWhite);
        if (round) {
            TbPaintOval(box.Inset(4, 4));
        } else if (control.value == 1) {
            DrawCheckMark(box);
        } else {
            // The dash is 2 pixels high and 8 wide, in the middle of the box of 14.
            TbPaintRect({box.top + 6, box.left + 3, box.top + 8, box.right - 3});
        }
    }
    const Rect titleArea{bounds.top, box.right + kMarkGap, bounds.bottom, bounds.right};
    DrawTitle(control.title, titleArea, titleArea.left,
              active ? theme::kText : theme::kDisabledText);
}

// Turns a stretch along the bar into a rectangle of the bar's full thickness, so that the drawing
// code need not care which way the bar runs.
Rect Across(const ScrollBarLayout& bar, const Rect& bounds, int start, int end) {
    return bar.vertical ? Rect{start, bounds.left, end, bounds.right}
                        : Rect{bounds.top, start, bounds.bottom, end};
}

// `thumbOffset` shifts the drawn thumb by that many pixels along the bar, while the value in the
// record stays as it is.
void DrawScrollBar(const ControlRecord& control, const Rect& bounds, int thumbOffset) {
    const ScrollBarLayout bar = LayOutScrollBar(control);
    const bool active = IsActive(control) && control.maximum > control.minimum;
    Fill(bounds, kTrack);
    SetColor(theme::kDivider);
    TbFrameRect(bounds);

    const auto drawArrow = [&](int start, int end, ControlPart part, Toward toward) {
        // The inset keeps the highlight off the frame drawn just before.
        const Rect box = Across(bar, bounds, start, end).Inset(1, 1);
        if (control.hilite == part) Fill(box, theme::kHotBox);
        FillTriangle(box.Center(), toward, active ? theme::kSecondaryText : theme::kDisabledText);
    };
    drawArrow(bar.start, bar.trackStart, kUpArrowPart, bar.vertical ? Toward::Up : Toward::Left);
    drawArrow(bar.trackEnd, bar.end, kDownArrowPart, bar.vertical ? Toward::Down : Toward::Right);
    // Highlights the track between an arrow and the thumb. Without a thumb there is no such
    // boundary, so neither page part is highlighted.
    for (const ControlPart page : {kPageUpPart, kPageDownPart}) {
        if (control.hilite != page || !bar.HasThumb()) continue;
        const bool up = page == kPageUpPart;
        const int start = up ? bar.trackStart : bar.thumbStart + bar.thumbLength;
        const int end = up ? bar.thumbStart : bar.trackEnd;
        Fill(Across(bar, bounds, start, end).Inset(1, 1), kPressedFace);
    }
    if (!active || !bar.HasThumb()) return;

    const int travel = bar.trackEnd - bar.trackStart - bar.thumbLength;
    // The offset thumb is held within the track. With a track start of 16, a thumb at 50, a travel
    // of 66 and an offset of 60, the sum 34 + 60 is cut to 66 and the thumb starts at 82.
    const int start =
        bar.trackStart + std::clamp(bar.thumbStart - bar.trackStart + thumbOffset, 0, travel);
    const Rect thumb = Across(bar, bounds, start, start + bar.thumbLength)
                           .Inset(bar.vertical ? kThumbInset : 1, bar.vertical ? 1 : kThumbInset);
    // A displaced thumb counts as pressed even when the highlight state does not say so.
    const bool pressed = control.hilite == kThumbPart || thumbOffset != 0;
    // The shorter side as diameter makes the ends of the thumb fully round.
    FillRound(thumb, pressed ? kPressedThumb : kThumb, std::min(thumb.Width(), thumb.Height()));
}

}  // namespace

ControlKind KindOf(const ControlRecord& control) {
    // The font flag is removed first, so 1 and 9 are both check boxes. A bar's 16 and every number
    // not listed reach the default.
    switch (control.definition & ~kUseWindowFont) {
        case kPushButton: return ControlKind::PushButton;
        case kCheckBox: return ControlKind::CheckBox;
        case kRadioButton: return ControlKind::RadioButton;
        case kChoiceButton: return ControlKind::ChoiceButton;
        default: return ControlKind::ScrollBar;
    }
}

bool IsShown(const ControlRecord& control) {
    return control.visible == kControlShown;
}

bool IsActive(const ControlRecord& control) {
    return control.hilite != kInactiveControl;
}

// Stored bounds count from the content's corner, so the window's current origin is added: with the
// origin at v = 100, a control stored at top 20 lies at 120. The owner is followed without a
// check.
Rect LocalBounds(const ControlRecord& control) {
    const Point origin = control.owner->portRect.TopLeft();
    return control.bounds.Moved(origin.h, origin.v);
}

// The inverse of LocalBounds: it takes the origin off again, so the stored place does not depend
// on scrolling.
Rect StoredBounds(const WindowRecord& window, const Rect& local) {
    const Point origin = window.portRect.TopLeft();
    return local.Moved(-origin.h, -origin.v);
}

// Works out everything from the record on each call, so drawing and hit testing agree. The early
// returns leave the thumb fields as ScrollBarLayout initialises them, while the arrows and track
// are already set.
ScrollBarLayout LayOutScrollBar(const ControlRecord& control) {
    const Rect bounds = LocalBounds(control);
    ScrollBarLayout bar;
    // A square bar counts as horizontal.
    bar.vertical = bounds.Height() > bounds.Width();
    bar.start = bar.vertical ? bounds.top : bounds.left;
    bar.end = bar.vertical ? bounds.bottom : bounds.right;
    const int length = bar.end - bar.start;
    const int thickness = bar.vertical ? bounds.Width() : bounds.Height();
    // A bar shorter than two full arrows is shared between them: at a length of 20 each gets 10
    // and the track is empty.
    const int arrow = std::min(kScrollBarWidth, length / 2);
    bar.trackStart = bar.start + arrow;
    bar.trackEnd = bar.end - arrow;

    const int range = control.maximum - control.minimum;
    const int track = bar.trackEnd - bar.trackStart;
    // Also keeps a range of 0 from reaching the division at the end.
    if (range <= 0 || !IsActive(control)) return bar;
    int thumb = std::max(thickness, kLeastThumb);
    if (control.pageSize > 0) {
        // The thumb takes the share of the track that the page has of the whole: with a track of
        // 168, a page of 50 and a range of 150 it is 168 * 50 / 200 = 42 long.
        thumb =
            std::max<int>(thumb, int64_t{track} * control.pageSize / (range + control.pageSize));
    }
    // A thumb that does not fit is left out altogether, and the whole track then serves for
    // paging.
    if (thumb > track) return bar;
    bar.thumbLength = thumb;
    const int64_t travel = track - thumb;
    // Adding half the range rounds to the nearest pixel. With a travel of 126, a value 50 above
    // the minimum and a range of 150, the thumb lies 42 pixels into the track.
    bar.thumbStart =
        bar.trackStart +
        static_cast<int>((travel * (control.value - control.minimum) + range / 2) / range);
    return bar;
}

// The way back from a thumb position to a value, rounded to the nearest. In the example of a
// travel of 126 and a range of 150, 42 pixels give (42 * 150 + 63) / 126 = 50 above the minimum.
int ScrollBarLayout::ValueAt(const ControlRecord& control, int thumbStartAt) const {
    const int64_t travel = trackEnd - trackStart - thumbLength;
    const int range = control.maximum - control.minimum;
    // Both are divisors or limits below: without travel there is nothing to divide by, and the
    // clamp needs an upper limit that is not under 0.
    if (travel <= 0 || range <= 0) return control.minimum;
    const int64_t moved = std::clamp<int64_t>(thumbStartAt - trackStart, 0, travel);
    return control.minimum + static_cast<int>((moved * range + travel / 2) / travel);
}

// Hidden and inactive controls answer no part, wherever the point is. For a scroll bar the tests
// run from the ends inwards, each relying on those before it, so that only the thumb is left at
// the end.
ControlPart PartAt(const ControlRecord& control, Point local) {
    if (!IsShown(control) || !IsActive(control) || !LocalBounds(control).Contains(local)) {
        return kNoControlPart;
    }
    switch (KindOf(control)) {
        case ControlKind::PushButton:
        case ControlKind::ChoiceButton: return kButtonPart;
        case ControlKind::CheckBox:
        case ControlKind::RadioButton: return kCheckBoxPart;
        case ControlKind::ScrollBar: break;
    }
    if (control.maximum <= control.minimum) return kNoControlPart;
    const ScrollBarLayout bar = LayOutScrollBar(control);
    const int along = bar.Along(local);
    if (along < bar.trackStart) return kUpArrowPart;
    if (along >= bar.trackEnd) return kDownArrowPart;
    // With no thumb to separate them, the two halves of the track page up and down.
    if (!bar.HasThumb()) {
        return along < (bar.trackStart + bar.trackEnd) / 2 ? kPageUpPart : kPageDownPart;
    }
    if (along < bar.thumbStart) return kPageUpPart;
    if (along >= bar.thumbStart + bar.thumbLength) return kPageDownPart;
    return kThumbPart;
}

// "Save &As" gives "Save As" with the access key at 5, an index into the shown text and not into
// the title. "A && B" gives "A & B" without a key.
ShownTitle ShowTitle(PStringView title) {
    ShownTitle shown;
    for (size_t i = 0; i < title.size(); ++i) {
        // An '&' that ends the title marks nothing and is shown as it is.
        if (title[i] == '&' && i + 1 < title.size()) {
            ++i;
            // Only the first marked letter becomes the key; later marks are still removed.
            if (title[i] != '&' && !shown.accessKey) shown.accessKey = shown.text.size();
        }
        shown.text += title[i];
    }
    return shown;
}

// Draws into the current port without choosing it, so the caller must have made the control's
// window current. The bounds are in that window's coordinates.
void DrawControl(const ControlRecord& control, int thumbOffset) {
    // Stands before the first change, so that the clip, pen and text settings below fall within
    // its scope.
    const ScopedDrawingState state;
    CurrentPort().clip = kEverywhere;
    TbPenNormal();
    // A control with the font flag keeps the port's text settings; the others, and scroll bars in
    // any case, get the theme's.
    if ((control.definition & kUseWindowFont) == 0 || KindOf(control) == ControlKind::ScrollBar) {
        CurrentPort().text = TextState{.size = theme::kFontSize};
    }
    const Rect bounds = LocalBounds(control);
    // Clears the whole rectangle first, because rounded corners and marked buttons leave parts of
    // it unpainted.
    TbEraseRect(bounds);
    switch (KindOf(control)) {
        case ControlKind::PushButton: return DrawPushButton(control, bounds);
        case ControlKind::CheckBox: return DrawMarkedButton(control, bounds, false);
        case ControlKind::RadioButton: return DrawMarkedButton(control, bounds, true);
        case ControlKind::ChoiceButton: return DrawChoiceButton(control, bounds);
        case ControlKind::ScrollBar: return DrawScrollBar(control, bounds, thumbOffset);
    }
}

void UncoverControl(const ControlRecord& control) {
    // Has to come first: the port and LocalBounds both need a living owner.
    if (!TbIsWindow(control.owner)) return;
    const ScopedPort port(control.owner);
    const ScopedClip clip;
    // Widens the clip so that the whole control is cleared, whatever the clip was; the guard above
    // is declared before this change.
    CurrentPort().clip = kEverywhere;
    const Rect bounds = LocalBounds(control);
    // The erase clears the place at once, and the invalidation has the window's contents there
    // drawn again later.
    TbEraseRect(bounds);
    TbInvalRect(bounds);
}

}  // namespace kz
