/*
 * Draws the walls, grid lines, axis labels and titles that frame a 3D graph, and also highlights,
 * hit-tests or measures parts of it. The grid and edge label functions take a mode and run one
 * geometry path for it, so a part is hit where it was drawn. Category and series parts step along
 * edges of the box in scaled coordinates and project each point to the screen. Value parts climb
 * from the floor through WalkValues and ValueRise, which keeps the labels level with their lines.
 * The label functions can also store their bounds in the graph's axisLabels.
 */
#include "chart/types/three_d/frame_3d.h"

#include <algorithm>
#include <cmath>

#include "chart/draw/pen.h"
#include "chart/graph/axes_2d.h"
#include "chart/graph/graph_drawing.h"
#include "chart/graph/graph_messages.h"
#include "chart/graph/value_labels.h"
#include "chart/types/three_d/view_3d.h"
#include "chart/types/type_drawing.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"

namespace kz::chart {

namespace {

using enum BoxCorner;

// Labels stand this far from the edge they follow.
constexpr int kLabelGap = 5;
constexpr int kNoLabelFits = 255;

struct WallRow {
    Wall3D wall;
    std::array<BoxCorner, 4> corners;
};
// Get3DWallPolygon picks a row by the numeric value of Wall3D and does not look at the `wall`
// field, so the rows must stand in the order of the enumerators. The corners of a row go round the
// wall's edge; any other order would make the polygon cross itself.
constexpr WallRow kWallCorners[] = {
    {Wall3D::Back, {BackBottomLeft, BackTopLeft, BackTopRight, BackBottomRight}},
    {Wall3D::Left, {FrontTopLeft, BackTopLeft, BackBottomLeft, FrontBottomLeft}},
    {Wall3D::Floor, {FrontBottomLeft, BackBottomLeft, BackBottomRight, FrontBottomRight}},
};

const GraphWall& WallOf(Wall3D wall, const Graph& graph) {
    return graph.walls[static_cast<size_t>(wall)];
}

Point Screen(const ScaledPoint3D& point, const View3D& view) {
    Point out;
    ToScreenPoint3D(nullptr, point, out, view);
    return out;
}

// A point that walks along an edge in n equal steps (integer steps of the scaled coordinates).
struct EdgeWalker {
    ScaledPoint3D at;
    ScaledPoint3D step;
    // The division truncates, so the walk may end short of `to` by less than `steps` units: a
    // distance of 100 in 3 steps moves 33 at a time and ends at 99. `steps` must not be 0; both
    // users return early when there are no intervals.
    EdgeWalker(const ScaledPoint3D& from, const ScaledPoint3D& to, int steps)
        : at(from), step{(to.v - from.v) / steps, (to.h - from.h) / steps} {}
    void Advance() {
        at.v += step.v;
        at.h += step.h;
    }
};

// The three-point lines of a category or series grid: across the floor, then up a wall.
struct GridEdges {
    // The three edges are walked together, and point i of a, b and c makes grid line i. Each
    // From/To pair must therefore run the same way. For categories, a is the front of the floor, b
    // its back and c the top of the back wall, all from left to right.
    BoxCorner aFrom, aTo, bFrom, bTo, cFrom, cTo;
};
constexpr GridEdges kCategoryEdges{FrontBottomLeft, FrontBottomRight, BackBottomLeft,
                                   BackBottomRight, BackTopLeft,      BackTopRight};
constexpr GridEdges kSeriesEdges{FrontBottomRight, BackBottomRight, FrontBottomLeft,
                                 BackBottomLeft,   FrontTopLeft,    BackTopLeft};

// Returns true only for a hit, which ends the caller's loop. Draw expects the pen to be set
// already and at least one point in `line`.
bool GridLineAt(ChartDocument& document, FrameMode mode, std::span<const Point> line, Point point) {
    switch (mode) {
        case FrameMode::Draw:
            ChartMoveTo(document, line[0].h, line[0].v);
            for (const Point each : line.subspan(1)) ChartLineTo(document, each.h, each.v);
            return false;
        case FrameMode::Hilite:
            for (const Point each : line) PaintMark(each.h, each.v);
            return false;
        case FrameMode::Hit: return PathNear(line, point);
        case FrameMode::Measure: return false;
    }
    return false;
}

// Whether the set is drawn at all in this mode: hidden sets never, pens of kind 0 only to be
// selected or hit.
bool GridShown(uint8_t show, const ChartPen& pen, FrameMode mode) {
    if (show == 0) return false;
    return mode != FrameMode::Draw || pen.paint.paintKind != PaintKind::None;
}

// Sets the grid's pen for drawing; the pen is put back by the caller's scope.
void SetGridPen(ChartDocument& document, FrameMode mode, const ChartPen& pen, bool across) {
    // Highlighting leaves the pen as it is. In the other modes the pen's thickness goes into one
    // dimension and the other stays 1: the first for category and series lines, which climb a
    // wall, the second for value lines, which run round the walls at one height.
    if (mode == FrameMode::Hilite) return;
    const int width = ChartSetPen(document, pen);
    if (across) {
        ChartPenSize(document, width, 1);
    } else {
        ChartPenSize(document, 1, width);
    }
}

bool DrawEdgeGrid(ChartDocument& document, FrameMode mode, int intervals, const GridEdges& edges,
                  const ChartPen& pen, Point point, const Graph& graph) {
    // Without this, zero intervals would divide by zero in EdgeWalker. A single item on the ticks
    // gets here with 0, an empty graph with 0 or -1.
    if (intervals <= 0) return false;
    const View3D& view = graph.view3D;
    const ScopedChartPen saved(document);
    SetGridPen(document, mode, pen, true);
    EdgeWalker a(view.Corner(edges.aFrom), view.Corner(edges.aTo), intervals);
    EdgeWalker b(view.Corner(edges.bFrom), view.Corner(edges.bTo), intervals);
    EdgeWalker c(view.Corner(edges.cFrom), view.Corner(edges.cTo), intervals);
    bool hit = false;
    // Both ends get a line, so 4 intervals give 5 lines. A hit stops the walk at the first line
    // near the point.
    for (int line = 0; line <= intervals && !hit; ++line) {
        const Point points[] = {Screen(a.at, view), Screen(b.at, view), Screen(c.at, view)};
        hit = GridLineAt(document, mode, points, point);
        a.Advance();
        b.Advance();
        c.Advance();
    }
    if (mode != FrameMode::Hilite) EndPictureLines(document);
    return hit;
}

// Five items on the ticks span 4 intervals, five between the ticks fill 5. The result can be 0 or
// -1, which the users of the count must refuse before they divide by it.
int Intervals(int count, uint8_t onTicks) {
    return onTicks != 0 ? count - 1 : count;
}

bool IsDates(const Graph& graph) {
    return graph.valueKind == static_cast<uint8_t>(ValueKind::Dates);
}

// The scale's walk at the set's step, from axisMin up to axisMax (dates in whole days).
template <typename Visit>
void WalkValues(GridStep step, const Graph& graph, const Visit& visit) {
    const bool dates = IsDates(graph);
    const double start = dates ? std::trunc(graph.axisMin) : graph.axisMin;
    const double end = dates ? std::trunc(graph.axisMax) : graph.axisMax;
    const bool major = step == GridStep::Major;
    ScaleWalk walk(start, major ? graph.unitB : graph.unitA, major ? graph.stepB : graph.stepA,
                   dates);
    do {
        // Tested before the visit, so a value equal to the end is still visited, and an axis whose
        // minimum lies above its maximum yields nothing.
        if (walk.Value() > end) return;
        if (!visit(walk.Value(), start)) return;
    } while (walk.Next());
}

// The height of a value above the floor along the front left edge, in 16.16.
Fixed1616 ValueRise(double value, double start, const Graph& graph) {
    constexpr double kHighest = 2.0e9;  // far beyond any box, and within 16.16
    const double rise = std::trunc((value - start) * graph.valueScale * kFixedOne);
    // std::clamp would let a NaN through to the integer cast, where it is undefined. Infinite
    // rises are put on the floor as well, not at the clamped limit.
    if (!std::isfinite(rise)) return 0;
    return static_cast<Fixed1616>(std::clamp(rise, -kHighest, kHighest));
}

struct LabelFont {
    int ascent = 0;
    int lineHeight = 0;
};
// The style must be set before the metrics are read, because GetFontInfo describes the current
// font. The line height is ascent plus descent, without leading.
LabelFont SetLabelStyle(const AxisLabels& labels) {
    ChartSetTextStyle(labels.style);
    const FontInfo font = toolbox::GetFontInfo();
    return {font.ascent, font.ascent + font.descent};
}

// The label step asked for, 1 for 0, at most the count; every label when measuring an
// automatic step.
int LabelStep(FrameMode mode, size_t axis, int count, const Graph& graph) {
    if (mode == FrameMode::Measure && graph.autoLabelStep[axis] != 0) return 1;
    // The upper bound is raised to at least 1 because std::clamp is undefined when it lies below
    // the lower one.
    return std::clamp<int>(graph.labelStep[axis], 1, std::max(count, 1));
}

// The last label is always wanted, and a regular one too close to it gives way. With step 3, a
// count of 11 keeps 1, 4, 7 and 11, as 10 is only one away from the end; a count of 12 keeps 1, 4,
// 7, 10 and 12.
bool LabelWanted(int index, int step, int count) {
    if (step == 1 || index == count) return true;
    return (index - 1) % step == 0 && count - index > step / 2;
}

// Estimates how many labels of the widest size fit side by side in the joined width. For 12
// labels, a widest of 50 and a width of 250, 5 fit and the step is 12 / 5 + 1 = 3. Labels without
// width need no thinning and would otherwise divide by zero.
int FittingStep(int count, int widest, const Rect& joined) {
    if (widest <= 0) return 1;
    const int fit = joined.Width() / widest;
    if (fit >= count) return 1;
    return fit == 0 ? kNoLabelFits : count / fit + 1;
}

// What the category and series labels share: the walk along an edge in `intervals` steps,
// starting `lead` steps (in halves) from its start, each label placed by `place`.
struct EdgeLabels {
    size_t axis;  // of `Graph::axisLabels`, `labelStep`
    const DataSeries* texts;
    int count;
    int intervals;
    BoxCorner from;
    BoxCorner to;
    int halfStepsBefore;  // -1: starts half a step before the corner; 1 half a step after
};

// The labels along an edge of the box's floor: where they run and how far their first one stands
// from the edge's start, in half steps, when the items lie on the ticks or between them.
struct EdgeRow {
    size_t axis;
    BoxCorner from;
    BoxCorner to;
    int halfStepsOnTicks;
    int halfStepsBetweenTicks;
};
// A category label is centred between two successive points of the walk. If a step is 100 long,
// items on the ticks start at -50, so the first label centres on 0, the tick itself; items between
// the ticks start at 0 and the first label centres on 50.
constexpr EdgeRow kCategoryEdge{0, FrontBottomLeft, FrontBottomRight, -1, 0};
// A series label hangs from one point instead of a span, so it starts on the tick itself, or half
// a step in to reach the middle of its interval.
constexpr EdgeRow kSeriesEdge{1, FrontBottomRight, BackBottomRight, 0, 1};

// Keeps the address of `texts`, which must outlive the result; both callers pass a member of the
// graph.
EdgeLabels LabelsOfEdge(const EdgeRow& row, const DataSeries& texts, int count, uint8_t onTicks) {
    return {row.axis,
            &texts,
            count,
            Intervals(count, onTicks),
            row.from,
            row.to,
            onTicks != 0 ? row.halfStepsOnTicks : row.halfStepsBetweenTicks};
}

// A label of one line, its top a gap below `level`, between `left` and `right`.
LabelStringRequest RequestBelow(const LabelFont& font, bool draw, int level, int left, int right) {
    LabelStringRequest request;
    request.draw = draw;
    const int top = level + kLabelGap;
    request.rect = Rect(static_cast<int16_t>(top), static_cast<int16_t>(left),
                        static_cast<int16_t>(top + font.lineHeight), static_cast<int16_t>(right));
    request.ascent = font.ascent;
    request.lineHeight = font.lineHeight;
    return request;
}

// Walks the items once for all modes. `place` works out a label's rectangle for every item
// reached, including those the step leaves out, and draws only when told to. This lets the widest
// label be found whatever the step is.
template <typename Place>
LabelWalk WalkEdgeLabels(FrameMode mode, Point point, Rect* rect, const EdgeLabels& edge,
                         Graph& graph, const Place& place) {
    AxisLabels& labels = graph.axisLabels[edge.axis == 0 ? kCategoryAxis : kDepthAxis];
    LabelWalk walk;
    Rect joined;
    // Also protects EdgeWalker from dividing by zero. The stored bounds are cleared here only if
    // the caller passed `rect`.
    if (labels.placement == 0 || edge.intervals <= 0 || edge.count <= 0) {
        if (rect != nullptr) *rect = labels.rect = {};
        return walk;
    }
    const LabelFont font = SetLabelStyle(labels);
    const View3D& view = graph.view3D;
    EdgeWalker p(view.Corner(edge.from), view.Corner(edge.to), edge.intervals);
    // Shifts the whole walk by half steps before the first label; multiplying before halving keeps
    // the odd unit until the end.
    p.at.v += edge.halfStepsBefore * p.step.v / 2;
    p.at.h += edge.halfStepsBefore * p.step.h / 2;
    const int step = LabelStep(mode, edge.axis, edge.count, graph);
    int widest = 0;
    for (int index = 1; index <= edge.count; ++index) {
        const Point here = Screen(p.at, view);
        // Advances before the test for an empty label, so that an item without text still uses up
        // its step and later labels stay beside their items.
        p.Advance();
        const Point next = Screen(p.at, view);
        const bool wanted = LabelWanted(index, step, edge.count);
        const std::string text = SeriesItemText(*edge.texts, index, labels.format);
        const Rect label = place(here, next, font, wanted && mode == FrameMode::Draw, text);
        if (label.IsEmpty()) continue;
        widest = std::max(widest, label.Width());
        if (mode == FrameMode::Hilite && wanted) PaintRectMarks(label);
        if (mode == FrameMode::Hit && wanted && label.Contains(point)) {
            walk.hit = true;
            break;
        }
        if (mode == FrameMode::Measure) joined = joined.Union(label);
    }
    // The fitting step is worked out only while measuring an automatic axis; otherwise walk.step
    // keeps its initial value.
    if (mode == FrameMode::Measure && graph.autoLabelStep[edge.axis] != 0) {
        walk.step = FittingStep(edge.count, widest, joined);
    }
    // `joined` grows only in Measure mode, so a caller that wants the bounds passes `rect`
    // together with that mode. With a null `rect` the bounds stored in the graph stay as they
    // were.
    if (rect != nullptr) *rect = labels.rect = joined;
    return walk;
}

}  // namespace

// Gives the four corners in order round the wall without repeating the first; code that needs a
// closed path has to add it.
std::array<Point, 4> Get3DWallPolygon(ChartDocument* document, Wall3D wall, const View3D& view) {
    std::array<Point, 4> points{};
    const WallRow& row = kWallCorners[static_cast<size_t>(wall)];
    for (size_t at = 0; at < points.size(); ++at) {
        ToScreenPoint3D(document, view.Corner(row.corners[at]), points[at], view);
    }
    return points;
}

void Draw3DWall(ChartDocument& document, Wall3D wall, const Graph& graph) {
    const std::array<Point, 4> points = Get3DWallPolygon(&document, wall, graph.view3D);
    const GraphWall& record = WallOf(wall, graph);
    // The fill comes before the outline, which would otherwise be partly covered.
    FillOutline(document, points, record.fill);
    if (record.pen.paint.paintKind != PaintKind::None) {
        ChartSetPen(document, record.pen);
        TracePolygon3D(document, points);
        EndPictureLines(document);
    }
    SetChartForeColour(0);
}

void Hilite3DWall(ChartDocument& document, Wall3D wall, const Graph& graph) {
    PaintMarks(Get3DWallPolygon(&document, wall, graph.view3D));
}

// A filled wall is hit anywhere inside its outline, an unfilled one only near its pen line, and a
// wall with neither cannot be hit.
bool Hit3DWall(Wall3D wall, Point point, const Graph& graph) {
    const std::array<Point, 4> points = Get3DWallPolygon(nullptr, wall, graph.view3D);
    const GraphWall& record = WallOf(wall, graph);
    if (record.fill.paintKind != PaintKind::None && OutlineHolds(points, point)) return true;
    if (record.pen.paint.paintKind == PaintKind::None) return false;
    // The first corner is repeated so that the path includes the fourth side.
    const Point closed[] = {points[0], points[1], points[2], points[3], points[0]};
    return PathNear(closed, point);
}

bool Draw3DCategoryGrid(ChartDocument& document, FrameMode mode, Point point, const Graph& graph) {
    const GraphGrid& grid = graph.grids[kCategoryAxis];
    if (!GridShown(grid.showB, grid.penB, mode)) return false;
    // Five categories between the ticks give 6 lines, which bound them; on the ticks they give 5,
    // one through each category.
    return DrawEdgeGrid(document, mode, Intervals(CategoryCount(graph), graph.categoriesOnTicks),
                        kCategoryEdges, grid.penB, point, graph);
}

bool Draw3DSeriesGrid(ChartDocument& document, FrameMode mode, Point point, const Graph& graph) {
    const GraphGrid& grid = graph.grids[kDepthAxis];
    if (!GridShown(grid.showB, grid.penB, mode)) return false;
    return DrawEdgeGrid(document, mode, Intervals(SeriesCount(graph), graph.seriesOnTicks),
                        kSeriesEdges, grid.penB, point, graph);
}

bool Draw3DValueGrid(ChartDocument& document, FrameMode mode, GridStep step, Point point,
                     const Graph& graph) {
    const GraphGrid& grid = graph.grids[kValueAxis];
    const bool major = step == GridStep::Major;
    const ChartPen& pen = major ? grid.penB : grid.penA;
    if (!GridShown(major ? grid.showB : grid.showA, pen, mode)) return false;
    const View3D& view = graph.view3D;
    const ScopedChartPen saved(document);
    SetGridPen(document, mode, pen, false);
    // The line follows the left wall from front to back and then the back wall to the right. These
    // are floor corners, raised below by the value's height.
    const BoxCorner corners[] = {FrontBottomLeft, BackBottomLeft, BackBottomRight};
    bool hit = false;
    WalkValues(step, graph, [&](double value, double start) {
        const Fixed1616 rise = ValueRise(value, start, graph);
        Point line[3];
        for (size_t at = 0; at < 3; ++at) {
            const ScaledPoint3D& corner = view.Corner(corners[at]);
            line[at].h = static_cast<int16_t>(ChartFixRound(corner.h));
            // Mirrors the scaled v about centreV to get the screen position, then subtracts the
            // rise because screen v grows downward. With a centre of 100, a corner at 40 lies at
            // 160, and a rise of 30 brings it to 130. The sum is taken in 64 bits since doubling
            // the centre could overflow 32.
            line[at].v =
                static_cast<int16_t>(ChartFixRound(int64_t{2} * view.centreV - corner.v - rise));
        }
        hit = GridLineAt(document, mode, line, point);
        // Returning false ends WalkValues, so `hit` cannot be overwritten by a later line.
        return !hit;
    });
    if (mode != FrameMode::Hilite) EndPictureLines(document);
    return hit;
}

LabelWalk Draw3DCategoryLabels(ChartDocument& document, FrameMode mode, Point point, Rect* rect,
                               Graph& graph) {
    const EdgeLabels edge = LabelsOfEdge(kCategoryEdge, graph.categories, CategoryCount(graph),
                                         graph.categoriesOnTicks);
    // Centred under the step, below the lower of its two ends.
    return WalkEdgeLabels(mode, point, rect, edge, graph,
                          [&document](Point here, Point next, const LabelFont& font, bool draw,
                                      const std::string& text) {
                              LabelStringRequest request =
                                  RequestBelow(font, draw, std::max(here.v, next.v),
                                               std::min(here.h, next.h), std::max(here.h, next.h));
                              // Multiplying the sum by half of kFixedOne gives the midpoint in
                              // 16.16 without losing a half pixel: 10 and 15 give 12.5.
                              request.centreH =
                                  (request.rect.left + request.rect.right) * (kFixedOne / 2);
                              return LabelString(document, request, text);
                          });
}

LabelWalk Draw3DSeriesLabels(ChartDocument& document, FrameMode mode, Point point, Rect* rect,
                             Graph& graph) {
    const EdgeLabels edge =
        LabelsOfEdge(kSeriesEdge, graph.seriesNames, SeriesCount(graph), graph.seriesOnTicks);
    // Beginning below and right of the step's point.
    return WalkEdgeLabels(
        mode, point, rect, edge, graph,
        [&document](Point here, Point, const LabelFont& font, bool draw, const std::string& text) {
            // Passed as both left and right, so the request says where the text begins and sets no
            // width for it.
            const int left = here.h + kLabelGap;
            return LabelString(document, RequestBelow(font, draw, here.v, left, left), text);
        });
}

void Draw3DValueLabels(ChartDocument& document, LabelMode mode, bool* overlap, Rect* rect,
                       Graph& graph) {
    AxisLabels& labels = graph.axisLabels[kValueAxis];
    Rect joined;
    if (labels.placement == 0) {
        labels.rect = {};
        if (rect != nullptr) *rect = {};
        return;
    }
    const LabelFont font = SetLabelStyle(labels);
    const View3D& view = graph.view3D;
    const ScaledPoint3D& corner = view.Corner(FrontBottomLeft);
    // The screen level of the floor at the front left corner, by the same mirroring as in
    // Draw3DValueGrid; the two must change together or labels leave their lines.
    const int64_t base = int64_t{2} * view.centreV - corner.v;
    const int right = ChartFixRound(corner.h) - kLabelGap;
    Rect previous;
    int count = 0;
    WalkValues(GridStep::Major, graph, [&](double value, double start) {
        LabelStringRequest request;
        request.draw = mode == LabelMode::Draw;
        request.alignRight = 1;
        // The text is aligned to the right edge, so the width of 1000 only leaves room for it to
        // extend leftward.
        request.rect = {0, static_cast<int16_t>(right - 1000), 0, static_cast<int16_t>(right)};
        // Rounded to a whole pixel and then turned back into 16.16, so that the label centres on
        // the same row as the grid line of its value.
        request.centreV = ChartLongToFixed(ChartFixRound(base - ValueRise(value, start, graph)));
        request.ascent = font.ascent;
        request.lineHeight = font.lineHeight;
        const Rect label = LabelString(document, request, ScaleValueText(value, graph));
        // Each label is compared only with the one before it; the first has none, hence the count.
        const bool meets = count++ > 0 && !label.Intersection(previous).IsEmpty();
        joined = joined.Union(label);
        previous = label;
        // `overlap` is only ever set to true here, so the caller must clear it beforehand. With an
        // automatic major step one overlap ends the walk, and the bounds then cover just the
        // labels placed so far; with a fixed step the walk goes on to the end.
        if (meets && overlap != nullptr) {
            *overlap = true;
            if (graph.autoMajor) return false;
        }
        return true;
    });
    // Stored in either mode, even when `rect` is null, unlike the bounds of the edge labels.
    labels.rect = joined;
    if (rect != nullptr) *rect = joined;
}

// Only the category title is centred along its axis; the other axes use the centring across.
Rect Draw3DTitle(ChartDocument& document, DrawPass pass, int axis, Graph& graph) {
    return DrawAxisTitle(document,
                         axis == kCategoryAxis ? TitleCentring::Along : TitleCentring::Across, pass,
                         axis, graph);
}

}  // namespace kz::chart
