// The parts of look 4: its own grey ramp, cut-corner outlines, bevels two or three lines deep and
// check marks drawn from colour icons. Every drawer leaves the port's colours as it found them.
#include <algorithm>
#include <map>
#include <memory>

#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "ui/toolkit/looks/grey_look.h"
#include "ui/toolkit/looks/look_colours.h"
#include "ui/toolkit/looks/look_parts.h"
#include "ui/toolkit/text/text_boxes.h"

namespace kz::looks {
namespace {

// Sets only the foreground colour and doesn't put the old one back, so a caller must hold a colour
// guard first. The level stays in force for whatever is drawn next, and several drawers here count
// on that.
void Grey(int level) {
    toolbox::SetForegroundColor(GetGreyLevel(level));
}

// Joins the points with the current pen and leaves the shape open; a closed outline has to repeat
// its first point, as CutCornerFrame does. Points are given across then down, while Rect is built
// top first. The list must hold at least one point, because the first is read unconditionally.
void Path(std::initializer_list<std::pair<int, int>> points) {
    auto it = points.begin();
    toolbox::MoveTo(it->first, it->second);
    for (++it; it != points.end(); ++it) toolbox::LineTo(it->first, it->second);
}

// A raised or sunken straight line: a dark and a light line side by side, in the order the
// variant gives; a slanting one is drawn plain.
void DrawGreyReliefLine(const Rect& r, bool raised) {
    const int t = r.top, l = r.left, b = r.bottom, rr = r.right;
    const bool horizontal = t == b, vertical = l == rr;
    toolbox::ResetPen();
    if (!horizontal && !vertical) {
        DrawLine(l, t, rr, b);
        return;
    }
    // The second line lies one pixel right and one down from the first, so the relief reaches past
    // a flat rectangle. With top and bottom 10, left 20 and right 100, the first line covers
    // columns 20 to 99 on row 10 and the second 21 to 100 on row 11.
    Grey(raised ? 1 : 7);
    if (horizontal) {
        DrawLine(l, t, rr - 1, t);
    } else {
        DrawLine(l, t, l, b - 1);
    }
    Grey(raised ? 7 : 1);
    if (horizontal) {
        DrawLine(l + 1, t + 1, rr, t + 1);
    } else {
        DrawLine(l + 1, t + 1, l + 1, b);
    }
}

// A double line: a groove of three shades along a straight line, two lines beside a slanting one.
void DrawGreyDoubleLine(const Rect& r) {
    const int t = r.top, l = r.left, b = r.bottom, rr = r.right;
    toolbox::ResetPen();
    if (t == b) {
        Grey(1);
        // The groove takes three rows although the rectangle has no height. With top 10 the shades
        // lie on rows 10, 11 and 12; the first turns down at the left end and the last is carried
        // up by one point at the right, which closes both ends.
        Path({{l, t + 1}, {l, t}, {rr - 1, t}});
        Grey(3);
        DrawLine(l + 1, t + 1, rr - 1, t + 1);
        Grey(7);
        DrawLine(l + 1, t + 2, rr, t + 2);
        DrawPoint(rr, t + 1);
    } else if (l == rr) {
        Grey(1);
        Path({{l + 1, t}, {l, t}, {l, b - 1}});
        Grey(3);
        DrawLine(l + 1, t + 1, l + 1, b - 1);
        Grey(7);
        DrawLine(l + 1, b, l + 2, b);
        DrawLine(l + 2, t + 1, l + 2, b);
    } else {
        Grey(7);
        DrawLine(l + 2, t + 1, rr, b);
        Grey(1);
        DrawLine(l + 4, t, rr + 4, b);
    }
}

void DrawLineVariant(LookMessage& message) {
    ScopedPen pen;
    SavedForeBackColours colours;
    // A variant outside these cases draws nothing. The rectangle is read as a line from its top
    // left to its bottom right, which is why oriented lines are converted by OrientLine before
    // they come here.
    switch (message.variant) {
        case look_variant::kPlain:
        case look_variant::kGrey: DrawPlainLine(message); break;
        case look_variant::kRaised:
        case look_variant::kSunken:
            DrawGreyReliefLine(message.rect, message.variant == look_variant::kRaised);
            break;
        case look_variant::kDouble: DrawGreyDoubleLine(message.rect); break;
        default: break;
    }
}

// Five shades of a coloured well: from the background code when it is a colour, else greys.
std::array<RGBColor, 5> WellShades(int32_t backColour) {
    // The order of the five shades is a contract with the structured binding in DrawRectangle:
    // darkest, then levels 3, 2, 6 and 1. The darkest is level 8 when shaded from a literal colour
    // but level 7 in the plain greys.
    if (!IsAccentColourCode(backColour)) {
        const RGBColor base = LiteralColour(backColour);
        return {ShadeAtGreyLevel(8, base), ShadeAtGreyLevel(3, base), ShadeAtGreyLevel(2, base),
                ShadeAtGreyLevel(6, base), ShadeAtGreyLevel(1, base)};
    }
    return {GetGreyLevel(7), GetGreyLevel(3), GetGreyLevel(2), GetGreyLevel(6), GetGreyLevel(1)};
}

// Works on the message's own rectangle, so after a relief or double frame the caller finds it
// shrunk to the space inside. The other variants leave it as it was and frame it with whatever pen
// and colour are current.
void DrawRectangle(LookMessage& message) {
    ScopedPen pen;
    SavedForeBackColours colours;
    Rect& r = message.rect;
    const int t = r.top, l = r.left, b = r.bottom, rr = r.right;
    switch (message.variant) {
        case look_variant::kRaised:
        case look_variant::kSunken:
            DrawRectStyle(r, message.variant);
            r = r.Inset(1, 1);
            return;
        case look_variant::kDouble: {
            const auto [darkest, level3, level2, level6, level1] = WellShades(message.backColour);
            toolbox::ResetPen();
            // The two-pixel pen fills the second and third pixel rings from the edge. The lines
            // that follow cover all of this band except the bottom and right of the third ring, so
            // the band has to be drawn first.
            toolbox::SetForegroundColor(level3);
            toolbox::SetPenSize(2, 2);
            toolbox::FrameRect(r.Inset(1, 1));
            toolbox::SetPenSize(1, 1);
            toolbox::SetForegroundColor(level1);
            Path({{rr - 2, t}, {l, t}, {l, b - 1}});
            Path({{l + 3, b - 4}, {rr - 4, b - 4}, {rr - 4, t + 3}});
            toolbox::SetForegroundColor(level2);
            Path({{rr - 3, t + 1}, {l + 1, t + 1}, {l + 1, b - 2}});
            // Drawn after level 1 because both paths include the bottom left corner pixel, and the
            // darker edge has to win there. The second path stops one pixel short, so the inner
            // corners keep their light shade.
            toolbox::SetForegroundColor(darkest);
            Path({{l, b - 1}, {rr - 1, b - 1}, {rr - 1, t}});
            Path({{rr - 5, t + 3}, {l + 3, t + 3}, {l + 3, b - 5}});
            toolbox::SetForegroundColor(level6);
            Path({{l + 1, b - 2}, {rr - 2, b - 2}, {rr - 2, t + 1}});
            Path({{rr - 4, t + 2}, {l + 2, t + 2}, {l + 2, b - 4}});
            // Four pixels is the full thickness of the rings drawn above; a change to their number
            // has to change this inset too.
            r = r.Inset(4, 4);
            return;
        }
        default: toolbox::FrameRect(r); return;
    }
}

void DrawGroupBox(const LookMessage& message) {
    ScopedPen pen;
    SavedForeBackColours colours;
    // Read before the first Grey call replaces it, since an enabled title is drawn in the caller's
    // colour after the lines.
    const RGBColor callerColour = toolbox::GetForegroundColor();
    toolbox::ResetPen();
    const Rect& r = message.rect;
    DrawRectStyle(r, message.variant);
    const PStringView title = message.Title();
    const FontInfo font = toolbox::GetFontInfo();
    const int a = toolbox::StringWidth(title);
    const int t = r.top, l = r.left, b = r.bottom, rr = r.right;
    // The top edge runs just above the title's baseline, broken to let the text through. With an
    // ascent of 12 the edge lies on rows 10 and 11 below the top and the baseline on row 12.
    const int y = t + font.ascent - 2;
    const bool enabled = message.IsEnabled();
    // The left stub ends 7 pixels in, the title starts at 10 and the line resumes 4 pixels after
    // the text. In a box 100 wide, a title of up to 79 pixels leaves room; from 80 on, the
    // right-hand piece of the edge is left out.
    const bool room = l + 14 + a + 3 < rr - 3;
    Grey(enabled ? 7 : 5);
    DrawLine(l, y, l + 7, y);
    if (room) DrawLine(l + 14 + a, y, rr - 2, y);
    Path({{rr - 2, y}, {rr - 2, b - 2}, {l, b - 2}, {l, y}});
    // Repeats the outline one pixel further right and down in a light shade, which makes the pair
    // read as an engraved groove. The left line stops at b - 3 so that it doesn't cross the dark
    // bottom edge.
    Grey(enabled ? 1 : 3);
    DrawLine(l + 1, y + 1, l + 7, y + 1);
    if (room) DrawLine(l + 14 + a, y + 1, rr - 3, y + 1);
    Path({{rr - 1, y}, {rr - 1, b - 1}, {l, b - 1}});
    DrawLine(l + 1, b - 3, l + 1, y + 1);
    ScopedTextState text;
    // This mode adds only the strokes of the letters, so the ground behind the title stays as it
    // is.
    toolbox::SetTextMode(TransferMode::SourceOr);
    if (enabled) {
        toolbox::SetForegroundColor(callerColour);
    } else {
        Grey(7);
    }
    toolbox::MoveTo(l + 10, t + font.ascent);
    toolbox::DrawString(title);
}

void DrawDefaultRing(const Rect& ring, bool enabled) {
    const int t = ring.top, l = ring.left, b = ring.bottom, r = ring.right;
    // A disabled ring is a thick band with a thin darker outline over it and has none of the
    // shading below. The pen goes back to one pixel for that outline, and must stay so because
    // DrawGreyPushButton strokes the button's own outline next with the same pen.
    if (!enabled) {
        toolbox::SetPenSize(4, 4);
        Grey(5);
        CutCornerFrame(ring, 11);
        toolbox::SetPenSize(1, 1);
        Grey(8);
        CutCornerFrame(ring, 11);
        return;
    }
    Grey(0);
    CutCornerFrame(ring, 11);
    Grey(3);
    Path({{l + 1, b - 5}, {l + 1, t + 3}, {l + 3, t + 1}});
    Path({{l + 2, t + 3}, {l + 4, t + 1}, {r - 5, t + 1}});
    Grey(6);
    Path({{l + 2, b - 4}, {l + 2, t + 4}, {l + 4, t + 2}, {r - 4, t + 2}, {r - 4, t + 3}});
    Path({{r - 3, t + 3}, {r - 3, b - 5}, {r - 5, b - 3}, {l + 3, b - 3}});
    DrawPoint(l + 3, b - 4);
    Grey(9);
    // These four short diagonals lie on the button's corners, not on the ring: ring left + 3 is
    // the button's left edge. They shade the pixels that the button's two-pixel corner cut leaves
    // outside its outline.
    DrawLine(l + 3, t + 4, l + 4, t + 3);
    DrawLine(r - 5, t + 3, r - 4, t + 4);
    DrawLine(r - 4, b - 5, r - 5, b - 4);
    DrawLine(l + 3, b - 5, l + 4, b - 4);
    Path({{l + 4, b - 2}, {r - 4, b - 2}, {r - 3, b - 3}});
    DrawLine(r - 2, b - 4, r - 2, t + 4);
    Grey(7);
    DrawPoint(l + 3, b - 2);
    DrawPoint(r - 2, t + 3);
    DrawLine(r - 4, b - 3, r - 3, b - 4);
}

// The two lines along the bottom and the right of a button's bevel, outer and inner.
void DrawBevelLowerRight(const Rect& button, int outerGrey, int innerGrey) {
    const int t = button.top, l = button.left, b = button.bottom, r = button.right;
    Grey(outerGrey);
    DrawLine(l + 3, b - 2, r - 3, b - 2);
    DrawLine(r - 2, b - 3, r - 2, t + 3);
    DrawPoint(r - 3, b - 3);
    Grey(innerGrey);
    DrawLine(l + 3, b - 3, r - 4, b - 3);
    DrawLine(r - 3, b - 4, r - 3, t + 3);
    DrawPoint(r - 4, b - 4);
}

void DrawButtonBevel(const Rect& button, bool pressed) {
    const int t = button.top, l = button.left, b = button.bottom, r = button.right;
    // Released, the light lines start two pixels in, so the row and column next to the outline
    // keep the body colour apart from the corner points. Pressed, dark lines fill both of them,
    // which makes the face look sunk.
    if (!pressed) {
        Grey(5);
        DrawPoint(l + 2, t + 1);
        DrawPoint(l + 1, t + 2);
        DrawPoint(r - 3, t + 1);
        Grey(6);
        DrawPoint(r - 2, t + 2);
        DrawPoint(l + 2, b - 2);
        DrawPoint(l + 1, b - 3);
        Grey(1);
        DrawLine(l + 2, t + 2, r - 4, t + 2);
        DrawLine(l + 2, t + 2, l + 2, b - 4);
        DrawBevelLowerRight(button, 9, 6);
        return;
    }
    Grey(12);
    DrawLine(l + 2, t + 1, r - 3, t + 1);
    DrawLine(l + 1, t + 2, l + 1, b - 3);
    DrawPoint(l + 2, t + 2);
    Grey(11);
    DrawLine(l + 3, t + 2, r - 4, t + 2);
    DrawLine(l + 2, t + 3, l + 2, b - 4);
    DrawPoint(l + 3, t + 3);
    Grey(9);
    DrawPoint(l + 2, b - 2);
    DrawBevelLowerRight(button, 7, 9);
    // Uses level 9, which DrawBevelLowerRight has just left as the foreground; swapping its two
    // greys would recolour this point.
    DrawPoint(r - 2, t + 2);
}

// Gives the icon number for a mark. The state is used as an index, so the order of IconState has
// to match both tables. A disabled checked box gives 886 + 2 + 1 = 889 and a pressed empty radio
// button 880 + 4 = 884. Any value other than 0 counts as on, unless the mixed flag and the mixed
// value meet on a check box.
int ItemIcon(LookPart part, int value, bool mixed, IconState state) {
    const int column = static_cast<int>(state);
    if (part == LookPart::CheckBox && mixed && value == kMixedLookValue) {
        constexpr int kMixed[] = {895, 897, 896};
        return kMixed[column];
    }
    const int base = part == LookPart::CheckBox ? 886 : 880;
    constexpr int kColumnOffsets[] = {0, 4, 2};
    return base + kColumnOffsets[column] + (value != 0 ? 1 : 0);
}

void DrawCheckPart(LookMessage& message) {
    SavedForeBackColours colours;
    ScopedPen pen;
    const Rect& r = message.rect;
    const RGBColor callerColour = toolbox::GetForegroundColor();
    const bool mixed = message.Has(look_flag::kMixedState);
    const IconState state = message.IsEnabled() ? IconState::Released : IconState::Disabled;
    DrawCheckIcon(r, ItemIcon(message.Part(), message.value, mixed, state));
    // The title follows the box when at least a few pixels of it fit.
    constexpr int kCheckBoxWidth = 12;
    constexpr int kLeastTitleRoom = 5;
    // A rectangle 16 wide leaves 4 pixels beside the box and shows the icon alone; from 17 on the
    // title is drawn. Leaving here also skips the focus frame, which is placed around the title.
    if (r.right - (r.left + kCheckBoxWidth) < kLeastTitleRoom) return;
    const PStringView title = message.Title();
    const int left = r.left + 16;
    const FontInfo font = toolbox::GetFontInfo();
    ScopedTextState text;
    toolbox::SetTextMode(TransferMode::SourceOr);
    if (message.IsEnabled()) {
        toolbox::SetForegroundColor(callerColour);
    } else {
        Grey(7);
    }
    Rect textBox;
    const int width = toolbox::StringWidth(title);
    // A title that is too wide or contains returns goes through the text box drawer; its height is
    // limited to the rectangle before centring. In 40 pixels, text 30 high starts 5 down, while
    // text 60 high is held to 40 and starts at the top. The measured width is kept so that the
    // focus frame hugs the text instead of the whole row.
    if (width > r.right - left || CountReturns(title) > 0) {
        const TextBoxSize size = MeasureTextBox(title, r.right - left);
        const int height = std::min(size.height, static_cast<int>(r.Height()));
        const int top = r.top + (r.Height() - height) / 2;
        textBox = {top, left, top + height, left + size.width};
        DrawTextBox(title, {top, left, top + height, r.right}, TextJustification::System);
    } else {
        const int baseline = CentredBaseline(r);
        toolbox::MoveTo(left, baseline);
        toolbox::DrawString(title);
        textBox = {baseline - font.ascent, left, baseline + font.descent, left + width};
    }
    if (message.Has(look_flag::kFocused)) {
        // The dotted frame is drawn in black and white whatever the title's colour, since the gray
        // pattern mixes the foreground with the background.
        toolbox::SetForegroundColor(kBlackColor);
        toolbox::SetBackgroundColor(kWhiteColor);
        toolbox::ResetPen();
        toolbox::SetPenPattern(kGrayPattern);
        toolbox::FrameRect(textBox.Inset(-1, -1));
    }
}

void DrawRadioPairPart(LookMessage& message) {
    const std::optional<RadioPairLabels> labels = SplitRadioPairTitle(message.Title());
    if (!labels) {
        const int16_t part = message.part;
        // A title that doesn't split into two labels is shown as a single check box. The part has
        // to change for the call because ItemIcon picks the icon set from it, and it's put back
        // because the message belongs to the caller.
        message.part = static_cast<int16_t>(LookPart::CheckBox);
        DrawCheckPart(message);
        message.part = part;
        return;
    }
    SavedForeBackColours colours;
    ScopedPen pen;
    ScopedTextState text;
    const RGBColor callerColour = toolbox::GetForegroundColor();
    const Rect& r = message.rect;
    const int middle = r.top + r.Height() / 2;
    const int baseline = CentredBaseline(r);
    const FontInfo font = toolbox::GetFontInfo();
    const IconState state = message.IsEnabled() ? IconState::Released : IconState::Disabled;
    toolbox::SetTextMode(TransferMode::SourceOr);
    int x = r.left;
    for (const bool isFirst : {true, false}) {
        const PStringView label = isFirst ? labels->first.View() : labels->second.View();
        // Exactly one of the two marks is on: the first for any value other than 0, the second for
        // 0.
        const bool on = isFirst == (message.value != 0);
        DrawCheckIcon({middle - 6, x, middle + 6, x + 12},
                      ItemIcon(LookPart::RadioButton, on ? 1 : 0, false, state));
        if (message.IsEnabled()) {
            toolbox::SetForegroundColor(callerColour);
        } else {
            Grey(7);
        }
        toolbox::MoveTo(x + 20, baseline);
        toolbox::DrawString(label);
        const int width = toolbox::StringWidth(label);
        if (message.Has(look_flag::kFocused) && on) {
            toolbox::ResetPen();
            toolbox::SetPenPattern(kGrayPattern);
            toolbox::FrameRect(
                {baseline - font.ascent - 1, x + 19, baseline + font.descent + 1, x + 21 + width});
            toolbox::ResetPen();
        }
        // The label starts 20 pixels after its icon, so adding 40 leaves 20 between the label and
        // the next icon. From x = 10 with a label 50 wide, the text runs from 30 to 80 and the
        // second icon starts at 100.
        x += width + 40;
    }
}

// The value kinds of objects whose relief frame has a black line of its own inside it.
bool HasInnerLine(int8_t kind) {
    constexpr int8_t kPictureKind = 6;
    return kind == -1 || kind == 0 || kind == kPictureKind;
}

// A raised or sunken frame around the field, growing `r` to its outside. A focused field draws
// its ring instead of the relief.
void FrameReliefField(Rect& r, int16_t style, int8_t kind, bool focused) {
    constexpr int8_t kPictureKind = 6;
    constexpr int8_t kTextKind = 1;
    const auto grow = [&r](int by) { r = r.Inset(-by, -by); };
    // Only the drawing is skipped for a focused field; the growth before it still happens, so the
    // rectangle comes out the same size with or without focus and DrawFieldFrame can place its
    // ring outside it.
    const auto styled = [&] {
        if (!focused) DrawRectStyle(r, style);
    };
    const bool sunken = style == look_variant::kSunken;
    // Done before any growing, so that every line around a picture follows the pulled-in edge. A
    // right edge of 100 becomes 99 and ends at 101 after the two steps of growth.
    if (kind == kPictureKind) r.right = static_cast<int16_t>(r.right - 1);
    if (HasInnerLine(kind)) {
        grow(1);
        toolbox::FrameRect(r);
        grow(1);
        styled();
    } else if (kind == kFramedValueKind) {
        toolbox::FrameRect(r);
        grow(1);
        styled();
    } else if (sunken && kind == kTextKind) {
        grow(1);
        Grey(11);
        toolbox::FrameRect(r);
        grow(1);
        DrawRectStyle(r, style);
    } else {
        // The remaining kinds get one extra pixel, on the bottom and right when sunken and on the
        // top and left when raised. A field from 10, 10 to 30, 50 grows to 8, 8 to 33, 53 when
        // sunken, and to 7, 7 to 32, 52 when raised.
        grow(2);
        if (sunken) {
            r.bottom = static_cast<int16_t>(r.bottom + 1);
            r.right = static_cast<int16_t>(r.right + 1);
        } else {
            r.top = static_cast<int16_t>(r.top - 1);
            r.left = static_cast<int16_t>(r.left - 1);
        }
        DrawRectStyle(r, style);
    }
}

// Grows the message's rectangle along with the frame and hands it back to the caller larger. The
// frame comes first and the focus ring last, because the ring is placed one pixel outside whatever
// the frame has left in the rectangle.
void DrawFieldFrame(LookMessage& message) {
    ScopedPen pen;
    SavedForeBackColours colours;
    toolbox::ResetPen();
    // The plain frames and inner lines further down set no colour of their own and take this one.
    Grey(0);
    Rect& r = message.rect;
    const auto kind = static_cast<int8_t>(message.valueKind);
    const bool focused = message.Has(look_flag::kFocused);
    switch (message.variant) {
        case look_variant::kPlain:
        case look_variant::kGrey:
        case look_variant::kDouble:
            r = r.Inset(-1, -1);
            DrawRectStyle(r, message.variant);
            break;
        case look_variant::kRaised:
        case look_variant::kSunken: FrameReliefField(r, message.variant, kind, focused); break;
        default:
            if (message.valueKind == kFramedValueKind) {
                toolbox::FrameRect(r);
                r = r.Inset(-1, -1);
            }
            break;
    }
    if (focused && (kind == -1 || kind == 0 || kind == kFramedValueKind)) {
        toolbox::SetForegroundColor(GetRoleColour(9));
        r = r.Inset(-1, -1);
        // The pen draws inward from the grown rectangle. Two pixels cover the ring outside the
        // frame and the frame's own outermost line or the place kept for it. A double frame leaves
        // a gap of just one pixel between its first and second line, so there the ring has to be
        // one pixel wide to fit.
        const int side = message.variant == look_variant::kDouble ? 1 : 2;
        toolbox::SetPenSize(side, side);
        toolbox::FrameRoundRect(r, 4, 4);
    }
}

void DrawOval(LookMessage& message) {
    ScopedPen pen;
    SavedForeBackColours colours;
    Rect& r = message.rect;
    switch (message.variant) {
        case look_variant::kPlain:
        case look_variant::kGrey: toolbox::FrameOval(r); return;
        case look_variant::kRaised:
        case look_variant::kSunken: {
            toolbox::ResetPen();
            const bool raised = message.variant == look_variant::kRaised;
            const bool automatic = message.foreColour == kAutomaticForeground;
            if (automatic) {
                Grey(raised ? 1 : 10);
            } else {
                // With a colour of its own the oval has no greys to use, so the two halves are
                // told apart by pattern: white paints in the background colour and black in the
                // foreground colour.
                toolbox::SetPenPattern(raised ? kWhitePattern : kBlackPattern);
            }
            // Arc angles run clockwise from the top, so this half goes from the lower left over
            // the top to the upper right and the next one covers the rest. Swapping the two shades
            // is all that separates raised from sunken.
            toolbox::FrameArc(r, -135, 180);
            if (automatic) {
                Grey(raised ? 10 : 1);
            } else {
                toolbox::SetPenPattern(raised ? kBlackPattern : kWhitePattern);
            }
            toolbox::FrameArc(r, 45, 180);
            return;
        }
        case look_variant::kDouble:
            toolbox::ResetPen();
            toolbox::SetPenSize(2, 2);
            Grey(3);
            toolbox::FrameOval(r.Inset(1, 1));
            Grey(1);
            toolbox::FrameOval(r);
            toolbox::SetPenSize(1, 1);
            Grey(0);
            toolbox::FrameOval(r.Inset(4, 4));
            // The innermost outline lies 4 pixels in, so 5 hands the caller the space inside it.
            // The other variants don't change the rectangle.
            r = r.Inset(5, 5);
            return;
        // Tells the caller that nothing was drawn for this variant.
        default: message.notHandled = 1; return;
    }
}

void DrawBevelButton(const LookMessage& message) {
    ScopedPen pen;
    SavedForeBackColours colours;
    toolbox::ResetPen();
    const Rect& r = message.rect;
    const Press press = PressedWhen(message.value != 0);
    if (press == Press::Pressed) {
        const Rect inner = r.Inset(1, 1);
        // Comes before the edges, which are then drawn over the first row and column of this area.
        // For a button from 10, 10 to 30, 50 the area is 12, 12 to 29, 49.
        ShiftPressed({inner.top + 1, inner.left + 1, inner.bottom, inner.right}, Press::Pressed);
    }
    DrawGreyBevelEdges(r, press);
}

}  // namespace

namespace {

// The corner sizes that cut less than themselves; the smallest also draws a pixel inside the
// rectangle's right and bottom.
struct CornerCut {
    int size;
    int cut;
    bool pullsIn;
};
// A size missing from this table is used as the cut itself, so 11 cuts 3 pixels but 10 would cut
// 10.
constexpr CornerCut kCornerCuts[] = {{4, 1, true}, {5, 1, false}, {8, 2, false}, {11, 3, false}};

}  // namespace

void CutCornerFrame(const Rect& rect, int size) {
    Rect r = rect;
    int cut = size;
    const auto* found = std::ranges::find(kCornerCuts, size, &CornerCut::size);
    if (found != std::end(kCornerCuts)) {
        cut = found->cut;
        if (found->pullsIn) {
            r.right = static_cast<int16_t>(r.right - 1);
            r.bottom = static_cast<int16_t>(r.bottom - 1);
        }
    }
    // Right and bottom lie just outside a rectangle, so the last column and row drawn are one
    // less. For 40 wide by 20 high at the origin, size 8 starts at 2, 0 and runs through 37, 0 and
    // 39, 2 down to 39, 17. The sides need more than twice the cut, or they would cross.
    const int t = r.top, l = r.left, rr = r.right - 1, b = r.bottom - 1;
    Path({{l + cut, t},
          {rr - cut, t},
          {rr, t + cut},
          {rr, b - cut},
          {rr - cut, b},
          {l + cut, b},
          {l, b - cut},
          {l, t + cut},
          {l + cut, t}});
}

// Saves and restores pen and colours itself, so a caller's foreground survives the call. The plain
// and grey variants draw in that foreground, and the plain ones in the caller's pen as well.
void DrawRectStyle(const Rect& r, int16_t variant) {
    ScopedPen pen;
    SavedForeBackColours colours;
    const int t = r.top, l = r.left, b = r.bottom, rr = r.right;
    switch (variant) {
        case look_variant::kPlain:
        case look_variant::kAlsoPlain: toolbox::FrameRect(r); break;
        case look_variant::kGrey:
            toolbox::SetPenPattern(kGrayPattern);
            toolbox::FrameRect(r);
            break;
        case look_variant::kRaised:
        case look_variant::kSunken: {
            const bool raised = variant == look_variant::kRaised;
            Grey(raised ? 1 : 6);
            // Each pair of lines stops one pixel short of the other, so the top right and bottom
            // left corner pixels are left untouched.
            DrawLine(l, t, rr - 2, t);
            DrawLine(l, t, l, b - 2);
            Grey(raised ? 6 : 1);
            DrawLine(l + 1, b - 1, rr - 1, b - 1);
            DrawLine(rr - 1, b - 1, rr - 1, t + 1);
            break;
        }
        case look_variant::kDouble:
            Grey(7);
            toolbox::FrameRect(r);
            Grey(2);
            // The second and third frames lie 2 and 3 pixels outside the rectangle, leaving the
            // ring in between open. The rectangle passed in isn't changed, so a caller has to
            // allow for that reach itself.
            toolbox::FrameRect(r.Inset(-2, -2));
            Grey(1);
            toolbox::FrameRect(r.Inset(-3, -3));
            break;
        default: break;
    }
}

// Changes the foreground without saving it, so the caller holds the guards, as DrawBevelButton
// does.
void DrawGreyBevelEdges(const Rect& r, Press press) {
    const bool pressed = press == Press::Pressed;
    const int t = r.top, l = r.left, b = r.bottom, rr = r.right;
    Grey(10);
    DrawLine(l, t, rr - 1, t);
    DrawLine(l, t, l, b - 1);
    Grey(0);
    Path({{rr - 1, t}, {rr - 1, b - 1}, {l + 1, b - 1}});
    const Rect inner = r.Inset(1, 1);
    const int it = inner.top, il = inner.left, ib = inner.bottom, ir = inner.right;
    Grey(pressed ? 11 : 1);
    DrawLine(il, it, ir - 2, it);
    DrawLine(il, it, il, ib - 2);
    Grey(pressed ? 3 : 7);
    // Pressed, the second inner line joins the first along the top and left, and the inner lower
    // right edge isn't drawn. Released, it goes to the lower right as the shadow.
    if (pressed) {
        DrawLine(il + 1, it + 1, ir - 2, it + 1);
        DrawLine(il + 1, it + 1, il + 1, ib - 2);
    } else {
        Path({{il + 1, ib - 1}, {ir - 1, ib - 1}, {ir - 1, it + 1}});
    }
}

void DrawGreyPushButton(const LookMessage& message, bool pressed) {
    ScopedPen pen;
    SavedForeBackColours colours;
    const RGBColor callerColour = toolbox::GetForegroundColor();
    toolbox::ResetPen();
    const Rect& r = message.rect;
    const bool enabled = message.IsEnabled();
    if (message.Has(look_flag::kDefault)) DrawDefaultRing(r.Inset(-3, -3), enabled);
    Grey(enabled ? 0 : 8);
    CutCornerFrame(r, 8);

    const RGBColor body = GetGreyLevel(pressed ? 10 : 3);
    toolbox::SetBackgroundColor(body);
    toolbox::EraseRect(r.Inset(2, 2));
    toolbox::SetForegroundColor(body);
    const Rect inner = r.Inset(1, 1);
    const int t = inner.top, l = inner.left, b = inner.bottom, rr = inner.right;
    // The body's outermost ring is drawn as four lines without its corner pixels, because the
    // outline's diagonals pass through them; erasing the whole inner rectangle would break the cut
    // corners already drawn.
    DrawLine(l, t + 1, l, b - 2);
    DrawLine(l + 1, t, rr - 2, t);
    DrawLine(rr - 1, t + 1, rr - 1, b - 2);
    DrawLine(l + 1, b - 1, rr - 2, b - 1);

    const PStringView title = message.Title();
    const FontInfo font = toolbox::GetFontInfo();
    const int width = toolbox::StringWidth(title);
    if (pressed) {
        toolbox::SetForegroundColor(GetGreyLevel(1));
    } else if (!enabled) {
        toolbox::SetForegroundColor(GetGreyLevel(7));
    } else {
        toolbox::SetForegroundColor(callerColour);
    }
    {
        // A title that nearly fills the button is clipped to 4 pixels inside it: at 80 wide, from
        // a title width of 76. The clip ends with this block, so the bevel afterwards is drawn in
        // full.
        const bool tight = width >= r.Width() - 4 || font.LineHeight() > r.Height() - 4;
        ScopedClip clip(tight ? Region(r.Inset(4, 4)) : kEverywhere);
        ScopedTextState text;
        toolbox::SetTextMode(TransferMode::SourceOr);
        // Centres the whole line of text, then drops to its baseline. With top 10, height 20,
        // ascent 12 and line height 16, the baseline is 10 + 12 + 2 = 24.
        toolbox::MoveTo(r.left + (r.Width() - width) / 2,
                        r.top + font.ascent + (r.Height() - font.LineHeight()) / 2);
        toolbox::DrawString(title);
    }
    if (enabled) DrawButtonBevel(r, pressed);
}

// The pop-up's title, cut to what is left of the arrow's part.
void DrawGreyPopUpTitle(const LookMessage& message) {
    const Rect& r = message.rect;
    const FontInfo font = toolbox::GetFontInfo();
    // Leaves 4 pixels before the title and 25 after it, which covers the 20 of the arrows' part
    // and a gap. A menu 100 wide gives the text 71.
    const PString255 text = FitWithEllipsis(message.Title(), r.right - 25 - (r.left + 4));
    ScopedTextState state;
    toolbox::SetTextMode(TransferMode::SourceOr);
    Grey(message.IsEnabled() ? 0 : 7);
    toolbox::MoveTo(r.left + 4, r.top + (r.Height() - font.LineHeight()) / 2 + font.ascent);
    toolbox::DrawString(text);
}

// The arrows' part at the right: a raised button when enabled and wide enough, a line when
// disabled, then the two arrows, up and down.
void DrawGreyPopUpArrows(const LookMessage& message) {
    const Rect& r = message.rect;
    const int t = r.top, b = r.bottom, rr = r.right;
    const bool enabled = message.IsEnabled();
    // The arrows' part is a fixed width; a menu too narrow for its button and the gap before it
    // shows the arrows alone.
    constexpr int kArrowsWidth = 20;
    constexpr int kArrowsGap = 3;
    // Below 20 pixels the part shrinks to leave 3 at the left: a menu 15 wide gets 12. From 20 to
    // 23 it has its full width but still no raised button, because that needs the gap as well.
    int w = r.Width() < kArrowsWidth ? r.Width() - kArrowsGap : kArrowsWidth;
    int x = rr - w;
    if (!enabled) {
        w = kArrowsWidth;
        x = rr - kArrowsWidth;
        Grey(6);
        DrawLine(x, t + 2, x, b - 2);
    } else if (r.Width() > kArrowsWidth + kArrowsGap) {
        Grey(6);
        DrawLine(x - 2, t + 2, x - 2, b - 2);
        Grey(2);
        DrawPoint(x - 2, t + 1);
        Grey(3);
        DrawLine(x - 1, t + 1, x + w - 3, t + 1);
        Grey(1);
        DrawLine(x, t + 2, x + w - 4, t + 2);
        DrawLine(x, t + 2, x, b - 4);
        Grey(6);
        DrawLine(x + w - 3, t + 3, x + w - 3, b - 4);
        DrawLine(x + w - 4, b - 3, x + 1, b - 3);
    }
    const int cx = x + (rr - x) / 2 - 5;
    const int cy = t + r.Height() / 2 + 1;
    Grey(enabled ? 0 : 7);
    // Each step narrows both triangles by one pixel per side, giving rows of 7, 5, 3 and 1. With
    // the middle row at 10, the lower arrow fills rows 11 to 14 pointing down and the upper one
    // rows 8 to 5 pointing up.
    for (int i = 0; i < 4; ++i) {
        DrawLine(cx + i, cy + i, cx + 6 - i, cy + i);
        DrawLine(cx + i, cy - 3 - i, cx + 6 - i, cy - 3 - i);
    }
}

void DrawGreyPopUpList(const LookMessage& message) {
    constexpr int kLeastWidthForTitle = 26;
    ScopedPen pen;
    SavedForeBackColours colours;
    toolbox::ResetPen();
    const Rect& r = message.rect;
    const int t = r.top, l = r.left, b = r.bottom, rr = r.right;
    const bool enabled = message.IsEnabled();
    Grey(3);
    // Painted before the outline, since this fill also covers the pixels where the cut corners'
    // diagonals run.
    toolbox::PaintRect(r.Inset(1, 1));
    Grey(enabled ? 0 : 8);
    CutCornerFrame(r, 8);
    if (enabled) {
        Grey(1);
        DrawLine(l + 2, t + 1, rr - 3, t + 1);
        DrawLine(l + 2, t + 2, l + 2, b - 3);
        Grey(7);
        DrawLine(l + 2, b - 2, rr - 3, b - 2);
        DrawPoint(rr - 3, b - 3);
        DrawLine(rr - 2, b - 3, rr - 2, t + 3);
    }
    if (r.Width() >= kLeastWidthForTitle) DrawGreyPopUpTitle(message);
    DrawGreyPopUpArrows(message);
}

void DrawCheckIcon(const Rect& box, int id) {
    // Each icon is loaded on first use and owned by this map until the program ends. A failed load
    // is stored as well, so a missing icon is asked for once and afterwards draws nothing.
    static std::map<int, std::unique_ptr<ColorIcon, void (*)(ColorIcon*)>> icons;
    auto found = icons.find(id);
    if (found == icons.end()) {
        found = icons
                    .emplace(id, std::unique_ptr<ColorIcon, void (*)(ColorIcon*)>(
                                     toolbox::GetColorIcon(id), toolbox::DisposeColorIcon))
                    .first;
    }
    if (!found->second) return;
    ScopedColors colours(GetGreyLevel(0), GetGreyLevel(1));
    const int top = box.top + box.Height() / 2 - 6;
    toolbox::PlotColorIcon({top, box.left, top + 12, box.left + 12}, found->second.get());
}

// Draws the mark without its title, in a state chosen by the caller. This is how the pressed icons
// are reached, as DrawCheckPart uses only released and disabled.
void DrawGreyCheckMark(const LookMessage& message, IconState state) {
    const Rect& r = message.rect;
    DrawCheckIcon(
        {r.top + r.Height() / 2 - 6, r.left, r.top + r.Height() / 2 + 6, r.left + 12},
        ItemIcon(message.Part(), message.value, message.Has(look_flag::kMixedState), state));
}

// Sends a message to the drawer for its part; a part without a case draws nothing. Some drawers
// change the message's rectangle on purpose, so the caller should read it again afterwards.
void DrawGreyPart(LookMessage& message) {
    switch (message.Part()) {
        case LookPart::Background: {
            SavedForeBackColours colours;
            toolbox::SetBackgroundColor(GetGreyLevel(3));
            toolbox::EraseRect(message.rect);
            break;
        }
        case LookPart::Line: DrawLineVariant(message); break;
        case LookPart::Rectangle: DrawRectangle(message); break;
        case LookPart::GroupBox: DrawGroupBox(message); break;
        // Draws the button released whatever the message's value; the pressed look comes from
        // calling DrawGreyPushButton directly.
        case LookPart::PushButton: DrawGreyPushButton(message, false); break;
        case LookPart::RadioButton:
        case LookPart::CheckBox: DrawCheckPart(message); break;
        case LookPart::RadioPair: DrawRadioPairPart(message); break;
        case LookPart::FieldFrame: DrawFieldFrame(message); break;
        case LookPart::Oval: DrawOval(message); break;
        case LookPart::RoundedRectangle:
            DrawClassicRoundedRectangle(message, kGreyLookIndex);
            break;
        case LookPart::Thermometer: DrawThermometer(message, kGreyLookIndex); break;
        case LookPart::Ruler: DrawRuler(message, kGreyLookIndex); break;
        case LookPart::Dial: DrawDial(message, kGreyLookIndex); break;
        case LookPart::PopUpList: DrawGreyPopUpList(message); break;
        case LookPart::BevelButton: DrawBevelButton(message); break;
        case LookPart::CellGrid: DrawCellGrid(message, kGreyLookIndex); break;
        case LookPart::OrientedLine: {
            // The rectangle and variant are swapped only for the drawing and then put back, so the
            // caller doesn't see the converted line.
            const LookMessage saved = message;
            if (message.variant == 0) message.variant = look_variant::kPlain;
            message.rect = OrientLine(message.rect, message.variant);
            DrawLineVariant(message);
            message.rect = saved.rect;
            message.variant = saved.variant;
            break;
        }
    }
}

}  // namespace kz::looks
