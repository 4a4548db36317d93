// Drawing from document coordinates in the current port: the scaled pen, lines, polylines, arcs,
// the pens and paints of objects, and the line-width comment of recorded pictures. Everything
// works on the port that is current and leaves its pen where the last line ended. None yields.
#pragma once

#include <span>

#include "chart/document/chart_document.h"
#include "platform/graphics/color.h"
#include "platform/graphics/shapes.h"

namespace kz::chart {

// The pen size for a width in units: its pixels at the zoom, at least 1; 1 while the pen is held.
// Lines are then centred on their path by half the size.
void SetPenWidth(ChartDocument& document, DocumentUnit width);
// Holding forces a one-pixel pen until the matching release, which puts the width back.
void HoldPen(ChartDocument& document);
void ReleasePen(ChartDocument& document);
// All ones for a value other than 0, else all zeros.
kz::Pattern SolidPattern(int value);

void MoveToUnits(const ChartDocument& document, DocumentPoint point);
void LineToUnits(const ChartDocument& document, DocumentPoint point);
void FramePixelRect(const Rect& rect);
void FrameUnitsRect(const ChartDocument& document, const DocumentRect& rect);

enum class PathClosing : uint8_t { Open, Closed };
// Lines through the points. An open path is still closed with the pen hidden, so that a polygon
// or region being recorded comes out closed.
void DrawPolyline(const ChartDocument& document, std::span<const DocumentPoint> points,
                  PathClosing closing);

// The points as a polygon of pixels, recorded with the pen centred on nothing (offset 0). The
// caller disposes of it with toolbox::KillPolygon.
[[nodiscard]] Polygon* RecordPolygon(ChartDocument& document,
                                     std::span<const DocumentPoint> points);

enum class PathStart : uint8_t { Move, Continue };
// An arc of `segments` lines from `startAngle` over `arcAngle` degrees (counter-clockwise, from the
// horizontal axis). A wedge that does not continue a path is closed through the centre, hidden.
void DrawArc(const ChartDocument& document, DocumentPoint centre, DocumentUnit verticalRadius,
             DocumentUnit horizontalRadius, int startAngle, int arcAngle, int segments,
             PathStart start);
// The point turned about `centre` by `degrees`.
DocumentPoint RotatePoint(DocumentPoint point, DocumentPoint centre, int degrees);
// The point at `degrees` on the ellipse of the radii about `centre`.
DocumentPoint PointOnEllipse(DocumentPoint centre, DocumentUnit verticalRadius,
                             DocumentUnit horizontalRadius, int degrees);

// While a picture is recorded: comment 182 with the width as a fraction of the pixels drawn.
void EmitLineWidthComment(ChartDocument& document, DocumentUnit width);
// The fraction that comment carries, {numerator, denominator}.
std::array<int16_t, 2> LineWidthFraction(DocumentUnit width);

// Readies the port to stroke with the pen: size, pattern and colour; in feedback and outline mode a
// solid black pen of the size. The caller saves the pen state around it.
void ApplyPen(ChartDocument& document, const ChartPen& pen);
// Sets the foreground and answers the pattern to fill with.
kz::Pattern ApplyFill(const ChartDocument& document, const ChartPaint& paint);
// A colour 0xRRGGBB00 as the foreground.
void SetChartForeColour(int32_t colour);
RGBColor ChartColour(int32_t colour);

// Feedback: objects are drawn as their outlines while the level is negative. The two go in pairs.
void LowerFeedback(ChartDocument& document);
void RaiseFeedback(ChartDocument& document);
inline bool InFeedback(const ChartDocument& document) {
    return document.feedbackLevel < 0;
}

}  // namespace kz::chart
