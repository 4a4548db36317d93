// Rulers: a groove and a thumb at the value, a pointer in look 1.
#include <memory>
#include <utility>
#include <vector>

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

// Draws a ruler's groove and thumb in the four looks from a ScaleGeometry worked out beforehand.
// DrawClassicRuler serves looks 1 to 3: look 1 gets a framed bar with ticks and a triangular
// pointer, looks 2 and 3 a groove with an icon over it. DrawGreyRuler builds look 4's groove and
// polygon thumb itself, choosing shades by whether the message is enabled. The groove or bar comes
// first because the thumb lies on top of it. Rectangles are given as top, left, bottom, right,
// with the last two just past the final pixel.
void DrawFlatPointer(const ScaleGeometry& scale, double value) {
    if ((scale.flags & look_flag::kRangeGiven) == 0) return;
    // The ends differ: a value at the minimum draws no pointer, one at the maximum does.
    if (value <= scale.minimum || value > scale.maximum) return;
    // The triangle reaches 5 pixels to either side of the value, so near an end it would spill out
    // of the bar without the clip.
    ScopedClip clip(scale.bar);
    // Until ClosePolygon the moves and lines are recorded as an outline rather than drawn; the
    // polygon then has to be painted and disposed of.
    Polygon* polygon = toolbox::OpenPolygon();
    const int at = scale.PositionOf(scale.bar, value);
    if (scale.horizontal) {
        toolbox::MoveTo(at, scale.bar.top);
        toolbox::LineTo(at + 5, scale.bar.top + 5);
        toolbox::LineTo(at - 5, scale.bar.top + 5);
        toolbox::LineTo(at, scale.bar.top);
    } else {
        toolbox::MoveTo(scale.bar.left, at);
        toolbox::LineTo(scale.bar.left + 5, at - 5);
        toolbox::LineTo(scale.bar.left + 5, at + 5);
        toolbox::LineTo(scale.bar.left, at);
    }
    toolbox::ClosePolygon();
    toolbox::PaintPolygon(*polygon);
    toolbox::KillPolygon(polygon);
}

void DrawFlatRuler(const ScaleGeometry& scale) {
    toolbox::EraseRect(scale.bar);
    toolbox::FrameRect(scale.bar);
    // Inset by one pixel so that the ticks start inside the frame just drawn.
    DrawInwardTicks(scale, scale.bar.Inset(1, 1));
    DrawFlatPointer(scale, scale.value);
}

// The groove the thumb slides in: 5 pixels deep in look 2, 8 in look 3.
Rect RulerGroove(int lookIndex, const ScaleGeometry& scale) {
    const Rect& bar = scale.bar;
    const int depth = lookIndex == kRoundedLookIndex ? 5 : 8;
    const int inset = lookIndex == kRoundedLookIndex ? 4 : 3;
    // With the bar's top at 10, look 2's groove runs from 14 to 19 and look 3's from 13 to 21; a
    // vertical bar measures the same distances from its left edge.
    if (scale.horizontal) return {bar.top + inset, bar.left, bar.top + inset + depth, bar.right};
    return {bar.top, bar.left + inset, bar.bottom, bar.left + inset + depth};
}

// Look 2's groove: rounded at its corners, sunken inside.
void DrawRoundedGroove(const Rect& groove) {
    const InterfaceColourSet& c = InterfaceColours;
    const int t = groove.top, l = groove.left, b = groove.bottom, r = groove.right;
    Fore(c.ButtonFace);
    toolbox::PaintRect(groove.Inset(1, 1));
    // The four lines stop one pixel short of the corners, and the fill is inset too, so the corner
    // pixels keep the ground colour and look rounded.
    Fore(c.ButtonText);
    DrawLine(l + 1, t, r - 2, t);
    DrawLine(l + 1, b - 1, r - 2, b - 1);
    DrawLine(l, t + 1, l, b - 2);
    DrawLine(r - 1, t + 1, r - 1, b - 2);
    Fore(c.ButtonShadow);
    DrawLine(l + 1, t + 1, r - 2, t + 1);
    DrawLine(l + 1, t + 1, l + 1, b - 2);
    // Light at the bottom and right against shadow at the top and left makes the groove look
    // sunken. These lines start one pixel late so that the shadow keeps the two corners where they
    // meet.
    Fore(c.HighlightText);
    DrawLine(l + 2, b - 2, r - 2, b - 2);
    DrawLine(r - 2, t + 2, r - 2, b - 2);
}

// Look 3's groove, cut into the button face of the whole bar.
void DrawCutGroove(const Rect& bar, const Rect& groove) {
    const InterfaceColourSet& c = InterfaceColours;
    Fore(c.ButtonFace);
    toolbox::PaintRect(bar);
    const int t = groove.top, l = groove.left, b = groove.bottom, r = groove.right;
    Fore(c.ButtonText);
    DrawLine(l, t, r - 1, t);
    DrawLine(l, t, l, b - 1);
    // Drawn after the dark edges on purpose: the bottom-left and top-right corner pixels are
    // shared, and the later, light colour wins them.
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
    // Both ends are allowed. When minimum and maximum are equal, a matching value passes this
    // test, and the range check below avoids the division by zero and puts the thumb at the start.
    if (scale.value < scale.minimum || scale.value > scale.maximum) return;
    // The icon's own length is taken off the travel so that it ends flush with the bar at the
    // maximum. On a bar of 110 with an icon of 10, the value 50 of 0 to 100 gives 50, and the icon
    // covers 50 to 60.
    const int along = range > 0 ? static_cast<int>((scale.value - scale.minimum) *
                                                   (scale.Length(bar) - iconLength) / range)
                                : 0;
    Rect place = iconBounds;
    if (scale.horizontal) {
        place = {bar.top, bar.left + along, bar.top + iconBounds.Height(),
                 bar.left + along + iconBounds.Width()};
    } else {
        // Vertical scales grow upward, so the distance is taken from the bottom edge.
        place = {bar.bottom - along - iconBounds.Height(), bar.left, bar.bottom - along,
                 bar.left + iconBounds.Width()};
    }
    // The groove drawing leaves its last edge colour in the port, so the icon is plotted with
    // black on white set explicitly.
    ScopedColors colours(kBlackColor, kWhiteColor);
    toolbox::PlotColorIcon(place, icon);
}

// Where look 4's thumb is at the value: 16 pixels across, 15 along with labels and 13 without.
Rect GreyThumbRect(const ScaleGeometry& scale, bool shown, bool before) {
    constexpr int kThumbWidth = 16;
    // Eight pixels are kept free at both ends to hold half a thumb. A bar from 0 to 116 leaves 100
    // of travel: with labels the thumb covers 1 to 16 at the minimum and 101 to 116 at the
    // maximum.
    const Rect inset = scale.horizontal ? scale.bar.Inset(8, 0) : scale.bar.Inset(0, 8);
    const double range = scale.maximum - scale.minimum;
    const int p =
        range > 0 ? static_cast<int>((scale.value - scale.minimum) * scale.Length(inset) / range)
                  : 0;
    const int length = shown ? 15 : 13;
    // Half of the odd length, rounded down, which puts the thumb's middle pixel on the value.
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
    // Points down: the sides slope at 45 degrees from row 9 to the last row and meet in a tip
    // three pixels wide, centred on column 7 of the 15.
    if (scale.horizontal && before) {
        return {{l + 1, t},     {r - 2, t},     {r - 1, t + 1}, {r - 1, t + 9},
                {l + 8, b - 1}, {l + 6, b - 1}, {l, t + 9},     {l, t + 1}};
    }
    // The same shape pointing up, listed from the bottom left and running anticlockwise; fill and
    // frame do not depend on the direction.
    if (scale.horizontal) {
        return {{l + 1, b - 1}, {r - 2, b - 1}, {r - 1, b - 2}, {r - 1, t + 6},
                {l + 8, t},     {l + 6, t},     {l, t + 6},     {l, b - 2}};
    }
    // Vertical with labels before points left; the last case points right.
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
    Polygon* polygon = toolbox::OpenPolygon();
    toolbox::MoveTo(points.front().first, points.front().second);
    for (const auto& [h, v] : points) toolbox::LineTo(h, v);
    toolbox::LineTo(points.front().first, points.front().second);
    toolbox::ClosePolygon();
    const bool enabled = message.IsEnabled();
    Fore(ScaleRole(message, enabled ? 6 : 3, enabled ? 6 : 3));
    toolbox::PaintPolygon(*polygon);
    if (enabled) {
        Fore(ScaleRole(message, 4, 4));
        DrawLine(l + 2, t + 1, r - 3, t + 1);
        DrawLine(l + 1, t + 2, l + 1, b - 3);
        Fore(ScaleRole(message, 9, 9));
        DrawLine(l + 2, b - 2, r - 3, b - 2);
        DrawLine(r - 2, t + 2, r - 2, b - 3);
    }
    Fore(enabled ? GetGreyLevel(0) : ScaleRole(message, 9, 9));
    // The frame follows the fill and the inner edges so that it covers them where they touch the
    // outline.
    toolbox::FramePolygon(*polygon);
    toolbox::KillPolygon(polygon);
}

// The grip: stripes across the thumb that keep their place on it as it moves.
void DrawGreyThumbGrip(const LookMessage& message, const ScaleGeometry& scale, const Rect& thumb,
                       bool shown, bool before) {
    const int t = thumb.top, l = thumb.left, r = thumb.right;
    // Pen patterns are aligned to the port's coordinates, not to the shape, so moving the thumb by
    // one pixel would swap the stripes. Inverting the pattern at odd positions, 0xAA to 0x55,
    // keeps the grip's first stripe in the foreground colour.
    const bool odd = ((scale.horizontal ? l : t) & 1) != 0;
    const Pattern stripes = scale.horizontal
                                ? Pattern{{0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}}
                                : Pattern{{0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00}};
    Pattern phased = stripes;
    if (odd) {
        for (auto& row : phased.rows) row = static_cast<uint8_t>(~row);
    }
    ScopedColors colours;
    toolbox::SetPenPattern(phased);
    // The grip starts lower when the thumb points up and further right when it points left, which
    // keeps it clear of the sloping end.
    const int gripTop = scale.horizontal ? t + (shown && !before ? 6 : 3) : t + 4;
    const int gripLeft = scale.horizontal ? l + 4 : l + (before ? 5 : 3);
    const int gripRight = scale.horizontal ? r - 6 : gripLeft + 7;
    // Set pattern bits take the foreground and clear ones the background, so each pair of colours
    // makes one band of stripes: one row, then five, then one.
    Fore(ScaleRole(message, 6, 6));
    toolbox::SetBackgroundColor(ScaleRole(message, 2, 2));
    DrawLine(gripLeft, gripTop, gripRight, gripTop);
    Fore(ScaleRole(message, 11, 11));
    toolbox::SetBackgroundColor(ScaleRole(message, 4, 4));
    // The right edge is one more than in the lines because a rectangle excludes its edge while a
    // line includes its end point.
    toolbox::PaintRect({gripTop + 1, gripLeft, gripTop + 6, gripRight + 1});
    toolbox::SetBackgroundColor(ScaleRole(message, 6, 6));
    DrawLine(gripLeft, gripTop + 6, gripRight, gripTop + 6);
    // Without this the striped pattern would stay in the pen for whatever is drawn next.
    toolbox::ResetPen();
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

}  // namespace

void DrawClassicRuler(int lookIndex, const ScaleGeometry& scale) {
    // The thumbs of looks 2 and 3, horizontal then vertical.
    constexpr int kRoundedThumbIcon = 818;
    constexpr int kReliefThumbIcon = 819;
    constexpr int kVerticalThumbOffset = 2;
    toolbox::ResetPen();
    if (lookIndex == kFlatLookIndex) {
        DrawFlatRuler(scale);
        return;
    }
    // Gives 818 and 820 for look 2, 819 and 821 for look 3; an index other than 0 or 1 is treated
    // as look 3.
    const int iconId = (lookIndex == kRoundedLookIndex ? kRoundedThumbIcon : kReliefThumbIcon) +
                       (scale.horizontal ? 0 : kVerticalThumbOffset);
    std::unique_ptr<ColorIcon, void (*)(ColorIcon*)> icon(toolbox::GetColorIcon(iconId),
                                                          toolbox::DisposeColorIcon);
    // Leaves before the groove is painted, so a missing icon means no ruler at all rather than one
    // without a thumb.
    if (!icon) return;
    const Rect groove = RulerGroove(lookIndex, scale);
    if (lookIndex == kRoundedLookIndex) {
        DrawRoundedGroove(groove);
    } else {
        DrawCutGroove(scale.bar, groove);
    }
    PlotRulerThumb(scale, icon.get());
}

void DrawGreyRuler(const LookMessage& message, const ScaleGeometry& scale) {
    const bool shown = (scale.options & (scale_option::kNumbers | scale_option::kMarks)) != 0;
    const bool before = (scale.options & scale_option::kLabelsBefore) != 0;
    // The 13 follows the thumb, which GreyThumbRect moves down by 8 when labels come before: thumb
    // at 8 to 24, groove at 13 to 20. Without labels they lie at 0 to 16 and 5 to 12.
    const int in = !shown ? 5 : (before ? 13 : 3);
    Rect groove;
    if (scale.horizontal) {
        groove = {scale.bar.top + in, scale.bar.left, scale.bar.top + in + 7, scale.bar.right};
    } else {
        // Vertical thumbs are not shifted across the bar, so the offsets here differ less, and the
        // groove stays within the thumb's 16 pixels.
        const int across = !shown ? 4 : (before ? 7 : 3);
        groove = {scale.bar.top, scale.bar.left + across, scale.bar.bottom,
                  scale.bar.left + across + 7};
    }
    const bool enabled = message.IsEnabled();
    Grey(enabled ? 6 : 5);
    toolbox::PaintRect(groove.Inset(1, 1));
    Grey(enabled ? 0 : 9);
    CutCornerFrame(groove, 5);
    if (enabled) {
        Grey(6);
        DrawLine(groove.left + 1, groove.top + 1, groove.right - 2, groove.top + 1);
        Grey(1);
        // `bottom` is already the row below the groove, so this white line lies just outside the
        // frame as its lit lower lip.
        DrawLine(groove.left + 1, groove.bottom, groove.right - 2, groove.bottom);
    }
    // A value out of range leaves the groove empty; both ends count as in range, unlike look 1's
    // pointer.
    if (scale.value >= scale.minimum && scale.value <= scale.maximum) DrawGreyThumb(message, scale);
}

}  // namespace kz::looks::scale_parts
