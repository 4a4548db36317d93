// Finding what a click in a chart window meets: the topmost object, a handle of a selected
// object, a text object, or a part inside a graph. Distances are in document units (1024 to a
// pixel at 100 %), handle distances in pixels.
//
// Objects whose exact shape matters (rotated ones, and the outlines of shapes) are tested by
// drawing them into a probe: a one-bit bitmap one row high and 16 pixels wide whose first pixel
// lies on the point; the object is hit when that pixel was set. A line is hit within a few pixels
// of its path, never merely inside its box. None of these calls yields.
#pragma once

#include <string>

#include <optional>

#include <cstdint>

#include "chart/document/chart_document.h"
#include "platform/geometry.h"

namespace kz::chart {

// Tolerances: an object is considered within this much of its bounds, a handle within this many
// pixels across and down.
constexpr DocumentUnit kObjectSlop = 8192;
constexpr int kHandleSlop = 2;
// A text object is found this much outside its bounds.
constexpr DocumentUnit kTextSlop = 6144;

// The hit mode in which the selection's handles are shown and tested: the bounding handles, or
// the shape handles (polygon vertices, arc ends) where a kind has them.
constexpr uint8_t kBoundsHitMode = 2;
constexpr uint8_t kShapeHitMode = 3;

enum class HitKind : uint8_t { None = 0, Object = 1, BoundsHandle = 2, ShapeHandle = 3 };
// Which edges a bounding handle moves.
enum HandleEdge : uint8_t {
    kNoEdge = 0,
    kTopEdge = 1,
    kLeftEdge = 2,
    kBottomEdge = 4,
    kRightEdge = 8,
};

// What FindHandleAt found: the object, the handle's point unrotated in document units and in
// pixels, the edges it moves, and for a shape handle the vertex counted from 1.
struct HandleHit {
    HitKind hitKind = HitKind::None;
    ChartObject* hitObject = nullptr;
    DocumentUnit handleV = 0;
    DocumentUnit handleH = 0;
    Point handlePixel;
    uint8_t hEdges = kNoEdge;
    uint8_t vEdges = kNoEdge;
    int16_t vertexIndex = 0;
};

// The topmost visible object of the list under the pixel point; a group, not its member, when
// the hit is inside a group of the list. Null for none.
ChartObject* FindObjectAt(ChartDocument& document, Point point, ChartObjectList& list);
// The first selected object from the top whose handle lies under the point. `mode` kBoundsHitMode
// tests the eight bounding handles, kShapeHitMode prefers a kind's own handles.
HandleHit FindHandleAt(ChartDocument& document, Point point, ChartObjectList& list, uint8_t mode);
// The text being edited when the point lies within kTextSlop of it, else the topmost visible
// unrotated text object so near. Null for none.
ChartObject* FindTextObjectAt(ChartDocument& document, DocumentPoint point, ChartObject* current,
                              ChartObjectList& list);
// A point of a graph object handed to the graph: the part under it, its kind in the high word and
// its number in the low one (0 outside the object), and the graph following the mouse from it
// (whether it changed anything; a legend moved so becomes the step that Undo takes back; yields).
int32_t HitGraphElement(ChartDocument& document, Point point, ChartObject& graph);
// The tip of the data item under the pixel point, of the topmost object there when that is a
// graph whose type gives tips: its text, the item's rectangle in pixels, and which item it is.
struct GraphItemTip {
    ChartObject* object = nullptr;
    std::string text;
    Rect rect;
    int16_t element = 0;
    int16_t series = 0;
};
std::optional<GraphItemTip> GraphTipAt(ChartDocument& document, Point point);
bool DragInGraph(ChartDocument& document, Point point, ChartObject& graph);

}  // namespace kz::chart
