// Graph objects in a document: the graph drawn in the object's place, and its selection marks.
#include "chart/draw/coordinates.h"
#include "chart/draw/object_drawing.h"
#include "chart/draw/pen.h"
#include "chart/draw/rotation.h"
#include "chart/draw/shape_drawing.h"
#include "chart/graph/graph_messages.h"

namespace kz::chart {

namespace {

// The graph is laid out to the object's size, and its frame's top-left corner goes to the
// object's; answers the offset that moves the record there.
Point PlaceGraph(ChartDocument& document, const ChartObject& object, Graph& graph) {
    const Rect place = RectToPixels(document, object.bounds);
    if (graph.bounds.Width() != place.Width() || graph.bounds.Height() != place.Height()) {
        SetGraphBounds(&document, Rect(0, 0, place.Height(), place.Width()), graph);
    }
    return {place.top - graph.frame.top, place.left - graph.frame.left};
}

}  // namespace

void DrawGraphObject(ChartDocument& document, ChartObject& object) {
    Graph* graph = object.As<GraphContent>().graph.get();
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
    if (graph == nullptr || PartKindOf(graph->selectedPart) == GraphPartKind::None) {
        DrawBoundsHandles(document, object);
        return;
    }
    const Rect place = RectToPixels(document, object.bounds);
    DrawGraphSelection(document, place.left - graph->frame.left, place.top - graph->frame.top,
                       *graph);
}

}  // namespace kz::chart
