/*
 * Turns document coordinates and pen widths into platform drawing calls, and paints and colours
 * into port state. Callers first set the pen with `SetPenWidth` or `ApplyPen`, which also store
 * `penOffset` in the document; `MoveToUnits` and `LineToUnits` then subtract that offset from each
 * pixel, and the polylines and arcs are built from these two. Curves and turned points come from
 * fixed-point sines and cosines, with vertical values growing upward. Hold and release, and
 * lowering and raising feedback, work on counters, so the calls must be paired but may be nested.
 */
#include "chart/draw/pen.h"

#include <algorithm>
#include <cstdlib>

#include "chart/draw/coordinates.h"
#include "chart/draw/transform.h"
#include "platform/byte_io.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/numerics.h"

namespace kz::chart {

namespace {

constexpr int16_t kLineWidthComment = 182;
constexpr Fixed1616 kFractionMask = 0xFFFF;
constexpr int kLowestKeptFractionBit = 10;
// While dragging, thin pens are drawn at two pixels so that the moving outline stays visible.
constexpr DocumentUnit kDraggingPenWidth = 2048;
constexpr int kFullTurn = 360;

Fixed1616 ToFixedDegrees(int degrees) {
    return degrees << 16;
}

}  // namespace

// The width is remembered even while the pen is held, so the matching release can apply the latest
// one. A width that rounds to 0 pixels still gives a pen of 1.
void SetPenWidth(ChartDocument& document, DocumentUnit width) {
    document.settings.penWidth = static_cast<int16_t>(width);
    const int size = document.hairlineLevel < 0 ? 1 : std::max(1, LengthToPixels(document, width));
    toolbox::SetPenSize(size, size);
    // The platform's pen hangs below and to the right of its point, so lines are shifted back by
    // half the extra pixels: size 3 gives 1, and size 4 also gives 1, as the odd pixel stays on
    // the lower right.
    document.penOffset = static_cast<int16_t>((size - 1) >> 1);
    document.penOffsetH = document.penOffset;
    document.penOffsetV = document.penOffset;
}

void HoldPen(ChartDocument& document) {
    --document.hairlineLevel;
    toolbox::SetPenSize(1, 1);
    document.penOffset = document.penOffsetH = document.penOffsetV = 0;
}

void ReleasePen(ChartDocument& document) {
    if (++document.hairlineLevel == 0) SetPenWidth(document, document.settings.penWidth);
}

kz::Pattern SolidPattern(int value) {
    return value != 0 ? kBlackPattern : kWhitePattern;
}

void MoveToUnits(const ChartDocument& document, DocumentPoint point) {
    const Point pixel = PointToPixel(document, point);
    toolbox::MoveTo(pixel.h - document.penOffset, pixel.v - document.penOffset);
}

void LineToUnits(const ChartDocument& document, DocumentPoint point) {
    const Point pixel = PointToPixel(document, point);
    toolbox::LineTo(pixel.h - document.penOffset, pixel.v - document.penOffset);
}

void FramePixelRect(const Rect& rect) {
    toolbox::MoveTo(rect.left, rect.top);
    toolbox::LineTo(rect.right, rect.top);
    toolbox::LineTo(rect.right, rect.bottom);
    toolbox::LineTo(rect.left, rect.bottom);
    toolbox::LineTo(rect.left, rect.top);
}

void FrameUnitsRect(const ChartDocument& document, const DocumentRect& rect) {
    const DocumentPoint corners[] = {{rect.top, rect.left},
                                     {rect.top, rect.right},
                                     {rect.bottom, rect.right},
                                     {rect.bottom, rect.left}};
    DrawPolyline(document, corners, PathClosing::Closed);
}

void DrawPolyline(const ChartDocument& document, std::span<const DocumentPoint> points,
                  PathClosing closing) {
    if (points.empty()) return;
    MoveToUnits(document, points.front());
    for (const DocumentPoint& point : points.subspan(1)) LineToUnits(document, point);
    if (closing == PathClosing::Open) toolbox::HidePen();
    LineToUnits(document, points.front());
    if (closing == PathClosing::Open) toolbox::ShowPen();
}

Polygon* RecordPolygon(ChartDocument& document, std::span<const DocumentPoint> points) {
    // `MoveToUnits` subtracts `penOffset`, so it is 0 while recording and put back on return;
    // otherwise a thick pen would shift the whole polygon up and to the left.
    const ScopedValue<int16_t> centred(document.penOffset, 0);
    Polygon* polygon = toolbox::OpenPolygon();
    DrawPolyline(document, points, PathClosing::Closed);
    toolbox::ClosePolygon();
    return polygon;
}

DocumentPoint PointOnEllipse(DocumentPoint centre, DocumentUnit verticalRadius,
                             DocumentUnit horizontalRadius, int degrees) {
    const Fixed1616 radians = DegreesToRadians(ToFixedDegrees(degrees));
    return {
        centre.v + toolbox::MultiplyByFraction(toolbox::FractionSine(radians), verticalRadius),
        centre.h + toolbox::MultiplyByFraction(toolbox::FractionCosine(radians), horizontalRadius)};
}

void DrawArc(const ChartDocument& document, DocumentPoint centre, DocumentUnit verticalRadius,
             DocumentUnit horizontalRadius, int startAngle, int arcAngle, int segments,
             PathStart start) {
    segments = std::max(1, segments);
    const DocumentPoint first =
        PointOnEllipse(centre, verticalRadius, horizontalRadius, startAngle);
    if (start == PathStart::Continue) {
        LineToUnits(document, first);
    } else {
        MoveToUnits(document, first);
    }
    for (int k = 1; k <= segments; ++k) {
        // Multiplying before dividing makes the last step land exactly on the end angle: 90
        // degrees in 4 segments gives 22, 45, 67 and 90.
        const int angle = startAngle + k * arcAngle / segments;
        LineToUnits(document, PointOnEllipse(centre, verticalRadius, horizontalRadius, angle));
    }
    if (start == PathStart::Continue || std::abs(arcAngle) >= kFullTurn) return;
    toolbox::HidePen();
    LineToUnits(document, centre);
    LineToUnits(document, first);
    toolbox::ShowPen();
}

// With vertical values growing upward a positive angle turns counter-clockwise: a point 10 units
// right of the centre, turned by 90, ends 10 units above it.
DocumentPoint RotatePoint(DocumentPoint point, DocumentPoint centre, int degrees) {
    const Fixed1616 radians = DegreesToRadians(ToFixedDegrees(degrees));
    const int32_t sine = toolbox::FractionSine(radians);
    const int32_t cosine = toolbox::FractionCosine(radians);
    const DocumentUnit dx = point.h - centre.h;
    const DocumentUnit dy = point.v - centre.v;
    return {
        centre.v + toolbox::MultiplyByFraction(sine, dx) + toolbox::MultiplyByFraction(cosine, dy),
        centre.h + toolbox::MultiplyByFraction(cosine, dx) - toolbox::MultiplyByFraction(sine, dy)};
}

std::array<int16_t, 2> LineWidthFraction(DocumentUnit width) {
    // Rounds up from three quarters of a pixel, not from half: 1536 units give 1 pixel, 1792 give
    // 2.
    const int pixels = std::max(1, (std::abs(width) + 256) >> 10);
    const Fixed1616 ratio = toolbox::DivideFixed(width, pixels << 10);
    const Fixed1616 fraction = ratio & kFractionMask;
    const int32_t whole = ratio >> 16;
    // Parts below 1/64 are dropped, so the denominator is at most 64, and the loop below is sure
    // to find a set bit. For 1536 units the ratio is 1.5; the lowest set fraction bit is 15,
    // giving the denominator 2 and the numerator 1 + 1 * 2, so {3, 2}.
    if ((fraction >> kLowestKeptFractionBit) == 0) return {static_cast<int16_t>(whole), 1};
    int lowest = kLowestKeptFractionBit;
    while (((fraction >> lowest) & 1) == 0) ++lowest;
    const int32_t denominator = 1 << (16 - lowest);
    return {static_cast<int16_t>((fraction >> lowest) + whole * denominator),
            static_cast<int16_t>(denominator)};
}

void EmitLineWidthComment(ChartDocument& document, DocumentUnit width) {
    if (!document.recordingPicture) return;
    const std::array<int16_t, 2> fraction = LineWidthFraction(width);
    // A line of pen size 0 marks nothing. The size stays 0 afterwards, so the caller has to set
    // its own, as `ApplyPen` does.
    toolbox::SetPenSize(0, 0);
    toolbox::MoveTo(0, 0);
    toolbox::LineTo(0, 0);
    ByteWriter data(ByteOrder::Big);
    data.I16(fraction[0]);
    data.I16(fraction[1]);
    toolbox::AddPictureComment(kLineWidthComment, data.View());
}

RGBColor ChartColour(int32_t colour) {
    const auto channel = [&](int shift) {
        // Multiplying by 257 repeats the byte in both halves of the 16-bit channel: 0x80 becomes
        // 0x8080 and 0xFF the full 0xFFFF.
        return static_cast<uint16_t>(((static_cast<uint32_t>(colour) >> shift) & 0xFF) * 257);
    };
    return {channel(24), channel(16), channel(8)};
}

void SetChartForeColour(int32_t colour) {
    toolbox::SetForegroundColor(ChartColour(colour));
}

void ApplyPen(ChartDocument& document, const ChartPen& pen) {
    DocumentUnit width = pen.penWidth;
    // Goes before the widening for dragging, so the picture carries the object's real width, and
    // before the pen size is set, because it leaves that at 0.
    EmitLineWidthComment(document, width);
    if (document.dragging && width < kDraggingPenWidth) width = kDraggingPenWidth;
    const int size = std::max(1, LengthToPixels(document, width));
    toolbox::SetPenSize(size, size);
    document.penOffset = static_cast<int16_t>((size - 1) >> 1);
    if (InFeedback(document) || document.outlineMode) {
        toolbox::SetPenPattern(kBlackPattern);
        toolbox::SetForegroundColor(kBlackColor);
        return;
    }
    const ChartPaint& paint = pen.paint;
    kz::Pattern pattern{paint.pattern};
    if (paint.paintKind == PaintKind::Shade) pattern = SolidPattern(paint.Shade());
    if (paint.paintKind != PaintKind::None) SetChartForeColour(paint.colour);
    toolbox::SetPenPattern(pattern);
}

kz::Pattern ApplyFill(const ChartDocument& document, const ChartPaint& paint) {
    if (document.outlineMode) return kBlackPattern;
    if (paint.paintKind == PaintKind::None) return kz::Pattern{paint.pattern};
    SetChartForeColour(paint.colour);
    if (paint.paintKind == PaintKind::Shade) return SolidPattern(paint.Shade());
    return kz::Pattern{paint.pattern};
}

void LowerFeedback(ChartDocument& document) {
    // From 0 this goes to -1 and objects draw as outlines; inside an update pass, at 1, it only
    // reaches 0 and they are still drawn in full.
    --document.feedbackLevel;
}

void RaiseFeedback(ChartDocument& document) {
    ++document.feedbackLevel;
}

}  // namespace kz::chart
