// The chart-type dispatch and the operations that send graph messages.
#include "chart/document/chart_document.h"
#include "chart/graph/graph_messages.h"
#include "chart/types/chart_types.h"
#include "chart/types/three_d/view_3d.h"

namespace kz::chart {

namespace {

// Pairs a chart type with the handler that answers its messages. HandlerOfType looks rows up by
// the number kept in Graph::chartType.
struct HandlerRow {
    ChartType type;
    ChartTypeHandler handler;
};

// Points shares the line handler and XYAgainstCategories the XY handler, so those handlers have to
// read the graph's chartType where the two kinds differ. A type without a row gets no handler, and
// GraphDispatch then answers its messages with kNoError and does nothing.
constexpr HandlerRow kHandlers[] = {
    {ChartType::Area, AreaChartHandler},
    {ChartType::Column, ColumnChartHandler},
    {ChartType::Picture, PictureChartHandler},
    {ChartType::Line, LineChartHandler},
    {ChartType::Points, LineChartHandler},
    {ChartType::Pie, PieChartHandler},
    {ChartType::Polar, PolarChartHandler},
    {ChartType::XY, XYChartHandler},
    {ChartType::XYAgainstCategories, XYChartHandler},
    {ChartType::Column3D, Column3DChartHandler},
    {ChartType::Line3D, Line3DChartHandler},
    {ChartType::Area3D, Area3DChartHandler},
    {ChartType::Surface3D, Surface3DChartHandler},
    {ChartType::Triangle3D, Triangle3DChartHandler},
    {ChartType::Spike3D, Spike3DChartHandler},
};

// Every operation below reaches the type through here. Arguments mostly carry pointers to blocks
// on the caller's stack, which are good only until the call returns, so a handler must copy what
// it wants to keep.
ResultCode Send(ChartDocument* document, GraphMessage message, const GraphArgument& argument,
                GraphAnswer* answer, Graph& graph) {
    return GraphDispatch(document, message, argument, answer, graph);
}

// Messages whose failure leaves nothing for the caller to do: the graph stays as it was.
void Notify(ChartDocument* document, GraphMessage message, Graph& graph) {
    DiscardResult(Send(document, message, {}, nullptr, graph),
                  "a notice the type does not handle changes nothing");
}

// The preset stands in only when the handler fails. A type without a handler counts as success and
// yields the value of a default GraphAnswer.
int32_t AnswerOf(ChartDocument* document, GraphMessage message, const GraphArgument& argument,
                 Graph& graph, int32_t preset = 0) {
    GraphAnswer answer;
    if (Send(document, message, argument, &answer, graph) != kNoError) return preset;
    return answer.value;
}

// Every pixel position of the record moved by (dh, dv). An axis position moves across its axis:
// in 2D axis 0 by dv and axis 1 by dh (exchanged when transposed); in 3D axis 0 by dh and the
// others by dv.
void OffsetRecord(int dh, int dv, bool transposed, Graph& graph) {
    graph.frame = graph.frame.Moved(dh, dv);
    graph.plotRect = graph.plotRect.Moved(dh, dv);
    for (int axis = 0; axis < graph.AxisCount(); ++axis) {
        const size_t at = static_cast<size_t>(axis);
        graph.axes[at].lineRect = graph.axes[at].lineRect.Moved(dh, dv);
        graph.axisLabels[at].rect = graph.axisLabels[at].rect.Moved(dh, dv);
        graph.axisTitles[at].labels.rect = graph.axisTitles[at].labels.rect.Moved(dh, dv);
        int across = 0;
        // For a move of dh 5 and dv 2 in 2D, the category axis position changes by 2 and the
        // others by 5; transposed, the category axis changes by 5 and the others by 2.
        if (graph.is2D == 1) {
            across = (axis == kCategoryAxis) != transposed ? dv : dh;
        } else {
            across = axis == kCategoryAxis ? dh : dv;
        }
        graph.axes[at].position = static_cast<int16_t>(graph.axes[at].position + across);
    }
    // The 3D view keeps positions of its own, which have to follow the frame and the axes or the
    // drawing would come apart from its labels.
    if (graph.is2D != 1) MoveView3D(dh, dv, graph.view3D);
}

// The record, its type's positions included, moved by (dh, dv) for the length of a call. A
// layout due is done first, in the record's own place.
template <typename Call>
void WithRecordMoved(ChartDocument* document, int dh, int dv, Graph& graph, const Call& call) {
    // The layout has to come before the move. A layout run while the record is displaced would
    // compute positions that the move back then shifts away from their place.
    if (graph.dirty) RelayoutGraph(document, graph);
    MoveGraph(document, dh, dv, graph);
    call();
    // Undoes the first move with the opposite amounts. MoveGraph asks again whether the graph is
    // transposed, so the call must not change that: the axis positions would come back along the
    // wrong direction.
    MoveGraph(document, -dh, -dv, graph);
}

}  // namespace

// Takes the plain number stored in the record, which may match no ChartType. The answer is then
// null, and callers have to test it before calling.
ChartTypeHandler HandlerOfType(int chartType) {
    for (const HandlerRow& row : kHandlers) {
        if (static_cast<int>(row.type) == chartType) return row.handler;
    }
    return nullptr;
}

// The single way into the type handlers. The answer is cleared first, so a handler that sets
// nothing, or a type without a handler, never leaves the caller reading an older answer. The
// document may be null, as it is when save data is asked for, and handlers of such messages must
// cope with that.
ResultCode GraphDispatch(ChartDocument* document, GraphMessage message,
                         const GraphArgument& argument, GraphAnswer* answer, Graph& graph) {
    if (answer != nullptr) *answer = GraphAnswer{};
    if (document != nullptr) {
        // Set again for each message, because graphs of one document share this flag. It always
        // follows the graph dispatched last, so a linear graph handled after a logarithmic one
        // turns it off.
        document->logScaleDrawing = graph.valueKind == static_cast<uint8_t>(ValueKind::Logarithmic);
    }
    const ChartTypeHandler handler = HandlerOfType(graph.chartType);
    if (handler == nullptr) return kNoError;
    return handler(document, message, argument, answer, graph);
}

// The data-changed notice goes out only after a successful init, since it relies on the type's
// part of the record being set up. Its own result is dropped; only the init's code reaches the
// caller.
ResultCode InitLoadedGraph(ChartDocument* document, const SavedTypeBlock& saved, Graph& graph) {
    const ResultCode code = Send(document, GraphMsgInit, GraphArgument{&saved}, nullptr, graph);
    if (code == kNoError) Notify(document, GraphMsgDataChanged, graph);
    return code;
}

void MoveGraph(ChartDocument* document, int dh, int dv, Graph& graph) {
    if (dh == 0 && dv == 0) return;
    // The common record is moved here and the type's own positions by the message after it; both
    // are needed to keep the graph in one piece.
    OffsetRecord(dh, dv, IsGraphTransposed(document, graph), graph);
    // Point takes the vertical amount first, so a move of dh 5 and dv 2 travels as Point(2, 5).
    DiscardResult(Send(document, GraphMsgMoved, GraphArgument{Point(dv, dh)}, nullptr, graph),
                  "a type without positions of its own has nothing to move");
}

// Draws with the record displaced by (dh, dv) and puts it back afterwards.
bool DrawGraph(ChartDocument& document, bool intoPicture, int dh, int dv, Graph& graph) {
    ResultCode code = kNoError;
    WithRecordMoved(&document, dh, dv, graph, [&] {
        // The earlier value is kept and put back rather than cleared, so a drawing started inside
        // another leaves the outer one's flag as it was. The pen calls of graph_drawing.cpp read
        // this flag to decide whether to record line widths.
        const uint8_t saved = document.graphDrawFlag;
        document.graphDrawFlag = intoPicture ? 1 : 0;
        code = Send(&document, GraphMsgDraw, GraphArgument{int32_t{intoPicture}}, nullptr, graph);
        document.graphDrawFlag = saved;
    });
    // The handler is looked up again because dispatch reports kNoError for a type without one;
    // without this test a graph that drew nothing would count as drawn.
    return code == kNoError && HandlerOfType(graph.chartType) != nullptr;
}

void DrawGraphSelection(ChartDocument& document, int dh, int dv, Graph& graph) {
    WithRecordMoved(&document, dh, dv, graph,
                    [&] { Notify(&document, GraphMsgDrawSelection, graph); });
}

// The start point is passed on as it is, so it must be in the coordinates of the displaced graph.
// Positions the drag changes are taken back by the same (dh, dv) when the record returns to its
// place.
bool TrackGraphDrag(ChartDocument& document, int dh, int dv, Point start, Graph& graph) {
    bool changed = false;
    WithRecordMoved(&document, dh, dv, graph, [&] {
        changed = AnswerOf(&document, GraphMsgTrackDrag, GraphArgument{start}, graph) != 0;
    });
    return changed;
}

void RelayoutGraph(ChartDocument* document, Graph& graph) {
    Notify(document, GraphMsgLayout, graph);
}

void ShowGraphLegend(ChartDocument* document, bool visible, Graph& graph) {
    // Set before the notice, so that the layout already makes or gives up the legend's room.
    graph.legend.visible = visible ? 1 : 0;
    Notify(document, GraphMsgLayout, graph);
}

void SetGraphBounds(ChartDocument* document, const Rect& bounds, Graph& graph) {
    // The new bounds are in the record before the type hears of them, and they stay there even if
    // the type fails to act on the notice.
    graph.bounds = bounds;
    Notify(document, GraphMsgBoundsChanged, graph);
}

void GraphDataChanged(ChartDocument* document, Graph& graph) {
    Notify(document, GraphMsgDataChanged, graph);
}

ResultCode SetGraphData(ChartDocument* document, GraphData& data, Graph& graph) {
    return Send(document, GraphMsgSetData, GraphArgument{&data}, nullptr, graph);
}

// The record is not displaced here, unlike in drawing and dragging, so the point has to be in the
// graph's own coordinates.
int32_t HitGraphPart(ChartDocument& document, Point point, Graph& graph) {
    return AnswerOf(&document, GraphMsgHitPart, GraphArgument{point}, graph);
}

// Both outputs are always written. If the type fails or answers nothing, they take the defaults of
// a fresh SelectionBlock, unlike the pen, paint and text getters, which leave their output alone.
void GetGraphSelection(ChartDocument* document, GraphPartKind& kind, int32_t& index, Graph& graph) {
    SelectionBlock block;
    DiscardResult(Send(document, GraphMsgGetSelection, GraphArgument{&block}, nullptr, graph),
                  "a type that answers nothing leaves nothing selected");
    kind = block.kind;
    index = block.index;
}

bool GetGraphPartPen(ChartDocument* document, GraphPartKind kind, int32_t index, ChartPen& pen,
                     Graph& graph) {
    // The leading 0 in the part means that kind and index name it; the setters for the selection
    // put 1 there. The handler fills in query.pen and answers nonzero, and only then is the
    // caller's pen overwritten.
    PenQuery query{.part = {0, kind, index}};
    if (AnswerOf(document, GraphMsgGetPen, GraphArgument{&query}, graph) == 0) return false;
    pen = query.pen;
    return true;
}

bool GetGraphPartPaint(ChartDocument* document, GraphPartKind kind, int32_t index,
                       ChartPaint& paint, Graph& graph) {
    PaintQuery query{.part = {0, kind, index}};
    if (AnswerOf(document, GraphMsgGetFill, GraphArgument{&query}, graph) == 0) return false;
    paint = query.paint;
    return true;
}

bool GetGraphPartText(ChartDocument* document, GraphPartKind kind, int32_t index, TextStyle& style,
                      Graph& graph) {
    TextQuery query{.part = {0, kind, index}};
    if (AnswerOf(document, GraphMsgGetTextStyle, GraphArgument{&query}, graph) == 0) return false;
    style = query.style;
    return true;
}

int16_t SetGraphPartPen(ChartDocument* document, GraphPartKind kind, int32_t index, int16_t flags,
                        const ChartPen& pen, Graph& graph) {
    // The flags travel with the whole pen for the handler to interpret. The handler's answer comes
    // back cut to 16 bits, and is 0 when the message fails.
    PenChange change{flags, pen, {0, kind, index}};
    return static_cast<int16_t>(AnswerOf(document, GraphMsgSetPen, GraphArgument{&change}, graph));
}

int16_t SetGraphPartPaint(ChartDocument* document, GraphPartKind kind, int32_t index, int16_t flags,
                          const ChartPaint& paint, Graph& graph) {
    PaintChange change{flags, paint, {0, kind, index}};
    return static_cast<int16_t>(AnswerOf(document, GraphMsgSetFill, GraphArgument{&change}, graph));
}

int16_t SetGraphPartText(ChartDocument* document, GraphPartKind kind, int32_t index, int16_t flags,
                         const TextStyle& style, Graph& graph) {
    TextChange change{flags, style, {0, kind, index}};
    return static_cast<int16_t>(
        AnswerOf(document, GraphMsgSetTextStyle, GraphArgument{&change}, graph));
}

int16_t SetSelectedPartPen(ChartDocument* document, int16_t flags, const ChartPen& pen,
                           Graph& graph) {
    // With 1 in front, the None and 0 that follow are only fillers: the handler takes the part
    // from the graph's current selection.
    PenChange change{flags, pen, {1, GraphPartKind::None, 0}};
    return static_cast<int16_t>(AnswerOf(document, GraphMsgSetPen, GraphArgument{&change}, graph));
}

int16_t SetSelectedPartPaint(ChartDocument* document, int16_t flags, const ChartPaint& paint,
                             Graph& graph) {
    PaintChange change{flags, paint, {1, GraphPartKind::None, 0}};
    return static_cast<int16_t>(AnswerOf(document, GraphMsgSetFill, GraphArgument{&change}, graph));
}

int16_t SetSelectedPartText(ChartDocument* document, int16_t flags, const TextStyle& style,
                            Graph& graph) {
    TextChange change{flags, style, {1, GraphPartKind::None, 0}};
    return static_cast<int16_t>(
        AnswerOf(document, GraphMsgSetTextStyle, GraphArgument{&change}, graph));
}

ResultCode GetGraphPicture(ChartDocument* document, PictureBlock& block, Graph& graph) {
    return Send(document, GraphMsgGetPicture, GraphArgument{&block}, nullptr, graph);
}

ResultCode SetGraphPicture(ChartDocument* document, PictureBlock& block, Graph& graph) {
    return Send(document, GraphMsgSetPicture, GraphArgument{&block}, nullptr, graph);
}

bool IsGraphTransposed(ChartDocument* document, Graph& graph) {
    return AnswerOf(document, GraphMsgIsTransposed, {}, graph) != 0;
}

bool GetGraphOptions(ChartDocument* document, GraphOptions& options, Graph& graph) {
    GraphAnswer answer;
    if (Send(document, GraphMsgGetOptions, {}, &answer, graph) != kNoError) return false;
    // Success alone does not prove there are options, since a type without a handler succeeds too.
    // The flag decides, and the caller's options stay untouched without it.
    if (!answer.hasOptions) return false;
    options = std::move(answer.options);
    return true;
}

ResultCode SetGraphOptions(ChartDocument* document, const GraphOptions& options, Graph& graph) {
    return Send(document, GraphMsgSetOptions, GraphArgument{&options}, nullptr, graph);
}

bool RunGraphOptionsDialog(ChartDocument& document, Graph& graph) {
    return AnswerOf(&document, GraphMsgOptionsDialog, {}, graph) != 0;
}

// Works through a local block, so a failure leaves both of the caller's values unchanged.
ResultCode GetGraphDepth(ChartDocument* document, int16_t& horizontal, int16_t& vertical,
                         Graph& graph) {
    DepthBlock block;
    const ResultCode code =
        Send(document, GraphMsgGetBarOffsets, GraphArgument{&block}, nullptr, graph);
    if (code != kNoError) return code;
    horizontal = block.horizontal;
    vertical = block.vertical;
    return kNoError;
}

ResultCode SetGraphDepth(ChartDocument* document, int16_t horizontal, int16_t vertical,
                         Graph& graph) {
    DepthBlock block{horizontal, vertical};
    return Send(document, GraphMsgSetBarOffsets, GraphArgument{&block}, nullptr, graph);
}

ResultCode GetGraphValueLabels(ChartDocument* document, ValueLabelsBlock& block, Graph& graph) {
    return Send(document, GraphMsgGetLabels, GraphArgument{&block}, nullptr, graph);
}

ResultCode SetGraphValueLabels(ChartDocument* document, ValueLabelsBlock& block, Graph& graph) {
    return Send(document, GraphMsgSetLabels, GraphArgument{&block}, nullptr, graph);
}

StoredHandle GetGraphSaveData(const Graph& graph, ByteOrder order) {
    // The message only reads the record; the dispatch takes every graph as one to change.
    Graph& record = const_cast<Graph&>(graph);
    GraphAnswer answer;
    // The byte part is left empty in a request; only the byte order in which the data is wanted
    // matters.
    const SavedTypeBlock request{{}, order};
    if (Send(nullptr, GraphMsgGetSaveData, GraphArgument{&request}, &answer, record) != kNoError) {
        return std::nullopt;
    }
    // No data is reported the same way as a failure, so a caller cannot tell the two apart.
    if (!answer.hasSaveData) return std::nullopt;
    return std::move(answer.saveData);
}

// The answer's value is reread as unsigned bits, so -1 becomes all ones; a failure gives 0.
uint32_t GetGraphAttributeMenus(ChartDocument* document, Graph& graph) {
    GraphAnswer answer;
    const ResultCode code = Send(document, GraphMsgAttributeMenus, {}, &answer, graph);
    if (code != kNoError) return 0;
    return static_cast<uint32_t>(answer.value);
}

bool UndoGraphChange(ChartDocument* document, Graph& graph) {
    return AnswerOf(document, GraphMsgUndo, {}, graph) != 0;
}

}  // namespace kz::chart
