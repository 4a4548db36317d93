/*
 * Answers the messages that flat chart types handle alike and runs the common path of their
 * handlers. HandleFlatMessage asks the type's own callback first, then AnswerSharedFlatMessage,
 * and afterwards fits the plot to the object's bounds if the frame may have changed. A type takes
 * part through its FlatTypeLayout, whose layout function does the actual work for RelayoutFlat and
 * RelayoutCheckFlat. The state is the Graph passed in: handlers change its attributes, then lay it
 * out again or mark it dirty. The remaining helpers supply the frame, the hit test and the value
 * table to the types' own code.
 */
#include "chart/types/flat_type_messages.h"

#include <algorithm>

#include "chart/graph/data_series.h"
#include "chart/graph/layout_2d.h"

namespace kz::chart {

namespace {

// RelayoutCheckFlat lays out with at least this width and height, so labels that use up the whole
// bounds cannot push the plot to zero or a negative size.
constexpr int kSmallestPlotSide = 10;

// The part a query or change names, as its kind and index.
std::pair<GraphPartKind, int> PartOf(const PartAddress& address, const Graph& graph) {
    // The address is first resolved against the graph to one packed part code, which is then
    // split, so the getters and setters below share one way of naming parts.
    const int32_t part = AddressedPart(address, graph);
    return {PartKindOf(part), PartIndexOf(part)};
}

// The pen, fill or text style of a part, copied into the query; 1 when the part has one.
void AnswerPartQuery(GraphMessage message, const GraphArgument& argument, GraphAnswer* answer,
                     const Graph& graph) {
    // Without a query in the argument the answer stays as it was; 0 is written only when a query
    // came and its part lacks the attribute.
    switch (message) {
        case GraphMsgGetPen:
            if (PenQuery* query = ArgumentAs<PenQuery*>(argument)) {
                const auto [kind, index] = PartOf(query->part, graph);
                Answer(answer, GetPartPen2D(kind, index, query->pen, graph) ? 1 : 0);
            }
            break;
        case GraphMsgGetFill:
            if (PaintQuery* query = ArgumentAs<PaintQuery*>(argument)) {
                const auto [kind, index] = PartOf(query->part, graph);
                Answer(answer, GetPartPaint2D(kind, index, query->paint, graph) ? 1 : 0);
            }
            break;
        case GraphMsgGetTextStyle:
            if (TextQuery* query = ArgumentAs<TextQuery*>(argument)) {
                const auto [kind, index] = PartOf(query->part, graph);
                Answer(answer, GetPartText2D(kind, index, query->style, graph) ? 1 : 0);
            }
            break;
        default: break;
    }
}

// A new pen, fill or text style for a part; answers what was applied. A text style changes the
// labels' sizes, so the graph is laid out again; the others only mark it for drawing.
SharedAnswer AnswerPartChange(GraphMessage message, const GraphArgument& argument,
                              GraphAnswer* answer, const FlatTypeLayout& type,
                              ChartDocument* document, Graph& graph) {
    // Three outcomes: none when the argument held no change, which leaves the answer untouched; 0
    // when nothing was applied, which is answered but neither redraws nor lays out; anything else
    // is answered and updates the graph.
    std::optional<int16_t> applied;
    switch (message) {
        case GraphMsgSetPen:
            if (PenChange* change = ArgumentAs<PenChange*>(argument)) {
                const auto [kind, index] = PartOf(change->part, graph);
                applied = SetPartPen2D(kind, index, change->flags, change->pen, graph);
            }
            break;
        case GraphMsgSetFill:
            if (PaintChange* change = ArgumentAs<PaintChange*>(argument)) {
                const auto [kind, index] = PartOf(change->part, graph);
                applied = SetPartPaint2D(kind, index, change->flags, change->paint, graph);
            }
            break;
        case GraphMsgSetTextStyle:
            if (TextChange* change = ArgumentAs<TextChange*>(argument)) {
                const auto [kind, index] = PartOf(change->part, graph);
                applied = SetPartText2D(kind, index, change->flags, change->style, graph);
            }
            break;
        default: break;
    }
    SharedAnswer shared;
    if (!applied) return shared;
    if (*applied != 0 && message == GraphMsgSetTextStyle) {
        RelayoutFlat(document, type, graph);
        shared.laidOut = true;
    } else if (*applied != 0) {
        graph.dirty = 1;
    }
    Answer(answer, *applied);
    return shared;
}

SharedAnswer AnswerUndo(ChartDocument* document, GraphAnswer* answer, const FlatTypeLayout& type,
                        Graph& graph) {
    SharedAnswer shared;
    // The kind is read before the undo runs, because UndoGraphAttribute gets the graph to modify
    // and may replace the record.
    const GraphUndoKind kind = graph.undo.kind;
    if (!UndoGraphAttribute(graph)) return shared;
    graph.dirty = 1;
    // Text attributes change label sizes and a legend move changes the frame, so a redraw alone
    // would leave stale positions after either of these.
    if (kind == GraphUndoKind::TextAttributes || kind == GraphUndoKind::LegendMove) {
        RelayoutFlat(document, type, graph);
        shared.laidOut = true;
        Answer(answer, 1);
    }
    return shared;
}

SharedAnswer AnswerLegendDrag(ChartDocument* document, const GraphArgument& argument,
                              GraphAnswer* answer, const FlatTypeLayout& type, Graph& graph) {
    SharedAnswer shared;
    // Only a selected legend can be dragged, and tracking needs a document. In the other cases the
    // answer is left unwritten.
    if (document == nullptr || PartKindOf(graph.selectedPart) != GraphPartKind::Legend) {
        return shared;
    }
    const bool moved = TrackLegendDrag(*document, ArgumentAs<Point>(argument), graph);
    if (moved) RelayoutFlat(document, type, graph);
    Answer(answer, moved ? 1 : 0);
    return shared;
}

}  // namespace

ResultCode ChangeFlatData(ChartDocument* document, GraphMessage message,
                          const GraphArgument& argument, int minimum, const FlatTypeLayout& type,
                          void (*measure)(Graph& graph), Graph& graph, bool& laidOut) {
    // Only GraphMsgSetData carries new data. For GraphMsgDataChanged the pointer stays null, the
    // replacement is skipped, and the graph's present data is measured and laid out.
    GraphData* data = message == GraphMsgSetData ? ArgumentAs<GraphData*>(argument) : nullptr;
    if (data != nullptr) {
        const ResultCode result = ReplaceGraphData(document, minimum, *data, graph);
        // Leaves before measuring, so refused data causes no new ranges and no layout.
        if (result != kNoError) return result;
    }
    measure(graph);
    RelayoutFlat(document, type, graph);
    laidOut = true;
    return kNoError;
}

void RelayoutFlat(ChartDocument* document, const FlatTypeLayout& type, Graph& graph) {
    type.layout(document, graph.plotRect.Width(), graph.plotRect.Height(), graph);
}

void RelayoutCheckFlat(ChartDocument* document, const FlatTypeLayout& type, Graph& graph) {
    if (document == nullptr) return;
    int width = graph.plotRect.Width();
    int height = graph.plotRect.Height();
    // Width and height go in as the current plot size and come back as the size to use; false
    // means no new layout is needed.
    if (!FitPlotToBounds(*document, type.orientation(graph), width, height, graph)) return;
    type.layout(document, std::max(width, kSmallestPlotSide), std::max(height, kSmallestPlotSide),
                graph);
    // Labels and legend can take up different room at the new plot size, so the frame is checked
    // once more, with the layout function at hand for further attempts.
    ShrinkPlotIntoBounds(*document, type.layout, graph);
}

std::optional<SharedAnswer> AnswerSharedFlatMessage(ChartDocument* document, GraphMessage message,
                                                    const GraphArgument& argument,
                                                    GraphAnswer* answer, const FlatTypeLayout& type,
                                                    Graph& graph) {
    switch (message) {
        case GraphMsgGetPen:
        case GraphMsgGetFill:
        case GraphMsgGetTextStyle:
            AnswerPartQuery(message, argument, answer, graph);
            // An empty SharedAnswer means answered without a layout; the nullopt in the default
            // case means not answered here, which HandleFlatMessage turns into kGraphNotHandled.
            return SharedAnswer{};
        case GraphMsgSetPen:
        case GraphMsgSetFill:
        case GraphMsgSetTextStyle:
            return AnswerPartChange(message, argument, answer, type, document, graph);
        case GraphMsgTrackDrag: return AnswerLegendDrag(document, argument, answer, type, graph);
        case GraphMsgGetSelection:
            if (SelectionBlock* block = ArgumentAs<SelectionBlock*>(argument)) {
                block->kind = PartKindOf(graph.selectedPart);
                block->index = PartToLanguage(graph.selectedPart);
            }
            return SharedAnswer{};
        case GraphMsgUndo: return AnswerUndo(document, answer, type, graph);
        case GraphMsgGetLabels:
            if (ValueLabelsBlock* block = ArgumentAs<ValueLabelsBlock*>(argument)) {
                GetValueLabels2D(*block, graph);
            }
            return SharedAnswer{};
        case GraphMsgSetLabels:
            if (ValueLabelsBlock* block = ArgumentAs<ValueLabelsBlock*>(argument)) {
                SetValueLabels2D(*block, graph);
            }
            // Value labels count towards the frame, so the layout runs again and is reported,
            // which triggers the fit check.
            RelayoutFlat(document, type, graph);
            return SharedAnswer{kNoError, true};
        case GraphMsgGetTipSettings:
            if (TipSettingsBlock* block = ArgumentAs<TipSettingsBlock*>(argument)) {
                GetTipSettingsOut(graph.tipSettings, *block);
            }
            return SharedAnswer{};
        case GraphMsgSetTipSettings:
            if (TipSettingsBlock* block = ArgumentAs<TipSettingsBlock*>(argument)) {
                SetTipSettingsIn(*block, graph);
            }
            return SharedAnswer{};
        default: return std::nullopt;
    }
}

Rect FlatFrame(ChartDocument* document, int parts, const Rect& extra, Graph& graph) {
    Rect frame = GraphPartsBounds(parts, graph).Union(extra);
    if (document == nullptr || graph.legend.visible != 1) return frame;
    // The measuring pass must come before PlaceLegend, which positions the legend against the
    // frame of the other parts.
    DrawLegend(*document, DrawPass::Measure, graph);
    PlaceLegend(frame, graph);
    // The legend's rectangle is kept relative to the plot's corner. With the plot at left 30, a
    // legend at left 120 enters the frame at 150.
    const Rect legend = InsetRectForPen(graph.legend.rect, graph.legend.pen)
                            .Moved(graph.plotRect.left, graph.plotRect.top);
    return frame.Union(legend);
}

GraphOrientation UprightOrientation(const Graph&) {
    return GraphOrientation::Upright;
}

ResultCode HandleFlatMessage(ChartDocument* document, GraphMessage message,
                             const GraphArgument& argument, GraphAnswer* answer, Graph& graph,
                             const FlatTypeLayout& type, OwnMessages own) {
    bool laidOut = false;
    ResultCode result = kNoError;
    // Any value from the type's callback ends the search, even kGraphNotHandled, so a type can
    // refuse a message that the shared code would otherwise answer.
    if (const std::optional<ResultCode> answered =
            own(document, message, argument, answer, graph, laidOut)) {
        result = *answered;
    } else if (const std::optional<SharedAnswer> shared =
                   AnswerSharedFlatMessage(document, message, argument, answer, type, graph)) {
        result = shared->result;
        laidOut = shared->laidOut;
    } else {
        return kGraphNotHandled;
    }
    // A layout reported through laidOut counts for every message; checkedAfter covers those whose
    // handler changes the frame without reporting it.
    const bool mayNotFit =
        laidOut || std::ranges::find(type.checkedAfter, message) != type.checkedAfter.end();
    if (result != kNoError || !mayNotFit) return result;
    if (type.check != nullptr) {
        type.check(document, graph);
    } else {
        RelayoutCheckFlat(document, type, graph);
    }
    return result;
}

int32_t HitLegendAndAxes(Point point, const Graph& graph) {
    // The order settles overlaps: the first part that holds the point wins, with the legend ahead
    // of the axes. Each axis test fills in the axis number that goes into the part code.
    if (graph.legend.visible == 1 && HitLegend(point, graph)) {
        return MakePartCode(GraphPartKind::Legend, 0);
    }
    int axis = 0;
    if (HitAxisLabels2D(axis, point, graph)) return MakePartCode(GraphPartKind::AxisLabels, axis);
    if (HitAxisTitle2D(axis, point, graph)) return MakePartCode(GraphPartKind::AxisTitle, axis);
    if (HitAxisLine2D(axis, point, graph)) return MakePartCode(GraphPartKind::Axis, axis);
    return 0;
}

PlotValues GraphPlotValues(const Graph& graph) {
    PlotValues values;
    values.reserve(graph.seriesList.size());
    for (const SeriesEntry& entry : graph.seriesList) {
        std::vector<double>& row = values.emplace_back();
        // A negative count is raised to 0 first, since converting it to size_t would ask for an
        // enormous reservation.
        row.reserve(static_cast<size_t>(std::max(entry.values.count, 0)));
        // Series values count from 1 but the rows from 0, so the third value of the second series
        // ends up at values[1][2].
        for (int index = 1; index <= entry.values.count; ++index) {
            row.push_back(SeriesValueAsReal(false, index, entry.values));
        }
    }
    return values;
}

}  // namespace kz::chart
