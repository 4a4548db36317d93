// Graph objects in a document: the graph drawn in the object's place, and its selection marks.
#include "chart/graph/graph_objects.h"

#include "chart/draw/coordinates.h"
#include "chart/draw/geometry.h"
#include "chart/draw/object_drawing.h"
#include "chart/draw/pen.h"
#include "chart/draw/rotation.h"
#include "chart/draw/shape_drawing.h"
#include "chart/graph/graph_messages.h"
#include "chart/objects/objects.h"

namespace kz::chart {

namespace {

// The graph is laid out to the object's size, and its frame's top-left corner goes to the
// object's; answers the offset that moves the record there.
Point PlaceGraph(ChartDocument& document, const ChartObject& object, Graph& graph) {
    const Rect place = RectToPixels(document, object.bounds);
    // Only the size is compared: an object that was merely moved keeps its layout and gets a new
    // offset.
    if (graph.bounds.Width() != place.Width() || graph.bounds.Height() != place.Height()) {
        SetGraphBounds(&document, Rect(0, 0, place.Height(), place.Width()), graph);
    }
    // Worked out after the possible resize, which can change the frame. With the object's top at
    // 100 and the frame's at 5, the record moves 95 down.
    return {place.top - graph.frame.top, place.left - graph.frame.left};
}

Graph* GraphOf(ChartObject& object) {
    if (object.kind != ChartObjectKind::Graph) return nullptr;
    return object.As<GraphContent>().graph.get();
}

}  // namespace

void FitObjectToGraph(ChartObject& object) {
    const Graph* graph = GraphOf(object);
    if (graph == nullptr) return;
    object.bounds.right = object.bounds.left + graph->frame.Width() * kUnitsPerPoint;
    // Document units grow upwards, so the bottom is found by subtraction: a frame 100 pixels high
    // puts it at top - 102400.
    object.bounds.bottom = object.bounds.top - graph->frame.Height() * kUnitsPerPoint;
}

void RefreshGraphObject(ChartDocument& document, ChartObject& object) {
    Graph* graph = GraphOf(object);
    if (graph == nullptr) return;
    GraphDataChanged(&document, *graph);
    SetObjectChanged(object, true);
    FitObjectToGraph(object);
}

void SetGraphObjectBounds(ChartDocument& document, GraphLayout layout, const DocumentRect& bounds,
                          ChartObject& object) {
    object.bounds = bounds;
    Graph* graph = GraphOf(object);
    if (graph == nullptr) return;
    const Rect pixels = RectToPixels(document, bounds);
    SetGraphBounds(&document, Rect(0, 0, pixels.Height(), pixels.Width()), *graph);
    // A fresh layout hands over the size first, under the old flag, and then an empty rectangle
    // with the flag at 1. Keep stops after the first call and does not set the flag here.
    if (layout == GraphLayout::Fresh) {
        graph->layoutFlag = 1;
        SetGraphBounds(&document, Rect(), *graph);
    }
    // Comes last because the layout may give a frame of another size than asked for, so the object
    // can end with bounds other than `bounds`.
    FitObjectToGraph(object);
}

void ResizeGraphObject(ChartDocument& document, DocumentPoint anchor, Fixed1616 scaleH,
                       Fixed1616 scaleV, ChartObject& object) {
    SetGraphObjectBounds(document, GraphLayout::Fresh,
                         ScaleBoundsAbout(object.bounds, anchor, scaleH, scaleV), object);
}

bool SetGraphObjectsBounds(ChartDocument& document, uint8_t layoutFlag, const Rect& frame,
                           ChartObjectList& list) {
    bool changed = false;
    for (ChartObject* object : list.entries) {
        if (object == nullptr) continue;
        if (object->kind == ChartObjectKind::Group) {
            if (SetGraphObjectsBounds(document, layoutFlag, frame,
                                      object->As<GroupContent>().members)) {
                // Members are done first, so the group's bounds are worked out after theirs have
                // changed; the true result travels up through nested groups.
                SetObjectChanged(*object, true);
                UpdateObjectBounds(document, *object);
                changed = true;
            }
            continue;
        }
        Graph* graph = GraphOf(*object);
        // Graphs with another flag, and objects that are not graphs, keep their bounds and are not
        // marked.
        if (graph == nullptr || graph->layoutFlag != layoutFlag) continue;
        SetGraphObjectBounds(document, GraphLayout::Keep, PixelsToRect(document, frame), *object);
        SetObjectChanged(*object, true);
        changed = true;
    }
    return changed;
}

void DrawGraphObject(ChartDocument& document, ChartObject& object) {
    Graph* graph = object.As<GraphContent>().graph.get();
    // Without a graph, or during feedback, a frame stands in and no layout is done.
    if (graph == nullptr || InFeedback(document)) {
        DrawCachePlaceholder(document, object, PlaceholderParts::Frame);
        return;
    }
    const Point offset = PlaceGraph(document, object, *graph);
    if (!DrawGraph(document, document.recordingPicture != 0, offset.h, offset.v, *graph)) {
        DrawCachePlaceholder(document, object, PlaceholderParts::Frame);
    }
}

void DrawGraphObjectMarks(ChartDocument& document, const ChartObject& object) {
    Graph* graph = object.As<GraphContent>().graph.get();
    // With no part selected the object shows its ordinary bounds handles; otherwise the graph's
    // type marks the part.
    if (graph == nullptr || PartKindOf(graph->selectedPart) == GraphPartKind::None) {
        DrawBoundsHandles(document, object);
        return;
    }
    // The same offset as in PlaceGraph but without the resize, so the marks fit the layout the
    // graph has now.
    const Rect place = RectToPixels(document, object.bounds);
    DrawGraphSelection(document, place.left - graph->frame.left, place.top - graph->frame.top,
                       *graph);
}

}  // namespace kz::chart
