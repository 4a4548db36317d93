/*
 * Builds rectangle, polygon, bitmap, line and arc objects and keeps their bounds in step with
 * their geometry. The constructors take an object from NewObject and fill in its content and
 * bounds. Vertical values grow upward, so the top of a rectangle is its largest v. Scaling
 * rewrites the stored points, radii and angles, then calls UpdateShapeBounds, which applies the
 * document's drawing transform to arcs alone; an arc's bounds thus belong to the transform in
 * force at that call.
 */
#include "chart/objects/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "chart/document/chart_document.h"
#include "chart/objects/objects.h"

namespace kz::chart {

namespace {

constexpr int kFullTurn = 360;
// A mirror across the vertical axis takes angle t to 180 - t; this is that 180 plus one full turn.
constexpr int kMirrorAcross = 540;

DocumentRect BoundsOf(const std::vector<DocumentPoint>& points) {
    if (points.empty()) return {};
    // The first point seeds all four sides, so the points (v 5, h 2) and (v 1, h 9) give top 5,
    // left 2, bottom 1, right 9.
    DocumentRect bounds{points[0].v, points[0].h, points[0].v, points[0].h};
    for (const DocumentPoint& point : points) {
        bounds.top = std::max(bounds.top, point.v);
        bounds.bottom = std::min(bounds.bottom, point.v);
        bounds.left = std::min(bounds.left, point.h);
        bounds.right = std::max(bounds.right, point.h);
    }
    return bounds;
}

// h' = a h + c v + tx, v' = b h + d v + ty, all 16.16.
DocumentPoint Transformed(const DrawingTransform& t, DocumentPoint point) {
    const auto apply = [](Fixed1616 x, Fixed1616 y, Fixed1616 offset, DocumentUnit h,
                          DocumentUnit v) {
        const int64_t sum = int64_t{x} * h + int64_t{y} * v;
        // The matrix part and the offset lose their fractions separately, each towards zero: 1.5
        // from the matrix and an offset of 1.5 give 1 + 1 = 2.
        return static_cast<DocumentUnit>(sum / kFixedOne + offset / kFixedOne);
    };
    return {apply(t.b, t.d, t.ty, point.h, point.v), apply(t.a, t.c, t.tx, point.h, point.v)};
}

DocumentUnit Scaled(DocumentUnit value, DocumentUnit anchor, Fixed1616 factor) {
    // Only the distance from the anchor is scaled: value 30, anchor 10 and factor 1.5 give 10 + 30
    // = 40, and factor -1 gives -10.
    return static_cast<DocumentUnit>(anchor + (int64_t{value - anchor} * factor) / kFixedOne);
}

int16_t Turned(int angle) {
    // The remainder keeps the sign of the angle, so a turn is added and the remainder taken again:
    // -90 gives 270 and 450 gives 90.
    return static_cast<int16_t>(((angle % kFullTurn) + kFullTurn) % kFullTurn);
}

void ShapeDefaults(ChartPen& pen) {
    pen = ChartPen{};
}

}  // namespace

ChartObject* NewRectangleObject(const ChartDocument& document, const DocumentRect& bounds,
                                DocumentUnit cornerRadius) {
    ChartObject* object = NewObject(document, ChartObjectKind::Rectangle);
    object->bounds = bounds;
    auto& rectangle = object->As<RectangleContent>();
    ShapeDefaults(rectangle.pen);
    rectangle.cornerRadius = cornerRadius;
    return object;
}

ChartObject* NewPolygon(const ChartDocument& document, std::vector<DocumentPoint> points,
                        bool closed) {
    ChartObject* object = NewObject(document, ChartObjectKind::Polygon);
    object->Set(ObjectFlag::Closed, closed);
    // Measured before the points are moved into the object, as `points` cannot be relied on after
    // that.
    object->bounds = BoundsOf(points);
    object->As<PolygonContent>().points = std::move(points);
    return object;
}

ChartObject* NewBitmap(const ChartDocument& document, ImageRecord pixels, const Rect& source,
                       const DocumentRect& bounds) {
    ChartObject* object = NewObject(document, ChartObjectKind::Bitmap);
    object->bounds = bounds;
    auto& bitmap = object->As<BitmapContent>();
    bitmap.pixels = std::move(pixels);
    bitmap.sourceRect = bitmap.drawnRect = source;
    return object;
}

ChartObject* NewLine(const ChartDocument& document, DocumentPoint first, DocumentPoint second) {
    ChartObject* object = NewObject(document, ChartObjectKind::Line);
    auto& line = object->As<LineContent>();
    line.lineEnds = 1;
    line.arrows = LineArrows::None;
    line.start = first;
    line.end = second;
    object->bounds = BoundsOf({first, second});
    return object;
}

ChartObject* NewArc(const ChartDocument& document, const DocumentRect& rect, int16_t startAngle,
                    int16_t arcAngle) {
    ChartObject* object = NewObject(document, ChartObjectKind::Arc);
    auto& arc = object->As<ArcContent>();
    arc.verticalRadius = rect.Height() / 2;
    arc.horizontalRadius = rect.Width() / 2;
    arc.centre = rect.Centre();
    arc.startAngle = startAngle;
    arc.arcAngle = arcAngle;
    // The bounds follow the arc itself and not `rect`, since a quarter arc covers only part of the
    // oval's rectangle.
    UpdateShapeBounds(document, *object);
    return object;
}

bool IsWholeOval(const ArcContent& arc) {
    return arc.arcAngle == kFullTurn || arc.arcAngle == -kFullTurn;
}

std::vector<DocumentPoint> ArcPolygon(const ArcContent& arc, ArcWedge wedge) {
    const bool whole = IsWholeOval(arc);
    // An arc of 90 degrees takes 90 x 48 / 360 = 12 steps and so 13 points. One of 5 degrees would
    // come to 0 steps; the minimum of 1 keeps the division by `steps` below valid.
    const int steps = whole ? kOvalSegments
                            : std::max(1, std::abs(int{arc.arcAngle}) * kOvalSegments / kFullTurn);
    std::vector<DocumentPoint> points;
    const double end = arc.startAngle + arc.arcAngle;
    for (int step = 0; step <= steps; ++step) {
        const double degrees = end - static_cast<double>(arc.arcAngle) * step / steps;
        const double radians = degrees * std::numbers::pi / 180.0;
        points.push_back({arc.centre.v + static_cast<DocumentUnit>(
                                             std::lround(arc.verticalRadius * std::sin(radians))),
                          arc.centre.h + static_cast<DocumentUnit>(std::lround(
                                             arc.horizontalRadius * std::cos(radians)))});
    }
    // A whole oval already ends where it began, so only a partial arc needs the centre and a
    // closing point.
    if (wedge == ArcWedge::ThroughCentre && !whole) {
        points.push_back(arc.centre);
        points.push_back(points.front());
    }
    return points;
}

void UpdateShapeBounds(const ChartDocument& document, ChartObject& object) {
    switch (object.kind) {
        case ChartObjectKind::Polygon:
            object.bounds = BoundsOf(object.As<PolygonContent>().points);
            break;
        case ChartObjectKind::Line: {
            const auto& line = object.As<LineContent>();
            object.bounds = BoundsOf({line.start, line.end});
            break;
        }
        case ChartObjectKind::Arc: {
            std::vector<DocumentPoint> points =
                ArcPolygon(object.As<ArcContent>(), ArcWedge::ThroughCentre);
            for (DocumentPoint& point : points) {
                point = Transformed(document.settings.transform, point);
            }
            object.bounds = BoundsOf(points);
            break;
        }
        default: break;
    }
}

uint32_t SetLineEnds(ChartDocument& document, uint32_t flags, const uint8_t values[2],
                     ChartObject& object) {
    if (object.kind != ChartObjectKind::Line) return 0;
    auto& line = object.As<LineContent>();
    const uint32_t applied = flags & (kSetLineEndStyle | kSetArrows);
    if ((applied & kSetLineEndStyle) != 0) line.lineEnds = values[0];
    if ((applied & kSetArrows) != 0) line.arrows = static_cast<LineArrows>(values[1]);
    if (applied == 0) return 0;
    object.Set(ObjectFlag::Changed, true);
    document.changeFlags |= applied;
    return applied;
}

void ScaleLine(const ChartDocument& document, DocumentPoint anchor, Fixed1616 factorH,
               Fixed1616 factorV, ChartObject& object) {
    if (object.kind != ChartObjectKind::Line) return;
    auto& line = object.As<LineContent>();
    for (DocumentPoint* point : {&line.start, &line.end}) {
        point->h = Scaled(point->h, anchor.h, factorH);
        point->v = Scaled(point->v, anchor.v, factorV);
    }
    UpdateShapeBounds(document, object);
}

void ScaleArc(const ChartDocument& document, DocumentPoint anchor, Fixed1616 factorH,
              Fixed1616 factorV, ChartObject& object) {
    if (object.kind != ChartObjectKind::Arc) return;
    auto& arc = object.As<ArcContent>();
    arc.centre = {Scaled(arc.centre.v, anchor.v, factorV), Scaled(arc.centre.h, anchor.h, factorH)};
    // The radii never turn negative under a mirroring factor; the start angle below carries the
    // mirroring.
    arc.horizontalRadius =
        static_cast<DocumentUnit>(std::abs(int64_t{arc.horizontalRadius} * factorH / kFixedOne));
    arc.verticalRadius =
        static_cast<DocumentUnit>(std::abs(int64_t{arc.verticalRadius} * factorV / kFixedOne));
    // The mirrored end becomes the new start, so the arc angle keeps its sign. Start 0 and arc 90
    // give 540 - 0 - 90 = 450, turned to 90: the arc now runs from 90 to 180.
    if (factorH < 0) arc.startAngle = Turned(kMirrorAcross - arc.startAngle - arc.arcAngle);
    // Here angle t goes to -t: start 0 and arc 90 give -90, turned to 270. When both factors are
    // negative, this works on the start angle just set above.
    if (factorV < 0) arc.startAngle = Turned(-(arc.startAngle + arc.arcAngle));
    UpdateShapeBounds(document, object);
}

}  // namespace kz::chart
