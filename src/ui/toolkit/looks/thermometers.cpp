// Thermometers: blocks up to the value in looks 2 and 3, patterns in look 1, a shaded strip in
// look 4.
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
namespace {

// Look 1: a framed bar, in the automatic colours patterned up to the value and white after it,
// else patterned over a grey ground with ticks.
void DrawFlatThermometer(const LookMessage& message, const ScaleGeometry& scale) {
    const InterfaceColourSet& c = InterfaceColours;
    Rect bar = scale.bar;
    // The order matters: the ground would cover the frame and the ticks if it came later, and the
    // pattern up to the value is laid over the ticks.
    if (!IsAutomatic(message)) toolbox::FillRect(bar, kLightGrayPattern);
    toolbox::FrameRect(bar);
    // Leaves out the frame's line, so that neither part of the bar paints over it.
    bar = bar.Inset(1, 1);
    if (!IsAutomatic(message)) DrawInwardTicks(scale, bar);
    const Rect filled = scale.FilledPart(bar, scale.value);
    const Rect rest = scale.EmptyPart(bar, scale.value);
    ScopedColors colours;
    if (IsAutomatic(message)) {
        // A pattern paints its set pixels in the foreground colour and the others in the
        // background colour. The part up to the value is light blue on dark blue; for the rest
        // only the background changes, so the same light blue pattern lies on white.
        Fore(kLightBlue);
        toolbox::SetBackgroundColor(kDarkBlue);
        toolbox::SetPenPattern(kGrayPattern);
        toolbox::SetPenMode(TransferMode::PatternCopy);
        if (!filled.IsEmpty()) toolbox::PaintRect(filled);
        toolbox::SetBackgroundColor(c.White);
        if (!rest.IsEmpty()) toolbox::PaintRect(rest);
        // The labels are drawn afterwards with the same pen and do not set a pattern themselves,
        // so the grey one must not stay.
        toolbox::ResetPen();
    } else if (!filled.IsEmpty()) {
        toolbox::SetPenPattern(kDarkGrayPattern);
        toolbox::PaintRect(filled);
        toolbox::ResetPen();
    }
}

// Look 3's sunken well: shadow and dark lines above and left, light ones below and right.
void DrawSunkenWell(const Rect& bar) {
    const InterfaceColourSet& c = InterfaceColours;
    toolbox::SetBackgroundColor(c.ButtonFace);
    toolbox::EraseRect(bar);
    // The right and bottom edges are exclusive, hence the - 1 for the outer ring and - 2 for the
    // inner one. The lower and right lines come after the upper and left ones in each ring and so
    // take the two corners they share.
    const int t = bar.top, l = bar.left, b = bar.bottom, r = bar.right;
    Fore(c.ButtonShadow);
    DrawLine(l, b - 1, l, t);
    DrawLine(l, t, r - 1, t);
    Fore(c.ButtonText);
    DrawLine(l + 1, b - 2, l + 1, t + 1);
    DrawLine(l + 1, t + 1, r - 2, t + 1);
    Fore(c.HighlightText);
    DrawLine(l, b - 1, r - 1, b - 1);
    DrawLine(r - 1, b - 1, r - 1, t);
    Fore(AverageColour(c.HighlightText, c.ButtonFace));
    DrawLine(l + 1, b - 2, r - 2, b - 2);
    DrawLine(r - 2, b - 2, r - 2, t + 1);
}

// Looks 2 and 3: blocks of six pixels every nine, from the low end up to the value.
void DrawThermometerBlocks(const ScaleGeometry& scale, double value) {
    constexpr int kBlockPitch = 9;
    constexpr int kBlockLength = 6;
    // A value at the minimum shows no block. The test also protects the division below: once past
    // it the maximum is above the minimum, even for a format whose range has no width or runs
    // backwards.
    if (value <= scale.minimum || value > scale.maximum) return;
    const int length = scale.Length(scale.bar) - 2;
    // The 2 taken off the length is added again, so the count is the value's share of the full bar
    // divided by the pitch, rounded down. For 50 in 0 to 100 on a bar of 200 pixels that is 100 /
    // 9, or 11 blocks; for 4 it is 8 / 9, and none is drawn.
    const int blocks = static_cast<int>((value - scale.minimum) * (length + 2) / kBlockPitch /
                                        (scale.maximum - scale.minimum));
    // The limit lies 2 pixels inside the bar at the high end, clear of the edge lines.
    const int end = scale.horizontal ? scale.bar.right - 2 : scale.bar.top + 2;
    for (int k = 0; k < blocks; ++k) {
        if (scale.horizontal) {
            const int left = scale.bar.left + 3 + kBlockPitch * k;
            // The last block may be cut short. On a bar of 99 pixels at the maximum there are 11
            // blocks; the last runs from 93 and would end at 99, but stops at 97.
            const int right = std::min(left + kBlockLength, end);
            if (left >= right) break;
            toolbox::PaintRect({scale.bar.top + 2 + 1, left, scale.bar.bottom - 2 - 1, right});
        } else {
            // Vertical blocks are counted from the bottom upwards, so here the top is the side
            // that is cut.
            const int bottom = scale.bar.bottom - 3 - kBlockPitch * k;
            const int top = std::max(bottom - kBlockLength, end);
            if (top >= bottom) break;
            toolbox::PaintRect({top, scale.bar.left + 3, bottom, scale.bar.right - 3});
        }
    }
}

// Look 4's bar is 14 pixels across, moved off the labels' side.
Rect GreyThermometerBar(const ScaleGeometry& scale) {
    constexpr int kBarWidth = 14;
    const bool shown = (scale.options & (scale_option::kNumbers | scale_option::kMarks)) != 0;
    const bool before = (scale.options & scale_option::kLabelsBefore) != 0;
    // Labels before the bar need the larger offset, as look 4's marks are drawn from the edge of
    // scale.bar inwards. With labels after it, an offset of 3 ends the bar at 17, just ahead of
    // the marks at 18. Only the position across the bar changes; its length stays that of
    // scale.bar.
    const int offset = shown ? (before ? 8 : 3) : 1;
    Rect bar = scale.bar;
    if (scale.horizontal) {
        bar.top = static_cast<int16_t>(scale.bar.top + offset);
        bar.bottom = static_cast<int16_t>(bar.top + kBarWidth);
    } else {
        bar.left = static_cast<int16_t>(scale.bar.left + offset);
        bar.right = static_cast<int16_t>(bar.left + kBarWidth);
    }
    return bar;
}

void DrawDisabledGreyThermometer(const LookMessage& message, const ScaleGeometry& scale,
                                 const Rect& bar) {
    Grey(1);
    toolbox::FrameRect(bar);
    Grey(11);
    toolbox::FrameRect(bar.Inset(1, 1));
    Grey(4);
    toolbox::PaintRect(bar.Inset(2, 2));
    // Uses the same inside as the enabled bar, 2 pixels in from the edge, so the value does not
    // move when the scale is disabled. The ground is painted first and the filled part goes over
    // it.
    const Rect filled = scale.FilledPart(bar.Inset(2, 2), scale.value);
    if (filled.IsEmpty()) return;
    Grey(11);
    toolbox::FrameRect(filled);
    Fore(ScaleRole(message, 6, 6));
    toolbox::PaintRect(filled.Inset(1, 1));
}

// The sunken frame of look 4's bar, with a black line inside it.
void DrawGreyBarFrame(const Rect& bar) {
    const int t = bar.top, l = bar.left, b = bar.bottom, r = bar.right;
    Grey(6);
    DrawLine(l, b - 1, l, t);
    DrawLine(l, t, r - 1, t);
    Grey(1);
    DrawLine(l, b - 1, r - 1, b - 1);
    DrawLine(r - 1, b - 1, r - 1, t);
    Grey(0);
    // This ring and the one around it make the 2 pixels that the parts of the strip leave free.
    toolbox::FrameRect(bar.Inset(1, 1));
}

// The part beyond the value: grey, shaded as a groove along the bar.
void DrawGreyEmptyPart(const Rect& empty, bool horizontal) {
    if (empty.IsEmpty()) return;
    // The ground goes first, since the lines are drawn on top of it.
    Grey(5);
    toolbox::PaintRect(empty);
    Grey(3);
    if (horizontal) {
        DrawLine(empty.left, empty.bottom - 1, empty.right - 1, empty.bottom - 1);
        DrawLine(empty.right - 1, empty.top, empty.right - 1, empty.bottom - 1);
        Grey(7);
        DrawLine(empty.left + 1, empty.top, empty.right - 1, empty.top);
        DrawLine(empty.left + 1, empty.top, empty.left + 1, empty.bottom - 1);
        // The line at the end next to the value is drawn last and takes the corner it shares with
        // the grey 3 line. In a vertical bar that end is the bottom, so the lines are turned to
        // match.
        Grey(11);
        DrawLine(empty.left, empty.top, empty.left, empty.bottom - 1);
    } else {
        DrawLine(empty.left, empty.top, empty.right - 1, empty.top);
        DrawLine(empty.right - 1, empty.top, empty.right - 1, empty.bottom - 1);
        Grey(7);
        DrawLine(empty.left, empty.top, empty.left, empty.bottom - 2);
        DrawLine(empty.left, empty.bottom - 2, empty.right - 1, empty.bottom - 2);
        Grey(11);
        DrawLine(empty.left, empty.bottom - 1, empty.right - 1, empty.bottom - 1);
    }
}

// The strip up to the value, row by row across the bar: light at the top, the deepest tone at
// the bottom.
void DrawGreyFilledStrip(const LookMessage& message, const Rect& filled, bool horizontal) {
    // The two tables are read with the same index and must stay equally long: the role serves an
    // accent colour, the level a literal one. They differ in one place, 7 against 8. The orders
    // below hold indexes into them, not roles or levels.
    constexpr int kRoles[] = {1, 6, 0, 3, 5, 7, 9, 11, 4, 2, 13};
    constexpr int kLevels[] = {1, 6, 0, 3, 5, 8, 9, 11, 4, 2, 13};
    constexpr int kRowOrder[] = {3, 1, 4, 5, 6, 7, 8, 9, 10};
    constexpr int kShortOrder[] = {3, 4, 5, 6, 7};
    constexpr int kShortStrip = 5;
    // An empty part has no rows to draw, and its thickness could be the zero that the row
    // calculation divides by.
    if (filled.IsEmpty()) return;
    const int thickness = horizontal ? filled.Height() : filled.Width();
    const std::span<const int> order = thickness <= kShortStrip ? std::span<const int>(kShortOrder)
                                                                : std::span<const int>(kRowOrder);
    for (int row = 0; row < thickness; ++row) {
        // Spreads the tones over the rows, however many there are; the index stays below the size
        // because the row is below the thickness. The usual strip is 10 pixels thick with 9 tones:
        // rows 0 and 1 both take the first, row 2 the second and row 9 the last.
        const int entry = order[static_cast<size_t>(row * std::ssize(order) / thickness)];
        Fore(ScaleRole(message, kRoles[entry], kLevels[entry]));
        if (horizontal) {
            DrawLine(filled.left, filled.top + row, filled.right - 1, filled.top + row);
        } else {
            DrawLine(filled.left + row, filled.top, filled.left + row, filled.bottom - 1);
        }
    }
}

}  // namespace

void DrawClassicThermometer(LookMessage& message, int lookIndex, const ScaleGeometry& scale) {
    toolbox::ResetPen();
    if (lookIndex == kFlatLookIndex) {
        DrawFlatThermometer(message, scale);
        return;
    }
    // Without a value the bar shows the middle of its range.
    double value = scale.value;
    // ScaleGeometry sets a missing value to the minimum, which would show no blocks at all. A
    // range of 0 to 80 is drawn up to 40 instead. The flat look has returned by now and keeps the
    // minimum.
    if ((message.flags & look_flag::kRangeGiven) == 0) {
        value = scale.minimum + (scale.maximum - scale.minimum) / 2;
    }
    if (lookIndex == kRoundedLookIndex) {
        toolbox::EraseRect(scale.bar);
        toolbox::FrameRect(scale.bar);
        if (IsAutomatic(message)) Fore(InterfaceColours.SelectionColour);
    } else {
        DrawSunkenWell(scale.bar);
        // Has to follow the well, which leaves its own colours set. The fill colour then replaces
        // the message's foreground, as the blocks are painted in the foreground colour.
        ApplyMessageColours(message, lookIndex);
        Fore(ScaleFillColour(message));
    }
    DrawThermometerBlocks(scale, value);
}

void DrawGreyThermometer(const LookMessage& message, const ScaleGeometry& scale) {
    const Rect bar = GreyThermometerBar(scale);
    if (!message.IsEnabled()) {
        DrawDisabledGreyThermometer(message, scale, bar);
        return;
    }
    DrawGreyBarFrame(bar);
    // The empty and the filled part are both cut from this rectangle at the same value, so
    // together they cover it exactly.
    const Rect inside = bar.Inset(2, 2);
    DrawGreyEmptyPart(scale.EmptyPart(inside, scale.value), scale.horizontal);
    DrawGreyFilledStrip(message, scale.FilledPart(inside, scale.value), scale.horizontal);
}

}  // namespace kz::looks::scale_parts
