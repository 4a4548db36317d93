// The document view: the content rectangle of a chart's area divided into a row of tools at the
// top, rulers along the top and left, scroll bars along the bottom and right (with an optional
// zoom box) and the drawing area, which shows part of the document plane. This module lays that
// out from the display options, sets up the plane and view state of a new document, redraws an
// update, scrolls, zooms with a history of the positions zoomed from, and snaps points to the grid.
//
// All rectangles here are pixels of the host window. The plane is three pages wide and two high,
// centred on document point (0, 0). Scroll bars count in steps of 8 pixels. Scrolling yields
// nowhere; drawing goes to the current port.
#pragma once

#include "chart/document/chart_document.h"
#include "platform/toolbox/controls.h"

namespace kz::chart {

constexpr int kToolRowHeight = 27;
constexpr int kRulerWidth = 24;   // the left ruler
constexpr int kRulerHeight = 16;  // the top ruler
constexpr int kZoomBoxWidth = 32;
constexpr int kScrollStep = 8;  // pixels to a scroll bar step
constexpr int kArrowScroll = 32;
constexpr int kLargestScroll = 4096;
constexpr size_t kMaxZoomPositions = 2730;
// Scroll bars of a chart in its own window, and in an area of a form.
constexpr int16_t kWindowScrollBarWidth = 16;
constexpr int16_t kAreaScrollBarWidth = 13;

// The in-area menu bar across the top of a chart's area.
constexpr int kAreaMenuBarHeight = 18;

// The area rectangle inset by 1 pixel (not for a compact label), less the in-area menu bar when it
// is shown.
Rect ContentFromArea(const ChartDocument& document);

// Display options as the document's settings keep them.
bool ShowsToolRow(const ChartDocument& document);  // the tools or the chart button
bool ShowsHorizontalScrollBar(const ChartDocument& document);
bool ShowsVerticalScrollBar(const ChartDocument& document);
bool IsCompactLabel(const ChartDocument& document);

// From the content rectangle.
Rect VerticalScrollBarRect(const ChartDocument& document);
Rect HorizontalScrollBarRect(const ChartDocument& document);
Rect ZoomBoxRect(const ChartDocument& document);
Rect ToolRowRect(const ChartDocument& document);

// The drawing area and the origin pixel at its top left corner.
void LayoutView(ChartDocument& document);
// The ruler corner and the two rulers, in the ruler settings.
void LayoutRulers(ChartDocument& document);

// Resets the view of a document being made: the plane from the page of its print record (letter
// less 18 points of margin without one), the origin at the plane's top left corner, zoom 1.0, the
// drawing defaults and display options of a new document; then the layout for `content`.
void NewDocumentView(ChartDocument& document, const Rect& content);
// The drawing defaults and display options of a new document, and the fill and pen patterns of
// the package's resources, which a graph's series take their fills from. The package's template
// document takes them as it is made, since every area that is cleared takes its settings.
void SetNewDocumentSettings(ChartDocument& document);
// The sheet's size and margins in points from the document's print record; letter less 18 points
// of margin without one.
void ReadPage(ChartDocument& document);
// Takes everything the view holds: objects, selection, zoom history, print record, hot links.
void DisposeDocumentView(ChartDocument& document);

// The plane or, in a dimension where it is smaller than a page, a page centred on 0; grown by the
// page margins.
DocumentRect PaperRect(const ChartDocument& document);

// Redraws what of the view lies in `update`: page frame, the objects that meet it, the edited text
// on top, the selection's handles in edit state, and the rulers.
void UpdateView(ChartDocument& document, const Rect& update);
void DrawPageFrame(ChartDocument& document, const Rect& update);

// The scroll bars' ranges and values for the plane and the view.
struct ScrollSetting {
    int16_t minimum = 0;
    int16_t maximum = 0;
    int16_t value = 0;
    friend bool operator==(const ScrollSetting&, const ScrollSetting&) = default;
};
ScrollSetting HorizontalScrollSetting(const ChartDocument& document);
ScrollSetting VerticalScrollSetting(const ChartDocument& document);
void SetUpScrollBars(ChartDocument& document);

// Scrolls the drawing area by pixels (at most kLargestScroll each way) and moves the origin with
// it. Clears the zoom history.
void ScrollView(ChartDocument& document, int dh, int dv);
// While dragging: a point beyond an edge of the drawing area scrolls by kArrowScroll towards it, as
// far as the scroll bars allow. Whether anything moved.
bool AutoScroll(ChartDocument& document, Point point);

enum class ScrollApply : uint8_t { ByScrolling, Now };
enum class ScrollCentre : uint8_t { Corner, Centre };
// Puts (x, y) at the top left corner of the view, or its centre, kept inside the plane.
void ScrollTo(ChartDocument& document, ScrollApply apply, ScrollCentre centre, DocumentUnit x,
              DocumentUnit y);

// A new zoom, or a ratio to the current one, with the view placed at the anchor.
enum class ZoomGiven : uint8_t { Zoom, Ratio };
void SetZoom(ChartDocument& document, ZoomGiven given, Fixed1616 value, ScrollCentre centre,
             DocumentPoint anchor);
// 1.0 when the paper (72 points larger each way) fits the view, else the scale that makes it fit.
Fixed1616 ZoomToFit(const ChartDocument& document);
void RememberZoom(ChartDocument& document);
// A zoom found in the history goes back to its origin; another is centred on the anchor.
void RecallZoom(ChartDocument& document, Fixed1616 zoom, DocumentPoint anchor);
void ClearZoomHistory(ChartDocument& document);

// The grid origin: the plane's top left corner moved by the ruler origin.
DocumentPoint RulerOrigin(const ChartDocument& document);
// The nearest grid point, half-way going towards the grid origin; unchanged without snapping.
DocumentPoint SnapPointToGrid(const ChartDocument& document, DocumentPoint point);
// The centre of the content less the scroll bars.
Point ContentCentre(const ChartDocument& document);

// The display toggles of menu 18, by item: 1 in-area menu bar (full charts in an area only), 2
// tool row, 3 chart button, 4 scroll bars (both, and remembered for new documents), 5 rulers
// (both). Each flips its option, marks the document modified and its item checked or not, lays
// the view out again and then zooms to fit or keeps the origin inside the plane.
enum class DisplayOption : uint8_t {
    MenuBar = 1,
    ToolRow = 2,
    ChartButton = 3,
    ScrollBars = 4,
    Rulers = 5
};
void ToggleOption(ChartDocument& document, DisplayOption option);
void ToggleMenuBar(ChartDocument& document);
void ToggleToolRow(ChartDocument& document);
void ToggleChartButton(ChartDocument& document);
void ToggleScrollBars(ChartDocument& document);
void ToggleRulers(ChartDocument& document);
// Shows or hides the zoom box; the horizontal scroll bar moves over by its width.
void SetZoomBox(ChartDocument& document, bool shown);
// The origin pixel is the drawing area's top left corner.
void SetOriginFromLayout(ChartDocument& document);
// Lays the whole view out again for the options as they stand.
void ApplyDisplayOptions(ChartDocument& document);

// A click in one of the document's scroll bars: the thumb scrolls by where it was let go, arrows
// by kArrowScroll and the page parts by the view's size, while they are pressed and the bar's value
// can still change. Yields.
void TrackScrollBar(ChartDocument& document, ControlRecord** bar, ControlPart part, Point point);

// Places both scroll bars on their rectangles, shown or hidden as the options say.
void PlaceScrollBars(ChartDocument& document);

}  // namespace kz::chart
