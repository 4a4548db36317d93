/*
 * Draws rectangles, polygons, arcs, lines and bitmaps, and the handles of selected objects. Shapes
 * with a fill are filled first and stroked on top; in feedback the fill is skipped and the stroke
 * is drawn even without a pen paint, so the object stays visible. Unturned rectangles and arcs use
 * the platform's own figures, turned ones are rebuilt as points that go through the document's
 * transform, and turned bitmaps come from the rotation cache. Routines that change the foreground
 * colour put black back at the end for whatever is drawn next in the port.
 */
#include "chart/draw/shape_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "chart/draw/coordinates.h"
#include "chart/draw/images.h"
#include "chart/draw/pen.h"
#include "chart/draw/rotation.h"
#include "chart/draw/transform.h"
#include "chart/objects/shapes.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/numerics.h"

namespace kz::chart {

namespace {

// Standard picture comments.
constexpr int16_t kBitmapBeginComment = 142;
constexpr int16_t kBitmapEndComment = 143;
constexpr int16_t kPolygonBeginComment = 160;
constexpr int16_t kPolygonEndComment = 161;
constexpr int16_t kPolygonCloseComment = 165;
constexpr int16_t kArrowAtEndComment = 170;
constexpr int16_t kArrowAtStartComment = 171;
constexpr int16_t kArrowsAtBothComment = 172;
constexpr int16_t kArrowsEndComment = 173;

constexpr int kHandleReach = 2;  // a handle spans 2 pixels before its point and 2 after
constexpr DocumentUnit kArrowBaseLength = 10240;
constexpr double kArrowHalfAngle = 22.5 * std::numbers::pi / 180.0;
constexpr int kQuarterTurn = 90;
constexpr int kPlatformArcOrigin = 450;  // the platform counts clockwise from the top
constexpr int kFewestCornerSteps = 2;

void Comment(const ChartDocument& document, int16_t kind) {
    if (document.recordingPicture) toolbox::AddPictureComment(kind);
}

void BlackInk() {
    toolbox::SetPenPattern(kBlackPattern);
    toolbox::SetForegroundColor(kBlackColor);
}

bool HasPen(const ChartPen& pen) {
    return pen.paint.paintKind != PaintKind::None;
}

bool HasFill(const ChartPaint& fill) {
    return fill.paintKind != PaintKind::None;
}

// Fills the points as a polygon with the paint (nothing in feedback or without paint).
void FillPoints(ChartDocument& document, const ChartPaint& fill,
                std::span<const DocumentPoint> points) {
    if (InFeedback(document) || !HasFill(fill)) return;
    const kz::Pattern pattern = ApplyFill(document, fill);
    Polygon* polygon = RecordPolygon(document, points);
    toolbox::FillPolygon(*polygon, pattern);
    toolbox::KillPolygon(polygon);
    BlackInk();
}

void StrokePoints(ChartDocument& document, const ChartPen& pen,
                  std::span<const DocumentPoint> points, PathClosing closing) {
    if (!InFeedback(document) && !HasPen(pen)) return;
    const ScopedPen saved;
    ApplyPen(document, pen);
    DrawPolyline(document, points, closing);
    toolbox::SetForegroundColor(kBlackColor);
}

// Like `PointOnEllipse`, but takes degrees in 16.16 fixed point, so a corner may be cut at
// fractions of a degree.
DocumentPoint CornerPoint(DocumentPoint centre, DocumentUnit radiusV, DocumentUnit radiusH,
                          Fixed1616 degrees) {
    const Fixed1616 radians = DegreesToRadians(degrees);
    return {centre.v + toolbox::MultiplyByFraction(toolbox::FractionSine(radians), radiusV),
            centre.h + toolbox::MultiplyByFraction(toolbox::FractionCosine(radians), radiusH)};
}

void AppendCorner(std::vector<DocumentPoint>& points, DocumentPoint centre, DocumentUnit radiusV,
                  DocumentUnit radiusH, int fromDegrees, int steps) {
    // Both ends are included, so there are `steps` + 1 points, and `steps` must not be 0. With 4
    // steps from 90 the angles are 90, 112.5, 135, 157.5 and 180.
    for (int step = 0; step <= steps; ++step) {
        const Fixed1616 degrees = toolbox::IntegerToFixed(fromDegrees) +
                                  toolbox::IntegerToFixed(kQuarterTurn) * step / steps;
        points.push_back(CornerPoint(centre, radiusV, radiusH, degrees));
    }
}

// The outline of a turned rectangle before its rotation: from the lower end of the right edge
// round counter-clockwise, each rounded corner a quarter ellipse of line segments.
std::vector<DocumentPoint> RectangleOutline(const ChartDocument& document,
                                            const ChartObject& object) {
    const DocumentRect& b = object.bounds;
    // A negative radius counts as 0. Each direction is then limited to half the side, so the
    // corners do not overlap but may become elliptical: radius 10 on 100 by 12 units gives 10
    // across and 6 down.
    const DocumentUnit radius = std::max(0, object.As<RectangleContent>().cornerRadius);
    const DocumentUnit radiusH = std::min(radius, b.Width() / 2);
    const DocumentUnit radiusV = std::min(radius, b.Height() / 2);
    if (radiusH == 0 && radiusV == 0) {
        return {{b.bottom, b.right}, {b.top, b.right}, {b.top, b.left}, {b.bottom, b.left}};
    }
    // About one segment for every two pixels of radius: 20 pixels give 10 steps, so 11 points per
    // corner and 44 in all. A radius under 2 pixels gives 0 here and is raised, because
    // `AppendCorner` divides by it.
    int steps = LengthToPixels(document, radius) / 2;
    if (steps <= 0) steps = kFewestCornerSteps;
    std::vector<DocumentPoint> points;
    // The corners follow each other from 0 degrees, top right, top left, bottom left, bottom
    // right, so the end of each joins the start of the next by a straight side.
    AppendCorner(points, {b.top - radiusV, b.right - radiusH}, radiusV, radiusH, 0, steps);
    AppendCorner(points, {b.top - radiusV, b.left + radiusH}, radiusV, radiusH, 90, steps);
    AppendCorner(points, {b.bottom + radiusV, b.left + radiusH}, radiusV, radiusH, 180, steps);
    AppendCorner(points, {b.bottom + radiusV, b.right - radiusH}, radiusV, radiusH, 270, steps);
    return points;
}

Rect UnrotatedRectangle(const ChartDocument& document, const ChartObject& object) {
    Rect rect = RectToPixels(document, object.bounds);
    // The platform leaves out the pixels at a rectangle's right and bottom edges, so the rectangle
    // grows by one to cover the object's last column and row.
    ++rect.right;
    ++rect.bottom;
    return rect;
}

int OvalSize(const ChartDocument& document, DocumentUnit radius) {
    // The platform wants the diameters of the corner ovals, hence twice the radius; 0 tells
    // `DrawRectShape` to use square corners.
    return radius > 0 ? LengthToPixels(document, 2 * radius) : 0;
}

void DrawTurnedRectangle(ChartDocument& document, const ChartObject& object) {
    const auto& rectangle = object.As<RectangleContent>();
    const int oval = OvalSize(document, rectangle.cornerRadius);
    // Runs before the rotation is installed, because the recorded comments describe the turn and
    // the shape between them has to be upright.
    BeginTurnedRecording(document, object, [&] {
        DrawRectShape(document, rectangle.pen, rectangle.fill, oval,
                      UnrotatedRectangle(document, object));
    });
    {
        const ScopedTransform saved(document);
        InstallObjectRotation(document, object);
        const std::vector<DocumentPoint> outline = RectangleOutline(document, object);
        FillPoints(document, rectangle.fill, outline);
        StrokePoints(document, rectangle.pen, outline, PathClosing::Closed);
    }
    EndTurnedRecording(document);
}

Rect ArcPixelRect(const ChartDocument& document, const ArcContent& arc) {
    Rect rect = RectToPixels(
        document, {arc.centre.v + arc.verticalRadius, arc.centre.h - arc.horizontalRadius,
                   arc.centre.v - arc.verticalRadius, arc.centre.h + arc.horizontalRadius});
    ++rect.right;
    ++rect.bottom;
    return rect;
}

void DrawUnrotatedArc(ChartDocument& document, const ArcContent& arc) {
    const Rect rect = ArcPixelRect(document, arc);
    // Chart angles run counter-clockwise from the right, the platform's clockwise from the top, so
    // the start is mirrored and the extent negated. 0 becomes 450, a full turn past 90 and thus
    // the right; 90 becomes 360, the top.
    const int start = kPlatformArcOrigin - arc.startAngle;
    const int extent = -arc.arcAngle;
    if (!InFeedback(document) && HasFill(arc.fill)) {
        toolbox::FillArc(rect, start, extent, ApplyFill(document, arc.fill));
        BlackInk();
    }
    if (!InFeedback(document) && !HasPen(arc.pen)) return;
    const ScopedPen saved;
    ApplyPen(document, arc.pen);
    // The platform strokes inside the rectangle, so it is widened by the pen offset to centre the
    // stroke on the path: a pen of 3 has the offset 1 and then covers one pixel on either side of
    // the edge.
    toolbox::FrameArc(rect.Inset(-document.penOffset, -document.penOffset), start, extent);
    toolbox::SetForegroundColor(kBlackColor);
}

// One arrow head at `tip`, pointing away from `from`; answers where the shaft ends instead.
DocumentPoint DrawArrowHead(ChartDocument& document, DocumentPoint from, DocumentPoint tip,
                            DocumentUnit penWidth) {
    const double dh = tip.h - from.h;
    const double dv = tip.v - from.v;
    const double length = std::hypot(dh, dv);
    // Two equal points give no direction, and the divisions below would be by 0; the line then
    // gets no head.
    if (length == 0) return tip;
    // Grows with the pen so that a thick shaft does not hide the head. A width of 1024 gives
    // 12288, which reaches back 11353 and out 4702 to each side.
    const double headLength = kArrowBaseLength + 2.0 * penWidth;
    const double back = headLength * std::cos(kArrowHalfAngle);
    const double wing = headLength * std::sin(kArrowHalfAngle);
    const double uh = dh / length;
    const double uv = dv / length;
    const auto at = [&](double along, double across) {
        return DocumentPoint{
            static_cast<DocumentUnit>(std::lround(tip.v - uv * along + uh * across)),
            static_cast<DocumentUnit>(std::lround(tip.h - uh * along - uv * across))};
    };
    const DocumentPoint head[] = {tip, at(back, wing), at(back, -wing)};
    Polygon* polygon = RecordPolygon(document, head);
    // Painted with the port's pen pattern and mode, so the head matches the shaft, provided
    // `ApplyPen` ran first.
    toolbox::PaintPolygon(*polygon);
    toolbox::KillPolygon(polygon);
    // The middle of the head's base, so that the square end of a thick shaft does not stick out
    // past the tip.
    return at(back, 0);
}

int16_t ArrowComment(LineArrows arrows) {
    switch (arrows) {
        case LineArrows::AtBoth: return kArrowsAtBothComment;
        case LineArrows::AtStart: return kArrowAtStartComment;
        default: return kArrowAtEndComment;
    }
}

ResultCode RenderBitmapAt100(ChartDocument& document, const ChartObject& object, int depth,
                             ImageRecord& image) {
    const auto& bitmap = object.As<BitmapContent>();
    const Rect pixels = RectToPixelsAt100(document, object.bounds);
    if (const ResultCode made = NewImage(depth, {0, 0, pixels.Height(), pixels.Width()}, image);
        made != kNoError) {
        return made;
    }
    CopyImageToImage(bitmap.pixels, image, bitmap.drawnRect, image.bounds,
                     TransferMode::SourceCopy);
    return kNoError;
}

TransferMode BitmapMode(const ChartDocument& document, const BitmapContent& bitmap) {
    // Clearing cannot be undone by drawing again, so feedback and outlines never use it.
    if (bitmap.shade == kEmptyShade && !InFeedback(document) && !document.outlineMode) {
        return TransferMode::SourceClear;
    }
    return CurrentPort().pen.mode == TransferMode::PatternXor ? TransferMode::SourceXor
                                                              : TransferMode::SourceOr;
}

}  // namespace

void DrawRectShape(ChartDocument& document, const ChartPen& pen, const ChartPaint& fill,
                   int ovalSize, Rect rect) {
    if (!InFeedback(document) && HasFill(fill)) {
        toolbox::SetPenPattern(ApplyFill(document, fill));
        if (ovalSize != 0) {
            toolbox::PaintRoundRect(rect, ovalSize, ovalSize);
        } else {
            toolbox::PaintRect(rect);
        }
        BlackInk();
    }
    if (!InFeedback(document) && !HasPen(pen)) return;
    {
        const ScopedPen saved;
        ApplyPen(document, pen);
        rect.right = static_cast<int16_t>(rect.right + 2 * document.penOffset);
        rect.bottom = static_cast<int16_t>(rect.bottom + 2 * document.penOffset);
        if (ovalSize != 0) {
            toolbox::FrameRoundRect(rect, ovalSize, ovalSize);
        } else {
            toolbox::FrameRect(rect);
        }
        if (document.recordingPicture) {
            // Sets the recorded line width back for what follows in the picture. The comment
            // leaves the pen at size 0, hence the new size after it.
            EmitLineWidthComment(document, kUnitsPerPoint);
            toolbox::SetPenSize(1, 1);
        }
    }
    toolbox::SetForegroundColor(kBlackColor);
}

void DrawRectangleObject(ChartDocument& document, const ChartObject& object) {
    if (object.angle != 0) {
        DrawTurnedRectangle(document, object);
        return;
    }
    const auto& rectangle = object.As<RectangleContent>();
    DrawRectShape(document, rectangle.pen, rectangle.fill,
                  OvalSize(document, rectangle.cornerRadius), UnrotatedRectangle(document, object));
}

void DrawRectangleFeedback(ChartDocument& document, const ChartObject& object) {
    LowerFeedback(document);
    DrawRectangleObject(document, object);
    RaiseFeedback(document);
}

void DrawPolygonObject(ChartDocument& document, const ChartObject& object) {
    const auto& polygon = object.As<PolygonContent>();
    const bool closed = object.Has(ObjectFlag::Closed);
    const bool framed = InFeedback(document) || HasPen(polygon.pen);
    const ScopedTransform saved(document);
    InstallObjectRotation(document, object);
    Comment(document, kPolygonBeginComment);
    if (closed) Comment(document, kPolygonCloseComment);
    // Without a pen nothing would be stroked between the comments, so the path is traced with a
    // pen of size 0 to put its lines into the picture.
    if (document.recordingPicture && !framed) {
        const ScopedPen traced;
        toolbox::SetPenSize(0, 0);
        DrawPolyline(document, polygon.points, PathClosing::Open);
    }
    FillPoints(document, polygon.fill, polygon.points);
    StrokePoints(document, polygon.pen, polygon.points,
                 closed ? PathClosing::Closed : PathClosing::Open);
    if (document.recordingPicture) {
        Comment(document, kPolygonEndComment);
        toolbox::SetPenSize(1, 1);
    }
}

void DrawArcObject(ChartDocument& document, const ChartObject& object) {
    const auto& arc = object.As<ArcContent>();
    if (object.angle == 0) {
        DrawUnrotatedArc(document, arc);
        return;
    }
    BeginTurnedRecording(document, object, [&] { DrawUnrotatedArc(document, arc); });
    {
        const ScopedTransform saved(document);
        InstallObjectRotation(document, object);
        // The fill goes through the centre to make a wedge, while the stroke follows only the
        // curve, so the two straight sides stay undrawn, as with the platform's framed arcs. A
        // whole oval is closed because it has no ends.
        FillPoints(document, arc.fill, ArcPolygon(arc, ArcWedge::ThroughCentre));
        StrokePoints(document, arc.pen, ArcPolygon(arc, ArcWedge::Open),
                     IsWholeOval(arc) ? PathClosing::Closed : PathClosing::Open);
    }
    EndTurnedRecording(document);
}

void DrawLineObject(ChartDocument& document, const ChartObject& object) {
    const auto& line = object.As<LineContent>();
    if (!InFeedback(document) && !HasPen(line.pen)) return;
    const ScopedTransform saved(document);
    InstallObjectRotation(document, object);
    const bool arrows = line.lineEnds == 1 && line.arrows != LineArrows::None;
    // The shaft drawn below stops at the base of a head, so the full line from end to end is
    // recorded here, without a mark, between the comments that name its arrows.
    if (document.recordingPicture && arrows) {
        Comment(document, ArrowComment(line.arrows));
        const ScopedPen traced;
        toolbox::SetPenSize(0, 0);
        MoveToUnits(document, line.start);
        LineToUnits(document, line.end);
        Comment(document, kArrowsEndComment);
    }
    const ScopedPen pen;
    ApplyPen(document, line.pen);
    DocumentPoint start = line.start;
    DocumentPoint end = line.end;
    if (arrows && (line.arrows == LineArrows::AtStart || line.arrows == LineArrows::AtBoth)) {
        // Both heads take their direction from the line's own ends, not from ends already
        // shortened.
        start = DrawArrowHead(document, line.end, line.start, line.pen.penWidth);
    }
    if (arrows && (line.arrows == LineArrows::AtEnd || line.arrows == LineArrows::AtBoth)) {
        end = DrawArrowHead(document, line.start, line.end, line.pen.penWidth);
    }
    MoveToUnits(document, start);
    LineToUnits(document, end);
    toolbox::SetForegroundColor(kBlackColor);
}

void DrawBitmapObject(ChartDocument& document, ChartObject& object) {
    auto& bitmap = object.As<BitmapContent>();
    if (object.angle != 0) {
        // The cache is made when a turned drawing finds none, and kept for the next. If it cannot
        // be made, nothing is drawn or recorded, not even the placeholder of `DrawRotationCache`.
        if (bitmap.cache.Empty()) BuildRotationCache(document, object, RenderBitmapAt100);
        if (bitmap.cache.Empty()) return;
        BeginTurnedRecording(document, object, [&] {
            CopyImageToPort(bitmap.pixels, bitmap.drawnRect, RectToPixels(document, object.bounds),
                            TransferMode::SourceOr);
        });
        SetChartForeColour(bitmap.colour);
        DrawRotationCache(document, object);
        toolbox::SetForegroundColor(kBlackColor);
        EndTurnedRecording(document);
        return;
    }
    SetChartForeColour(bitmap.colour);
    Comment(document, kBitmapBeginComment);
    CopyImageToPort(bitmap.pixels, bitmap.drawnRect, RectToPixels(document, object.bounds),
                    BitmapMode(document, bitmap));
    Comment(document, kBitmapEndComment);
    toolbox::SetForegroundColor(kBlackColor);
}

void PaintHandle(int h, int v) {
    // The far edges are left out by the platform, hence the + 1: a handle at 10 spans 8 to 13 and
    // paints the 5 pixels 8 to 12.
    toolbox::PaintRect(
        {v - kHandleReach, h - kHandleReach, v + kHandleReach + 1, h + kHandleReach + 1});
}

void DrawBoundsHandles(ChartDocument& document, const ChartObject& object) {
    const DocumentRect& b = object.bounds;
    const std::array<Point, 4> corners{
        PointToPixel(document, {b.top, b.left}), PointToPixel(document, {b.top, b.right}),
        PointToPixel(document, {b.bottom, b.right}), PointToPixel(document, {b.bottom, b.left})};
    for (size_t corner = 0; corner < corners.size(); ++corner) {
        const Point& here = corners[corner];
        // The remainder joins the last corner to the first, which makes eight handles: four
        // corners and four middles of sides. Middles are taken between pixels already placed, so
        // they sit on the sides of a turned object as well.
        const Point& next = corners[(corner + 1) % corners.size()];
        PaintHandle(here.h, here.v);
        PaintHandle((here.h + next.h) >> 1, (here.v + next.v) >> 1);
    }
}

// The handle routines do not install the object's rotation, so for a turned object it has to be in
// the document's transform before they are called.
void PolygonHandles(ChartDocument& document, uint8_t hitMode, const ChartObject& object) {
    if (hitMode != kShapeHandleMode) {
        DrawBoundsHandles(document, object);
        return;
    }
    for (const DocumentPoint& point : object.As<PolygonContent>().points) {
        const Point pixel = PointToPixel(document, point);
        PaintHandle(pixel.h, pixel.v);
    }
}

void ArcHandles(ChartDocument& document, uint8_t hitMode, const ChartObject& object) {
    const auto& arc = object.As<ArcContent>();
    // A whole oval has no ends to show, so it gets the handles of its bounds in every mode.
    if (hitMode != kShapeHandleMode || IsWholeOval(arc)) {
        DrawBoundsHandles(document, object);
        return;
    }
    for (const int degrees : {int{arc.startAngle}, arc.startAngle + arc.arcAngle}) {
        const Point pixel = PointToPixel(document, PointOnEllipse(arc.centre, arc.verticalRadius,
                                                                  arc.horizontalRadius, degrees));
        PaintHandle(pixel.h, pixel.v);
    }
}

void LineHandles(ChartDocument& document, const ChartObject& object) {
    const auto& line = object.As<LineContent>();
    for (const DocumentPoint& point : {line.start, line.end}) {
        const Point pixel = PointToPixel(document, point);
        PaintHandle(pixel.h, pixel.v);
    }
}

}  // namespace kz::chart
