// Graph objects (kind 3) in a document: the object's bounds follow its graph's frame. Drawing and
// the selection marks are declared with the other kinds' drawing (draw/object_drawing.h). None of
// these calls yields or draws.
#pragma once

#include "chart/document/chart_document.h"

namespace kz::chart {

// The object's right and bottom follow the graph's frame: its width and height in pixels, 1024
// units to a pixel. Nothing for another kind or a graph object without a graph.
void FitObjectToGraph(ChartObject& object);
// After the graph's data changed: the graph is told, the object marked changed and fitted.
void RefreshGraphObject(ChartDocument& document, ChartObject& object);

// Whether the graph keeps its layout or is laid out afresh for the new size (a resize by the
// user).
enum class GraphLayout : uint8_t { Fresh = 0, Keep = 1 };
// The object takes the bounds, and the graph the pixel rectangle of them; then the object is
// fitted to the graph.
void SetGraphObjectBounds(ChartDocument& document, GraphLayout layout, const DocumentRect& bounds,
                          ChartObject& object);
// Scales the bounds about the anchor by the two 16.16 factors and lays the graph out afresh.
void ResizeGraphObject(ChartDocument& document, DocumentPoint anchor, Fixed1616 scaleH,
                       Fixed1616 scaleV, ChartObject& object);
// Every graph of the list (groups descended) whose layout flag equals `layoutFlag` takes the
// frame, keeping its layout, and is marked changed. True when a graph changed.
bool SetGraphObjectsBounds(ChartDocument& document, uint8_t layoutFlag, const Rect& frame,
                           ChartObjectList& list);

}  // namespace kz::chart
