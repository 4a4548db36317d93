/*
 * Draws, measures, marks and hit-tests the axes of a flat graph: value and category labels, axis
 * lines with ticks, and grids. Two conversions carry the work: ValuePixel places a value along the
 * value axis, and the category walks divide the plot into equal intervals. Small walkers call a
 * visitor for each position, so drawing, marking and hit-testing share one geometry. The
 * orientation decides which screen direction each axis takes. The plot rectangle, value scale,
 * axis positions and label rectangles in the graph must be set beforehand, and DrawAxes fixes the
 * painting order.
 */
#include "chart/graph/axes_2d.h"

#include <algorithm>
#include <cmath>

#include "chart/graph/data_series.h"
#include "chart/graph/graph_drawing.h"
#include "chart/graph/graph_messages.h"
#include "chart/graph/value_labels.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"

namespace kz::chart {

namespace {

constexpr int kTickReach = 3;
constexpr int kGridTolerance = 2;
// Upper end of the interval that measuring can propose, also used when not even one label fits.
constexpr int kMostLabelInterval = 255;
// The room kept between two category labels drawn side by side, so that they read apart.
constexpr int kBetweenCategoryLabels = 6;
constexpr int kBetweenValueLabels = 4;
// A label orientation that LabelString is not given. The methods here pass 0 in its place and move
// every second label down one line.
constexpr uint8_t kAlternatingRows = 4;

bool Upright(GraphOrientation orientation) {
    return orientation == GraphOrientation::Upright;
}

bool IsDates(const Graph& graph) {
    return graph.valueKind == static_cast<uint8_t>(ValueKind::Dates);
}

bool IsLog(const Graph& graph) {
    return graph.valueKind == static_cast<uint8_t>(ValueKind::Logarithmic);
}

// A line across the plot: vertical at h = `at`, or horizontal at v = `at`, from `from` to `to`.
// Which way a line from `from` to `to` at `at` runs.
enum class LineDirection : uint8_t { Horizontal, Vertical };

void LineAcross(ChartDocument& document, LineDirection direction, int at, int from, int to) {
    if (direction == LineDirection::Vertical) {
        ChartMoveTo(document, at, from);
        ChartLineTo(document, at, to);
    } else {
        ChartMoveTo(document, from, at);
        ChartLineTo(document, to, at);
    }
}

// Both edges count as inside, so a line exactly at either end of the scale is still drawn.
bool InsidePlot(int pixel, GraphOrientation orientation, const Graph& graph) {
    const Rect& plot = graph.plotRect;
    if (Upright(orientation)) return pixel >= plot.top && pixel <= plot.bottom;
    return pixel >= plot.left && pixel <= plot.right;
}

// Calls visit(value, pixel) for the values of the scale at one step while they lie on the plot.
template <typename Visit>
void WalkScale(GraphOrientation orientation, GridStep step, const Graph& graph,
               const Visit& visit) {
    // Major steps use the B unit and step of the graph, minor ones the A pair. The walk starts at
    // the axis minimum and ends at the first value off the plot, or earlier when the visitor
    // returns false.
    const bool major = step == GridStep::Major;
    ScaleWalk walk(graph.axisMin, major ? graph.unitB : graph.unitA,
                   major ? graph.stepB : graph.stepA, IsDates(graph));
    do {
        const int pixel = ValuePixel(walk.Value(), orientation, graph);
        if (!InsidePlot(pixel, orientation, graph)) return;
        if (!visit(walk.Value(), pixel)) return;
    } while (walk.Next());
}

struct FontLines {
    int ascent = 0;
    int lineHeight = 0;
};

FontLines SetLabelFont(const AxisLabels& labels) {
    // The style must be set before the font is measured, because GetFontInfo describes the font
    // that is current. The line height leaves out the font's leading.
    ChartSetTextStyle(labels.style);
    const FontInfo font = toolbox::GetFontInfo();
    return {font.ascent, font.ascent + font.descent};
}

// Draws or measures the labels of the major steps. The outputs are only added to: overlap is set
// to true but never cleared, and extent grows by the labels' joined rectangle. The caller
// therefore has to initialise both.
void ValueLabels(ChartDocument& document, GraphOrientation orientation, LabelMode mode,
                 bool* overlap, Rect* extent, Graph& graph) {
    const AxisLabels& labels = graph.axisLabels[kValueAxis];
    if (labels.placement == static_cast<uint8_t>(LabelSide::None)) return;
    const FontLines font = SetLabelFont(labels);
    Rect joined;
    Rect previous;
    int count = 0;
    WalkScale(orientation, GridStep::Major, graph, [&](double value, int pixel) {
        LabelStringRequest request;
        request.draw = mode == LabelMode::Draw;
        request.alignRight = labels.placement == static_cast<uint8_t>(LabelSide::Low);
        request.orientation = labels.orientation == kAlternatingRows ? 0 : labels.orientation;
        request.rect = labels.rect;
        request.widthLimit = labels.rect.Width();
        request.ascent = font.ascent;
        request.lineHeight = font.lineHeight;
        // Drops the second, fourth and later labels by one line on a horizontal value axis. The
        // count still holds the number of earlier labels here, so it is odd for those. Measuring
        // keeps a single row and adds the second row's height once, after the walk.
        const bool lowered = !Upright(orientation) && labels.orientation == kAlternatingRows &&
                             count % 2 == 1 && mode == LabelMode::Draw;
        if (Upright(orientation)) {
            // Label centres are in 16.16 fixed point, so the whole pixel moves to the upper half.
            request.centreV = pixel << 16;
        } else {
            request.centreH = pixel << 16;
            if (lowered) request.rect = request.rect.Moved(0, font.lineHeight);
        }
        const Rect label = LabelString(document, request, ScaleValueText(value, graph));
        ++count;
        // Labels along a horizontal axis must also keep a little room between them to read apart.
        const Rect kept = Upright(orientation) ? previous : previous.Inset(-kBetweenValueLabels, 0);
        // The count already includes this label, so the test skips the first one, which has no
        // neighbour. The kept rectangle is the previous label, widened by 4 pixels at each side
        // when the axis is horizontal.
        const bool meets = count > 1 && !label.Intersection(kept).IsEmpty();
        joined = joined.Union(label);
        previous = label;
        if (meets && overlap != nullptr) {
            *overlap = true;
            // With an automatic major step one meeting is enough, so the walk ends and the extent
            // covers just the labels up to there. With a step that was set by hand all labels are
            // still measured.
            if (graph.autoMajor) return false;
        }
        return true;
    });
    if (!Upright(orientation) && labels.orientation == kAlternatingRows &&
        mode == LabelMode::Measure && !joined.IsEmpty()) {
        joined.bottom = static_cast<int16_t>(joined.bottom + font.lineHeight);
    }
    if (extent != nullptr) *extent = extent->Union(joined);
}

// A tick across an axis line at `position` along it; `c` the line's place across.
void DrawTick(ChartDocument& document, bool verticalAxis, uint8_t style, int position, int c,
              int width, int offset, bool towardsIsPlus) {
    int from = 0;
    int to = 0;
    // towardsIsPlus says that the plot lies on the side of growing coordinates. With c = 100 and
    // width 1, an inside tick then runs from 100 to 104 and an outside one from 100 to 96. An
    // across tick with offset 0 runs from 97 to 103. An unknown style draws nothing.
    switch (static_cast<TickStyle>(style)) {
        case TickStyle::Inside:
            from = c, to = towardsIsPlus ? c + width + kTickReach : c - width - kTickReach;
            break;
        case TickStyle::Outside:
            from = c, to = towardsIsPlus ? c - width - kTickReach : c + width + kTickReach;
            break;
        case TickStyle::Across: from = c + offset - kTickReach, to = c + offset + width + 2; break;
        default: return;
    }
    // Makes the line run towards growing coordinates whichever side the tick points to.
    if (from > to) std::swap(from, to);
    // A tick stands at right angles to its axis, so a vertical axis gets horizontal ticks.
    LineAcross(document, verticalAxis ? LineDirection::Horizontal : LineDirection::Vertical,
               position, from, to);
}

struct GridChoice {
    uint8_t show = 0;
    ChartPen pen;
};

// In the grid record the B members belong to the major lines and the A members to the minor ones.
GridChoice ChosenGrid(const GraphGrid& grid, GridStep step) {
    if (step == GridStep::Major) return {grid.showB, grid.penB};
    return {grid.showA, grid.penA};
}

// One grid line: drawn, marked at its two ends, or tested against the point.
bool GridLine(ChartDocument& document, GridMode mode, LineDirection direction, int at, int from,
              int to, Point point, bool* hit) {
    const bool vertical = direction == LineDirection::Vertical;
    switch (mode) {
        case GridMode::Draw: LineAcross(document, direction, at, from, to); return true;
        case GridMode::Mark:
            if (vertical) {
                PaintMark(at, from);
                PaintMark(at, to);
            } else {
                PaintMark(from, at);
                PaintMark(to, at);
            }
            return true;
        case GridMode::Hit: {
            // Only the distance across the line is tested, so a point beyond the line's ends still
            // hits. With a pen offset of 0 a point up to 2 pixels away counts. Returning false
            // ends the caller's walk at the first hit.
            const int distance = vertical ? std::abs(point.h - at) : std::abs(point.v - at);
            const int offset = vertical ? document.penOffsetH : document.penOffsetV;
            if (distance <= kGridTolerance + offset && hit != nullptr) {
                *hit = true;
                return false;
            }
            return true;
        }
    }
    return true;
}

// The boundaries of the category intervals along the axis, from its first edge.
template <typename Visit>
void WalkCategoryBoundaries(GraphOrientation orientation, int parts, const Graph& graph,
                            const Visit& visit) {
    const Rect& plot = graph.plotRect;
    const bool reversed = graph.axes[kCategoryAxis].reversed != 0;
    const int length = Upright(orientation) ? plot.Width() : plot.Height();
    // An unreversed axis starts at the left when upright and at the bottom when transposed;
    // reversing it swaps the edge.
    const int start = Upright(orientation) ? (reversed ? plot.right : plot.left)
                                           : (reversed ? plot.top : plot.bottom);
    // Screen v grows downwards, so an unreversed transposed axis runs towards smaller numbers. The
    // comparison gives 1 for upright unreversed and for transposed reversed, and -1 for the other
    // two.
    const int direction = Upright(orientation) == !reversed ? 1 : -1;
    for (int index = 0; index <= parts; ++index) {
        // Each boundary is computed from the whole length, so rounding does not add up: 100 pixels
        // in 3 parts give 0, 33, 66 and exactly 100. The product is made in 64 bits to keep it
        // from overflowing.
        const int along =
            static_cast<int>(static_cast<int64_t>(length) * index / std::max(parts, 1));
        if (!visit(start + direction * along)) return;
    }
}

}  // namespace

std::string ScaleValueText(double value, const Graph& graph) {
    const NumberFormat& format = graph.axisLabels[kValueAxis].format;
    // On a logarithmic axis the scale holds exponents, so the label shows the power: a scale value
    // of 3 is written as the number 1000.
    if (IsLog(graph)) return FormatLabelValue(format, std::pow(10.0, value), LabelValue::Number);
    return FormatLabelValue(format, value, DateIf(IsDates(graph)));
}

// Distance from the axis minimum times the scale, measured from the edge where the axis starts.
// With a minimum of 0, 2 pixels per unit and a plot bottom of 300, the value 25 lands at 250 when
// upright. Reversed, it is counted down from the top instead. Fractions of a pixel are dropped.
int ValuePixel(double value, GraphOrientation orientation, const Graph& graph) {
    // A date axis counts from the whole day of its minimum, so a time of day in the minimum does
    // not shift the lines.
    const double start = IsDates(graph) ? std::trunc(graph.axisMin) : graph.axisMin;
    // Bounds the distance before it becomes an int, since converting a double beyond the range of
    // int is undefined. Values that far out land off any ordinary plot and are dropped by
    // InsidePlot.
    const double offset = std::clamp((value - start) * graph.valueScale, -30000.0, 30000.0);
    const int along = static_cast<int>(offset);
    const Rect& plot = graph.plotRect;
    const bool reversed = graph.axes[kValueAxis].reversed != 0;
    if (Upright(orientation)) return reversed ? plot.top + along : plot.bottom - along;
    return reversed ? plot.right - along : plot.left + along;
}

int CategoryIntervals(const Graph& graph) {
    const int count = CategoryCount(graph);
    // With categories on the ticks the first and last sit on the plot's edges, so 5 categories
    // span 4 intervals; otherwise each has its own interval. The lower bound of 1 protects the
    // divisions made with this number when there are no categories, or a single one on a tick.
    const int intervals = graph.categoriesOnTicks == 1 ? count - 1 : count;
    return std::max(intervals, 1);
}

Fixed1616 CategoryInterval(GraphOrientation orientation, const Graph& graph) {
    const int length = Upright(orientation) ? graph.plotRect.Width() : graph.plotRect.Height();
    // The length is widened before the shift, which could overflow 32 bits. A length of 100 pixels
    // over 3 intervals gives 2184533, about 33.33 pixels.
    return static_cast<Fixed1616>((static_cast<int64_t>(length) << 16) / CategoryIntervals(graph));
}

void ValueLabels2D(ChartDocument& document, LabelMode mode, bool* overlap, Rect* extent,
                   Graph& graph) {
    ValueLabels(document, GraphOrientation::Upright, mode, overlap, extent, graph);
}

void ValueLabelsTransposed(ChartDocument& document, LabelMode mode, bool* overlap, Rect* extent,
                           Graph& graph) {
    ValueLabels(document, GraphOrientation::Transposed, mode, overlap, extent, graph);
}

void ValueAxisLine(ChartDocument& document, GraphOrientation orientation, Graph& graph) {
    const GraphAxis& axis = graph.axes[kValueAxis];
    // An axis without paint loses its ticks along with its line.
    if (axis.pen.paint.paintKind == PaintKind::None) return;
    const Rect& plot = graph.plotRect;
    const int width = ChartSetPen(document, axis.pen);
    const bool upright = Upright(orientation);
    if (upright) {
        LineAcross(document, LineDirection::Vertical, axis.position, plot.top, plot.bottom);
        // The line's thickness is carried over to the ticks: those of a vertical axis are
        // horizontal, so the pen becomes width pixels high and 1 wide. The change must follow the
        // axis line, which is drawn with the pen as ChartSetPen left it.
        ChartPenSize(document, 1, width);
    } else {
        LineAcross(document, LineDirection::Horizontal, axis.position, plot.left, plot.right);
        ChartPenSize(document, width, 1);
    }
    const int offset = upright ? document.penOffsetH : document.penOffsetV;
    // Minor ticks come first, so major ones are painted over them where the two meet.
    for (const auto& [style, step] : {std::pair{axis.tickStyleA, GridStep::Minor},
                                      std::pair{axis.tickStyleB, GridStep::Major}}) {
        if (style == 0) continue;
        WalkScale(orientation, step, graph, [&](double, int pixel) {
            DrawTick(document, upright, style, pixel, axis.position, width, offset, upright);
            return true;
        });
    }
    EndPictureLines(document);
}

void ValueGrid(ChartDocument& document, GraphOrientation orientation, GridMode mode, Point point,
               bool* hit, GridStep step, Graph& graph) {
    const GridChoice grid = ChosenGrid(graph.grids[kValueAxis], step);
    // A hidden grid also cannot be hit or marked, because this return comes before the mode is
    // looked at.
    if (grid.show == 0) return;
    const Rect& plot = graph.plotRect;
    const bool upright = Upright(orientation);
    // The pen is set for drawing alone. In Mark mode the pen mode chosen by MarkGrid has to stay
    // in force.
    if (mode == GridMode::Draw) ChartSetPen(document, grid.pen);
    WalkScale(orientation, step, graph, [&](double, int pixel) {
        return upright ? GridLine(document, mode, LineDirection::Horizontal, pixel, plot.left,
                                  plot.right, point, hit)
                       : GridLine(document, mode, LineDirection::Vertical, pixel, plot.top,
                                  plot.bottom, point, hit);
    });
    if (mode == GridMode::Draw) EndPictureLines(document);
}

void LogValueGrid(ChartDocument& document, GraphOrientation orientation, GridMode mode, Point point,
                  bool* hit, GridStep step, Graph& graph) {
    const GridChoice grid = ChosenGrid(graph.grids[kValueAxis], step);
    // Without finite ends there is no first or last decade to walk between.
    if (grid.show == 0 || !std::isfinite(graph.axisMin) || !std::isfinite(graph.axisMax)) return;
    const Rect& plot = graph.plotRect;
    const bool upright = Upright(orientation);
    // Major lines fall on the powers of ten. The minor pass has nine lines in each decade, at 1 to
    // 9 times the power, so it covers the major places as well.
    const int lines = step == GridStep::Major ? 1 : 9;
    if (mode == GridMode::Draw) ChartSetPen(document, grid.pen);
    int decades = 0;
    // Starts at the whole decade at or below the minimum. The count of decades also ends the loop
    // for huge exponents, where adding 1 no longer changes a double.
    for (double decade = std::floor(graph.axisMin);
         decade <= graph.axisMax && decades < kMostScaleValues; decade += 1, ++decades) {
        for (int k = 1; k <= lines; ++k) {
            const int pixel = ValuePixel(std::log10(k) + decade, orientation, graph);
            if (!InsidePlot(pixel, orientation, graph)) continue;
            const bool going = upright ? GridLine(document, mode, LineDirection::Horizontal, pixel,
                                                  plot.left, plot.right, point, hit)
                                       : GridLine(document, mode, LineDirection::Vertical, pixel,
                                                  plot.top, plot.bottom, point, hit);
            if (!going) return;
        }
    }
    if (mode == GridMode::Draw) EndPictureLines(document);
}

namespace {

// Where the first category label is centred along the axis, and the way the next ones go, in
// 16.16 pixels.
struct CategoryWalk {
    int64_t first = 0;
    int64_t step = 0;
    int direction = 1;
};

// Finds the centre of the first label and the signed way to the next. Low labels of an upright
// graph are shifted by its horizontal depth, and labels of a transposed graph that are not low by
// its vertical depth.
CategoryWalk CategoryLabelWalk(GraphOrientation orientation, bool low, const Graph& graph) {
    const Rect& plot = graph.plotRect;
    const bool upright = Upright(orientation);
    const bool reversed = graph.axes[kCategoryAxis].reversed != 0;
    CategoryWalk walk;
    walk.step = CategoryInterval(orientation, graph);
    if (upright) {
        walk.first = (int64_t{reversed ? plot.right : plot.left} + (low ? graph.depthH : 0)) << 16;
    } else {
        walk.first = (int64_t{reversed ? plot.top : plot.bottom} + (!low ? graph.depthV : 0)) << 16;
    }
    // The same rule as in WalkCategoryBoundaries. The two must agree, or labels and ticks would
    // run in opposite ways.
    walk.direction = upright == !reversed ? 1 : -1;
    // Moves into the middle of the interval unless categories sit on the ticks. With the plot's
    // left at 100, intervals of 40 and no depth, the centres are 120, 160 and so on; on ticks they
    // are 100, 140 and so on.
    if (graph.categoriesOnTicks != 1) walk.first += walk.direction * walk.step / 2;
    return walk;
}

// Every label is measured; with an interval above 1 only every interval-th is drawn, and the last.
bool CategoryLabelShown(int index, int count, int interval) {
    // A label too close before the last one gives way to it. With 11 labels and an interval of 3,
    // labels 1, 4 and 7 are shown, 10 is dropped because just one step remains, and 11 is shown as
    // the last.
    return interval == 1 || ((index - 1) % interval == 0 && count - index > interval / 2) ||
           index == count;
}

int IntervalForWidest(int widest, int count, const Graph& graph) {
    if (widest <= 0) return 1;
    // Counts how many of the widest label fit side by side. A plot 400 wide and a widest label of
    // 74 give 400 / 80 = 5, so 12 labels lead to an interval of 12 / 5 + 1 = 3.
    const int fit = graph.plotRect.Width() / (widest + kBetweenCategoryLabels);
    if (fit >= count) return 1;
    if (fit == 0) return kMostLabelInterval;
    return std::min(count / fit + 1, kMostLabelInterval);
}

}  // namespace

// Returns a proposed interval only when measuring with an automatic label step, and 1 in all other
// cases, even if a larger interval was used for drawing. The proposal is not stored here: a later
// drawing uses labelStep, so the caller has to put it there.
int CategoryLabels(ChartDocument& document, GraphOrientation orientation, LabelMode mode,
                   Rect* extent, Graph& graph) {
    AxisLabels& labels = graph.axisLabels[kCategoryAxis];
    if (labels.placement == static_cast<uint8_t>(LabelSide::None)) return 1;
    const FontLines font = SetLabelFont(labels);
    const bool upright = Upright(orientation);
    const bool low = labels.placement == static_cast<uint8_t>(LabelSide::Low);
    const CategoryWalk walk = CategoryLabelWalk(orientation, low, graph);
    const int count = CategoryCount(graph);
    const bool automatic = graph.autoLabelStep[0] == 1 && mode == LabelMode::Measure;
    const int given = graph.labelStep[0] == 0 ? 1 : graph.labelStep[0];
    // Automatic measuring looks at the labels as if all were shown. The upper limit is kept at 1
    // or more because std::clamp needs a range whose ends are in order, even with no categories.
    const int interval = automatic ? 1 : std::clamp(given, 1, std::max(count, 1));
    Rect joined;
    int widest = 0;
    for (int index = 1; index <= count; ++index) {
        LabelStringRequest request;
        // Labels that are not drawn still go through LabelString, so the extent and the widest
        // label do not depend on the interval.
        request.draw = mode == LabelMode::Draw && CategoryLabelShown(index, count, interval);
        request.alignRight = low;
        request.orientation = labels.orientation == kAlternatingRows ? 0 : labels.orientation;
        request.rect = labels.rect;
        // A label may be as wide as one category interval, and at least 1 pixel when the intervals
        // are narrower than that.
        request.widthLimit = std::max(static_cast<int>(walk.step >> 16), 1);
        request.ascent = font.ascent;
        request.lineHeight = font.lineHeight;
        // Each centre is computed from the first in 64-bit fixed point, so the fractions of a step
        // do not pile up along the axis.
        const int64_t centre = walk.first + walk.direction * walk.step * (index - 1);
        if (upright) {
            request.centreH = static_cast<Fixed1616>(centre);
            // The index counts from 1, so the second, fourth and later labels go to the lower row.
            // This happens when measuring too, and the extent therefore already includes that row.
            if (labels.orientation == kAlternatingRows && index % 2 == 0) {
                request.rect = request.rect.Moved(0, font.lineHeight);
            }
        } else {
            request.centreV = static_cast<Fixed1616>(centre);
        }
        const Rect label =
            LabelString(document, request, SeriesItemText(graph.categories, index, labels.format));
        joined = joined.Union(label);
        widest = std::max(widest, label.Width());
    }
    if (extent != nullptr) *extent = extent->Union(joined);
    return automatic ? IntervalForWidest(widest, count, graph) : 1;
}

void CategoryAxisLine(ChartDocument& document, GraphOrientation orientation, Graph& graph) {
    const GraphAxis& axis = graph.axes[kCategoryAxis];
    if (axis.pen.paint.paintKind == PaintKind::None) return;
    const Rect& plot = graph.plotRect;
    const bool upright = Upright(orientation);
    const int width = ChartSetPen(document, axis.pen);
    if (upright) {
        LineAcross(document, LineDirection::Horizontal, axis.position, plot.left, plot.right);
        // As on the value axis, the pen is turned for the ticks once the line itself is drawn.
        ChartPenSize(document, width, 1);
    } else {
        LineAcross(document, LineDirection::Vertical, axis.position, plot.top, plot.bottom);
        ChartPenSize(document, 1, width);
    }
    if (axis.tickStyleB != 0) {
        const int offset = upright ? document.penOffsetV : document.penOffsetH;
        // Ticks stand at the ends of the intervals. They meet the label centres only when
        // categories are on the ticks; otherwise the labels lie between them.
        WalkCategoryBoundaries(orientation, CategoryIntervals(graph), graph, [&](int along) {
            // The inner side of a horizontal axis is upwards, towards smaller v, and that of a
            // vertical axis to the right. This is why the last argument is the reverse of the one
            // used for the value axis.
            DrawTick(document, !upright, axis.tickStyleB, along, axis.position, width, offset,
                     !upright);
            return true;
        });
    }
    EndPictureLines(document);
}

void CategoryGrid(ChartDocument& document, GraphOrientation orientation, GridMode mode, Point point,
                  bool* hit, GridStep step, Graph& graph) {
    const GridChoice grid = ChosenGrid(graph.grids[kCategoryAxis], step);
    if (grid.show == 0) return;
    int parts = CategoryIntervals(graph);
    if (step == GridStep::Minor) {
        // With categories on the ticks there is no interval that belongs to one category, so there
        // is nothing to divide among the series.
        if (graph.categoriesOnTicks == 1) return;
        // Divides each category among its series: 4 categories with 3 series make 12 parts and 13
        // lines, the category boundaries among them.
        parts *= std::max(graph.seriesNames.count, 1);
    }
    const Rect& plot = graph.plotRect;
    const bool upright = Upright(orientation);
    if (mode == GridMode::Draw) ChartSetPen(document, grid.pen);
    WalkCategoryBoundaries(orientation, parts, graph, [&](int along) {
        return upright ? GridLine(document, mode, LineDirection::Vertical, along, plot.top,
                                  plot.bottom, point, hit)
                       : GridLine(document, mode, LineDirection::Horizontal, along, plot.left,
                                  plot.right, point, hit);
    });
    if (mode == GridMode::Draw) EndPictureLines(document);
}

// Reports the first grid found near the point, with the value grid tried before the category grid
// at each step. The kind and the axis are written only when the result is true.
bool HitGrid(ChartDocument& document, GraphOrientation orientation, GraphPartKind& kind, int& axis,
             Point point, Graph& graph) {
    // Major lines must be tried first, because minor lines can lie in the same places and would
    // otherwise take the hit.
    for (const GridStep step : {GridStep::Major, GridStep::Minor}) {
        const GraphPartKind found =
            step == GridStep::Major ? GraphPartKind::MajorGrid : GraphPartKind::MinorGrid;
        bool hit = false;
        if (IsLog(graph)) {
            LogValueGrid(document, orientation, GridMode::Hit, point, &hit, step, graph);
        } else {
            ValueGrid(document, orientation, GridMode::Hit, point, &hit, step, graph);
        }
        if (hit) {
            kind = found;
            axis = kValueAxis;
            return true;
        }
        CategoryGrid(document, orientation, GridMode::Hit, point, &hit, step, graph);
        if (hit) {
            kind = found;
            axis = kCategoryAxis;
            return true;
        }
    }
    return false;
}

void MarkGrid(ChartDocument& document, GraphOrientation orientation, bool valueAxis, GridStep step,
              Graph& graph) {
    const ScopedChartPen pen(document);
    // Exclusive or makes marking its own reverse: the same call over unchanged pixels takes the
    // marks away again. The guard above keeps this mode from outlasting the method.
    toolbox::SetPenMode(TransferMode::PatternXor);
    if (!valueAxis) {
        CategoryGrid(document, orientation, GridMode::Mark, {}, nullptr, step, graph);
    } else if (IsLog(graph)) {
        LogValueGrid(document, orientation, GridMode::Mark, {}, nullptr, step, graph);
    } else {
        ValueGrid(document, orientation, GridMode::Mark, {}, nullptr, step, graph);
    }
}

// The order decides what covers what. The plot area is painted after the value labels and before
// the grids, so it cannot hide a grid line. Axis lines come after the frame, and category labels
// lie over the plot.
void DrawAxes(ChartDocument& document, GraphOrientation orientation, Graph& graph) {
    ValueLabels(document, orientation, LabelMode::Draw, nullptr, nullptr, graph);
    PaintPlotArea(document, graph);
    // Minor lines are drawn before major ones here and in the value grid below, so the major pen
    // wins where both fall on the same pixels.
    for (const GridStep step : {GridStep::Minor, GridStep::Major}) {
        CategoryGrid(document, orientation, GridMode::Draw, {}, nullptr, step, graph);
    }
    for (const GridStep step : {GridStep::Minor, GridStep::Major}) {
        if (IsLog(graph)) {
            LogValueGrid(document, orientation, GridMode::Draw, {}, nullptr, step, graph);
        } else {
            ValueGrid(document, orientation, GridMode::Draw, {}, nullptr, step, graph);
        }
    }
    FramePlotArea(document, orientation, graph);
    ValueAxisLine(document, orientation, graph);
    CategoryLabels(document, orientation, LabelMode::Draw, nullptr, graph);
    CategoryAxisLine(document, orientation, graph);
    const TitleCentring centring =
        Upright(orientation) ? TitleCentring::Along : TitleCentring::Across;
    for (const int axis : {kCategoryAxis, kValueAxis}) {
        DrawAxisTitle(document, centring, DrawPass::Draw, axis, graph);
    }
}

}  // namespace kz::chart
