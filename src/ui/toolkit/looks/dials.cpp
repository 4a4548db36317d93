// Dials: a half disc filled up to the value, with a rim in relief and in look 4 a needle.
#include <algorithm>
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
namespace {

constexpr double kRadiansPerDegree = 0.01745327777777778;
// A dial's half disc, in the arc calls' degrees: from its left end up through the top to its right
// end.
constexpr int kDialStart = -90;
constexpr int kDialSweep = 180;
constexpr int kDialEnd = kDialStart + kDialSweep;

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
    dial.filled =
        range > 0 ? (std::clamp(value, minimum, maximum) - minimum) / (range / kDialSweep) : 0;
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
        toolbox::SetBackgroundColor(kDarkBlue);
        toolbox::FillArc(dial.oval, kDialStart, u, kGrayPattern);
        toolbox::SetBackgroundColor(c.White);
        if (u < kDialSweep)
            toolbox::FillArc(dial.oval, u + kDialStart, kDialSweep - u, kGrayPattern);
        Fore(c.ButtonText);
    } else {
        if (lookIndex == kRoundedLookIndex && IsAutomatic(message)) Fore(c.SelectionColour);
        toolbox::FillArc(dial.oval, kDialStart, u, kBlackPattern);
        if (u < kDialSweep)
            toolbox::FillArc(dial.oval, u + kDialStart, kDialSweep - u, kWhitePattern);
        Fore(lookIndex == kRoundedLookIndex ? c.ButtonText : toolbox::GetForegroundColor());
    }
    toolbox::FrameArc(dial.oval, kDialStart, kDialSweep);
    DrawLine(r.left, r.bottom - 1, r.right - 1, r.bottom - 1);
}

// Look 3's rim in relief: dark up to 45 degrees past the top, then light, two pixels wide.
void DrawReliefDialRim(const Rect& r, const DialAngles& dial) {
    const InterfaceColourSet& c = InterfaceColours;
    const RGBColor light = AverageColour(c.HighlightText, c.ButtonFace);
    toolbox::SetPenSize(2, 1);
    Fore(c.ButtonText);
    toolbox::FrameArc(dial.oval, kDialStart, 135);
    Fore(c.ButtonShadow);
    toolbox::FrameArc(dial.oval, 40, 10);
    Fore(light);
    toolbox::FrameArc(dial.oval, 45, 45);
    toolbox::SetPenSize(1, 1);
    Fore(c.ButtonShadow);
    toolbox::FrameArc(dial.oval, kDialStart, 135);
    Fore(AverageColour(c.ButtonShadow, c.HighlightText));
    toolbox::FrameArc(dial.oval, 40, 10);
    Fore(c.HighlightText);
    toolbox::FrameArc(dial.oval, 45, 45);
    DrawLine(r.left, r.bottom - 1, r.right - 1, r.bottom - 1);
    Fore(light);
    DrawLine(r.left + 1, r.bottom - 2, r.right - 2, r.bottom - 2);
}

// Look 4's half disc: the role's shade up to the value, grey after it.
void PaintGreyDialDisc(const LookMessage& message, const DialAngles& dial, int role) {
    const int u = static_cast<int>(dial.filled);
    Fore(ScaleRole(message, role, role));
    toolbox::PaintArc(dial.oval, kDialStart, u);
    if (u < kDialSweep) {
        Grey(4);
        toolbox::PaintArc(dial.oval, u + kDialStart, kDialSweep - u);
    }
}

// In the colours of look 4's other disabled scales: embossing would turn its grey ground into a
// box and keep only the darkest strokes of the rim.
void DrawDisabledGreyDial(const LookMessage& message, const DialAngles& dial) {
    const Rect& r = message.rect;
    PaintGreyDialDisc(message, dial, 3);
    Grey(9);
    toolbox::FrameArc(dial.oval, kDialStart, kDialSweep);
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
    toolbox::SetPenSize(3, 3);
    Fore(ScaleRole(message, 3, 3));
    toolbox::FrameArc(dial.oval, kDialStart, u);
    toolbox::SetPenSize(2, 2);
    Grey(1);
    toolbox::FrameArc(dial.oval, kDialStart, u);
    toolbox::SetPenSize(1, 1);
    if (u <= kFadeStart) {
        Grey(0);
        toolbox::FrameArc(dial.oval, kDialStart, 112);
        Grey(9);
        toolbox::FrameArc(dial.oval, 22, 8);
        Grey(5);
        toolbox::FrameArc(dial.oval, 30, 8);
        Grey(2);
        toolbox::FrameArc(dial.oval, 38, 7);
        Grey(1);
        toolbox::FrameArc(dial.oval, 45, 45);
        return;
    }
    // Past the value the rim fades through three greys of a step each, then stays light.
    constexpr int kFadeStep = 8;  // degrees
    int at = u + kDialStart;
    Grey(0);
    toolbox::FrameArc(dial.oval, kDialStart, u);
    for (const int level : {9, 5, 2}) {
        Grey(level);
        toolbox::FrameArc(dial.oval, at, kFadeStep);
        at += kFadeStep;
    }
    Grey(1);
    if (at < kDialEnd) toolbox::FrameArc(dial.oval, at, kDialEnd - at);
}

// The base line, lit from the left end up to the middle, or to the right end when full.
void DrawGreyDialBase(const LookMessage& message, const DialAngles& dial, int middle) {
    const Rect& r = message.rect;
    const int u = static_cast<int>(dial.filled);
    Grey(1);
    DrawLine(r.left, r.bottom - 1, r.right - 1, r.bottom - 1);
    if (u == 0) return;
    const bool full = u >= kDialSweep;
    Fore(ScaleRole(message, 11, 11));
    DrawLine(r.left + 1, r.bottom - 2, full ? r.right - 2 : middle, r.bottom - 2);
    Fore(ScaleRole(message, 7, 8));
    DrawLine(r.left + 2, r.bottom - 3, full ? r.right - 3 : middle - 2, r.bottom - 3);
}

}  // namespace

void DrawClassicDial(const LookMessage& message, int lookIndex, const ScaleGeometry& scale) {
    const InterfaceColourSet& c = InterfaceColours;
    const Rect& r = message.rect;
    ScopedClip clip(r);
    const DialAngles dial = DialOf(message, scale);
    const int u = static_cast<int>(dial.filled);
    toolbox::ResetPen();
    if (lookIndex == kFlatLookIndex || lookIndex == kRoundedLookIndex) {
        DrawFlatDial(message, lookIndex, dial);
        return;
    }
    ScopedColors colours;
    ApplyMessageColours(message, lookIndex);
    Fore(ScaleFillColour(message));
    toolbox::FillArc(dial.oval, kDialStart, u, kBlackPattern);
    toolbox::SetBackgroundColor(c.ButtonFace);
    if (u < kDialSweep) toolbox::FillArc(dial.oval, u + kDialStart, kDialSweep - u, kWhitePattern);
    if (!message.IsEnabled()) {
        // The embossing keeps only dark strokes, and the relief rim is light from 45 degrees on:
        // a plain dark rim keeps the whole half disc in view.
        Fore(c.ButtonText);
        toolbox::FrameArc(dial.oval, kDialStart, kDialSweep);
        DrawLine(r.left, r.bottom - 1, r.right - 1, r.bottom - 1);
        return;
    }
    DrawReliefDialRim(r, dial);
}

void DrawGreyDial(const LookMessage& message, const ScaleGeometry& scale) {
    const Rect& r = message.rect;
    ScopedClip clip(r);
    ScopedPen pen;
    const DialAngles dial = DialOf(message, scale);
    if (!message.IsEnabled()) return DrawDisabledGreyDial(message, dial);
    PaintGreyDialDisc(message, dial, 6);
    const int middle = (r.left + r.right) / 2;
    if (static_cast<int>(dial.filled) != 0) DrawGreyDialNeedle(message, dial, middle);
    DrawGreyDialRim(message, dial);
    DrawGreyDialBase(message, dial, middle);
}

}  // namespace kz::looks::scale_parts
