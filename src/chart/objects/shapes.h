// Making rectangles, polygons, bitmaps, lines and arcs, and the geometry that belongs to the
// object itself: its bounds, its line ends, scaling. None of these calls yields.
//
// Arc angles are degrees from the horizontal axis towards the upward vertical: the point at angle
// t is (centre v + vertical radius x sin t, centre h + horizontal radius x cos t). An arc angle of
// 360 or -360 is a whole oval.
#pragma once

#include <vector>

#include "chart/objects/chart_object.h"

namespace kz::chart {

// Segments of a whole oval in its polygon form.
constexpr int kOvalSegments = 48;

// Shapes start with pen and fill kind None and a hairline pen; a bitmap takes over `pixels` and a
// polygon its points. Null when the kind cannot be made.
[[nodiscard]] ChartObject* NewRectangleObject(const ChartDocument& document,
                                              const DocumentRect& bounds,
                                              DocumentUnit cornerRadius);
[[nodiscard]] ChartObject* NewPolygon(const ChartDocument& document,
                                      std::vector<DocumentPoint> points, bool closed);
[[nodiscard]] ChartObject* NewBitmap(const ChartDocument& document, ImageRecord pixels,
                                     const Rect& source, const DocumentRect& bounds);
[[nodiscard]] ChartObject* NewLine(const ChartDocument& document, DocumentPoint first,
                                   DocumentPoint second);
[[nodiscard]] ChartObject* NewArc(const ChartDocument& document, const DocumentRect& rect,
                                  int16_t startAngle, int16_t arcAngle);

enum class ArcWedge : uint8_t { Open, ThroughCentre };
// The arc as points, from the end angle back to the start, kOvalSegments steps for a whole oval
// and |angle| x 48 / 360 (at least 1) otherwise; a wedge adds the centre and the first point
// again when the arc is not whole.
std::vector<DocumentPoint> ArcPolygon(const ArcContent& arc, ArcWedge wedge);
bool IsWholeOval(const ArcContent& arc);

// The bounds that follow from a polygon's or line's points, or an arc's polygon form under the
// document's drawing transform. Other kinds keep theirs.
void UpdateShapeBounds(const ChartDocument& document, ChartObject& object);

// Flags of SetLineEnds: which of the two values to apply.
constexpr uint32_t kSetLineEndStyle = 0x10000;
constexpr uint32_t kSetArrows = 0x20000;
// Applies the line-end style (first value) and the arrows (second) that the flags ask for to a
// line; the object and the document are marked changed. Answers the flags applied.
uint32_t SetLineEnds(ChartDocument& document, uint32_t flags, const uint8_t values[2],
                     ChartObject& object);

// Scales about the anchor by 16.16 factors; a negative factor mirrors. Bounds follow.
void ScaleLine(const ChartDocument& document, DocumentPoint anchor, Fixed1616 factorH,
               Fixed1616 factorV, ChartObject& line);
void ScaleArc(const ChartDocument& document, DocumentPoint anchor, Fixed1616 factorH,
              Fixed1616 factorV, ChartObject& arc);

}  // namespace kz::chart
