// The geometry every chart object shares: its bounds with and without rotation, the pixels it
// covers, what to invalidate when it changes, whether it touches a rectangle or stays on the
// document plane, and moving, fitting and rescaling objects and groups.
//
// Document rectangles have top >= bottom (the vertical axis points up); pixel rectangles are the
// platform's. A rotation turns an object about the centre of its stored bounds. None of these
// calls draws or yields; those that take a mutable document change its drawing transform only for
// the call.
#pragma once

#include "chart/document/chart_document.h"

namespace kz::chart {

// The bounds the object really covers: a group the union of its members' (its stored bounds when
// it has none), a turned object the box around its turned outline (graphs are never turned).
DocumentRect ObjectBounds(const ChartObject& object);
// Recomputes the stored bounds of polygons, arcs, lines and groups (after their members); the
// other kinds keep theirs. The list form covers every object of the list.
void UpdateObjectBounds(const ChartDocument& document, ChartObject& object);
void UpdateListBounds(const ChartDocument& document, ChartObjectList& list);

// The pixel rectangle of the stored bounds; for a turned object the one around its turned
// corners, under the document's transform.
Rect ObjectPixelRect(ChartDocument& document, const ChartObject& object);
// The pixel rectangle grown by the object's pen and by 5 pixels more: what a change redraws.
Rect ObjectInvalRect(ChartDocument& document, const ChartObject& object);
// The union of the members' pen-grown rectangles, grown by 5; empty for an empty list.
Rect ListInvalRect(ChartDocument& document, const ChartObjectList& list);

// Closed intervals: rectangles that only share an edge touch.
bool RectsTouch(const DocumentRect& a, const DocumentRect& b);
bool RectsTouch(const Rect& a, const Rect& b);
// Both corners of `rect` lie inside the marquee.
bool RectEnclosed(const Rect& rect, const Rect& marquee);
bool ObjectTouches(const ChartObject& object, const DocumentRect& rect);
// The object (each member of a group) touches the document plane.
bool ObjectOnPlane(const ChartDocument& document, const ChartObject& object);
// Every object of the list, moved by the offsets, still touches `plane`; true for an empty list.
bool ObjectsOnPlaneAfterMove(const ChartObjectList& list, DocumentUnit h, DocumentUnit v,
                             const DocumentRect& plane);

// Left and right += dh, top and bottom -= dv.
void InsetRect32(DocumentRect& rect, DocumentUnit dh, DocumentUnit dv);
// Grows the rectangle just enough to hold the point.
void ExtendRectToPoint(DocumentRect& rect, DocumentPoint point);

// Moves bounds and every point the object keeps (a group's members too).
void MoveObject(DocumentUnit h, DocumentUnit v, ChartObject& object);
void MoveObjects(DocumentUnit h, DocumentUnit v, ChartObjectList& list);

// Gives the object new bounds. Text, pictures, bitmaps, graphs and rectangles take them as they
// are (the drawing cache dropped); polygons, arcs, lines and groups are moved and scaled to fit,
// a zero width or height becoming 576 units.
void SetObjectBounds(const ChartDocument& document, ChartObject& object, DocumentRect bounds);

// Each edge's distance from `origin` multiplied by the 16.16 factor of its direction; the result
// is in order (top >= bottom, left <= right).
DocumentRect ScaleBoundsAbout(const DocumentRect& rect, DocumentPoint origin, Fixed1616 scaleH,
                              Fixed1616 scaleV);
// Scales about `origin` by 16.16 factors; a rectangle comes back in order. Answers whether the
// object changed more than its geometry: text blocks and graphs are laid out again, and so are
// groups that hold them.
bool ScaleObject(const ChartDocument& document, DocumentPoint origin, Fixed1616 scaleH,
                 Fixed1616 scaleV, ChartObject& object);
bool ScaleObjects(const ChartDocument& document, DocumentPoint origin, Fixed1616 scaleH,
                  Fixed1616 scaleV, ChartObjectList& list);

}  // namespace kz::chart
