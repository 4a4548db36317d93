// What the flat chart types answer alike: the attribute, selection, undo, legend-drag, value-label
// and tip messages, the relayout after a change and the check that fits the plot to the object's
// bounds, and the frame of everything a graph draws. Each type's handler answers its own messages
// first and hands the rest here. None of these yields, except the legend drag, which tracks the
// mouse until the button is released.
#pragma once

#include <optional>
#include <span>
#include <utility>

#include "chart/graph/graph_messages.h"
#include "chart/types/plot_values.h"

namespace kz::chart {

// What a type answers GraphMsgAcceptType and GraphMsgInit with when it cannot show the data: its
// values are of a kind it cannot plot (dates in a pie, texts on an XY axis), or it has fewer
// series than it plots at once.
constexpr ResultCode kCannotBePlotted = 66;
constexpr ResultCode kTooFewSeries = 29;

// How a flat type lays itself out with a plot of the given size, and which way it stands; after
// which messages its frame may no longer fit the object's bounds, and how it is fitted again
// (null: `RelayoutCheckFlat`).
struct FlatTypeLayout {
    void (*layout)(ChartDocument* document, int width, int height, Graph& graph);
    GraphOrientation (*orientation)(const Graph& graph);
    std::span<const GraphMessage> checkedAfter;
    void (*check)(ChartDocument* document, Graph& graph) = nullptr;
};

GraphOrientation UprightOrientation(const Graph& graph);

// A type's answer to the messages it answers in its own way; none for the others. `laidOut`
// says that it laid the graph out again.
using OwnMessages = std::optional<ResultCode> (*)(ChartDocument* document, GraphMessage message,
                                                  const GraphArgument& argument,
                                                  GraphAnswer* answer, Graph& graph, bool& laidOut);
// The body of a flat type's handler for every message but GraphMsgInit: the type's own answer,
// else the shared one, else kGraphNotHandled; then, when the frame may have changed, the check.
[[nodiscard]] ResultCode HandleFlatMessage(ChartDocument* document, GraphMessage message,
                                           const GraphArgument& argument, GraphAnswer* answer,
                                           Graph& graph, const FlatTypeLayout& type,
                                           OwnMessages own);

// GraphMsgSetData and GraphMsgDataChanged: the graph takes the message's data, when it has at
// least `minimum` categories (ReplaceGraphData, whose failure is answered and changes nothing);
// `measure` finds the type's ranges again and the graph is laid out.
[[nodiscard]] ResultCode ChangeFlatData(ChartDocument* document, GraphMessage message,
                                        const GraphArgument& argument, int minimum,
                                        const FlatTypeLayout& type, void (*measure)(Graph& graph),
                                        Graph& graph, bool& laidOut);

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

// The part under the point among those every flat type hits alike: the legend, when shown, then
// the tick labels, titles and lines of the two axes. 0 for none.
int32_t HitLegendAndAxes(Point point, const Graph& graph);

// The graph's series as reals, one row per series (a value that cannot be plotted is 0).
PlotValues GraphPlotValues(const Graph& graph);

// The byte order GraphMsgGetSaveData asks the block in.
inline ByteOrder SaveOrder(const GraphArgument& argument) {
    const SavedTypeBlock* request = ArgumentAs<const SavedTypeBlock*>(argument);
    return request != nullptr ? request->order : kNativeOrder;
}

// The graph's data of the type, made when it holds none (a new graph or another type's data).
template <typename T>
T& TakeTypeData(Graph& graph) {
    if (T* data = TypeDataAs<T>(graph)) return *data;
    auto made = std::make_unique<T>();
    T& data = *made;
    graph.typeData.data = std::move(made);
    return data;
}

// GraphMsgDuplicate: the copy takes the source graph's data of the type.
template <typename T>
void CopyTypeDataFrom(const GraphArgument& argument, Graph& graph) {
    const Graph* source = ArgumentAs<const Graph*>(argument);
    const T* from = source != nullptr ? TypeDataAs<T>(*source) : nullptr;
    if (from != nullptr) TakeTypeData<T>(graph) = *from;
}

// Entry `index` (from 0) of a per-series list; null beyond it.
template <typename T>
const T* ListEntry(const std::vector<T>& list, size_t index) {
    return index < list.size() ? &list[index] : nullptr;
}

// Sets `answer` when there is one.
inline void Answer(GraphAnswer* answer, int32_t value) {
    if (answer != nullptr) answer->value = value;
}

// GraphMsgGetOptions: the type's options in `answer`, when there is one.
inline void AnswerOptions(GraphAnswer* answer, GraphOptions options) {
    if (answer == nullptr) return;
    answer->options = std::move(options);
    answer->hasOptions = true;
}

// GraphMsgGetSaveData: the type's block in `answer`, when there is one.
inline void AnswerSaveData(GraphAnswer* answer, ByteVector block) {
    if (answer == nullptr) return;
    answer->saveData = std::move(block);
    answer->hasSaveData = true;
}

}  // namespace kz::chart
