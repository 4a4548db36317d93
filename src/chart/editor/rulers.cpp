/*
 * Draws both rulers through one shared routine that takes the axis as data, and keeps a marker
 * line in each up to date. DrawRuler measures along the axis from the ruler's origin, walks the
 * divisions that can touch the ruler and turns each into a major tick, its minor ticks and a
 * label. Marker positions live as pixels in the document's ruler settings, beside the rectangles
 * the markers are drawn in. A marker has to be drawn over with the same position, place and reach
 * before its position changes; MoveRulerMarkers keeps that order.
 */
#include "chart/editor/rulers.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "chart/draw/areas.h"
#include "chart/draw/coordinates.h"
#include "chart/draw/view.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"

namespace kz::chart {
namespace {

constexpr int kLabelSize = 9;
constexpr int kApplicationFontNumber = 1;
// Labels stand 8 pixels below the top ruler's top; document positions this far beyond the
// ruler's ends are drawn too, so that labels cut by an edge still show.
constexpr int kLabelBaseline = 8;
constexpr DocumentUnit kRangeAllowance = 18432;
// Minor ticks: 8 pixels at the first level, 5 at the second, 2 below; none closer than 3 pixels.
constexpr int kClosestTicks = 3;
constexpr int kTickLengths[] = {8, 5, 2};
constexpr int kShortTick = 2;
// An even count of subdivisions is halved, each half with a longer tick than the next.
constexpr int kHalves = 2;
constexpr kz::Pattern kHMarkerPattern{{0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00}};
constexpr kz::Pattern kVMarkerPattern{{0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}};

// Levels count from 1. From the third on, ticks share the last length, so deep halving stays
// inside the table; level 0 would read before it.
int TickLength(int level) {
    return kTickLengths[std::min(level, 3) - 1];
}

// Each pass marks the middle, recurses into the left half and goes on with the right, so both
// halves get the same count and level. From 0 to 80 with 4 subdivisions it adds 40 (length 8),
// then 20 and 60 (length 5). With 10 over 0 to 100 it adds 50, and the odd 5 left in each half
// gives short ticks 10 pixels apart. The ticks are therefore not in ascending order.
void AddMinorTicks(int low, int high, int level, int subdivisions, std::vector<RulerTick>& ticks) {
    while (subdivisions % kHalves == 0 && subdivisions > 0) {
        const int middle = (low + high) / 2;
        // Returning drops the finer levels of this stretch too, since their ticks would stand
        // closer still.
        if (middle - low < kClosestTicks) return;
        ticks.push_back({middle, TickLength(level)});
        ++level;
        subdivisions /= 2;
        AddMinorTicks(low, middle, level, subdivisions, ticks);
        low = middle;
    }
    // A count of 1 means that the halving used it up. Zero or less adds nothing, and must not
    // reach the division below.
    if (subdivisions <= 1) return;
    // Whole pixels, with the remainder left in the last gap: 52 pixels in 5 parts give ticks at
    // 10, 20, 30 and 40 and a last gap of 12.
    const int step = (high - low) / subdivisions;
    if (step < kClosestTicks) return;
    for (int tick = 1; tick < subdivisions; ++tick)
        ticks.push_back({low + tick * step, kShortTick});
}

// Index 1 is the top ruler and index 0 the left one.
bool HRulerShown(const ChartDocument& document) {
    return document.settings.rulersShown[1] != 0;
}

bool VRulerShown(const ChartDocument& document) {
    return document.settings.rulersShown[0] != 0;
}

// One ruler's drawing along its axis: the positions come from the document coordinates of that
// axis, the ticks stand on the ruler's inner edge.
struct RulerAxis {
    bool horizontal;
    Rect rect;
};

void Line(int h1, int v1, int h2, int v2) {
    toolbox::MoveTo(h1, v1);
    toolbox::LineTo(h2, v2);
}

// Ticks grow from the inner edge outwards. A rectangle's bottom and right lie one past its last
// pixel, hence the - 1.
void DrawTick(const RulerAxis& axis, int position, int length) {
    const Rect& r = axis.rect;
    if (axis.horizontal) return Line(position, r.bottom - 1, position, r.bottom - 1 - length);
    Line(r.right - 1, position, r.right - 1 - length, position);
}

void DrawMajorTick(const RulerAxis& axis, int position) {
    const Rect& r = axis.rect;
    if (axis.horizontal) return Line(position, r.top, position, r.bottom - 1);
    Line(r.left, position, r.right - 1, position);
}

void DrawLabel(const RulerAxis& axis, int position, int32_t value) {
    // Numbers count up on both sides of the origin, so a mark before zero shows no minus sign.
    const std::string text = std::to_string(std::abs(value));
    const Rect& r = axis.rect;
    if (axis.horizontal) {
        toolbox::MoveTo(position - toolbox::TextWidth(text) - 1, r.top + kLabelBaseline);
    } else {
        toolbox::MoveTo(r.left + 1, position - 1);
    }
    toolbox::DrawText(text);
}

int PixelOf(const ChartDocument& document, const RulerAxis& axis, DocumentUnit position) {
    return axis.horizontal ? UnitsToPixelH(document, position) : UnitsToPixelV(document, position);
}

void DrawRuler(ChartDocument& document, const RulerAxis& axis) {
    const ScopedClip clip(axis.rect);
    const ScopedPen pen;
    const ScopedTextState text;
    toolbox::ResetPen();
    toolbox::SetTextFont(kApplicationFontNumber);
    toolbox::SetTextSize(kLabelSize);
    toolbox::SetTextFace(kPlainFace);
    toolbox::EraseRect(axis.rect);
    const RulerDivision division = ScaledDivision(document);
    // Without a usable division the ruler stays erased, without edge lines; the walk below would
    // divide by zero or never end. The guards restore the port's state on this return too.
    if (division.length <= 0) return;
    const Rect& r = axis.rect;
    const DocumentPoint origin = RulerOrigin(document);
    // The horizontal axis counts rightwards, the vertical downwards, which is down the document.
    const int sign = axis.horizontal ? 1 : -1;
    const DocumentUnit zero = axis.horizontal ? origin.h : origin.v;
    const DocumentUnit first =
        axis.horizontal ? PixelToUnitsH(document, r.left) : PixelToUnitsV(document, r.top);
    const DocumentUnit last =
        axis.horizontal ? PixelToUnitsH(document, r.right) : PixelToUnitsV(document, r.bottom);
    const auto along = [&](DocumentUnit position) { return (position - zero) * sign; };
    const int64_t start = along(first) - kRangeAllowance;
    const int64_t end = along(last) + kRangeAllowance;
    // Division rounds towards zero, which for a negative start lands one mark too late: -25 / 10
    // gives -2, and as -20 lies beyond -25 the step goes back to -3. Without this the first
    // visible stretch could lack its minor ticks.
    int64_t steps = start / division.length;
    if (steps * division.length > start) --steps;
    const int subdivisions = document.settings.rulerSettings.subdivisions;
    for (int64_t at = steps; at * division.length < end; ++at) {
        const auto position = static_cast<DocumentUnit>(zero + sign * at * division.length);
        const int pixel = PixelOf(document, axis, position);
        // The next mark is converted from its own document position, not by adding a fixed pixel
        // length, so rounding does not add up along the ruler and the minor ticks fit the gap
        // actually drawn.
        const int next = PixelOf(document, axis, position + sign * division.length);
        DrawMajorTick(axis, pixel);
        for (const RulerTick& tick : MinorTicks(pixel, next, subdivisions)) {
            DrawTick(axis, tick.position, tick.length);
        }
        DrawLabel(axis, pixel, static_cast<int32_t>(at * division.labelStep));
    }
    if (axis.horizontal) {
        toolbox::MoveTo(r.right - 1, r.bottom - 1);
        toolbox::LineTo(r.left, r.bottom - 1);
        toolbox::LineTo(r.left, r.top);
    } else {
        toolbox::MoveTo(r.left, r.top);
        toolbox::LineTo(r.right - 1, r.top);
        toolbox::LineTo(r.right - 1, r.bottom - 1);
    }
}

void DrawMarker(const ChartDocument& document, bool horizontal, MarkerPlace place,
                MarkerReach reach) {
    const RulerSettings& rulers = document.settings.rulerSettings;
    const Rect& ruler = horizontal ? rulers.topRulerRect : rulers.leftRulerRect;
    const int position = horizontal ? rulers.markerH : rulers.markerV;
    const int low = horizontal ? ruler.left : ruler.top;
    const int high = horizontal ? ruler.right : ruler.bottom;
    // The same test applies when a marker is drawn and when it is taken away, so one outside its
    // ruler is skipped both times and leaves nothing behind.
    if (position <= low || position >= high) return;
    // The tracks clip their drawing to the drawing area, but a marker lies in its ruler beside
    // it: it is drawn within the whole view, or a track would move it without drawing it.
    const ScopedValue<Region> clip(CurrentPort().clip, CurrentPort().clip);
    ClipToHost(&document, document.viewRect);
    const ScopedPen pen;
    toolbox::ResetPen();
    toolbox::SetPenMode(TransferMode::PatternXor);
    toolbox::SetPenPattern(horizontal ? kHMarkerPattern : kVMarkerPattern);
    const Rect& area = document.drawRect;
    const int nearEdge = horizontal ? ruler.top : ruler.left;
    const int farEdge = horizontal ? ruler.bottom : ruler.right;
    const int areaEdge = horizontal ? area.bottom : area.right;
    // The line spans the ruler's thickness unless a case below changes it. `BesideRuler` starts
    // past the ruler and runs to the far edge of the drawing area whatever the reach.
    int from = nearEdge;
    int to = farEdge - 1;
    if (place == MarkerPlace::InRuler && reach == MarkerReach::AcrossWindow) to = areaEdge - 1;
    if (place == MarkerPlace::BesideRuler) {
        from = farEdge + 1;
        to = areaEdge - 1;
    }
    if (horizontal) return Line(position, from, position, to);
    Line(from, position, to, position);
}

}  // namespace

std::vector<RulerTick> MinorTicks(int low, int high, int subdivisions) {
    std::vector<RulerTick> ticks;
    // The halving needs low before high, since a negative distance would count as too close and
    // give no ticks.
    if (high < low) std::swap(low, high);
    AddMinorTicks(low, high, 1, subdivisions, ticks);
    return ticks;
}

RulerDivision ScaledDivision(const ChartDocument& document) {
    const RulerSettings& rulers = document.settings.rulerSettings;
    RulerDivision division{rulers.tickSpacing, rulers.labelStep};
    // A length of zero or less would never grow by doubling, so it goes back unchanged and
    // DrawRuler stops on it.
    if (division.length <= 0) return division;
    const DocumentUnit shortest = PixelsToLengthWide(document, kShortestDivision);
    // Length and label step double together, so the labels stay true. A division that measures 10
    // pixels with label step 1 goes to 20 and then 40 pixels, with label step 4.
    while (division.length < shortest) {
        division.length *= 2;
        division.labelStep *= 2;
    }
    return division;
}

void DrawHRuler(ChartDocument& document, const Rect& ruler) {
    DrawRuler(document, {.horizontal = true, .rect = ruler});
    // Erasing the ruler took the marker with it, so it is drawn afresh here. Its extent comes from
    // the rectangle in the settings, not from `ruler`.
    DrawHRulerMarker(document, MarkerPlace::InRuler, MarkerReach::RulerOnly);
}

void DrawVRuler(ChartDocument& document, const Rect& ruler) {
    DrawRuler(document, {.horizontal = false, .rect = ruler});
    DrawVRulerMarker(document, MarkerPlace::InRuler, MarkerReach::RulerOnly);
}

void DrawHRulerMarker(ChartDocument& document, MarkerPlace place, MarkerReach reach) {
    if (HRulerShown(document)) DrawMarker(document, true, place, reach);
}

void DrawVRulerMarker(ChartDocument& document, MarkerPlace place, MarkerReach reach) {
    if (VRulerShown(document)) DrawMarker(document, false, place, reach);
}

void MoveRulerMarkers(ChartDocument& document, Point pointer, MarkerPlace hPlace,
                      MarkerReach hReach, MarkerPlace vPlace, MarkerReach vReach) {
    if (!HRulerShown(document) && !VRulerShown(document)) return;
    Point at = pointer;
    // The pointer goes to document units, is snapped there and comes back as pixels, so the
    // markers show where an object would land. Both point types list v before h.
    if (document.settings.gridSnap != 0) {
        const DocumentPoint snapped = SnapPointToGrid(
            document, {PixelToUnitsV(document, pointer.v), PixelToUnitsH(document, pointer.h)});
        at = {static_cast<int16_t>(UnitsToPixelV(document, snapped.v)),
              static_cast<int16_t>(UnitsToPixelH(document, snapped.h))};
    }
    RulerSettings& rulers = document.settings.rulerSettings;
    if (HRulerShown(document) && rulers.markerH != at.h) {
        // The first call removes the line at the old position and must come before the assignment;
        // the second draws it at the new one. A hidden ruler keeps its old marker position.
        DrawHRulerMarker(document, hPlace, hReach);
        rulers.markerH = at.h;
        DrawHRulerMarker(document, hPlace, hReach);
    }
    if (VRulerShown(document) && rulers.markerV != at.v) {
        DrawVRulerMarker(document, vPlace, vReach);
        rulers.markerV = at.v;
        DrawVRulerMarker(document, vPlace, vReach);
    }
}

void FollowPointerWithMarkers(ChartDocument& document, Point pointer) {
    MoveRulerMarkers(document, pointer, MarkerPlace::InRuler, MarkerReach::RulerOnly,
                     MarkerPlace::InRuler, MarkerReach::RulerOnly);
}

}  // namespace kz::chart
