/*
 * Computes new rectangles for a form's objects when a window edge or a splitter moves, and the
 * limits of such a move. BuildResizeZones cuts a plane into zones along the splitters of one axis
 * and labels their sides with edge ids. GetZoneEdgeLimits and ObjectExtentLimits tell how far an
 * edge can go, and ResizeObjectByZones shifts the object edges tied to it. A window resize makes
 * one pass per direction, MoveSplitter one for its splitter. The passes keep state in the objects'
 * movedEdges, which has to be cleared before each.
 */
#include "ui/toolkit/placement/splitters.h"

#include <algorithm>

#include "forms/form_object.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/scheduler.h"

namespace kz {
namespace {

using namespace resize_option;

constexpr int kScrollBarWidth = 15;
constexpr int kVerticalSplitterCursor = 500;
constexpr int kHorizontalSplitterCursor = 352;
// Kept free at both limits during a mouse drag, so 0 and 200 become 6 and 194; moves by a given
// delta ignore it.
constexpr int kDragInset = 6;

// Each edge of an object follows a moving zone side by one of these.
enum class Rule : uint8_t { Stay, Follow, Never };

// Follow and Stay mean different sides at the two ends of an object. For top and left, Follow ties
// the edge to the zone's near side and Stay to its far side; for bottom and right it is the
// reverse. Never leaves the edge alone, because it lies outside the zone.
struct Rules {
    Rule top, bottom, left, right;
};

namespace edge_bit {
constexpr uint8_t kLeft = 1;
constexpr uint8_t kRight = 2;
constexpr uint8_t kTop = 4;
constexpr uint8_t kBottom = 8;
}  // namespace edge_bit

Rule FromBool(bool follows) {
    return follows ? Rule::Follow : Rule::Stay;
}

// Without options both edges go with the near side. Moving ties both to the far side, and growing
// ties one to each, which stretches the object. With both bits set the result is the same as for
// moving alone.
Rules OrdinaryRules(uint8_t options) {
    return {.top = FromBool((options & kMoveVertically) == 0),
            .bottom = FromBool((options & (kMoveVertically | kGrowVertically)) != 0),
            .left = FromBool((options & kMoveHorizontally) == 0),
            .right = FromBool((options & (kMoveHorizontally | kGrowHorizontally)) != 0)};
}

// At least one pixel each way, with inverted sides put right.
Rect Normalised(Rect rect) {
    if (rect.right < rect.left) std::swap(rect.left, rect.right);
    if (rect.bottom < rect.top) std::swap(rect.top, rect.bottom);
    // The corner tests in RulesInZone look at right - 1 and bottom - 1, which on an empty
    // rectangle would fall before left and top.
    if (rect.right == rect.left) ++rect.right;
    if (rect.bottom == rect.top) ++rect.bottom;
    return rect;
}

bool IsWindowFarEdge(int16_t edge) {
    return edge == kWindowRightEdge || edge == kWindowBottomEdge;
}

// Which rule values the corners of the object inside the zone leave; none when no corner is.
std::optional<Rules> RulesInZone(const Rect& object, const ResizeZone& zone, int16_t edge,
                                 uint8_t options) {
    const Rect& z = zone.rect;
    const bool topLeft = z.Contains({object.top, object.left});
    const bool topRight = z.Contains({object.top, object.right - 1});
    const bool bottomRight = z.Contains({object.bottom - 1, object.right - 1});
    const bool bottomLeft = z.Contains({object.bottom - 1, object.left});
    Rules rules = OrdinaryRules(options);
    if (topLeft && topRight && bottomRight && bottomLeft) return rules;
    // For the window's right and bottom edges one corner in the zone is enough, so an object
    // reaching out of it still has both ends governed by its options.
    if (IsWindowFarEdge(edge) && (topLeft || topRight || bottomRight || bottomLeft)) return rules;
    // From here on the object is only partly inside. Edges with no corner in this zone get Never:
    // a lone top left corner leaves just top and left to move, and another zone may move the rest.
    if (topLeft && topRight) {
        rules.bottom = Rule::Never;
    } else if (topLeft && bottomLeft) {
        rules.right = Rule::Never;
    } else if (bottomLeft && bottomRight) {
        rules.top = Rule::Never;
    } else if (topRight && bottomRight) {
        rules.left = Rule::Never;
    } else if (topLeft) {
        rules.bottom = rules.right = Rule::Never;
    } else if (topRight) {
        rules.bottom = rules.left = Rule::Never;
    } else if (bottomRight) {
        rules.top = rules.left = Rule::Never;
    } else if (bottomLeft) {
        rules.top = rules.right = Rule::Never;
    } else {
        return std::nullopt;
    }
    return rules;
}

// Moves one edge of the rectangle once per pass.
void MoveEdge(int16_t& coordinate, int delta, uint8_t bit, uint8_t& moved) {
    // An object can touch several zones bounded by the same edge, and each would add delta again;
    // the bit lets only the first do so.
    if ((moved & bit) != 0) return;
    coordinate = static_cast<int16_t>(coordinate + delta);
    moved |= bit;
}

// A zone side moves: near sides (top, left) pull the edges whose rule is Follow, far sides
// (bottom, right) those whose rule is Stay for the near edge and Follow for the far one.
void ApplyZoneEdgeRule(Rect& rect, const ResizeZone& zone, int16_t edge, int delta,
                       const Rules& rules, uint8_t& moved) {
    using namespace edge_bit;
    // With a delta of 10 on a zone's bottom side, a growing object has its bottom moved by 10, a
    // moving one both edges, and one without options neither, as its edges are tied to the top
    // side.
    if (zone.topEdge == edge) {
        if (rules.top == Rule::Follow) MoveEdge(rect.top, delta, kTop, moved);
        if (rules.bottom == Rule::Stay) MoveEdge(rect.bottom, delta, kBottom, moved);
    }
    if (zone.bottomEdge == edge) {
        if (rules.top == Rule::Stay) MoveEdge(rect.top, delta, kTop, moved);
        if (rules.bottom == Rule::Follow) MoveEdge(rect.bottom, delta, kBottom, moved);
    }
    if (zone.leftEdge == edge) {
        if (rules.left == Rule::Follow) MoveEdge(rect.left, delta, kLeft, moved);
        if (rules.right == Rule::Stay) MoveEdge(rect.right, delta, kRight, moved);
    }
    if (zone.rightEdge == edge) {
        if (rules.left == Rule::Stay) MoveEdge(rect.left, delta, kLeft, moved);
        if (rules.right == Rule::Follow) MoveEdge(rect.right, delta, kRight, moved);
    }
}

bool HasEdge(const ResizeZone& zone, int16_t edge) {
    return zone.topEdge == edge || zone.leftEdge == edge || zone.bottomEdge == edge ||
           zone.rightEdge == edge;
}

void ClearMovedEdges(std::span<PlacedObject> objects) {
    for (PlacedObject& object : objects) object.movedEdges = 0;
}

// The extent of an object along the axis and across it.
struct Span1 {
    int start = 0;
    int end = 0;
};
Span1 Along(const Rect& rect, bool horizontal) {
    return horizontal ? Span1{rect.left, rect.right} : Span1{rect.top, rect.bottom};
}
Span1 Across(const Rect& rect, bool horizontal) {
    return horizontal ? Span1{rect.top, rect.bottom} : Span1{rect.left, rect.right};
}

}  // namespace

// Button types count only with sub type 16, a separator line with any. The comparison is strict,
// so a square is Horizontal.
SplitterAxis SplitterAxisOf(int displayType, int subType, const Rect& rect) {
    using namespace active_type;
    constexpr int kSplitterSubType = 16;
    const bool typed = displayType == kButton || displayType == kInvisibleButton ||
                       displayType == kAreaButton || displayType == kBevelButton ||
                       displayType == kPictureButton || displayType == kDefaultButton;
    if (!(typed && subType == kSplitterSubType) && displayType != kSeparatorLine) {
        return SplitterAxis::None;
    }
    return rect.Height() > rect.Width() ? SplitterAxis::Vertical : SplitterAxis::Horizontal;
}

// Replaces each zone the splitter overlaps by up to four pieces, which keep the zone's edge ids
// except where they face the splitter. The overlapped area itself ends up in no zone, so
// MoveSplitter has to carry what lies there separately.
void SplitZonesByRect(ResizeZones& zones, int16_t k, const Rect& s, SplitterAxis axis) {
    const auto id = static_cast<int16_t>(k);
    const auto end = static_cast<int16_t>(-k);
    // The walk goes backwards because erasing and inserting at n shifts only zones behind it,
    // which have been dealt with.
    for (size_t n = zones.size(); n-- > 0;) {
        const ResizeZone zone = zones[n];
        const Rect i = zone.rect.Intersection(s);
        if (i.IsEmpty()) continue;
        const Rect& z = zone.rect;
        ResizeZone pieces[4] = {zone, zone, zone, zone};
        if (axis == SplitterAxis::Vertical) {
            // The strips beyond the ends take the zone's full width, those beside the splitter
            // only its height. A zone from 0 to 200 with a splitter at 90 to 94 over its whole
            // height leaves 0 to 90 and 94 to 200. Splitter moves use k, not -k, so objects wholly
            // beyond the ends stay put.
            pieces[0].rect = {z.top, z.left, i.top, z.right};
            pieces[0].bottomEdge = end;
            pieces[1].rect = {i.top, z.left, i.bottom, i.left};
            pieces[1].rightEdge = id;
            pieces[2].rect = {i.top, i.right, i.bottom, z.right};
            pieces[2].leftEdge = id;
            pieces[3].rect = {i.bottom, z.left, z.bottom, z.right};
            pieces[3].topEdge = end;
        } else {
            pieces[0].rect = {z.top, i.left, i.top, i.right};
            pieces[0].bottomEdge = id;
            pieces[1].rect = {z.top, z.left, z.bottom, i.left};
            pieces[1].rightEdge = end;
            pieces[2].rect = {z.top, i.right, z.bottom, z.right};
            pieces[2].leftEdge = end;
            pieces[3].rect = {i.bottom, i.left, z.bottom, i.right};
            pieces[3].topEdge = id;
        }
        zones.erase(zones.begin() + static_cast<ptrdiff_t>(n));
        for (const ResizeZone& piece : pieces) {
            if (!piece.rect.IsEmpty()) {
                zones.insert(zones.begin() + static_cast<ptrdiff_t>(n), piece);
            }
        }
    }
}

int16_t BuildResizeZones(std::span<const PlacedObject> objects, ResizeZones& zones,
                         const Rect& plane, SplitterAxis axis, std::optional<size_t> stop) {
    zones.assign(1, ResizeZone{.rect = plane});
    // The stop's own axis wins over the argument. If that object is no splitter, the axis becomes
    // None, nothing passes the test below and the answer is 0.
    if (stop && *stop < objects.size()) axis = objects[*stop].splitter;
    int16_t next = 0, stopId = 0;
    for (size_t n = 0; n < objects.size(); ++n) {
        const PlacedObject& object = objects[n];
        if (object.hidden || object.splitter == SplitterAxis::None || object.splitter != axis) {
            continue;
        }
        // Other objects use up no number: after a field, a vertical and a horizontal splitter, a
        // second vertical one gets 2. The loop runs on past the stop, because later splitters
        // bound zones too.
        ++next;
        SplitZonesByRect(zones, next, object.rect, axis);
        if (stop && *stop == n) stopId = next;
    }
    return stopId;
}

EdgeLimits GetZoneEdgeLimits(const ResizeZones& zones, int16_t edge) {
    EdgeLimits limits;
    for (const ResizeZone& zone : zones) {
        // A near side can go as far as its zone's far side and the reverse, and the tightest zone
        // decides. A splitter between zones from 0 to 90 and 94 to 200 gets 0 and 200. An edge
        // that bounds no zone keeps the default limits.
        if (zone.topEdge == edge) limits.maximum = std::min<int>(limits.maximum, zone.rect.bottom);
        if (zone.leftEdge == edge) limits.maximum = std::min<int>(limits.maximum, zone.rect.right);
        if (zone.bottomEdge == edge) limits.minimum = std::max<int>(limits.minimum, zone.rect.top);
        if (zone.rightEdge == edge) limits.minimum = std::max<int>(limits.minimum, zone.rect.left);
    }
    return limits;
}

std::optional<Rect> ResizeObjectByZones(PlacedObject& object, const ResizeZones& zones,
                                        int16_t edge, int delta) {
    // Corners are tested on the rectangle as it came in while the shifts gather in `result`;
    // otherwise an edge already moved could land in another zone halfway through.
    const Rect tested = Normalised(object.rect);
    Rect result = object.rect;
    for (const ResizeZone& zone : zones) {
        if (!HasEdge(zone, edge)) continue;
        const std::optional<Rules> rules = RulesInZone(tested, zone, edge, object.options);
        if (rules) ApplyZoneEdgeRule(result, zone, edge, delta, *rules, object.movedEdges);
    }
    if (result == object.rect) return std::nullopt;
    const bool inverted = result.right < result.left || result.bottom < result.top;
    // A splitter may not squeeze an object past nothing, so the whole change is dropped. A window
    // edge may: shrinking by 50 turns a width of 30 into -20, from which growing by 50 can restore
    // the 30.
    if (inverted && !IsWindowFarEdge(edge)) return std::nullopt;
    return result;
}

std::vector<size_t> ResizeFormObjectsForWindow(std::span<PlacedObject> objects, int dh, int dv) {
    std::vector<size_t> changed;
    ResizeZones zones;
    for (const auto& [axis, edge, delta] :
         {std::tuple{SplitterAxis::Vertical, kWindowRightEdge, dh},
          std::tuple{SplitterAxis::Horizontal, kWindowBottomEdge, dv}}) {
        if (delta == 0) continue;
        // Built anew for each direction, from rectangles the first pass may have changed. The
        // whole plane is used so that objects outside the visible content lie in a zone too.
        static_cast<void>(BuildResizeZones(objects, zones, kWholePlane, axis));
        ClearMovedEdges(objects);
        for (size_t n = 0; n < objects.size(); ++n) {
            if (objects[n].hidden) continue;
            if (const std::optional<Rect> moved =
                    ResizeObjectByZones(objects[n], zones, edge, delta)) {
                objects[n].rect = *moved;
                if (std::find(changed.begin(), changed.end(), n) == changed.end()) {
                    changed.push_back(n);
                }
            }
        }
    }
    return changed;
}

// Objects before the edge raise the minimum, those behind it lower the maximum. Objects that reach
// out of the edge's band are passed over. The examples below take an edge from 90 to 94 and limits
// of 0 and 200.
void ObjectExtentLimits(std::span<const PlacedObject> objects, SplitterAxis axis, const Rect& edge,
                        int16_t edgeId, EdgeLimits& limits) {
    const bool horizontal = axis == SplitterAxis::Vertical;
    const uint8_t move = horizontal ? kMoveHorizontally : kMoveVertically;
    const uint8_t grow = horizontal ? kGrowHorizontally : kGrowVertically;
    const bool windowEdge = horizontal ? edgeId == kWindowLeftEdge || edgeId == kWindowRightEdge
                                       : edgeId == kWindowTopEdge || edgeId == kWindowBottomEdge;
    const Span1 e = Along(edge, horizontal);
    const Span1 band = Across(edge, horizontal);
    // Each object is tested against the limits as they came in, so the order of the objects does
    // not matter.
    const int lo = limits.minimum, hi = limits.maximum;
    int lower = lo, upper = hi;
    bool lowerBars = false, upperBars = false;
    for (const PlacedObject& object : objects) {
        if (object.hidden || object.splitter != SplitterAxis::None) continue;
        const Span1 o = Along(object.rect, horizontal);
        const Span1 across = Across(object.rect, horizontal);
        if (across.start < band.start || across.end > band.end) continue;
        const bool moves = (object.options & move) != 0;
        const bool grows = !moves && (object.options & grow) != 0;
        if (o.start >= lo && o.end <= e.start) {
            // A fixed object stops a splitter at its end, but the window's edge only at its start.
            // One that moves along, at 60 to 80, allows 0 + (94 - 60) = 34, which puts it at 4. A
            // growing one at 40 to 80 allows 90 - 40 = 50, where its width reaches 0.
            int need = o.end;
            if (moves) {
                need = lo + (e.end - o.start);
            } else if (grows) {
                need = e.start - (o.end - o.start);
            } else if (windowEdge) {
                need = o.start;
            }
            lower = std::max(lower, need);
            lowerBars = lowerBars || ((moves || grows) && object.hasOwnScrollBars);
        } else if (o.start >= e.end && o.end <= hi) {
            // Behind the edge the ties are reversed. An object without options is pushed along: at
            // 100 to 140 it allows 200 - (140 - 90) = 150. One set to move stands still here and
            // stops the edge at its start, 100. A growing one is squeezed and allows 94 + 40 =
            // 134.
            int need = hi - (o.end - e.start);
            if (moves) {
                need = o.start;
            } else if (grows) {
                need = e.end + (o.end - o.start);
            }
            upper = std::min(upper, need);
            upperBars = upperBars || (!moves && object.hasOwnScrollBars);
        }
    }
    // Added once for the whole side, even when the object with scroll bars is not the one that set
    // the limit.
    limits.minimum = lower + (lowerBars ? kScrollBarWidth : 0);
    limits.maximum = upper - (upperBars ? kScrollBarWidth : 0);
}

WindowSizeLimits ComputeWindowSizeLimits(const PlacementWindow& window,
                                         std::span<const PlacedObject> objects,
                                         const WindowSizeSettings& settings) {
    WindowSizeLimits limits;
    if (!settings.automaticPlacement) {
        limits.width = settings.storedWidth.value_or(SizeRange{});
        limits.height = settings.storedHeight.value_or(SizeRange{});
        return limits;
    }
    Rect content = window.content;
    if (window.hasScrollBars) {
        content.right = static_cast<int16_t>(content.right - kScrollBarWidth);
        content.bottom = static_cast<int16_t>(content.bottom - kScrollBarWidth);
    }
    const int bars = window.hasScrollBars ? kScrollBarWidth : 0;
    const auto axisRange = [&](SplitterAxis axis, int16_t edge, const Rect& line, int origin,
                               const std::optional<SizeRange>& stored, int formSize) {
        ResizeZones zones;
        static_cast<void>(BuildResizeZones(objects, zones, kWholePlane, axis));
        EdgeLimits edgeLimits = GetZoneEdgeLimits(zones, edge);
        ObjectExtentLimits(objects, axis, line, edge, edgeLimits);
        const int computed = edgeLimits.minimum - origin + bars;
        // Without stored limits the form is held at its own size. The computed minimum can only
        // raise this: a form size of 300 and a computed 340 give 340 to 340.
        SizeRange range = stored.value_or(SizeRange{formSize, formSize});
        range.minimum = std::max(range.minimum, computed);
        range.maximum = std::max(range.maximum, range.minimum);
        return range;
    };
    limits.width = axisRange(SplitterAxis::Vertical, kWindowRightEdge,
                             {content.top, content.right, content.bottom, content.right + 1},
                             window.content.left, settings.storedWidth, settings.formWidth);
    limits.height = axisRange(SplitterAxis::Horizontal, kWindowBottomEdge,
                              {content.bottom, content.left, content.bottom + 1, content.right},
                              window.content.top, settings.storedHeight, settings.formHeight);
    return limits;
}

int DragSplitter(const PlacementWindow& window, const PlacedObject& splitter,
                 const EdgeLimits& limits) {
    const bool vertical = splitter.splitter == SplitterAxis::Vertical;
    Rect area = window.content;
    if (window.hasScrollBars) {
        area.right = static_cast<int16_t>(area.right - kScrollBarWidth);
        area.bottom = static_cast<int16_t>(area.bottom - kScrollBarWidth);
    }
    ScopedPen pen;
    ScopedClip clip(area);
    const Cursor* cursor =
        toolbox::GetCursor(vertical ? kVerticalSplitterCursor : kHorizontalSplitterCursor);
    if (cursor != nullptr) toolbox::SetCursor(*cursor);
    toolbox::CaptureMouse(true);
    toolbox::ResetPen();
    // With exclusive-or, drawing the same frame twice restores what was beneath, so the calls to
    // `frame` have to come in pairs.
    toolbox::SetPenMode(TransferMode::PatternXor);
    toolbox::SetPenPattern(kGrayPattern);
    toolbox::SetPenSize(2, 2);
    const Point start = toolbox::GetMouse();
    // The thickness along the drag. It comes off the maximum below, which applies to the
    // splitter's far side, while the offset counts from its near side.
    const int length = vertical ? splitter.rect.Width() : splitter.rect.Height();
    const int origin = vertical ? splitter.rect.left : splitter.rect.top;
    int offset = 0;
    const auto frame = [&] {
        toolbox::FrameRect(vertical ? splitter.rect.Moved(offset, 0)
                                    : splitter.rect.Moved(0, offset));
    };
    frame();
    while (toolbox::StillDown()) {
        const Point where = toolbox::GetMouse();
        const int wanted = vertical ? where.h - start.h : where.v - start.v;
        // The inner max keeps the bounds in order, as std::clamp requires, when the splitter does
        // not fit its limits. A start of 90, a thickness of 4 and limits of 6 and 194 give offsets
        // from -84 to 100.
        const int limited = std::clamp(origin + wanted, limits.minimum,
                                       std::max(limits.minimum, limits.maximum - length)) -
                            origin;
        if (limited != offset) {
            // Wipes the frame at the old offset, so it has to come before the assignment.
            frame();
            offset = limited;
            frame();
        }
        SwitchToSchedulerIfDue();
    }
    frame();
    toolbox::CaptureMouse(false);
    toolbox::SetCursor(ArrowCursor());
    return offset;
}

int16_t SplitterMoveLimits(const PlacementWindow& window, std::span<const PlacedObject> objects,
                           size_t index, ResizeZones& zones, EdgeLimits& limits) {
    if (index >= objects.size()) return 0;
    const PlacedObject& splitter = objects[index];
    if (splitter.hidden || splitter.splitter == SplitterAxis::None) return 0;
    // A bounded plane, unlike the one for window resizing, so that the window's maximum size also
    // limits the outermost splitters.
    const Rect plane{0, 0, window.maximumHeight, window.maximumWidth};
    const int16_t id = BuildResizeZones(objects, zones, plane, splitter.splitter, index);
    if (id == 0) return 0;
    limits = GetZoneEdgeLimits(zones, id);
    ObjectExtentLimits(objects, splitter.splitter, splitter.rect, id, limits);
    return id;
}

int TrackSplitter(const PlacementWindow& window, std::span<const PlacedObject> objects,
                  size_t index) {
    ResizeZones zones;
    EdgeLimits limits;
    if (SplitterMoveLimits(window, objects, index, zones, limits) == 0) return 0;
    const ScopedClip clip(window.content);
    return DragSplitter(window, objects[index],
                        {limits.minimum + kDragInset, limits.maximum - kDragInset});
}

int MoveSplitter(const PlacementWindow& window, std::span<PlacedObject> objects, size_t index,
                 int delta) {
    ResizeZones zones;
    EdgeLimits limits;
    const int16_t id = SplitterMoveLimits(window, objects, index, zones, limits);
    if (id == 0) return 0;
    // A copy, because the last loop changes the splitter's own entry while objects are still
    // compared with its old rectangle.
    const PlacedObject splitter = objects[index];
    const bool vertical = splitter.splitter == SplitterAxis::Vertical;
    ScopedClip clip(window.content);
    int distance = 0;
    const int start = vertical ? splitter.rect.left : splitter.rect.top;
    const int end = vertical ? splitter.rect.right : splitter.rect.bottom;
    if (delta != 0) {
        const int windowEnd = vertical ? window.content.right : window.content.bottom;
        limits.maximum = std::min(limits.maximum, windowEnd);
        // The range includes 0, so a splitter already outside its limits is not thrown back. At 90
        // to 94, with limits of 0 and 200 and content ending at 150, it is -90 to 56, and a delta
        // of 80 gives 56.
        distance = std::clamp(delta, std::min(0, limits.minimum - start),
                              std::max(0, limits.maximum - end));
    } else {
        distance = DragSplitter(window, splitter,
                                {limits.minimum + kDragInset, limits.maximum - kDragInset});
    }
    if (distance == 0) return 0;
    ClearMovedEdges(objects);
    for (PlacedObject& object : objects) {
        if (object.hidden) continue;
        if (const std::optional<Rect> moved = ResizeObjectByZones(object, zones, id, distance)) {
            object.rect = *moved;
        }
    }
    // What lies on the splitter, the splitter among it, goes with it.
    for (PlacedObject& object : objects) {
        if (object.hidden) continue;
        const Rect& r = object.rect;
        const bool within = r.top >= splitter.rect.top && r.bottom <= splitter.rect.bottom &&
                            r.left >= splitter.rect.left && r.right <= splitter.rect.right;
        if (within) object.rect = vertical ? r.Moved(distance, 0) : r.Moved(0, distance);
    }
    toolbox::InvalidateRect(window.content);
    return distance;
}

}  // namespace kz
