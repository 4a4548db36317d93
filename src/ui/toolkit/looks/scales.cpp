// Thermometers, rulers and dials in every look: their geometry, the steps of their scale with
// marks and numbers, and the order in which a scale is drawn. Each kind draws in a file of its
// own; cell grids too. They show a number: the value of a scale limited to its range.
#include <cmath>

#include "forms/scale_format.h"
#include "language/formats/number_formats.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "ui/toolkit/drawing/emboss.h"
#include "ui/toolkit/looks/grey_look.h"
#include "ui/toolkit/looks/look_colours.h"
#include "ui/toolkit/looks/look_parts.h"
#include "ui/toolkit/looks/scale_geometry.h"
#include "ui/toolkit/looks/scale_parts.h"

namespace kz::looks::scale_parts {

void Fore(const RGBColor& colour) {
    toolbox::SetForegroundColor(colour);
}
void Grey(int level) {
    toolbox::SetForegroundColor(GetGreyLevel(level));
}

RGBColor ScaleFillColour(const LookMessage& message) {
    if (message.backColour >= 0) return LiteralColour(message.backColour);
    return LookObjectColour(1, 30);
}

// Role and level are alternatives: an accent code in the background field picks the role and
// ignores the level, and any other value is read as a literal colour and shaded at the level.
// Callers therefore pass both, such as role 6 with level 6.
RGBColor ScaleRole(const LookMessage& message, int role, int level) {
    if (IsAccentColourCode(message.backColour)) return GetRoleColour(role);
    return ShadeAtGreyLevel(level, LiteralColour(message.backColour));
}

bool IsAutomatic(const LookMessage& message) {
    return message.foreColour == kAutomaticForeground;
}

void ApplyMessageColours(const LookMessage& message, int lookIndex) {
    ApplyLookColours(message, lookIndex);
}

// The ticks lie along the given area, but whether they are drawn at all is judged on the scale's
// own bar. A rectangle's bottom and right lie one pixel past its last one, so the far ticks end at
// bottom - 1 or right - 1.
void DrawInwardTicks(const ScaleGeometry& scale, const Rect& area) {
    if (!scale.StepIsUsable()) return;
    for (const int at : scale.StepPositions(area)) {
        if (scale.horizontal) {
            DrawLine(at, area.top, at, area.top + 2);
            DrawLine(at, area.bottom - 3, at, area.bottom - 1);
        } else {
            DrawLine(area.left, at, area.left + 2, at);
            DrawLine(area.right - 3, at, area.right - 1, at);
        }
    }
}

namespace {

// Look 4's mark: a line five pixels long, black between a dark and a light one when enabled.
void DrawGreyMark(const LookMessage& message, const ScaleGeometry& scale, int at, bool before) {
    constexpr int kMarkLength = 5;
    constexpr int kMarksBelow = 18;  // from the bar's edge to marks after it
    // Both starts are measured from the same edge, since look 4's thermometer has a fixed
    // thickness. With labels after it the thermometer covers 3 to 17 from that edge and the mark
    // starts at 18; with labels before it the mark starts at 0 and the thermometer at 8. A change
    // here must go with one in GreyThermometerBar.
    const int start = scale.horizontal ? (before ? scale.bar.top : scale.bar.top + kMarksBelow)
                                       : (before ? scale.bar.left : scale.bar.left + kMarksBelow);
    const int stop = start + kMarkLength;
    const auto line = [&](int offset) {
        if (scale.horizontal) {
            DrawLine(at + offset, start, at + offset, stop);
        } else {
            DrawLine(start, at + offset, stop, at + offset);
        }
    };
    if (!message.IsEnabled()) {
        Grey(9);
        line(0);
        return;
    }
    Grey(1);
    line(-1);
    Grey(7);
    line(1);
    Grey(0);
    line(0);
}

// Looks 1 to 3: a mark of four pixels outside the bar, on the labels' side.
void DrawClassicMark(const ScaleGeometry& scale, int at, bool before, RGBColor colour) {
    Fore(colour);
    if (scale.horizontal) {
        // The mark touches the bar without covering it: before the bar it takes the four pixels up
        // to top - 1, after it the four from bottom on. That is the room the constructor took off
        // the rectangle for the labels.
        const int v = before ? scale.bar.top - 4 : scale.bar.bottom;
        DrawLine(at, v, at, v + 3);
    } else {
        const int h = before ? scale.bar.left - 4 : scale.bar.right;
        DrawLine(h, at, h + 3, at);
    }
}

// The number of a step, centred on its mark beside the bar.
void DrawStepNumber(const ScaleGeometry& scale, int at, double value, bool before,
                    const FontInfo& font) {
    const std::string text = FormatNumber(value, scale.numberFormat.View());
    const int width = toolbox::TextWidth(text);
    if (scale.horizontal) {
        // The text is placed by its baseline. Before the bar the descent is subtracted so that the
        // letters' tails stay off the mark; after it the ascent is added so that their tops start
        // below the mark. With a bar top of 100 and a descent of 3 the baseline is 92.
        const int v =
            before ? scale.bar.top - 5 - font.descent : scale.bar.bottom + 4 + font.ascent;
        toolbox::MoveTo(at - width / 2, v);
    } else {
        // Numbers before a vertical bar end 5 pixels from it, so they line up on the right; those
        // after it start 5 pixels from it. Half the ascent below the mark centres digits, which
        // have no tails.
        const int h = before ? scale.bar.left - 5 - width : scale.bar.right + 5;
        toolbox::MoveTo(h, at + font.ascent / 2);
    }
    toolbox::DrawText(text);
}

}  // namespace

void DrawLabels(const LookMessage& message, const ScaleGeometry& scale, int lookIndex) {
    const bool numbers = (scale.options & scale_option::kNumbers) != 0;
    const bool marks = (scale.options & scale_option::kMarks) != 0;
    if ((!numbers && !marks) || !scale.StepIsUsable()) return;
    const bool before = (scale.options & scale_option::kLabelsBefore) != 0;
    const bool grey = lookIndex == kGreyLookIndex;
    const FontInfo font = toolbox::GetFontInfo();
    ScopedColors colours;
    ApplyMessageColours(message, lookIndex);
    // Kept because the marks change the foreground: look 4's end in black or grey. It has to be
    // read after the message's colours are applied, and is set again before each number.
    const RGBColor labelColour = toolbox::GetForegroundColor();
    // Look 4 keeps its marks off the ends, where the thumb or the bar's frame is.
    const int endInset = message.Part() == LookPart::Ruler ? 8 : 2;
    // Only the ends along the scale move in. For a thermometer the 2 pixels equal the frame around
    // its strip, so a mark stands where the strip would end at that value.
    const Rect along =
        grey ? (scale.horizontal ? scale.bar.Inset(endInset, 0) : scale.bar.Inset(0, endInset))
             : scale.bar;
    const std::vector<int> positions = scale.StepPositions(along);
    for (size_t k = 0; k < positions.size(); ++k) {
        const int at = positions[k];
        if (marks && grey) DrawGreyMark(message, scale, at, before);
        if (marks && !grey) DrawClassicMark(scale, at, before, labelColour);
        if (!numbers) continue;
        Fore(labelColour);
        // Position k belongs to step k, counted from the minimum, so the number follows from the
        // index. With a minimum of 10 and a step of 5, the third position is labelled 20.
        const double value = scale.minimum + static_cast<double>(k) * scale.step;
        DrawStepNumber(scale, at, value, before, font);
    }
}

}  // namespace kz::looks::scale_parts

namespace kz::looks {

ScaleGeometry::ScaleGeometry(const LookMessage& message) {
    rect = message.rect;
    flags = message.flags;
    ScaleFormat format;
    // A nonzero result field is a reference to a format that has been parsed already, which saves
    // reading the title. If it leads to no object, the format keeps its defaults; the title is not
    // tried then.
    if (message.result != 0) {
        const ScaleFormat* parsed = Ref32<const ScaleFormat>::FromValue(message.result).Get();
        if (parsed != nullptr) format = *parsed;
    } else {
        format = ParseScaleFormat(message.Title());
    }
    minimum = format.minimum;
    maximum = format.maximum;
    step = format.step;
    options = format.options;
    numberFormat = format.numberFormat;
    // A square rectangle counts as vertical.
    horizontal = rect.Height() < rect.Width();
    value = (flags & look_flag::kRangeGiven) != 0 ? message.scaleValue : minimum;
    // std::clamp needs its lower bound first, and a format may give a maximum below its minimum. A
    // range from 10 to 0 limits the value to 0 to 10 here, although Fraction then answers 0 for
    // it.
    value = std::clamp(value, std::min(minimum, maximum), std::max(minimum, maximum));
    bar = rect;
    // The label room depends on the options and on the width of the maximum as formatted, so this
    // comes after those fields are set. A dial has no labels beside it and keeps the whole
    // rectangle.
    if (message.Part() != LookPart::Dial) {
        const std::string sample = FormatNumber(maximum, numberFormat.View());
        ScaleLabelInset(bar, options, PString31(sample));
    }
}

int ScaleGeometry::Length(const Rect& area) const {
    return horizontal ? area.Width() : area.Height();
}

double ScaleGeometry::Fraction(double at) const {
    const double range = maximum - minimum;
    if (range <= 0) return 0;
    return std::clamp((at - minimum) / range, 0.0, 1.0);
}

// Fractions of a pixel are dropped. In a range of 0 to 200, the value 25 is 0.125 of it; over 100
// pixels that gives an offset of 12, to the right of the left edge or up from the bottom.
int ScaleGeometry::PositionOf(const Rect& area, double at) const {
    const int offset = static_cast<int>(Fraction(at) * Length(area));
    return horizontal ? area.left + offset : area.bottom - offset;
}

Rect ScaleGeometry::FilledPart(const Rect& area, double at) const {
    const int end = PositionOf(area, at);
    if (horizontal) return Rect{area.top, area.left, area.bottom, end}.Intersection(area);
    return Rect{end, area.left, area.bottom, area.right}.Intersection(area);
}

// It starts at the very position where FilledPart ends, so the two meet without a gap or an
// overlap. At either end of the range one of them has no width, which the drawing code tests for.
Rect ScaleGeometry::EmptyPart(const Rect& area, double at) const {
    const int end = PositionOf(area, at);
    if (horizontal) return Rect{area.top, end, area.bottom, area.right}.Intersection(area);
    return Rect{area.top, area.left, end, area.right}.Intersection(area);
}

bool ScaleGeometry::StepIsUsable() const {
    const double range = maximum - minimum;
    // The zero test must come before the division. A negative step gives a negative count and
    // fails the next test, so the loop in StepPositions can rely on a step above zero and a
    // limited count.
    if (step == 0 || range <= 0) return false;
    const double steps = range / step;
    // Steps are drawn only when there are not too many and each has room.
    constexpr double kMostSteps = 30000;
    constexpr double kLeastStepPixels = 5;
    if (steps < 1 || steps > kMostSteps) return false;
    // For 0 to 100 by 10 on a bar of 200 pixels there are 10 steps of 20 pixels, which passes; on
    // a bar of 40 pixels they would have 4 each, and no step is drawn.
    const double pixels = Length(bar) / steps;
    return pixels >= kLeastStepPixels && pixels <= kMostSteps;
}

std::vector<int> ScaleGeometry::StepPositions(const Rect& area) const {
    std::vector<int> positions;
    if (!StepIsUsable()) return positions;
    // The small allowance keeps the last step when repeated adding overshoots: 0.1 added three
    // times is slightly more than 0.3. PositionOf limits the excess to the end of the area. A
    // range of 0 to 100 by 30 ends at 90, with no position for the maximum.
    for (double at = minimum; at <= maximum + step / 1e6; at += step) {
        positions.push_back(PositionOf(area, at));
    }
    return positions;
}

namespace {

enum class Labels : bool { None, Beside };

// Each scale kind draws in look 4 by its own rules and in looks 1-3 by theirs; looks 1-3 emboss
// a disabled scale afterwards, while look 4 has disabled colours of its own.
template <typename GreyDrawer, typename ClassicDrawer>
void DrawScalePart(LookMessage& message, int lookIndex, Labels labels, GreyDrawer drawGrey,
                   ClassicDrawer drawClassic) {
    ScopedPen pen;
    SavedForeBackColours colours;
    // One geometry serves both the bar and its labels, so they agree on the range and on the bar's
    // place.
    const ScaleGeometry scale(message);
    if (lookIndex == kGreyLookIndex) {
        drawGrey(message, scale);
    } else {
        drawClassic(message, lookIndex, scale);
    }
    if (labels == Labels::Beside) scale_parts::DrawLabels(message, scale, lookIndex);
    // Comes last because it covers the whole rectangle, labels included.
    if (!message.IsEnabled() && lookIndex != kGreyLookIndex) EmbossRect(message.rect);
}

}  // namespace

void DrawThermometer(LookMessage& message, int lookIndex) {
    DrawScalePart(message, lookIndex, Labels::Beside, scale_parts::DrawGreyThermometer,
                  scale_parts::DrawClassicThermometer);
}

void DrawRuler(LookMessage& message, int lookIndex) {
    DrawScalePart(message, lookIndex, Labels::Beside, scale_parts::DrawGreyRuler,
                  [](const LookMessage&, int index, const ScaleGeometry& scale) {
                      scale_parts::DrawClassicRuler(index, scale);
                  });
}

void DrawDial(LookMessage& message, int lookIndex) {
    DrawScalePart(message, lookIndex, Labels::None, scale_parts::DrawGreyDial,
                  scale_parts::DrawClassicDial);
}

}  // namespace kz::looks
