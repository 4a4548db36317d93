// The automatic placement of a form's objects: when a window is resized or a splitter dragged,
// each object moves or grows by its resizing options and by where it lies among the splitters.
//
// Splitters divide the window into zones. Each side of a zone carries the id of the edge that moves
// it: one of the window's edges, or the long side of a splitter. Moving an edge moves the sides of
// the zones that carry its id, and the objects in those zones follow by their options. The form
// runtime hands its objects over as PlacedObject records and takes the new rectangles back.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/geometry.h"

namespace kz {

// The resizing options of an object.
namespace resize_option {
constexpr uint8_t kMoveHorizontally = 1;
constexpr uint8_t kGrowHorizontally = 2;
constexpr uint8_t kMoveVertically = 4;
constexpr uint8_t kGrowVertically = 8;
}  // namespace resize_option

enum class SplitterAxis : uint8_t { None, Vertical, Horizontal };

struct PlacedObject {
    Rect rect;
    uint8_t options = 0;
    bool hidden = false;  // takes no part in any placement
    SplitterAxis splitter = SplitterAxis::None;
    bool isLine = false;            // counts by its two ends
    bool hasOwnScrollBars = false;  // needs 15 more pixels
    uint8_t movedEdges = 0;         // of the current pass: 1 left, 2 right, 4 top, 8 bottom
};

// Active objects of these display types are splitters; vertical ones are taller than wide and
// move horizontally.
SplitterAxis SplitterAxisOf(int displayType, int subType, const Rect& rect);

// Edge ids: the window's edges; +k the long side of splitter k, -k its ends.
constexpr int16_t kWindowLeftEdge = 1000;
constexpr int16_t kWindowTopEdge = 1001;
constexpr int16_t kWindowRightEdge = 1002;
constexpr int16_t kWindowBottomEdge = 1003;

#pragma pack(push, 2)
struct ResizeZone {
    Rect rect;
    int16_t topEdge = kWindowTopEdge;
    int16_t leftEdge = kWindowLeftEdge;
    int16_t bottomEdge = kWindowBottomEdge;
    int16_t rightEdge = kWindowRightEdge;
};
#pragma pack(pop)
static_assert(sizeof(ResizeZone) == 16);

using ResizeZones = std::vector<ResizeZone>;

constexpr Rect kWholePlane{-32000, -32000, 32000, 32000};

// Starts from one zone over `plane` and lets each visible splitter of the axis split it, numbering
// them from 1 in the objects' order. Answers the id of `stop`, 0 when it is not such a splitter.
int16_t BuildResizeZones(std::span<const PlacedObject> objects, ResizeZones& zones,
                         const Rect& plane, SplitterAxis axis,
                         std::optional<size_t> stop = std::nullopt);
void SplitZonesByRect(ResizeZones& zones, int16_t splitter, const Rect& rect, SplitterAxis axis);

struct EdgeLimits {
    int minimum = -32767;
    int maximum = 32767;
};
// Where the edge can go without a zone it bounds turning inside out.
EdgeLimits GetZoneEdgeLimits(const ResizeZones& zones, int16_t edge);

// The object's rectangle after `edge` moves by `delta`, when that changes it. Marks the edges that
// moved in the object, so that one pass moves each edge once.
std::optional<Rect> ResizeObjectByZones(PlacedObject& object, const ResizeZones& zones,
                                        int16_t edge, int delta);

// The window grew by (dh, dv). Answers the objects whose rectangles changed.
std::vector<size_t> ResizeFormObjectsForWindow(std::span<PlacedObject> objects, int dh, int dv);

// Narrows the limits of a moving edge, given as the rectangle `edge` (a splitter, or a line on the
// window's edge), so that no object in its way is squeezed or pushed out.
void ObjectExtentLimits(std::span<const PlacedObject> objects, SplitterAxis axis, const Rect& edge,
                        int16_t edgeId, EdgeLimits& limits);

// The part of a window that the objects live in.
struct PlacementWindow {
    Rect content;  // local coordinates of the window's port
    bool hasScrollBars = false;
    int maximumWidth = 32000;
    int maximumHeight = 32000;
};

struct SizeRange {
    int minimum = 0;
    int maximum = 32000;  // 32000 and more: no maximum
};

// What a form window knows of its own size.
struct WindowSizeSettings {
    bool automaticPlacement = true;
    std::optional<SizeRange> storedWidth;  // the window's own limits, when it has them
    std::optional<SizeRange> storedHeight;
    int formWidth = 0;
    int formHeight = 0;
};

struct WindowSizeLimits {
    SizeRange width;
    SizeRange height;
};

// How small the window can become without squeezing its objects, and how large it may grow,
// relative to the content's origin. Without automatic placement the stored limits hold.
WindowSizeLimits ComputeWindowSizeLimits(const PlacementWindow& window,
                                         std::span<const PlacedObject> objects,
                                         const WindowSizeSettings& settings);

// Where splitter `index` may go along its axis, with the zones of its axis: answers its edge id,
// 0 (leaving both as they were) when it is no visible splitter.
int16_t SplitterMoveLimits(const PlacementWindow& window, std::span<const PlacedObject> objects,
                           size_t index, ResizeZones& zones, EdgeLimits& limits);

// Lets the user drag splitter `index` within its limits and answers the distance; nothing moves.
// Can yield.
int TrackSplitter(const PlacementWindow& window, std::span<const PlacedObject> objects,
                  size_t index);

// Moves splitter `index` by `delta`, or with a delta of 0 lets the user drag it. Gives the objects
// their new rectangles and answers the distance moved; 0 for what is not a visible splitter.
// Dragging yields to other processes.
int MoveSplitter(const PlacementWindow& window, std::span<PlacedObject> objects, size_t index,
                 int delta);

// Follows the mouse with a grey frame of the splitter, within the limits along its axis. Answers
// the distance between where it ended and where it started. Can yield.
int DragSplitter(const PlacementWindow& window, const PlacedObject& splitter,
                 const EdgeLimits& limits);

}  // namespace kz
