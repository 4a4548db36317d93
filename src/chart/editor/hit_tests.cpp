/*
 * Finds what lies under a pixel of the window: an object, a handle of a selected object, a text or
 * an element of a graph. Searches run through a list from its end, so of overlapping objects the
 * later one wins. FindObjectAt turns the point into document units for a quick box test, then
 * decides by kind: boxes by their bounds, lines by distance, shapes and turned boxes by drawing
 * them into a tiny bitmap placed on the point. The graph functions instead shift the point into
 * the frame of the graph's last layout and leave the rest to the graph's code.
 */
#include "chart/editor/hit_tests.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <ranges>

#include "chart/document/selection.h"
#include "chart/draw/arc_hits.h"
#include "chart/draw/areas.h"
#include "chart/draw/coordinates.h"
#include "chart/draw/geometry.h"
#include "chart/draw/object_drawing.h"
#include "chart/draw/rotation.h"
#include "chart/draw/transform.h"
#include "chart/graph/graph_messages.h"
#include "chart/graph/graph_record.h"
#include "chart/objects/objects.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/offscreen.h"

namespace kz::chart {
namespace {

// The probe: one row of 16 one-bit pixels whose first lies on the point. A set pixel is a one
// bit, and the first pixel is the high bit of the row's first byte, whatever the machine's byte
// order.
constexpr int kProbeWidth = 16;
constexpr uint8_t kFirstPixel = 0x80;

// Owns its bitmap, which may be null when it could not be made; the methods then do nothing or
// answer false, so tests that need ink find no hit.
class Probe {
public:
    // The bounds are in window coordinates, so objects are drawn at their usual place and only the
    // part on the probe lands in it. For v 40, h 100 they are top 40, left 100, bottom 41, right
    // 116.
    explicit Probe(Point point)
        : world_(toolbox::NewGraphicsWorld(
              1, {point.v, point.h, point.v + 1, point.h + kProbeWidth})) {}
    ~Probe() {
        if (world_ != nullptr) toolbox::DisposeGraphicsWorld(world_);
    }
    // A copy would dispose of the same bitmap a second time.
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    Port* port() const { return world_; }
    bool FirstPixelSet() const {
        if (world_ == nullptr) return false;
        const Surface& surface = world_->surface;
        return (surface.Row(surface.bounds.top)[0] & kFirstPixel) != 0;
    }
    void Clear() const {
        if (world_ == nullptr) return;
        const Surface& surface = world_->surface;
        // Two bytes are the whole row of 16 pixels.
        surface.Row(surface.bounds.top)[0] = 0;
        surface.Row(surface.bounds.top)[1] = 0;
    }

private:
    GraphicsWorld* world_;
};

// Document coordinates grow upwards, so top is the larger number: with top 700 and bottom 500, v
// 600 is inside. The edges count as inside.
bool Within(const DocumentRect& rect, DocumentPoint point) {
    return point.v <= rect.top && point.v >= rect.bottom && point.h >= rect.left &&
           point.h <= rect.right;
}

DocumentRect Enlarged(DocumentRect rect, DocumentUnit by) {
    // A negative inset moves the edges outwards.
    InsetRect32(rect, -by, -by);
    return rect;
}

bool IsTurned(const ChartObject& object) {
    return object.angle != 0;
}

// The bounds of a turned object are stored unturned, so the box around its turned shape is used
// instead.
DocumentRect TestRect(const ChartObject& object) {
    return IsTurned(object) ? RotatedBoundingBox(object) : object.bounds;
}

bool IsBoxKind(ChartObjectKind kind) {
    return kind == ChartObjectKind::Text || kind == ChartObjectKind::Picture ||
           kind == ChartObjectKind::Graph || kind == ChartObjectKind::Bitmap;
}

// Draws into the probe and answers whether its first pixel took ink.
template <typename Draw>
bool InkOnProbe(const Probe& probe, Draw draw) {
    if (probe.port() == nullptr) return false;
    // One probe serves a whole search; ink left from the object before would count as a hit on
    // this one.
    probe.Clear();
    const ScopedPort port(probe.port());
    draw();
    return probe.FirstPixelSet();
}

// Declared ahead because groups and objects call each other: a group may hold further groups.
bool HitsObject(ChartDocument& document, const Probe& probe, DocumentPoint point,
                ChartObject& object);

// Answers only whether some member is hit. The caller goes on with the group itself, never with
// the member.
bool HitsGroup(ChartDocument& document, const Probe& probe, DocumentPoint point,
               ChartObject& group) {
    for (ChartObject* member : std::views::reverse(group.As<GroupContent>().members.entries)) {
        if (member != nullptr && HitsObject(document, probe, point, *member)) return true;
    }
    return false;
}

// Shapes are hit inside their bounds, or where their outline, drawn into the probe, passes over
// the point; a turned shape only there.
bool HitsShape(ChartDocument& document, const Probe& probe, DocumentPoint point,
               ChartObject& object) {
    if (!IsTurned(object) && Within(object.bounds, point)) return true;
    return InkOnProbe(probe, [&] {
        // The mode holds for this drawing only and is put back when the lambda ends.
        const ScopedValue<uint8_t> outline(document.outlineMode, 1);
        DrawObject(document, object);
    });
}

// Turns the point in document units first and converts it after, since an object's points are
// stored unturned.
Point TurnedPixel(ChartDocument& document, const ChartObject& object, DocumentPoint point) {
    return PointToPixel(document, TransformPoint(ObjectRotation(object), point));
}

// How far from the path of a line, beyond half its pen, a click still meets it, in pixels.
constexpr double kLineReach = 3;

// Projects the point onto the segment and measures to the nearest place on it. From h 0 to h 10 on
// one row, a point at h 13, v 4 projects to 130 / 100 = 1.3, is held at 1, the end, and lies
// hypot(3, 4) = 5 away. With start and end equal, `along` stays 0, which avoids a division by
// zero.
double DistanceToSegment(Point point, Point start, Point end) {
    const double dh = end.h - start.h;
    const double dv = end.v - start.v;
    const double squared = dh * dh + dv * dv;
    double along = 0;
    if (squared > 0) {
        along = ((point.h - start.h) * dh + (point.v - start.v) * dv) / squared;
        along = std::clamp(along, 0.0, 1.0);
    }
    return std::hypot(point.h - (start.h + along * dh), point.v - (start.v + along * dv));
}

// A line is met along its path only: its box may be large and cover other objects, which would
// otherwise lose their clicks to it.
bool HitsLine(ChartDocument& document, DocumentPoint point, const ChartObject& object) {
    const LineContent& line = object.As<LineContent>();
    // A pen 4 pixels wide reaches 3 + 2 = 5 pixels from the path.
    const double reach = kLineReach + LengthToPixels(document, line.pen.penWidth) / 2.0;
    return DistanceToSegment(PointToPixel(document, point),
                             TurnedPixel(document, object, line.start),
                             TurnedPixel(document, object, line.end)) <= reach;
}

bool HitsObject(ChartDocument& document, const Probe& probe, DocumentPoint point,
                ChartObject& object) {
    if (!ObjectIsVisible(object)) return false;
    // The cheap test comes first and spares most objects the drawing into the probe. The slop lets
    // through points just outside the box, where a line or an outline may still be met.
    if (!Within(Enlarged(TestRect(object), kObjectSlop), point)) return false;
    if (object.kind == ChartObjectKind::Group) return HitsGroup(document, probe, point, object);
    if (object.kind == ChartObjectKind::Line) return HitsLine(document, point, object);
    if (IsBoxKind(object.kind)) {
        // An unturned box is hit exactly within its bounds, without the slop. The box around a
        // turned one also covers empty corners, so the turned area itself is filled into the
        // probe.
        if (!IsTurned(object)) return Within(object.bounds, point);
        return InkOnProbe(probe, [&] { FillRotatedOutline(document, object); });
    }
    return HitsShape(document, probe, point, object);
}

DocumentPoint ToDocument(const ChartDocument& document, Point point) {
    return {PixelToUnitsV(document, point.v), PixelToUnitsH(document, point.h)};
}

// A square around the handle, its edges included, not a circle.
bool Near(Point a, Point b) {
    return std::abs(a.h - b.h) <= kHandleSlop && std::abs(a.v - b.v) <= kHandleSlop;
}

Point Midpoint(Point a, Point b) {
    // The sum is an int, so two large int16_t values cannot overflow before they are halved.
    return {static_cast<int16_t>((a.v + b.v) / 2), static_cast<int16_t>((a.h + b.h) / 2)};
}

// The eight handles: the corners from the top left round clockwise, the midpoints between them.
struct BoundsHandle {
    // The edge a handle stands for in each direction; kNoEdge in the direction where it sits in
    // the middle.
    uint8_t hEdges;
    uint8_t vEdges;
};
// Even places are corners and odd ones midpoints. HitBoundsHandle fills its pixels in the same
// order, so the two must be changed together.
constexpr std::array<BoundsHandle, 8> kBoundsHandles{{
    {kLeftEdge, kTopEdge},
    {kNoEdge, kTopEdge},
    {kRightEdge, kTopEdge},
    {kRightEdge, kNoEdge},
    {kRightEdge, kBottomEdge},
    {kNoEdge, kBottomEdge},
    {kLeftEdge, kBottomEdge},
    {kLeftEdge, kNoEdge},
}};

// `low` is simply the edge named by `lowEdge`; for the vertical direction that is the top, the
// larger number. With left 100 and right 300 a middle handle gets 200.
DocumentUnit HandleCoordinate(uint8_t edges, DocumentUnit low, DocumentUnit high, uint8_t lowEdge) {
    if (edges == kNoEdge) return (low + high) / 2;
    return edges == lowEdge ? low : high;
}

bool HitBoundsHandle(ChartDocument& document, Point point, ChartObject& object, HitKind kind,
                     HandleHit& hit) {
    // The corners must come from the top left round clockwise, to match kBoundsHandles.
    const std::array<DocumentPoint, 4> corners = RotatedCorners(object);
    std::array<Point, 8> pixels{};
    for (size_t corner = 0; corner < corners.size(); ++corner) {
        pixels[corner * 2] = PointToPixel(document, corners[corner]);
    }
    for (size_t handle = 1; handle < pixels.size(); handle += 2) {
        // The remainder closes the ring: handle 7 lies between 6 and (7 + 1) % 8 = 0.
        pixels[handle] = Midpoint(pixels[handle - 1], pixels[(handle + 1) % pixels.size()]);
    }
    // Runs from last to first, so where the handles of a small object overlap, the bottom right
    // corner (4) wins over the top left (0).
    for (size_t handle = pixels.size(); handle-- > 0;) {
        if (!Near(pixels[handle], point)) continue;
        const BoundsHandle& edges = kBoundsHandles[handle];
        const DocumentRect& bounds = object.bounds;
        // `handleV` and `handleH` are document units of the unturned bounds, while `handlePixel`
        // is where the handle shows after turning.
        hit = {.hitKind = kind,
               .hitObject = &object,
               .handleV = HandleCoordinate(edges.vEdges, bounds.top, bounds.bottom, kTopEdge),
               .handleH = HandleCoordinate(edges.hEdges, bounds.left, bounds.right, kLeftEdge),
               .handlePixel = pixels[handle],
               .hEdges = edges.hEdges,
               .vEdges = edges.vEdges};
        return true;
    }
    return false;
}

// The first vertex near the point wins. `vertexIndex` counts from 1, so the first vertex is 1.
bool HitVertex(ChartDocument& document, Point point, ChartObject& object,
               std::span<const DocumentPoint> vertices, HandleHit& hit) {
    for (size_t at = 0; at < vertices.size(); ++at) {
        const Point pixel = TurnedPixel(document, object, vertices[at]);
        if (!Near(pixel, point)) continue;
        hit = {.hitKind = HitKind::ShapeHandle,
               .hitObject = &object,
               .handlePixel = pixel,
               .vertexIndex = static_cast<int16_t>(at + 1)};
        return true;
    }
    return false;
}

// A full turn in either direction has no end points to take hold of, so HitHandleOf gives it
// bounds handles.
bool IsWholeOval(const ChartObject& object) {
    const int16_t sweep = object.As<ArcContent>().arcAngle;
    return sweep == 360 || sweep == -360;
}

bool HitHandleOf(ChartDocument& document, Point point, ChartObject& object, uint8_t mode,
                 HandleHit& hit) {
    // A line offers its two ends in every mode and has no bounds handles.
    if (object.kind == ChartObjectKind::Line) {
        const LineContent& line = object.As<LineContent>();
        const std::array<DocumentPoint, 2> ends{line.start, line.end};
        return HitVertex(document, point, object, ends, hit);
    }
    const bool shapeHandles = mode == kShapeHitMode;
    if (shapeHandles && object.kind == ChartObjectKind::Polygon) {
        return HitVertex(document, point, object, object.As<PolygonContent>().points, hit);
    }
    if (shapeHandles && object.kind == ChartObjectKind::Arc && !IsWholeOval(object)) {
        const ArcEndHit end = HitArcEndPoint(document, kHandleSlop, point, object);
        // In shape mode a partial arc has only its end points; the bounds handles are not tried
        // after them.
        if (end.which == ArcEnd::None) return false;
        hit = {.hitKind = HitKind::ShapeHandle,
               .hitObject = &object,
               .handlePixel = end.pixel,
               .vertexIndex = static_cast<int16_t>(end.which)};
        return true;
    }
    const bool oval = object.kind == ChartObjectKind::Arc;
    // An arc that gets this far in shape mode is a whole oval, and its handles still count as
    // bounds handles.
    const HitKind kind = shapeHandles && !oval ? HitKind::ShapeHandle : HitKind::BoundsHandle;
    return HitBoundsHandle(document, point, object, kind, hit);
}

}  // namespace

ChartObject* FindObjectAt(ChartDocument& document, Point point, ChartObjectList& list) {
    const Probe probe(point);
    // Set while the tests draw into the probe, and put back on return.
    const ScopedValue<uint8_t> dragging(document.dragging, 1);
    const DocumentPoint at = ToDocument(document, point);
    for (ChartObject* object : std::views::reverse(list.entries)) {
        if (object != nullptr && HitsObject(document, probe, at, *object)) return object;
    }
    return nullptr;
}

// Only visible, selected objects offer handles. A result without an object means that none was
// met.
HandleHit FindHandleAt(ChartDocument& document, Point point, ChartObjectList& list, uint8_t mode) {
    HandleHit hit;
    const DocumentPoint at = ToDocument(document, point);
    for (ChartObject* object : std::views::reverse(list.entries)) {
        if (object == nullptr || !ObjectIsVisible(*object)) continue;
        if (!object->Has(ObjectFlag::Selected)) continue;
        if (!Within(Enlarged(TestRect(*object), kObjectSlop), at)) continue;
        if (HitHandleOf(document, point, *object, mode, hit)) return hit;
    }
    return {};
}

// Takes a point in document units, unlike the other searches. The current text is tried first and
// keeps the point even if another text lies later in the list.
ChartObject* FindTextObjectAt(ChartDocument&, DocumentPoint point, ChartObject* current,
                              ChartObjectList& list) {
    const auto near = [&](const ChartObject& object) {
        return Within(Enlarged(object.bounds, kTextSlop), point);
    };
    if (current != nullptr && near(*current)) return current;
    for (ChartObject* object : std::views::reverse(list.entries)) {
        if (object == nullptr || object->kind != ChartObjectKind::Text) continue;
        // The test uses the unturned bounds, which are not where a turned text shows.
        if (!ObjectIsVisible(*object) || IsTurned(*object)) continue;
        if (near(*object)) return object;
    }
    return nullptr;
}

namespace {

// The point moved from the object's pixel rectangle into the frame of the graph's last layout.
Point IntoGraphFrame(ChartDocument& document, Point point, const ChartObject& object,
                     const Graph& graph) {
    // A shift without scaling: with the object drawn at left 120 and the frame at left 20, h 150
    // becomes 150 - 120 + 20 = 50.
    const Rect drawn = ObjectPixelRect(document, object);
    return {static_cast<int16_t>(point.v - drawn.top + graph.frame.top),
            static_cast<int16_t>(point.h - drawn.left + graph.frame.left)};
}

}  // namespace

int32_t HitGraphElement(ChartDocument& document, Point point, ChartObject& object) {
    Graph* graph = object.As<GraphContent>().graph.get();
    if (graph == nullptr || !ObjectPixelRect(document, object).Contains(point)) return 0;
    return HitGraphPart(document, IntoGraphFrame(document, point, object, *graph), *graph);
}

std::optional<GraphItemTip> GraphTipAt(ChartDocument& document, Point point) {
    // A graph covered by another object at this point gives no tip, and neither does one inside a
    // group, because the group is what is found.
    ChartObject* object = FindObjectAt(document, point, document.objectList);
    if (object == nullptr || object->kind != ChartObjectKind::Graph) return std::nullopt;
    Graph* graph = object->As<GraphContent>().graph.get();
    if (graph == nullptr) return std::nullopt;
    TipBlock block;
    block.point = IntoGraphFrame(document, point, *object, *graph);
    GraphAnswer answer;
    if (GraphDispatch(&document, GraphMsgGetTip, &block, &answer, *graph) != kNoError ||
        block.text.empty()) {
        return std::nullopt;
    }
    // The element's rectangle comes back in the graph's frame and is moved the opposite way: left
    // 50 becomes 50 + 120 - 20 = 150 in the window.
    const Rect drawn = ObjectPixelRect(document, *object);
    return GraphItemTip{
        .object = object,
        .text = std::move(block.text),
        .rect =
            block.elementRect.Moved(drawn.left - graph->frame.left, drawn.top - graph->frame.top),
        .element = block.element,
        .series = block.series,
    };
}

bool DragInGraph(ChartDocument& document, Point point, ChartObject& object) {
    Graph* graph = object.As<GraphContent>().graph.get();
    if (graph == nullptr) return false;
    const Rect drawn = ObjectPixelRect(document, object);
    // The offset from the graph's frame to the window, the reverse of IntoGraphFrame.
    const int dh = drawn.left - graph->frame.left;
    const int dv = drawn.top - graph->frame.top;
    // Without a completed drag there is no undo step, no redrawing and no change mark.
    if (!TrackGraphDrag(document, dh, dv, point, *graph)) return false;
    // The graph keeps the legend's former place for its own undo, which the document's runs.
    if (PartKindOf(graph->selectedPart) == GraphPartKind::Legend) {
        BeginUndoable(document, ChartUndoKind::GraphAttribute, ChartObjectList{});
    }
    InvalObject(&document, object);
    object.Set(ObjectFlag::Changed, true);
    return true;
}

}  // namespace kz::chart
