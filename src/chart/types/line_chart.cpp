// The line and point chart handler.
#include "chart/types/line_chart.h"

#include "chart/dialogs/type_options.h"
#include "chart/graph/axes_2d.h"
#include "chart/graph/data_series.h"
#include "chart/graph/graph_drawing.h"
#include "chart/graph/layout_2d.h"
#include "chart/graph/new_graph.h"
#include "chart/graph/value_labels.h"
#include "chart/graph/value_scale.h"
#include "chart/types/chart_types.h"
#include "chart/types/flat_type_messages.h"
#include "chart/types/line_geometry.h"
#include "chart/types/type_drawing.h"
#include "platform/byte_io.h"

namespace kz::chart {

namespace {

// Where the block keeps its bytes.
constexpr size_t kHorizontalAt = 4;
// These offsets are part of the saved format: LineBlock writes them and ImportLineBlock reads
// them, so moving one would misread graphs already stored.
constexpr size_t kStackedAt = 5;
constexpr size_t kMarkersAt = 6;
// A first series of more than this many values turns the category labels a quarter.
constexpr int32_t kMostUpright = 10;
// Stored as the category labels' orientation when the first series is long.
constexpr uint8_t kTurnedLabels = 3;
// Limits the size of each depth offset in either direction; SetLineDepth ignores a larger one
// instead of clamping it.
constexpr int16_t kMostDepth = 100;
// The menus a point chart does without: depth and line width.
constexpr uint32_t kPointChartMenus = 0xFDDFFFFF;
// Value labels of a vertical graph reach this far to each side, so that a label centres on its
// point instead of being cut.
constexpr int kLabelReach = 10000;

// Both chart types share this handler and its data; this test is where they part. A point chart
// has no connecting lines and no depth, and it draws markers whatever showMarkers says.
bool IsPointChart(const Graph& graph) {
    return graph.Type() == ChartType::Points;
}

// The graph's line data, made when it holds none (a new graph or another type's data).
LineChartData& TakeData(Graph& graph) {
    return TakeTypeData<LineChartData>(graph);
}
// Unlike TakeData this makes nothing and may return null, so readers with a const graph must test
// the result.
const LineChartData* DataOf(const Graph& graph) {
    return TypeDataAs<LineChartData>(graph);
}

// Any nonzero byte counts as horizontal, and a graph that holds no line data yet stands upright.
GraphOrientation OrientationOf(const Graph& graph) {
    const LineChartData* data = DataOf(graph);
    return data != nullptr && data->horizontal != 0 ? GraphOrientation::Transposed
                                                    : GraphOrientation::Upright;
}

// After these the frame may no longer fit the object's bounds.
constexpr GraphMessage kLineCheckedAfter[] = {GraphMsgSetOptions,    GraphMsgBoundsChanged,
                                              GraphMsgDataChanged,   GraphMsgLayout,
                                              GraphMsgSetBarOffsets, GraphMsgSetLabels};
// No check function is given, so HandleFlatMessage falls back to RelayoutCheckFlat.
// GraphMsgSetOptions and GraphMsgSetBarOffsets need their place in the list above because their
// handlers lay out without setting laidOut.
const FlatTypeLayout kLineLayout{LayoutLineChart, OrientationOf, kLineCheckedAfter};

// Decides for drawing and for hit testing alike, so an undrawn marker cannot be hit. A line chart
// shows markers only when it is flat and the flag is exactly 1; with depth the ribbons take their
// place.
bool DrawsMarkers(const Graph& graph) {
    const LineChartData* data = DataOf(graph);
    if (data == nullptr) return false;
    if (IsPointChart(graph)) return true;
    return graph.depthH == 0 && graph.depthV == 0 && data->showMarkers == 1;
}

// Only the value 1 stacks. An imported block may hold any byte here, and 2, for example, is
// treated as unstacked, the same test PointRequestFor makes.
StackingMode StackingOf(const LineChartData& data) {
    return data.stacked == 1 ? StackingMode::Stacked : StackingMode::None;
}

// ---- Defaults and the stored block ----

void CopyFillsIntoLines(Graph& graph) {
    // The two lists may differ in length; the shorter one bounds the copy, so neither is read past
    // its end.
    const size_t count = std::min(graph.seriesFills.size(), graph.seriesPens.size());
    for (size_t index = 0; index < count; ++index) {
        graph.seriesPens[index].paint = graph.seriesFills[index];
    }
}

// Sizes each per-series list to the series count before anything reads it, then resets the type's
// own settings and finds the value range. It lays nothing out; the point list stays empty until
// LayoutLineChart runs.
ResultCode InitLineChartDefaults(ChartDocument* document, Graph& graph) {
    LineChartData& data = TakeData(graph);
    data.pointRects.clear();
    const int series = SeriesCount(graph);
    SetFillListCount(document, FillDefaults::Document, series, graph.seriesFills);
    SetPenListCount(series, graph.seriesPens);
    SetFillListCount(document, FillDefaults::Empty, series, graph.labelFills);
    SetTextAttrListCount(series, graph.labelStyles);
    UpdateLegendTexts(graph);
    SetLegendSwatches(graph);
    // Must follow the calls that size the fill and pen lists, since it pairs their entries. Each
    // line then starts in the paint of its series' fill, which also colours its markers.
    CopyFillsIntoLines(graph);
    FitTipsToSeriesCount(series, graph);
    graph.version = 2;
    if (IsPointChart(graph)) graph.depthH = graph.depthV = 0;
    data.stacked = 0;
    data.horizontal = 0;
    data.showMarkers = 1;
    graph.categoriesOnTicks = 0;
    ComputeDataRange(StackingMode::None, graph);
    // With 10 values the labels keep their orientation; with 11 they are turned. Only the first
    // series is looked at, and an empty list is tested first because front() needs an element.
    if (!graph.seriesList.empty() && graph.seriesList.front().values.count > kMostUpright) {
        graph.axisLabels[kCategoryAxis].orientation = kTurnedLabels;
    }
    return kNoError;
}

// Only the bytes the block has are taken: a short block leaves the rest at 0.
void ImportLineBlock(ByteSpan stored, Graph& graph) {
    // The data is reset first, so no setting or point square of an earlier state survives. A block
    // of 6 bytes yields horizontal and stacked but leaves showMarkers at 0, unlike a new graph,
    // which starts with markers on.
    LineChartData& data = TakeData(graph);
    data = LineChartData{};
    const auto byteAt = [stored](size_t offset) -> uint8_t {
        return offset < stored.size() ? stored[offset] : 0;
    };
    data.horizontal = byteAt(kHorizontalAt);
    data.stacked = byteAt(kStackedAt);
    data.showMarkers = byteAt(kMarkersAt);
    graph.version = 2;
}

// Every setting is a single byte, so the block reads the same in either byte order. The bytes that
// hold no setting are written as 0.
ByteVector LineBlock(const LineChartData& data) {
    ByteVector block(kLineBlockSize, 0);
    block[kHorizontalAt] = data.horizontal;
    block[kStackedAt] = data.stacked;
    block[kMarkersAt] = data.showMarkers;
    return block;
}

// A missing or empty block means a new graph and takes the defaults; otherwise only the type's own
// settings come from the block, and the fills, pens and labels already in the graph stay as they
// are.
ResultCode InitLineChart(ChartDocument* document, const GraphArgument& argument, Graph& graph) {
    const SavedTypeBlock* saved = ArgumentAs<const SavedTypeBlock*>(argument);
    if (saved == nullptr || saved->bytes.empty()) return InitLineChartDefaults(document, graph);
    ImportLineBlock(saved->bytes, graph);
    return kNoError;
}

// ---- Layout ----

LinePointRequest PointRequestFor(const Graph& graph, const LineChartData& data) {
    // Gathers what the point geometry needs from the graph at this moment, so the plot rectangle
    // and the value scale must be settled before the call.
    LinePointRequest request;
    request.plot = graph.plotRect;
    // A negative count becomes 0 before the conversion; as a size_t it would turn into a huge
    // number of categories.
    request.categoryCount = static_cast<size_t>(std::max(CategoryCount(graph), 0));
    request.valueAxis = {graph.axisMin, graph.valueScale, graph.axes[kValueAxis].reversed != 0};
    request.categoriesReversed = graph.axes[kCategoryAxis].reversed != 0;
    request.logarithmic = graph.valueKind == static_cast<uint8_t>(ValueKind::Logarithmic);
    request.stacked = data.stacked == 1;
    request.orientation =
        data.horizontal != 0 ? LineOrientation::CategoriesUp : LineOrientation::CategoriesAcross;
    return request;
}

// One walk over the labels serves four purposes, so drawing, selection marks, hit testing and the
// frame agree on where each label lies.
enum class LabelPass : uint8_t { Draw, Mark, Hit, Unite };
struct LabelResult {
    int series = 0;  // the series whose label holds the point (Hit)
    Rect united;     // Unite
};
// Declared ahead because LayoutLineChart needs the labels' extent, while the definition stands
// with the drawing code below.
LabelResult LineValueLabels(ChartDocument& document, LabelPass pass, Point point, Graph& graph);

}  // namespace

// Works in a fixed order: plot rectangle, axes, point squares, labels, frame. Each step reads what
// the earlier ones left in the graph. Drawing and hit testing later use the stored squares and do
// not compute them again.
void LayoutLineChart(ChartDocument* document, int width, int height, Graph& graph) {
    LineChartData& data = TakeData(graph);
    data.pointRects.clear();
    // The sides go top, left, bottom, right, so a layout puts the plot's corner back at 0, 0 with
    // the requested size.
    graph.plotRect = {0, 0, height, width};
    const GraphOrientation orientation = OrientationOf(graph);
    if (document != nullptr) LayoutAxes(*document, orientation, graph);
    // One square for each category and series, category by category: with S series, the entry for
    // series s of category c, both from 0, is c x S + s. The code below relies on this order.
    data.pointRects = BuildLinePoints(PointRequestFor(graph, data), GraphPlotValues(graph));
    Rect labels;
    if (document != nullptr && graph.labelPlacement != 0) {
        // Has to follow the point squares, because the labels are placed by walking them. Without
        // labels the rectangle stays empty.
        labels = LineValueLabels(*document, LabelPass::Unite, {}, graph).united;
    }
    graph.frame = FlatFrame(document, kBoundsAll, labels, graph);
    // Without a document nothing was measured: the layout stays due.
    graph.dirty = document != nullptr ? 0 : 1;
}

namespace {

// ---- Drawing ----

int SeriesOfGraph(const Graph& graph) {
    // Never negative, so callers need only test for 0 before dividing by it or using it as a
    // stride.
    return std::max(SeriesCount(graph), 0);
}

std::vector<Point> SeriesPoints(const LineChartData& data, int series, int seriesCount) {
    std::vector<Point> points;
    // Steps through the category-major list one category at a time: with 3 series, series 1 (from
    // 0) takes entries 1, 4, 7 and so on. The series count must be above 0, or the step would be 0
    // and the loop would not end.
    for (size_t at = static_cast<size_t>(series); at < data.pointRects.size();
         at += static_cast<size_t>(seriesCount)) {
        points.push_back(LinePointCentre(data.pointRects[at]));
    }
    return points;
}

std::array<Point, 4> Ribbon(Point from, Point to, const Graph& graph) {
    // Point takes its vertical part first. With depthH 10 and depthV -5, a segment from h 0, v 50
    // to h 40, v 30 gets its far edge from h 50, v 25 back to h 10, v 45. The corners run round
    // the ribbon, so they form an outline without crossing.
    const Point depth{graph.depthV, graph.depthH};
    return {from, to, to + depth, from + depth};
}

void DrawSeriesLine(ChartDocument& document, const std::vector<Point>& points, int series,
                    const Graph& graph) {
    const ChartPen* pen = ListEntry(graph.seriesPens, series);
    const ChartPaint* paint = ListEntry(graph.seriesFills, series);
    // A series without a pen draws nothing, not even its ribbon fill, while a missing fill only
    // leaves the ribbon unfilled.
    if (pen == nullptr) return;
    if (graph.depthH == 0 && graph.depthV == 0) {
        StrokeOutline(document, points, *pen);
        return;
    }
    // A ribbon spans two neighbouring points, so the loop starts at the second one and a series
    // with a single point draws nothing here.
    for (size_t index = 1; index < points.size(); ++index) {
        const auto ribbon = Ribbon(points[index - 1], points[index], graph);
        if (paint != nullptr) FillOutline(document, ribbon, *paint);
        // The first corner is repeated at the end so that the stroke also covers the fourth side.
        const Point closed[] = {ribbon[0], ribbon[1], ribbon[2], ribbon[3], ribbon[0]};
        StrokeOutline(document, closed, *pen);
    }
}

// Which series' line passes through the point, from the last series down; 0 for none.
int LineUnder(Point point, const Graph& graph) {
    const LineChartData* data = DataOf(graph);
    const int series = SeriesOfGraph(graph);
    if (data == nullptr || series == 0) return 0;
    // Series are drawn first to last, so the last lies on top; searching backwards finds the line
    // the user sees where several cross.
    for (int index = series - 1; index >= 0; --index) {
        const std::vector<Point> points = SeriesPoints(*data, index, series);
        if (graph.depthH == 0 && graph.depthV == 0) {
            if (PathNear(points, point)) return index + 1;
            continue;
        }
        // With depth the whole ribbon counts, built by the same Ribbon call as in drawing, so hits
        // follow the drawn shape.
        for (size_t at = 1; at < points.size(); ++at) {
            if (OutlineHolds(Ribbon(points[at - 1], points[at], graph), point)) return index + 1;
        }
    }
    return 0;
}

void DrawLineMarkers(ChartDocument& document, const Graph& graph) {
    const LineChartData* data = DataOf(graph);
    const int series = SeriesOfGraph(graph);
    if (data == nullptr || series == 0) return;
    // Every marker gets this same frame; only its fill comes from the series.
    const ChartPen frame = DefaultSeriesPen();
    for (size_t at = 0; at < data->pointRects.size(); ++at) {
        const int index = static_cast<int>(at % static_cast<size_t>(series));
        if (const ChartPaint* paint = ListEntry(graph.seriesFills, index)) {
            ChartFillRect(document, data->pointRects[at], *paint);
        }
        ChartFrameRect(document, data->pointRects[at], frame);
    }
}

// The point (category, series, both from 1) whose marker holds the point; none when markers are
// not drawn.
struct PointHit {
    int category = 0;
    int series = 0;
    Rect rect;
};
// Also serves the tips, so a line chart with depth, or with its markers off, finds no element to
// describe. If several markers hold the point, the first in list order is returned.
PointHit FindLinePointAt(Point point, const Graph& graph) {
    const LineChartData* data = DataOf(graph);
    const int series = SeriesOfGraph(graph);
    if (data == nullptr || series == 0 || !DrawsMarkers(graph)) return {};
    for (size_t at = 0; at < data->pointRects.size(); ++at) {
        if (!data->pointRects[at].Contains(point)) continue;
        const int index = static_cast<int>(at);
        // Turns the list position back into numbers from 1: entry 7 of a graph with 3 series is
        // category 7 / 3 + 1 = 3 and series 7 % 3 + 1 = 2.
        return {index / series + 1, index % series + 1, data->pointRects[at]};
    }
    return {};
}

// Places one label for each point square and then, depending on the pass, draws it, marks it,
// tests it or adds it to the union. It needs the squares of a finished layout; with an empty list
// it returns an empty result.
LabelResult LineValueLabels(ChartDocument& document, LabelPass pass, Point point, Graph& graph) {
    LabelResult result;
    const LineChartData* data = DataOf(graph);
    const int seriesCount = SeriesOfGraph(graph);
    if (data == nullptr || seriesCount == 0 || graph.labelPlacement == label_placement::kNoLabels)
        return result;
    const int selected = PartIndexOf(graph.selectedPart);
    const auto values = GraphPlotValues(graph);
    for (size_t at = 0; at < data->pointRects.size(); ++at) {
        const int series = static_cast<int>(at % static_cast<size_t>(seriesCount));
        const int category = static_cast<int>(at / static_cast<size_t>(seriesCount));
        // The selection names a series from 1, and marking covers all labels of that series, not a
        // single one.
        if (pass == LabelPass::Mark && series + 1 != selected) continue;
        ValueLabelRequest request;
        // On a ribbon the label goes with the point on its far edge.
        request.pointRect = data->pointRects[at].Moved(graph.depthH, graph.depthV);
        // The square is widened equally on both sides, which keeps its centre: one from 40 to 46
        // becomes -9960 to 10046, still centred on 43. A horizontal graph keeps the real square.
        if (data->horizontal == 0) request.pointRect = request.pointRect.Inset(-kLabelReach, 0);
        const double value =
            PlotValueAt(values, static_cast<size_t>(series), static_cast<size_t>(category));
        // Zero counts as positive, so its label is placed like those of the values above it.
        request.direction = value < 0 ? BarDirection::Negative : BarDirection::Positive;
        request.layout = data->horizontal != 0 ? BarLayout::Horizontal : BarLayout::Upright;
        // In the other passes the label is only placed, which lets a layout or a hit test run
        // without painting.
        request.draw = pass == LabelPass::Draw;
        request.background = ListEntry(graph.labelFills, series);
        // The style is set before placing in every pass, because the text's size depends on it and
        // a label must measure the same as it draws.
        if (const TextAttr* style = ListEntry(graph.labelStyles, series)) ChartSetTextStyle(*style);
        const Rect placed = PlaceValueLabel(
            document, ValueLabelText(series + 1, category + 1, graph), request, graph);
        if (pass == LabelPass::Mark) PaintRectMarks(placed);
        // Stops at the first label that holds the point, so `united` covers only part of the
        // labels in this pass and must not be used.
        if (pass == LabelPass::Hit && placed.Contains(point)) {
            result.series = series + 1;
            return result;
        }
        result.united = result.united.Union(placed);
    }
    return result;
}

// Paints from back to front: axes, lines, markers, value labels, legend. HitTestLineChart searches
// in an order that depends on this one, so the two should change together.
void DrawLineChart(ChartDocument& document, Graph& graph) {
    GraphDrawingScope scope(document);
    ClipToRect(graph.frame, scope.SavedClip());
    DrawAxes(document, OrientationOf(graph), graph);
    // Confines the lines and markers to the plot area, so points beyond the axis range cannot
    // spill over the tick labels.
    ClipToPlotArea(scope.SavedClip(), graph);
    if (const LineChartData* data = DataOf(graph); data != nullptr && !data->pointRects.empty()) {
        const int series = SeriesOfGraph(graph);
        if (!IsPointChart(graph)) {
            for (int index = 0; index < series; ++index) {
                DrawSeriesLine(document, SeriesPoints(*data, index, series), index, graph);
            }
        }
        if (DrawsMarkers(graph)) DrawLineMarkers(document, graph);
    }
    // The clip is widened again, since labels and the legend may lie outside the plot area but
    // inside the frame.
    ClipToRect(graph.frame, scope.SavedClip());
    if (graph.labelPlacement != 0) LineValueLabels(document, LabelPass::Draw, {}, graph);
    if (graph.legend.visible == 1) DrawLegend(document, DrawPass::Draw, graph);
}

void DrawLineSelection(ChartDocument& document, Graph& graph) {
    const GraphPartKind kind = PartKindOf(graph.selectedPart);
    const int selected = PartIndexOf(graph.selectedPart);
    const LineChartData* data = DataOf(graph);
    const int series = SeriesOfGraph(graph);
    if (kind == GraphPartKind::Series && data != nullptr && series > 0) {
        // The index is computed from selected - 1, which for 0 wraps to a huge size_t; the test of
        // `selected` in the condition keeps the loop from starting then.
        for (size_t at = static_cast<size_t>(selected - 1);
             selected > 0 && at < data->pointRects.size(); at += static_cast<size_t>(series)) {
            PaintRectMarks(data->pointRects[at]);
        }
        return;
    }
    if (kind == GraphPartKind::ValueLabels) {
        LineValueLabels(document, LabelPass::Mark, {}, graph);
        return;
    }
    // Everything other than a series or its value labels is marked the way other flat graphs mark
    // it.
    DrawPartMarks2D(document, OrientationOf(graph), graph);
}

// ---- Hit testing ----

int32_t HitTestLineChart(ChartDocument& document, Point point, Graph& graph) {
    // The legend and axes come first because they may lie outside the plot rectangle, and the next
    // line answers 0 for any point beyond it.
    if (const int32_t part = HitLegendAndAxes(point, graph); part != 0) return part;
    if (!graph.plotRect.Contains(point)) return 0;
    if (graph.labelPlacement != 0) {
        // Labels are tested before markers and markers before lines, the reverse of the drawing
        // order, so the topmost item wins.
        const int series = LineValueLabels(document, LabelPass::Hit, point, graph).series;
        if (series != 0) return MakePartCode(GraphPartKind::ValueLabels, series);
    }
    if (const PointHit hit = FindLinePointAt(point, graph); hit.series != 0) {
        return MakePartCode(GraphPartKind::Series, hit.series);
    }
    if (!IsPointChart(graph)) {
        if (const int series = LineUnder(point, graph); series != 0) {
            return MakePartCode(GraphPartKind::Series, series);
        }
    }
    GraphPartKind grid = GraphPartKind::None;
    int axis = 0;
    if (HitGrid(document, OrientationOf(graph), grid, axis, point, graph)) {
        return MakePartCode(grid, axis);
    }
    // A point inside the plot that meets nothing else selects the plot area itself, so 0 is left
    // to points outside.
    return MakePartCode(GraphPartKind::PlotArea, 0);
}

// ---- Options, depth and tips ----

// After new options: the value axis for the stacking, and the graph laid out again.
void RescaleLines(ChartDocument* document, Graph& graph) {
    // The layout below clears this again when there is a document; without one the graph stays due
    // for layout.
    graph.dirty = 1;
    // Must come before the layout: stacked values add up within a category, so switching stacking
    // changes the range the axis has to cover.
    ComputeDataRange(StackingOf(TakeData(graph)), graph);
    RelayoutFlat(document, kLineLayout, graph);
}

void SetLineOptions(ChartDocument* document, const GraphOptions& options, Graph& graph) {
    LineChartData& data = TakeData(graph);
    const auto option = [&options](size_t index) -> std::optional<int16_t> {
        // A list shorter than three entries leaves the remaining settings unchanged.
        if (index >= options.size()) return std::nullopt;
        return options[index];
    };
    enum Option : size_t { kHorizontalOption, kStackedOption, kMarkersOption };
    // A negative value means keep the present direction. The list {-1, 1} therefore turns stacking
    // on and leaves both the direction and the markers alone.
    if (const auto horizontal = option(kHorizontalOption); horizontal && *horizontal >= 0) {
        data.horizontal = *horizontal != 0 ? 1 : 0;
    }
    // Values other than 0 and 1 are ignored here, so this path cannot store a stacking byte that
    // StackingOf does not know.
    if (const auto stacked = option(kStackedOption); stacked && (*stacked == 0 || *stacked == 1)) {
        data.stacked = static_cast<uint8_t>(*stacked);
    }
    if (const auto markers = option(kMarkersOption))
        data.showMarkers = static_cast<uint8_t>(*markers);
    RescaleLines(document, graph);
}

ResultCode SetLineDepth(ChartDocument* document, const GraphArgument& argument, Graph& graph) {
    // This answer is final: HandleFlatMessage passes it on without trying the shared messages, and
    // no relayout check follows.
    if (IsPointChart(graph)) return kGraphNotHandled;
    if (const DepthBlock* block = ArgumentAs<DepthBlock*>(argument)) {
        // The two offsets are judged separately. A block with 150 and 20 keeps the old horizontal
        // depth and takes the vertical 20.
        if (std::abs(block->horizontal) <= kMostDepth) graph.depthH = block->horizontal;
        if (std::abs(block->vertical) <= kMostDepth) graph.depthV = block->vertical;
    }
    RelayoutFlat(document, kLineLayout, graph);
    return kNoError;
}

void FindLineTip(ChartDocument* document, TipBlock& block, const Graph& graph) {
    const PointHit hit = FindLinePointAt(block.point, graph);
    // When no marker is hit the block is left exactly as the caller filled it.
    if (hit.series == 0) return;
    block.element = static_cast<int16_t>(hit.category);
    block.series = static_cast<int16_t>(hit.series);
    block.elementRect = hit.rect;
    block.text = BuildTipText(document, graph, hit.category, hit.series);
}

// The type's settings: asked, set, chosen in the dialog, and saved with the graph.
std::optional<ResultCode> AnswerLineOptionMessage(ChartDocument* document, GraphMessage message,
                                                  const GraphArgument& argument,
                                                  GraphAnswer* answer, Graph& graph,
                                                  bool& laidOut) {
    switch (message) {
        case GraphMsgGetOptions: {
            const LineChartData& data = TakeData(graph);
            // The order must match the Option enum in SetLineOptions, so that a list read here can
            // be passed back unchanged.
            AnswerOptions(answer, {data.horizontal, data.stacked, data.showMarkers});
            return kNoError;
        }
        case GraphMsgSetOptions:
            if (const GraphOptions* options = ArgumentAs<const GraphOptions*>(argument)) {
                SetLineOptions(document, *options, graph);
            }
            return kNoError;
        case GraphMsgOptionsDialog:
            if (RunLineChartOptionsDialog(graph)) {
                RescaleLines(document, graph);
                // GraphMsgOptionsDialog is not in kLineCheckedAfter, so this flag is what brings
                // on the check against the bounds. A dialog that returns false changes nothing and
                // writes no answer.
                laidOut = true;
                Answer(answer, 1);
            }
            return kNoError;
        case GraphMsgGetSaveData:
            AnswerSaveData(answer, LineBlock(TakeData(graph)));
            return kNoError;
        default: return std::nullopt;
    }
}

// Handed to ChangeFlatData, which calls it after the new data is in place and before the layout
// reads the value scale.
void MeasureLines(Graph& graph) {
    ComputeDataRange(StackingOf(TakeData(graph)), graph);
}

// The point squares follow the graph when it moves.
void MoveLinePoints(const GraphArgument& argument, Graph& graph) {
    const Point offset = ArgumentAs<Point>(argument);
    // The stored squares are used for drawing and hit testing without a new layout, so leaving
    // them behind would separate the points from the moved plot.
    for (Rect& square : TakeData(graph).pointRects) square = square.Moved(offset.h, offset.v);
}

// A point chart has no depth and fewer attribute menus.
std::optional<ResultCode> AnswerLineMenusAndDepth(ChartDocument* document, GraphMessage message,
                                                  const GraphArgument& argument,
                                                  GraphAnswer* answer, Graph& graph) {
    switch (message) {
        case GraphMsgAttributeMenus: {
            uint32_t menus = AttributeMenus2D(graph);
            // Clears bits 21 and 25 of the mask and leaves the other menus as AttributeMenus2D
            // gave them.
            if (IsPointChart(graph)) menus &= kPointChartMenus;
            Answer(answer, static_cast<int32_t>(menus));
            return kNoError;
        }
        case GraphMsgGetBarOffsets:
            if (IsPointChart(graph)) return kGraphNotHandled;
            if (DepthBlock* block = ArgumentAs<DepthBlock*>(argument))
                GetGraphDepth2D(*block, graph);
            return kNoError;
        case GraphMsgSetBarOffsets: return SetLineDepth(document, argument, graph);
        default: return std::nullopt;
    }
}

// Runs the relayout check after the messages that may have changed the frame's size.
std::optional<ResultCode> AnswerLineMessage(ChartDocument* document, GraphMessage message,
                                            const GraphArgument& argument, GraphAnswer* answer,
                                            Graph& graph, bool& laidOut) {
    // Messages named nowhere here pass on to AnswerLineOptionMessage, and what that does not know
    // either comes back as nullopt, which sends HandleFlatMessage to the shared answers.
    switch (message) {
        case GraphMsgDispose: TakeData(graph).pointRects.clear(); return kNoError;
        case GraphMsgAcceptType:
            // Both chart types accept any data, so this case only brings the label and tip
            // settings into order and does not refuse.
            CheckLabelSettings(graph);
            NormalizeTipSettings(graph);
            return kNoError;
        // The whole struct is copied, point squares included, so the copy has its points before
        // its next layout.
        case GraphMsgDuplicate: CopyTypeDataFrom<LineChartData>(argument, graph); return kNoError;
        case GraphMsgDraw:
            if (document != nullptr) DrawLineChart(*document, graph);
            return kNoError;
        case GraphMsgMoved: MoveLinePoints(argument, graph); return kNoError;
        case GraphMsgDrawSelection:
            if (document != nullptr) DrawLineSelection(*document, graph);
            return kNoError;
        // There is nothing to do here, but the message has to be answered: only an answered
        // message reaches the check, and kLineCheckedAfter lists this one so that the plot is
        // fitted to the new bounds.
        case GraphMsgBoundsChanged: return kNoError;
        case GraphMsgSetData:
        case GraphMsgDataChanged:
            // Data needs at least one category. With less, ChangeFlatData returns the failure
            // before any measuring or layout.
            return ChangeFlatData(document, message, argument, 1, kLineLayout, MeasureLines, graph,
                                  laidOut);
        case GraphMsgLayout: RelayoutFlat(document, kLineLayout, graph); return kNoError;
        case GraphMsgIsTransposed: Answer(answer, TakeData(graph).horizontal); return kNoError;
        case GraphMsgHitPart:
            if (document != nullptr) {
                Answer(answer, HitTestLineChart(*document, ArgumentAs<Point>(argument), graph));
            }
            return kNoError;
        case GraphMsgAttributeMenus:
        case GraphMsgGetBarOffsets:
        case GraphMsgSetBarOffsets:
            return AnswerLineMenusAndDepth(document, message, argument, answer, graph);
        case GraphMsgGetTip:
            if (TipBlock* block = ArgumentAs<TipBlock*>(argument)) {
                FindLineTip(document, *block, graph);
            }
            return kNoError;
        default:
            return AnswerLineOptionMessage(document, message, argument, answer, graph, laidOut);
    }
}

}  // namespace

ResultCode LineChartHandler(ChartDocument* document, GraphMessage message,
                            const GraphArgument& argument, GraphAnswer* answer, Graph& graph) {
    // Initialisation is taken out first because neither AnswerLineMessage nor the shared answers
    // know it; passed on, it would come back as kGraphNotHandled and the graph would stay without
    // its settings.
    if (message == GraphMsgInit) return InitLineChart(document, argument, graph);
    return HandleFlatMessage(document, message, argument, answer, graph, kLineLayout,
                             AnswerLineMessage);
}

}  // namespace kz::chart
