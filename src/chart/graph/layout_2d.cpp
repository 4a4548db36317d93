/*
 * Lays out a flat graph from its plot rectangle outward: axis lines, then tick labels beyond the
 * lines, then titles beyond the labels. The results are kept in the graph record, and each step
 * measures its distance from the rectangles stored by the steps before it, so the order in
 * LayoutAxes matters. Resizing works the other way: margins are taken from the last layout, a new
 * plot size is derived from them, and the caller's layout function is run again while the frame is
 * too large. The legend is sized by a measuring pass of DrawLegend before its room or place can be
 * worked out, and its rectangle is converted to drawing coordinates at each use.
 */
#include "chart/graph/layout_2d.h"

#include <algorithm>
#include <cmath>

#include "chart/graph/axes_2d.h"
#include "chart/graph/data_series.h"
#include "chart/graph/graph_drawing.h"
#include "chart/graph/graph_messages.h"
#include "chart/graph/value_labels.h"
#include "chart/graph/value_scale.h"
#include "platform/toolbox/drawing/text.h"

namespace kz::chart {

namespace {

constexpr int kLineReach = 3;
constexpr int kLabelGap = 5;
constexpr int kTitleGap = 10;
constexpr int kLegendGap = 5;
constexpr int kMinimumSpacing = 16;
constexpr int kSmallestPlot = 10;
// Each pass takes off what the last one left over; the labels' room settles within a few.
constexpr int kShrinkPasses = 6;
constexpr int kSwatchToText = 8;
constexpr int kBetweenLines = 6;
constexpr int kBetweenItems = 14;

bool Upright(GraphOrientation orientation) {
    return orientation == GraphOrientation::Upright;
}

// A zero-size rectangle that still has a sensible position, used for labels and titles that turn
// out to have nothing to show.
Rect EmptyAtPlotCorner(const Graph& graph) {
    const Point corner = graph.plotRect.TopLeft();
    return {corner.v, corner.h, corner.v, corner.h};
}

// The low bound must not exceed the high one, as std::clamp requires, so callers need a plot
// rectangle whose edges are in order.
int16_t Clamp16(int value, int low, int high) {
    return static_cast<int16_t>(std::clamp(value, low, high));
}

// Pixels from the start of the category axis to the category where the value axis crosses. With a
// length of 200, 5 categories and crossMode 3 this is 200 * 2 / 5 = 80. The count is held to at
// least 1 so an empty graph does not divide by zero.
int CrossingInterval(int length, const Graph& graph) {
    const int count = std::max(CategoryCount(graph), 1);
    return static_cast<int>(
        std::lround(static_cast<double>(length) * (graph.crossMode - 1) / count));
}

// Turns the crossing value into a pixel through ValuePixel, which is why LayoutAxes scales the
// value axis first. A crossing value that is not finite falls back to the axis minimum.
void PlaceCategoryAxis(GraphOrientation orientation, Graph& graph) {
    const Rect& plot = graph.plotRect;
    GraphAxis& axis = graph.axes[kCategoryAxis];
    const double crossing = std::isfinite(graph.crossValue) ? graph.crossValue : graph.axisMin;
    const int pixel = ValuePixel(crossing, orientation, graph);
    if (Upright(orientation)) {
        // A crossing value beyond the scale puts the line on the nearest plot edge instead of
        // outside the plot.
        const int y = Clamp16(pixel, plot.top, plot.bottom);
        axis.position = static_cast<int16_t>(y);
        axis.lineRect = Rect(y - kLineReach, plot.left, y + kLineReach, plot.right);
    } else {
        const int x = Clamp16(pixel, plot.left, plot.right);
        axis.position = static_cast<int16_t>(x);
        axis.lineRect = Rect(plot.top, x - kLineReach, plot.bottom, x + kLineReach);
    }
}

// Labels of a vertical axis go beside the parts, those of a horizontal axis across them.
void PlaceByAxisDirection(bool verticalAxis, int gap, AxisLabels& labels, const Rect& measured,
                          const Rect& reference) {
    if (verticalAxis) {
        PlaceLabelsBeside(gap, labels, measured, reference);
    } else {
        PlaceLabelsAcross(gap, labels, measured, reference);
    }
}

// The scale is fitted to the plot's height when the graph is upright and to its width otherwise,
// since that is the direction the values run. The label rectangle is collapsed first, so it holds
// no older place if nothing is measured.
void ScaleValueAxisOf(ChartDocument& document, GraphOrientation orientation, Graph& graph) {
    AxisLabels& labels = graph.axisLabels[kValueAxis];
    labels.rect = EmptyAtPlotCorner(graph);
    Rect measured;
    const bool upright = Upright(orientation);
    ScaleValueAxis(document, upright ? ValueLabels2D : ValueLabelsTransposed, &measured,
                   upright ? graph.plotRect.Height() : graph.plotRect.Width(), kMinimumSpacing,
                   graph);
    if (measured.IsEmpty()) return;
    // The reference includes the value axis line, so PlaceValueAxis must already have set it for
    // this plot rectangle.
    PlaceByAxisDirection(upright, kLabelGap, labels, measured,
                         GraphPartsBounds(kBoundsPlot | kBoundsValueLine, graph));
}

// Measures the labels without drawing them, then places them clear of the plot and the category
// line.
void PlaceCategoryLabels(ChartDocument& document, GraphOrientation orientation, Graph& graph) {
    AxisLabels& labels = graph.axisLabels[kCategoryAxis];
    labels.rect = EmptyAtPlotCorner(graph);
    Rect measured;
    const int interval =
        CategoryLabels(document, orientation, LabelMode::Measure, &measured, graph);
    // The measured interval replaces the label step only when the step is automatic; a step chosen
    // otherwise stays. This happens before the empty check, so the step is updated even when no
    // label has any size.
    if (graph.autoLabelStep[0] == 1) graph.labelStep[0] = static_cast<uint8_t>(interval);
    if (measured.IsEmpty()) return;
    PlaceByAxisDirection(!Upright(orientation), kLabelGap, labels, measured,
                         GraphPartsBounds(kBoundsPlot | kBoundsCategoryLine, graph));
}

// Grows `into` by `rect` only across the axis the rectangle belongs to.
void ExtendAcross(bool verticalAxis, const Rect& rect, Rect& into) {
    // An empty rectangle still has coordinates, and without this test they could pull an edge
    // outward.
    if (rect.IsEmpty()) return;
    if (verticalAxis) {
        into.left = std::min(into.left, rect.left);
        into.right = std::max(into.right, rect.right);
    } else {
        into.top = std::min(into.top, rect.top);
        into.bottom = std::max(into.bottom, rect.bottom);
    }
}

// The depth is covered by joining the plot with a copy of itself shifted by the depth offsets,
// which may point either way. The pen's reach is added last, around the joined shape.
Rect PlotWithDepth(const Graph& graph) {
    Rect plot = graph.plotRect;
    if (graph.depthH != 0 || graph.depthV != 0) {
        plot = plot.Union(plot.Moved(graph.depthH, graph.depthV));
    }
    return InsetRectForPen(plot, graph.plotPen);
}

std::string ItemText(const LegendItem& item) {
    if (!item.text.has_value()) return {};
    return std::string(item.text->begin(), item.text->end());
}

}  // namespace

void PlaceValueAxis(GraphOrientation orientation, Graph& graph) {
    const Rect& plot = graph.plotRect;
    GraphAxis& axis = graph.axes[kValueAxis];
    // A reversed category axis starts at the opposite end, so the offset is counted from there.
    // For a plot from 50 to 250 and an offset of 80, the upright line lies at 130, or at 170 when
    // reversed.
    const bool reversed = graph.axes[kCategoryAxis].reversed != 0;
    if (Upright(orientation)) {
        const int offset = graph.crossMode != 1 ? CrossingInterval(plot.Width(), graph) : 0;
        const int x =
            Clamp16(reversed ? plot.right - offset : plot.left + offset, plot.left, plot.right);
        axis.position = static_cast<int16_t>(x);
        axis.lineRect = Rect(plot.top, x - kLineReach, plot.bottom, x + kLineReach);
    } else {
        const int offset = graph.crossMode != 1 ? CrossingInterval(plot.Height(), graph) : 0;
        // In a transposed graph the categories run upward from the bottom, so the offset is
        // subtracted there and added from the top when reversed.
        const int y =
            Clamp16(reversed ? plot.top + offset : plot.bottom - offset, plot.top, plot.bottom);
        axis.position = static_cast<int16_t>(y);
        axis.lineRect = Rect(y - kLineReach, plot.left, y + kLineReach, plot.right);
    }
}

// Joins the stored rectangles of the requested parts and computes only the plot's own. The result
// is therefore as current as the last layout of those parts.
Rect GraphPartsBounds(int parts, const Graph& graph) {
    Rect bounds;
    if (parts & kBoundsPlot) bounds = bounds.Union(PlotWithDepth(graph));
    for (const int axis : {kCategoryAxis, kValueAxis}) {
        const size_t at = static_cast<size_t>(axis);
        const int line = axis == kCategoryAxis ? kBoundsCategoryLine : kBoundsValueLine;
        const int labels = axis == kCategoryAxis ? kBoundsCategoryLabels : kBoundsValueLabels;
        const int title = axis == kCategoryAxis ? kBoundsCategoryTitle : kBoundsValueTitle;
        // A line without paint takes no room, so labels may move up to the plot itself.
        if ((parts & line) && graph.axes[at].pen.paint.paintKind != PaintKind::None) {
            bounds = bounds.Union(graph.axes[at].lineRect);
        }
        if (parts & labels) bounds = bounds.Union(graph.axisLabels[at].rect);
        if (parts & title) bounds = bounds.Union(graph.axisTitles[at].labels.rect);
    }
    return bounds;
}

// The plot rectangle must be set before this call. The value line comes before its labels, which
// are placed against it; the scale comes before the category line, whose position is a value; and
// the titles come last because they clear the labels of their own axis.
void LayoutAxes(ChartDocument& document, GraphOrientation orientation, Graph& graph) {
    PlaceValueAxis(orientation, graph);
    ScaleValueAxisOf(document, orientation, graph);
    PlaceCategoryAxis(orientation, graph);
    PlaceCategoryLabels(document, orientation, graph);
    PlaceAxisTitle(document, orientation, kValueAxis, graph);
    PlaceAxisTitle(document, orientation, kCategoryAxis, graph);
}

// Only the horizontal position changes; the measured top and bottom are kept. With a reference
// starting at 50, a gap of 5 and labels 20 wide, the low side gives 25 to 45. With no side chosen
// the width becomes 0, so the labels take no room.
void PlaceLabelsBeside(int gap, AxisLabels& labels, const Rect& measured, const Rect& reference) {
    Rect placed = measured;
    const int width = measured.Width();
    switch (static_cast<LabelSide>(labels.placement)) {
        case LabelSide::None: placed.right = placed.left; break;
        case LabelSide::Low:
            placed.right = static_cast<int16_t>(reference.left - gap);
            placed.left = static_cast<int16_t>(placed.right - width);
            break;
        case LabelSide::High:
            placed.left = static_cast<int16_t>(reference.right + gap);
            placed.right = static_cast<int16_t>(placed.left + width);
            break;
    }
    labels.rect = placed;
}

// Here the low side is below the reference and the high side above it, since coordinates grow
// downward. With a reference bottom of 200, a gap of 5 and labels 12 high, the low side gives 205
// to 217.
void PlaceLabelsAcross(int gap, AxisLabels& labels, const Rect& measured, const Rect& reference) {
    Rect placed = measured;
    const int height = measured.Height();
    switch (static_cast<LabelSide>(labels.placement)) {
        case LabelSide::None: placed.bottom = placed.top; break;
        case LabelSide::Low:
            placed.top = static_cast<int16_t>(reference.bottom + gap);
            placed.bottom = static_cast<int16_t>(placed.top + height);
            break;
        case LabelSide::High:
            placed.bottom = static_cast<int16_t>(reference.top - gap);
            placed.top = static_cast<int16_t>(placed.bottom - height);
            break;
    }
    labels.rect = placed;
}

void PlaceAxisTitle(ChartDocument& document, GraphOrientation orientation, int axis, Graph& graph) {
    AxisLabels& title = graph.axisTitles[static_cast<size_t>(axis)].labels;
    const Rect& plot = graph.plotRect;
    // A vertical axis's title sits beside the plot and is centred on its height; a horizontal
    // axis's title is centred on its width.
    const bool verticalAxis = (axis == kValueAxis) == Upright(orientation);
    // The title starts as a line of no thickness along the plot's edge, giving the measuring pass
    // below a span to centre on. It must be set before DrawAxisTitle is called.
    title.rect = verticalAxis ? Rect(plot.top, plot.left, plot.bottom, plot.left)
                              : Rect(plot.top, plot.left, plot.top, plot.right);
    const TitleCentring centring =
        Upright(orientation) ? TitleCentring::Along : TitleCentring::Across;
    const Rect measured = DrawAxisTitle(document, centring, DrawPass::Measure, axis, graph);
    // Without a title the span set above must not remain, so it is collapsed to the corner.
    if (measured.IsEmpty()) {
        title.rect = EmptyAtPlotCorner(graph);
        return;
    }
    // Only the title's own axis is counted, so the other axis's labels do not push it outward.
    // Both the line and the labels must already be placed.
    const int parts = axis == kValueAxis
                          ? kBoundsPlot | kBoundsValueLine | kBoundsValueLabels
                          : kBoundsPlot | kBoundsCategoryLine | kBoundsCategoryLabels;
    PlaceByAxisDirection(verticalAxis, kTitleGap, title, measured, GraphPartsBounds(parts, graph));
}

// Works from the rectangles of the last layout, so the graph must have been laid out once. Each
// part counts only in the direction away from its axis: labels beside a vertical axis add width
// but not height. If the parts stretch a plot 200 wide to 245, the width margin is 45 before the
// legend.
void GraphMargins(ChartDocument& document, GraphOrientation orientation, int& width, int& height,
                  Graph& graph) {
    const Rect plot = graph.plotRect;
    Rect around = PlotWithDepth(graph);
    const bool upright = Upright(orientation);
    for (const int axis : {kCategoryAxis, kValueAxis}) {
        const size_t at = static_cast<size_t>(axis);
        const bool verticalAxis = (axis == kValueAxis) == upright;
        // Labels with placement 0 are left out whatever rectangle they hold.
        if (graph.axisLabels[at].placement != 0)
            ExtendAcross(verticalAxis, graph.axisLabels[at].rect, around);
        ExtendAcross(verticalAxis, graph.axisTitles[at].labels.rect, around);
        if (graph.axes[at].pen.paint.paintKind != PaintKind::None) {
            ExtendAcross(verticalAxis, graph.axes[at].lineRect, around);
        }
    }
    width = around.Width() - plot.Width();
    height = around.Height() - plot.Height();
    if (graph.legend.visible == 1) {
        int legendWidth = 0;
        int legendHeight = 0;
        LegendMargins(document, legendWidth, legendHeight, graph);
        width += legendWidth;
        height += legendHeight;
    }
}

bool FrameSizeDiffers(const Graph& graph) {
    // Empty bounds mean there is no size to fit, so the present frame counts as matching.
    if (graph.bounds.IsEmpty()) return false;
    return graph.bounds.Width() != graph.frame.Width() ||
           graph.bounds.Height() != graph.frame.Height();
}

// When the frame already matches, width and height are left untouched, so callers may use them
// only after a true result.
bool FitPlotToBounds(ChartDocument& document, GraphOrientation orientation, int& width, int& height,
                     Graph& graph) {
    if (!FrameSizeDiffers(graph)) return false;
    int marginH = 0;
    int marginV = 0;
    GraphMargins(document, orientation, marginH, marginV, graph);
    const int plotWidth = graph.plotRect.Width();
    const int plotHeight = graph.plotRect.Height();
    // A direction in which the frame already matches keeps its plot size. In the other, the margin
    // is taken off the bounds: 300 with a margin of 70 gives a plot 230 wide.
    width =
        graph.bounds.Width() != graph.frame.Width() ? graph.bounds.Width() - marginH : plotWidth;
    height = graph.bounds.Height() != graph.frame.Height() ? graph.bounds.Height() - marginV
                                                           : plotHeight;
    // Margins can exceed the bounds and give a negative size. The limit of 10 prevents that,
    // though the frame may then stay larger than the bounds.
    width = std::max(width, kSmallestPlot);
    height = std::max(height, kSmallestPlot);
    return width != plotWidth || height != plotHeight;
}

// The layout function must update both the plot rectangle and the frame, since the next pass reads
// its excess from them. With a plot 200 wide, a frame of 330 and bounds of 300, the next plot is
// 170 wide.
void ShrinkPlotIntoBounds(ChartDocument& document, PlotLayout layout, Graph& graph) {
    if (graph.bounds.IsEmpty()) return;
    for (int pass = 0; pass < kShrinkPasses; ++pass) {
        // A frame smaller than the bounds counts as no excess, so this loop does not enlarge a
        // plot to fill spare room.
        const int overH = std::max(graph.frame.Width() - graph.bounds.Width(), 0);
        const int overV = std::max(graph.frame.Height() - graph.bounds.Height(), 0);
        const int width = std::max(graph.plotRect.Width() - overH, kSmallestPlot);
        const int height = std::max(graph.plotRect.Height() - overV, kSmallestPlot);
        // Reached when nothing sticks out any more or when the plot is already at its smallest,
        // where another layout would change nothing.
        if (width == graph.plotRect.Width() && height == graph.plotRect.Height()) return;
        layout(&document, width, height, graph);
    }
}

// The legend takes width only for horizontal places 1 and 3, and height only for vertical places 1
// and 5; otherwise that margin is 0. A legend 80 wide with a pen inset of 1 needs 86. Only its
// size is read, so it may be unplaced but must be measured.
void LegendMargins(ChartDocument&, int& width, int& height, Graph& graph) {
    const GraphLegend& legend = graph.legend;
    const int inset = PenInset(legend.pen);
    width = legend.placeH == 1 || legend.placeH == 3 ? inset + legend.rect.Width() + kLegendGap : 0;
    height =
        legend.placeV == 1 || legend.placeV == 5 ? inset + legend.rect.Height() + kLegendGap : 0;
}

// Moves the legend without changing its size, so the measuring pass has to come first. The
// rectangle is worked out in the reference's coordinates and stored relative to the plot again at
// the end.
void PlaceLegend(const Rect& reference, Graph& graph) {
    GraphLegend& legend = graph.legend;
    const int width = legend.rect.Width();
    const int height = legend.rect.Height();
    Rect placed = legend.rect.Moved(graph.plotRect.left, graph.plotRect.top);
    int left = placed.left;
    int top = placed.top;
    switch (static_cast<LegendPlaceH>(legend.placeH)) {
        case LegendPlaceH::Left: left = reference.left - width - kLegendGap; break;
        case LegendPlaceH::Centred: left = reference.left + (reference.Width() - width) / 2; break;
        case LegendPlaceH::Right: left = reference.right + kLegendGap; break;
        // A place outside the listed ones keeps the legend's stored offset from the plot in that
        // direction. The two directions are decided separately.
        default: break;
    }
    switch (static_cast<LegendPlaceV>(legend.placeV)) {
        case LegendPlaceV::Above: top = reference.top - height - kLegendGap; break;
        case LegendPlaceV::AlignedTop: top = reference.top; break;
        case LegendPlaceV::Centred: top = reference.top + (reference.Height() - height) / 2; break;
        case LegendPlaceV::AlignedBottom: top = reference.bottom - height; break;
        case LegendPlaceV::Below: top = reference.bottom + kLegendGap; break;
        default: break;
    }
    placed = Rect(top, left, top + height, left + width);
    legend.rect = placed.Moved(-graph.plotRect.left, -graph.plotRect.top);
}

namespace {

// One item's swatch and text with its swatch's top-left corner at the pen's place for it.
void DrawLegendItem(ChartDocument& document, const GraphLegend& legend, const Rect& rect,
                    const LegendItem& item, int x, int y) {
    const ChartPen swatchPen{ShadePaint(kFullShade, 0), kHairlineWidth};
    const std::string text = ItemText(item);
    const int swatch = legend.swatchSize;
    // Measured in the text style that DrawLegend has already set, so the width agrees with the one
    // used to advance between items.
    const int textWidth = toolbox::TextWidth(text);
    int swatchLeft = x;
    int textLeft = x + swatch + kSwatchToText;
    // In a vertical legend the swatches line up at the right margin and each text ends 8 pixels
    // before its own. In a horizontal one the swatch follows its text: with x at 100, a text 40
    // wide puts the swatch at 148 and the text back at 100.
    if (legend.swatchRight) {
        swatchLeft =
            legend.vertical ? rect.right - legend.marginH - swatch : x + textWidth + kSwatchToText;
        textLeft = swatchLeft - kSwatchToText - textWidth;
    }
    const Rect square(y, swatchLeft, y + swatch, swatchLeft + swatch);
    ChartFillRect(document, square, item.swatch);
    ChartFrameRect(document, square, swatchPen);
    ChartSetTextStyle(legend.style);
    // The text's baseline is the swatch's bottom edge. As the swatch is as tall as the font's
    // ascent, the two match in height.
    toolbox::MoveTo(textLeft, y + swatch);
    toolbox::DrawText(text);
}

}  // namespace

// Both passes walk the items with the same steps, so what is drawn fits the size measured. Only
// the measuring pass changes the legend's rectangle; a change to the spacing must stay in the
// shared part of the loop.
void DrawLegend(ChartDocument& document, DrawPass pass, Graph& graph) {
    const bool draw = pass == DrawPass::Draw;
    GraphLegend& legend = graph.legend;
    Rect rect = legend.rect.Moved(graph.plotRect.left, graph.plotRect.top);
    const ScopedChartPen pen(document);
    if (draw) {
        ChartFillRect(document, rect, legend.fill);
        ChartFrameRect(document, rect, legend.pen);
    } else {
        // Measuring keeps the top-left corner and drops the old size, so the new size does not
        // depend on it.
        rect = Rect(rect.top, rect.left, rect.top, rect.left);
    }
    ChartSetTextStyle(legend.style);
    const int swatch = toolbox::GetFontInfo().ascent;
    // Stored in both passes because DrawLegendItem reads it from the legend, and it follows the
    // current text style.
    legend.swatchSize = static_cast<int16_t>(swatch);
    int x = rect.left + legend.marginH;
    int y = rect.top + legend.marginV;
    int width = 0;
    int height = 0;
    const int count = static_cast<int>(legend.items.size());
    for (int step = 0; step < count; ++step) {
        // Reversal changes only the order of display; the items keep their places in the list,
        // which match the series.
        const int index = legend.reversed ? count - 1 - step : step;
        const LegendItem& item = legend.items[static_cast<size_t>(index)];
        if (draw) DrawLegendItem(document, legend, rect, item, x, y);
        const int itemWidth = toolbox::TextWidth(ItemText(item)) + swatch + kSwatchToText;
        if (legend.vertical) {
            width = std::max(width, itemWidth);
            // The gap is added only between items. Three items with a swatch of 10 give 10 + 16 +
            // 16 = 42, to which the margins are added after the loop.
            height += swatch + (step > 0 ? kBetweenLines : 0);
            y += swatch + kBetweenLines;
        } else {
            width += itemWidth + (step > 0 ? kBetweenItems : 0);
            height = swatch;
            x += itemWidth + kBetweenItems;
        }
    }
    if (draw) return;
    // The margins count twice, once for each side, around the total size of the items.
    rect.right = static_cast<int16_t>(rect.left + 2 * legend.marginH + width);
    rect.bottom = static_cast<int16_t>(rect.top + 2 * legend.marginV + height);
    legend.rect = rect.Moved(-graph.plotRect.left, -graph.plotRect.top);
}

void MarkLegend(const Graph& graph) {
    PaintRectMarks(graph.legend.rect.Moved(graph.plotRect.left, graph.plotRect.top));
}

// The point is in the same coordinates as the plot rectangle, so the stored legend rectangle is
// shifted by the plot's corner before the test.
bool HitLegend(Point point, const Graph& graph) {
    return graph.legend.rect.Moved(graph.plotRect.left, graph.plotRect.top).Contains(point);
}

void UpdateLegendTexts(Graph& graph) {
    // A negative series count is treated as none, which empties the list. The resize must come
    // before the loop, which indexes one item for each series.
    const int count = std::max(graph.seriesNames.count, 0);
    ResizeLegendItemList(count, graph.legend.items);
    for (int index = 1; index <= count; ++index) {
        // Series are numbered from 1 and list items from 0. The name lookup below takes the series
        // number.
        LegendItem& item = graph.legend.items[static_cast<size_t>(index - 1)];
        if (item.customText != 0) continue;
        const std::string name = SeriesItemText(graph.seriesNames, index, NumberFormat{});
        item.text = ByteVector(name.begin(), name.end());
    }
}

void SetLegendSwatches(Graph& graph) {
    // The two lists may differ in length, so only pairs present in both are handled. Items beyond
    // the last fill keep the swatch they had.
    const size_t count = std::min(graph.legend.items.size(), graph.seriesFills.size());
    for (size_t index = 0; index < count; ++index) {
        graph.legend.items[index].swatch = graph.seriesFills[index];
    }
}

// Yields at least 1, even for a pen without paint, so parts keep a pixel of clearance. Wider
// painted pens reach out by about half their width: 2 pixels give 1, 3 give 2 and 5 give 3.
int PenInset(const ChartPen& pen) {
    const int width = PenPixels(pen.penWidth);
    if (pen.paint.paintKind != PaintKind::None && width > 2) return (width - 1) / 2 + 1;
    return 1;
}

Rect InsetRectForPen(const Rect& rect, const ChartPen& pen) {
    // An empty rectangle must stay empty; growing it would turn a missing part into one that takes
    // up room.
    if (rect.IsEmpty()) return rect;
    const int inset = PenInset(pen);
    // The negative amounts make Inset move each edge outward.
    return rect.Inset(-inset, -inset);
}

}  // namespace kz::chart
