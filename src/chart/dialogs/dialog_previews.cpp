/*
 * Serves the preview area of the chart's dialogs and draws what it shows. The engine calls
 * PreviewAreaProc by address; it passes the event to PreviewArea::Serve, which finds the current
 * PreviewArea through ThePreview and runs its draw or press callback. Nested dialogs stack their
 * previews through `outer_`, so the objects must go in the reverse order of their making. The Draw
 * functions work only within a PreviewDrawing, which keeps the port's state for the caller.
 * PageGrid converts between document units and grid cells, both for drawing and for following the
 * mouse.
 */
#include "chart/dialogs/dialog_previews.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "chart/dialogs/chart_dialog.h"
#include "chart/document/graph_creation.h"
#include "chart/engine/engine_dialogs.h"
#include "chart/graph/graph_messages.h"
#include "kz/plugin.h"
#include "platform/graphics/color.h"
#include "platform/toolbox/drawing/coordinates.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/numerics.h"

namespace kz::chart {
namespace {

// Names both the variable that receives the procedure's address and the form object that Redraw
// asks the engine to draw again, so the two uses must stay the same.
constexpr std::string_view kPreviewArea = "us1";

// The binding that serves "us1" now: the innermost dialog's.
const PreviewArea* ThePreview = nullptr;

// The forms frame their previews with a plain border, which the form draws over the area's edge
// after the area: a preview draws within it.
constexpr int kPreviewFrame = 1;

// The procedure the engine calls for the area, in the packages' form.
void PreviewAreaProc(int32_t*, uint8_t*, KZRect* rect, KZAreaEvent* event) {
    // Without a rectangle or an event there is nothing to draw in or answer through, so the call
    // ends with nothing written.
    if (rect == nullptr || event == nullptr) return;
    Rect area(rect->top, rect->left, rect->bottom, rect->right);
    // Presses get the narrowed area as well, so a press callback measures from the same corner as
    // the drawing.
    toolbox::InsetRect(area, kPreviewFrame, kPreviewFrame);
    // The event's message field carries the answer back: 0 when a callback ran, kNotHandled
    // otherwise.
    event->message = PreviewArea::Serve(event->what, area);
}

int32_t PreviewAreaAddress() {
    return Ref32<void(int32_t*, uint8_t*, KZRect*, KZAreaEvent*)>(&PreviewAreaProc).Value();
}

// The drawing state of the port, with the clip narrowed to the area, black on white and a plain
// pen, for the time of one preview's drawing.
class PreviewDrawing {
public:
    explicit PreviewDrawing(const Rect& area) : clip_(area) {
        toolbox::ResetPen();
        toolbox::SetClassicForegroundColor(ClassicColor::Black);
        toolbox::SetClassicBackgroundColor(ClassicColor::White);
    }

private:
    // The order of these two matters: the state is saved before the clip is narrowed, and on
    // destruction the clip goes first, then the state. The constructor's body sets pen and colours
    // only after both exist.
    ScopedDrawingState state_;
    ScopedClip clip_;
};

// Right and bottom edges are exclusive: the last column of a rectangle is `right - 1`, which is
// why the lines and faces below subtract 1.
int Width(const Rect& rect) {
    return rect.right - rect.left;
}

int Height(const Rect& rect) {
    return rect.bottom - rect.top;
}

// Leaves the foreground black, whatever the fill was.
void PaintFramed(const Rect& rect, ClassicColor fill) {
    toolbox::SetClassicForegroundColor(fill);
    toolbox::PaintRect(rect);
    toolbox::SetClassicForegroundColor(ClassicColor::Black);
    toolbox::FrameRect(rect);
}

// ---- Depth ----

Polygon Face(Point a, Point b, Point c, Point d) {
    // The first corner is repeated at the end so that framing the polygon also draws its fourth
    // side. Points are given vertical first.
    return Polygon{{a, b, c, d, a}};
}

// A face in the bar's colour, outlined in black as the front face is, so that the faces read as
// the sides of one block.
void PaintFace(const Polygon& face, ClassicColor colour) {
    toolbox::SetClassicForegroundColor(colour);
    toolbox::PaintPolygon(face);
    toolbox::SetClassicForegroundColor(ClassicColor::Black);
    toolbox::FramePolygon(face);
}

// The faces that join the front face, moved by the offsets, to the bar's own place.
void PaintJoiningFaces(const Rect& bar, const Rect& front, DepthValues depth, ClassicColor colour) {
    // A front moved right leaves the bar's left side in view, one moved left its right side. With
    // a bar from 20 to 40 and an offset of 5, the face joins column 20 to column 25; with -5 it
    // joins column 39 to column 34. An offset of 0 would give a face without width, so it is
    // skipped.
    if (depth.horizontal != 0) {
        const int16_t barSide = depth.horizontal > 0 ? bar.left : bar.right - 1;
        const int16_t frontSide = depth.horizontal > 0 ? front.left : front.right - 1;
        PaintFace(Face({front.top, frontSide}, {bar.top, barSide}, {bar.bottom - 1, barSide},
                       {front.bottom - 1, frontSide}),
                  colour);
    }
    // The same for the vertical offset, where positive is downward: the top edges are joined then,
    // the bottom edges for a negative one.
    if (depth.vertical != 0) {
        const int16_t barEdge = depth.vertical > 0 ? bar.top : bar.bottom - 1;
        const int16_t frontEdge = depth.vertical > 0 ? front.top : front.bottom - 1;
        PaintFace(Face({frontEdge, front.left}, {barEdge, bar.left}, {barEdge, bar.right - 1},
                       {frontEdge, front.right - 1}),
                  colour);
    }
}

// The front face goes last because it covers the parts of the joining faces that lie behind it.
// With both offsets 0 it is all that is drawn.
void DrawDepthBar(const Rect& bar, DepthValues depth, ClassicColor colour) {
    Rect front = bar;
    toolbox::OffsetRect(front, depth.horizontal, depth.vertical);
    PaintJoiningFaces(bar, front, depth, colour);
    PaintFramed(front, colour);
}

// ---- Alignment ----

constexpr int kAlignMargin = 6;
// The places of the alignment's choices, each way (0 is no choice).
constexpr int kLowEnd = 1;
constexpr int kCentred = 2;

// Where a side of `length` starts within [low, high) for a choice: `alone` places it when no
// choice is made (the low end, or else the high end).
int16_t AlignedStart(int choice, int alone, int low, int high, int length) {
    // With low 0, high 100 and length 25, the low end gives 6, centred gives 37 and the high end
    // 69. Any place other than kLowEnd and kCentred is taken as the high end.
    const int place = choice == 0 ? alone : choice;
    if (place == kLowEnd) return static_cast<int16_t>(low + kAlignMargin);
    if (place == kCentred) return static_cast<int16_t>(low + (high - low - length) / 2);
    return static_cast<int16_t>(high - kAlignMargin - length);
}

constexpr int kHighEnd = 3;

// Each direction is resolved by itself, so a choice made in one leaves the other at `alone`.
Rect AlignedRect(const Rect& area, AlignChoices choices, int width, int height, int alone) {
    const int16_t left = AlignedStart(choices.horizontal, alone, area.left, area.right, width);
    const int16_t top = AlignedStart(choices.vertical, alone, area.top, area.bottom, height);
    return {top, left, top + height, left + width};
}

// ---- Page grid ----

constexpr int kLongCell = 9;
constexpr int kShortCell = 7;
constexpr int kSmallestPartCell = 2;

// Pixels for `length` over pages of `page`, `cell` pixels a page.
int CellsFor(DocumentUnit length, DocumentUnit page, int cell) {
    // Without a page size the whole length counts as one page; the lower bound of 1 keeps the
    // division below from dividing by zero.
    if (page <= 0) page = std::max<DocumentUnit>(length, 1);
    const DocumentUnit whole = length / page;
    const DocumentUnit part = length % page;
    int pixels = static_cast<int>(whole) * cell;
    if (part > 0) {
        // A part page is drawn in proportion, but at least two pixels wide so that it can be seen.
        // With cells of 9, a length of 250 over pages of 100 gives 18 + 5 = 23 pixels; a length of
        // 201 gives 18 + 2 = 20, as its part alone would round to 0.
        const auto partPixels = static_cast<int>(
            std::lround(static_cast<double>(part) * cell / static_cast<double>(page)));
        pixels += std::max(partPixels, kSmallestPartCell);
    }
    return pixels;
}

DocumentUnit PageSide(DocumentUnit page, DocumentUnit drawing) {
    return page > 0 ? page : std::max<DocumentUnit>(drawing, 1);
}

}  // namespace

PreviewArea::PreviewArea(ChartDialog& dialog, Draw draw, Press press)
    : dialog_(dialog), draw_(std::move(draw)), press_(std::move(press)), outer_(ThePreview) {
    // The previous binding was kept in `outer_` by the initializers, so it can be overwritten
    // here.
    ThePreview = this;
    // Number() is the context while the dialog is filling and the form once it is open, so the
    // variable is set in whichever is current when the preview is made.
    ChartEpDialogSetVariableByNumber(dialog_.Number(), kPreviewArea, PreviewAreaAddress());
}

PreviewArea::~PreviewArea() {
    // Right only if this is the innermost preview; one destroyed out of order would leave
    // ThePreview on the wrong object.
    ThePreview = outer_;
}

void PreviewArea::Redraw() const {
    ChartEpDialogRedrawObject(dialog_.Number(), kPreviewArea);
}

int32_t PreviewArea::Serve(int16_t message, const Rect& area) {
    const PreviewArea* preview = ThePreview;
    if (preview == nullptr) return kNotHandled;
    // Either callback may be empty; its message is then answered with kNotHandled, like any
    // message other than these two.
    if (message == kDrawMessage && preview->draw_) {
        preview->draw_(area);
        return 0;
    }
    if (message == kPressMessage && preview->press_) {
        preview->press_(area);
        return 0;
    }
    return kNotHandled;
}

// Draws a sample graph of the same type, not the user's own, so the angles being tried are never
// written to `graph`.
void DrawView3DPreview(ChartDocument& document, Graph& graph, ViewAngles angles, const Rect& area) {
    constexpr int kInset = 10;
    const PreviewDrawing drawing(area);
    toolbox::EraseRect(area);
    Rect bounds = area;
    toolbox::InsetRect(bounds, kInset, kInset);
    PrepareSeriesFills(document);
    ResultOr<GraphPointer> sample = CreateSampleGraph(&document, graph.chartType, bounds);
    // When no sample can be made, the area stays erased.
    if (!sample.Ok()) return;
    sample.value->viewRotation = toolbox::IntegerToFixed(angles.rotation);
    sample.value->viewElevation = toolbox::IntegerToFixed(angles.elevation);
    GraphOptions options;
    if (GetGraphOptions(&document, options, graph)) {
        DiscardResult(SetGraphOptions(&document, options, *sample.value),
                      "a sample that refuses the options is drawn with its own");
    } else {
        // Reached when the graph's options cannot be read: the sample keeps its own and is told
        // that its data changed.
        GraphDataChanged(&document, *sample.value);
    }
    // The sample is laid out from its own corner; it is drawn moved to the rectangle.
    const Rect& frame = sample.value->frame;
    static_cast<void>(DrawGraph(document, false, bounds.left - frame.left, bounds.top - frame.top,
                                *sample.value));
    // The sample belongs to this function. It is disposed of last, since `frame` refers into it.
    DisposeGraph(&document, sample.value);
}

void DrawDepthPreview(const Rect& area, DepthValues depth) {
    const PreviewDrawing drawing(area);
    toolbox::EraseRect(area);
    const int width = Width(area);
    const int height = Height(area);
    const int base = area.top + height * 3 / 4;
    // In an area 100 wide and 80 high, the base is at 60; the first bar spans columns 20 to 40
    // from row 20, the second 60 to 80 from row 34. The offsets are applied in pixels, not scaled
    // to the area.
    const Rect first(base - height / 2, area.left + width / 5, base, area.left + width * 2 / 5);
    const Rect second(base - height / 3, area.left + width * 3 / 5, base,
                      area.left + width * 4 / 5);
    // The line the bars stand on, from the first tenth of the width to the last.
    toolbox::MoveTo(area.left + width / 10, base);
    toolbox::LineTo(area.right - 1 - width / 10, base);
    // Bars come after the base line, so a front moved down covers it.
    DrawDepthBar(first, depth, ClassicColor::Yellow);
    DrawDepthBar(second, depth, ClassicColor::Cyan);
}

void DrawRoundCornersPreview(const Rect& area, int32_t radius) {
    constexpr int kInset = 3;
    const PreviewDrawing drawing(area);
    toolbox::EraseRect(area);
    Rect frame = area;
    toolbox::InsetRect(frame, kInset, kInset);
    // A radius of 0 or less means square corners.
    if (radius <= 0) {
        toolbox::FrameRect(frame);
        return;
    }
    // The corner oval is given by its full width and height, twice the radius. Capping the radius
    // at 16383 first keeps the doubled value, at most 32766, within 16 bits.
    const int oval = static_cast<int>(std::min<int32_t>(radius, INT16_MAX / 2)) * 2;
    toolbox::FrameRoundRect(frame, oval, oval);
}

void DrawAlignPreview(const Rect& area, AlignChoices choices) {
    const PreviewDrawing drawing(area);
    toolbox::EraseRect(area);
    const int width = Width(area);
    const int height = Height(area);
    // With no choice made, the tall red rectangle rests at the top left and the wide yellow one at
    // the bottom right, so a choice shows as a move of both. Where they overlap, yellow lies on
    // top.
    PaintFramed(AlignedRect(area, choices, width / 4, height / 2, kLowEnd), ClassicColor::Red);
    PaintFramed(AlignedRect(area, choices, width / 2, height / 4, kHighEnd), ClassicColor::Yellow);
}

int PageGrid::CellWidth() const {
    // The page's longer side gets the long cell: a portrait page is 7 wide and 9 high, a square
    // one 9 by 9.
    return pageWidth > pageHeight || pageWidth == pageHeight ? kLongCell : kShortCell;
}

int PageGrid::CellHeight() const {
    return pageHeight > pageWidth || pageWidth == pageHeight ? kLongCell : kShortCell;
}

// The result is not limited to the area; a drawing of many pages may extend past it, and the clip
// cuts it off.
Rect PageGrid::DrawingRect(const Rect& area) const {
    const int width = CellsFor(drawingWidth, pageWidth, CellWidth());
    const int height = CellsFor(drawingHeight, pageHeight, CellHeight());
    return {area.top, area.left, area.top + height, area.left + width};
}

void PageGrid::TakePagesUpTo(const Rect& area, Point point) {
    // The page under the point is included: with cells of 9, offsets 0 to 8 take one page and 9
    // takes two. A point left of or above the area counts as the first page, so the drawing never
    // falls below one.
    const int across = std::max(0, point.h - area.left) / CellWidth() + 1;
    const int down = std::max(0, point.v - area.top) / CellHeight() + 1;
    // The maximum need not be a whole number of pages, so the last page may be taken only in part.
    drawingWidth = std::min<DocumentUnit>(across * PageSide(pageWidth, drawingWidth), maxWidth);
    drawingHeight = std::min<DocumentUnit>(down * PageSide(pageHeight, drawingHeight), maxHeight);
}

void DrawPageGridPreview(const Rect& area, const PageGrid& grid) {
    constexpr uint16_t kMiddleGrey = 32768;
    const PreviewDrawing drawing(area);
    toolbox::SetForegroundColor({kMiddleGrey, kMiddleGrey, kMiddleGrey});
    toolbox::PaintRect(area);
    const Rect page = grid.DrawingRect(area);
    toolbox::SetClassicForegroundColor(ClassicColor::White);
    toolbox::PaintRect(page);
    toolbox::SetClassicForegroundColor(ClassicColor::Black);
    // Only the right and bottom edges are drawn; the top and left ones lie against the form's own
    // border.
    toolbox::MoveTo(page.right - 1, page.top);
    toolbox::LineTo(page.right - 1, page.bottom - 1);
    toolbox::LineTo(page.left, page.bottom - 1);
    // Page separators stop short of the outline: a page rectangle 23 wide gets lines at 9 and 18,
    // one 18 wide only at 9, because its last column is already drawn.
    for (int h = page.left + grid.CellWidth(); h < page.right - 1; h += grid.CellWidth()) {
        toolbox::MoveTo(h, page.top);
        toolbox::LineTo(h, page.bottom - 1);
    }
    for (int v = page.top + grid.CellHeight(); v < page.bottom - 1; v += grid.CellHeight()) {
        toolbox::MoveTo(page.left, v);
        toolbox::LineTo(page.right - 1, v);
    }
}

void TrackPageGrid(const Rect& area, PageGrid& grid) {
    // Holds control until the button is released and updates `grid` in place, so the caller finds
    // the last size there.
    while (toolbox::StillDown()) {
        const Point mouse = toolbox::GetMouse();
        // Outside the area the last size is kept while the button stays down.
        if (!area.Contains(mouse)) continue;
        const PageGrid before = grid;
        grid.TakePagesUpTo(area, mouse);
        // Drawn again only when the size changes, as most mouse moves stay within one cell.
        // TakePagesUpTo changes just these two fields, so comparing them is enough.
        if (grid.drawingWidth != before.drawingWidth ||
            grid.drawingHeight != before.drawingHeight) {
            DrawPageGridPreview(area, grid);
        }
    }
}

}  // namespace kz::chart
