// Drawing the shape kinds in the current port: rectangles, polygons, arcs, lines and bitmaps,
// with their handles. Each routine leaves the pen as it found it, the foreground black.
//
// While the document's feedback level is negative a shape is outline feedback: only its frame is
// drawn, solid, in the mode the caller set. While a picture is recorded the standard picture
// comments go around what a printer may draw better itself. None of these calls yields.
#pragma once

#include "chart/document/chart_document.h"

namespace kz::chart {

// An unrotated rectangle or rounded rectangle (oval size in pixels, 0 for square corners): the
// fill, then the frame grown by twice the pen's offset to the right and down.
void DrawRectShape(ChartDocument& document, const ChartPen& pen, const ChartPaint& fill,
                   int ovalSize, Rect rect);
void DrawRectangleObject(ChartDocument& document, const ChartObject& object);
// The rectangle with the feedback level lowered, so that only its outline is drawn.
void DrawRectangleFeedback(ChartDocument& document, const ChartObject& object);
void DrawPolygonObject(ChartDocument& document, const ChartObject& object);
void DrawArcObject(ChartDocument& document, const ChartObject& object);
// Nothing outside feedback for a line without pen. The heads replace the ends of the shaft.
void DrawLineObject(ChartDocument& document, const ChartObject& object);
// Copies the drawn part of the pixels into the bounds in the bitmap's colour: or, clear for shade
// 0, exclusive-or while the pen is in pattern exclusive-or mode. A turned bitmap draws its cache,
// made from the pixels when it has none.
void DrawBitmapObject(ChartDocument& document, ChartObject& object);

// Handles of the kinds that have their own: every point of a polygon and the two ends of an arc
// (with the shape handles of hit mode 3), the two ends of a line always; the eight bounds handles
// otherwise.
constexpr uint8_t kShapeHandleMode = 3;
void PolygonHandles(ChartDocument& document, uint8_t hitMode, const ChartObject& object);
void ArcHandles(ChartDocument& document, uint8_t hitMode, const ChartObject& object);
void LineHandles(ChartDocument& document, const ChartObject& object);

// A 5 x 5 square about the point, painted with the pen.
void PaintHandle(int h, int v);
// Handles 0 to 7 from the top left corner round clockwise, corners even, midpoints odd, on the
// bounds as the current transform places them (the caller installs a rotation).
void DrawBoundsHandles(ChartDocument& document, const ChartObject& object);

}  // namespace kz::chart
