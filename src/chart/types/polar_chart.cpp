// The polar chart handler.
#include "chart/types/polar_chart.h"

#include <cmath>

#include "chart/draw/pen.h"
#include "chart/graph/axes_2d.h"
#include "chart/graph/data_series.h"
#include "chart/graph/graph_drawing.h"
#include "chart/graph/layout_2d.h"
#include "chart/graph/value_labels.h"
#include "chart/graph/value_scale.h"
#include "chart/types/chart_types.h"
#include "chart/types/flat_type_messages.h"
#include "chart/types/polar_geometry.h"
#include "chart/types/type_drawing.h"
#include "chart/types/xy_chart.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"

namespace kz::chart {

namespace {

constexpr int kMinimumLabelSpacing = 16;
// Applied with AND to the common 2D menus, so it can only take menus away.
constexpr uint32_t kPolarMenus = 0xFF19FFFF;
constexpr size_t kRingLabels = 1;
constexpr size_t kAngleLabels = 0;
// A polar chart plots its series in pairs, a distance and an angle.
constexpr size_t kFewestPolarSeries = 2;

PolarChartData& TakeData(Graph& graph) {
    return TakeTypeData<PolarChartData>(graph);
}

// After these the frame may no longer fit the object's bounds.
constexpr GraphMessage kPolarCheckedAfter[] = {GraphMsgSetOptions, GraphMsgBoundsChanged,
                                               GraphMsgDataChanged, GraphMsgLayout};
// Passed to every relayout and to the shared handler, so that all of them lay the chart out
// through LayoutPolarChart.
const FlatTypeLayout kPolarLayout{LayoutPolarChart, UprightOrientation, kPolarCheckedAfter};

bool IsDates(const Graph& graph) {
    return graph.valueKind == static_cast<uint8_t>(ValueKind::Dates);
}
bool IsLogarithmic(const Graph& graph) {
    return graph.valueKind == static_cast<uint8_t>(ValueKind::Logarithmic);
}
// The even series of a pair holds the distances and the odd one the angles. A last series without
// a partner forms no pair: 5 series give 2.
size_t PairCount(const Graph& graph) {
    return graph.seriesList.size() / 2;
}

// Maps a radius value to pixels from the centre: with axisMin 10 and valueScale 2, the value 25
// lies (25 - 10) x 2 = 30 pixels out.
ValueMapping RadiusAxis(const Graph& graph) {
    return {graph.axisMin, graph.valueScale, false};
}

// The smallest and largest radius value, from the first value of the first series on.
void ComputePolarRange(Graph& graph) {
    const bool logarithmic = IsLogarithmic(graph);
    double minimum = 0;
    double maximum = 0;
    if (!graph.seriesList.empty()) {
        // Seeding from a real value instead of 0 keeps a range such as 5 to 9 from being stretched
        // down to 0.
        minimum = maximum =
            SeriesValueAsReal(LogarithmicIf(logarithmic), 1, graph.seriesList.front().values);
    }
    // The step of 2 passes over the angle series; an angle of 270 must not widen the radius axis.
    for (size_t series = 0; series < graph.seriesList.size(); series += 2) {
        const DataSeries& values = graph.seriesList[series].values;
        for (int index = 1; index <= values.count; ++index) {
            const double value = SeriesValueAsReal(LogarithmicIf(logarithmic), index, values);
            minimum = std::min(minimum, value);
            maximum = std::max(maximum, value);
        }
    }
    graph.dataMin = minimum;
    graph.dataMax = maximum;
}

// Shared by the default setup and by the question whether a graph can take this type, so both
// refuse the same data. Dates are refused first, whatever the number of series.
ResultCode CheckPolarData(const Graph& graph) {
    if (IsDates(graph)) return kCannotBePlotted;
    if (graph.seriesList.size() < kFewestPolarSeries) return kTooFewSeries;
    return kNoError;
}

ResultCode InitPolarChartDefaults(ChartDocument* document, Graph& graph) {
    // Checked before anything is changed, so a refused graph keeps its fills, pens and names.
    if (const ResultCode refused = CheckPolarData(graph); refused != kNoError) return refused;
    TakeData(graph);
    // Fills, pens, names and tips are counted by pair, not by series: 4 series get 2 of each.
    // Drawing, hit testing and the legend lookup in FindPolarTip index these lists by pair too.
    const int pairs = static_cast<int>(PairCount(graph));
    SetFillListCount(document, FillDefaults::Document, pairs, graph.seriesFills);
    SetPenListCount(pairs, graph.seriesPens);
    MakeXYPairNames(pairs, graph);
    SetLegendSwatches(graph);
    FitTipsToSeriesCount(pairs, graph);
    graph.grids[kCategoryAxis].showB = 1;
    // showB is the flag DrawPolarRings reads for the major rings, so a new chart starts with those
    // switched on.
    graph.grids[kValueAxis].showB = 1;
    graph.version = 2;
    ComputePolarRange(graph);
    return kNoError;
}

ResultCode InitPolarChart(ChartDocument* document, const GraphArgument& argument, Graph& graph) {
    const SavedTypeBlock* saved = ArgumentAs<const SavedTypeBlock*>(argument);
    // No saved block, or an empty one, means a new chart and takes the defaults. A block with
    // bytes restores only the option; the fills, pens, names and data range of the graph are not
    // touched here.
    if (saved == nullptr || saved->bytes.empty()) return InitPolarChartDefaults(document, graph);
    graph.version = 2;
    ByteReader reader(saved->bytes, saved->order);
    TakeData(graph).option = reader.I16();
    return kNoError;
}

// ---- Labels ----

std::string ScaleLabelText(const NumberFormat& format, double value, const Graph& graph) {
    // On a logarithmic axis the walk runs over exponents, so the label shows the power: 3 is
    // written as 1000.
    if (IsLogarithmic(graph)) value = std::pow(10.0, value);
    return FormatLabelValue(format, value, DateIf(IsDates(graph)));
}

struct LabelFont {
    int ascent = 0;
    int lineHeight = 0;
};
// Selects the labels' text style and measures it. The order matters, since GetFontInfo reports on
// the font currently set, and the style stays selected for the LabelAt calls that follow.
LabelFont SetLabelFont(const AxisLabels& labels) {
    ChartSetTextStyle(labels.style);
    const FontInfo info = toolbox::GetFontInfo();
    return {info.ascent, info.ascent + info.descent};
}

// Draws a label centred on a point, or only measures it, and returns its box in both cases.
// Because both go through the same request, the measured boxes agree with what is drawn.
Rect LabelAt(ChartDocument& document, bool draw, Point centre, const LabelFont& font,
             const std::string& text) {
    LabelStringRequest request;
    request.draw = draw;
    // The rectangle is only the centre point, without width or height; the box that counts is the
    // one LabelString returns.
    request.rect = {centre.v, centre.h, centre.v, centre.h};
    request.centreH = toolbox::IntegerToFixed(centre.h);
    request.centreV = toolbox::IntegerToFixed(centre.v);
    request.ascent = font.ascent;
    request.lineHeight = font.lineHeight;
    return LabelString(document, request, text);
}

// Labels the rings along the horizontal line from the centre to the right. It serves drawing as
// well as measuring: LayoutPolarChart hands it to ScaleValueAxis, while DrawPolarChart calls it
// without `overlap` and `extent`, which may both be null.
void DrawPolarRingLabels(ChartDocument& document, LabelMode mode, bool* overlap, Rect* extent,
                         Graph& graph) {
    const AxisLabels& labels = graph.axisLabels[kRingLabels];
    if (labels.placement == 0) return;
    const LabelFont font = SetLabelFont(labels);
    const PolarCircle circle = PolarCircleIn(graph.plotRect);
    Rect previous;
    for (ScaleWalk walk(graph.axisMin, graph.unitB, graph.stepB, IsDates(graph));
         walk.Value() <= graph.axisMax;) {
        const int h = circle.centre.h + PolarRingRadius(RadiusAxis(graph), walk.Value());
        // Radii grow with the value, so once one label's centre is past the right edge the later
        // ones would be too.
        if (h > graph.plotRect.right) break;
        const Rect label = LabelAt(document, mode == LabelMode::Draw, {circle.centre.v, h}, font,
                                   ScaleLabelText(labels.format, walk.Value(), graph));
        if (extent != nullptr) *extent = extent->Union(label);
        // Each label is compared only with the one before it, which is enough along a single line.
        // The first has an empty rectangle to compare with and so never overlaps.
        if (overlap != nullptr && !previous.Intersection(label).IsEmpty()) {
            *overlap = true;
            // With an automatic major step one collision ends the walk. With a fixed step the walk
            // goes on, so that `extent` takes in the remaining labels.
            if (graph.autoMajor != 0) break;
        }
        previous = label;
        if (!walk.Next()) break;
    }
}

// All four passes share one loop, so the labels are marked, hit and united at the very places
// where they are drawn. Only Draw puts text on the screen; the others measure.
enum class AnglePass : uint8_t { Draw, Mark, Hit, Unite };
// Whether a label holds the point (Hit), or the labels' union (Unite).
struct AngleResult {
    bool hit = false;
    Rect united;
};
AngleResult DrawPolarAngleLabels(ChartDocument& document, AnglePass pass, Point point,
                                 Graph& graph) {
    AngleResult result;
    const AxisLabels& labels = graph.axisLabels[kAngleLabels];
    if (labels.placement == 0) return result;
    const LabelFont font = SetLabelFont(labels);
    const PolarCircle circle = PolarCircleIn(graph.plotRect);
    for (int index = 0; index < kPolarAngleLabelCount; ++index) {
        const int degrees = index * kPolarAngleLabelStep;
        const Point centre = PolarAngleLabelPoint(circle, font.lineHeight, degrees);
        const Rect label = LabelAt(document, pass == AnglePass::Draw, centre, font,
                                   FormatLabelValue(labels.format, degrees, LabelValue::Number));
        if (pass == AnglePass::Mark) PaintRectMarks(label);
        if (pass == AnglePass::Hit && label.Contains(point)) {
            // The first label that holds the point ends the loop, so `united` covers only the
            // labels before it. Use the union from a Unite pass, which runs through all of them.
            result.hit = true;
            return result;
        }
        result.united = result.united.Union(label);
    }
    return result;
}

}  // namespace

void LayoutPolarChart(ChartDocument* document, int width, int height, Graph& graph) {
    // The plot is a square at the top left, sized by the shorter side: 300 x 200 gives a plot of
    // 200 x 200.
    const int16_t diameter = static_cast<int16_t>(std::min(width, height));
    graph.plotRect = {0, 0, diameter, diameter};
    // Rectangles of an earlier layout are cleared first, and they stay empty when there is no
    // document to measure text with.
    for (int axis = 0; axis < 2; ++axis) {
        graph.axes[static_cast<size_t>(axis)].lineRect = {};
        graph.axisLabels[static_cast<size_t>(axis)].rect = {};
        graph.axisTitles[static_cast<size_t>(axis)].labels.rect = {};
    }
    if (document != nullptr) {
        Rect rings;
        // The axis runs from the centre to the edge, so its length is half the diameter: 100
        // pixels for a plot of 200. The plot rectangle must be set by now, because the label
        // routine takes the circle from it.
        ScaleValueAxis(*document, DrawPolarRingLabels, &rings, diameter / 2, kMinimumLabelSpacing,
                       graph);
        graph.axisLabels[kRingLabels].rect = rings;
        // The angle labels don't depend on the value scale; only their union is stored, and hit
        // testing measures each label again.
        graph.axisLabels[kAngleLabels].rect =
            DrawPolarAngleLabels(*document, AnglePass::Unite, {}, graph).united;
    }
    graph.frame = FlatFrame(document, kBoundsAll, {}, graph);
    // Without a document nothing was measured: the layout stays due.
    graph.dirty = document != nullptr ? 0 : 1;
}

namespace {

// ---- Drawing ----

struct RingRadii {
    int32_t inner = 0;  // the second-to-last ring drawn
    int32_t outer = 0;  // the last
};

// Draws the circle at the plot's edge and then the rings of one grid step. The radii returned are
// those of the last two rings inside the plot, not of the edge circle; both are 0 when the grid is
// hidden or its pen paints nothing.
RingRadii DrawPolarRings(ChartDocument& document, GridStep step, const Graph& graph) {
    RingRadii radii;
    const GraphGrid& grid = graph.grids[kValueAxis];
    const bool minor = step == GridStep::Minor;
    const ChartPen& pen = minor ? grid.penA : grid.penB;
    if ((minor ? grid.showA : grid.showB) == 0 || pen.paint.paintKind == PaintKind::None) {
        return radii;
    }
    ChartSetPen(document, pen);
    const Rect& plot = graph.plotRect;
    toolbox::FrameArc({plot.top, plot.left, plot.bottom - 1, plot.right - 1}, 0, 360);
    const PolarCircle circle = PolarCircleIn(plot);
    for (ScaleWalk walk(graph.axisMin, minor ? graph.unitA : graph.unitB,
                        minor ? graph.stepA : graph.stepB, IsDates(graph));
         walk.Value() < graph.axisMax;) {
        // Stepping before drawing leaves out the ring at axisMin, which would have radius 0. The
        // loop tests axisMax before the step, so the new value can lie beyond it, and
        // PolarRingInside decides whether the ring is drawn.
        if (!walk.Next()) break;
        const int32_t radius = PolarRingRadius(RadiusAxis(graph), walk.Value());
        if (!PolarRingInside(plot, circle, radius)) continue;
        const Point c = circle.centre;
        toolbox::FrameArc({c.v - radius, c.h - radius, c.v + radius, c.h + radius}, 0, 360);
        // Shifts the last ring into `inner`: rings of 20, 40 and 60 end as inner 40 and outer 60.
        // A single ring leaves inner at 0.
        radii = {radii.outer, radius};
    }
    EndPictureLines(document);
    return radii;
}

void DrawPolarSpokes(ChartDocument& document, const RingRadii& major, const Graph& graph) {
    // The ring pen is still set from DrawPolarRings, so it is reset before the one-pixel spokes
    // are drawn.
    toolbox::ResetPen();
    ChartPenSize(document, 1, 1);
    SetChartForeColour(0);
    for (const PolarSpoke& spoke :
         PolarSpokes(PolarCircleIn(graph.plotRect), major.inner, major.outer)) {
        ChartMoveTo(document, spoke.from.h, spoke.from.v);
        ChartLineTo(document, spoke.to.h, spoke.to.v);
    }
}

// The marker of point `point` (from 0) of pair `pair` (from 0).
Rect MarkerOf(const Graph& graph, size_t pair, int point) {
    const bool logarithmic = IsLogarithmic(graph);
    // Points count from 0 here but series values from 1, hence the + 1. Pair 1 reads its distances
    // from series 2 and its angles from series 3, both counted from 0.
    const double radius =
        SeriesValueAsReal(LogarithmicIf(logarithmic), point + 1, graph.seriesList[2 * pair].values);
    // Angles are read on the linear scale even when the radius axis is logarithmic.
    const double angle =
        SeriesValueAsReal(ValueScale::Linear, point + 1, graph.seriesList[2 * pair + 1].values);
    return PolarMarker(PolarCircleIn(graph.plotRect), RadiusAxis(graph), radius, angle);
}

// The distance series alone decides how many points a pair has; a negative count is treated as no
// points.
int PointCount(const Graph& graph, size_t pair) {
    return std::max(graph.seriesList[2 * pair].values.count, 0);
}

void DrawPolarPoints(ChartDocument& document, const Graph& graph) {
    for (size_t pair = 0; pair < PairCount(graph); ++pair) {
        const ChartPaint* paint = ListEntry(graph.seriesFills, pair);
        const ChartPen* pen = ListEntry(graph.seriesPens, pair);
        // Runs backwards so that point 1 is painted last and lies on top where markers of one pair
        // overlap. Later pairs are painted over earlier ones.
        for (int point = PointCount(graph, pair) - 1; point >= 0; --point) {
            const Rect marker = MarkerOf(graph, pair, point);
            kz::Pattern pattern{};
            // A pair without an entry in the fill list is drawn without a fill, and one without a
            // pen without an outline.
            if (paint != nullptr && ChartSetFillPattern(document, *paint, pattern)) {
                toolbox::FillArc(marker, 0, 360, pattern);
            }
            if (pen != nullptr && pen->paint.paintKind != PaintKind::None) {
                ChartSetPen(document, *pen);
                toolbox::FrameArc(marker, 0, 360);
                EndPictureLines(document);
            }
        }
    }
}

// Paints from back to front: minor rings, major rings over them, spokes, ring labels, markers,
// angle labels and the legend on top. The major rings must come before the spokes, whose ends are
// computed from the radii they return.
void DrawPolarChart(ChartDocument& document, Graph& graph) {
    GraphDrawingScope scope(document);
    ClipToRect(graph.frame, scope.SavedClip());
    DrawPolarRings(document, GridStep::Minor, graph);
    const RingRadii major = DrawPolarRings(document, GridStep::Major, graph);
    DrawPolarSpokes(document, major, graph);
    DrawPolarRingLabels(document, LabelMode::Draw, nullptr, nullptr, graph);
    DrawPolarPoints(document, graph);
    DrawPolarAngleLabels(document, AnglePass::Draw, {}, graph);
    if (graph.legend.visible == 1) DrawLegend(document, DrawPass::Draw, graph);
}

// ---- Hit testing, selection and tips ----

struct PolarHit {
    int pair = 0;   // from 1; 0 for none
    int point = 0;  // from 1
};
PolarHit PolarPointAt(Point point, const Graph& graph) {
    for (size_t pair = 0; pair < PairCount(graph); ++pair) {
        for (int index = PointCount(graph, pair) - 1; index >= 0; --index) {
            if (MarkerOf(graph, pair, index).Contains(point)) {
                // Both numbers are turned to count from 1, which leaves pair 0 free to mean no
                // hit: the third point of the first pair is {1, 3}.
                return {static_cast<int>(pair) + 1, index + 1};
            }
        }
    }
    return {};
}

// Asks the legend first, then the markers and then the labels, so a marker lying over a ring label
// wins. Hits on a marker answer with its pair, not with the single point.
int32_t HitTestPolarChart(ChartDocument& document, Point point, Graph& graph) {
    if (graph.legend.visible == 1 && HitLegend(point, graph)) {
        return MakePartCode(GraphPartKind::Legend, 0);
    }
    if (const PolarHit hit = PolarPointAt(point, graph); hit.pair != 0) {
        return MakePartCode(GraphPartKind::Series, hit.pair);
    }
    // Uses the union stored by the last layout, so a click in the gap between two ring labels
    // counts as well.
    if (graph.axisLabels[kRingLabels].rect.Contains(point)) {
        return MakePartCode(GraphPartKind::AxisLabels, kRingLabels);
    }
    // Angle labels are tested one by one, since their union would also take in the space between
    // them.
    if (DrawPolarAngleLabels(document, AnglePass::Hit, point, graph).hit) {
        return MakePartCode(GraphPartKind::AxisLabels, kAngleLabels);
    }
    return 0;
}

void DrawPolarSelection(ChartDocument& document, Graph& graph) {
    const GraphPartKind kind = PartKindOf(graph.selectedPart);
    const int index = PartIndexOf(graph.selectedPart);
    if (kind == GraphPartKind::Legend) {
        MarkLegend(graph);
    } else if (kind == GraphPartKind::AxisLabels && index == kRingLabels) {
        PaintRectMarks(graph.axisLabels[kRingLabels].rect);
    } else if (kind == GraphPartKind::AxisLabels && index == kAngleLabels) {
        // Each angle label gets its own marks, while the ring labels are marked as one rectangle.
        DrawPolarAngleLabels(document, AnglePass::Mark, {}, graph);
    } else if (kind == GraphPartKind::Series && index >= 1 &&
               static_cast<size_t>(index) <= PairCount(graph)) {
        // The part index is the pair counted from 1, as HitTestPolarChart made it. The bounds test
        // above means that a selection whose pair no longer exists marks nothing.
        const size_t pair = static_cast<size_t>(index - 1);
        for (int point = 0; point < PointCount(graph, pair); ++point) {
            PaintRectMarks(MarkerOf(graph, pair, point));
        }
    }
}

std::string TipValue(const NumberFormat& format, double value) {
    return FormatLabelValue(format, value, LabelValue::Number);
}

void FindPolarTip(TipBlock& block, const Graph& graph) {
    const PolarHit hit = PolarPointAt(block.point, graph);
    // Without a hit the block is left exactly as the caller passed it.
    if (hit.pair == 0) return;
    block.element = static_cast<int16_t>(hit.point);
    block.series = static_cast<int16_t>(hit.pair);
    const uint8_t contents = graph.tipSettings.contents;
    std::string text;
    // The pieces are joined in a fixed order: with all three contents, category North, name A,
    // distance 5 and angle 90 give "North * A : 5 / 90".
    if ((contents & kTipCategory) != 0) {
        text = SeriesItemText(graph.categories, hit.point, graph.axisLabels[kCategoryAxis].format);
    }
    if ((contents & kTipSeriesName) != 0) {
        // The star only separates, so it is left out when no category text came before it.
        if (!text.empty()) text += " * ";
        if (const LegendItem* item =
                ListEntry(graph.legend.items, static_cast<size_t>(hit.pair - 1));
            item != nullptr && item->text) {
            text.append(item->text->begin(), item->text->end());
        }
    }
    if ((contents & kTipValue) != 0) {
        if ((contents & (kTipCategory | kTipSeriesName)) != 0) text += " : ";
        const size_t pair = static_cast<size_t>(hit.pair - 1);
        const NumberFormat& format = graph.tipSettings.valueFormat;
        // Distance and angle are both read with the linear scale here, while MarkerOf follows the
        // graph's own scale for the distance.
        text += TipValue(format, SeriesValueAsReal(ValueScale::Linear, hit.point,
                                                   graph.seriesList[2 * pair].values));
        text += " / ";
        text += TipValue(format, SeriesValueAsReal(ValueScale::Linear, hit.point,
                                                   graph.seriesList[2 * pair + 1].values));
    }
    // The text is cut to its first 255 bytes.
    block.text = text.substr(0, 255);
}

// The type's one option: asked, set, and saved with the graph.
std::optional<ResultCode> AnswerPolarOptionMessage(ChartDocument* document, GraphMessage message,
                                                   const GraphArgument& argument,
                                                   GraphAnswer* answer, Graph& graph) {
    switch (message) {
        case GraphMsgGetOptions: AnswerOptions(answer, {TakeData(graph).option}); return kNoError;
        case GraphMsgSetOptions:
            if (const GraphOptions* options = ArgumentAs<const GraphOptions*>(argument)) {
                // A null pointer or an empty list keeps the old option, but the relayout below
                // still takes place.
                if (!options->empty()) TakeData(graph).option = options->front();
            }
            RelayoutFlat(document, kPolarLayout, graph);
            // Must follow the relayout: LayoutPolarChart sets dirty to 0 when it has a document,
            // so a flag set earlier would be lost.
            graph.dirty = 1;
            return kNoError;
        case GraphMsgGetSaveData: {
            ByteWriter writer(SaveOrder(argument));
            // The stored form is this one 16-bit integer in the requested byte order.
            // InitPolarChart reads it back, so both must change together.
            writer.I16(TakeData(graph).option);
            AnswerSaveData(answer, writer.Take());
            return kNoError;
        }
        default: return std::nullopt;
    }
}

ResultCode AcceptPolarType(Graph& graph) {
    if (const ResultCode refused = CheckPolarData(graph); refused != kNoError) return refused;
    CheckLabelSettings(graph);
    NormalizeTipSettings(graph);
    return kNoError;
}

// Answers the messages that are particular to polar charts and passes the rest on to
// AnswerPolarOptionMessage. An empty result means that neither knew the message, which differs
// from kGraphNotHandled, an explicit refusal.
std::optional<ResultCode> AnswerPolarMessage(ChartDocument* document, GraphMessage message,
                                             const GraphArgument& argument, GraphAnswer* answer,
                                             Graph& graph, bool& laidOut) {
    switch (message) {
        case GraphMsgDispose: return kNoError;
        case GraphMsgAcceptType: return AcceptPolarType(graph);
        case GraphMsgDuplicate: CopyTypeDataFrom<PolarChartData>(argument, graph); return kNoError;
        case GraphMsgDraw:
            // Messages that draw or hit-test do nothing without a document and still report
            // success.
            if (document != nullptr) DrawPolarChart(*document, graph);
            return kNoError;
        case GraphMsgDrawSelection:
            if (document != nullptr) DrawPolarSelection(*document, graph);
            return kNoError;
        case GraphMsgBoundsChanged: return kNoError;
        case GraphMsgSetData:
            // ComputePolarRange is passed along so that the radius range can be worked out again
            // from the changed data.
            return ChangeFlatData(document, message, argument, 1, kPolarLayout, ComputePolarRange,
                                  graph, laidOut);
        case GraphMsgDataChanged:
        case GraphMsgLayout: RelayoutFlat(document, kPolarLayout, graph); return kNoError;
        case GraphMsgIsTransposed: Answer(answer, 0); return kNoError;
        case GraphMsgHitPart:
            if (document != nullptr) {
                Answer(answer, HitTestPolarChart(*document, ArgumentAs<Point>(argument), graph));
            }
            return kNoError;
        case GraphMsgAttributeMenus:
            Answer(answer, static_cast<int32_t>(AttributeMenus2D(graph) & kPolarMenus));
            return kNoError;
        case GraphMsgGetTip:
            if (TipBlock* block = ArgumentAs<TipBlock*>(argument)) FindPolarTip(*block, graph);
            return kNoError;
        case GraphMsgMoved:
        case GraphMsgOptionsDialog:
        case GraphMsgGetPicture:
        case GraphMsgSetPicture:
        case GraphMsgGetBarOffsets:
        case GraphMsgSetBarOffsets:
        case GraphMsgGetLabels:
        case GraphMsgSetLabels: return kGraphNotHandled;
        default: return AnswerPolarOptionMessage(document, message, argument, answer, graph);
    }
}

}  // namespace

ResultCode PolarChartHandler(ChartDocument* document, GraphMessage message,
                             const GraphArgument& argument, GraphAnswer* answer, Graph& graph) {
    // Init is answered ahead of the shared handler, because it sets up the type data that the
    // other messages read.
    if (message == GraphMsgInit) return InitPolarChart(document, argument, graph);
    return HandleFlatMessage(document, message, argument, answer, graph, kPolarLayout,
                             AnswerPolarMessage);
}

}  // namespace kz::chart
