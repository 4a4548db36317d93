// Making objects with the mouse and moving, nudging and resizing them. A drawing tool drags out a
// shape over the rectangle from the press to the pointer, a line from the press to the release,
// or a polygon vertex by vertex; the select tool drags the selection, a handle or a line's end.
// Every loop shows exclusive-or feedback while the button is down, keeps what it makes on the
// page, and records one undo step.
//
// The loops poll the mouse through the layer, whose polling takes input, presents the screen and
// paces them; they never spin on the clock. Coordinates are document units with the vertical
// axis up.
//
// Reading the button and the pointer does not yield, so while the button is held no other process
// runs: WaitForDragStart, TrackLine, TrackMove, TrackResize and TrackLineEnd keep the document as
// they found it. Two tracks fetch events and can yield: TrackNewShape looks for the H and V keys at
// every step, and TrackNewPolygon waits for the clicks and keys between its edges; the scheduler
// may switch in either once the process has used its slice. After them a caller looks up again
// the document's selection and any object it holds but the one answered.
#pragma once

#include <cstdint>

#include "chart/document/chart_document.h"
#include "chart/editor/hit_tests.h"
#include "platform/geometry.h"

namespace kz::chart {

// A dragged object, a line's or a polygon's bounding box, may be at most this large; beyond the
// second limit automatic scrolling stops.
constexpr DocumentUnit kLargestDrag = 7962624;
constexpr DocumentUnit kScrollLimit = 8036352;
// A polygon closes when its last click lies this near its first vertex (at 100 %).
constexpr DocumentUnit kPolygonClosing = 3072;
// The arrow keys move by one point, or by the grid step.
constexpr DocumentUnit kNudgeStep = kUnitsPerPoint;
// The chart message reported when an object would leave the page.
constexpr int16_t kOffPageMessage = 23;

// What a move, a resize and a line end drag leave in the document for their undo.
constexpr uint32_t kMovedChanges = 0x3C0;
constexpr uint32_t kReshapedChanges = 0x30003F0;

// Follows the mouse until it leaves the press point or the button comes up.
struct DragStart {
    Point current;
    bool moved = false;
    bool released = false;
};
DragStart WaitForDragStart(ChartDocument& document, Point press);

// A window pixel as a document point, snapped to the grid when snapping is on.
DocumentPoint MouseToDocPoint(const ChartDocument& document, Point pixel);
// The point put on the diagonal through the anchor when it is near it, else on the horizontal or
// the vertical.
void ConstrainTo45(DocumentPoint anchor, DocumentPoint& point);
// With snapping on, each coordinate moves to the anchor plus its distance rounded to the grid.
void SnapRelative(const ChartDocument& document, DocumentPoint anchor, DocumentPoint& point);

// The tracks of the drawing tools. Each answers the object made, kept on the page, or null; an
// object that would lie off the page is disposed of and message kOffPageMessage reported.
// TrackNewShape sizes an object the caller made with the tool's kind and the current format.
ChartObject* TrackNewShape(ChartDocument& document, ChartObject* object, Point press);
ChartObject* TrackNewLine(ChartDocument& document, Point press);
ChartObject* TrackNewPolygon(ChartDocument& document, Point press);
// The rubber band from the anchor to the pointer while the button is down; the end as a document
// point. `line`, when given, is the line whose end is dragged: the pointer is taken in its
// unrotated frame.
DocumentPoint TrackLine(ChartDocument& document, Point& pointer, DocumentPoint anchor,
                        const ChartObject* line);

// Moves the listed objects (the list is kept for the undo) and records the move.
void MoveObjectsBy(ChartDocument& document, DocumentUnit dh, DocumentUnit dv, ChartObjectList list);
// Drags the selection from the press; never past the page's edges.
void TrackMove(ChartDocument& document, Point press);
// Arrow keys: the selection moves by the step, unless it would leave the page (message 23).
enum class StepSize : uint8_t { Point, Grid };
void NudgeSelection(ChartDocument& document, StepSize step, uint8_t key);
// Drags a handle of the hit record.
void TrackResize(ChartDocument& document, const HandleHit& hit, Point press);
// Command-arrow keys: the bottom-right corner of the selection moves by the step.
void ResizeByKey(ChartDocument& document, StepSize step, uint8_t key);
// Fits the single object, or else the group of the selection, into `next`. True when the change
// was kept; false when nothing changed or it would leave the page (then the old geometry is back).
enum class Resized : uint8_t { Single, Selection };
bool CommitResize(ChartDocument& document, ChartObject& object, Resized which,
                  const DocumentRect& next, const DocumentRect& old);
// Drags end 1 or 2 of a line.
void TrackLineEnd(ChartDocument& document, ChartObject& line, Point press, int end);
// An object of the list, or of a group in it at any depth, is turned.
bool AnyRotated(const ChartObjectList& list);

}  // namespace kz::chart
