// Thermometers, rulers, dials and cell grids in every look. They show a number: the value of a
// scale limited to its range, or the selected cell of a grid.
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

namespace kz::looks {
namespace {

constexpr RGBColor kLightBlue{0xC0C0, 0xCACA, 0xFFFF};
constexpr RGBColor kDarkBlue{0x0000, 0x1B1B, 0xB0B0};
constexpr double kRadiansPerDegree = 0.01745327777777778;

void Fore(const RGBColor& colour) {
    TbRGBForeColor(colour);
}
void Grey(int level) {
    TbRGBForeColor(GetGreyLevel(level));
}

// The fill of looks 3's scales: a literal background, or the class library's scale colour.
RGBColor ScaleFillColour(const LookMessage& message) {
    if (message.backColour >= 0) return LiteralColour(message.backColour);
    return LookObjectColour(1, 30);
}

// Role n of look 4, or with a colour of the caller's the shade of it at level n.
RGBColor ScaleRole(const LookMessage& message, int role, int level) {
    if (message.backColour >= -4 && message.backColour <= -1) return GetRoleColour(role);
    return ShadeAtGreyLevel(level, LiteralColour(message.backColour));
}

bool IsAutomatic(const LookMessage& message) {
    return message.foreColour == kAutomaticForeground;
}

void ApplyMessageColours(const LookMessage& message, int lookIndex) {
    ApplyLookColours(message, lookIndex);
}

void DrawLabels(const LookMessage& message, const ScaleGeometry& scale, int lookIndex);

// Looks 1 to 3: blocks or patterns up to the value.
// Look 1's 3-pixel ticks at every step, inward from both long edges of the area.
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

// Look 1: a framed bar, in the automatic colours patterned up to the value and white after it,
// else patterned over a grey ground with ticks.
void DrawFlatThermometer(const LookMessage& message, const ScaleGeometry& scale) {
    const InterfaceColourSet& c = InterfaceColours;
    Rect bar = scale.bar;
    if (!IsAutomatic(message)) TbFillRect(bar, kLightGrayPattern);
    TbFrameRect(bar);
    bar = bar.Inset(1, 1);
    if (!IsAutomatic(message)) DrawInwardTicks(scale, bar);
    const Rect filled = scale.FilledPart(bar, scale.value);
    const Rect rest = scale.EmptyPart(bar, scale.value);
    ScopedColors colours;
    if (IsAutomatic(message)) {
        Fore(kLightBlue);
        TbRGBBackColor(kDarkBlue);
        TbPenPat(kGrayPattern);
        TbPenMode(TransferMode::PatternCopy);
        if (!filled.IsEmpty()) TbPaintRect(filled);
        TbRGBBackColor(c.White);
        if (!rest.IsEmpty()) TbPaintRect(rest);
        TbPenNormal();
    } else if (!filled.IsEmpty()) {
        TbPenPat(kDarkGrayPattern);
        TbPaintRect(filled);
        TbPenNormal();
    }
}

// Look 3's sunken well: shadow and dark lines above and left, light ones below and right.
void DrawSunkenWell(const Rect& bar) {
    const InterfaceColourSet& c = InterfaceColours;
    TbRGBBackColor(c.ButtonFace);
    TbEraseRect(bar);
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
    if (value <= scale.minimum || value > scale.maximum) return;
    const int length = scale.Length(scale.bar) - 2;
    const int blocks = static_cast<int>((value - scale.minimum) * (length + 2) / kBlockPitch /
                                        (scale.maximum - scale.minimum));
    const int end = scale.horizontal ? scale.bar.right - 2 : scale.bar.top + 2;
    for (int k = 0; k < blocks; ++k) {
        if (scale.horizontal) {
            const int left = scale.bar.left + 3 + kBlockPitch * k;
            const int right = std::min(left + kBlockLength, end);
            if (left >= right) break;
            TbPaintRect({scale.bar.top + 2 + 1, left, scale.bar.bottom - 2 - 1, right});
        } else {
            const int bottom = scale.bar.bottom - 3 - kBlockPitch * k;
            const int top = std::max(bottom - kBlockLength, end);
            if (top >= bottom) break;
            TbPaintRect({top, scale.bar.left + 3, bottom, scale.bar.right - 3});
        }
    }
}

void DrawClassicThermometer(LookMessage& message, int lookIndex, const ScaleGeometry& scale) {
    TbPenNormal();
    if (lookIndex == kFlatLookIndex) {
        DrawFlatThermometer(message, scale);
        return;
    }
    // Without a value the bar shows the middle of its range.
    double value = scale.value;
    if ((message.flags & look_flag::kRangeGiven) == 0) {
        value = scale.minimum + (scale.maximum - scale.minimum) / 2;
    }
    if (lookIndex == kRoundedLookIndex) {
        TbEraseRect(scale.bar);
        TbFrameRect(scale.bar);
        if (IsAutomatic(message)) Fore(InterfaceColours.SelectionColour);
    } else {
        DrawSunkenWell(scale.bar);
        ApplyMessageColours(message, lookIndex);
        Fore(ScaleFillColour(message));
    }
    DrawThermometerBlocks(scale, value);
}

// Look 4's bar is 14 pixels across, moved off the labels' side.
Rect GreyThermometerBar(const ScaleGeometry& scale) {
    constexpr int kBarWidth = 14;
    const bool shown = (scale.options & (scale_option::kNumbers | scale_option::kMarks)) != 0;
    const bool before = (scale.options & scale_option::kLabelsBefore) != 0;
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
    TbFrameRect(bar);
    Grey(11);
    TbFrameRect(bar.Inset(1, 1));
    Grey(4);
    TbPaintRect(bar.Inset(2, 2));
    const Rect filled = scale.FilledPart(bar.Inset(2, 2), scale.value);
    if (filled.IsEmpty()) return;
    Grey(11);
    TbFrameRect(filled);
    Fore(ScaleRole(message, 6, 6));
    TbPaintRect(filled.Inset(1, 1));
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
    TbFrameRect(bar.Inset(1, 1));
}

// The part beyond the value: grey, shaded as a groove along the bar.
void DrawGreyEmptyPart(const Rect& empty, bool horizontal) {
    if (empty.IsEmpty()) return;
    Grey(5);
    TbPaintRect(empty);
    Grey(3);
    if (horizontal) {
        DrawLine(empty.left, empty.bottom - 1, empty.right - 1, empty.bottom - 1);
        DrawLine(empty.right - 1, empty.top, empty.right - 1, empty.bottom - 1);
        Grey(7);
        DrawLine(empty.left + 1, empty.top, empty.right - 1, empty.top);
        DrawLine(empty.left + 1, empty.top, empty.left + 1, empty.bottom - 1);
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
    constexpr int kRoles[] = {1, 6, 0, 3, 5, 7, 9, 11, 4, 2, 13};
    constexpr int kLevels[] = {1, 6, 0, 3, 5, 8, 9, 11, 4, 2, 13};
    constexpr int kRowOrder[] = {3, 1, 4, 5, 6, 7, 8, 9, 10};
    constexpr int kShortOrder[] = {3, 4, 5, 6, 7};
    constexpr int kShortStrip = 5;
    if (filled.IsEmpty()) return;
    const int thickness = horizontal ? filled.Height() : filled.Width();
    const std::span<const int> order = thickness <= kShortStrip ? std::span<const int>(kShortOrder)
                                                                : std::span<const int>(kRowOrder);
    for (int row = 0; row < thickness; ++row) {
        const int entry = order[static_cast<size_t>(row * std::ssize(order) / thickness)];
        Fore(ScaleRole(message, kRoles[entry], kLevels[entry]));
        if (horizontal) {
            DrawLine(filled.left, filled.top + row, filled.right - 1, filled.top + row);
        } else {
            DrawLine(filled.left + row, filled.top, filled.left + row, filled.bottom - 1);
        }
    }
}

void DrawGreyThermometer(const LookMessage& message, const ScaleGeometry& scale) {
    const Rect bar = GreyThermometerBar(scale);
    if (!message.IsEnabled()) {
        DrawDisabledGreyThermometer(message, scale, bar);
        return;
    }
    DrawGreyBarFrame(bar);
    const Rect inside = bar.Inset(2, 2);
    DrawGreyEmptyPart(scale.EmptyPart(inside, scale.value), scale.horizontal);
    DrawGreyFilledStrip(message, scale.FilledPart(inside, scale.value), scale.horizontal);
}

void DrawFlatPointer(const ScaleGeometry& scale, double value) {
    if ((scale.flags & look_flag::kRangeGiven) == 0) return;
    if (value <= scale.minimum || value > scale.maximum) return;
    ScopedClip clip(scale.bar);
    Polygon* polygon = TbOpenPoly();
    const int at = scale.PositionOf(scale.bar, value);
    if (scale.horizontal) {
        TbMoveTo(at, scale.bar.top);
        TbLineTo(at + 5, scale.bar.top + 5);
        TbLineTo(at - 5, scale.bar.top + 5);
        TbLineTo(at, scale.bar.top);
    } else {
        TbMoveTo(scale.bar.left, at);
        TbLineTo(scale.bar.left + 5, at - 5);
        TbLineTo(scale.bar.left + 5, at + 5);
        TbLineTo(scale.bar.left, at);
    }
    TbClosePoly();
    TbPaintPoly(*polygon);
    TbKillPoly(polygon);
}

void DrawFlatRuler(const ScaleGeometry& scale) {
    TbEraseRect(scale.bar);
    TbFrameRect(scale.bar);
    DrawInwardTicks(scale, scale.bar.Inset(1, 1));
    DrawFlatPointer(scale, scale.value);
}

// The groove the thumb slides in: 5 pixels deep in look 2, 8 in look 3.
Rect RulerGroove(int lookIndex, const ScaleGeometry& scale) {
    const Rect& bar = scale.bar;
    const int depth = lookIndex == kRoundedLookIndex ? 5 : 8;
    const int inset = lookIndex == kRoundedLookIndex ? 4 : 3;
    if (scale.horizontal) return {bar.top + inset, bar.left, bar.top + inset + depth, bar.right};
    return {bar.top, bar.left + inset, bar.bottom, bar.left + inset + depth};
}

// Look 2's groove: rounded at its corners, sunken inside.
void DrawRoundedGroove(const Rect& groove) {
    const InterfaceColourSet& c = InterfaceColours;
    const int t = groove.top, l = groove.left, b = groove.bottom, r = groove.right;
    Fore(c.ButtonFace);
    TbPaintRect(groove.Inset(1, 1));
    Fore(c.ButtonText);
    DrawLine(l + 1, t, r - 2, t);
    DrawLine(l + 1, b - 1, r - 2, b - 1);
    DrawLine(l, t + 1, l, b - 2);
    DrawLine(r - 1, t + 1, r - 1, b - 2);
    Fore(c.ButtonShadow);
    DrawLine(l + 1, t + 1, r - 2, t + 1);
    DrawLine(l + 1, t + 1, l + 1, b - 2);
    Fore(c.HighlightText);
    DrawLine(l + 2, b - 2, r - 2, b - 2);
    DrawLine(r - 2, t + 2, r - 2, b - 2);
}

// Look 3's groove, cut into the button face of the whole bar.
void DrawCutGroove(const Rect& bar, const Rect& groove) {
    const InterfaceColourSet& c = InterfaceColours;
    Fore(c.ButtonFace);
    TbPaintRect(bar);
    const int t = groove.top, l = groove.left, b = groove.bottom, r = groove.right;
    Fore(c.ButtonText);
    DrawLine(l, t, r - 1, t);
    DrawLine(l, t, l, b - 1);
    Fore(c.HighlightText);
    DrawLine(l, b - 1, r - 1, b - 1);
    DrawLine(r - 1, t, r - 1, b - 1);
}

// The thumb's icon along the bar at the value; nothing for a value out of range.
void PlotRulerThumb(const ScaleGeometry& scale, ColorIcon* icon) {
    const Rect& bar = scale.bar;
    const Rect iconBounds = icon->Bounds();
    const int iconLength = scale.horizontal ? iconBounds.Width() : iconBounds.Height();
    const double range = scale.maximum - scale.minimum;
    if (scale.value < scale.minimum || scale.value > scale.maximum) return;
    const int along = range > 0 ? static_cast<int>((scale.value - scale.minimum) *
                                                   (scale.Length(bar) - iconLength) / range)
                                : 0;
    Rect place = iconBounds;
    if (scale.horizontal) {
        place = {bar.top, bar.left + along, bar.top + iconBounds.Height(),
                 bar.left + along + iconBounds.Width()};
    } else {
        place = {bar.bottom - along - iconBounds.Height(), bar.left, bar.bottom - along,
                 bar.left + iconBounds.Width()};
    }
    ScopedColors colours(kBlackColor, kWhiteColor);
    TbPlotColorIcon(place, icon);
}

void DrawClassicRuler(int lookIndex, const ScaleGeometry& scale) {
    // The thumbs of looks 2 and 3, horizontal then vertical.
    constexpr int kRoundedThumbIcon = 818;
    constexpr int kReliefThumbIcon = 819;
    constexpr int kVerticalThumbOffset = 2;
    TbPenNormal();
    if (lookIndex == kFlatLookIndex) {
        DrawFlatRuler(scale);
        return;
    }
    const int iconId = (lookIndex == kRoundedLookIndex ? kRoundedThumbIcon : kReliefThumbIcon) +
                       (scale.horizontal ? 0 : kVerticalThumbOffset);
    std::unique_ptr<ColorIcon, void (*)(ColorIcon*)> icon(TbGetColorIcon(iconId),
                                                          TbDisposeColorIcon);
    if (!icon) return;
    const Rect groove = RulerGroove(lookIndex, scale);
    if (lookIndex == kRoundedLookIndex) {
        DrawRoundedGroove(groove);
    } else {
        DrawCutGroove(scale.bar, groove);
    }
    PlotRulerThumb(scale, icon.get());
}

// Where look 4's thumb is at the value: 16 pixels across, 15 along with labels and 13 without.
Rect GreyThumbRect(const ScaleGeometry& scale, bool shown, bool before) {
    constexpr int kThumbWidth = 16;
    const Rect inset = scale.horizontal ? scale.bar.Inset(8, 0) : scale.bar.Inset(0, 8);
    const double range = scale.maximum - scale.minimum;
    const int p =
        range > 0 ? static_cast<int>((scale.value - scale.minimum) * scale.Length(inset) / range)
                  : 0;
    const int length = shown ? 15 : 13;
    const int lead = shown ? 7 : 6;
    if (scale.horizontal) {
        const int left = inset.left + p - lead;
        const int top = scale.bar.top + (before ? 8 : 0);
        return {top, left, top + kThumbWidth, left + length};
    }
    const int top = inset.bottom - p - lead;
    return {top, scale.bar.left, top + length, scale.bar.left + kThumbWidth};
}

// The thumb's outline, clockwise: plain with one-pixel corners, or pointed toward the labels.
std::vector<std::pair<int, int>> GreyThumbOutline(const Rect& thumb, const ScaleGeometry& scale,
                                                  bool shown, bool before) {
    const int t = thumb.top, l = thumb.left, b = thumb.bottom, r = thumb.right;
    if (!shown) {
        return {{l + 1, t},     {r - 2, t},     {r - 1, t + 1}, {r - 1, b - 2},
                {r - 2, b - 1}, {l + 1, b - 1}, {l, b - 2},     {l, t + 1}};
    }
    if (scale.horizontal && before) {
        return {{l + 1, t},     {r - 2, t},     {r - 1, t + 1}, {r - 1, t + 9},
                {l + 8, b - 1}, {l + 6, b - 1}, {l, t + 9},     {l, t + 1}};
    }
    if (scale.horizontal) {
        return {{l + 1, b - 1}, {r - 2, b - 1}, {r - 1, b - 2}, {r - 1, t + 6},
                {l + 8, t},     {l + 6, t},     {l, t + 6},     {l, b - 2}};
    }
    if (before) {
        return {{r - 2, t},     {l + 6, t},     {l, t + 6},     {l, t + 8},
                {l + 6, b - 1}, {r - 2, b - 1}, {r - 1, b - 2}, {r - 1, t + 1}};
    }
    return {{l + 1, t},     {l + 9, t},     {r - 1, t + 6}, {r - 1, t + 8},
            {l + 9, b - 1}, {l + 1, b - 1}, {l, b - 2},     {l, t + 1}};
}

// The thumb's body: filled, lit inside when enabled, and framed.
void DrawGreyThumbBody(const LookMessage& message, const Rect& thumb,
                       const std::vector<std::pair<int, int>>& points) {
    const int t = thumb.top, l = thumb.left, b = thumb.bottom, r = thumb.right;
    Polygon* polygon = TbOpenPoly();
    TbMoveTo(points.front().first, points.front().second);
    for (const auto& [h, v] : points) TbLineTo(h, v);
    TbLineTo(points.front().first, points.front().second);
    TbClosePoly();
    const bool enabled = message.IsEnabled();
    Fore(ScaleRole(message, enabled ? 6 : 3, enabled ? 6 : 3));
    TbPaintPoly(*polygon);
    if (enabled) {
        Fore(ScaleRole(message, 4, 4));
        DrawLine(l + 2, t + 1, r - 3, t + 1);
        DrawLine(l + 1, t + 2, l + 1, b - 3);
        Fore(ScaleRole(message, 9, 9));
        DrawLine(l + 2, b - 2, r - 3, b - 2);
        DrawLine(r - 2, t + 2, r - 2, b - 3);
    }
    Fore(enabled ? GetGreyLevel(0) : ScaleRole(message, 9, 9));
    TbFramePoly(*polygon);
    TbKillPoly(polygon);
}

// The grip: stripes across the thumb that keep their place on it as it moves.
void DrawGreyThumbGrip(const LookMessage& message, const ScaleGeometry& scale, const Rect& thumb,
                       bool shown, bool before) {
    const int t = thumb.top, l = thumb.left, r = thumb.right;
    const bool odd = ((scale.horizontal ? l : t) & 1) != 0;
    const Pattern stripes = scale.horizontal
                                ? Pattern{{0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}}
                                : Pattern{{0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00}};
    Pattern phased = stripes;
    if (odd) {
        for (auto& row : phased.rows) row = static_cast<uint8_t>(~row);
    }
    ScopedColors colours;
    TbPenPat(phased);
    const int gripTop = scale.horizontal ? t + (shown && !before ? 6 : 3) : t + 4;
    const int gripLeft = scale.horizontal ? l + 4 : l + (before ? 5 : 3);
    const int gripRight = scale.horizontal ? r - 6 : gripLeft + 7;
    Fore(ScaleRole(message, 6, 6));
    TbRGBBackColor(ScaleRole(message, 2, 2));
    DrawLine(gripLeft, gripTop, gripRight, gripTop);
    Fore(ScaleRole(message, 11, 11));
    TbRGBBackColor(ScaleRole(message, 4, 4));
    TbPaintRect({gripTop + 1, gripLeft, gripTop + 6, gripRight + 1});
    TbRGBBackColor(ScaleRole(message, 6, 6));
    DrawLine(gripLeft, gripTop + 6, gripRight, gripTop + 6);
    TbPenNormal();
}

// Look 4's thumb: plain with one-pixel corners, or pointed away from the ticks; a disabled one
// has no grip.
void DrawGreyThumb(const LookMessage& message, const ScaleGeometry& scale) {
    const bool shown = (scale.options & (scale_option::kNumbers | scale_option::kMarks)) != 0;
    const bool before = (scale.options & scale_option::kLabelsBefore) != 0;
    const Rect thumb = GreyThumbRect(scale, shown, before);
    DrawGreyThumbBody(message, thumb, GreyThumbOutline(thumb, scale, shown, before));
    if (message.IsEnabled()) DrawGreyThumbGrip(message, scale, thumb, shown, before);
}

void DrawGreyRuler(const LookMessage& message, const ScaleGeometry& scale) {
    const bool shown = (scale.options & (scale_option::kNumbers | scale_option::kMarks)) != 0;
    const bool before = (scale.options & scale_option::kLabelsBefore) != 0;
    const int in = !shown ? 5 : (before ? 13 : 3);
    Rect groove;
    if (scale.horizontal) {
        groove = {scale.bar.top + in, scale.bar.left, scale.bar.top + in + 7, scale.bar.right};
    } else {
        const int across = !shown ? 4 : (before ? 7 : 3);
        groove = {scale.bar.top, scale.bar.left + across, scale.bar.bottom,
                  scale.bar.left + across + 7};
    }
    const bool enabled = message.IsEnabled();
    Grey(enabled ? 6 : 5);
    TbPaintRect(groove.Inset(1, 1));
    Grey(enabled ? 0 : 9);
    CutCornerFrame(groove, 5);
    if (enabled) {
        Grey(6);
        DrawLine(groove.left + 1, groove.top + 1, groove.right - 2, groove.top + 1);
        Grey(1);
        DrawLine(groove.left + 1, groove.bottom, groove.right - 2, groove.bottom);
    }
    if (scale.value >= scale.minimum && scale.value <= scale.maximum) DrawGreyThumb(message, scale);
}

struct DialAngles {
    Rect oval;
    double filled = 0;  // degrees from the left end
};

DialAngles DialOf(const LookMessage& message, const ScaleGeometry& scale) {
    const Rect& r = message.rect;
    DialAngles dial;
    dial.oval = {r.top, r.left, 2 * r.bottom - r.top, r.right};
    double minimum = scale.minimum, maximum = scale.maximum, value = scale.value;
    if ((message.flags & look_flag::kRangeGiven) == 0) {
        minimum = 0;
        maximum = 100;
        value = 25;
    }
    const double range = maximum - minimum;
    dial.filled = range > 0 ? (std::clamp(value, minimum, maximum) - minimum) / (range / 180) : 0;
    return dial;
}

// Looks 1 and 2: the half disc filled up to the value, framed, on its base line. Look 1 patterns
// it in the automatic colours; look 2 fills it in the selection colour.
void DrawFlatDial(const LookMessage& message, int lookIndex, const DialAngles& dial) {
    const InterfaceColourSet& c = InterfaceColours;
    const Rect& r = message.rect;
    const int u = static_cast<int>(dial.filled);
    ScopedColors colours;
    if (lookIndex == kFlatLookIndex && IsAutomatic(message)) {
        Fore(kLightBlue);
        TbRGBBackColor(kDarkBlue);
        TbFillArc(dial.oval, -90, u, kGrayPattern);
        TbRGBBackColor(c.White);
        if (u < 180) TbFillArc(dial.oval, u - 90, 180 - u, kGrayPattern);
        Fore(c.ButtonText);
    } else {
        if (lookIndex == kRoundedLookIndex && IsAutomatic(message)) Fore(c.SelectionColour);
        TbFillArc(dial.oval, -90, u, kBlackPattern);
        if (u < 180) TbFillArc(dial.oval, u - 90, 180 - u, kWhitePattern);
        Fore(lookIndex == kRoundedLookIndex ? c.ButtonText : TbGetForeColor());
    }
    TbFrameArc(dial.oval, -90, 180);
    DrawLine(r.left, r.bottom - 1, r.right - 1, r.bottom - 1);
}

// Look 3's rim in relief: dark up to 45 degrees past the top, then light, two pixels wide.
void DrawReliefDialRim(const Rect& r, const DialAngles& dial) {
    const InterfaceColourSet& c = InterfaceColours;
    const RGBColor light = AverageColour(c.HighlightText, c.ButtonFace);
    TbPenSize(2, 1);
    Fore(c.ButtonText);
    TbFrameArc(dial.oval, -90, 135);
    Fore(c.ButtonShadow);
    TbFrameArc(dial.oval, 40, 10);
    Fore(light);
    TbFrameArc(dial.oval, 45, 45);
    TbPenSize(1, 1);
    Fore(c.ButtonShadow);
    TbFrameArc(dial.oval, -90, 135);
    Fore(AverageColour(c.ButtonShadow, c.HighlightText));
    TbFrameArc(dial.oval, 40, 10);
    Fore(c.HighlightText);
    TbFrameArc(dial.oval, 45, 45);
    DrawLine(r.left, r.bottom - 1, r.right - 1, r.bottom - 1);
    Fore(light);
    DrawLine(r.left + 1, r.bottom - 2, r.right - 2, r.bottom - 2);
}

void DrawClassicDial(const LookMessage& message, int lookIndex, const ScaleGeometry& scale) {
    const InterfaceColourSet& c = InterfaceColours;
    const Rect& r = message.rect;
    ScopedClip clip(r);
    const DialAngles dial = DialOf(message, scale);
    const int u = static_cast<int>(dial.filled);
    TbPenNormal();
    if (lookIndex == kFlatLookIndex || lookIndex == kRoundedLookIndex) {
        DrawFlatDial(message, lookIndex, dial);
        return;
    }
    ScopedColors colours;
    ApplyMessageColours(message, lookIndex);
    Fore(ScaleFillColour(message));
    TbFillArc(dial.oval, -90, u, kBlackPattern);
    TbRGBBackColor(c.ButtonFace);
    if (u < 180) TbFillArc(dial.oval, u - 90, 180 - u, kWhitePattern);
    if (!message.IsEnabled()) {
        // The embossing keeps only dark strokes, and the relief rim is light from 45 degrees on:
        // a plain dark rim keeps the whole half disc in view.
        Fore(c.ButtonText);
        TbFrameArc(dial.oval, -90, 180);
        DrawLine(r.left, r.bottom - 1, r.right - 1, r.bottom - 1);
        return;
    }
    DrawReliefDialRim(r, dial);
}

// In the colours of look 4's other disabled scales: embossing would turn its grey ground into a
// box and keep only the darkest strokes of the rim.
void DrawDisabledGreyDial(const LookMessage& message, const DialAngles& dial) {
    const Rect& r = message.rect;
    const int u = static_cast<int>(dial.filled);
    Fore(ScaleRole(message, 3, 3));
    TbPaintArc(dial.oval, -90, u);
    if (u < 180) {
        Grey(4);
        TbPaintArc(dial.oval, u - 90, 180 - u);
    }
    Grey(9);
    TbFrameArc(dial.oval, -90, 180);
    DrawLine(r.left, r.bottom - 1, r.right - 1, r.bottom - 1);
}

// The needle from the middle of the base to the rim at the value.
void DrawGreyDialNeedle(const LookMessage& message, const DialAngles& dial, int middle) {
    const Rect& r = message.rect;
    const double radians = dial.filled * kRadiansPerDegree;
    const int h = middle - static_cast<int>(std::cos(radians) * r.Width() / 2);
    const int v = (dial.oval.top + dial.oval.bottom) / 2 -
                  static_cast<int>(std::sin(radians) * dial.oval.Height() / 2);
    Fore(ScaleRole(message, 11, 11));
    DrawLine(h, v, middle, r.bottom - 3);
}

// The rim: thick and dark up to the value, then a black arc fading to light past the top,
// from the value on when it is beyond the fade's start.
void DrawGreyDialRim(const LookMessage& message, const DialAngles& dial) {
    constexpr int kFadeStart = 112;  // degrees from the left end
    const int u = static_cast<int>(dial.filled);
    TbPenSize(3, 3);
    Fore(ScaleRole(message, 3, 3));
    TbFrameArc(dial.oval, -90, u);
    TbPenSize(2, 2);
    Grey(1);
    TbFrameArc(dial.oval, -90, u);
    TbPenSize(1, 1);
    if (u <= kFadeStart) {
        Grey(0);
        TbFrameArc(dial.oval, -90, 112);
        Grey(9);
        TbFrameArc(dial.oval, 22, 8);
        Grey(5);
        TbFrameArc(dial.oval, 30, 8);
        Grey(2);
        TbFrameArc(dial.oval, 38, 7);
        Grey(1);
        TbFrameArc(dial.oval, 45, 45);
        return;
    }
    const int end = u - 90;
    Grey(0);
    TbFrameArc(dial.oval, -90, u);
    Grey(9);
    TbFrameArc(dial.oval, end, 8);
    Grey(5);
    TbFrameArc(dial.oval, end + 8, 8);
    Grey(2);
    TbFrameArc(dial.oval, end + 16, 8);
    Grey(1);
    if (end + 24 < 90) TbFrameArc(dial.oval, end + 24, 90 - end - 24);
}

// The base line, lit from the left end up to the middle, or to the right end when full.
void DrawGreyDialBase(const LookMessage& message, const DialAngles& dial, int middle) {
    const Rect& r = message.rect;
    const int u = static_cast<int>(dial.filled);
    Grey(1);
    DrawLine(r.left, r.bottom - 1, r.right - 1, r.bottom - 1);
    if (u == 0) return;
    const bool full = u >= 180;
    Fore(ScaleRole(message, 11, 11));
    DrawLine(r.left + 1, r.bottom - 2, full ? r.right - 2 : middle, r.bottom - 2);
    Fore(ScaleRole(message, 7, 8));
    DrawLine(r.left + 2, r.bottom - 3, full ? r.right - 3 : middle - 2, r.bottom - 3);
}

void DrawGreyDial(const LookMessage& message, const ScaleGeometry& scale) {
    const Rect& r = message.rect;
    ScopedClip clip(r);
    ScopedPen pen;
    const DialAngles dial = DialOf(message, scale);
    if (!message.IsEnabled()) return DrawDisabledGreyDial(message, dial);
    const int u = static_cast<int>(dial.filled);
    Fore(ScaleRole(message, 6, 6));
    TbPaintArc(dial.oval, -90, u);
    if (u < 180) {
        Grey(4);
        TbPaintArc(dial.oval, u - 90, 180 - u);
    }
    const int middle = (r.left + r.right) / 2;
    if (u != 0) DrawGreyDialNeedle(message, dial, middle);
    DrawGreyDialRim(message, dial);
    DrawGreyDialBase(message, dial, middle);
}

// Look 4's mark: a line five pixels long, black between a dark and a light one when enabled.
void DrawGreyMark(const LookMessage& message, const ScaleGeometry& scale, int at, bool before) {
    constexpr int kMarkLength = 5;
    constexpr int kMarksBelow = 18;  // from the bar's edge to marks after it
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
    const int width = TbTextWidth(text);
    if (scale.horizontal) {
        const int v =
            before ? scale.bar.top - 5 - font.descent : scale.bar.bottom + 4 + font.ascent;
        TbMoveTo(at - width / 2, v);
    } else {
        const int h = before ? scale.bar.left - 5 - width : scale.bar.right + 5;
        TbMoveTo(h, at + font.ascent / 2);
    }
    TbDrawText(text);
}

void DrawLabels(const LookMessage& message, const ScaleGeometry& scale, int lookIndex) {
    const bool numbers = (scale.options & scale_option::kNumbers) != 0;
    const bool marks = (scale.options & scale_option::kMarks) != 0;
    if ((!numbers && !marks) || !scale.StepIsUsable()) return;
    const bool before = (scale.options & scale_option::kLabelsBefore) != 0;
    const bool grey = lookIndex == kGreyLookIndex;
    const FontInfo font = TbGetFontInfo();
    ScopedColors colours;
    ApplyMessageColours(message, lookIndex);
    const RGBColor labelColour = TbGetForeColor();
    // Look 4 keeps its marks off the ends, where the thumb or the bar's frame is.
    const int endInset = message.Part() == LookPart::Ruler ? 8 : 2;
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
        const double value = scale.minimum + static_cast<double>(k) * scale.step;
        DrawStepNumber(scale, at, value, before, font);
    }
}

// Cell edges: each column takes its share of what is left, so that the last edge is the end.
std::vector<int> CellEdges(int start, int end, int count, int lookIndex) {
    std::vector<int> edges{start};
    int x = start;
    const int tail = lookIndex == kGreyLookIndex ? 1 : 0;
    for (int n = count; n > 0; --n) {
        x += (end - x - tail) / n;
        edges.push_back(x);
    }
    return edges;
}

void DrawClassicCell(const Rect& cell, Press press, int lookIndex) {
    const bool pressed = press == Press::Pressed;
    const InterfaceColourSet& c = InterfaceColours;
    const RGBColor light = ReliefEdgesOf(lookIndex).light;
    const int t = cell.top, l = cell.left, b = cell.bottom, r = cell.right;
    Fore(pressed ? c.ButtonText : light);
    DrawLine(l, b - 1, l, t);
    DrawLine(l, t, r - 1, t);
    Fore(pressed ? light : c.ButtonText);
    DrawLine(r - 1, t, r - 1, b - 1);
    DrawLine(r - 1, b - 1, l, b - 1);
    Fore(c.ButtonShadow);
    if (pressed) {
        DrawLine(l + 1, b - 2, l + 1, t + 1);
        DrawLine(l + 1, t + 1, r - 2, t + 1);
    } else {
        DrawLine(l + 1, b - 2, r - 2, b - 2);
        DrawLine(r - 2, b - 2, r - 2, t + 1);
    }
}

void DrawGreyCell(const Rect& cell, Press press) {
    const bool pressed = press == Press::Pressed;
    const Rect in = cell.Inset(1, 1);
    const int t = in.top, l = in.left, b = in.bottom, r = in.right;
    Grey(pressed ? 7 : 1);
    DrawLine(l, b, l, t);
    DrawLine(l, t, r, t);
    Grey(pressed ? 3 : 7);
    if (pressed) {
        DrawLine(l + 1, b, l + 1, t + 1);
        DrawLine(l + 1, t + 1, r, t + 1);
    } else {
        DrawLine(l + 1, b, r, b);
        DrawLine(r, b, r, t + 1);
    }
}

}  // namespace

ScaleGeometry::ScaleGeometry(const LookMessage& message) {
    rect = message.rect;
    flags = message.flags;
    ScaleFormat format;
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
    horizontal = rect.Height() < rect.Width();
    value = (flags & look_flag::kRangeGiven) != 0 ? message.scaleValue : minimum;
    value = std::clamp(value, std::min(minimum, maximum), std::max(minimum, maximum));
    bar = rect;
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

int ScaleGeometry::PositionOf(const Rect& area, double at) const {
    const int offset = static_cast<int>(Fraction(at) * Length(area));
    return horizontal ? area.left + offset : area.bottom - offset;
}

Rect ScaleGeometry::FilledPart(const Rect& area, double at) const {
    const int end = PositionOf(area, at);
    if (horizontal) return Rect{area.top, area.left, area.bottom, end}.Intersection(area);
    return Rect{end, area.left, area.bottom, area.right}.Intersection(area);
}

Rect ScaleGeometry::EmptyPart(const Rect& area, double at) const {
    const int end = PositionOf(area, at);
    if (horizontal) return Rect{area.top, end, area.bottom, area.right}.Intersection(area);
    return Rect{area.top, area.left, end, area.right}.Intersection(area);
}

bool ScaleGeometry::StepIsUsable() const {
    const double range = maximum - minimum;
    if (step == 0 || range <= 0) return false;
    const double steps = range / step;
    if (steps < 1 || steps > 30000) return false;
    const double pixels = Length(bar) / steps;
    return pixels >= 5 && pixels <= 30000;
}

std::vector<int> ScaleGeometry::StepPositions(const Rect& area) const {
    std::vector<int> positions;
    if (!StepIsUsable()) return positions;
    for (double at = minimum; at <= maximum + step / 1e6; at += step) {
        positions.push_back(PositionOf(area, at));
    }
    return positions;
}

GridGeometry::GridGeometry(const LookMessage& message, int lookIndex) {
    const ScaleFormat format = ParseScaleFormat(message.Title());
    columns = std::max(1, static_cast<int>(format.minimum));
    rows = std::max(1, static_cast<int>(format.maximum));
    const Rect& r = message.rect;
    columnEdges = CellEdges(r.left, r.right, columns, lookIndex);
    rowEdges = CellEdges(r.top, r.bottom, rows, lookIndex);
}

Rect GridGeometry::CellRect(int cell) const {
    if (cell < 1 || cell > columns * rows) return {};
    const auto row = static_cast<size_t>((cell - 1) / columns);
    const auto column = static_cast<size_t>((cell - 1) % columns);
    return {rowEdges[row], columnEdges[column], rowEdges[row + 1], columnEdges[column + 1]};
}

int GridGeometry::CellAt(Point point) const {
    const auto find = [](const std::vector<int>& edges, int at) {
        if (at < edges.front() || at >= edges.back()) return -1;
        for (size_t k = 1; k < edges.size(); ++k) {
            if (at < edges[k]) return static_cast<int>(k) - 1;
        }
        return -1;
    };
    const int column = find(columnEdges, point.h);
    const int row = find(rowEdges, point.v);
    if (column < 0 || row < 0) return 0;
    return 1 + row * columns + column;
}

void DrawGridCell(const Rect& cell, Press press, int lookIndex) {
    const Rect inside = cell.Inset(1, 1);
    ShiftPressed(inside, press);
    if (lookIndex == kGreyLookIndex) {
        DrawGreyCell(cell, press);
    } else {
        DrawClassicCell(cell, press, lookIndex);
    }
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
    const ScaleGeometry scale(message);
    if (lookIndex == kGreyLookIndex) {
        drawGrey(message, scale);
    } else {
        drawClassic(message, lookIndex, scale);
    }
    if (labels == Labels::Beside) DrawLabels(message, scale, lookIndex);
    if (!message.IsEnabled() && lookIndex != kGreyLookIndex) EmbossRect(message.rect);
}

}  // namespace

void DrawThermometer(LookMessage& message, int lookIndex) {
    DrawScalePart(message, lookIndex, Labels::Beside, DrawGreyThermometer, DrawClassicThermometer);
}

void DrawRuler(LookMessage& message, int lookIndex) {
    DrawScalePart(message, lookIndex, Labels::Beside, DrawGreyRuler,
                  [](const LookMessage&, int index, const ScaleGeometry& scale) {
                      DrawClassicRuler(index, scale);
                  });
}

void DrawDial(LookMessage& message, int lookIndex) {
    DrawScalePart(message, lookIndex, Labels::None, DrawGreyDial, DrawClassicDial);
}

namespace {

// Looks 1 to 3: each edge between cells a shadow and a dark line, then a light one, in relief.
void DrawClassicGridLines(const GridGeometry& grid, const Rect& r, int lookIndex) {
    const InterfaceColourSet& c = InterfaceColours;
    const RGBColor light = ReliefEdgesOf(lookIndex).light;
    for (size_t k = 0; k < grid.columnEdges.size(); ++k) {
        const int x = grid.columnEdges[k];
        if (k > 0) {
            Fore(c.ButtonShadow);
            DrawLine(x - 2, r.top, x - 2, r.bottom - 1);
            Fore(c.ButtonText);
            DrawLine(x - 1, r.top, x - 1, r.bottom - 1);
        }
        if (k + 1 < grid.columnEdges.size()) {
            Fore(light);
            DrawLine(x, r.top, x, r.bottom - 1);
        }
    }
    for (size_t k = 0; k < grid.rowEdges.size(); ++k) {
        const int y = grid.rowEdges[k];
        if (k > 0) {
            Fore(c.ButtonShadow);
            DrawLine(r.left, y - 2, r.right - 2, y - 2);
            Fore(c.ButtonText);
            DrawLine(r.left, y - 1, r.right - 1, y - 1);
        }
        if (k + 1 < grid.rowEdges.size()) {
            Fore(light);
            DrawLine(r.left, y, r.right - 1, y);
        }
    }
}

enum class GridEdges : bool { Rows, Columns };

// Look 4's shading beside each edge: light after it, dark before it.
void DrawGreyEdgeShades(const std::vector<int>& edges, const Rect& r, GridEdges kind) {
    const auto line = [&](int at) {
        if (kind == GridEdges::Columns) {
            DrawLine(at, r.top, at, r.bottom - 1);
        } else {
            DrawLine(r.left, at, r.right - 1, at);
        }
    };
    for (size_t k = 0; k < edges.size(); ++k) {
        if (k + 1 < edges.size()) {
            Grey(1);
            line(edges[k] + 1);
        }
        if (k > 0) {
            Grey(7);
            line(edges[k] - 1);
        }
    }
}

// Look 4: shaded edges, then the edges themselves in the foreground colour.
void DrawGreyGridLines(const GridGeometry& grid, const Rect& r, RGBColor foreground) {
    DrawGreyEdgeShades(grid.columnEdges, r, GridEdges::Columns);
    DrawGreyEdgeShades(grid.rowEdges, r, GridEdges::Rows);
    Fore(foreground);
    for (const int x : grid.columnEdges) DrawLine(x, r.top, x, r.bottom - 1);
    for (const int y : grid.rowEdges) DrawLine(r.left, y, r.right - 1, y);
}

}  // namespace

void DrawCellGrid(LookMessage& message, int lookIndex) {
    ScopedPen pen;
    SavedForeBackColours colours;
    const GridGeometry grid(message, lookIndex);
    const RGBColor foreground = TbGetForeColor();
    TbPenNormal();
    if (lookIndex == kGreyLookIndex) {
        DrawGreyGridLines(grid, message.rect, foreground);
    } else {
        DrawClassicGridLines(grid, message.rect, lookIndex);
    }
    const Rect selected = grid.CellRect(message.value);
    if (!selected.IsEmpty()) DrawGridCell(selected, Press::Pressed, lookIndex);
}

}  // namespace kz::looks
