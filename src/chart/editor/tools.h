// The tools and what a click in a chart document does with them: the select tool selects,
// toggles, drags, resizes and opens objects or draws a selection marquee; the text tool edits or
// makes text objects; the shape tools make rectangles, rounded rectangles, ovals, lines and
// polygons. Clicks outside the drawing area go to the tool buttons, the chart-type button and
// the rulers' corner. Every call that follows the mouse yields through the layer's polling.
#pragma once

#include <array>
#include <cstdint>

#include "chart/document/chart_document.h"
#include "chart/document/chart_globals.h"
#include "chart/editor/hit_tests.h"
#include "platform/geometry.h"

namespace kz::chart {

// The marquee's eight dashes, each one step on from the one before; a new one every 4 ticks.
constexpr int kMarqueePatternCount = 8;
constexpr uint32_t kMarqueeTicks = 4;
extern const std::array<const char*, kMarqueePatternCount> kMarqueePatterns;

// Makes the tool current: its button shows pressed, the cursor follows. The select tool ends the
// text editing and selects the text that was edited; a drawing tool deselects everything. The
// hit mode becomes the bounding handles'.
void SelectTool(ChartDocument& document, Tool tool);
// The selection's marks are drawn again when the mode changes.
void SetHitMode(ChartDocument& document, uint8_t mode);

// The modifier keys at the moment of the click.
struct ClickKeys {
    bool shift = false;
    bool option = false;
    bool command = false;
    bool control = false;
};
ClickKeys ReadClickKeys();
ClickKeys ClickKeysOf(uint16_t modifiers);

// A click at a point of the window (local pixels) with the keys held: the current tool inside
// the drawing area, else the chart-type button, the tool buttons or the rulers' corner.
void DocumentClick(ChartDocument& document, Point point, ClickKeys keys);
// The tool buttons follow the mouse while it is down; the one let go over becomes current (and
// stays after one use when double-clicked). The chosen tool, or -1 for none.
int TrackToolButtons(ChartDocument& document);
void ChartTypeButton(ChartDocument& document, Point point);
void RulerClick(ChartDocument& document, Point point);
void MarqueeSelect(ChartDocument& document, Point point, ClickKeys keys);
void CreateShape(ChartDocument& document, Tool tool, Point point);
void TextToolClick(ChartDocument& document, Point point, ClickKeys keys);
// A press on an object selects it (Shift toggles it) and drags the selection. The second press of
// a double click opens the object's editor instead, once it is let go within the click slop
// (chart_window.h) of where it went down; one that moves farther drags as a single press.
void ObjectClick(ChartDocument& document, Point point, ChartObject& object, ClickKeys keys);

}  // namespace kz::chart
