// The parts of looks 1, 2 and 3: flat black and white, the same with the system's rounded buttons,
// and the system button scheme in relief.
#include <algorithm>

#include "forms/object_lines.h"
#include "platform/toolbox/drawing/bits.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/resources.h"
#include "ui/toolkit/drawing/controls_3d.h"
#include "ui/toolkit/drawing/system_colors.h"
#include "ui/toolkit/looks/look_colours.h"
#include "ui/toolkit/looks/look_parts.h"

namespace kz::looks {
namespace {

constexpr int kRadioPairLabels = 145;

const InterfaceColourSet& Colours() {
    return InterfaceColours;
}

void Fore(const RGBColor& colour) {
    toolbox::SetForegroundColor(colour);
}

// Needs at least one point, since the first is read without a check. LineTo draws its end pixel
// too, so paths along the right or bottom side of a rectangle use rr - 1 and b - 1.
void Path(std::initializer_list<Point> points) {
    auto it = points.begin();
    toolbox::MoveTo(it->h, it->v);
    for (++it; it != points.end(); ++it) toolbox::LineTo(it->h, it->v);
}

// Points in these paths are written (h, v), as the drawing calls take them.
Point At(int h, int v) {
    return {v, h};
}

// A rectangle of no height stands for a horizontal line and one of no width for a vertical line;
// anything else is a diagonal from corner to corner. A rectangle with neither passes both tests.
bool IsHorizontal(const Rect& rect) {
    return rect.top == rect.bottom;
}
bool IsVertical(const Rect& rect) {
    return rect.left == rect.right;
}

RGBColor GroundOf(int lookIndex) {
    return lookIndex == kReliefLookIndex ? Colours().ButtonFace : Colours().White;
}

void DrawBackground(const LookMessage& message, int lookIndex) {
    toolbox::ResetPen();
    Fore(GroundOf(lookIndex));
    toolbox::PaintRect(message.rect);
    Fore(Colours().TextColour);
}

struct LineEnds {
    Point start;
    Point end;
    // Across the line: down for a horizontal one, right for a vertical one.
    int dh = 0;
    int dv = 0;
};

LineEnds EndsOf(const LookMessage& message) {
    const Rect& r = message.rect;
    LineEnds ends;
    ends.start = message.reverseDiagonal ? At(r.left, r.bottom) : At(r.left, r.top);
    ends.end = message.reverseDiagonal ? At(r.right, r.top) : At(r.right, r.bottom);
    // A diagonal gets the downward step too. DrawDoubleLine relies on it to set its strokes beside
    // each other, while DrawReliefLine clears it.
    if (IsVertical(r)) {
        ends.dh = 1;
    } else {
        ends.dv = 1;
    }
    return ends;
}

void Stroke(Point start, Point end, int dh, int dv) {
    toolbox::MoveTo(start.h + dh, start.v + dv);
    toolbox::LineTo(end.h + dh, end.v + dv);
}

// A raised or sunken line: a second stroke beside the first, in the relief colours of look 3
// (`relief`), otherwise in the average of the port's colours. A slanting line draws both on itself.
void DrawReliefLine(const LookMessage& message, bool relief) {
    const Rect& r = message.rect;
    const InterfaceColourSet& c = Colours();
    const bool raised = message.variant == look_variant::kRaised;
    const RGBColor average =
        AverageColour(toolbox::GetForegroundColor(), toolbox::GetBackgroundColor());
    toolbox::ResetPen();
    LineEnds ends = EndsOf(message);
    if (!IsHorizontal(r) && !IsVertical(r)) ends.dh = ends.dv = 0;
    // The offset stroke comes first, so the stroke on the line itself ends on top. Without relief
    // the first keeps the port's foreground colour and the second takes the average, for raised
    // and sunken alike.
    if (relief) Fore(raised ? c.ButtonShadow : c.ButtonHighlight);
    Stroke(ends.start, ends.end, ends.dh, ends.dv);
    Fore(relief ? (raised ? c.ButtonHighlight : c.ButtonShadow) : average);
    Stroke(ends.start, ends.end, 0, 0);
}

// A double line: two strokes a pixel apart, and in look 3 a groove of highlight, shadow and
// text colours between them.
void DrawDoubleLine(const LookMessage& message, int lookIndex) {
    const Rect& r = message.rect;
    const InterfaceColourSet& c = Colours();
    toolbox::ResetPen();
    const LineEnds ends = EndsOf(message);
    const bool diagonal = !IsHorizontal(r) && !IsVertical(r);
    // The pen draws its end pixel, so a thin stroke stops one short; the 2 by 2 pen reaches one
    // pixel further and stops two short. A horizontal line from 10 to 20 ends at 19 with the thin
    // pen and at 18 with the thick one, which covers 18 and 19. A reversed diagonal climbs, so its
    // step back goes down.
    const int eh = IsHorizontal(r) || diagonal ? 1 : 0;
    const int ev = IsVertical(r) || diagonal ? (message.reverseDiagonal ? -1 : 1) : 0;
    const Point end1 = At(ends.end.h - eh, ends.end.v - ev);
    const Point end2 = At(ends.end.h - 2 * eh, ends.end.v - 2 * ev);
    const RGBColor foreground = toolbox::GetForegroundColor();
    if (lookIndex == kReliefLookIndex) Fore(c.HighlightText);
    Stroke(ends.start, end1, 0, 0);
    // In look 3 the strokes of a horizontal line fill five rows: 0 in HighlightText, 1 and 2 in
    // ButtonHighlight, 3 in ButtonShadow and 4 in ButtonText. The other looks use rows 0 and 1,
    // both in the port's foreground colour.
    int offset = 1;
    if (lookIndex == kReliefLookIndex) {
        Fore(c.ButtonHighlight);
        toolbox::SetPenSize(2, 2);
        Stroke(ends.start, end2, ends.dh * offset, ends.dv * offset);
        offset += 2;
        toolbox::SetPenSize(1, 1);
        Fore(c.ButtonShadow);
        Stroke(ends.start, end1, ends.dh * offset, ends.dv * offset);
        offset += 1;
        Fore(c.ButtonText);
    } else {
        Fore(foreground);
    }
    Stroke(ends.start, end1, ends.dh * offset, ends.dv * offset);
}

void DrawLinePart(LookMessage& message, int lookIndex) {
    // Look 3 draws its relief in its own colours when the line's are automatic or plain.
    const bool relief =
        lookIndex == kReliefLookIndex &&
        (message.foreColour == kAutomaticForeground || message.backColour == kAutomaticBackground ||
         (message.foreColour == 0 && message.backColour == 0xFFFFFF));
    switch (message.variant) {
        case look_variant::kPlain:
        case look_variant::kGrey: DrawPlainLine(message); break;
        case look_variant::kRaised:
        case look_variant::kSunken: DrawReliefLine(message, relief); break;
        case look_variant::kDouble: DrawDoubleLine(message, lookIndex); break;
        default: break;
    }
}

// The double frame of rectangles, also drawn around field frames.
void DrawDoubleFrame(const Rect& r, int lookIndex) {
    const InterfaceColourSet& c = Colours();
    // One pixel stays clear between the two frames, so this form is three pixels deep. Look 3's
    // form below is four deep: an outer edge, two pixels of face and an inner edge.
    if (lookIndex == kFlatLookIndex || lookIndex == kRoundedLookIndex) {
        toolbox::FrameRect(r);
        toolbox::FrameRect(r.Inset(2, 2));
        return;
    }
    if (lookIndex != kReliefLookIndex) return;
    const int t = r.top, l = r.left, b = r.bottom, rr = r.right;
    Fore(c.ButtonFace);
    toolbox::SetPenSize(2, 2);
    toolbox::FrameRect(r.Inset(1, 1));
    toolbox::SetPenSize(1, 1);
    // The outer edge has its highlight at the top and left, the inner edge at the bottom and
    // right, so the face between them looks like a ridge. The strokes stop short of the corners
    // that belong to the other colour: outside those go to the shadow, inside to the highlight.
    Fore(c.ButtonHighlight);
    Path({At(rr - 2, t), At(l, t), At(l, b - 2)});
    Path({At(l + 3, b - 4), At(rr - 4, b - 4), At(rr - 4, t + 3)});
    Fore(c.ButtonShadow);
    Path({At(rr - 5, t + 3), At(l + 3, t + 3), At(l + 3, b - 5)});
    Path({At(l, b - 1), At(rr - 1, b - 1), At(rr - 1, t)});
}

void DrawRectanglePart(LookMessage& message, int lookIndex) {
    const InterfaceColourSet& c = Colours();
    // A reference, so the raised, sunken and double cases hand back the space left inside the
    // frame through message.rect, except for a field frame. The four edges below are copies and
    // keep the outer rectangle.
    Rect& r = message.rect;
    const int t = r.top, l = r.left, b = r.bottom, rr = r.right;
    switch (message.variant) {
        case look_variant::kRaised:
        case look_variant::kSunken: {
            const bool raised = message.variant == look_variant::kRaised;
            if (lookIndex == kReliefLookIndex) {
                toolbox::ResetPen();
                Fore(raised ? c.ButtonHighlight : c.ButtonShadow);
                Path({At(l, b - 1), At(l, t), At(rr - 1, t)});
                Fore(raised ? c.ButtonShadow : c.ButtonHighlight);
                Path({At(rr - 1, t), At(rr - 1, b - 1), At(l, b - 1)});
                r = r.Inset(1, 1);
                return;
            }
            Fore(c.ButtonText);
            Rect frame;
            if (raised) {
                Path({At(rr - 1, t), At(l, t), At(l, b - 2)});
                frame = {t + 1, l + 1, b, rr};
            } else {
                frame = {t, l, b - 1, rr - 1};
                Path({At(rr - 1, t + 1), At(rr - 1, b - 1), At(l + 1, b - 1)});
            }
            toolbox::FrameRect(frame);
            r = frame.Inset(1, 1);
            return;
        }
        case look_variant::kDouble: {
            // A copy, because r is changed before the frame is drawn. A field's frame goes
            // outwards instead: DrawFieldFrame passes a rectangle one pixel outside the field, so
            // a field starting at 20 comes in as 19 and its frame starts at 16. Look 3's four
            // pixels are then 16 to 19, clear of the field.
            const Rect drawn = r;
            if (message.Part() == LookPart::FieldFrame) {
                DrawDoubleFrame(drawn.Inset(-3, -3), lookIndex);
            } else {
                r = r.Inset(3, 3);
                DrawDoubleFrame(drawn, lookIndex);
            }
            return;
        }
        default: message.notHandled = 1; return;
    }
}

void DrawGroupBox(const LookMessage& message, int lookIndex) {
    const InterfaceColourSet& c = Colours();
    const Rect& r = message.rect;
    const FontInfo font = toolbox::GetFontInfo();
    // The top of the frame runs through the middle of the title's line. The path starts left of
    // the title, goes round by the left, bottom and right sides and stops after the title, which
    // leaves a gap: with left at 10 and a title 50 wide, the text covers 14 to 64 and the gap 12
    // to 66.
    const int y = r.top + font.LineHeight() / 2;
    const PStringView title = message.Title();
    const int width = toolbox::StringWidth(title);
    const bool automatic =
        message.foreColour == kAutomaticForeground || message.backColour == kAutomaticBackground;
    // On the white of looks 1 and 2 a light frame would not show, so it takes the shadow there.
    if (automatic) Fore(lookIndex == kReliefLookIndex ? c.ButtonHighlight : c.ButtonShadow);
    Path({At(r.left + 2, y), At(r.left, y), At(r.left, r.bottom - 1), At(r.right - 1, r.bottom - 1),
          At(r.right - 1, y), At(r.left + 6 + width, y)});
    if (automatic) Fore(c.ButtonText);
    toolbox::MoveTo(r.left + 4, r.top + font.ascent + font.leading);
    toolbox::DrawString(title);
    if (automatic) Fore(c.TextColour);
}

void CentredTitle(const Rect& r, PStringView title) {
    const FontInfo font = toolbox::GetFontInfo();
    toolbox::MoveTo(r.left + (r.Width() - toolbox::StringWidth(title)) / 2,
                    r.top + (r.Height() - font.LineHeight()) / 2 + font.ascent);
    ScopedTextState text;
    toolbox::SetTextMode(TransferMode::SourceOr);
    toolbox::DrawString(title);
}

void DrawFlatPushButton(const LookMessage& message) {
    const Rect& r = message.rect;
    toolbox::ResetPen();
    // The ring of a default button lies outside the rectangle, 3 thick and 4 out: for a left edge
    // at 20 it covers 16 to 18 and leaves 19 clear. It gets its own gray when disabled, as the
    // dimming further down stays inside the button.
    if (message.Has(look_flag::kDefault)) {
        if (!message.IsEnabled()) toolbox::SetPenPattern(kGrayPattern);
        toolbox::SetPenSize(3, 3);
        toolbox::FrameRoundRect(r.Inset(-4, -4), 14, 14);
        toolbox::ResetPen();
    }
    toolbox::EraseRoundRect(r, 10, 10);
    toolbox::FrameRoundRect(r, 10, 10);
    CentredTitle(r, message.Title());
    if (!message.IsEnabled()) {
        toolbox::SetPenPattern(kGrayPattern);
        // PatternClear with the gray pattern takes out part of the pixels, which dims the title
        // just drawn, so this has to follow the title. The inset keeps the frame solid.
        toolbox::SetPenMode(TransferMode::PatternClear);
        toolbox::PaintRoundRect(r.Inset(1, 1), 10, 10);
        toolbox::ResetPen();
    }
}

PushButtonLook ButtonLookOf(const LookMessage& message) {
    return {.state = message.value,
            .disabled = !message.IsEnabled(),
            .focused = message.Has(look_flag::kFocused),
            .isDefault = message.Has(look_flag::kDefault)};
}

// Looks 1 and 2: a mark box and the title; answers the pen's position after the title.
void DrawFlatCheckPart(LookMessage& message) {
    const Rect& r = message.rect;
    const PStringView title = message.Title();
    const FontInfo font = toolbox::GetFontInfo();
    toolbox::EraseRect(r);
    const int baseline = r.top + (r.Height() - font.LineHeight()) / 2 + font.ascent + font.leading;
    {
        ScopedTextState text;
        toolbox::SetTextMode(TransferMode::SourceOr);
        toolbox::MoveTo(r.left + 20, baseline);
        toolbox::DrawString(title);
    }
    // The pen stands behind the title at this moment, and later drawing moves it.
    // DrawFlatRadioPair places its second button by this result, and the focus frame below takes
    // its right side from it.
    message.result = CurrentPort().pen.location.h;
    const Rect box{r.top + r.Height() / 2 - 6, r.left + 4, r.top + r.Height() / 2 + 6, r.left + 16};
    const bool checkBox = message.Part() == LookPart::CheckBox;
    // Without the flag the mixed value counts as any other number, so it is drawn as a plain mark
    // if it is not 0.
    if (checkBox && message.Has(look_flag::kMixedState) && message.value == kMixedLookValue) {
        toolbox::FillRect(box, kGrayPattern);
    } else if (message.value != 0) {
        if (checkBox) {
            DrawLine(box.left, box.top, box.right - 1, box.bottom - 1);
            DrawLine(box.left, box.bottom - 1, box.right - 1, box.top);
        } else {
            toolbox::PaintOval(box.Inset(3, 3));
        }
    }
    if (checkBox) {
        toolbox::FrameRect(box);
    } else {
        toolbox::FrameOval(box);
    }
    if (message.Has(look_flag::kFocused)) {
        // Black on white whatever the port's colours are, so the dotted frame does not change with
        // them. It lies one pixel away from the title's text.
        ScopedColors colours(kBlackColor, kWhiteColor);
        toolbox::ResetPen();
        toolbox::SetPenPattern(kGrayPattern);
        toolbox::FrameRect({baseline - font.ascent - 1, r.left + 19, baseline + font.descent + 1,
                            static_cast<int>(message.result) + 1});
        toolbox::ResetPen();
    }
    if (!message.IsEnabled()) {
        // The dimming covers mark, title and focus frame alike, so it has to come last. The pen
        // goes back to the state it had here and is not reset.
        const PenState pen = toolbox::GetPenState();
        toolbox::SetPenPattern(kGrayPattern);
        toolbox::SetPenMode(TransferMode::PatternClear);
        toolbox::PaintRect(r);
        toolbox::SetPenState(pen);
    }
}

void DrawFlatRadioPair(LookMessage& message) {
    const std::optional<RadioPairLabels> labels = SplitRadioPairTitle(message.Title());
    // The pair is drawn by changing this message and drawing it twice, so a copy is kept and the
    // changed fields are put back at the end. The result is not put back: it stays at the end of
    // the last title drawn.
    const LookMessage saved = message;
    if (!labels) {
        message.part = static_cast<int16_t>(LookPart::CheckBox);
        DrawFlatCheckPart(message);
    } else {
        const bool focused = message.Has(look_flag::kFocused);
        // Starts from the saved flags, so the first button's setting leaves no trace in the
        // second. The focus goes to the button that is on.
        const auto focusOn = [&](bool on) {
            message.flags = static_cast<uint8_t>((saved.flags & ~look_flag::kFocused) |
                                                 (focused && on ? look_flag::kFocused : 0));
        };
        message.part = static_cast<int16_t>(LookPart::RadioButton);
        message.SetTitle(labels->first);
        // Exactly one of the two is on: a value of 5 draws the first button with 1 and the second
        // with 0, and a value of 0 does the reverse.
        message.value = saved.value != 0 ? 1 : 0;
        focusOn(message.value != 0);
        DrawFlatCheckPart(message);
        // DrawFlatCheckPart erases its rectangle first, so the second button must begin past the
        // first title: a title ending at 80 puts it at 100.
        message.rect.left = static_cast<int16_t>(message.result + 20);
        message.SetTitle(labels->second);
        message.value = saved.value != 0 ? 0 : 1;
        focusOn(message.value != 0);
        DrawFlatCheckPart(message);
    }
    message.part = saved.part;
    message.rect = saved.rect;
    message.title = saved.title;
    message.value = saved.value;
    message.flags = saved.flags;
}

void DrawSystemRadioPair(LookMessage& message) {
    const std::optional<RadioPairLabels> labels = SplitRadioPairTitle(message.Title());
    if (!labels) {
        return DrawCheckItem(message.rect, message.Title(),
                             {.value = message.value,
                              .disabled = !message.IsEnabled(),
                              .kind = CheckKind::CheckBox,
                              .focused = message.Has(look_flag::kFocused),
                              .mixedAllowed = message.Has(look_flag::kMixedState)});
    }
    DrawRadioPair(message.rect, labels->first, labels->second, message.value, !message.IsEnabled(),
                  message.Has(look_flag::kFocused));
}

bool HasWell(uint8_t valueKind, std::initializer_list<int> kinds) {
    // The kind is stored as an unsigned byte but compared as a signed number, so a stored 255
    // matches a kind of -1.
    const auto kind = static_cast<int8_t>(valueKind);
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Looks 1 and 2: a plain frame with a shadow line outside it, below and right when raised, above
// and left when sunken, in the average colour in look 2.
void DrawFlatReliefFrame(const Rect& frame, int16_t variant, int lookIndex) {
    const int ft = frame.top, fl = frame.left, fb = frame.bottom, fr = frame.right;
    toolbox::FrameRect(frame);
    if (lookIndex == kRoundedLookIndex)
        SetForeColorAverage(toolbox::GetForegroundColor(), toolbox::GetBackgroundColor());
    if (variant == look_variant::kSunken) {
        Path({At(fl - 1, fb + 1), At(fl - 1, ft - 1), At(fr - 1, ft - 1)});
    } else {
        Path({At(fl + 1, fb), At(fr, fb), At(fr, ft + 1)});
    }
}

// Look 3's sunken frame: a well with a dark inner line for text, pictures and the like, else a
// single shadow and highlight.
void DrawSunkenFieldFrame(const Rect& frame, uint8_t valueKind) {
    const InterfaceColourSet& c = Colours();
    const int ft = frame.top, fl = frame.left, fb = frame.bottom, fr = frame.right;
    // The frame comes in one pixel outside the field. For a field that starts at 20, fl is 19: the
    // dark inner line lies at 19 and the shadow at 18.
    if (HasWell(valueKind, {kEnterableValueKind, kNonEnterableValueKind, kScrollableAreaValueKind,
                            kUntypedValueKind})) {
        Fore(c.ButtonText);
        Path({At(fl, fb - 2), At(fl, ft), At(fr - 2, ft)});
        Fore(c.ButtonShadow);
        Path({At(fl - 1, fb), At(fl - 1, ft - 1), At(fr - 1, ft - 1)});
        Fore(c.ButtonHighlight);
        Path({At(fr, ft - 1), At(fr, fb), At(fl - 1, fb)});
    } else {
        Fore(c.ButtonShadow);
        Path({At(fl - 1, fb + 1), At(fl - 1, ft - 1), At(fr, ft - 1)});
        Fore(c.ButtonHighlight);
        Path({At(fl - 1, fb + 1), At(fr + 1, fb + 1), At(fr + 1, ft - 1)});
    }
}

// Look 3's raised frame: with a dark inner line for text and plain values, else a shadow and a
// highlight.
void DrawRaisedFieldFrame(const Rect& frame, uint8_t valueKind) {
    const InterfaceColourSet& c = Colours();
    const int ft = frame.top, fl = frame.left, fb = frame.bottom, fr = frame.right;
    if (HasWell(valueKind, {kEnterableValueKind, kUntypedValueKind})) {
        Fore(c.ButtonText);
        Path({At(fr - 1, ft), At(fr - 1, fb - 1), At(fl, fb - 1)});
        Fore(c.ButtonHighlight);
        Path({At(fl - 1, fb), At(fl - 1, ft - 1), At(fr - 1, ft - 1)});
        Fore(c.ButtonShadow);
        Path({At(fr, ft - 1), At(fr, fb), At(fl - 1, fb)});
    } else {
        Fore(c.ButtonShadow);
        Path({At(fr, ft - 1), At(fr, fb), At(fl - 1, fb)});
        Fore(c.ButtonHighlight);
        Path({At(fr, ft - 2), At(fl - 2, ft - 2), At(fl - 2, fb)});
    }
}

void DrawFieldFrame(LookMessage& message, int lookIndex) {
    const InterfaceColourSet& c = Colours();
    const Rect r = message.rect;
    const Rect frame = r.Inset(-1, -1);
    toolbox::ResetPen();
    const int16_t variant = message.variant;
    const bool relief = variant == look_variant::kRaised || variant == look_variant::kSunken;
    if (variant == look_variant::kPlain) {
        toolbox::FrameRect(frame);
    } else if (variant == look_variant::kGrey) {
        toolbox::SetPenPattern(kGrayPattern);
        toolbox::FrameRect(frame);
        toolbox::ResetPen();
    } else if (relief && lookIndex != kReliefLookIndex) {
        DrawFlatReliefFrame(frame, variant, lookIndex);
    } else if (variant == look_variant::kSunken) {
        DrawSunkenFieldFrame(frame, message.valueKind);
    } else if (variant == look_variant::kRaised) {
        DrawRaisedFieldFrame(frame, message.valueKind);
    } else if (variant == look_variant::kDouble) {
        // DrawRectanglePart takes its rectangle from the message and still finds a field frame as
        // the part, so it draws outwards. The field's own rectangle is put back afterwards.
        message.rect = frame;
        DrawRectanglePart(message, lookIndex);
        message.rect = r;
    }
    // This comes on top of whatever frame the variant gave. With the field's left at 20 the line
    // lies at 17.
    if (message.Has(look_flag::kFocused) && message.valueKind == kFramedValueKind) {
        toolbox::ResetPen();
        Fore(c.ButtonText);
        toolbox::FrameRect(r.Inset(-3, -3));
    }
    // Leaves black on white for what is drawn next, not the colours the port had before.
    SetBlackOnWhiteColours();
}

void DrawOvalPart(LookMessage& message, int lookIndex) {
    const InterfaceColourSet& c = Colours();
    const Rect& r = message.rect;
    switch (message.variant) {
        case look_variant::kRaised:
        case look_variant::kSunken: {
            const bool raised = message.variant == look_variant::kRaised;
            toolbox::ResetPen();
            const bool automatic = message.foreColour == kAutomaticForeground;
            const ReliefEdges edges = ReliefEdgesOf(lookIndex);
            if (automatic) {
                Fore(raised ? edges.light : edges.dark);
            } else {
                toolbox::SetPenPattern(raised ? kWhitePattern : kBlackPattern);
            }
            // Angles run clockwise from the top, so this half goes from the lower left by way of
            // the upper left to the upper right. The second arc closes the lower right half.
            toolbox::FrameArc(r, -135, 180);
            if (automatic) {
                Fore(raised ? edges.dark : edges.light);
            } else {
                // With a foreground colour of its own, the oval takes its two tones from the port:
                // the black pattern draws in the foreground colour, the white one in the
                // background colour.
                toolbox::SetPenPattern(raised ? kBlackPattern : kWhitePattern);
            }
            toolbox::FrameArc(r, 45, 180);
            toolbox::ResetPen();
            return;
        }
        case look_variant::kDouble:
            toolbox::ResetPen();
            if (lookIndex != kReliefLookIndex) {
                toolbox::FrameOval(r);
                toolbox::FrameOval(r.Inset(2, 2));
                return;
            }
            toolbox::SetPenSize(2, 2);
            Fore(c.ButtonFace);
            toolbox::FrameOval(r.Inset(1, 1));
            Fore(c.ButtonHighlight);
            toolbox::FrameOval(r);
            toolbox::SetPenSize(1, 1);
            Fore(c.ButtonShadow);
            toolbox::FrameOval(r.Inset(3, 3));
            return;
        default: message.notHandled = 1; return;
    }
}

// The arrow pointing down in the part at the right, embossed when the list is disabled.
void DrawPopUpArrow(const LookMessage& message, const Rect& arrow) {
    const int d = arrow.left + arrow.Width() / 2 - 3;
    const int cv = arrow.top + arrow.Height() / 2 - 2;
    const auto drawArrow = [&](int dh, int dv) {
        // Four rows of 8, 6, 4 and 2 pixels: with d at 50 they run from 50 to 57, 51 to 56, 52 to
        // 55 and 53 to 54.
        for (int i = 0; i < 4; ++i) DrawLine(d + i + dh, cv + i + dv, d + 7 - i + dh, cv + i + dv);
    };
    if (message.IsEnabled()) {
        Fore(Colours().ButtonText);
        drawArrow(0, 0);
    } else {
        // The light copy, one pixel right and down, goes first, so that the shadow-coloured arrow
        // covers it and leaves a light rim at its lower right.
        Fore(Colours().ButtonHighlight);
        drawArrow(1, 1);
        Fore(Colours().ButtonShadow);
        drawArrow(0, 0);
    }
}

// The title, cut to the area, centred on its height; embossed when the list is disabled.
void DrawPopUpTitle(const LookMessage& message, const Rect& area) {
    using enum SystemColorIndex;
    const FontInfo font = toolbox::GetFontInfo();
    const int baseline = area.top + (area.Height() - font.LineHeight()) / 2 + font.ascent;
    const int x = area.left + 4;
    // The text starts 4 in from the left, so the width to fit is measured from there, and a long
    // title ends before the divider that DrawPopUpList has drawn.
    const PString255 text = FitWithEllipsis(message.Title(), area.right - x);
    ScopedTextState textState;
    toolbox::SetTextMode(TransferMode::SourceOr);
    if (message.IsEnabled()) {
        Fore(Colours().ButtonText);
    } else {
        SetForeSystemColor(OuterHighlight);
        toolbox::MoveTo(x + 1, baseline + 1);
        toolbox::DrawString(text);
        SetForeSystemColor(DisabledText);
    }
    toolbox::MoveTo(x, baseline);
    toolbox::DrawString(text);
}

void DrawPopUpList(const LookMessage& message) {
    using enum SystemColorIndex;
    ScopedPen pen;
    ScopedColors colours;
    const Rect& r = message.rect;
    const int t = r.top, l = r.left;
    const int r1 = r.right - 1, b1 = r.bottom - 1;
    toolbox::ResetPen();
    SetBackSystemColor(Face);
    toolbox::EraseRect(r);
    SetForeSystemColor(Frame);
    toolbox::FrameRect(r);
    SetForeSystemColor(OuterHighlight);
    // Each step here covers part of the one before. This frame is one pixel smaller at the right
    // and bottom, so it turns the top and left light and leaves the Frame colour on the last row
    // and column. The shadow path then covers this frame's own right and bottom sides.
    toolbox::FrameRect({t, l, b1, r1});
    SetForeSystemColor(Shadow);
    Path({At(r1 - 1, t + 1), At(r1 - 1, b1 - 1), At(l + 1, b1 - 1)});
    // The divider is this dark line with a light one to its right at r1 - 14. The arrow's area
    // begins at r1 - 13 and the title's area ends at r1 - 16, so both stay clear of it.
    Path({At(r1 - 15, t + 1), At(r1 - 15, b1 - 2)});
    SetForeSystemColor(OuterHighlight);
    Path({At(r1 - 14, t + 1), At(r1 - 14, b1 - 2)});
    DrawPopUpArrow(message, {t + 1, r1 - 13, b1 - 2, r1 - 2});
    DrawPopUpTitle(message, {t + 1, l + 1, b1 - 2, r1 - 16});
}

void DrawBevelButton(const LookMessage& message, int lookIndex) {
    const InterfaceColourSet& c = Colours();
    const ReliefEdges edges = ReliefEdgesOf(lookIndex);
    const Rect& r = message.rect;
    const int t = r.top, l = r.left, b = r.bottom, rr = r.right;
    const bool pressed = message.value != 0;
    ResetPenAndColors();
    // Moves what is already in the button, since nothing here paints a face or a title. The edges
    // come afterwards, so they are not scrolled with it.
    if (pressed) ShiftPressed(r.Inset(1, 1), Press::Pressed);
    Fore(pressed ? c.ButtonText : edges.light);
    Path({At(l, t), At(rr - 1, t)});
    Path({At(l, t), At(l, b - 1)});
    Fore(pressed ? edges.light : c.ButtonText);
    Path({At(l, b - 1), At(rr - 1, b - 1)});
    Path({At(rr - 1, t), At(rr - 1, b - 1)});
    Fore(edges.shadow);
    if (pressed) {
        Path({At(l + 1, b - 2), At(l + 1, t + 1), At(rr - 2, t + 1)});
    } else {
        Path({At(l + 1, b - 2), At(rr - 2, b - 2), At(rr - 2, t + 1)});
    }
    Fore(c.TextColour);
}

void DrawOrientedLine(LookMessage& message) {
    const LookMessage saved = message;
    // A variant of 0 counts as plain. The variant and the rectangle are changed in the caller's
    // message for the time of the drawing and are put back below.
    if (message.variant == 0) message.variant = look_variant::kPlain;
    message.rect = OrientLine(message.rect, message.variant);
    // Drawn as in look 1 whatever the look, so a raised or sunken line here uses the average of
    // the port's colours and not the relief colours.
    DrawLinePart(message, kFlatLookIndex);
    message.rect = saved.rect;
    message.variant = saved.variant;
}

}  // namespace

ReliefEdges ReliefEdgesOf(int lookIndex) {
    const InterfaceColourSet& c = Colours();
    // In looks 1 and 2 the ground is white, so a white highlight would vanish against it, and the
    // second set does without the highlight. A highlight that differs from the ground is kept.
    // Look 4 skips the comparison.
    if (lookIndex == kGreyLookIndex || c.ButtonHighlight != GroundOf(lookIndex))
        return {c.ButtonHighlight, c.ButtonShadow, c.ButtonShadow};
    return {c.ButtonShadow, c.ButtonShadow, c.ButtonText};
}

void SetBlackOnWhiteColours() {
    toolbox::SetForegroundColor(kBlackColor);
    toolbox::SetBackgroundColor(kWhiteColor);
}

PString255 FitWithEllipsis(PStringView text, int width) {
    if (toolbox::StringWidth(text) <= width) return PString255(text);
    constexpr char kEllipsis = static_cast<char>(201);
    const int room = width - toolbox::CharacterWidth(kEllipsis);
    // offsets[n] is the width of the first n characters. With 40 of room and offsets 0, 12, 24, 36
    // and 48, the loop stops at 3, because 48 is too wide. If not even the first character fits,
    // the ellipsis stands alone.
    const std::vector<int> offsets = toolbox::MeasureTextWidths(text);
    size_t fitting = 0;
    while (fitting < text.size() && offsets[fitting + 1] <= room) ++fitting;
    PString255 cut(text.substr(0, fitting));
    cut.Append(kEllipsis);
    return cut;
}

std::optional<RadioPairLabels> SplitRadioPairTitle(PStringView title) {
    RadioPairLabels labels;
    // An empty title counts as a pair with the stock labels. That differs from a title without a
    // semicolon, for which both callers here draw a single check box.
    if (title.empty()) {
        labels.first.Assign(toolbox::GetIndexedString(kRadioPairLabels, 1).View());
        labels.second.Assign(toolbox::GetIndexedString(kRadioPairLabels, 2).View());
        return labels;
    }
    const size_t separator = title.find(';');
    if (separator == std::string_view::npos) return std::nullopt;
    // The split is at the first semicolon, so "A;B;C" gives "A" and "B;C".
    labels.first.Assign(title.substr(0, separator));
    labels.second.Assign(title.substr(separator + 1));
    return labels;
}

Rect OrientLine(const Rect& rect, int16_t variant) {
    Rect line = rect;
    // Variants up to plain get a strip one pixel thick. The others get no thickness, which is how
    // IsHorizontal and IsVertical recognise a line. A rectangle 100 wide and 20 high becomes a
    // horizontal line at its top, and a square counts as horizontal too.
    const int across = variant <= look_variant::kPlain ? 1 : 0;
    if (rect.Width() < rect.Height()) {
        line.right = static_cast<int16_t>(line.left + across);
    } else {
        line.bottom = static_cast<int16_t>(line.top + across);
    }
    return line;
}

void DrawPlainLine(const LookMessage& message) {
    const Rect& r = message.rect;
    if (message.variant == look_variant::kGrey) toolbox::SetPenPattern(kGrayPattern);
    // The thickness comes from the port's pen, so a caller sets the pen size before the call. A
    // horizontal line with top and bottom at 40 and a pen 2 high gets a rectangle from 40 to 42; a
    // diagonal keeps its rectangle.
    const Point pen = CurrentPort().pen.size;
    Rect widened = r;
    if (IsHorizontal(r)) {
        widened.bottom = static_cast<int16_t>(widened.bottom + pen.v);
    } else if (IsVertical(r)) {
        widened.right = static_cast<int16_t>(widened.right + pen.h);
    }
    DrawLineInRect(widened, pen.h, pen.v,
                   message.reverseDiagonal ? LineDirection::Up : LineDirection::Down);
}

void ShiftPressed(const Rect& area, Press press) {
    // One pixel right and down for a press, one back for the other state. What is pushed out of
    // the area is lost, and lines inside it move too, so callers draw the edges after the shift.
    static_cast<void>(press == Press::Pressed ? toolbox::ScrollRect(area, 1, 1)
                                              : toolbox::ScrollRect(area, -1, -1));
}

void DrawLine(int h1, int v1, int h2, int v2) {
    toolbox::MoveTo(h1, v1);
    toolbox::LineTo(h2, v2);
}

void DrawPoint(int h, int v) {
    // A line without length still leaves one mark of the pen, a single pixel with a 1 by 1 pen.
    DrawLine(h, v, h, v);
}

int CentredBaseline(const Rect& rect) {
    const FontInfo font = toolbox::GetFontInfo();
    return rect.top + (rect.Height() - font.LineHeight()) / 2 + font.ascent;
}

void DrawClassicRoundedRectangle(LookMessage& message, int lookIndex) {
    const InterfaceColourSet& c = Colours();
    const Rect& r = message.rect;
    if (message.variant != look_variant::kDouble) {
        message.notHandled = 1;
        return;
    }
    toolbox::ResetPen();
    if (lookIndex == kFlatLookIndex || lookIndex == kRoundedLookIndex) {
        toolbox::FrameRoundRect(r, 10, 10);
        toolbox::FrameRoundRect(r.Inset(2, 2), 10, 10);
        return;
    }
    ScopedColors colours;
    Fore(c.ButtonHighlight);
    toolbox::FrameRoundRect(r, 10, 10);
    Fore(c.ButtonFace);
    toolbox::SetPenSize(2, 2);
    toolbox::FrameRoundRect(r.Inset(1, 1), 10, 10);
    toolbox::SetPenSize(1, 1);
    Fore(c.ButtonShadow);
    toolbox::FrameRoundRect(r.Inset(3, 3), 10, 10);
}

void DrawClassicPart(LookMessage& message, int lookIndex) {
    // The handlers work on the caller's message: a raised rectangle shrinks its rect, a flat check
    // part sets its result, and notHandled is set for variants that the rectangle and oval parts
    // do not draw.
    switch (message.Part()) {
        case LookPart::Background: DrawBackground(message, lookIndex); break;
        case LookPart::Line: DrawLinePart(message, lookIndex); break;
        case LookPart::Rectangle: DrawRectanglePart(message, lookIndex); break;
        case LookPart::GroupBox: DrawGroupBox(message, lookIndex); break;
        case LookPart::PushButton:
            if (lookIndex == kFlatLookIndex) {
                DrawFlatPushButton(message);
            } else if (lookIndex == kRoundedLookIndex) {
                DrawRoundedPushButton(message.rect, ButtonLookOf(message), message.Title());
            } else {
                DrawSquarePushButton(message.rect, ButtonLookOf(message), message.Title());
            }
            break;
        case LookPart::RadioButton:
        case LookPart::CheckBox:
            if (lookIndex == kReliefLookIndex) {
                DrawCheckItem(
                    message.rect, message.Title(),
                    {.value = message.value,
                     .disabled = !message.IsEnabled(),
                     .kind = message.Part() == LookPart::CheckBox ? CheckKind::CheckBox
                                                                  : CheckKind::RadioButton,
                     .focused = message.Has(look_flag::kFocused),
                     .mixedAllowed = message.Has(look_flag::kMixedState)});
            } else {
                DrawFlatCheckPart(message);
            }
            break;
        case LookPart::RadioPair:
            // Look 2 draws single radio buttons flat, as look 1 does, but shares the pair with
            // look 3.
            if (lookIndex == kFlatLookIndex) {
                DrawFlatRadioPair(message);
            } else {
                DrawSystemRadioPair(message);
            }
            break;
        case LookPart::FieldFrame: DrawFieldFrame(message, lookIndex); break;
        case LookPart::Oval: DrawOvalPart(message, lookIndex); break;
        case LookPart::RoundedRectangle: DrawClassicRoundedRectangle(message, lookIndex); break;
        case LookPart::Thermometer: DrawThermometer(message, lookIndex); break;
        case LookPart::Ruler: DrawRuler(message, lookIndex); break;
        case LookPart::Dial: DrawDial(message, lookIndex); break;
        case LookPart::PopUpList: DrawPopUpList(message); break;
        case LookPart::BevelButton: DrawBevelButton(message, lookIndex); break;
        case LookPart::CellGrid: DrawCellGrid(message, lookIndex); break;
        case LookPart::OrientedLine: DrawOrientedLine(message); break;
    }
    // After a part in look 1 the pen and colours stay as that part left them; DrawBackground, for
    // one, leaves TextColour set.
    if (lookIndex != kFlatLookIndex) ResetPenAndColors();
}

}  // namespace kz::looks
