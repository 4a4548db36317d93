// The rulers along the top and the left of a chart window: numbered divisions, halved minor
// ticks, and a dotted marker in each that follows the pointer (snapped to the grid when snapping
// is on) while objects are made, moved or resized. Markers are drawn in exclusive-or, so drawing
// one a second time takes it away. Drawing goes to the current port; nothing here yields.
#pragma once

#include <cstdint>
#include <vector>

#include "chart/document/chart_document.h"
#include "platform/geometry.h"

namespace kz::chart {

// A division is doubled (with its label step) until it is at least this many pixels long.
constexpr int kShortestDivision = 24;

// Whether a marker is drawn inside its ruler only or on across the drawing area too.
enum class MarkerReach : uint8_t { RulerOnly, AcrossWindow };
enum class MarkerPlace : uint8_t { InRuler, BesideRuler };

void DrawHRuler(ChartDocument& document, const Rect& ruler);
void DrawVRuler(ChartDocument& document, const Rect& ruler);
void DrawHRulerMarker(ChartDocument& document, MarkerPlace place, MarkerReach reach);
void DrawVRulerMarker(ChartDocument& document, MarkerPlace place, MarkerReach reach);
// Both markers to the pointer (local pixels); each is redrawn only when its position changed.
void MoveRulerMarkers(ChartDocument& document, Point pointer, MarkerPlace hPlace,
                      MarkerReach hReach, MarkerPlace vPlace, MarkerReach vReach);
// The markers as the tracking loops move them: in the rulers, across the window.
void FollowPointerWithMarkers(ChartDocument& document, Point pointer);

// One minor tick of a division: its position in pixels along the ruler and its length.
struct RulerTick {
    int position = 0;
    int length = 0;
};
// The minor ticks between two division positions (pixels) for a subdivision count.
std::vector<RulerTick> MinorTicks(int low, int high, int subdivisions);
// The division length (document units) and label step after doubling for the zoom.
struct RulerDivision {
    DocumentUnit length = 0;
    int32_t labelStep = 0;
};
RulerDivision ScaledDivision(const ChartDocument& document);

}  // namespace kz::chart
