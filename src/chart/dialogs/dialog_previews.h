// The previews of the chart's dialogs. A dialog's form has a plug-in area "us1"; the dialog binds
// a procedure of the package's to it, which the engine calls to draw the area (its update event)
// and when the mouse is pressed inside it. While the dialog runs, what the preview shows lives in
// the dialog's own state, which the binding reaches; the preview never changes the chart.
//
//   DepthValues shown{graph.depthH, graph.depthV};
//   const PreviewArea preview(dialog, [&](const Rect& area) { DrawDepthPreview(area, shown); });
//   ... after a change: shown = ...; preview.Redraw();
//
// Every drawing below draws into the current port, within `area` (port coordinates: the inside of
// the area's frame when the engine asks), and leaves
// the port's pen, colours and clip as it found them. None yields, but TrackPageGrid, which polls
// the mouse until the button comes up.
#pragma once

#include <cstdint>
#include <functional>

#include "chart/document/chart_document.h"
#include "chart/graph/graph_record.h"
#include "platform/geometry.h"

namespace kz::chart {

class ChartDialog;

// Binds the drawing (and a reaction to a press, which by default does nothing) to "us1" of the
// dialog, which must be filling or open, for the binding's life. Bindings nest: the innermost
// one serves.
class PreviewArea {
public:
    using Draw = std::function<void(const Rect& area)>;
    using Press = std::function<void(const Rect& area)>;
    PreviewArea(ChartDialog& dialog, Draw draw, Press press = {});
    ~PreviewArea();
    PreviewArea(const PreviewArea&) = delete;
    PreviewArea& operator=(const PreviewArea&) = delete;

    // The area is drawn again with the dialog's next update.
    void Redraw() const;

    // What the engine's call comes to: the message of the event, and what the procedure answers.
    static constexpr int16_t kDrawMessage = 6;
    static constexpr int16_t kPressMessage = 1;
    static constexpr int32_t kNotHandled = 102;
    // Draws or reacts for the innermost binding; kNotHandled for any other message, or with none.
    static int32_t Serve(int16_t message, const Rect& area);

private:
    ChartDialog& dialog_;
    Draw draw_;
    Press press_;
    const PreviewArea* outer_;
};

// A sample graph of the graph's chart type, seen from the angles (whole degrees) and with the
// graph's options, in `area` inset by 10 pixels; the document's default series fills are those
// of this screen. The sample is gone when the drawing ends; nothing is drawn when none can be
// made.
struct ViewAngles {
    int32_t rotation = 0;
    int32_t elevation = 0;
};
void DrawView3DPreview(ChartDocument& document, Graph& graph, ViewAngles angles, const Rect& area);

// Two bars on white standing on a line three quarters down: a yellow one over the second fifth of
// the width, half the height tall, and a cyan one over the fourth fifth, a third tall. Each front
// face is the bar moved by the offsets and framed black; side and top or bottom faces join it to
// the bar's place where an offset is not 0.
struct DepthValues {
    int32_t horizontal = 0;
    int32_t vertical = 0;
};
void DrawDepthPreview(const Rect& area, DepthValues depth);

// On white, a black rounded rectangle 3 pixels inside the area, its corners of `radius` pixels
// (a plain rectangle for 0).
void DrawRoundCornersPreview(const Rect& area, int32_t radius);

// On white, a red rectangle (a quarter of the width, half the height) and a yellow one (half the
// width, a quarter of the height), framed black, placed as the two choices say, 6 pixels from the
// edges: across 0 the red at the left and the yellow at the right, 1 both left, 2 both centred,
// 3 both right; down likewise with the red at the top.
struct AlignChoices {
    int horizontal = 0;
    int vertical = 0;
};
void DrawAlignPreview(const Rect& area, AlignChoices choices);

// The drawing over its pages, as the preferences show it: a cell stands for a page (9 by 9 pixels
// for a square page, 9 by 7 for a wide one, 7 by 9 for a tall one) and the drawing is as many
// cells wide and high as it has pages, a part page as a part cell (at least 2 pixels).
struct PageGrid {
    DocumentUnit pageWidth = 0, pageHeight = 0;  // a page without a side counts as the drawing's
    DocumentUnit drawingWidth = 0, drawingHeight = 0;  // what is shown
    DocumentUnit maxWidth = 0, maxHeight = 0;          // what a drawing may reach

    int CellWidth() const;
    int CellHeight() const;
    // The drawing's rectangle from the area's top left corner.
    Rect DrawingRect(const Rect& area) const;
    // The drawing becomes as many whole pages as `point` is cells from the area's corner, plus
    // one, each way at most the maximum.
    void TakePagesUpTo(const Rect& area, Point point);
};
// The area grey, the drawing white with its right and bottom edges black and a black line at every
// whole page across and down.
void DrawPageGridPreview(const Rect& area, const PageGrid& grid);
// While the button is down, the drawing follows the mouse inside the area, drawn at every change.
// Yields.
void TrackPageGrid(const Rect& area, PageGrid& grid);

}  // namespace kz::chart
