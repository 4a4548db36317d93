/*
 * Runs the editor's mouse loops that draw shapes, lines and polygons, move and resize the
 * selection and drag line ends, along with the keyboard forms of moving and resizing. Each track
 * first calls WaitForDragStart, and for all but the polygon a press without movement changes
 * nothing. FollowWhileDown then reports pointer positions to the track, which draws its feedback
 * in exclusive-or: a second identical drawing erases the first, so state may change only between
 * the erasing and the redrawing. Mouse and keys meet in MoveObjectsBy and CommitResize, which
 * change the objects, record the undo and refresh handles and bounds.
 */
#include "chart/editor/mouse_tracking.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "chart/document/menu_state.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/draw/coordinates.h"
#include "chart/draw/geometry.h"
#include "chart/draw/object_drawing.h"
#include "chart/draw/pen.h"
#include "chart/draw/rotation.h"
#include "chart/draw/transform.h"
#include "chart/draw/view.h"
#include "chart/editor/rulers.h"
#include "chart/objects/objects.h"
#include "chart/objects/shapes.h"
#include "chart/support/busy_cursor.h"
#include "chart/support/chart_dialogs.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/events.h"

namespace kz::chart {
namespace {

constexpr kz::Pattern kDarkGreyPattern{{0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77}};
// 0.6 in 16.16 fixed point, as the diagonal test takes it.
constexpr int64_t kDiagonalShare = 39321;
constexpr int kFixedShift = 16;
// What a discarded polygon redraws beyond its points besides its pen.
constexpr DocumentUnit kPolygonRedraw = 2048;
// The shortest a dragged line end leaves its line.
constexpr DocumentUnit kShortestLine = kUnitsPerPoint;

// Reads the keyboard at the moment of the call, so Shift can be pressed or released in the middle
// of a drag.
bool ShiftDown() {
    return (toolbox::GetKeys().Modifiers() & kShiftKey) != 0;
}

bool OptionDown() {
    return (toolbox::GetKeys().Modifiers() & kOptionKey) != 0;
}

// x rounded to a multiple of the step, halves toward zero.
DocumentUnit RoundToStep(DocumentUnit x, DocumentUnit step) {
    // A grid step of zero or less leaves the value alone, which also keeps the division below from
    // dividing by zero.
    if (step <= 0) return x;
    // Integer division truncates toward zero, so the rest carries the sign of x. With a step of
    // 10, 15 gives 10, 16 gives 20 and -16 gives -20.
    const DocumentUnit whole = x / step;
    const DocumentUnit rest = x - whole * step;
    const DocumentUnit half = step / 2;
    if (std::abs(int64_t{rest}) <= half) return whole * step;
    return (whole + (x < 0 ? -1 : 1)) * step;
}

// The pen of the rubber bands and outlines: one pixel, exclusive-or.
void XorPen(const kz::Pattern& pattern) {
    // The reset drops the width and mode left by earlier drawing. The caller holds a ScopedPen,
    // since nothing is restored here.
    toolbox::ResetPen();
    toolbox::SetPenMode(TransferMode::PatternXor);
    toolbox::SetPenPattern(pattern);
}

// Draws and erases alike: a second call with the same rectangle brings the old pixels back.
void FrameFeedback(ChartDocument& document, const DocumentRect& rect) {
    const ScopedPen pen;
    XorPen(kDarkGreyPattern);
    FrameUnitsRect(document, rect);
}

// Uses the pen as the caller has set it, which must be an exclusive-or pen for the second call to
// erase the line.
void RubberBand(ChartDocument& document, DocumentPoint from, DocumentPoint to) {
    MoveToUnits(document, from);
    LineToUnits(document, to);
}

// Document heights grow upward, so a proper rectangle has its top at or above its bottom. Edges
// that a drag carried past each other are swapped here.
DocumentRect Normalised(DocumentRect rect) {
    if (rect.top < rect.bottom) std::swap(rect.top, rect.bottom);
    if (rect.right < rect.left) std::swap(rect.right, rect.left);
    return rect;
}

// Both comparisons are strict: a rectangle without width or without height has no area.
bool HasArea(const DocumentRect& rect) {
    return rect.left < rect.right && rect.bottom < rect.top;
}

void ReportOffPage(ChartDocument& document) {
    ShowChartError(&document, kOffPageMessage);
}

bool FitsPage(const ChartDocument& document, const ChartObject& object) {
    return ObjectOnPlane(document, object);
}

// A loop of the tracks: while the button is down, the pointer (local pixels) is read, the ruler
// markers follow it and the view scrolls when it leaves the drawing area; `step` is told of
// each new position, `hide` and `show` take the feedback away around a scroll.
template <typename Step, typename Hide, typename Show>
Point FollowWhileDown(ChartDocument& document, Step step, Hide hide, Show show) {
    // Read once before the loop so that the result is a real position even if the button is
    // already up.
    Point pointer = toolbox::GetMouse();
    while (toolbox::StillDown()) {
        pointer = toolbox::GetMouse();
        FollowPointerWithMarkers(document, pointer);
        if (!document.drawRect.Contains(pointer)) {
            // The feedback has to go before the scroll, which would otherwise shift its pixels and
            // leave the next exclusive-or drawing with nothing to match. It is drawn again in
            // either case, scrolled or not.
            hide();
            const bool scrolled = AutoScroll(document, pointer);
            show();
            // After a scroll the same pixel means another document point, so the round starts over
            // with a fresh pointer. Without a scroll the step still gets the position outside the
            // drawing area.
            if (scrolled) continue;
        }
        step(pointer);
    }
    return pointer;
}

// The rectangle grows from the anchor toward the pointer. With the anchor at h 100, v 100 and the
// pointer at h 70, v 150 it spans 70 to 100 across and 100 to 150 upward. As a square it takes the
// larger side, 50, and spans 50 to 100 across.
DocumentRect DragRect(const ChartDocument& document, DocumentPoint anchor, DocumentPoint pointer,
                      bool square) {
    DocumentUnit width = std::min(std::abs(pointer.h - anchor.h), kLargestDrag);
    DocumentUnit height = std::min(std::abs(pointer.v - anchor.v), kLargestDrag);
    if (square) width = height = std::max(width, height);
    (void)document;
    DocumentRect rect;
    rect.left = pointer.h >= anchor.h ? anchor.h : anchor.h - width;
    rect.right = rect.left + width;
    rect.bottom = pointer.v >= anchor.v ? anchor.v : anchor.v - height;
    rect.top = rect.bottom + height;
    return rect;
}

// A group counts as turned unless all its members share the angle 0.
bool CountsAsTurned(const ChartObject& object) {
    if (object.kind != ChartObjectKind::Group) return object.angle != 0;
    ChartObjectList one;
    // The list only borrows the object, so that AnyRotated can look into the group; it is emptied
    // again before it goes out of scope.
    one.entries.push_back(const_cast<ChartObject*>(&object));
    const bool turned = AnyRotated(one);
    one.entries.clear();
    return turned;
}

void DrawShapeFeedback(ChartDocument& document, ChartObject& object, const DocumentRect& rect,
                       bool outline) {
    // One call draws and an identical one erases, so rect and outline must be the same both times.
    // The own-shape form also writes rect into the object's bounds; the plain frame leaves the
    // bounds alone.
    if (outline || !HasArea(rect)) return FrameFeedback(document, rect);
    SetObjectBounds(document, object, rect);
    DrawObjectFeedback(document, FeedbackShape::Own, object);
}

void DefaultLinePen(ChartDocument& document) {
    const ChartPen& pen = document.settings.defaultPen;
    // A default pen without paint would give no usable width, so the band is then one point wide.
    const DocumentUnit width =
        pen.paint.paintKind == PaintKind::None ? kUnitsPerPoint : pen.penWidth;
    toolbox::ResetPen();
    SetPenWidth(document, width);
    toolbox::SetPenMode(TransferMode::PatternXor);
}

bool WithinDragLimit(DocumentPoint a, DocumentPoint b) {
    return std::abs(a.h - b.h) <= kLargestDrag && std::abs(a.v - b.v) <= kLargestDrag;
}

// Every object of the list and its members at any depth.
template <typename Visit>
void ForEachObject(const ChartObjectList& list, Visit visit) {
    for (const ChartObject* object : list.entries) {
        if (object == nullptr) continue;
        // A group itself is not handed to the visitor, only the objects inside it.
        if (object->kind == ChartObjectKind::Group) {
            ForEachObject(object->As<GroupContent>().members, visit);
        } else {
            visit(*object);
        }
    }
}

// Copies the pointers, not the objects. The copy stays as it is if the selection changes, and it
// is later moved into the undo record.
ChartObjectList SelectionCopy(const ChartDocument& document) {
    ChartObjectList copy;
    copy.entries = SelectionMembers(document).entries;
    return copy;
}

DocumentRect SelectionBounds(const ChartDocument& document) {
    DocumentRect bounds;
    bool first = true;
    for (const ChartObject* object : SelectionMembers(document).entries) {
        const DocumentRect own = ObjectBounds(*object);
        // Starting from the first object keeps the default rectangle out of the union. An empty
        // selection returns that default.
        if (first) {
            bounds = own;
            first = false;
            continue;
        }
        bounds.top = std::max(bounds.top, own.top);
        bounds.bottom = std::min(bounds.bottom, own.bottom);
        bounds.left = std::min(bounds.left, own.left);
        bounds.right = std::max(bounds.right, own.right);
    }
    return bounds;
}

// How far the selection may move each way and stay on the page.
struct MoveRoom {
    // Starting at kLargestDrag also limits a move on a page that has more room than that.
    DocumentUnit left = kLargestDrag;
    DocumentUnit right = kLargestDrag;
    DocumentUnit up = kLargestDrag;
    DocumentUnit down = kLargestDrag;
};

MoveRoom RoomOnPage(const ChartDocument& document, const ChartObjectList& list) {
    const DocumentRect& page = document.settings.pageBounds;
    MoveRoom room;
    // The tightest object decides each side: with the page's left edge at 0 and objects starting
    // at 300 and 120, the room to the left is 120. An object that already sticks out makes the
    // value negative.
    ForEachObject(list, [&](const ChartObject& object) {
        const DocumentRect extent = ObjectBounds(object);
        room.left = std::min(room.left, extent.left - page.left);
        room.right = std::min(room.right, page.right - extent.right);
        room.up = std::min(room.up, page.top - extent.top);
        room.down = std::min(room.down, extent.bottom - page.bottom);
    });
    return room;
}

// The left and top limits first, then the right and bottom ones: a selection larger than the page
// has no place that meets them all, and ends on the page's right and bottom edges.
DocumentPoint ClampOffset(DocumentPoint offset, const MoveRoom& room) {
    return {std::max(std::min(offset.v, room.up), -room.down),
            std::min(std::max(offset.h, -room.left), room.right)};
}

void ShowHandles(ChartDocument& document) {
    // The handles are toggled, not set, so calls must come in pairs around a change: the first
    // removes them at the old place and the second draws them at the new one.
    if (document.active != 0) ToggleSelectionHandles(document);
}

// H and V typed while a shape is dragged hold its width or its height as it is.
void ToggleAxisLocks(bool& lockH, bool& lockV) {
    EventRecord key;
    // Takes at most one key press per call and uses it up, whatever the key is. Each H or V flips
    // its lock, so a second press releases it.
    if (!toolbox::GetNextEvent(kKeyDownMask, key)) return;
    const int character = std::toupper(key.Character());
    if (character == 'H') lockH = !lockH;
    if (character == 'V') lockV = !lockV;
}

// The shape takes the dragged rectangle when it has an area and meets the page; else it goes.
ChartObject* KeepDrawnShape(ChartDocument& document, ChartObject* object,
                            const DocumentRect& rect) {
    // This function takes over the object: when it returns null the object has been disposed of,
    // and the caller must not touch it. A missing area is passed over in silence, while leaving
    // the page is reported.
    if (!HasArea(rect)) {
        DisposeObject(object);
        return nullptr;
    }
    // Set again although the feedback may have done so, because a drag that showed only the
    // outline never gave the object its final rectangle.
    SetObjectBounds(document, *object, rect);
    if (FitsPage(document, *object)) return object;
    DisposeObject(object);
    ReportOffPage(document);
    return nullptr;
}

}  // namespace

DragStart WaitForDragStart(ChartDocument& document, Point press) {
    (void)document;
    DragStart start{.current = press};
    while (true) {
        // The button may come up at another place before any movement was seen, so moved can be
        // true together with released. Callers test moved; the polygon track tests released as
        // well.
        if (!toolbox::StillDown()) {
            start.released = true;
            start.current = toolbox::GetMouse();
            start.moved = start.current != press;
            return start;
        }
        start.current = toolbox::GetMouse();
        if (start.current != press) {
            start.moved = true;
            return start;
        }
    }
}

DocumentPoint MouseToDocPoint(const ChartDocument& document, Point pixel) {
    const DocumentPoint point{PixelToUnitsV(document, pixel.v), PixelToUnitsH(document, pixel.h)};
    return SnapPointToGrid(document, point);
}

void ConstrainTo45(DocumentPoint anchor, DocumentPoint& point) {
    const int64_t dh = point.h - anchor.h;
    const int64_t dv = point.v - anchor.v;
    // The differences are 64-bit, so the products with the fixed-point share below do not
    // overflow.
    const int64_t across = std::abs(dh);
    const int64_t down = std::abs(dv);
    const int64_t apart = std::abs(across - down);
    // Diagonal means that the two distances differ by less than 0.6 of the smaller one. For 100
    // across and 70 up the difference 30 is below 59 and 41, and the point becomes 100 by 100. For
    // 100 across and 60 up the difference 40 is not below 35, so the line turns horizontal.
    const bool diagonal = apart < (kDiagonalShare * across >> kFixedShift) &&
                          apart < (kDiagonalShare * down >> kFixedShift);
    if (diagonal) {
        const auto larger = static_cast<DocumentUnit>(std::max(across, down));
        point.h = anchor.h + (dh < 0 ? -larger : larger);
        point.v = anchor.v + (dv < 0 ? -larger : larger);
    } else if (across < down) {
        point.h = anchor.h;
    } else {
        point.v = anchor.v;
    }
}

// Steps are counted from the anchor and not from the page's grid, so whatever lay off the grid
// keeps its distance from it. With an anchor at 103 and a step of 10, 118 becomes 113.
void SnapRelative(const ChartDocument& document, DocumentPoint anchor, DocumentPoint& point) {
    if (document.settings.gridSnap == 0) return;
    const DocumentUnit step = document.settings.gridStep;
    point.h = anchor.h + RoundToStep(point.h - anchor.h, step);
    point.v = anchor.v + RoundToStep(point.v - anchor.v, step);
}

ChartObject* TrackNewShape(ChartDocument& document, ChartObject* object, Point press) {
    if (object == nullptr) return nullptr;
    // A plain click makes no shape. The object handed in is disposed of here, as it is on the
    // other ways that return null.
    if (!WaitForDragStart(document, press).moved) {
        DisposeObject(object);
        return nullptr;
    }
    CommitUndo(document);
    const DocumentPoint anchor = MouseToDocPoint(document, press);
    // A turned object is held to a square throughout the drag, as if Shift were down.
    const bool turned = CountsAsTurned(*object);
    const ScopedPen pen;
    LowerFeedback(document);
    bool outline = OptionDown();
    DocumentRect rect = DragRect(document, anchor, anchor, turned);
    bool lockH = false;
    bool lockV = false;
    DocumentPoint held = anchor;
    // Draws or erases, depending on whether the figure is already on the screen, because it takes
    // rect and outline as they stand. That is why the same function serves as hide and as show.
    const auto hide = [&] { DrawShapeFeedback(document, *object, rect, outline); };
    const auto step = [&](Point pointer) {
        ToggleAxisLocks(lockH, lockV);
        DocumentPoint at = MouseToDocPoint(document, pointer);
        // A locked axis keeps the coordinate of the previous step, not that of the anchor. The
        // locked value is stored in held again, so it stays put until the lock is released.
        if (lockH) at.h = held.h;
        if (lockV) at.v = held.v;
        held = at;
        const DocumentRect next = DragRect(document, anchor, at, ShiftDown() || turned);
        const bool wantOutline = OptionDown();
        if (next == rect && wantOutline == outline) return;
        // The old figure is erased with the old rect and outline; assigning them first would leave
        // its pixels behind.
        hide();
        rect = next;
        outline = wantOutline;
        hide();
    };
    hide();
    FollowWhileDown(document, step, hide, hide);
    hide();
    RaiseFeedback(document);
    return KeepDrawnShape(document, object, rect);
}

DocumentPoint TrackLine(ChartDocument& document, Point& pointer, DocumentPoint anchor,
                        const ChartObject* line) {
    // InstallObjectRotation changes the document's transform, so the state is saved here and put
    // back before returning.
    const TransformState saved = SaveTransform(document);
    DrawingTransform inverse;
    const bool existing = line != nullptr;
    if (existing) {
        InstallObjectRotation(document, *line);
        // The band is drawn through the line's rotation, so the pointer has to be taken back into
        // the unrotated frame. For an existing line the returned end is therefore in that frame
        // too, like the line's stored points.
        inverse = InvertTransform(ObjectRotation(*line));
    }
    // In the frame of a turned line a constrained direction would appear turned on the screen, so
    // Shift has no effect there.
    const bool mayConstrain = !existing || line->angle == 0;
    const auto endAt = [&](Point at) {
        DocumentPoint end = MouseToDocPoint(document, at);
        if (existing) {
            end = TransformPoint(inverse, end);
            SnapRelative(document, anchor, end);
        }
        if (mayConstrain && ShiftDown()) ConstrainTo45(anchor, end);
        return end;
    };
    DocumentPoint end = endAt(pointer);
    // If the pointer is already too far away, the band starts with no length instead of an end
    // that the limit forbids.
    if (!WithinDragLimit(anchor, end)) end = anchor;
    const auto band = [&] { RubberBand(document, anchor, end); };
    band();
    pointer = FollowWhileDown(
        document,
        [&](Point at) {
            const DocumentPoint next = endAt(at);
            // Positions beyond the limit are ignored, and the band stays at the last permitted
            // end, which is also what gets returned.
            if (next == end || !WithinDragLimit(anchor, next)) return;
            band();
            end = next;
            band();
        },
        band, band);
    band();
    RestoreTransform(document, saved);
    return end;
}

ChartObject* TrackNewLine(ChartDocument& document, Point press) {
    if (!WaitForDragStart(document, press).moved) return nullptr;
    CommitUndo(document);
    const ScopedPen pen;
    // TrackLine sets no pen itself, so this one must stay in force until it returns.
    DefaultLinePen(document);
    const DocumentPoint anchor = MouseToDocPoint(document, press);
    Point pointer = toolbox::GetMouse();
    const DocumentPoint end = TrackLine(document, pointer, anchor, nullptr);
    // Snapping or the Shift constraint can bring the end back onto the anchor even though the
    // mouse moved; no line is made then.
    if (end == anchor) return nullptr;
    ChartObject* line = NewLine(document, anchor, end);
    if (line == nullptr) return nullptr;
    ApplyCurrentAttributes(document, *line);
    UpdateObjectBounds(document, *line);
    if (FitsPage(document, *line)) return line;
    DisposeObject(line);
    ReportOffPage(document);
    return nullptr;
}

namespace {

DocumentRect PointsBox(const std::vector<DocumentPoint>& points, DocumentPoint extra) {
    std::vector<DocumentPoint> all = points;
    all.push_back(extra);
    return PointsBoundingBox(all);
}

// Going keeps the track running. Finished makes an open polygon and Closed a closed one, provided
// there are enough vertices.
enum class PolygonEnd : uint8_t { Going, Finished, Closed };
// The first vertex is the press that began the polygon and is never taken back; fewer than three
// make no polygon.
constexpr size_t kFirstVertexOnly = 1;
constexpr size_t kFewestPolygonVertices = 3;

// Holds the fixed vertices and the free end of the band. The list is never empty, so front() and
// back() are always valid. Between calls the screen shows one edge per pair of neighbouring
// vertices plus a band from the last vertex to the free end, and each method that changes the
// points keeps the drawing in step.
struct PolygonTrack {
    ChartDocument& document;
    std::vector<DocumentPoint> points;
    DocumentPoint end;

    void Edge(DocumentPoint from, DocumentPoint to) { RubberBand(document, from, to); }
    void Band() { Edge(points.back(), end); }
    // Drawn over edges that are already visible, this erases them all.
    void DrawEdges() {
        for (size_t at = 1; at < points.size(); ++at) Edge(points[at - 1], points[at]);
    }

    DocumentPoint EndAt(Point pointer) const {
        DocumentPoint next = MouseToDocPoint(document, pointer);
        if (ShiftDown()) ConstrainTo45(points.back(), next);
        return next;
    }

    // Backspace takes the last vertex away.
    PolygonEnd RemoveLast() {
        // With only the first vertex left, Backspace ends the track; the polygon is then too small
        // and is dropped.
        if (points.size() <= kFirstVertexOnly) return PolygonEnd::Finished;
        // The band and the last edge are erased while the vertex still exists; the new band then
        // runs from the vertex before it to the unchanged free end.
        Band();
        Edge(points[points.size() - 2], points.back());
        points.pop_back();
        Band();
        return PolygonEnd::Going;
    }

    PolygonEnd AddVertex(DocumentPoint at) {
        // A second click on the same point, as in a double click, ends the polygon without adding
        // a vertex.
        if (at == points.back()) return PolygonEnd::Finished;
        // Three pixels converted to document units, so the closing distance looks the same at any
        // magnification.
        const DocumentUnit closing = PixelsToLength(document, 3);
        const DocumentPoint first = points.front();
        // A click near the first vertex closes the polygon and is not stored itself: three
        // vertices stay three. The size test leaves out the case where the first vertex is still
        // the only one.
        if (points.size() > 1 && std::abs(at.h - first.h) <= closing &&
            std::abs(at.v - first.v) <= closing) {
            return PolygonEnd::Closed;
        }
        // The band to the old end gives way to a fixed edge to the click. The band drawn last has
        // no length until the pointer moves on.
        Band();
        Edge(points.back(), at);
        points.push_back(at);
        end = at;
        Band();
        return PolygonEnd::Going;
    }

    PolygonEnd Key(const EventRecord& event) {
        const uint8_t character = event.Character();
        if (character == key::kEnter || character == key::kReturn) {
            return (event.modifiers & kOptionKey) != 0 ? PolygonEnd::Closed : PolygonEnd::Finished;
        }
        if (character == key::kBackspace || character == key::kDelete) return RemoveLast();
        return PolygonEnd::Going;
    }

    // Follows the pointer with the rubber band until a click ends the edge or a key the polygon.
    PolygonEnd NextEdge() {
        while (true) {
            EventRecord event;
            if (toolbox::GetNextEvent(kMouseAndKeyMask, event)) {
                if (event.what == EventKind::MouseDown) {
                    // The vertex is taken from where the click happened, not from where the
                    // pointer is now; the event holds a global position.
                    const PolygonEnd result = AddVertex(EndAt(toolbox::GlobalToLocal(event.where)));
                    if (result != PolygonEnd::Going) return result;
                    continue;
                }
                if (event.what == EventKind::KeyDown || event.what == EventKind::AutoKey) {
                    const PolygonEnd result = Key(event);
                    if (result != PolygonEnd::Going) return result;
                }
                // Waiting events are used up first, and the band follows the pointer only in a
                // round without one.
                continue;
            }
            const Point pointer = toolbox::GetMouse();
            FollowPointerWithMarkers(document, pointer);
            const DocumentPoint next = EndAt(pointer);
            toolbox::SystemTask();
            // A forbidden position leaves the band at its last permitted end while the loop goes
            // on.
            if (next == end || !WithinDragLimit(points.front(), next) || !HasRoom(next)) continue;
            Band();
            end = next;
            Band();
        }
    }

    // Limits the whole polygon and not just its distance from the first vertex: points at 0.7 of
    // the limit to the left and to the right of it would each pass that test but span 1.4
    // together.
    bool HasRoom(DocumentPoint next) const {
        const DocumentRect box = PointsBox(points, next);
        return box.Width() <= kLargestDrag && box.Height() <= kLargestDrag;
    }
};

void RedrawDiscardedPolygon(ChartDocument& document, const std::vector<DocumentPoint>& points) {
    if (points.empty()) return;
    DocumentRect box = PointsBoundingBox(points);
    const DocumentUnit grow = document.settings.defaultPen.penWidth + kPolygonRedraw;
    // A negative inset enlarges the box on every side, here by the pen's width and the extra
    // margin.
    InsetRect32(box, -grow, -grow);
    InvalInHost(&document, RectToPixels(document, box));
}

}  // namespace

ChartObject* TrackNewPolygon(ChartDocument& document, Point press) {
    const DragStart start = WaitForDragStart(document, press);
    CommitUndo(document);
    const ScopedPen pen;
    DefaultLinePen(document);
    const DocumentPoint anchor = MouseToDocPoint(document, press);
    PolygonTrack track{.document = document, .points = {anchor}, .end = anchor};
    // Dragging with the button held draws the first edge at once. After a click, or a release
    // before tracking starts, the polygon begins with its first vertex alone.
    if (start.moved && !start.released) {
        Point pointer = start.current;
        const DocumentPoint end = TrackLine(document, pointer, anchor, nullptr);
        if (end != anchor) {
            track.points.push_back(end);
            // TrackLine has erased its band by now, so the edge is drawn anew to match what
            // PolygonTrack expects on the screen.
            track.Edge(anchor, end);
            track.end = end;
        }
    }
    // Drops only the releases of the button; a click or key already waiting still reaches
    // NextEdge.
    toolbox::FlushEvents(kMouseUpMask);
    track.Band();
    const PolygonEnd ending = track.NextEdge();
    // Takes the band and all edges off the screen before the outcome is decided, so nothing of the
    // tracking stays behind on either way out.
    track.Band();
    track.DrawEdges();
    // No object has been made yet, so there is nothing to dispose of; the area is only redrawn.
    if (track.points.size() < kFewestPolygonVertices) {
        RedrawDiscardedPolygon(document, track.points);
        return nullptr;
    }
    ChartObject* polygon = NewPolygon(document, track.points, ending == PolygonEnd::Closed);
    if (polygon == nullptr) return nullptr;
    ApplyCurrentAttributes(document, *polygon);
    UpdateObjectBounds(document, *polygon);
    if (FitsPage(document, *polygon)) return polygon;
    DisposeObject(polygon);
    ReportOffPage(document);
    return nullptr;
}

// The common end of dragged and nudged moves. It checks neither the page nor a zero distance, so
// callers must have done both; it takes the list over for the undo record.
void MoveObjectsBy(ChartDocument& document, DocumentUnit dh, DocumentUnit dv,
                   ChartObjectList list) {
    ShowHandles(document);
    BeginUndoable(document, ChartUndoKind::Move, std::move(list));
    document.undoGeometry = GeometryUndo{.dh = dh, .dv = dv};
    // The list has been moved into the document by BeginUndoable; from here on the objects are
    // reached through the undo record.
    ChartObjectList& moved = document.undoObjects;
    // Invalidated before the move for the old place and again after it for the new one.
    InvalObjects(&document, moved);
    MoveObjects(dh, dv, moved);
    for (ChartObject* object : moved.entries) object->Set(ObjectFlag::Changed, true);
    document.changeFlags |= kMovedChanges;
    UpdateSelectionBounds(document);
    InvalObjects(&document, moved);
    ShowHandles(document);
    MarkModified(document);
    document.menusDirty = 1;
}

void TrackMove(ChartDocument& document, Point press) {
    if (!WaitForDragStart(document, press).moved) return;
    if (SelectionMembers(document).Empty()) return;
    CommitUndo(document);
    ChartObjectList list = SelectionCopy(document);
    const DocumentRect start = SelectionBounds(document);
    const MoveRoom room = RoomOnPage(document, list);
    // The press is kept without snapping, so the selection follows the pointer's movement from the
    // exact point where it was grabbed.
    const DocumentPoint reference{PixelToUnitsV(document, press.v),
                                  PixelToUnitsH(document, press.h)};
    const DocumentPoint origin{start.top, start.left};
    const ScopedPen pen;
    LowerFeedback(document);
    DocumentPoint offset{};
    const auto rectAt = [&](DocumentPoint by) {
        DocumentRect rect = start;
        rect.top += by.v;
        rect.bottom += by.v;
        rect.left += by.h;
        rect.right += by.h;
        return rect;
    };
    const auto feedback = [&] { FrameFeedback(document, rectAt(offset)); };
    const auto offsetAt = [&](Point pointer) {
        DocumentPoint corner{origin.v + PixelToUnitsV(document, pointer.v) - reference.v,
                             origin.h + PixelToUnitsH(document, pointer.h) - reference.h};
        // The selection's top left corner is moved by as much as the pointer moved, then snapped
        // in whole steps from its old place.
        SnapRelative(document, origin, corner);
        if (ShiftDown()) ConstrainTo45(origin, corner);
        DocumentPoint by{corner.v - origin.v, corner.h - origin.h};
        by = ClampOffset(by, room);
        // Clamping can leave a distance that is no whole step, so it is snapped again and then
        // clamped in case that rounded outward. With a step of 10 and a pointer 48 to the right,
        // room for 24 gives 50, 24, 20 and finally 20; room for 27 gives 50, 27, 30 and finally
        // 27.
        corner = {origin.v + by.v, origin.h + by.h};
        SnapRelative(document, origin, corner);
        return ClampOffset({corner.v - origin.v, corner.h - origin.h}, room);
    };
    feedback();
    FollowWhileDown(
        document,
        [&](Point pointer) {
            const DocumentPoint next = offsetAt(pointer);
            if (next == offset) return;
            feedback();
            offset = next;
            feedback();
        },
        feedback, feedback);
    feedback();
    RaiseFeedback(document);
    // Coming back to the start records no step, though the earlier undo has already been made
    // final.
    if (offset.h == 0 && offset.v == 0) return;
    MoveObjectsBy(document, offset.h, offset.v, std::move(list));
    document.lastAction = static_cast<uint16_t>(DocumentAction::Moved);
}

void NudgeSelection(ChartDocument& document, StepSize step, uint8_t key) {
    if (SelectionMembers(document).Empty()) return;
    const DocumentUnit size = step == StepSize::Grid ? document.settings.gridStep : kNudgeStep;
    DocumentPoint by{};
    switch (key) {
        case key::kLeft: by.h = -size; break;
        case key::kRight: by.h = size; break;
        case key::kUp: by.v = size; break;
        case key::kDown: by.v = -size; break;
        default: return;
    }
    ChartObjectList list = SelectionCopy(document);
    // Tested before anything moves. The step is taken whole or not at all; unlike a dragged move
    // it is not shortened to the room left.
    if (!ObjectsOnPlaneAfterMove(list, by.h, by.v, document.settings.pageBounds)) {
        return ReportOffPage(document);
    }
    MoveObjectsBy(document, by.h, by.v, std::move(list));
    document.lastAction = static_cast<uint16_t>(DocumentAction::Moved);
}

bool AnyRotated(const ChartObjectList& list) {
    bool turned = false;
    for (const ChartObject* object : list.entries) {
        if (object == nullptr) continue;
        // Answers at the first turned object in this list; a group's own angle counts as well as
        // those of its members at any depth.
        if (object->angle != 0) return true;
        if (object->kind == ChartObjectKind::Group) {
            turned = turned || AnyRotated(object->As<GroupContent>().members);
        }
    }
    return turned;
}

namespace {

// A group's members all have the group's angle.
bool MembersShareAngle(const ChartObject& group) {
    // Looks one level deep, comparing the angles of direct members only, and passes over null
    // entries.
    return std::ranges::all_of(group.As<GroupContent>().members.entries,
                               [&](const ChartObject* member) {
                                   return member == nullptr || member->angle == group.angle;
                               });
}

// Tells whether width and height may change independently. A single object always may, even a
// turned one, unless it is a group of mixed angles; several objects may only when none is turned.
bool FreeResizing(const ChartDocument& document) {
    const ChartObjectList& members = SelectionMembers(document);
    if (members.Count() == 1) {
        const ChartObject& one = *members.entries.front();
        return one.kind != ChartObjectKind::Group || MembersShareAngle(one);
    }
    return !AnyRotated(members);
}

// The object a resize works on: the single selected object, or the selection as a group.
struct ResizeTarget {
    ChartObject* object = nullptr;
    Resized which = Resized::Single;
    DocumentRect start;
};

ResizeTarget TargetOf(ChartDocument& document) {
    const ChartObjectList& members = SelectionMembers(document);
    // A single object starts from its own bounds, which StartResizeDrag pairs with the object's
    // rotation. Several start from their common box and are resized through the selection group,
    // which may be null, so callers test the object.
    if (members.Count() == 1) {
        ChartObject* one = members.entries.front();
        return {one, Resized::Single, one->bounds};
    }
    return {document.selectionGroup, Resized::Selection, SelectionBounds(document)};
}

// The dragged edge gives way and the opposite edge stays where it is.
DocumentRect Limited(DocumentRect rect, uint8_t hEdges, uint8_t vEdges) {
    if (rect.right - rect.left > kLargestDrag) {
        if (hEdges == kRightEdge) rect.right = rect.left + kLargestDrag;
        if (hEdges == kLeftEdge) rect.left = rect.right - kLargestDrag;
    }
    if (rect.top - rect.bottom > kLargestDrag) {
        if (vEdges == kTopEdge) rect.top = rect.bottom + kLargestDrag;
        if (vEdges == kBottomEdge) rect.bottom = rect.top - kLargestDrag;
    }
    return rect;
}

DocumentRect MovedEdges(DocumentRect rect, uint8_t hEdges, uint8_t vEdges, DocumentUnit dh,
                        DocumentUnit dv) {
    if (hEdges == kLeftEdge) rect.left += dh;
    if (hEdges == kRightEdge) rect.right += dh;
    if (vEdges == kTopEdge) rect.top += dv;
    if (vEdges == kBottomEdge) rect.bottom += dv;
    // An edge dragged past its opposite swaps with it: a left edge moved from 0 to 130 beside a
    // right edge at 100 gives 100 to 130.
    return Normalised(rect);
}

// A handle dragged: the rectangle it gives for each pointer position, taken in the frame of a
// single object's rotation and kept in proportion when it must be.
struct ResizeDrag {
    DocumentRect start;
    uint8_t hEdges = kNoEdge;
    uint8_t vEdges = kNoEdge;
    DocumentPoint handle;
    DocumentPoint opposite;
    bool free = true;
    bool keepsRatio = false;
    double ratio = 0;
    bool turned = false;
    DrawingTransform inverse;

    DocumentRect RectAt(const ChartDocument& document, Point pointer) const {
        DocumentPoint at{PixelToUnitsV(document, pointer.v), PixelToUnitsH(document, pointer.h)};
        if (turned) at = TransformPoint(inverse, at);
        // Snapped relative to the handle, so the edge moves by whole grid steps even if it began
        // off the grid.
        SnapRelative(document, handle, at);
        DocumentUnit dh = at.h - handle.h;
        DocumentUnit dv = at.v - handle.v;
        // Proportion is forced when the selection cannot be resized freely; otherwise Shift asks
        // for it. keepsRatio is false for a freely resized side handle, where Shift does nothing.
        if (keepsRatio && (!free || ShiftDown())) Proportion(at, dh, dv);
        return Limited(MovedEdges(start, hEdges, vEdges, dh, dv), hEdges, vEdges);
    }

    // The larger movement relative to the opposite corner decides the other.
    void Proportion(DocumentPoint at, DocumentUnit& dh, DocumentUnit& dv) const {
        const DocumentUnit towardH = std::abs(at.h - opposite.h);
        const DocumentUnit towardV = std::abs(at.v - opposite.v);
        // The sign makes both sides grow or shrink together. For the top right corner of a box 200
        // wide and 100 high the ratio is 0.5 and the sign -1, so a dh of 40 gives a dv of 20 and
        // the box becomes 240 by 120. At the bottom right corner the sign is 1 and dv is -20,
        // which lowers the bottom.
        const double sign = (hEdges == kLeftEdge) == (vEdges == kBottomEdge) ? -1 : 1;
        if (towardH >= towardV) {
            dv = static_cast<DocumentUnit>(-dh * ratio * sign);
        } else {
            dh = static_cast<DocumentUnit>(-dv / ratio * sign);
        }
    }
};

ResizeDrag StartResizeDrag(ChartDocument& document, const ResizeTarget& target,
                           const HandleHit& hit, bool free, bool corner) {
    const DocumentRect& start = target.start;
    ResizeDrag drag{.start = start,
                    .hEdges = hit.hEdges,
                    .vEdges = hit.vEdges,
                    .handle = {hit.handleV, hit.handleH},
                    .opposite = {hit.vEdges == kTopEdge ? start.bottom : start.top,
                                 hit.hEdges == kLeftEdge ? start.right : start.left},
                    .free = free};
    // A box without width or height has no usable ratio, and Proportion divides by it, so such a
    // box is resized without one.
    drag.keepsRatio = (corner || !free) && start.Width() != 0 && start.Height() != 0;
    if (drag.keepsRatio) drag.ratio = double(start.Height()) / double(start.Width());
    // Installs the object's rotation in the document, so the caller must have saved the transform
    // before. The flag is set for every single object, even one with angle 0.
    if (target.which == Resized::Single) {
        InstallObjectRotation(document, *target.object);
        drag.inverse = InvertTransform(ObjectRotation(*target.object));
        drag.turned = true;
    }
    return drag;
}

}  // namespace

void TrackResize(ChartDocument& document, const HandleHit& hit, Point press) {
    if (!WaitForDragStart(document, press).moved) return;
    const bool free = FreeResizing(document);
    const bool corner = hit.hEdges != kNoEdge && hit.vEdges != kNoEdge;
    // A side handle changes one dimension only, which a selection that must keep its proportions
    // cannot follow. This returns before the commit, so the pending undo survives.
    if (!free && !corner) return;
    CommitUndo(document);
    const ResizeTarget target = TargetOf(document);
    if (target.object == nullptr) return;
    const TransformState saved = SaveTransform(document);
    const ResizeDrag drag = StartResizeDrag(document, target, hit, free, corner);
    const ScopedPen pen;
    LowerFeedback(document);
    DocumentRect rect = target.start;
    const auto feedback = [&] { FrameFeedback(document, rect); };
    feedback();
    FollowWhileDown(
        document,
        [&](Point pointer) {
            const DocumentRect next = drag.RectAt(document, pointer);
            if (next == rect) return;
            feedback();
            rect = next;
            feedback();
        },
        feedback, feedback);
    feedback();
    RaiseFeedback(document);
    // Restored before CommitResize, so that invalidating and drawing the handles do not run
    // through the rotation installed for the drag.
    RestoreTransform(document, saved);
    // False can also mean that the rectangle did not change; the second test keeps the off-page
    // message for a real refusal.
    if (!CommitResize(document, *target.object, target.which, rect, target.start) &&
        rect != target.start) {
        EndBusy();
        ReportOffPage(document);
    }
}

bool CommitResize(ChartDocument& document, ChartObject& object, Resized which,
                  const DocumentRect& next, const DocumentRect& old) {
    if (next == old) return false;
    BeginBusy();
    CommitUndo(document);
    ChartObjectList& members = document.selectionGroup != nullptr
                                   ? document.selectionGroup->As<GroupContent>().members
                                   : document.objectList;
    // Taken before the change; it serves to invalidate, to test the page and to mark the objects,
    // and ends up in the undo record.
    ChartObjectList kept = SelectionCopy(document);
    ShowHandles(document);
    InvalObjects(&document, kept);
    std::vector<DocumentRect> before;
    ForEachObject(kept, [&](const ChartObject& each) { before.push_back(each.bounds); });
    (void)members;
    // The size is tried on the objects themselves and only then tested, since their extents on the
    // page follow from the new bounds. For a selection, object is the selection group, so its
    // members' bounds are updated as well.
    SetObjectBounds(document, object, next);
    if (which == Resized::Selection) UpdateListBounds(document, kept);
    const bool fits = std::ranges::all_of(
        kept.entries, [&](const ChartObject* each) { return FitsPage(document, *each); });
    if (!fits) {
        // One object off the page refuses the whole resize. The old rectangle goes back in the
        // same way as the new one was set, and no undo step is recorded.
        SetObjectBounds(document, object, old);
        if (which == Resized::Selection) UpdateListBounds(document, kept);
        UpdateSelectionBounds(document);
        ShowHandles(document);
        return false;
    }
    InvalObjects(&document, kept);
    for (ChartObject* each : kept.entries) each->Set(ObjectFlag::Changed, true);
    document.changeFlags |= kReshapedChanges;
    // Recorded only once the result is accepted. The list is moved away here, so the marking and
    // invalidating that need it come before.
    BeginUndoable(document, ChartUndoKind::Resize, std::move(kept));
    document.undoGeometry = GeometryUndo{.oldRect = old};
    UpdateSelectionBounds(document);
    ShowHandles(document);
    MarkModified(document);
    document.menusDirty = 1;
    document.lastAction = static_cast<uint16_t>(DocumentAction::Resized);
    EndBusy();
    return true;
}

namespace {

// The rubber band of a line's end, drawn with the line's own pen.
DocumentPoint DragLineEnd(ChartDocument& document, const ChartObject& line, DocumentPoint anchor) {
    const ScopedPen pen;
    toolbox::ResetPen();
    SetPenWidth(document, line.As<LineContent>().pen.penWidth);
    toolbox::SetPenMode(TransferMode::PatternXor);
    Point pointer = toolbox::GetMouse();
    return TrackLine(document, pointer, anchor, &line);
}

// An end dropped on the other leaves a line one point long, along the way the line went.
void KeepShortestLine(DocumentPoint& end, DocumentPoint anchor, bool hadWidth) {
    // One full point in either direction is enough to leave the end untouched.
    if (std::abs(end.h - anchor.h) >= kShortestLine ||
        std::abs(end.v - anchor.v) >= kShortestLine) {
        return;
    }
    // Only one coordinate changes: the horizontal one if the line's box had width before the drag,
    // else the vertical one. An end dropped exactly on the anchor goes to the right or upward.
    if (hadWidth) {
        end.h = anchor.h + (end.h < anchor.h ? -kShortestLine : kShortestLine);
    } else {
        end.v = anchor.v + (end.v < anchor.v ? -kShortestLine : kShortestLine);
    }
}

DocumentPoint CentreOf(const DocumentRect& rect) {
    return {(rect.top + rect.bottom) / 2, (rect.left + rect.right) / 2};
}

// A turned line turns about its centre, which moved with its end: the line moves back by the
// difference so that the end that stayed keeps its place on the screen.
void KeepTurnedLineInPlace(ChartObject& line, const DrawingTransform& turnBefore) {
    if (line.angle == 0) return;
    const DocumentPoint centre = CentreOf(line.bounds);
    // The old turn shows where the new centre appeared on the screen, and moving the line there
    // makes its own turn give the same picture. If the centre shifted to h 10, v 0 and a quarter
    // turn about the origin carries it to h 0, v 10, the line moves by -10 across and 10 upward.
    const DocumentPoint placed = TransformPoint(turnBefore, centre);
    MoveObject(placed.h - centre.h, placed.v - centre.v, line);
}

}  // namespace

void ResizeByKey(ChartDocument& document, StepSize step, uint8_t key) {
    if (SelectionMembers(document).Empty() || !FreeResizing(document)) return;
    const DocumentUnit size = step == StepSize::Grid ? document.settings.gridStep : kNudgeStep;
    ResizeTarget target = TargetOf(document);
    if (target.object == nullptr) return;
    DocumentRect rect = target.start;
    switch (key) {
        // The keys move the right and bottom edges, while left and top stay fixed. Left and Up
        // shrink the box and do nothing if it would be left without width or height; Right and
        // Down enlarge it.
        case key::kLeft:
            if (rect.right - size <= rect.left) return;
            rect.right -= size;
            break;
        case key::kRight: rect.right += size; break;
        case key::kUp:
            if (rect.bottom + size >= rect.top) return;
            rect.bottom += size;
            break;
        case key::kDown: rect.bottom -= size; break;
        default: return;
    }
    if (!CommitResize(document, *target.object, target.which, rect, target.start)) {
        ReportOffPage(document);
    }
}

void TrackLineEnd(ChartDocument& document, ChartObject& line, Point press, int end) {
    if (!WaitForDragStart(document, press).moved) return;
    CommitUndo(document);
    LineContent& content = line.As<LineContent>();
    // A reference into the line, so assigning to it moves the end. The value 1 means the start
    // point and any other value the end point; the anchor is copied from the other one.
    DocumentPoint& moving = end == 1 ? content.start : content.end;
    const DocumentPoint anchor = end == 1 ? content.end : content.start;
    const DocumentPoint oldEnd = moving;
    const DocumentRect oldBounds = line.bounds;
    // Taken while the line still has its old centre, because KeepTurnedLineInPlace needs the turn
    // as it was before the end moved.
    const DrawingTransform turnBefore = ObjectRotation(line);
    DocumentPoint next = DragLineEnd(document, line, anchor);
    if (next == oldEnd) return;
    // The length is corrected after the test for no change and before the line is touched, so the
    // page test sees the final end.
    KeepShortestLine(next, anchor, oldBounds.Width() != 0);
    ShowHandles(document);
    InvalObject(&document, line);
    moving = next;
    UpdateObjectBounds(document, line);
    KeepTurnedLineInPlace(line, turnBefore);
    if (!FitsPage(document, line)) {
        moving = oldEnd;
        line.bounds = oldBounds;
        UpdateObjectBounds(document, line);
        ShowHandles(document);
        return ReportOffPage(document);
    }
    ChartObjectList kept;
    kept.entries.push_back(&line);
    BeginUndoable(document, ChartUndoKind::LineEnd, std::move(kept));
    // The end is recorded as 0 for the start point and 1 for the end point, unlike the parameter,
    // which counts from 1. The old centre is kept as well, since a turned line was shifted besides
    // having its end moved.
    document.undoGeometry = GeometryUndo{.oldCentre = CentreOf(oldBounds),
                                         .lineEnd = static_cast<uint8_t>(end == 1 ? 0 : 1),
                                         .oldEnd = oldEnd};
    line.Set(ObjectFlag::Changed, true);
    InvalObject(&document, line);
    UpdateSelectionBounds(document);
    ShowHandles(document);
    MarkModified(document);
    document.changeFlags |= kReshapedChanges;
    document.lastAction = static_cast<uint16_t>(DocumentAction::LineEndMoved);
}

}  // namespace kz::chart
