// The row across the top of a chart's view: the chart button, the seven tool buttons and the
// message box, where the view lays the row out (`ToolRowRect`); the zoom box left of the
// horizontal scroll bar; and the tips and messages shown while the mouse rests on them.
//
// Geometry, in pixels of the host window, from the content rectangle C:
//   chart button   C.top, C.left - 1, 27 high and 38 wide (cut at C.right); its picture sits at
//                  +3, +6 to +24, +38 of it
//   tools          21 x 21 from the row's top + 3, left to right from the row's left (the chart
//                  button's right when it is shown), 6 pixels before tool 0 and before tool 1
//   message box    10 pixels right of the last tool (or of the chart button) to C.right - 5
//
// Tool buttons are pixel patterns: tool t up is pattern 14500 + t, pressed 14600 + t. Drawing
// goes to the current port and yields nowhere; `TrackTips` reads the mouse and the event queue.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "chart/document/chart_document.h"
#include "chart/document/chart_globals.h"

namespace kz::chart {

constexpr size_t kTextToolIndex = static_cast<size_t>(Tool::Text);
constexpr int kToolSize = 21;
constexpr int16_t kChartButtonIcon = 14510;
constexpr int16_t kPressedToolOffset = 100;
constexpr int16_t kToolTextList = 14512;
// A tip waits this many ticks with the mouse at rest before it is shown.
constexpr uint32_t kTipDelay = 20;

enum class ToolLook : uint8_t { Normal, Selected };
enum class Dimming : uint8_t { None, Dimmed };
enum class ToolState : uint8_t { Enabled, Disabled };

Rect ChartButtonRect(const ChartDocument& document);
Rect MessageBoxRect(const ChartDocument& document);
// The chart button's picture rectangle (`chartTypeRect`) and the seven tool rectangles; tools
// that are not shown get empty rectangles.
void LayoutTools(ChartDocument& document);

// An icon below 1 is pattern -icon (-icon + 100 selected); 1 or more a colour icon on a button.
void DrawToolButton(ToolLook look, Dimming dimming, int16_t icon, const Rect& rect);
void DrawTool(const ChartDocument& document, int tool, ToolLook look);
void DrawChartButton(const ChartDocument& document);
void DrawAllTools(const ChartDocument& document);
// With the tool row shown and the document in edit state, clipped to the row.
void ShowToolSelected(const ChartDocument& document, int tool, ToolLook look);
// Another tool (0 to 6) becomes current and not sticky; the row shows the change.
void ChooseTool(ChartDocument& document, int tool);
void SetToolEnabled(ChartDocument& document, int tool, ToolState state);
// The tool whose rectangle holds the point; -1 for none or a disabled one.
int ToolAt(const ChartDocument& document, Point point);

// The zoom in percent, with one decimal and no trailing zeros: "100", "62.5".
std::string ZoomText(Fixed1616 zoom);
void DrawZoomBox(const ChartDocument& document);
// Stores the text (at most 255 characters) when one is given, and draws the box when the row is
// shown and the box is not empty.
void DrawMessage(ChartDocument& document, std::optional<std::string_view> text);

// Idle (no point): the message of the element under the mouse at once, its tip once the mouse
// has rested kTipDelay ticks with no event waiting. A click: what lies under its point, for the
// graph to highlight.
void TrackTips(ChartDocument& document, std::optional<Point> click);

}  // namespace kz::chart
