// What the flat chart types answer alike: the attribute, selection, undo, legend-drag, value-label
// and tip messages, the relayout after a change and the check that fits the plot to the object's
// bounds, and the frame of everything a graph draws. Each type's handler answers its own messages
// first and hands the rest here. None of these yields, except the legend drag, which tracks the
// mouse until the button is released.
#pragma once

#include <optional>

#include "chart/graph/graph_messages.h"
#include "chart/types/plot_values.h"

namespace kz::chart {

// How a flat type lays itself out with a plot of the given size, and which way it stands.
struct FlatTypeLayout {
    void (*layout)(ChartDocument* document, int width, int height, Graph& graph);
    GraphOrientation (*orientation)(const Graph& graph);
};

// Lays the graph out again at its current plot size.
void RelayoutFlat(ChartDocument* document, const FlatTypeLayout& type, Graph& graph);
// When the frame no longer has the size of the object's bounds, lays the graph out with the plot
// size that makes it fit (at least 10 x 10). Nothing without a document.
void RelayoutCheckFlat(ChartDocument* document, const FlatTypeLayout& type, Graph& graph);

struct SharedAnswer {
    ResultCode result = kNoError;
    bool laidOut = false;  // the graph was laid out again: the type runs its relayout check
};
// The answer to a message that every flat type answers alike; none for the others.
std::optional<SharedAnswer> AnswerSharedFlatMessage(ChartDocument* document, GraphMessage message,
                                                    const GraphArgument& argument,
                                                    GraphAnswer* answer, const FlatTypeLayout& type,
                                                    Graph& graph);

// The union of the parts named by `parts` (layout_2d.h) with `extra` and, when the legend is
// shown, with the legend laid out and placed beside the parts.
Rect FlatFrame(ChartDocument* document, int parts, const Rect& extra, Graph& graph);

// The graph's series as reals, one row per series (a value that cannot be plotted is 0).
PlotValues GraphPlotValues(const Graph& graph);

// The byte order GraphMsgGetSaveData asks the block in.
inline ByteOrder SaveOrder(const GraphArgument& argument) {
    const SavedTypeBlock* request = ArgumentAs<const SavedTypeBlock*>(argument);
    return request != nullptr ? request->order : kNativeOrder;
}

// Sets `answer` when there is one.
inline void Answer(GraphAnswer* answer, int32_t value) {
    if (answer != nullptr) answer->value = value;
}

}  // namespace kz::chart
