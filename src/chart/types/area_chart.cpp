// The area chart handler.
#include "chart/types/area_chart.h"

#include "chart/dialogs/type_options.h"
#include "chart/graph/axes_2d.h"
#include "chart/graph/data_series.h"
#include "chart/graph/graph_drawing.h"
#include "chart/graph/layout_2d.h"
#include "chart/graph/value_labels.h"
#include "chart/graph/value_scale.h"
#include "chart/types/chart_types.h"
#include "chart/types/flat_type_messages.h"
#include "chart/types/type_drawing.h"

namespace kz::chart {

namespace {

constexpr uint32_t kAreaMenus = 0xFDBFFFFF;

// For code that writes the type's block. DataOf is the reading side, and since its result may be
// null each of its callers has a fallback: upright, no stacking, or the request's own defaults.
AreaChartData& TakeData(Graph& graph) {
    return TakeTypeData<AreaChartData>(graph);
}
const AreaChartData* DataOf(const Graph& graph) {
    return TypeDataAs<AreaChartData>(graph);
}

GraphOrientation OrientationOf(const Graph& graph) {
    const AreaChartData* data = DataOf(graph);
    return data != nullptr && data->horizontal != 0 ? GraphOrientation::Transposed
                                                    : GraphOrientation::Upright;
}

// After these the frame may no longer fit the object's bounds.
constexpr GraphMessage kAreaCheckedAfter[] = {GraphMsgSetOptions, GraphMsgBoundsChanged,
                                              GraphMsgDataChanged, GraphMsgLayout,
                                              GraphMsgSetBarOffsets};
const FlatTypeLayout kAreaLayout{LayoutAreaChart, OrientationOf, kAreaCheckedAfter};

// The cast holds only while AreaStacking and StackingMode number their modes alike, with Layers in
// the place of None. A graph without type data counts as unstacked.
StackingMode StackingOf(const Graph& graph) {
    const AreaChartData* data = DataOf(graph);
    return data != nullptr ? static_cast<StackingMode>(data->stacking) : StackingMode::None;
}

// Gathers what the geometry needs from the graph as it stands now. The depth offsets are read as
// they are at the call: inside a LayerDepth they are the multiplied ones, so series outlines have
// to be asked for outside it.
AreaRequest RequestFor(const Graph& graph) {
    AreaRequest request;
    request.plot = graph.plotRect;
    request.axisPosition = graph.axes[kCategoryAxis].position;
    // A negative count would turn into a huge size_t, so it is held at 0 first; an outline of 0
    // categories comes back empty.
    request.categoryCount = static_cast<size_t>(std::max(CategoryCount(graph), 0));
    request.valueAxis = {graph.axisMin, graph.valueScale, graph.axes[kValueAxis].reversed != 0};
    request.categoriesReversed = graph.axes[kCategoryAxis].reversed != 0;
    request.logarithmic = graph.valueKind == static_cast<uint8_t>(ValueKind::Logarithmic);
    if (const AreaChartData* data = DataOf(graph)) {
        request.transposed = data->horizontal != 0;
        request.stacking = data->stacking;
    }
    request.depthH = graph.depthH;
    request.depthV = graph.depthV;
    return request;
}

// While it lives, a graph of several layers has depth offsets as many times larger, so that
// its walls and axes take the depth of every layer.
class LayerDepth {
public:
    // The offsets are saved before the early return, so the destructor can put them back whether
    // or not they were changed. With 3 layered series and depthH 4 the graph holds 12 meanwhile; 3
    // stacked series keep 4.
    explicit LayerDepth(Graph& graph)
        : graph_(graph), depthH_(graph.depthH), depthV_(graph.depthV) {
        const PlotValues values = GraphPlotValues(graph);
        if (!AreaIsMultiLayer(RequestFor(graph), values)) return;
        const int layers = static_cast<int>(values.size());
        graph.depthH = static_cast<int16_t>(depthH_ * layers);
        graph.depthV = static_cast<int16_t>(depthV_ * layers);
    }
    ~LayerDepth() {
        graph_.depthH = depthH_;
        graph_.depthV = depthV_;
    }
    LayerDepth(const LayerDepth&) = delete;
    LayerDepth& operator=(const LayerDepth&) = delete;

private:
    Graph& graph_;
    int16_t depthH_;
    int16_t depthV_;
};

ResultCode InitAreaChartDefaults(ChartDocument* document, Graph& graph) {
    // Checked before anything is written, so a refused graph stays as it was. GraphMsgAcceptType
    // applies the same limit.
    if (CategoryCount(graph) < kFewestAreaCategories) return kNotEnoughData;
    AreaChartData& data = TakeData(graph);
    const int series = SeriesCount(graph);
    SetFillListCount(document, FillDefaults::Document, series, graph.seriesFills);
    SetPenListCount(series, graph.seriesPens);
    UpdateLegendTexts(graph);
    SetLegendSwatches(graph);
    graph.version = 2;
    data.stacking = AreaStacking::Layers;
    data.horizontal = 0;
    graph.categoriesOnTicks = 1;
    ComputeDataRange(StackingMode::None, graph);
    return kNoError;
}

// A stored byte above Percent falls back to Layers, which keeps the loaded stacking within the
// modes the code handles.
AreaStacking StackingFromByte(uint8_t stored) {
    return stored <= static_cast<uint8_t>(AreaStacking::Percent) ? static_cast<AreaStacking>(stored)
                                                                 : AreaStacking::Layers;
}

// Without a saved block the graph gets the defaults. With one, only the two settings and the
// version are set here; fills, pens, legend and data range stay as the graph already has them.
ResultCode InitAreaChart(ChartDocument* document, const GraphArgument& argument, Graph& graph) {
    const SavedTypeBlock* saved = ArgumentAs<const SavedTypeBlock*>(argument);
    if (saved == nullptr || saved->bytes.empty()) return InitAreaChartDefaults(document, graph);
    // The block's two bytes and no more, whatever length it was stored with.
    AreaChartData& data = TakeData(graph);
    data.horizontal = saved->bytes[0];
    // A block of a single byte is accepted, with the missing stacking read as 0. The horizontal
    // byte is kept unchanged, any nonzero value meaning transposed.
    data.stacking = StackingFromByte(saved->bytes.size() > 1 ? saved->bytes[1] : 0);
    graph.version = 2;
    return kNoError;
}

// ---- Drawing ----

enum class AreaPass : uint8_t { Draw, Mark };

// Runs from the baseline's start through the points to its end and back, so 4 categories give 7
// points. Repeating the first point lets a stroke draw the edge along the baseline too.
std::vector<Point> AreaPolygon(const AreaOutline& outline) {
    std::vector<Point> polygon{outline.baselineStart};
    polygon.insert(polygon.end(), outline.points.begin(), outline.points.end());
    polygon.push_back(outline.baselineEnd);
    polygon.push_back(outline.baselineStart);
    return polygon;
}

// The faces that join the outline to its copy one depth offset further forward.
std::vector<std::array<Point, 4>> DepthFaces(const AreaOutline& outline, const AreaRequest& request,
                                             bool withSides) {
    const Point forward{-request.depthV, -request.depthH};
    const auto face = [forward](Point a, Point b) {
        return std::array<Point, 4>{a, b, b + forward, a + forward};
    };
    std::vector<std::array<Point, 4>> faces;
    for (size_t index = 1; index < outline.points.size(); ++index) {
        faces.push_back(face(outline.points[index - 1], outline.points[index]));
    }
    if (!withSides || outline.points.empty()) return faces;
    const bool transposed = request.transposed;
    // Of the two ends, the one on the side where the shifted copy lies gets a face. Upright with
    // depthH 6 the copy lies 6 to the left, so the start, at the left, is joined; with the
    // categories reversed the start is at the right and the choice flips. The baseline follows the
    // same rule on the other axis.
    bool endAtStart = transposed ? request.depthV < 0 : request.depthH > 0;
    bool alongBaseline = transposed ? request.depthH > 0 : request.depthV < 0;
    if (request.categoriesReversed) endAtStart = !endAtStart;
    if (request.valueAxis.reversed) alongBaseline = !alongBaseline;
    if (endAtStart) {
        faces.push_back(face(outline.points.front(), outline.baselineStart));
    } else {
        faces.push_back(face(outline.points.back(), outline.baselineEnd));
    }
    if (alongBaseline) faces.push_back(face(outline.baselineEnd, outline.baselineStart));
    return faces;
}

void DrawFaces(ChartDocument& document, const std::vector<std::array<Point, 4>>& faces,
               const ChartPaint* paint, const ChartPen* pen) {
    for (const auto& face : faces) {
        if (paint != nullptr) FillOutline(document, face, *paint);
        if (pen != nullptr) {
            const Point closed[] = {face[0], face[1], face[2], face[3], face[0]};
            StrokeOutline(document, closed, *pen);
        }
    }
}

// Draw paints the area and its depth faces; Mark puts selection marks on the same outline, so they
// sit on the corners that were drawn. Call it outside a LayerDepth, since the outline multiplies
// the depth offsets by the layer itself.
void DrawAreaSeries(ChartDocument& document, AreaPass pass, size_t series, Graph& graph) {
    const AreaRequest request = RequestFor(graph);
    const PlotValues values = GraphPlotValues(graph);
    const AreaOutline outline = AreaSeriesOutline(request, values, series);
    if (outline.points.empty()) return;
    const bool multiLayer = AreaIsMultiLayer(request, values);
    if (pass == AreaPass::Mark) {
        for (const Point point : outline.points) PaintMark(point.h, point.v);
        if (series + 1 == values.size() || !multiLayer) {
            PaintMark(outline.baselineStart.h, outline.baselineStart.v);
            PaintMark(outline.baselineEnd.h, outline.baselineEnd.v);
        }
        return;
    }
    const ChartPaint* paint = ListEntry(graph.seriesFills, series);
    const ChartPen* pen = ListEntry(graph.seriesPens, series);
    // A paint of kind None is turned into a null pointer, so the steps below need to test only the
    // pointers.
    if (paint != nullptr && paint->paintKind == PaintKind::None) paint = nullptr;
    if (pen != nullptr && pen->paint.paintKind == PaintKind::None) pen = nullptr;
    const std::vector<Point> polygon = AreaPolygon(outline);
    const bool deep = graph.depthH != 0 || graph.depthV != 0;
    const ChartPaint* next = ListEntry(graph.seriesFills, series + 1);
    const bool showsDepth = multiLayer || series + 1 == values.size() ||
                            (next != nullptr && next->paintKind == PaintKind::None);
    if (deep && (paint != nullptr || pen != nullptr) && showsDepth) {
        DrawFaces(document, DepthFaces(outline, request, false), paint, pen);
    }
    if (paint != nullptr) FillOutline(document, polygon, *paint);
    if (pen != nullptr) StrokeOutline(document, polygon, *pen);
    if (deep) DrawFaces(document, DepthFaces(outline, request, true), paint, pen);
}

// The series in drawing order: front to back as they lie, the stacked bands from the top down.
std::vector<size_t> DrawingOrder(const Graph& graph) {
    const size_t count = graph.seriesList.size();
    std::vector<size_t> order(count);
    // Stacked outlines all start from the baseline, so the lower bands have to be painted over the
    // higher ones: 3 stacked series are drawn in the order 2, 1, 0.
    const bool stacked = StackingOf(graph) != StackingMode::None;
    for (size_t index = 0; index < count; ++index)
        order[index] = stacked ? count - 1 - index : index;
    return order;
}

void DrawAreaChart(ChartDocument& document, Graph& graph) {
    GraphDrawingScope scope(document);
    {
        // The multiplied offsets last for the axes and the plot clip, which must span the layers.
        // They are back to one layer's before the series are drawn, because AreaSeriesOutline
        // multiplies by the layer itself: of 3 layered series with depthH 4, the third moves by
        // 12, and would move by 36 inside this block.
        LayerDepth depth(graph);
        ClipToRect(graph.frame, scope.SavedClip());
        DrawAxes(document, OrientationOf(graph), graph);
        ClipToPlotArea(scope.SavedClip(), graph);
    }
    for (const size_t series : DrawingOrder(graph)) {
        DrawAreaSeries(document, AreaPass::Draw, series, graph);
    }
    // The legend may lie outside the plot area, so the clip is widened to the whole frame before
    // it is drawn.
    ClipToRect(graph.frame, scope.SavedClip());
    if (graph.legend.visible == 1) DrawLegend(document, DrawPass::Draw, graph);
}

// The series (from 1) whose area holds the point, the one drawn last first; 0 for none.
int AreaSeriesAt(Point point, const Graph& graph) {
    // Searched in reverse of the drawing order. With stacked values of one sign the lower area
    // lies inside the polygons of the higher ones, so a point in the lowest band is held by all of
    // them and series 0 has to be asked first.
    std::vector<size_t> order = DrawingOrder(graph);
    const AreaRequest request = RequestFor(graph);
    const PlotValues values = GraphPlotValues(graph);
    for (auto at = order.rbegin(); at != order.rend(); ++at) {
        if (OutlineHolds(AreaPolygon(AreaSeriesOutline(request, values, *at)), point)) {
            return static_cast<int>(*at) + 1;
        }
    }
    return 0;
}

// A series wins at once. A hit on the grid or the plot area is only remembered, and the legend and
// axes are asked before it is returned, so they win where they overlap the plot. The result is 0
// when nothing was hit.
int32_t HitTestAreaChart(ChartDocument& document, Point point, Graph& graph) {
    int32_t inside = 0;
    const int layers = StackingOf(graph) != StackingMode::None ? 1 : SeriesCount(graph);
    // The offset of the last layer: a plot 200 wide with 3 layers and depthH 5 has it at 15 to
    // 215, and the union covers 0 to 215.
    const Rect deepest = graph.plotRect.Moved(layers * graph.depthH, layers * graph.depthV);
    if (graph.plotRect.Union(deepest).Contains(point)) {
        if (const int series = AreaSeriesAt(point, graph); series != 0) {
            return MakePartCode(GraphPartKind::Series, series);
        }
        GraphPartKind grid = GraphPartKind::None;
        int axis = 0;
        inside = HitGrid(document, OrientationOf(graph), grid, axis, point, graph)
                     ? MakePartCode(grid, axis)
                     : MakePartCode(GraphPartKind::PlotArea, 0);
    }
    if (const int32_t part = HitLegendAndAxes(point, graph); part != 0) return part;
    return inside;
}

void DrawAreaSelection(ChartDocument& document, Graph& graph) {
    const GraphPartKind kind = PartKindOf(graph.selectedPart);
    const int series = PartIndexOf(graph.selectedPart);
    if (kind == GraphPartKind::Series) {
        // Part indexes count from 1. One outside the list draws nothing; without the test, 0 less
        // 1 would become a huge size_t.
        if (series >= 1 && series <= SeriesCount(graph)) {
            DrawAreaSeries(document, AreaPass::Mark, static_cast<size_t>(series - 1), graph);
        }
        return;
    }
    if (kind == GraphPartKind::ValueLabels) return;
    DrawPartMarks2D(document, OrientationOf(graph), graph);
}

// After new options: the value axis for the stacking, and the graph laid out again.
void RescaleArea(ChartDocument* document, Graph& graph) {
    graph.dirty = 1;
    // The range depends on the stacking: values 30 and 50 reach 50 in layers, 80 as plain bands
    // and 100 as percentages. It is computed before the relayout so that the layout works with the
    // new scale.
    ComputeDataRange(StackingOf(graph), graph);
    RelayoutFlat(document, kAreaLayout, graph);
}

void SetAreaOptions(ChartDocument* document, const GraphOptions& options, Graph& graph) {
    AreaChartData& data = TakeData(graph);
    enum Option : size_t { kHorizontalOption, kStackingOption };
    // A negative or missing entry leaves its setting alone, so {1, -1} changes the orientation and
    // keeps the stacking. The entries stand in the order in which GraphMsgGetOptions answers them.
    if (options.size() > kHorizontalOption && options[kHorizontalOption] >= 0)
        data.horizontal = options[kHorizontalOption] != 0 ? 1 : 0;
    if (options.size() > kStackingOption && options[kStackingOption] >= 0 &&
        options[kStackingOption] <= kLastAreaStacking) {
        data.stacking = static_cast<AreaStacking>(options[kStackingOption]);
    }
    RescaleArea(document, graph);
}

// The type's two settings: asked, set, chosen in the dialog, and saved with the graph.
std::optional<ResultCode> AnswerAreaOptionMessage(ChartDocument* document, GraphMessage message,
                                                  const GraphArgument& argument,
                                                  GraphAnswer* answer, Graph& graph,
                                                  bool& laidOut) {
    switch (message) {
        case GraphMsgGetOptions: {
            const AreaChartData& data = TakeData(graph);
            AnswerOptions(answer, {data.horizontal, static_cast<int16_t>(data.stacking)});
            return kNoError;
        }
        case GraphMsgSetOptions:
            if (const GraphOptions* options = ArgumentAs<const GraphOptions*>(argument)) {
                SetAreaOptions(document, *options, graph);
            }
            return kNoError;
        case GraphMsgOptionsDialog:
            // When the dialog returns false nothing is rescaled and the answer stays untouched.
            // Otherwise RescaleArea has already laid the graph out, which laidOut passes on to the
            // caller.
            if (RunAreaOptionsDialog(graph)) {
                RescaleArea(document, graph);
                laidOut = true;
                Answer(answer, 1);
            }
            return kNoError;
        case GraphMsgGetSaveData: {
            const AreaChartData& data = TakeData(graph);
            // The order has to match the bytes InitAreaChart reads back: horizontal first, then
            // stacking.
            AnswerSaveData(answer, {data.horizontal, static_cast<uint8_t>(data.stacking)});
            return kNoError;
        }
        default: return std::nullopt;
    }
}

void MeasureArea(Graph& graph) {
    ComputeDataRange(StackingOf(graph), graph);
}

// Answers the messages common to chart types and passes the rest to AnswerAreaOptionMessage, whose
// empty optional says that neither knew the message. Without a document, drawing and hit testing
// are skipped and still give kNoError.
std::optional<ResultCode> AnswerAreaMessage(ChartDocument* document, GraphMessage message,
                                            const GraphArgument& argument, GraphAnswer* answer,
                                            Graph& graph, bool& laidOut) {
    switch (message) {
        case GraphMsgDispose: return kNoError;
        case GraphMsgAcceptType:
            return CategoryCount(graph) < kFewestAreaCategories ? kNotEnoughData : kNoError;
        case GraphMsgDuplicate: CopyTypeDataFrom<AreaChartData>(argument, graph); return kNoError;
        case GraphMsgDraw:
            if (document != nullptr) DrawAreaChart(*document, graph);
            return kNoError;
        case GraphMsgDrawSelection:
            if (document != nullptr) DrawAreaSelection(*document, graph);
            return kNoError;
        case GraphMsgBoundsChanged: return kNoError;
        case GraphMsgSetData:
        case GraphMsgDataChanged:
            return ChangeFlatData(document, message, argument, kFewestAreaCategories, kAreaLayout,
                                  MeasureArea, graph, laidOut);
        case GraphMsgLayout: AreaFrame(document, graph); return kNoError;
        case GraphMsgIsTransposed: Answer(answer, TakeData(graph).horizontal); return kNoError;
        case GraphMsgHitPart:
            if (document != nullptr) {
                Answer(answer, HitTestAreaChart(*document, ArgumentAs<Point>(argument), graph));
            }
            return kNoError;
        case GraphMsgAttributeMenus:
            Answer(answer, static_cast<int32_t>(AttributeMenus2D(graph) & kAreaMenus));
            return kNoError;
        case GraphMsgGetBarOffsets:
            if (DepthBlock* block = ArgumentAs<DepthBlock*>(argument))
                GetGraphDepth2D(*block, graph);
            return kNoError;
        case GraphMsgSetBarOffsets:
            if (const DepthBlock* block = ArgumentAs<DepthBlock*>(argument)) {
                SetGraphDepth2D(*block, graph);
            }
            RelayoutFlat(document, kAreaLayout, graph);
            return kNoError;
        case GraphMsgGetLabels:
        case GraphMsgSetLabels:
        case GraphMsgGetTip:
        case GraphMsgGetTipSettings:
        case GraphMsgSetTipSettings: return kGraphNotHandled;
        default:
            return AnswerAreaOptionMessage(document, message, argument, answer, graph, laidOut);
    }
}

}  // namespace

void LayoutAreaChart(ChartDocument* document, int width, int height, Graph& graph) {
    graph.plotRect = {0, 0, height, width};
    {
        // This scope must end before AreaFrame opens its own: nested, 3 layers with depthH 4 would
        // go from 12 to 36. Without a document the axes are not laid out and the plot stays the
        // full width by height.
        LayerDepth depth(graph);
        if (document != nullptr) LayoutAxes(*document, OrientationOf(graph), graph);
    }
    AreaFrame(document, graph);
}

void AreaFrame(ChartDocument* document, Graph& graph) {
    // Has to live through the FlatFrame call, so that the frame is measured with the depth of
    // every layer.
    LayerDepth depth(graph);
    graph.frame = FlatFrame(document, kBoundsAll, {}, graph);
    // Without a document nothing was measured: the layout stays due.
    graph.dirty = document != nullptr ? 0 : 1;
}

ResultCode AreaChartHandler(ChartDocument* document, GraphMessage message,
                            const GraphArgument& argument, GraphAnswer* answer, Graph& graph) {
    if (message == GraphMsgInit) return InitAreaChart(document, argument, graph);
    return HandleFlatMessage(document, message, argument, answer, graph, kAreaLayout,
                             AnswerAreaMessage);
}

}  // namespace kz::chart
