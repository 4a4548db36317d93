/*
 * Works out where chart objects lie, in document units and in pixels, and moves, scales and fits
 * them. An object's stored bounds are its box before its own rotation; ObjectBounds and
 * ObjectPixelRect apply the angle when asked, and the invalidation rectangles add the pen and a
 * margin to the latter. Groups are handled by recursion through their members, and null list
 * entries are skipped. Document rectangles have their top above their bottom numerically and pixel
 * rectangles the reverse, so each kind has its own union and touch test. Scaling reports whether
 * bounds must still be recomputed, and the caller then has to run UpdateObjectBounds.
 */
#include "chart/draw/geometry.h"

#include <algorithm>

#include "chart/draw/coordinates.h"
#include "chart/draw/rotation.h"
#include "chart/draw/transform.h"
#include "chart/objects/objects.h"
#include "chart/objects/shapes.h"
#include "platform/toolbox/numerics.h"

namespace kz::chart {

namespace {

// Every side of an invalidated rectangle grows by this much beyond the pen.
constexpr int kInvalMargin = 5;
// What an arrow head adds beyond twice the pen width.
constexpr DocumentUnit kArrowAllowance = 8192;
// A fitted width or height of 0 becomes this.
constexpr DocumentUnit kSmallestFittedSide = 576;

// The vertical axis points up in document units, so the outer top is the larger value and the
// outer bottom the smaller.
DocumentRect Union(const DocumentRect& a, const DocumentRect& b) {
    return {std::max(a.top, b.top), std::min(a.left, b.left), std::min(a.bottom, b.bottom),
            std::max(a.right, b.right)};
}

// Empty pixel rectangles add nothing.
Rect PixelUnion(const Rect& a, const Rect& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return {std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
            std::max(a.right, b.right)};
}

// The rectangle must already hold a real point. One of zero size is extended like any other,
// whereas PixelUnion would ignore it as empty.
void ExtendPixelRect(Rect& rect, Point point) {
    rect = {std::min<int>(rect.top, point.v), std::min<int>(rect.left, point.h),
            std::max<int>(rect.bottom, point.v), std::max<int>(rect.right, point.h)};
}

std::vector<DocumentPoint> TurnedPoints(const ChartObject& object,
                                        std::vector<DocumentPoint> points) {
    // The points are a copy, so the object keeps its unrotated ones.
    const DrawingTransform rotation = ObjectRotation(object);
    for (DocumentPoint& point : points) point = TransformPoint(rotation, point);
    return points;
}

// The points a polygon, arc or line is drawn through, before its rotation.
std::vector<DocumentPoint> ShapePoints(const ChartObject& object) {
    switch (object.kind) {
        case ChartObjectKind::Polygon: return object.As<PolygonContent>().points;
        case ChartObjectKind::Arc:
            return ArcPolygon(object.As<ArcContent>(), ArcWedge::ThroughCentre);
        case ChartObjectKind::Line: {
            const auto& line = object.As<LineContent>();
            return {line.start, line.end};
        }
        default: return {};
    }
}

// The origin is the fixed point of the scaling: value 3072 about origin 1024 at scale 0.5 gives
// 1024 + 1024 = 2048. A scale of 0 puts every value on the origin.
DocumentUnit ScaledCoordinate(DocumentUnit value, DocumentUnit origin, Fixed1616 scale) {
    return origin + toolbox::MultiplyFixed(value - origin, scale);
}

DocumentPoint ScaledPoint(DocumentPoint point, DocumentPoint origin, Fixed1616 scaleH,
                          Fixed1616 scaleV) {
    return {ScaledCoordinate(point.v, origin.v, scaleV),
            ScaledCoordinate(point.h, origin.h, scaleH)};
}

void MovePoint(DocumentPoint& point, DocumentUnit h, DocumentUnit v) {
    point.h += h;
    point.v += v;
}

// Pixels beyond the pixel rectangle that the object's pen may reach.
int PenAllowance(ChartDocument& document, const ChartObject& object) {
    switch (object.kind) {
        case ChartObjectKind::Text:
            // A text frame is allowed its whole pen width, where the shapes below are allowed
            // half.
            return LengthToPixels(document, object.As<TextContent>().framePen.penWidth);
        case ChartObjectKind::Rectangle:
        case ChartObjectKind::Polygon:
        case ChartObjectKind::Arc: return LengthToPixels(document, object.Pen()->penWidth) / 2;
        case ChartObjectKind::Line: {
            const auto& line = object.As<LineContent>();
            const bool arrows = line.lineEnds == 1 && line.arrows != LineArrows::None;
            if (!arrows) return LengthToPixels(document, line.pen.penWidth) / 2;
            // Arrow heads reach further than the stroke: a pen of 1024 units gives 2048 + 8192 =
            // 10240 units, or 10 pixels at 100 %.
            return LengthToPixels(document, 2 * line.pen.penWidth + kArrowAllowance);
        }
        default: return 0;
    }
}

Rect PenGrownRect(ChartDocument& document, const ChartObject& object) {
    const Rect pixels = ObjectPixelRect(document, object);
    if (object.kind != ChartObjectKind::Group) {
        const int allowance = PenAllowance(document, object);
        return pixels.Inset(-allowance, -allowance);
    }
    // A group has no pen allowance of its own. Each member brings its own pen, and may reach
    // beyond the group's box by a different amount, so the union is taken over the grown members.
    Rect grown = pixels;
    for (const ChartObject* member : object.As<GroupContent>().members.entries) {
        if (member != nullptr) grown = PixelUnion(grown, PenGrownRect(document, *member));
    }
    return grown;
}

// Returns true when the scaled bounds are not final and UpdateObjectBounds has to follow.
// Polygons, arcs and lines return false because their bounds are dealt with along with their
// geometry.
bool ScaleContent(const ChartDocument& document, DocumentPoint origin, Fixed1616 scaleH,
                  Fixed1616 scaleV, ChartObject& object) {
    switch (object.kind) {
        case ChartObjectKind::Polygon:
            for (DocumentPoint& point : object.As<PolygonContent>().points) {
                point = ScaledPoint(point, origin, scaleH, scaleV);
            }
            // Has to follow the loop, since the bounds are to match the scaled points.
            UpdateShapeBounds(document, object);
            return false;
        case ChartObjectKind::Arc: ScaleArc(document, origin, scaleH, scaleV, object); return false;
        case ChartObjectKind::Line:
            ScaleLine(document, origin, scaleH, scaleV, object);
            return false;
        case ChartObjectKind::Group: {
            const bool changed =
                ScaleObjects(document, origin, scaleH, scaleV, object.As<GroupContent>().members);
            // One text block or graph at any depth makes the members' boxes provisional, so the
            // group is recomputed from them; otherwise scaling its old box is enough.
            if (changed) {
                UpdateObjectBounds(document, object);
            } else {
                object.bounds = ScaleBoundsAbout(object.bounds, origin, scaleH, scaleV);
            }
            return changed;
        }
        default: break;
    }
    object.bounds = ScaleBoundsAbout(object.bounds, origin, scaleH, scaleV);
    DropImageCache(object);
    // Text blocks and graphs lay themselves out again in their new bounds.
    return object.kind == ChartObjectKind::Text || object.kind == ChartObjectKind::Graph;
}

// Polygons, arcs, lines and groups: moved to the new top left corner, then scaled about it.
void FitObject(const ChartDocument& document, ChartObject& object, DocumentRect bounds) {
    // A side of exactly 0 is widened away from the top left corner, which stays put; downwards
    // means a smaller vertical value.
    if (bounds.Width() == 0) bounds.right = bounds.left + kSmallestFittedSide;
    if (bounds.Height() == 0) bounds.bottom = bounds.top - kSmallestFittedSide;
    // A copy, because MoveObject changes the stored bounds before the old width and height are
    // used below.
    const DocumentRect old = object.bounds;
    // With the top left corner already in its new place, scaling about that corner leaves it
    // there. For an old width of 2048 and a new one of 3072 the scale is 1.5, and a point 1024
    // from the left edge ends 1536 from it.
    MoveObject(bounds.left - old.left, bounds.top - old.top, object);
    const Fixed1616 scaleH =
        old.Width() == 0 ? 0 : toolbox::DivideFixed(bounds.Width(), old.Width());
    const Fixed1616 scaleV =
        old.Height() == 0 ? 0 : toolbox::DivideFixed(bounds.Height(), old.Height());
    // Among the kinds fitted here only a group with text or graphs inside returns true; its final
    // bounds then come from its members and may differ from those asked for.
    if (ScaleObject(document, {bounds.top, bounds.left}, scaleH, scaleV, object)) {
        UpdateObjectBounds(document, object);
    } else {
        // Stores the requested box itself, so rounding in the scaled coordinates does not show in
        // the bounds.
        object.bounds = bounds;
    }
}

}  // namespace

DocumentRect ObjectBounds(const ChartObject& object) {
    switch (object.kind) {
        case ChartObjectKind::Group: {
            const auto& members = object.As<GroupContent>().members.entries;
            DocumentRect bounds = object.bounds;
            bool first = true;
            for (const ChartObject* member : members) {
                if (member == nullptr) continue;
                const DocumentRect memberBounds = ObjectBounds(*member);
                // The first member replaces the stored box instead of joining it, or an outdated
                // group box could never shrink. The stored box is the answer only for a group
                // without members.
                bounds = first ? memberBounds : Union(bounds, memberBounds);
                first = false;
            }
            return bounds;
        }
        // A graph's angle is not looked at here.
        case ChartObjectKind::Graph: return object.bounds;
        default: break;
    }
    if (object.angle == 0) return object.bounds;
    if (object.kind == ChartObjectKind::Polygon || object.kind == ChartObjectKind::Arc ||
        object.kind == ChartObjectKind::Line) {
        // Turning the actual points gives a tighter box than turning the corners of the bounds: a
        // diagonal line turned by 45 degrees can lie flat with almost no height, while its turned
        // box would still be tall.
        const std::vector<DocumentPoint> points = TurnedPoints(object, ShapePoints(object));
        return PointsBoundingBox(points);
    }
    return RotatedBoundingBox(object);
}

void UpdateObjectBounds(const ChartDocument& document, ChartObject& object) {
    if (object.kind != ChartObjectKind::Group) {
        UpdateShapeBounds(document, object);
        return;
    }
    ChartObjectList& members = object.As<GroupContent>().members;
    // Members go first, because the group's box is then built from theirs. Turned members count
    // with their turned extent.
    UpdateListBounds(document, members);
    object.bounds = ObjectBounds(object);
}

void UpdateListBounds(const ChartDocument& document, ChartObjectList& list) {
    for (ChartObject* object : list.entries) {
        if (object != nullptr) UpdateObjectBounds(document, *object);
    }
}

Rect ObjectPixelRect(ChartDocument& document, const ChartObject& object) {
    if (object.angle == 0) return RectToPixels(document, object.bounds);
    // Taken before the object's rotation is installed, so that the document's drawing transform is
    // kept for the time after this call.
    const ScopedTransform saved(document);
    InstallObjectRotation(document, object);
    const DocumentRect& b = object.bounds;
    const Point start = PointToPixel(document, {b.top, b.left});
    // Starts from the first turned corner at zero size, and the other three extend it. All four
    // are needed, since after a turn any of them may be the outermost.
    Rect pixels{start.v, start.h, start.v, start.h};
    for (const DocumentPoint corner :
         {DocumentPoint{b.top, b.right}, DocumentPoint{b.bottom, b.right},
          DocumentPoint{b.bottom, b.left}}) {
        ExtendPixelRect(pixels, PointToPixel(document, corner));
    }
    return pixels;
}

Rect ObjectInvalRect(ChartDocument& document, const ChartObject& object) {
    // The margin is added after the conversion to pixels, so it is the same at every zoom.
    return PenGrownRect(document, object).Inset(-kInvalMargin, -kInvalMargin);
}

Rect ListInvalRect(ChartDocument& document, const ChartObjectList& list) {
    Rect grown;
    for (const ChartObject* object : list.entries) {
        if (object != nullptr) grown = PixelUnion(grown, PenGrownRect(document, *object));
    }
    // Growing a rectangle of zero size by the margin would give one 10 pixels wide and high, so a
    // list with nothing to show returns an empty one.
    if (grown.IsEmpty()) return Rect{};
    return grown.Inset(-kInvalMargin, -kInvalMargin);
}

bool RectsTouch(const DocumentRect& a, const DocumentRect& b) {
    // Shared edges count as touching, so a rectangle of no width or height, such as the box of a
    // level line, can still be met.
    return a.right >= b.left && b.right >= a.left && a.top >= b.bottom && b.top >= a.bottom;
}

bool RectsTouch(const Rect& a, const Rect& b) {
    return a.right >= b.left && a.left <= b.right && a.bottom >= b.top && a.top <= b.bottom;
}

// Two opposite corners settle it for upright rectangles, and a corner on the marquee's edge is
// inside. The marquee must be in order, with top not below bottom and left not beyond right;
// otherwise no point passes.
bool RectEnclosed(const Rect& rect, const Rect& marquee) {
    const auto inside = [&](int v, int h) {
        return v >= marquee.top && v <= marquee.bottom && h >= marquee.left && h <= marquee.right;
    };
    return inside(rect.top, rect.left) && inside(rect.bottom, rect.right);
}

bool ObjectTouches(const ChartObject& object, const DocumentRect& rect) {
    // Tests the bounding box and not the outline, so the empty corner of a diagonal line's box
    // also counts.
    return RectsTouch(ObjectBounds(object), rect);
}

bool ObjectOnPlane(const ChartDocument& document, const ChartObject& object) {
    const DocumentRect& plane = document.settings.pageBounds;
    if (object.kind != ChartObjectKind::Group) return ObjectTouches(object, plane);
    // Each member has to touch the plane by itself; a group whose joint box touches it while one
    // member lies outside fails. A group without members passes.
    return std::ranges::all_of(object.As<GroupContent>().members.entries,
                               [&](const ChartObject* member) {
                                   return member == nullptr || ObjectOnPlane(document, *member);
                               });
}

bool ObjectsOnPlaneAfterMove(const ChartObjectList& list, DocumentUnit h, DocumentUnit v,
                             const DocumentRect& plane) {
    return std::ranges::all_of(list.entries, [&](const ChartObject* object) {
        if (object == nullptr) return true;
        // The shift is tried on a copy, so the objects stay where they are. A group is judged by
        // its joint box here, unlike in ObjectOnPlane.
        DocumentRect moved = ObjectBounds(*object);
        moved.left += h;
        moved.right += h;
        moved.top += v;
        moved.bottom += v;
        return RectsTouch(moved, plane);
    });
}

// Positive amounts shrink the rectangle on both sides: top 4096 and bottom 0 with dv 1024 become
// 3072 and 1024. Nothing stops the sides from crossing when the amounts are too large.
void InsetRect32(DocumentRect& rect, DocumentUnit dh, DocumentUnit dv) {
    rect.left += dh;
    rect.right -= dh;
    rect.top -= dv;
    rect.bottom += dv;
}

void ExtendRectToPoint(DocumentRect& rect, DocumentPoint point) {
    rect.top = std::max(rect.top, point.v);
    rect.bottom = std::min(rect.bottom, point.v);
    rect.left = std::min(rect.left, point.h);
    rect.right = std::max(rect.right, point.h);
}

void MoveObject(DocumentUnit h, DocumentUnit v, ChartObject& object) {
    if (h == 0 && v == 0) return;
    // Bounds and the points behind them shift by the same amount, so no bounds need recomputing
    // afterwards. A positive v moves the object up.
    object.bounds.left += h;
    object.bounds.right += h;
    object.bounds.top += v;
    object.bounds.bottom += v;
    switch (object.kind) {
        case ChartObjectKind::Polygon:
            for (DocumentPoint& point : object.As<PolygonContent>().points) MovePoint(point, h, v);
            break;
        case ChartObjectKind::Arc: MovePoint(object.As<ArcContent>().centre, h, v); break;
        case ChartObjectKind::Line: {
            auto& line = object.As<LineContent>();
            MovePoint(line.start, h, v);
            MovePoint(line.end, h, v);
            break;
        }
        // The group's own box has been moved above; this takes its members along, nested groups
        // included.
        case ChartObjectKind::Group: MoveObjects(h, v, object.As<GroupContent>().members); break;
        default: break;
    }
}

void MoveObjects(DocumentUnit h, DocumentUnit v, ChartObjectList& list) {
    for (auto entry = list.entries.rbegin(); entry != list.entries.rend(); ++entry) {
        if (*entry != nullptr) MoveObject(h, v, **entry);
    }
}

void SetObjectBounds(const ChartDocument& document, ChartObject& object, DocumentRect bounds) {
    switch (object.kind) {
        case ChartObjectKind::Polygon:
        case ChartObjectKind::Arc:
        case ChartObjectKind::Line:
        // These kinds carry points or members that have to follow the box. For the others the
        // bounds are set directly, and a side of 0 is kept as given.
        case ChartObjectKind::Group: FitObject(document, object, bounds); return;
        default: break;
    }
    object.bounds = bounds;
    // Dropped here and in ScaleContent, where the size can change; MoveObject keeps the size and
    // leaves the cache alone.
    DropImageCache(object);
}

DocumentRect ScaleBoundsAbout(const DocumentRect& rect, DocumentPoint origin, Fixed1616 scaleH,
                              Fixed1616 scaleV) {
    const DocumentPoint first = ScaledPoint({rect.top, rect.left}, origin, scaleH, scaleV);
    const DocumentPoint second = ScaledPoint({rect.bottom, rect.right}, origin, scaleH, scaleV);
    // A negative scale mirrors the corners, so they are sorted again: left 1024 and right 3072
    // about 0 at scale -1.0 become -1024 and -3072, stored as left -3072 and right -1024.
    return {std::max(first.v, second.v), std::min(first.h, second.h), std::min(first.v, second.v),
            std::max(first.h, second.h)};
}

bool ScaleObject(const ChartDocument& document, DocumentPoint origin, Fixed1616 scaleH,
                 Fixed1616 scaleV, ChartObject& object) {
    return ScaleContent(document, origin, scaleH, scaleV, object);
}

bool ScaleObjects(const ChartDocument& document, DocumentPoint origin, Fixed1616 scaleH,
                  Fixed1616 scaleV, ChartObjectList& list) {
    bool changed = false;
    for (auto entry = list.entries.rbegin(); entry != list.entries.rend(); ++entry) {
        // The compound assignment calls ScaleObject for each object even once changed is true; a
        // short-circuiting test would leave the remaining ones unscaled.
        if (*entry != nullptr) changed |= ScaleObject(document, origin, scaleH, scaleV, **entry);
    }
    return changed;
}

}  // namespace kz::chart
