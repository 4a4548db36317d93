// The XY chart handler.
#include "chart/types/xy_chart.h"

#include <cmath>

#include "chart/dialogs/type_options.h"
#include "chart/graph/axes_2d.h"
#include "chart/graph/data_series.h"
#include "chart/graph/graph_drawing.h"
#include "chart/graph/layout_2d.h"
#include "chart/graph/value_labels.h"
#include "chart/support/chart_platform.h"
#include "chart/types/chart_types.h"
#include "chart/types/flat_type_messages.h"
#include "chart/types/type_drawing.h"
#include "foundation/numbers/stored_real.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/port.h"

namespace kz::chart {

namespace {

constexpr int kMinimumLabelSpacing = 16;
constexpr int kLabelGap = 5;
// Half a marker's side: a point at h 100, v 50 gets the rectangle from 97 to 103 across and 47 to
// 53 down. The layout, the marker clip and the hit test rely on the same half, so change it in
// this one place.
constexpr int kMarkerHalf = 3;
// Value labels are placed around a box of 18 by 18 pixels centred on the point, larger than the
// marker, which keeps them clear of it.
constexpr int kLabelBoxHalf = 9;
// Has every bit set but bit 21, so masking the shared 2D menus with it takes out that one bit and
// leaves the others.
constexpr uint32_t kXYMenus = 0xFFDFFFFF;
// Byte offsets within the stored block. Eight bytes of flags, eight reals, two 16-bit units and a
// 32-bit zero come before sharedX; with reals of 10 bytes that is 8 + 80 + 4 + 4 = 96.
constexpr size_t kSharedXAt = 96;
constexpr size_t kMarkerAt = 106;

// Gives a reference to write through, where TypeDataAs gives a pointer that its callers test for
// null.
XYChartData& TakeData(Graph& graph) {
    return TakeTypeData<XYChartData>(graph);
}

// After these the frame may no longer fit the object's bounds.
constexpr GraphMessage kXYCheckedAfter[] = {GraphMsgSetOptions, GraphMsgBoundsChanged,
                                            GraphMsgDataChanged, GraphMsgLayout, GraphMsgSetLabels};
// Ties this type to the shared flat-chart routines: how to lay out, which way the chart stands,
// and after which messages the frame is checked.
const FlatTypeLayout kXYLayout{LayoutXYChart, UprightOrientation, kXYCheckedAfter};

bool IsLogarithmic(uint8_t kind) {
    return kind == static_cast<uint8_t>(ValueKind::Logarithmic);
}

// The value kind that values of the type plot as; none for a type that cannot be plotted.
std::optional<uint8_t> PlottedKind(int16_t valueType) {
    // Logarithmic is not among the results: the value type alone cannot ask for it, so new charts
    // start with plain numbers or dates.
    switch (static_cast<SeriesValueType>(valueType)) {
        case SeriesValueType::Real:
        case SeriesValueType::Integer:
        case SeriesValueType::LongInteger:
        case SeriesValueType::Long: return static_cast<uint8_t>(ValueKind::Numbers);
        case SeriesValueType::Date: return static_cast<uint8_t>(ValueKind::Dates);
        default: return std::nullopt;
    }
}

// Where each plotted series takes its values.
struct PlottedSeries {
    // Both pointers lead into the graph's own series, so a PlottedSeries must not be kept across a
    // change to the series list or the categories.
    const DataSeries* x = nullptr;
    const DataSeries* y = nullptr;
};
// With shared X values, each entry of the series list is a Y series against the categories.
// Otherwise the list is read in pairs, X first and then Y.
std::vector<PlottedSeries> PlottedOf(const Graph& graph, bool sharedX) {
    std::vector<PlottedSeries> plotted;
    const SeriesList& list = graph.seriesList;
    if (sharedX) {
        for (const SeriesEntry& entry : list) plotted.push_back({&graph.categories, &entry.values});
    } else {
        // Writing index + 1 < size, and not index < size - 1, keeps an empty list from wrapping
        // round. Five series give two pairs, (1, 2) and (3, 4), and the fifth is not plotted.
        for (size_t index = 0; index + 1 < list.size(); index += 2) {
            plotted.push_back({&list[index].values, &list[index + 1].values});
        }
    }
    return plotted;
}
// Takes the sharing from the XY data the graph holds; without such data the series count as pairs.
// Init must therefore store sharedX before it calls this.
std::vector<PlottedSeries> PlottedOf(const Graph& graph) {
    const XYChartData* data = TypeDataAs<XYChartData>(graph);
    return PlottedOf(graph, data != nullptr && data->sharedX != 0);
}

// The first series sets the number of points for the whole chart, X values included; a negative
// count is taken as none.
int PointCount(const Graph& graph) {
    return graph.seriesList.empty() ? 0 : std::max(graph.seriesList.front().values.count, 0);
}

struct XYKinds {
    uint8_t x = 0;
    uint8_t y = 0;
};
// Whether the graph's data can be plotted by an XY graph that takes its X values from the
// categories or not. Reads the graph only, whatever type's data it holds.
ResultCode CheckXYData(const Graph& graph, bool sharedX, XYKinds& kinds) {
    // Tested ahead of the series, so unusable categories are reported as such even when the graph
    // has no series.
    if (sharedX && !PlottedKind(graph.categories.valueType)) return kCannotBePlotted;
    const std::vector<PlottedSeries> plotted = PlottedOf(graph, sharedX);
    // One series is enough with shared X values, but two are needed for the first pair without
    // them.
    if (plotted.empty()) return kTooFewSeries;
    // Both axes have one kind each for the whole chart, and the first plotted pair decides them.
    const std::optional<uint8_t> x = PlottedKind(plotted.front().x->valueType);
    const std::optional<uint8_t> y = PlottedKind(plotted.front().y->valueType);
    if (!x || !y) return kCannotBePlotted;
    // Written on success alone; after an error the caller's kinds are as they were.
    kinds = {*x, *y};
    return kNoError;
}

// Answers from the graph's type, which InitXYChartDefaults overwrites with XY, so it has to be
// asked before that. From then on the answer lives in XYChartData::sharedX.
bool SharedXFor(const Graph& graph) {
    return graph.Type() == ChartType::XYAgainstCategories;
}

// ---- Ranges and regression ----

std::vector<double> AxisValues(const DataSeries& series, uint8_t kind, int count) {
    // Point indexes run from 1. On a logarithmic axis the values come back as logarithms, so
    // ranges, regression and pixel mapping share the axis's own units.
    std::vector<double> values;
    for (int index = 1; index <= count; ++index) {
        values.push_back(SeriesValueAsReal(LogarithmicIf(IsLogarithmic(kind)), index, series));
    }
    return values;
}

// One range covers the values of every plotted series on the axis, since they share its scale.
// Dates start from their first value, because counting from zero would squeeze them into one end
// of the axis.
ValueRange AxisRange(const Graph& graph, bool horizontal, uint8_t kind) {
    std::vector<std::vector<double>> rows;
    for (const PlottedSeries& series : PlottedOf(graph)) {
        rows.push_back(AxisValues(horizontal ? *series.x : *series.y, kind, PointCount(graph)));
    }
    // The addresses are taken in a second loop, once rows has stopped growing; taken earlier, they
    // would dangle when the vector reallocates.
    std::vector<const std::vector<double>*> pointers;
    for (const auto& row : rows) pointers.push_back(&row);
    const bool dates = kind == static_cast<uint8_t>(ValueKind::Dates);
    return XYRange(pointers, dates ? RangeStart::FromFirstValue : RangeStart::FromZero);
}

// The Y range goes into the graph's ordinary value fields and the X range into the XY data, the
// same split that XAxisAsValueAxis exchanges. Both kinds must be set first, as they decide whether
// logarithms are measured.
void ComputeXYRanges(Graph& graph) {
    XYChartData& data = TakeData(graph);
    const ValueRange y = AxisRange(graph, false, graph.valueKind);
    graph.dataMin = y.minimum;
    graph.dataMax = y.maximum;
    const ValueRange x = AxisRange(graph, true, data.x.kind);
    data.x.dataMin = x.minimum;
    data.x.dataMax = x.maximum;
}

// Fits the values as the axes hold them, so on a logarithmic axis the fit is made on logarithms
// and the result is still a straight line on the plot.
void BuildRegression(Graph& graph) {
    XYChartData& data = TakeData(graph);
    std::vector<RegressionLine> lines;
    for (const PlottedSeries& series : PlottedOf(graph)) {
        const std::vector<double> x = AxisValues(*series.x, data.x.kind, PointCount(graph));
        const std::vector<double> y = AxisValues(*series.y, graph.valueKind, PointCount(graph));
        // A series that cannot be fitted still gets an entry, which keeps the lines in step with
        // the series indexes that DrawXYPoints looks up.
        lines.push_back(FitRegression(x, y).value_or(RegressionLine{}));
    }
    data.regression = std::move(lines);
}

// Builds the lines when the option is on and none are held, and drops them when it is off. Lines
// already held are kept even if the data has changed, so MeasureXY clears them before calling
// this.
void FollowRegressionOption(Graph& graph) {
    XYChartData& data = TakeData(graph);
    if (data.showRegression != 1) {
        data.regression.reset();
    } else if (!data.regression) {
        BuildRegression(graph);
    }
}

// ---- Defaults and the stored block ----

ResultCode InitXYChartDefaults(ChartDocument* document, Graph& graph) {
    // Read before chartType becomes XY below, which would lose the difference between the two
    // types.
    const bool sharedX = SharedXFor(graph);
    XYKinds kinds;
    const ResultCode check = CheckXYData(graph, sharedX, kinds);
    graph.chartType = static_cast<int8_t>(ChartType::XY);
    // The type has been set by now, but the type data, lists and ranges are still untouched when
    // the check fails.
    if (check != kNoError) return check;
    XYChartData& data = TakeData(graph);
    // Starts from a fresh block, so no scale, marker or regression of an earlier chart carries
    // over.
    data = XYChartData{};
    data.sharedX = sharedX ? 1 : 0;
    graph.valueKind = kinds.y;
    data.x.kind = kinds.x;
    // Counted after sharedX is stored, because PlottedOf reads it. Six series make six plotted
    // ones when X is shared and three when they go in pairs; the fill, pen, label and legend lists
    // are all sized by this number.
    const int plotted = static_cast<int>(PlottedOf(graph).size());
    SetFillListCount(document, FillDefaults::Document, plotted, graph.seriesFills);
    SetPenListCount(plotted, graph.seriesPens);
    SetFillListCount(document, FillDefaults::Empty, plotted, graph.labelFills);
    SetTextAttrListCount(plotted, graph.labelStyles);
    if (sharedX) {
        UpdateLegendTexts(graph);
    } else {
        // A pair has two series names but one legend entry, so the entry's text is joined from
        // both.
        MakeXYPairNames(plotted, graph);
    }
    SetLegendSwatches(graph);
    FitTipsToSeriesCount(plotted, graph);
    graph.version = 2;
    graph.depthH = graph.depthV = 0;
    graph.grids[kCategoryAxis].showB = 0;
    graph.grids[kValueAxis].showB = 0;
    // Comes last because it needs both kinds and sharedX in place.
    ComputeXYRanges(graph);
    return kNoError;
}

ResultCode InitXYChart(ChartDocument* document, const GraphArgument& argument, Graph& graph) {
    const SavedTypeBlock* saved = ArgumentAs<const SavedTypeBlock*>(argument);
    // A missing block and an empty one both mean a new chart, set up from the graph's data.
    if (saved == nullptr || saved->bytes.empty()) return InitXYChartDefaults(document, graph);
    graph.version = 2;
    graph.chartType = static_cast<int8_t>(ChartType::XY);
    // The scales and data ranges are taken from the block as stored and not measured here.
    TakeData(graph) = XYDataFromStored(saved->bytes, saved->order);
    return kNoError;
}

// ---- The horizontal axis seen as the value axis ----

// While it lives, the graph's value axis is its X axis: the scale fields, and entries 0 and 1 of
// the axes, grids and tick labels, are exchanged with the X axis's, so that the shared routines
// of a transposed graph scale, draw and hit the X axis along the bottom.
class XAxisAsValueAxis {
public:
    // Binds x_ before the first exchange. Routines called while this lives must not replace the
    // graph's XY data, or the reference would dangle and the exchange could not be undone.
    explicit XAxisAsValueAxis(Graph& graph) : graph_(graph), x_(TakeData(graph).x) { Exchange(); }
    // A second exchange undoes the first, so whatever the shared routines wrote into the value
    // axis ends up in the X axis's fields, on an early return too. Two of these alive on one graph
    // would cancel each other.
    ~XAxisAsValueAxis() { Exchange(); }
    XAxisAsValueAxis(const XAxisAsValueAxis&) = delete;
    XAxisAsValueAxis& operator=(const XAxisAsValueAxis&) = delete;

private:
    // Every field that the shared routines read or write for a value axis has to be swapped here,
    // or the X axis would be scaled with a leftover of the Y axis. MappingOf must not be called
    // between the two exchanges, since it would read the axes the wrong way round.
    void Exchange() {
        std::swap(graph_.valueKind, x_.kind);
        std::swap(graph_.crossMode, x_.crossMode);
        std::swap(graph_.autoMin, x_.autoMin);
        std::swap(graph_.autoMax, x_.autoMax);
        std::swap(graph_.autoMinor, x_.autoMinor);
        std::swap(graph_.autoMajor, x_.autoMajor);
        std::swap(graph_.dataMin, x_.dataMin);
        std::swap(graph_.dataMax, x_.dataMax);
        std::swap(graph_.axisMin, x_.axisMin);
        std::swap(graph_.axisMax, x_.axisMax);
        std::swap(graph_.unitA, x_.unitA);
        std::swap(graph_.stepA, x_.stepA);
        std::swap(graph_.unitB, x_.unitB);
        std::swap(graph_.stepB, x_.stepB);
        std::swap(graph_.valueScale, x_.scale);
        std::swap(graph_.crossValue, x_.crossValue);
        // Index kValueAxis now means the X axis for lines, grids and tick labels. The titles are
        // not swapped, so they are placed and drawn outside this scope.
        std::swap(graph_.axes[kCategoryAxis], graph_.axes[kValueAxis]);
        std::swap(graph_.grids[kCategoryAxis], graph_.grids[kValueAxis]);
        std::swap(graph_.axisLabels[kCategoryAxis], graph_.axisLabels[kValueAxis]);
    }

    Graph& graph_;
    XAxisScale& x_;
};

// X comes from the XY data and Y from the graph's value fields. Without XY data the X side keeps
// its defaults.
XYMapping MappingOf(const Graph& graph) {
    const XYChartData* data = TypeDataAs<XYChartData>(graph);
    XYMapping mapping;
    mapping.plot = graph.plotRect;
    if (data != nullptr) {
        mapping.x = {data->x.axisMin, data->x.scale, graph.axes[kCategoryAxis].reversed != 0};
    }
    mapping.y = {graph.axisMin, graph.valueScale, graph.axes[kValueAxis].reversed != 0};
    return mapping;
}

// The passes share one loop, so labels are marked, hit and measured at the places where they are
// drawn. Unite is for the layout, which needs the rectangle around them.
enum class LabelPass : uint8_t { Draw, Mark, Hit, Unite };
struct LabelResult {
    // Counted from 1; 0 means that no label was hit.
    int series = 0;
    Rect united;
};
// Declared ahead because the layout needs the label bounds, while the definition relies on the
// point mapping further down.
LabelResult XYValueLabels(ChartDocument& document, LabelPass pass, Point point, Graph& graph);

void PlaceXAxis(ChartDocument& document, Graph& graph) {
    const Rect& plot = graph.plotRect;
    // Everything below addresses the X axis as kValueAxis until this goes out of scope.
    XAxisAsValueAxis xAxis(graph);
    PlaceValueAxis(GraphOrientation::Transposed, graph);
    Rect labels;
    // The width of the plot is the length to scale over, and the labels must keep at least 16
    // pixels per step; the axis limits and the scale found here become the X axis's.
    ScaleValueAxis(document, ValueLabelsTransposed, &labels, plot.Width(), kMinimumLabelSpacing,
                   graph);
    graph.axisLabels[kValueAxis].rect = labels;
    if (!labels.IsEmpty()) {
        // The labels go outside the plot and the axis line together, so a line lying beyond the
        // plot's edge pushes them further out.
        PlaceLabelsAcross(kLabelGap, graph.axisLabels[kValueAxis], labels,
                          GraphPartsBounds(kBoundsPlot | kBoundsCategoryLine, graph));
    }
}

void PlaceYAxis(ChartDocument& document, Graph& graph) {
    const Rect& plot = graph.plotRect;
    // The Y axis already sits in the graph's value fields, so no exchange is needed; the same
    // steps as in PlaceXAxis run over the plot's height.
    PlaceValueAxis(GraphOrientation::Upright, graph);
    Rect labels;
    ScaleValueAxis(document, ValueLabels2D, &labels, plot.Height(), kMinimumLabelSpacing, graph);
    graph.axisLabels[kValueAxis].rect = labels;
    if (!labels.IsEmpty()) {
        PlaceLabelsBeside(kLabelGap, graph.axisLabels[kValueAxis], labels,
                          GraphPartsBounds(kBoundsPlot | kBoundsValueLine, graph));
    }
}

}  // namespace

void LayoutXYChart(ChartDocument* document, int width, int height, Graph& graph) {
    // Rectangles are given as top, left, bottom, right, so the height comes before the width.
    graph.plotRect = {0, 0, height, width};
    // Clears what the last layout left, since the bounds gathered below would otherwise take in
    // old lines, labels and titles.
    for (size_t axis = 0; axis < 2; ++axis) {
        graph.axes[axis].lineRect = {};
        graph.axisLabels[axis].rect = {};
        graph.axisTitles[axis].labels.rect = {};
    }
    Rect labels;
    if (document != nullptr) {
        // Measuring labels changes the port's text style, which has to be put back afterwards.
        const TextState text = SaveTextState();
        // The order matters: titles follow the axis labels they have to clear, and the value
        // labels need both finished scales to find their points.
        PlaceXAxis(*document, graph);
        PlaceYAxis(*document, graph);
        PlaceAxisTitle(*document, GraphOrientation::Upright, kValueAxis, graph);
        PlaceAxisTitle(*document, GraphOrientation::Upright, kCategoryAxis, graph);
        if (graph.labelPlacement != 0) {
            labels = XYValueLabels(*document, LabelPass::Unite, {}, graph).united;
        }
        RestoreTextState(text);
    }
    // A marker at an axis's end reaches past the plot; the frame takes it in whole.
    const XYChartData* data = TypeDataAs<XYChartData>(graph);
    if (data != nullptr && data->markerShape != XYMarker::None) {
        // A negative inset grows the rectangle: a plot of 100 by 80 becomes -3 to 103 across and
        // -3 to 83 down.
        labels = labels.Union(graph.plotRect.Inset(-kMarkerHalf, -kMarkerHalf));
    }
    // The frame takes in the axis parts and the extra rectangle, so it can be larger than the
    // width and height asked for.
    graph.frame = FlatFrame(document, kBoundsAll, labels, graph);
    // Without a document nothing was measured: the layout stays due.
    graph.dirty = document != nullptr ? 0 : 1;
}

// Pair 0 takes the series names 1 and 2, pair 1 the names 3 and 4. "Time" and "Speed" become
// "Time-Speed"; if one is empty, the other stands alone without a dash.
void MakeXYPairNames(int pairs, Graph& graph) {
    ResizeLegendItemList(std::max(pairs, 0), graph.legend.items);
    for (int pair = 0; pair < pairs; ++pair) {
        LegendItem& item = graph.legend.items[static_cast<size_t>(pair)];
        // A text the user has set is kept as it is.
        if (item.customText == 1) continue;
        const std::string first(SeriesText(2 * pair + 1, graph.seriesNames));
        const std::string second(SeriesText(2 * pair + 2, graph.seriesNames));
        std::string name = first.empty() || second.empty() ? first + second : first + "-" + second;
        item.text = ByteVector(name.begin(), name.end());
    }
}

namespace {

// ---- Drawing ----

struct XYPoint {
    // In the units of the axis, so logarithms where the axis is logarithmic; pixel is the mapped
    // place and marker the box around it.
    double x = 0;
    double y = 0;
    Point pixel;
    Rect marker;
};

// Maps one series' points afresh on each call. The axis scales must be final by then, so during
// layout it is used after both axes are placed.
std::vector<XYPoint> PointsOf(const Graph& graph, const PlottedSeries& series) {
    const XYChartData* data = TypeDataAs<XYChartData>(graph);
    const uint8_t xKind = data != nullptr ? data->x.kind : 0;
    const XYMapping mapping = MappingOf(graph);
    std::vector<XYPoint> points;
    for (int index = 1; index <= PointCount(graph); ++index) {
        XYPoint point;
        point.x = SeriesValueAsReal(LogarithmicIf(IsLogarithmic(xKind)), index, *series.x);
        point.y =
            SeriesValueAsReal(LogarithmicIf(IsLogarithmic(graph.valueKind)), index, *series.y);
        // Values beyond an axis's end are held at that end, so their markers sit on the edge of
        // the plot.
        point.pixel = XYPixel(mapping, point.x, point.y, OffsetLimit::KeepOnAxis);
        const Point p = point.pixel;
        point.marker = {p.v - kMarkerHalf, p.h - kMarkerHalf, p.v + kMarkerHalf, p.h + kMarkerHalf};
        points.push_back(point);
    }
    return points;
}

// Either paint or pen may be null, when the series has no entry in that list; the part that needs
// it is then left out.
void DrawXYMarker(ChartDocument& document, XYMarker shape, const Rect& marker,
                  const ChartPaint* paint, const ChartPen* pen) {
    kz::Pattern pattern{};
    switch (shape) {
        case XYMarker::Circle:
            // Filled before it is framed, so the outline stays on top of the fill.
            if (paint != nullptr && ChartSetFillPattern(document, *paint, pattern)) {
                toolbox::FillOval(marker, pattern);
            }
            if (pen != nullptr && pen->paint.paintKind != PaintKind::None) {
                ChartSetPen(document, *pen);
                toolbox::FrameOval(marker);
            }
            break;
        case XYMarker::Square:
            if (paint != nullptr) ChartFillRect(document, marker, *paint);
            if (pen != nullptr) ChartFrameRect(document, marker, *pen);
            break;
        // A star has no inside, so its four strokes use the series' fill paint as a hairline pen
        // and the series' own pen is not used.
        case XYMarker::Star: {
            if (paint == nullptr || paint->paintKind == PaintKind::None) break;
            ChartPen star{*paint, kHairlineWidth};
            // The diagonals are drawn one pixel shorter at each end than the upright cross. For a
            // marker from 97 to 103 across, they run from 98 to 101 and the level stroke from 97
            // to 102; the 1 is taken off because right and bottom edges lie outside a rectangle.
            const Rect in = marker.Inset(1, 1);
            const Point cross[] = {{in.top, in.left}, {in.bottom - 1, in.right - 1}};
            const Point back[] = {{in.bottom - 1, in.left}, {in.top, in.right - 1}};
            const int midV = (marker.top + marker.bottom) / 2;
            const int midH = (marker.left + marker.right) / 2;
            const Point across[] = {{midV, marker.left}, {midV, marker.right - 1}};
            const Point down[] = {{marker.top, midH}, {marker.bottom - 1, midH}};
            // In the braced list the arrays decay to pointers, so the length of two has to be
            // given again for the span.
            for (const auto& line : {cross, back, across, down}) {
                StrokeOutline(document, std::span<const Point>(line, 2), star);
            }
            break;
        }
        case XYMarker::None: break;
    }
    EndPictureLines(document);
}

// Joins two neighbouring points; in arrow mode the head follows the order of the points, from the
// earlier one to the later.
void DrawXYConnector(ChartDocument& document, XYLines mode, Point from, Point to,
                     const ChartPen* pen) {
    if (mode == XYLines::None || pen == nullptr || pen->paint.paintKind == PaintKind::None) return;
    const Point line[] = {from, to};
    StrokeOutline(document, line, *pen);
    if (mode != XYLines::Arrows) return;
    const Arrowhead head = ArrowheadAt(from, to);
    const Point triangle[] = {head.tip, head.left, head.right};
    // The head is filled with the pen's paint, so it matches the line it ends.
    FillOutline(document, triangle, pen->paint);
}

// The two ends of a series' regression line, mapped without keeping them on the axes.
std::array<Point, 2> RegressionEnds(const Graph& graph, const RegressionLine& line) {
    const XYChartData* data = TypeDataAs<XYChartData>(graph);
    const XYMapping mapping = MappingOf(graph);
    // A vertical line has no usable slope, so it is drawn at the mean X over the full Y axis.
    if (line.vertical || data == nullptr) {
        return {XYPixel(mapping, line.meanX, graph.axisMin, OffsetLimit::Unlimited),
                XYPixel(mapping, line.meanX, graph.axisMax, OffsetLimit::Unlimited)};
    }
    // Evaluated at both ends of the X axis: slope 2 and intercept 1 over 0 to 10 give Y values of
    // 1 and 21. If 21 lies above the Y axis, the end stays outside the plot and the clip cuts it;
    // holding it on the axis would change the slope.
    const double x1 = data->x.axisMin;
    const double x2 = data->x.axisMax;
    return {XYPixel(mapping, x1, line.slope * x1 + line.intercept, OffsetLimit::Unlimited),
            XYPixel(mapping, x2, line.slope * x2 + line.intercept, OffsetLimit::Unlimited)};
}

enum class PointPass : uint8_t { Draw, Mark, Hit };
// The series (from 1) whose marker, line or regression line is at the point (Hit), with the
// point's index (from 1) when a marker holds it.
struct PointHit {
    // Zero means nothing was hit. A hit on a line sets the series but leaves point at 0 and rect
    // empty, and FindXYTip uses that to tell it from a marker.
    int series = 0;
    int point = 0;
    Rect rect;
};
// While points are drawn, lines keep to the plot, but a marker at an axis's end shows whole.
struct PointClips {
    // Borrowed from the caller for the length of one call; null leaves the current clip alone, as
    // when hit testing and marking.
    const Region* lines = nullptr;
    const Region* markers = nullptr;
};
void UseClip(const Region* clip) {
    if (clip != nullptr) toolbox::SetClip(*clip);
}

// One walk over the series and points serves drawing, marking and hit testing, so a change to the
// geometry reaches the three together. Without XY data it draws nothing and reports no hit.
PointHit DrawXYPoints(ChartDocument& document, PointPass pass, Point at, const Graph& graph,
                      PointClips clips = {}) {
    PointHit hit;
    const XYChartData* data = TypeDataAs<XYChartData>(graph);
    if (data == nullptr) return hit;
    const std::vector<PlottedSeries> plotted = PlottedOf(graph);
    const int selected = PartIndexOf(graph.selectedPart);
    for (size_t series = 0; series < plotted.size(); ++series) {
        // The selection counts series from 1, while this loop counts from 0.
        if (pass == PointPass::Mark && static_cast<int>(series) + 1 != selected) continue;
        const ChartPaint* paint = ListEntry(graph.seriesFills, series);
        const ChartPen* pen = ListEntry(graph.seriesPens, series);
        const std::vector<XYPoint> points = PointsOf(graph, plotted[series]);
        for (size_t index = 0; index < points.size(); ++index) {
            const XYPoint& point = points[index];
            if (pass == PointPass::Draw) {
                // The clip changes twice per point: wide for the marker, then back to the plot for
                // the connector. It is left on the plot after the last point, which also confines
                // the regression line.
                UseClip(clips.markers);
                DrawXYMarker(document, data->markerShape, point.marker, paint, pen);
                UseClip(clips.lines);
                // The connector leads from the previous point to this one, so the first point has
                // none.
                if (index > 0) {
                    DrawXYConnector(document, data->lineMode, points[index - 1].pixel, point.pixel,
                                    pen);
                }
            } else if (pass == PointPass::Mark) {
                PaintRectMarks(point.marker);
            } else if (data->markerShape != XYMarker::None && point.marker.Contains(at)) {
                return {static_cast<int>(series) + 1, static_cast<int>(index) + 1, point.marker};
            } else if (index > 0 && data->lineMode != XYLines::None &&
                       HitSegment(at, points[index - 1].pixel, point.pixel)) {
                return {static_cast<int>(series) + 1, 0, {}};
            }
        }
        // Selection marks cover the points alone, so the regression line is passed over when
        // marking.
        if (pass == PointPass::Mark || !data->regression || data->showRegression != 1) continue;
        const RegressionLine* line = ListEntry(*data->regression, series);
        if (line == nullptr) continue;
        const std::array<Point, 2> ends = RegressionEnds(graph, *line);
        if (pass == PointPass::Hit) {
            if (HitSegment(at, ends[0], ends[1])) return {static_cast<int>(series) + 1, 0, {}};
        } else if (paint != nullptr && paint->paintKind != PaintKind::None) {
            StrokeOutline(document, ends, ChartPen{*paint, kHairlineWidth});
        }
    }
    return hit;
}

std::string RealText(const NumberFormat& format, double value) {
    return FormatLabelValue(format, value, LabelValue::Number);
}

// Places the labels with the same request in every pass, and PlaceValueLabel returns the rectangle
// whether or not it draws. The text style is set for measuring as well, so the port's text state
// changes even when nothing is painted.
LabelResult XYValueLabels(ChartDocument& document, LabelPass pass, Point at, Graph& graph) {
    LabelResult result;
    const std::vector<PlottedSeries> plotted = PlottedOf(graph);
    const int selected = PartIndexOf(graph.selectedPart);
    const auto content = static_cast<LabelContent>(graph.labelContent);
    // Other kinds of content have no text here, so nothing is drawn and the result stays empty.
    if (content != LabelContent::Value && content != LabelContent::Category) return result;
    for (size_t series = 0; series < plotted.size(); ++series) {
        if (pass == LabelPass::Mark && static_cast<int>(series) + 1 != selected) continue;
        if (const TextAttr* style = ListEntry(graph.labelStyles, series)) ChartSetTextStyle(*style);
        const std::vector<XYPoint> points = PointsOf(graph, plotted[series]);
        for (size_t index = 0; index < points.size(); ++index) {
            const Point p = points[index].pixel;
            std::string text;
            if (content == LabelContent::Value) {
                // Read as linear even on a logarithmic axis, so the label shows the value itself
                // and not its logarithm: with a whole-number format, a point at 3 and 7 reads "(3
                // ; 7)".
                const double x = SeriesValueAsReal(ValueScale::Linear, static_cast<int>(index) + 1,
                                                   *plotted[series].x);
                const double y = SeriesValueAsReal(ValueScale::Linear, static_cast<int>(index) + 1,
                                                   *plotted[series].y);
                text = "(" + RealText(graph.labelFormat, x) + " ; " +
                       RealText(graph.labelFormat, y) + ")";
            } else {
                // In this mode the label is the point's category text, found by the point's index,
                // which is the same for every series.
                text = SeriesItemText(graph.categories, static_cast<int>(index) + 1,
                                      graph.labelFormat);
            }
            ValueLabelRequest request;
            request.pointRect = {p.v - kLabelBoxHalf, p.h - kLabelBoxHalf, p.v + kLabelBoxHalf,
                                 p.h + kLabelBoxHalf};
            request.draw = pass == LabelPass::Draw;
            request.background = ListEntry(graph.labelFills, series);
            const Rect placed = PlaceValueLabel(document, text, request, graph);
            if (pass == LabelPass::Mark) PaintRectMarks(placed);
            // The first label holding the point wins, and the rest are not placed.
            if (pass == LabelPass::Hit && placed.Contains(at)) {
                result.series = static_cast<int>(series) + 1;
                return result;
            }
            result.united = result.united.Union(placed);
        }
    }
    return result;
}

// Paints from back to front: plot background, grids, frame and axes, titles, points, value labels,
// legend. The layout must have run before, since the scales and rectangles are taken as they
// stand.
void DrawXYChart(ChartDocument& document, Graph& graph) {
    GraphDrawingScope scope(document);
    ClipToRect(graph.frame, scope.SavedClip());
    PaintPlotArea(document, graph);
    {
        // The inner block ends the exchange before the Y axis is drawn; without it the upright
        // calls below would draw the X axis's scale vertically.
        XAxisAsValueAxis xAxis(graph);
        // Minor lines go first, so that the major ones lie over them where they meet.
        ValueGrid(document, GraphOrientation::Transposed, GridMode::Draw, {}, nullptr,
                  GridStep::Minor, graph);
        ValueGrid(document, GraphOrientation::Transposed, GridMode::Draw, {}, nullptr,
                  GridStep::Major, graph);
        ValueAxisLine(document, GraphOrientation::Transposed, graph);
        ValueLabelsTransposed(document, LabelMode::Draw, nullptr, nullptr, graph);
    }
    ValueGrid(document, GraphOrientation::Upright, GridMode::Draw, {}, nullptr, GridStep::Minor,
              graph);
    ValueGrid(document, GraphOrientation::Upright, GridMode::Draw, {}, nullptr, GridStep::Major,
              graph);
    FramePlotArea(document, GraphOrientation::Upright, graph);
    ValueAxisLine(document, GraphOrientation::Upright, graph);
    ValueLabels2D(document, LabelMode::Draw, nullptr, nullptr, graph);
    DrawAxisTitle(document, TitleCentring::Along, DrawPass::Draw, kCategoryAxis, graph);
    DrawAxisTitle(document, TitleCentring::Along, DrawPass::Draw, kValueAxis, graph);
    // Intersected with the clip found on entry, so drawing stays within what the caller had
    // allowed.
    const Region inFrame = Region(graph.frame) & scope.SavedClip();
    const Region lines = Region(graph.plotRect) & inFrame;
    const Region markers = Region(graph.plotRect.Inset(-kMarkerHalf, -kMarkerHalf)) & inFrame;
    // Set before the call, because DrawXYPoints changes the clip at its points alone; a first
    // series without points would otherwise meet the wider clip.
    toolbox::SetClip(lines);
    DrawXYPoints(document, PointPass::Draw, {}, graph, {&lines, &markers});
    // Widened to the frame again, since value labels and the legend may lie outside the plot.
    toolbox::SetClip(inFrame);
    if (graph.labelPlacement != 0) XYValueLabels(document, LabelPass::Draw, {}, graph);
    if (graph.legend.visible == 1) DrawLegend(document, DrawPass::Draw, graph);
}

// ---- Hit testing, selection, tips ----

// A grid line at the point: the majors before the minors, the vertical axis's before the
// horizontal one's.
int32_t XYGridAt(ChartDocument& document, Point point, Graph& graph) {
    for (const GridStep step : {GridStep::Major, GridStep::Minor}) {
        const GraphPartKind kind =
            step == GridStep::Major ? GraphPartKind::MajorGrid : GraphPartKind::MinorGrid;
        bool hit = false;
        ValueGrid(document, GraphOrientation::Upright, GridMode::Hit, point, &hit, step, graph);
        if (hit) return MakePartCode(kind, kValueAxis);
        // Built after the Y axis has been tried and destroyed at the end of each round, so the
        // next step starts with the axes in their own places; the return below restores them too.
        XAxisAsValueAxis xAxis(graph);
        ValueGrid(document, GraphOrientation::Transposed, GridMode::Hit, point, &hit, step, graph);
        if (hit) return MakePartCode(kind, kCategoryAxis);
    }
    return 0;
}

// Tries the parts roughly in the reverse of the painting order, so what lies on top is found
// first. A point that matches nothing else counts as the plot area.
int32_t HitTestXYChart(ChartDocument& document, Point point, Graph& graph) {
    if (const int32_t part = HitLegendAndAxes(point, graph); part != 0) return part;
    // Labels that are switched off are not drawn, so they must not catch the point either.
    if (graph.labelPlacement != 0) {
        if (const int series = XYValueLabels(document, LabelPass::Hit, point, graph).series) {
            return MakePartCode(GraphPartKind::ValueLabels, series);
        }
    }
    if (const PointHit hit = DrawXYPoints(document, PointPass::Hit, point, graph); hit.series) {
        return MakePartCode(GraphPartKind::Series, hit.series);
    }
    if (const int32_t grid = XYGridAt(document, point, graph); grid != 0) return grid;
    return MakePartCode(GraphPartKind::PlotArea, 0);
}

void DrawXYSelection(ChartDocument& document, Graph& graph) {
    const GraphPartKind kind = PartKindOf(graph.selectedPart);
    const int index = PartIndexOf(graph.selectedPart);
    switch (kind) {
        // The Mark pass picks the selected series itself, from graph.selectedPart.
        case GraphPartKind::Series: DrawXYPoints(document, PointPass::Mark, {}, graph); return;
        case GraphPartKind::ValueLabels:
            XYValueLabels(document, LabelPass::Mark, {}, graph);
            return;
        case GraphPartKind::MajorGrid:
        case GraphPartKind::MinorGrid: {
            const GridStep step =
                kind == GraphPartKind::MajorGrid ? GridStep::Major : GridStep::Minor;
            // Mirrors XYGridAt, which codes the Y axis's grid as kValueAxis and the X axis's as
            // kCategoryAxis; the latter has to be marked through the exchange.
            if (index == kValueAxis) {
                MarkGrid(document, GraphOrientation::Upright, true, step, graph);
            } else {
                XAxisAsValueAxis xAxis(graph);
                MarkGrid(document, GraphOrientation::Transposed, true, step, graph);
            }
            return;
        }
        default: DrawPartMarks2D(document, GraphOrientation::Upright, graph);
    }
}

// With the Shift key down and no point under the pointer, the tip gives the values under it, cut
// to what one pixel tells apart.
void PointerTip(TipBlock& block, const Graph& graph) {
    const XYChartData* data = TypeDataAs<XYChartData>(graph);
    if (data == nullptr || (graph.tipSettings.contents & kTipValue) == 0 || !ShiftDown()) return;
    const Point at = block.point;
    // A box of 2 by 2 pixels round the pointer stands in for an element's rectangle.
    block.elementRect = {at.v - 1, at.h - 1, at.v + 1, at.h + 1};
    const XYMapping mapping = MappingOf(graph);
    XYValues here = XYValueAtPixel(mapping, at);
    // The pixel one step down and to the right; its distance in values is the finest difference
    // the pointer can show.
    XYValues next = XYValueAtPixel(mapping, {at.v + 1, at.h + 1});
    for (XYValues* values : {&here, &next}) {
        // Turned back from logarithms before the difference is taken, because a pixel is worth
        // more the further along the axis it lies: from 1.00 to 1.01 is 10 to about 10.23, while
        // from 2.00 to 2.01 is 100 to about 102.3.
        if (IsLogarithmic(data->x.kind)) values->x = std::pow(10.0, values->x);
        if (IsLogarithmic(graph.valueKind)) values->y = std::pow(10.0, values->y);
    }
    const double x = TruncateToPixelStep(here.x, next.x - here.x);
    const double y = TruncateToPixelStep(here.y, next.y - here.y);
    const bool xDates = data->x.kind == static_cast<uint8_t>(ValueKind::Dates);
    const bool yDates = graph.valueKind == static_cast<uint8_t>(ValueKind::Dates);
    // X takes the second format and Y the value format, the same order as in FindXYTip; the limit
    // of 255 characters applies to the joined text.
    block.text = (FormatLabelValue(graph.tipSettings.secondFormat, x, DateIf(xDates)) + " * " +
                  FormatLabelValue(graph.tipSettings.valueFormat, y, DateIf(yDates)))
                     .substr(0, 255);
}

void FindXYTip(ChartDocument& document, TipBlock& block, Graph& graph) {
    const PointHit hit = DrawXYPoints(document, PointPass::Hit, block.point, graph);
    // A hit on a connector or a regression line has no point of its own, so it is treated like an
    // empty spot.
    if (hit.series == 0 || hit.point == 0) {
        PointerTip(block, graph);
        return;
    }
    block.element = static_cast<int16_t>(hit.point);
    block.series = static_cast<int16_t>(hit.series);
    block.elementRect = hit.rect;
    const uint8_t contents = graph.tipSettings.contents;
    std::string text;
    if ((contents & kTipCategory) != 0) {
        text = SeriesItemText(graph.categories, hit.point, graph.axisLabels[kCategoryAxis].format);
    }
    if ((contents & kTipSeriesName) != 0) {
        // The hit counts series from 1 and the lists from 0. The legend text may be missing, in
        // which case the name and its separator are left out.
        const LegendItem* item = ListEntry(graph.legend.items, static_cast<size_t>(hit.series - 1));
        if (item != nullptr && item->text) {
            if (!text.empty()) text += " / ";
            text.append(item->text->begin(), item->text->end());
        }
    }
    if ((contents & kTipValue) != 0) {
        // Separators are added when something stands before them, so with all parts on the text
        // reads like "March / Speed : 3 * 7".
        if (!text.empty()) text += " : ";
        // The pair is copied out of the temporary vector; its pointers lead into the graph and
        // stay good after the vector is gone.
        const PlottedSeries series = PlottedOf(graph)[static_cast<size_t>(hit.series - 1)];
        text += RealText(graph.tipSettings.secondFormat,
                         SeriesValueAsReal(ValueScale::Linear, hit.point, *series.x));
        text += " * ";
        text += RealText(graph.tipSettings.valueFormat,
                         SeriesValueAsReal(ValueScale::Linear, hit.point, *series.y));
    }
    block.text = text.substr(0, 255);
}

// ---- Options ----

// After new options: the regression lines as the option says, and the graph laid out again.
void TakeXYOptions(ChartDocument* document, Graph& graph) {
    FollowRegressionOption(graph);
    // Marked as due before the relayout, since a change of marker alters the frame; LayoutXYChart
    // clears the mark once it has measured.
    graph.dirty = 1;
    RelayoutFlat(document, kXYLayout, graph);
}

// Takes marker, lines and regression in that order, the order GraphMsgGetOptions answers in.
// Entries beyond the end of a short list count as 0.
void SetXYOptions(ChartDocument* document, const GraphOptions& options, Graph& graph) {
    XYChartData& data = TakeData(graph);
    const auto option = [&options](size_t index) -> int16_t {
        return index < options.size() ? options[index] : 0;
    };
    const int16_t marker = option(0);
    const int16_t lines = option(1);
    // Numbers outside the known ranges fall back to circles and to no lines, so no invalid
    // enumerator reaches the drawing code.
    data.markerShape =
        marker >= 0 && marker <= 3 ? static_cast<XYMarker>(marker) : XYMarker::Circle;
    data.lineMode = lines >= 0 && lines <= 2 ? static_cast<XYLines>(lines) : XYLines::None;
    // With neither markers nor lines the points could not be seen, so circles are put back;
    // XYDataFromStored keeps the same rule.
    if (data.markerShape == XYMarker::None && data.lineMode == XYLines::None) {
        data.markerShape = XYMarker::Circle;
    }
    data.showRegression = option(2) == 1 ? 1 : 0;
    TakeXYOptions(document, graph);
}

// The markers, lines and regression: asked, set, chosen in the dialog, and saved with the graph.
std::optional<ResultCode> AnswerXYOptionMessage(ChartDocument* document, GraphMessage message,
                                                const GraphArgument& argument, GraphAnswer* answer,
                                                Graph& graph, bool& laidOut) {
    // Returns no value for messages it does not know, which leaves them to the caller.
    switch (message) {
        case GraphMsgGetOptions: {
            const XYChartData& data = TakeData(graph);
            AnswerOptions(answer, {static_cast<int16_t>(data.markerShape),
                                   static_cast<int16_t>(data.lineMode), data.showRegression});
            return kNoError;
        }
        case GraphMsgSetOptions:
            // Without options the message changes nothing and still succeeds.
            if (const GraphOptions* options = ArgumentAs<const GraphOptions*>(argument)) {
                SetXYOptions(document, *options, graph);
            }
            return kNoError;
        case GraphMsgOptionsDialog:
            // A dialog that was cancelled leaves the answer, the layout and laidOut alone. After a
            // confirmed one the relayout is done here, and laidOut reports it.
            if (RunXYOptionsDialog(graph)) {
                TakeXYOptions(document, graph);
                laidOut = true;
                Answer(answer, 1);
            }
            return kNoError;
        case GraphMsgGetSaveData:
            AnswerSaveData(answer, XYSaveData(TakeData(graph), SaveOrder(argument)));
            return kNoError;
        default: return std::nullopt;
    }
}

// The ranges measured again, and the regression lines as the option says.
void MeasureXY(Graph& graph) {
    ComputeXYRanges(graph);
    // Cleared first, because FollowRegressionOption keeps lines it finds and they would still fit
    // the old data.
    TakeData(graph).regression.reset();
    FollowRegressionOption(graph);
}

// The graph still holds the old type's data: the check reads the graph alone.
ResultCode AcceptXYType(Graph& graph) {
    XYKinds kinds;
    // The kinds found here are dropped; InitXYChartDefaults finds them again. A refused graph is
    // returned before its settings are touched.
    const ResultCode check = CheckXYData(graph, SharedXFor(graph), kinds);
    if (check != kNoError) return check;
    CheckLabelSettings(graph);
    NormalizeTipSettings(graph);
    return kNoError;
}

// Drawing, hit testing and tips need a document and quietly do nothing without one; what is not
// answered here goes on to the option messages.
std::optional<ResultCode> AnswerXYMessage(ChartDocument* document, GraphMessage message,
                                          const GraphArgument& argument, GraphAnswer* answer,
                                          Graph& graph, bool& laidOut) {
    switch (message) {
        // Releases the fitted lines, which can be built again from the series.
        case GraphMsgDispose: TakeData(graph).regression.reset(); return kNoError;
        case GraphMsgAcceptType: return AcceptXYType(graph);
        case GraphMsgDuplicate: CopyTypeDataFrom<XYChartData>(argument, graph); return kNoError;
        case GraphMsgDraw:
            if (document != nullptr) DrawXYChart(*document, graph);
            return kNoError;
        case GraphMsgDrawSelection:
            if (document != nullptr) DrawXYSelection(*document, graph);
            return kNoError;
        // Nothing to do for the type itself, but the message is listed in kXYCheckedAfter, so it
        // still leads to the check of the frame.
        case GraphMsgBoundsChanged: return kNoError;
        case GraphMsgSetData:
        case GraphMsgDataChanged:
            // MeasureXY is handed over to bring the ranges and regression lines up to date with
            // the new data.
            return ChangeFlatData(document, message, argument, 1, kXYLayout, MeasureXY, graph,
                                  laidOut);
        case GraphMsgLayout: RelayoutFlat(document, kXYLayout, graph); return kNoError;
        // The X axis borrows the transposed routines, but the chart as a whole stands upright.
        case GraphMsgIsTransposed: Answer(answer, 0); return kNoError;
        case GraphMsgHitPart:
            if (document != nullptr) {
                Answer(answer, HitTestXYChart(*document, ArgumentAs<Point>(argument), graph));
            }
            return kNoError;
        case GraphMsgAttributeMenus:
            Answer(answer, static_cast<int32_t>(AttributeMenus2D(graph) & kXYMenus));
            return kNoError;
        case GraphMsgGetTip:
            if (TipBlock* block = ArgumentAs<TipBlock*>(argument); block && document) {
                FindXYTip(*document, *block, graph);
            }
            return kNoError;
        // Refused outright, so these do not reach the option messages.
        case GraphMsgMoved:
        case GraphMsgGetBarOffsets:
        case GraphMsgSetBarOffsets: return kGraphNotHandled;
        default: return AnswerXYOptionMessage(document, message, argument, answer, graph, laidOut);
    }
}

void WriteReal(ByteWriter& writer, double value) {
    WriteStoredReal(writer, value);
}

}  // namespace

ResultCode XYChartHandler(ChartDocument* document, GraphMessage message,
                          const GraphArgument& argument, GraphAnswer* answer, Graph& graph) {
    // Init is answered ahead of the shared handler, because it is the step that sets the chart
    // type and fills the type data the other messages work on.
    if (message == GraphMsgInit) return InitXYChart(document, argument, graph);
    return HandleFlatMessage(document, message, argument, answer, graph, kXYLayout,
                             AnswerXYMessage);
}

// The field order and widths are the stored format, and XYDataFromStored must read them in the
// same sequence. The fitted lines are not written, just the option that asks for them.
ByteVector XYSaveData(const XYChartData& data, ByteOrder order) {
    const XAxisScale& x = data.x;
    ByteWriter writer(order);
    writer.U8(x.kind);
    writer.U8(0);
    writer.I16(x.crossMode);
    writer.U8(x.autoMin);
    writer.U8(x.autoMax);
    writer.U8(x.autoMinor);
    writer.U8(x.autoMajor);
    for (const double real : {x.dataMin, x.dataMax, x.axisMin, x.axisMax}) WriteReal(writer, real);
    writer.I16(x.unitA);
    WriteReal(writer, x.stepA);
    writer.I16(x.unitB);
    WriteReal(writer, x.stepB);
    WriteReal(writer, x.scale);
    WriteReal(writer, x.crossValue);
    // Four filler bytes, which the reader passes over with an I32.
    writer.I32(0);
    writer.U8(data.sharedX);
    // Fills the gap up to the marker: 106 - 96 - 1 = 9 bytes, at offsets 97 to 105. The marker,
    // the lines, the regression option and a closing zero follow.
    writer.Zeros(kMarkerAt - kSharedXAt - 1);
    writer.U8(static_cast<uint8_t>(data.markerShape));
    writer.U8(static_cast<uint8_t>(data.lineMode));
    writer.U8(data.showRegression);
    writer.U8(0);
    return writer.Take();
}

// Reads the fields in the order XYSaveData writes them, in the byte order given by the caller, and
// brings the options into range on the way.
XYChartData XYDataFromStored(ByteSpan stored, ByteOrder order) {
    XYChartData data;
    XAxisScale& x = data.x;
    ByteReader reader(stored, order);
    x.kind = reader.U8();
    // The filler byte after the kind; reading it keeps the 16-bit field that follows at offset 2.
    reader.U8();
    x.crossMode = reader.I16();
    x.autoMin = reader.U8();
    x.autoMax = reader.U8();
    x.autoMinor = reader.U8();
    x.autoMajor = reader.U8();
    for (double* real : {&x.dataMin, &x.dataMax, &x.axisMin, &x.axisMax}) {
        *real = ReadStoredReal(reader);
    }
    x.unitA = reader.I16();
    x.stepA = ReadStoredReal(reader);
    x.unitB = reader.I16();
    x.stepB = ReadStoredReal(reader);
    x.scale = ReadStoredReal(reader);
    x.crossValue = ReadStoredReal(reader);
    reader.I32();
    // Any nonzero byte becomes 1, so the field holds 0 or 1 from here on.
    data.sharedX = reader.U8() != 0 ? 1 : 0;
    // Bounded by what is left, so a short block is not skipped past its end.
    reader.Skip(std::min(reader.Remaining(), kMarkerAt - kSharedXAt - 1));
    const uint8_t marker = reader.U8();
    const uint8_t lines = reader.U8();
    // Unknown bytes get the same fallbacks as in SetXYOptions: circles for the marker and no
    // lines.
    data.markerShape = marker <= 3 ? static_cast<XYMarker>(marker) : XYMarker::Circle;
    data.lineMode = lines <= 2 ? static_cast<XYLines>(lines) : XYLines::None;
    data.showRegression = reader.U8() == 1 ? 1 : 0;
    // A block cut short before its options draws the points as circles.
    if (data.markerShape == XYMarker::None && data.lineMode == XYLines::None) {
        data.markerShape = XYMarker::Circle;
    }
    return data;
}

}  // namespace kz::chart
