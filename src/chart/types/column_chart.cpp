/*
 * Lays out, draws, hit-tests and stores graphs whose values are bars, standing or lying, side by
 * side or stacked. `ColumnChartHandler` receives a message and offers it to groups of message
 * functions in turn until one handles it. A layout turns the series values into the flat list
 * `barRects`, and drawing, hit testing, tips and selection marks read that list instead of working
 * the bars out again. The list must match the present data, so a change of data or options lays
 * the graph out anew, or marks it dirty when there is no document. Bars are stored without the
 * depth offset; code that shows or hits their front faces applies it.
 */
#include "chart/types/column_chart.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "chart/dialogs/type_options.h"
#include "chart/document/chart_document.h"
#include "chart/draw/pen.h"
#include "chart/graph/axes_2d.h"
#include "chart/graph/data_series.h"
#include "chart/graph/graph_drawing.h"
#include "chart/graph/graph_messages.h"
#include "chart/graph/layout_2d.h"
#include "chart/graph/value_labels.h"
#include "chart/types/chart_types.h"
#include "chart/types/picture_chart.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/text.h"

namespace kz::chart {

namespace {

constexpr int16_t kDefaultGap = 25;
// The upper end for overlap and gap. A stored block is clamped to it, while the options message
// keeps the old value when the new one lies outside.
constexpr int16_t kMostPercent = 100;
// Set on the graph both for a new graph and for one read from a stored block.
constexpr int32_t kColumnVersion = 2;
// A shorter list of options is ignored as a whole.
constexpr size_t kOptionCount = 4;
// Turns a percentage into a fraction, and a category's sum into the divisor that gives percent:
// with a sum of 50 the divisor is 0.5, and a value of 10 becomes 20.
constexpr double kPercent = 0.01;

// One walk over the labels serves four purposes, so that marks, hits and bounds use the same
// placement as the drawing.
enum class LabelsPass : uint8_t { Draw = 0, MarkSeries = 1, Hit = 2, Bounds = 3 };

// Gives `ColumnBars` something lasting to refer to when a graph has no column data.
const std::vector<Rect> kNoBars;

// Null until Init or Duplicate has attached the type's data, so callers check it unless the
// handler has already done so.
ColumnChartData* ColumnData(Graph& graph) {
    return TypeDataAs<ColumnChartData>(graph);
}

const ColumnChartData* ColumnData(const Graph& graph) {
    return TypeDataAs<ColumnChartData>(graph);
}

// A graph without the type's data counts as upright, which spares the callers a check.
GraphOrientation OrientationOf(const Graph& graph) {
    const ColumnChartData* data = ColumnData(graph);
    return data != nullptr && data->horizontal ? GraphOrientation::Transposed
                                               : GraphOrientation::Upright;
}

// Bars and labels both pass this through `LogarithmicIf` when they read a value, so that the two
// agree.
bool Logarithmic(const Graph& graph) {
    return graph.valueKind == static_cast<uint8_t>(ValueKind::Logarithmic);
}

// 16.16 fixed point to the nearest pixel, halves away from zero.
int FixedRound(int64_t value) {
    // Negative values are mirrored first, since a plain shift rounds downwards: 1.5 gives 2 and
    // -1.5 gives -2, where adding a half and shifting would give -1.
    return static_cast<int>(value >= 0 ? (value + 0x8000) >> 16 : -((-value + 0x8000) >> 16));
}

// The pixel of a value along the value axis; values below the axis's start stop at its edge.
int BarValuePixel(double value, GraphOrientation orientation, const Graph& graph) {
    // With the axis starting at 10 and 2 pixels to the unit, the value 35 lies 50 pixels along; on
    // an upright plot whose bottom is at 200 that is pixel 150.
    const double difference = value - graph.axisMin;
    // The limit keeps the conversion to int defined for huge values; `BarRect` later cuts the bar
    // at the plot's edge. A value that is not a number fails the comparison and gives 0.
    const double reach = difference > 0 ? std::min(difference * graph.valueScale, 30000.0) : 0;
    const int along = static_cast<int>(reach);
    const Rect& plot = graph.plotRect;
    const bool reversed = graph.axes[kValueAxis].reversed != 0;
    // Vertical pixels grow downwards, so upright values are subtracted from the bottom edge unless
    // the axis is reversed.
    if (orientation == GraphOrientation::Upright)
        return reversed ? plot.top + along : plot.bottom - along;
    return reversed ? plot.right - along : plot.left + along;
}

// The ends are unordered: `to` may be smaller than `from`, as in an upright bar of a positive
// value. `BarRect` sorts them.
struct BarSpan {
    int from = 0;  // pixels along the value axis
    int to = 0;
};

// The bar of one value: from the category axis, or stacked on the sums so far.
BarSpan ValueSpan(double value, double total, StackingMode stacking, double& positive,
                  double& negative, GraphOrientation orientation, const Graph& graph) {
    // Without stacking the bar starts at the category axis line, which need not lie at the edge of
    // the plot.
    if (stacking == StackingMode::None) {
        return {graph.axes[kCategoryAxis].position, BarValuePixel(value, orientation, graph)};
    }
    // Positive and negative values pile up separately, away from zero on both sides; zero joins
    // the positive ones. With 2, 3 and -1 the bars run from 0 to 2, 2 to 5 and 0 to -1.
    double& sum = value >= 0 ? positive : negative;
    double start = sum;
    double end = sum + value;
    // The sum keeps the plain values; the division below works on copies, so the next series
    // starts from an unscaled sum.
    sum = end;
    // `total` is already a hundredth of the category's sum: for 2, 3 and -1 it is 0.06, and the
    // second bar runs from about 33.3 to 83.3. A category whose total is zero skips the division
    // and keeps its zeros.
    if (stacking == StackingMode::Percent && total > 0) {
        start /= total;
        end /= total;
    }
    return {BarValuePixel(start, orientation, graph), BarValuePixel(end, orientation, graph)};
}

// Where the bars of one category start across the category axis, and their width and step, in
// 16.16 pixels. The gap is split around the category's bars; bars overlap by `overlap`.
struct BarGeometry {
    int64_t origin = 0;
    int64_t slot = 0;
    int64_t width = 0;
    int64_t step = 0;
    int64_t lead = 0;
    // When set, step, lead and slot are negative and a bar extends from its position towards
    // smaller pixels.
    bool backwards = false;
};

BarGeometry GeometryOf(const ColumnChartData& data, int categories, int series,
                       GraphOrientation orientation, const Graph& graph) {
    const Rect& plot = graph.plotRect;
    const bool upright = orientation == GraphOrientation::Upright;
    const double overlap = data.overlap * kPercent;
    const double gap = data.gap * kPercent;
    const int length = upright ? plot.Width() : plot.Height();
    BarGeometry geometry;
    // Fractions of a pixel are kept through the whole sum and rounded at the end, so that errors
    // do not add up across many categories.
    geometry.slot = (static_cast<int64_t>(length) << 16) / std::max(categories, 1);
    // With at least one series and both percentages between 0 and 100 the divisor is 1 or more, so
    // it cannot be zero and a bar is no wider than its slot.
    geometry.width = static_cast<int64_t>(geometry.slot / ((1 - overlap) * (series - 1) + gap + 1));
    // An overlap of 100 percent gives a step of 0, and the bars of a category lie on top of one
    // another.
    geometry.step = geometry.width - static_cast<int64_t>(geometry.width * overlap);
    geometry.lead = static_cast<int64_t>(gap * 0.5 * geometry.width);
    const bool reversed = graph.axes[kCategoryAxis].reversed != 0;
    // Upright bars run from the left edge, or from the right one when reversed; lying bars from
    // the bottom edge up, or from the top edge down when reversed.
    geometry.backwards = upright ? reversed : !reversed;
    if (upright) {
        geometry.origin = static_cast<int64_t>(reversed ? plot.right : plot.left) << 16;
    } else {
        geometry.origin = static_cast<int64_t>(reversed ? plot.top : plot.bottom) << 16;
    }
    // Turning all three signs lets `BuildBars` use the same additions in both directions; the
    // width stays positive.
    if (geometry.backwards) {
        geometry.step = -geometry.step;
        geometry.lead = -geometry.lead;
        geometry.slot = -geometry.slot;
    }
    return geometry;
}

// Cuts the bar to the plot along the value axis and puts the two directions into the right sides
// of the rectangle, whose order is top, left, bottom, right.
Rect BarRect(int acrossFrom, int acrossTo, BarSpan span, GraphOrientation orientation,
             const Graph& graph) {
    const Rect& plot = graph.plotRect;
    int low = std::min(span.from, span.to);
    int high = std::max(span.from, span.to);
    if (orientation == GraphOrientation::Upright) {
        low = std::max(low, static_cast<int>(plot.top));
        high = std::min(high, static_cast<int>(plot.bottom));
        // A bar wholly outside the plot would come out inverted. With a plot from 0 to 200 and a
        // span from -40 to -10, `low` becomes 0 and `high` stays -10, so the result is an empty
        // rectangle at 0.
        return Rect(low, acrossFrom, std::max(low, high), acrossTo);
    }
    low = std::max(low, static_cast<int>(plot.left));
    high = std::min(high, static_cast<int>(plot.right));
    return Rect(acrossFrom, low, acrossTo, std::max(low, high));
}

// Fills `barRects` category by category, the series of each in order: with three series, category
// 2 of series 1 is entry 3. Readers recover both numbers by dividing by the series count, so this
// order and the count must stay as they were at the layout.
void BuildBars(ColumnChartData& data, GraphOrientation orientation, const Graph& graph) {
    const int categories = CategoryCount(graph);
    const int series = SeriesCount(graph);
    // Sized even for hidden or empty bars, so that the position of an entry keeps its meaning.
    data.barRects.assign(static_cast<size_t>(categories) * static_cast<size_t>(series), Rect{});
    if (categories == 0 || series == 0) return;
    const BarGeometry geometry = GeometryOf(data, categories, series, orientation, graph);
    const bool logarithmic = Logarithmic(graph);
    size_t entry = 0;
    for (int category = 1; category <= categories; ++category) {
        // Worked out afresh from the origin for each category, as the inner loop moves `x` from
        // bar to bar.
        int64_t x = geometry.origin + geometry.lead + (category - 1) * geometry.slot;
        const double total =
            data.stacking == StackingMode::Percent ? SumAbsValues(category, graph) * kPercent : 0;
        // The sums start again in each category; carried over, they would stack one category on
        // the last.
        double positive = 0;
        double negative = 0;
        for (int index = 1; index <= series; ++index) {
            // Backwards, `x` is the bar's far edge, so the width is taken off to get the smaller
            // one.
            const int64_t first = geometry.backwards ? x - geometry.width : x;
            const int acrossFrom = FixedRound(first);
            // Both edges are rounded from the exact position, not the width. Without overlap, one
            // bar's end and the next one's start are the same number, so neighbours meet with no
            // gap or double pixel.
            const int acrossTo = FixedRound(first + geometry.width);
            x += geometry.step;
            const double value =
                SeriesValueAsReal(LogarithmicIf(logarithmic), category,
                                  graph.seriesList[static_cast<size_t>(index - 1)].values);
            const BarSpan span =
                ValueSpan(value, total, data.stacking, positive, negative, orientation, graph);
            data.barRects[entry++] = BarRect(acrossFrom, acrossTo, span, orientation, graph);
        }
    }
}

// ---- Drawing ----

const ChartPaint* FillOf(const Graph& graph, int series) {
    const size_t at = static_cast<size_t>(series - 1);
    return at < graph.seriesFills.size() ? &graph.seriesFills[at] : nullptr;
}

const ChartPen* PenOfSeries(const Graph& graph, int series) {
    const size_t at = static_cast<size_t>(series - 1);
    return at < graph.seriesPens.size() ? &graph.seriesPens[at] : nullptr;
}

// The rectangle's outline is traced as lines, and `EndPictureLines` closes the run before anything
// else is drawn.
void FrameBar(ChartDocument& document, const Rect& rect, const ChartPen& pen) {
    ChartSetPen(document, pen);
    ChartTraceRect(document, rect);
    EndPictureLines(document);
}

// Draws in the order of the list, so where bars of a category overlap, a later series covers an
// earlier one. The frame follows the fill, which would otherwise paint over it.
void DrawFlatBars(ChartDocument& document, const ColumnChartData& data, const Graph& graph) {
    const int series = SeriesCount(graph);
    for (size_t entry = 0; entry < data.barRects.size(); ++entry) {
        const int index = static_cast<int>(entry % static_cast<size_t>(series)) + 1;
        const Rect& bar = data.barRects[entry];
        const ChartPaint* fill = FillOf(graph, index);
        kz::Pattern pattern;
        if (fill != nullptr && ChartSetFillPattern(document, *fill, pattern)) {
            toolbox::FillRect(bar, pattern);
        }
        const ChartPen* pen = PenOfSeries(graph, index);
        if (pen != nullptr && pen->paint.paintKind != PaintKind::None)
            FrameBar(document, bar, *pen);
    }
}

// A face joining an edge of the back rectangle to the same edge of the front one.
struct Face {
    Point points[4];
};

void FillFace(ChartDocument& document, const Face& face, const ChartPaint& paint) {
    kz::Pattern pattern;
    // Tested before the polygon is opened, so that this early return leaves no polygon open.
    if (!ChartSetFillPattern(document, paint, pattern)) return;
    Polygon* polygon = toolbox::OpenPolygon();
    ChartMoveTo(document, face.points[0].h, face.points[0].v);
    // Goes back to the first corner, since the shape must be closed.
    for (const Point corner : {face.points[1], face.points[2], face.points[3], face.points[0]}) {
        ChartLineTo(document, corner.h, corner.v);
    }
    toolbox::ClosePolygon();
    if (polygon != nullptr) toolbox::FillPolygon(*polygon, pattern);
    toolbox::KillPolygon(polygon);
}

// Takes the same way round the corners as `FillFace`, so the outline lies on the edge of the
// filled shape.
void FrameFace(ChartDocument& document, const Face& face, const ChartPen& pen) {
    ChartSetPen(document, pen);
    ChartMoveTo(document, face.points[0].h, face.points[0].v);
    for (const Point corner : {face.points[1], face.points[2], face.points[3], face.points[0]}) {
        ChartLineTo(document, corner.h, corner.v);
    }
    EndPictureLines(document);
}

struct BarFaces {
    Rect front;
    Face top;   // along the top edges (dv >= 1) or the bottom ones
    Face side;  // along the left edges (dh >= 1) or the right ones
};

// Picks the edges that the moved front leaves in view. With dh -10 and dv 10 the front lies 10
// pixels left of and below the back, so the faces run along the top edges and the right ones. An
// offset of 0 folds its face into a line.
BarFaces FacesOf(const Rect& back, int dh, int dv) {
    BarFaces faces;
    faces.front = back.Moved(dh, dv);
    const Rect& front = faces.front;
    const int backV = dv >= 1 ? back.top : back.bottom;
    const int frontV = dv >= 1 ? front.top : front.bottom;
    // The corners go round the face, along the back edge and back along the front one; in another
    // order the polygon would cross itself.
    faces.top = {
        {{backV, back.left}, {backV, back.right}, {frontV, front.right}, {frontV, front.left}}};
    const int backH = dh >= 1 ? back.left : back.right;
    const int frontH = dh >= 1 ? front.left : front.right;
    faces.side = {
        {{back.top, backH}, {back.bottom, backH}, {front.bottom, frontH}, {front.top, frontH}}};
    return faces;
}

// `back` is the rectangle from `barRects`. The faces are drawn first and the front last, and all
// fills come before the frames, so that no fill covers a line of the same bar.
void DrawDepthBar(ChartDocument& document, const Rect& back, int index, bool topFace, bool sideFace,
                  const Graph& graph) {
    const BarFaces faces = FacesOf(back, graph.depthH, graph.depthV);
    const ChartPaint* fill = FillOf(graph, index);
    const ChartPen* pen = PenOfSeries(graph, index);
    if (fill != nullptr && fill->paintKind != PaintKind::None) {
        if (topFace) FillFace(document, faces.top, *fill);
        if (sideFace) FillFace(document, faces.side, *fill);
        ChartFillRect(document, faces.front, *fill);
    }
    if (pen != nullptr && pen->paint.paintKind != PaintKind::None) {
        if (topFace) FrameFace(document, faces.top, *pen);
        if (sideFace) FrameFace(document, faces.side, *pen);
        FrameBar(document, faces.front, *pen);
    }
}

// Draws from the far side to the near one, since each bar's front reaches over its neighbour.
// Needs at least one series and bars built for the present counts.
void DrawDepthBars(ChartDocument& document, const ColumnChartData& data, const Graph& graph) {
    const int categories = CategoryCount(graph);
    const int series = SeriesCount(graph);
    const bool upright = !data.horizontal;
    // With upright bars and a front moved left, the right faces show and the next bar's front
    // covers them, so drawing goes left to right. Lying bars run upwards from the bottom; with a
    // front moved down, the upper bar covers the top face of the one below, so it comes later.
    bool forward = upright ? graph.depthH < 1 : graph.depthV > 0;
    // A reversed axis puts category 1 at the other end, so the same direction on the screen needs
    // the opposite count.
    if (graph.axes[kCategoryAxis].reversed != 0) forward = !forward;
    const bool stacked = data.stacking != StackingMode::None && series > 1;
    for (int step = 0; step < categories; ++step) {
        const int category = forward ? step + 1 : categories - step;
        const size_t first = static_cast<size_t>(category - 1) * static_cast<size_t>(series);
        // Of a stack only the outermost bar shows its face across the stack's end.
        size_t outermost = first;
        for (size_t at = first; at < first + static_cast<size_t>(series); ++at) {
            const Rect& bar = data.barRects[at];
            const Rect& best = data.barRects[outermost];
            // The comparison is strict, so of several bars with the same edge the first is kept
            // and one bar alone is chosen.
            if (upright ? bar.top < best.top : bar.left < best.left) outermost = at;
        }
        for (int turn = 0; turn < series; ++turn) {
            // The series follow the same direction as the categories, as they lie next to one
            // another in the same way.
            const int index = forward ? turn + 1 : series - turn;
            const size_t at = first + static_cast<size_t>(index - 1);
            // Bars that are not stacked each have a free end, so all of them show it.
            const bool mine = !stacked || at == outermost;
            // The end of an upright bar is its top face and that of a lying bar its side face; the
            // other face runs along the bar and is drawn for every bar.
            DrawDepthBar(document, data.barRects[at], index, upright ? mine : true,
                         upright ? true : mine, graph);
        }
    }
}

// ---- Value labels ----

// Draws, marks, hits or bounds the value labels; a hit answers the series.
int ColumnValueLabelsPass(ChartDocument& document, LabelsPass pass, Point point, Rect* bounds,
                          const Graph& graph) {
    const ColumnChartData* data = ColumnData(graph);
    if (data == nullptr || data->barRects.empty()) return 0;
    const int series = SeriesCount(graph);
    const int selected = PartIndexOf(graph.selectedPart);
    const ScopedTextState text;
    for (size_t entry = 0; entry < data->barRects.size(); ++entry) {
        const int index = static_cast<int>(entry % static_cast<size_t>(series)) + 1;
        const int category = static_cast<int>(entry / static_cast<size_t>(series)) + 1;
        // Skipped before any text is measured, as marking concerns the selected series alone.
        if (pass == LabelsPass::MarkSeries && index != selected) continue;
        const size_t at = static_cast<size_t>(index - 1);
        // The style must be set before the font is asked for its measures, since ascent and line
        // height below come from it.
        if (at < graph.labelStyles.size()) ChartSetTextStyle(graph.labelStyles[at]);
        const FontInfo font = toolbox::GetFontInfo();
        const double value = SeriesValueAsReal(LogarithmicIf(Logarithmic(graph)), category,
                                               graph.seriesList[at].values);
        ValueLabelRequest request;
        // Labels belong to the front face, which a graph with depth draws away from the stored
        // rectangle.
        request.pointRect = data->barRects[entry].Moved(graph.depthH, graph.depthV);
        // The sign comes from the value, as the rectangle has lost it; zero counts as positive, as
        // it does in stacking.
        request.direction = value < 0 ? BarDirection::Negative : BarDirection::Positive;
        request.layout = data->horizontal ? BarLayout::Horizontal : BarLayout::Upright;
        // In the other passes the label is placed without being drawn, and the rectangle that
        // comes back is what they use.
        request.draw = pass == LabelsPass::Draw;
        request.ascent = font.ascent;
        request.lineHeight = font.ascent + font.descent;
        request.background = at < graph.labelFills.size() ? &graph.labelFills[at] : nullptr;
        const Rect label =
            PlaceValueLabel(document, ValueLabelText(index, category, graph), request, graph);
        if (pass == LabelsPass::MarkSeries) PaintRectMarks(label);
        if (pass == LabelsPass::Hit && label.Contains(point)) return index;
        if (pass == LabelsPass::Bounds && bounds != nullptr) *bounds = bounds->Union(label);
    }
    return 0;
}

// ---- Layout ----

void MeasureLegend(ChartDocument& document, Graph& graph) {
    if (graph.Type() == ChartType::Picture) return MeasurePictureLegend(document, graph);
    DrawLegend(document, DrawPass::Measure, graph);
}

// Gathers the area that drawing is later clipped to. The labels join before the legend is placed,
// so that the legend is placed against a frame that includes them.
void ColumnFrame(ChartDocument& document, Graph& graph) {
    Rect frame = GraphPartsBounds(kBoundsAll, graph);
    if (graph.labelPlacement != 0) {
        ColumnValueLabelsPass(document, LabelsPass::Bounds, {}, &frame, graph);
    }
    if (graph.legend.visible == 1) {
        MeasureLegend(document, graph);
        PlaceLegend(frame, graph);
        // The legend's rectangle is kept relative to the plot's top left corner, so it is moved
        // there before it joins the frame.
        const Rect legend = InsetRectForPen(graph.legend.rect, graph.legend.pen)
                                .Moved(graph.plotRect.left, graph.plotRect.top);
        frame = frame.Union(legend);
    }
    graph.frame = frame;
}

// Lays out again at the present plot size. Without a document nothing can be measured, so the
// graph is marked dirty and `DrawColumnChart` does the layout later.
void Relayout(ChartDocument* document, Graph& graph) {
    if (document == nullptr) {
        graph.dirty = 1;
        return;
    }
    LayoutColumnChart(document, graph.plotRect.Width(), graph.plotRect.Height(), graph);
}

void RelayoutCheck(ChartDocument* document, Graph& graph) {
    if (document == nullptr) return;
    int width = 0;
    int height = 0;
    // When this returns true, `width` and `height` hold the plot size to lay out with; otherwise
    // the present layout stands.
    if (FitPlotToBounds(*document, OrientationOf(graph), width, height, graph)) {
        LayoutColumnChart(document, width, height, graph);
        // Takes the layout function as an argument, so that it can lay the graph out again while
        // it shrinks the plot.
        ShrinkPlotIntoBounds(*document, LayoutColumnChart, graph);
    }
}

void RelayoutAndCheck(ChartDocument* document, Graph& graph) {
    Relayout(document, graph);
    RelayoutCheck(document, graph);
}

// ---- Messages ----

void ApplyDefaults(ChartDocument* document, ColumnChartData& data, Graph& graph) {
    const int series = SeriesCount(graph);
    SetFillListCount(document, FillDefaults::Document, series, graph.seriesFills);
    SetPenListCount(series, graph.seriesPens);
    SetFillListCount(document, FillDefaults::Empty, series, graph.labelFills);
    SetTextAttrListCount(series, graph.labelStyles);
    UpdateLegendTexts(graph);
    SetLegendSwatches(graph);
    FitTipsToSeriesCount(series, graph);
    graph.version = kColumnVersion;
    data = ColumnChartData{};
    graph.categoriesOnTicks = 0;
    ComputeDataRange(StackingMode::None, graph);
}

// The stored block: no more of it is read than the type keeps, whatever its stored size.
void ImportBlock(const SavedTypeBlock& saved, ColumnChartData& data, Graph& graph) {
    graph.version = kColumnVersion;
    uint8_t block[kColumnBlockSize] = {0, 0, 0, 0, 0, 0, 0, 0, kDefaultGap, 0};
    // A shorter block leaves the rest of the array as it was set above. `Init` calls this with at
    // least one byte.
    const size_t length = std::min(saved.bytes.size(), kColumnBlockSize);
    std::memcpy(block, saved.bytes.data(), length);
    ByteReader in(ByteSpan(block, kColumnBlockSize), saved.order);
    // Passes over the four zero bytes that `SaveBlock` writes first; the fields then follow in the
    // same order as there.
    in.Skip(4);
    data.horizontal = in.U8() != 0 ? 1 : 0;
    const uint8_t stacking = in.U8();
    // A number outside the known modes falls back to no stacking, since a cast alone would keep
    // it.
    data.stacking = stacking <= 2 ? static_cast<StackingMode>(stacking) : StackingMode::None;
    // The clamp matters to `GeometryOf`, whose divisor relies on percentages between 0 and 100: a
    // stored 130 becomes 100 and a stored -5 becomes 0.
    data.overlap = std::clamp<int16_t>(in.I16(), 0, kMostPercent);
    data.gap = std::clamp<int16_t>(in.I16(), 0, kMostPercent);
    data.barRects.clear();
}

// A missing or empty block means a new graph with defaults. The data is handed to the graph at the
// end, once it is filled.
ResultCode Init(ChartDocument* document, const GraphArgument& argument, Graph& graph) {
    auto data = std::make_unique<ColumnChartData>();
    const SavedTypeBlock* saved = ArgumentAs<const SavedTypeBlock*>(argument);
    if (saved != nullptr && !saved->bytes.empty()) {
        ImportBlock(*saved, *data, graph);
    } else {
        ApplyDefaults(document, *data, graph);
    }
    graph.typeData.data = std::move(data);
    return kNoError;
}

// Writes ten bytes: four zero bytes, one each for direction and stacking, two each for overlap and
// gap. `ImportBlock` reads the same layout, so a change here needs one there. The laid-out bars
// are not stored.
ByteVector SaveBlock(const ColumnChartData& data, ByteOrder order) {
    ByteWriter out(order);
    out.U32(0);
    out.U8(data.horizontal);
    out.U8(static_cast<uint8_t>(data.stacking));
    out.I16(data.overlap);
    out.I16(data.gap);
    return out.Take();
}

// Each option is taken or left on its own. The list 1, -1, 30, 120 lays the bars down, keeps the
// stacking, sets the overlap to 30 and keeps the old gap.
ResultCode SetOptions(ChartDocument* document, const GraphOptions* options, Graph& graph) {
    ColumnChartData* data = ColumnData(graph);
    if (options == nullptr || data == nullptr || options->size() < kOptionCount) return kNoError;
    // The same order as in the answer to GraphMsgGetOptions, so that a list read there can be
    // given back here.
    enum Option : size_t { kHorizontalOption, kStackingOption, kOverlapOption, kGapOption };
    const int16_t horizontal = (*options)[kHorizontalOption];
    const int16_t stacking = (*options)[kStackingOption];
    const int16_t overlap = (*options)[kOverlapOption];
    const int16_t gap = (*options)[kGapOption];
    if (horizontal >= 0) data->horizontal = horizontal != 0 ? 1 : 0;
    const bool dates = graph.valueKind == static_cast<uint8_t>(ValueKind::Dates);
    // Dates are never stacked.
    const bool stacks = stacking > 0 && stacking <= kLastStackingMode;
    // Turning stacking off is accepted for dates too; a negative or unknown number changes
    // nothing.
    if (stacking == 0 || (stacks && !dates)) {
        data->stacking = static_cast<StackingMode>(stacking);
    }
    if (overlap >= 0 && overlap <= kMostPercent) data->overlap = overlap;
    if (gap >= 0 && gap <= kMostPercent) data->gap = gap;
    // Stacking changes how far the values reach, so the range has to be found before the axes are
    // laid out.
    ComputeDataRange(data->stacking, graph);
    RelayoutAndCheck(document, graph);
    return kNoError;
}

// Asks the parts in a fixed order and the first that holds the point wins, so a part that lies
// over another must come earlier. Answers 0 outside every part.
int32_t HitTestColumnChart(ChartDocument& document, Point point, Graph& graph) {
    if (graph.legend.visible == 1 && HitLegend(point, graph)) {
        return MakePartCode(GraphPartKind::Legend, 0);
    }
    int axis = 0;
    if (HitAxisLabels2D(axis, point, graph)) return MakePartCode(GraphPartKind::AxisLabels, axis);
    if (HitAxisTitle2D(axis, point, graph)) return MakePartCode(GraphPartKind::AxisTitle, axis);
    if (HitAxisLine2D(axis, point, graph)) return MakePartCode(GraphPartKind::Axis, axis);
    const Rect& plot = graph.plotRect;
    // One pixel larger, so that points on the plot's far edges count as inside.
    const Rect inside(plot.top, plot.left, plot.bottom + 1, plot.right + 1);
    if (!inside.Contains(point)) return 0;
    if (graph.labelPlacement != 0) {
        const int series = ColumnValueLabelsPass(document, LabelsPass::Hit, point, nullptr, graph);
        if (series != 0) return MakePartCode(GraphPartKind::ValueLabels, series);
    }
    // The front is drawn at the stored place plus the depth, so the point is moved back by it.
    // With depthH 8 and depthV -6, a click at h 58, v 94 is looked up at h 50, v 100.
    const BarHit bar = FindBarAt(Point(point.v - graph.depthV, point.h - graph.depthH), graph);
    if (bar.series != 0) return MakePartCode(GraphPartKind::Series, bar.series);
    GraphPartKind kind = GraphPartKind::None;
    if (HitGrid(document, OrientationOf(graph), kind, axis, point, graph)) {
        return MakePartCode(kind, axis);
    }
    return MakePartCode(GraphPartKind::PlotArea, 0);
}

// Marks each bar of a selected series and each of its labels in turn; parts other than these and
// the legend go to the common 2D code.
void DrawSelection(ChartDocument& document, Graph& graph) {
    const GraphPartKind kind = PartKindOf(graph.selectedPart);
    if (kind == GraphPartKind::Series) {
        const ColumnChartData* data = ColumnData(graph);
        const int series = SeriesCount(graph);
        const int selected = PartIndexOf(graph.selectedPart);
        if (data == nullptr || series == 0) return;
        for (size_t entry = 0; entry < data->barRects.size(); ++entry) {
            if (static_cast<int>(entry % static_cast<size_t>(series)) + 1 != selected) continue;
            // Moved to the front face, where the bar is seen.
            PaintRectMarks(data->barRects[entry].Moved(graph.depthH, graph.depthV));
        }
        return;
    }
    if (kind == GraphPartKind::ValueLabels) {
        ColumnValueLabelsPass(document, LabelsPass::MarkSeries, {}, nullptr, graph);
        return;
    }
    if (kind == GraphPartKind::Legend) {
        MarkLegend(graph);
        return;
    }
    DrawPartMarks2D(document, OrientationOf(graph), graph);
}

// Looks the point up as the hit test does and writes the result into the block. Without a bar,
// category and series are 0 and the text is left alone.
ResultCode GetTip(TipBlock* block, Graph& graph) {
    if (block == nullptr) return kNoError;
    const BarHit bar =
        FindBarAt(Point(block->point.v - graph.depthV, block->point.h - graph.depthH), graph);
    block->element = static_cast<int16_t>(bar.category);
    block->series = static_cast<int16_t>(bar.series);
    block->elementRect = bar.rect.Moved(graph.depthH, graph.depthV);
    if (bar.category != 0 && bar.series != 0) {
        block->text = BuildTipText(nullptr, graph, bar.category, bar.series);
    }
    return kNoError;
}

// The type held by the argument decides what is done, not the message: a query block is read into,
// a change block is applied. If none of the types matches, the answer is 0.
ResultCode PartAttributes(ChartDocument* document, GraphMessage message,
                          const GraphArgument& argument, GraphAnswer* answer, Graph& graph) {
    int32_t value = 0;
    if (auto* query = ArgumentAs<PenQuery*>(argument); query != nullptr) {
        const int32_t part = AddressedPart(query->part, graph);
        value = GetPartPen2D(PartKindOf(part), PartIndexOf(part), query->pen, graph);
    } else if (auto* paint = ArgumentAs<PaintQuery*>(argument); paint != nullptr) {
        const int32_t part = AddressedPart(paint->part, graph);
        value = GetPartPaint2D(PartKindOf(part), PartIndexOf(part), paint->paint, graph);
    } else if (auto* text = ArgumentAs<TextQuery*>(argument); text != nullptr) {
        const int32_t part = AddressedPart(text->part, graph);
        value = GetPartText2D(PartKindOf(part), PartIndexOf(part), text->style, graph);
    } else if (auto* pen = ArgumentAs<PenChange*>(argument); pen != nullptr) {
        const int32_t part = AddressedPart(pen->part, graph);
        value = SetPartPen2D(PartKindOf(part), PartIndexOf(part), pen->flags, pen->pen, graph);
        // New pens and fills keep the layout until the next drawing, but new text styles below lay
        // the graph out at once, as labels are measured with them.
        if (value != 0) graph.dirty = 1;
    } else if (auto* fill = ArgumentAs<PaintChange*>(argument); fill != nullptr) {
        const int32_t part = AddressedPart(fill->part, graph);
        value =
            SetPartPaint2D(PartKindOf(part), PartIndexOf(part), fill->flags, fill->paint, graph);
        if (value != 0) graph.dirty = 1;
    } else if (auto* style = ArgumentAs<TextChange*>(argument); style != nullptr) {
        const int32_t part = AddressedPart(style->part, graph);
        value =
            SetPartText2D(PartKindOf(part), PartIndexOf(part), style->flags, style->style, graph);
        if (value != 0) RelayoutAndCheck(document, graph);
    }
    static_cast<void>(message);
    if (answer != nullptr) answer->value = value;
    return kNoError;
}

ResultCode Answer(GraphAnswer* answer, int32_t value) {
    if (answer != nullptr) answer->value = value;
    return kNoError;
}

}  // namespace

// The reference points into the graph's own data, so it lasts until that is disposed of, and a new
// layout changes the list behind it.
const std::vector<Rect>& ColumnBars(const Graph& graph) {
    const ColumnChartData* data = ColumnData(graph);
    return data != nullptr ? data->barRects : kNoBars;
}

// The point must be in the coordinates of `barRects`, with any depth already taken off. Category
// and series come from the entry's position, counted from 1, so 0 in the result means that no bar
// was found.
BarHit FindBarAt(Point point, const Graph& graph) {
    const ColumnChartData* data = ColumnData(graph);
    const int series = SeriesCount(graph);
    if (data == nullptr || series == 0) return {};
    for (size_t entry = 0; entry < data->barRects.size(); ++entry) {
        if (data->barRects[entry].Contains(point)) {
            return {static_cast<int>(entry / static_cast<size_t>(series)) + 1,
                    static_cast<int>(entry % static_cast<size_t>(series)) + 1,
                    data->barRects[entry]};
        }
    }
    return {};
}

// Puts the plot at the origin with the given size and rebuilds what depends on it. Without a
// document or column data nothing changes, not even the dirty mark.
void LayoutColumnChart(ChartDocument* document, int width, int height, Graph& graph) {
    ColumnChartData* data = ColumnData(graph);
    if (document == nullptr || data == nullptr) return;
    // Emptied first, so that no step before `BuildBars` can use bars of the old layout.
    data->barRects.clear();
    graph.plotRect = Rect(0, 0, std::max(height, 0), std::max(width, 0));
    const GraphOrientation orientation = OrientationOf(graph);
    const ScopedTextState text;
    // The order matters: the bars read axis positions and scale from the graph, and the frame
    // reads the bars through their labels.
    LayoutAxes(*document, orientation, graph);
    BuildBars(*data, orientation, graph);
    ColumnFrame(*document, graph);
    graph.dirty = 0;
}

void DrawColumnChart(ChartDocument& document, Graph& graph) {
    // Catches up on a layout put off earlier, as after a new pen or a change made without a
    // document.
    if (graph.dirty) Relayout(&document, graph);
    const ScopedClip clip;
    const ScopedTextState text;
    const ScopedChartPen pen(document);
    toolbox::ResetPen();
    SetChartForeColour(0);
    ClipToRect(graph.frame, clip.Saved());
    DrawAxes(document, OrientationOf(graph), graph);
    // The clip changes with the part: the frame for the axes, the plot area for the bars, and the
    // frame again below, as labels and legend may lie outside the plot.
    ClipToPlotArea(clip.Saved(), graph);
    if (const ColumnChartData* data = ColumnData(graph);
        data != nullptr && !data->barRects.empty()) {
        if (graph.depthH == 0 && graph.depthV == 0) {
            DrawFlatBars(document, *data, graph);
        } else {
            DrawDepthBars(document, *data, graph);
        }
    }
    ClipToRect(graph.frame, clip.Saved());
    if (graph.labelPlacement != 0) {
        ColumnValueLabelsPass(document, LabelsPass::Draw, {}, nullptr, graph);
    }
    if (graph.legend.visible == 1) DrawLegend(document, DrawPass::Draw, graph);
}

namespace {

// A dialog that returns false leaves graph and answer alone. The handler has already found the
// column data before it comes here, so the pointer is used unchecked.
ResultCode OptionsDialog(ChartDocument* document, GraphAnswer* answer, Graph& graph) {
    if (!RunColumnOptionsDialog(graph)) return kNoError;
    ComputeDataRange(ColumnData(graph)->stacking, graph);
    RelayoutAndCheck(document, graph);
    return Answer(answer, 1);
}

// Messages that make, copy, lay out, draw and hit the graph.
ResultCode LayoutMessage(ChartDocument* document, GraphMessage message,
                         const GraphArgument& argument, GraphAnswer* answer, Graph& graph,
                         ColumnChartData& data) {
    switch (message) {
        // This destroys what `data` refers to, so nothing may use it afterwards.
        case GraphMsgDispose: graph.typeData.data.reset(); return kNoError;
        case GraphMsgAcceptType:
            CheckLabelSettings(graph);
            NormalizeTipSettings(graph);
            return kNoError;
        case GraphMsgDraw:
            if (document != nullptr) DrawColumnChart(*document, graph);
            return kNoError;
        case GraphMsgMoved: {
            const Point offset = ArgumentAs<Point>(argument);
            // Shifts the stored bars in place, so that a move needs no new layout.
            for (Rect& bar : data.barRects) bar = bar.Moved(offset.h, offset.v);
            return kNoError;
        }
        case GraphMsgDrawSelection:
            if (document != nullptr) DrawSelection(*document, graph);
            return kNoError;
        case GraphMsgBoundsChanged: RelayoutCheck(document, graph); return kNoError;
        case GraphMsgDataChanged:
            ComputeDataRange(data.stacking, graph);
            RelayoutAndCheck(document, graph);
            return kNoError;
        case GraphMsgSetData: {
            GraphData* given = ArgumentAs<GraphData*>(argument);
            if (given == nullptr) return kNotEnoughData;
            // A failure is passed on before range and layout are touched.
            const ResultCode code = ReplaceGraphData(document, 1, *given, graph);
            if (code != kNoError) return code;
            ComputeDataRange(data.stacking, graph);
            RelayoutAndCheck(document, graph);
            return kNoError;
        }
        case GraphMsgLayout: RelayoutAndCheck(document, graph); return kNoError;
        case GraphMsgIsTransposed: return Answer(answer, data.horizontal);
        case GraphMsgHitPart:
            // Without a document the answer is left as it was.
            if (document == nullptr) return kNoError;
            return Answer(answer,
                          HitTestColumnChart(*document, ArgumentAs<Point>(argument), graph));
        default: return kGraphNotHandled;
    }
}

// Messages about the graph's options, parts and stored block.
ResultCode OptionMessage(ChartDocument* document, GraphMessage message,
                         const GraphArgument& argument, GraphAnswer* answer, Graph& graph,
                         ColumnChartData& data) {
    switch (message) {
        case GraphMsgGetOptions:
            if (answer != nullptr) {
                answer->options = {data.horizontal, static_cast<int16_t>(data.stacking),
                                   data.overlap, data.gap};
                answer->hasOptions = true;
            }
            return kNoError;
        case GraphMsgSetOptions:
            return SetOptions(document, ArgumentAs<const GraphOptions*>(argument), graph);
        case GraphMsgOptionsDialog: return OptionsDialog(document, answer, graph);
        case GraphMsgGetPen:
        case GraphMsgSetPen:
        case GraphMsgGetFill:
        case GraphMsgSetFill:
        case GraphMsgGetTextStyle:
        case GraphMsgSetTextStyle:
            return PartAttributes(document, message, argument, answer, graph);
        case GraphMsgGetSelection:
            if (SelectionBlock* block = ArgumentAs<SelectionBlock*>(argument)) {
                block->kind = PartKindOf(graph.selectedPart);
                block->index = PartToLanguage(graph.selectedPart);
            }
            return kNoError;
        case GraphMsgGetSaveData:
            if (answer != nullptr) {
                const SavedTypeBlock* request = ArgumentAs<const SavedTypeBlock*>(argument);
                answer->saveData =
                    SaveBlock(data, request != nullptr ? request->order : kNativeOrder);
                answer->hasSaveData = true;
            }
            return kNoError;
        case GraphMsgAttributeMenus:
            return Answer(answer, static_cast<int32_t>(AttributeMenus2D(graph)));
        default: return kGraphNotHandled;
    }
}

// Attributes that can change measured sizes or places, text and the legend's position, are laid
// out at once and answer 1. The others leave the graph dirty and the answer unset.
ResultCode Undo(ChartDocument* document, GraphAnswer* answer, Graph& graph) {
    // Read before the undo runs, which may replace the record.
    const GraphUndoKind kind = graph.undo.kind;
    if (!UndoGraphAttribute(graph)) return kNoError;
    graph.dirty = 1;
    if (kind != GraphUndoKind::TextAttributes && kind != GraphUndoKind::LegendMove) {
        return kNoError;
    }
    RelayoutAndCheck(document, graph);
    return Answer(answer, 1);
}

// The legend is the one part that can be dragged here. A new layout follows a real move, because
// the frame includes the legend.
ResultCode TrackDrag(ChartDocument* document, const GraphArgument& argument, GraphAnswer* answer,
                     Graph& graph) {
    if (PartKindOf(graph.selectedPart) != GraphPartKind::Legend || document == nullptr) {
        return kNoError;
    }
    const bool moved = TrackLegendDrag(*document, ArgumentAs<Point>(argument), graph);
    if (moved) RelayoutAndCheck(document, graph);
    return Answer(answer, moved);
}

// Messages of the editor: dragging, undo, depth, value labels and tips.
ResultCode EditorMessage(ChartDocument* document, GraphMessage message,
                         const GraphArgument& argument, GraphAnswer* answer, Graph& graph) {
    switch (message) {
        case GraphMsgTrackDrag: return TrackDrag(document, argument, answer, graph);
        case GraphMsgUndo: return Undo(document, answer, graph);
        case GraphMsgGetBarOffsets:
            if (DepthBlock* block = ArgumentAs<DepthBlock*>(argument))
                GetGraphDepth2D(*block, graph);
            return kNoError;
        case GraphMsgSetBarOffsets:
            if (DepthBlock* block = ArgumentAs<DepthBlock*>(argument))
                SetGraphDepth2D(*block, graph);
            RelayoutAndCheck(document, graph);
            return kNoError;
        case GraphMsgGetLabels:
            if (ValueLabelsBlock* block = ArgumentAs<ValueLabelsBlock*>(argument)) {
                GetValueLabels2D(*block, graph);
            }
            return kNoError;
        case GraphMsgSetLabels:
            if (ValueLabelsBlock* block = ArgumentAs<ValueLabelsBlock*>(argument)) {
                SetValueLabels2D(*block, graph);
            }
            RelayoutAndCheck(document, graph);
            return kNoError;
        case GraphMsgGetTip: return GetTip(ArgumentAs<TipBlock*>(argument), graph);
        case GraphMsgGetTipSettings:
            if (TipSettingsBlock* block = ArgumentAs<TipSettingsBlock*>(argument)) {
                GetTipSettingsOut(graph.tipSettings, *block);
            }
            return kNoError;
        case GraphMsgSetTipSettings:
            if (TipSettingsBlock* block = ArgumentAs<TipSettingsBlock*>(argument)) {
                SetTipSettingsIn(*block, graph);
            }
            return kNoError;
        default: return kGraphNotHandled;
    }
}

// A graph that has not taken this type yet knows only how to take it.
ResultCode BeforeTheType(GraphMessage message, Graph& graph) {
    switch (message) {
        case GraphMsgAcceptType:
            CheckLabelSettings(graph);
            NormalizeTipSettings(graph);
            return kNoError;
        // There is no type data to free or describe, so these succeed and leave the answer
        // untouched.
        case GraphMsgDispose:
        case GraphMsgIsTransposed:
        case GraphMsgGetSaveData: return kNoError;
        default: return kGraphNotHandled;
    }
}

ResultCode Duplicate(const GraphArgument& argument, Graph& graph) {
    // The copy starts without the type's data; it takes a copy of the source's.
    const Graph* source = ArgumentAs<const Graph*>(argument);
    const ColumnChartData* from = source != nullptr ? ColumnData(*source) : nullptr;
    // Copies the whole struct, laid-out bars included, so the two graphs share nothing of it. A
    // source without column data leaves the copy without any.
    if (from != nullptr) graph.typeData.data = std::make_unique<ColumnChartData>(*from);
    return kNoError;
}

}  // namespace

ResultCode ColumnChartHandler(ChartDocument* document, GraphMessage message,
                              const GraphArgument& argument, GraphAnswer* answer, Graph& graph) {
    // These two come before the test for data because they are what attaches it.
    if (message == GraphMsgInit) return Init(document, argument, graph);
    if (message == GraphMsgDuplicate) return Duplicate(argument, graph);
    ColumnChartData* data = ColumnData(graph);
    if (data == nullptr) return BeforeTheType(message, graph);
    // The groups have to have the same signature to stand in this list; `EditorMessage` takes no
    // `data` and is called on its own.
    for (const auto group : {LayoutMessage, OptionMessage}) {
        const ResultCode code = group(document, message, argument, answer, graph, *data);
        // Any code but kGraphNotHandled ends the search, errors included, so a group must not
        // return that code for a message it has acted on.
        if (code != kGraphNotHandled) return code;
    }
    return EditorMessage(document, message, argument, answer, graph);
}

}  // namespace kz::chart
