// The six 3D chart types: columns (boxes standing on the floor), lines (ribbons), areas (slabs),
// surfaces (strips between neighbouring series), triangles (prisms) and spikes (markers on a
// line down to the floor). Categories run left to right, series from front to back. Each type is
// its stored block, its face blocks and its data routine; the rest is graph_3d.cpp.
//
// Stored blocks, in the document's byte order (spare bytes are written as 0):
//   column   u8 category gap mode, u8 series gap mode, s16 category %, s16 series %,
//            u8 tops only, u8 spare
//   line     u8 spare, u8 series gap mode, s16 series %        (area the same)
//   surface  u8 spare, u8 top only
//   triangle u8 flipped, u8 plot zero, u8 spare, u8 series gap mode, s16 series %
//   spike    s16 shape (0 oval, 1 square)
#include <algorithm>
#include <cmath>
#include <optional>

#include "chart/graph/data_series.h"
#include "chart/graph/graph_drawing.h"
#include "chart/types/chart_types.h"
#include "chart/types/flat_type_messages.h"
#include "chart/types/three_d/type_blocks_3d.h"
#include "chart/types/three_d/view_3d.h"
#include "chart/types/type_drawing.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/numerics.h"

namespace kz::chart {

namespace {

// Turns a stored percentage into a fraction, so a field of 75 acts as 0.75.
constexpr double kPercent = 0.01;

// ---- What the types share ----

bool Logarithmic(const Graph& graph) {
    // The graph keeps the kind of its value axis as a plain byte, so the enumerator is cast to it
    // for the comparison.
    return graph.valueKind == static_cast<uint8_t>(ValueKind::Logarithmic);
}

// The category and the series both count from 1, while the series list counts from 0. On a
// logarithmic axis the value is asked for in logarithmic form, because Rise compares the result
// directly with axisMin. The series must exist in the list, which EnoughData and the walks see to.
double ValueOf(int category, int series, const Graph& graph) {
    const SeriesEntry& entry = graph.seriesList[static_cast<size_t>(series - 1)];
    return SeriesValueAsReal(LogarithmicIf(Logarithmic(graph)), category, entry.values);
}

// Model units of the box's height per value unit.
double ValueUnits(const Graph& graph) {
    const View3D& view = graph.view3D;
    const double range = graph.axisMax - graph.axisMin;
    // A box 1000 units high with an axis from 0 to 50 gives 20 units per value unit. An axis
    // without a positive range gives 0, which avoids a division by zero and puts all values on the
    // floor.
    return range > 0 ? (view.boxTop - view.boxBottom) / range : 0;
}

// The height of a value above the floor (0 at or below the axis's start).
Fixed1616 Rise(double value, const Graph& graph) {
    // Written as a negated "greater than" so that a value that is not a number also ends here,
    // since a comparison with it is false.
    if (!(value > graph.axisMin)) return 0;
    // The rise is cut to whole model units. At 20 units per value unit and an axis from 0, a value
    // of 12.53 gives 250.6 and so 250.
    const double rise = std::trunc((value - graph.axisMin) * ValueUnits(graph));
    constexpr double kHighest = 2.0e9;  // far above any box, and within 16.16
    // An infinite value passes the first test and must be stopped before the cast, because
    // converting a non-finite or too large double to an integer is undefined. Here it is drawn at
    // the floor, while a finite but huge rise is held at kHighest.
    if (!std::isfinite(rise)) return 0;
    return static_cast<Fixed1616>(std::min(rise, kHighest));
}

// A value at or below the start of the axis gives the floor itself. A value beyond the end of the
// axis gives a height above boxTop, as Rise does not stop at the box. Lines and spikes cut the
// result to the box themselves, in Clip3DSegment and ProjectSpike.
Fixed1616 ValueY(double value, const Graph& graph) {
    return graph.view3D.boxBottom + Rise(value, graph);
}

// The width of an item in its slot: with gap mode the gap is that percentage of the item,
// otherwise the item is that percentage of the slot.
Fixed1616 ItemWidth(Fixed1616 slot, int16_t gapMode, int16_t percent) {
    // For a slot of 1000 and 75 percent, gap mode gives 1000 / 1.75 = 571, which leaves a gap of
    // 429, about 75 percent of the item. Without gap mode the item is 750 wide. At 0 percent the
    // two modes are opposites: the item fills the slot in gap mode and has no width otherwise.
    const double width = gapMode != 0 ? slot / (1 + percent * kPercent) : slot * percent * kPercent;
    return static_cast<Fixed1616>(std::trunc(width));
}

// A series' band from front to back.
struct Band {
    // Depths in model units, growing from boxFront towards boxBack. The two are equal when the
    // band has no depth, a case that TriangleFaces tests for.
    Fixed1616 near = 0;
    Fixed1616 far = 0;
};
// Shares the depth of the box equally among the series and centres the band in its slot. With
// boxFront 0, slots of 100 and a depth of 75, series 2 starts at 100 + (25 >> 1) = 112 and ends at
// 187.
Band SeriesBand(int series, int16_t gapMode, int16_t percent, const Graph& graph) {
    const View3D& view = graph.view3D;
    // The lower limit of 1 keeps the division valid for a graph without series.
    const Fixed1616 slot = (view.boxBack - view.boxFront) / std::max(SeriesCount(graph), 1);
    const Fixed1616 depth = ItemWidth(slot, gapMode, percent);
    const Fixed1616 near = view.boxFront + (series - 1) * slot + ((slot - depth) >> 1);
    return {near, near + depth};
}

// Where a routine sends each face: drawn with its entries, tested against the point, or marked
// when it is the selected entry.
class FaceSink {
public:
    // The sink keeps references to the document and the graph, so both must outlive it. The data
    // routines make one on the stack for a single pass, and its mode, point and selected entry
    // stay fixed during that pass.
    FaceSink(ChartDocument& document, DataMode3D mode, Point point, int selected,
             const Graph& graph)
        : document_(document), mode_(mode), point_(point), selected_(selected), graph_(graph) {}

    // Projects the corners to the screen and hands them to ScreenFace. True means that the point
    // hit this face, which can happen in hit mode alone. Drawing and marking answer false, so the
    // walks built on the result go on to the end.
    template <size_t N>
    bool Face(const std::array<ModelPoint3D, N>& model, int entry) {
        std::array<Point, N> screen{};
        Project3DPoints(&document_, model, screen, graph_.view3D);
        return ScreenFace(screen, entry);
    }
    // Takes corners that are already projected. The front of an area comes here directly, because
    // its number of corners depends on the data and does not fit the fixed array of Face.
    bool ScreenFace(std::span<const Point> screen, int entry) {
        switch (mode_) {
            case DataMode3D::Draw:
                DrawFace3D(document_, screen, entry, &graph_.seriesFills, &graph_.seriesPens);
                return false;
            case DataMode3D::Mark:
                // Callers may pass all the faces of an item while marking; the comparison lets
                // through the one face block that is selected.
                if (entry == selected_) PaintMarks(screen);
                return false;
            case DataMode3D::Hit: return Holds(screen, entry);
        }
        return false;
    }
    // Hit only where the face's outline would be drawn: a pen of kind 0 outlines nothing.
    bool Holds(std::span<const Point> screen, int entry) {
        // Entries count from 1, with 0 meaning no hit, so the list index is one less. An entry
        // that the pen list lacks cannot be hit.
        const ChartPen* pen = ListEntry(graph_.seriesPens, static_cast<size_t>(entry - 1));
        if (pen == nullptr || pen->paint.paintKind == PaintKind::None) return false;
        if (!OutlineHolds(screen, point_)) return false;
        // The bounds are stored on a hit and a miss leaves them alone, so HitArea must be read
        // right after a true answer, as Found does.
        hitArea_ = BoundsOf(screen);
        return true;
    }
    // Counts each corner as a box of one pixel, because the right and bottom edges of a rectangle
    // lie outside it. Corners at v 10, h 20 and v 30, h 40 give the bounds 10, 20, 31, 41. The
    // span must hold at least one corner.
    static Rect BoundsOf(std::span<const Point> screen) {
        Rect bounds(screen[0].v, screen[0].h, screen[0].v, screen[0].h);
        for (const Point point : screen)
            bounds = bounds.Union(Rect(point.v, point.h, point.v + 1, point.h + 1));
        return bounds;
    }
    DataMode3D Mode() const { return mode_; }
    bool Hitting() const { return mode_ == DataMode3D::Hit; }
    int Selected() const { return selected_; }
    Point HitPoint() const { return point_; }
    ChartDocument& Document() { return document_; }
    const Rect& HitArea() const { return hitArea_; }

private:
    ChartDocument& document_;
    DataMode3D mode_;
    Point point_;
    int selected_;
    const Graph& graph_;
    Rect hitArea_;
};

// Series in drawing order (back to front) or hit order (front to back); marking walks only the
// selected entry's series.
template <typename Visit>
bool ForEachSeries(const FaceSink& sink, const Graph& graph, const Visit& visit) {
    const int count = SeriesCount(graph);
    if (count <= 0) return false;
    if (sink.Mode() == DataMode3D::Mark) {
        // Without a selected entry there is nothing to mark, and the remainder below needs an
        // entry of at least 1.
        if (sink.Selected() < 1) return false;
        // Drops the face block from the entry and leaves the series. With 3 series, entry 8 lies
        // in the third block: (8 - 1) % 3 + 1 is series 2.
        return visit((sink.Selected() - 1) % count + 1);
    }
    for (int at = 0; at < count; ++at) {
        // With 3 series, drawing visits 3, 2, 1, so nearer faces paint over those behind them. A
        // hit test visits 1, 2, 3, so the first face found is the one the user sees on top. The
        // two orders must stay opposite.
        const int series = sink.Hitting() ? at + 1 : count - at;
        if (visit(series)) return true;
    }
    return false;
}

// Categories left to right, or right to left for a hit test.
template <typename Visit>
bool ForEachCategory(const FaceSink& sink, int count, const Visit& visit) {
    for (int at = 0; at < count; ++at) {
        // With a count of 3, drawing and marking visit 1, 2, 3 and a hit test 3, 2, 1, so that
        // what was painted last is tested first. The count may be a number of pieces between
        // categories, n - 1, and a count of 0 visits nothing.
        if (visit(sink.Hitting() ? count - at : at + 1)) return true;
    }
    return false;
}

// The gate for all the data routines. They divide by the category and series counts without
// testing them again, and an axis without a range would give no usable heights.
bool EnoughData(const Graph& graph) {
    return CategoryCount(graph) > 0 && SeriesCount(graph) > 0 && graph.axisMax > graph.axisMin;
}

// Whether a found item takes the area of the face hit, or keeps the one it has.
enum class ItemArea : uint8_t { FromHit, AsItWas };

// Fills the item and passes the entry through, so a caller can report a hit in one return
// statement. Category 0 means that the face belongs to the series as a whole, as with areas and
// surfaces.
int Found(FaceSink& sink, int entry, int category, int series, ItemArea area, DataItem3D& item) {
    item.category = category;
    item.series = series;
    if (area == ItemArea::FromHit) item.area = sink.HitArea();
    return entry;
}

// The faces of the item of one category in one series; the entry hit, or 0.
using ItemFaces = int (*)(FaceSink& sink, int category, int series, DataItem3D& item,
                          const Graph& graph);

// The items one by one in the mode's order, until one answers an entry.
int WalkItems(ChartDocument& document, DataMode3D mode, Point point, int selected, DataItem3D& item,
              const Graph& graph, ItemFaces faces) {
    if (!EnoughData(graph)) return 0;
    FaceSink sink(document, mode, point, selected, graph);
    int found = 0;
    // The result of the walk is not needed, since `found` carries it out of both loops. An entry
    // other than 0 ends the categories and then the series. While drawing or marking, the item
    // functions answer 0, so all the items in the walk are visited.
    ForEachSeries(sink, graph, [&](int series) {
        return ForEachCategory(sink, CategoryCount(graph), [&](int category) {
            found = faces(sink, category, series, item, graph);
            return found != 0;
        });
    });
    return found;
}

// ---- Columns ----

constexpr BlockFieldRow kColumnBlock[] = {
    {BlockField3D::Flag, 1, 1},     {BlockField3D::Flag, 1, 1}, {BlockField3D::Percent, 2, 75},
    {BlockField3D::Percent, 2, 75}, {BlockField3D::Flag, 1, 0}, {BlockField3D::Spare, 1, 0},
};

int ColumnFaces(FaceSink& sink, int category, int series, DataItem3D& item, const Graph& graph) {
    const View3D& view = graph.view3D;
    const int n = CategoryCount(graph);
    const int s = SeriesCount(graph);
    // The division drops its remainder, so the slots may end a few units short of boxRight.
    const Fixed1616 slot = (view.boxRight - view.boxLeft) / n;
    const Fixed1616 width = ItemWidth(slot, Field3D(graph, Column3DOptions::CategoryGapMode),
                                      Field3D(graph, Column3DOptions::CategoryPercent));
    // Centres the column in its slot. With boxLeft 0, slots of 250 and gap mode at 75 percent, the
    // width is 142, and the column of category 2 runs from 250 + 54 = 304 to 446.
    const Fixed1616 x0 = view.boxLeft + (category - 1) * slot + ((slot - width) >> 1);
    const Fixed1616 x1 = x0 + width;
    const Band band = SeriesBand(series, Field3D(graph, Column3DOptions::SeriesGapMode),
                                 Field3D(graph, Column3DOptions::SeriesPercent), graph);
    const bool topsOnly = Field3D(graph, Column3DOptions::TopsOnly) != 0;
    // Columns stand on the floor unless the axis starts below zero. Then they stand at the height
    // of zero, except on an axis of dates.
    Fixed1616 base = view.boxBottom;
    if (graph.valueKind != static_cast<uint8_t>(ValueKind::Dates) && graph.axisMin < 0) {
        base = ValueY(0, graph);
    }
    Fixed1616 top = ValueY(ValueOf(category, series, graph), graph);
    // A negative value puts the top below the base, so the two change places. On an axis from -50
    // to 50 in a box 1000 units high, zero lies at 500 and -20 at 300, and the box runs from 300
    // to 500. With tops only there is no swap, as the face must stay at the height of the value.
    if (top < base && !topsOnly) std::swap(top, base);
    const Fixed1616 z0 = band.near;
    const Fixed1616 z1 = band.far;
    const std::array<ModelPoint3D, 4> front{
        {{x0, top, z0}, {x1, top, z0}, {x1, base, z0}, {x0, base, z0}}};
    const std::array<ModelPoint3D, 4> topFace{
        {{x0, top, z0}, {x0, top, z1}, {x1, top, z1}, {x1, top, z0}}};
    const std::array<ModelPoint3D, 4> side{
        {{x1, top, z0}, {x1, top, z1}, {x1, base, z1}, {x1, base, z0}}};
    // The faces in block order: fronts, tops, right sides. With 4 series, series 2 has the entries
    // 2, 6 and 10. The order must agree with kColumnCodes and with the blockFaceCodes of
    // kColumn3D.
    const int frontEntry = series;
    const int topEntry = s + series;
    const int sideEntry = 2 * s + series;
    // A column without height has no front or side to show, so it becomes a flat top, just as with
    // tops only. This one branch serves drawing, marking and hit tests, since the sink applies the
    // mode.
    if (topsOnly || top == base) {
        return sink.Face(topFace, topEntry)
                   ? Found(sink, topEntry, category, series, ItemArea::FromHit, item)
                   : 0;
    }
    // Tests the faces in the reverse of the drawing order below: the front is painted last and may
    // cover the others, so it is asked first.
    if (sink.Hitting()) {
        if (sink.Face(front, frontEntry))
            return Found(sink, frontEntry, category, series, ItemArea::FromHit, item);
        if (sink.Face(side, sideEntry))
            return Found(sink, sideEntry, category, series, ItemArea::FromHit, item);
        if (sink.Face(topFace, topEntry))
            return Found(sink, topEntry, category, series, ItemArea::FromHit, item);
        return 0;
    }
    // The results can be dropped, because Face answers false outside hit mode. In mark mode these
    // same calls mark the one face whose entry is selected.
    sink.Face(topFace, topEntry);
    sink.Face(side, sideEntry);
    sink.Face(front, frontEntry);
    return 0;
}

int Draw3DColumns(ChartDocument& document, DataMode3D mode, Point point, int selected,
                  DataItem3D& item, const Graph& graph) {
    return WalkItems(document, mode, point, selected, item, graph, ColumnFaces);
}

// ---- Lines and areas ----

constexpr BlockFieldRow kBandBlock[] = {
    {BlockField3D::Spare, 1, 0}, {BlockField3D::Flag, 1, 1}, {BlockField3D::Percent, 2, 75}};

// Lines and areas share one layout of their block.
static_assert(BlockIndex(Line3DOptions::SeriesGapMode) == BlockIndex(Area3DOptions::SeriesGapMode));
static_assert(BlockIndex(Line3DOptions::SeriesPercent) == BlockIndex(Area3DOptions::SeriesPercent));

// Serves both lines and areas while reading through the names of the line's options. The
// assertions above stop the build if the area's fields ever move to other places in the block.
Band BandOf(int series, const Graph& graph) {
    return SeriesBand(series, Field3D(graph, Line3DOptions::SeriesGapMode),
                      Field3D(graph, Line3DOptions::SeriesPercent), graph);
}

// One piece of a line in model units, from the left category to the right one.
struct Segment {
    Fixed1616 x0, y0, x1, y1;
};

// Cuts the segment to the band from `bottom` to `top`; false when it lies wholly outside.
bool Clip3DSegment(Segment& segment, Fixed1616 top, Fixed1616 bottom) {
    Segment& s = segment;
    // An end exactly on an edge counts as inside. Once this test is passed, an end beyond an edge
    // has its other end on or within that edge. The two heights therefore differ, and `cut` does
    // not divide by zero.
    if ((s.y0 > top && s.y1 > top) || (s.y0 < bottom && s.y1 < bottom)) return false;
    // Finds where the segment crosses a level by taking the share of the height covered as a 16.16
    // fraction. From x 0, y 0 to x 100, y 200, the level 100 gives the fraction 0.5 and so x 50.
    const auto cut = [](Fixed1616 from, Fixed1616 to, Fixed1616 fromY, Fixed1616 toY,
                        Fixed1616 level) {
        return from +
               toolbox::MultiplyFixed(to - from, toolbox::DivideFixed(level - fromY, toY - fromY));
    };
    if (s.y0 > top) {
        s.x0 = cut(s.x0, s.x1, s.y0, s.y1, top);
        s.y0 = top;
    } else if (s.y0 < bottom) {
        s.x0 = cut(s.x0, s.x1, s.y0, s.y1, bottom);
        s.y0 = bottom;
    }
    // The second end is cut against the first end as already moved. That end still lies on the
    // same straight line, so the crossing is the same apart from rounding.
    if (s.y1 > top) {
        s.x1 = cut(s.x0, s.x1, s.y0, s.y1, top);
        s.y1 = top;
    } else if (s.y1 < bottom) {
        s.x1 = cut(s.x0, s.x1, s.y0, s.y1, bottom);
        s.y1 = bottom;
    }
    return true;
}

// Marks the first two corners of each piece, and all four of the piece that reaches the end.
void MarkPiece(FaceSink& sink, const std::array<ModelPoint3D, 4>& model, bool last,
               const Graph& graph) {
    std::array<Point, 4> screen{};
    Project3DPoints(&sink.Document(), model, screen, graph.view3D);
    // The first two corners must be the left edge of the piece. The right edge is also the left
    // edge of the next piece, so it is marked just for the last one, which avoids painting the
    // same marks twice.
    PaintMarks(std::span<const Point>(screen).first(last ? 4 : 2));
}

int Draw3DLines(ChartDocument& document, DataMode3D mode, Point point, int selected,
                DataItem3D& item, const Graph& graph) {
    // One category passes this test but draws nothing, as the walk below then has n - 1 = 0
    // pieces.
    if (!EnoughData(graph)) return 0;
    const View3D& view = graph.view3D;
    const int n = CategoryCount(graph);
    const Fixed1616 slot = (view.boxRight - view.boxLeft) / n;
    // Places a category in the middle of its slot. With boxLeft 0, a box 1000 wide and 4
    // categories, the points lie at 125, 375, 625 and 875.
    const auto xOf = [&](int category) { return view.boxLeft + slot / 2 + (category - 1) * slot; };
    FaceSink sink(document, mode, point, selected, graph);
    int found = 0;
    ForEachSeries(sink, graph, [&](int series) {
        const Band band = BandOf(series, graph);
        return ForEachCategory(sink, n - 1, [&](int at) {
            Segment segment{xOf(at), ValueY(ValueOf(at, series, graph), graph), xOf(at + 1),
                            ValueY(ValueOf(at + 1, series, graph), graph)};
            // A piece wholly outside the box is skipped, and false lets the walk go on to the next
            // one.
            if (!Clip3DSegment(segment, view.boxTop, view.boxBottom)) return false;
            const std::array<ModelPoint3D, 4> ribbon{{{segment.x0, segment.y0, band.near},
                                                      {segment.x0, segment.y0, band.far},
                                                      {segment.x1, segment.y1, band.far},
                                                      {segment.x1, segment.y1, band.near}}};
            // No entry is compared here. Lines have a single face block, so the entry is the
            // series, and in mark mode ForEachSeries visits just that series.
            if (mode == DataMode3D::Mark) {
                MarkPiece(sink, ribbon, at + 1 == n, graph);
                return false;
            }
            if (!sink.Face(ribbon, series)) return false;
            // Reports the category at the left end of the piece, since `at` numbers the piece from
            // `at` to `at + 1`.
            found = Found(sink, series, at, series, ItemArea::FromHit, item);
            return true;
        });
    });
    return found;
}

// The values are the numbers of the face blocks and go into Entry, so they must keep step with
// kAreaCodes and the blockFaceCodes of kArea3D.
enum class AreaFace : uint8_t { Front = 0, Top = 1, End = 2 };

// The faces of one area series: the front polygon under the values, the top strips between
// neighbouring categories and the right end. The first category lies on the left side of the
// box and the last exactly on its right side.
class AreaSlab {
public:
    // Needs at least two categories, because the spacing divides by n - 1; Draw3DAreas checks this
    // before it makes a slab.
    AreaSlab(FaceSink& sink, int series, const Graph& graph)
        : sink_(sink),
          graph_(graph),
          view_(graph.view3D),
          n_(CategoryCount(graph)),
          series_(series),
          band_(BandOf(series, graph)),
          spacing_((view_.boxRight - view_.boxLeft) / (n_ - 1)) {}

    int Entry(AreaFace face) const {
        // With 4 series, the right end of series 3 is entry 2 x 4 + 3 = 11.
        return static_cast<int>(face) * SeriesCount(graph_) + series_;
    }
    bool Face(AreaFace face) {
        // The selection has to be tested here because Top marks through MarkPiece, which compares
        // no entries. Without this line, marking the front or the end would mark the top strips
        // too.
        if (sink_.Mode() == DataMode3D::Mark && Entry(face) != sink_.Selected()) return false;
        switch (face) {
            case AreaFace::Front: return Front();
            case AreaFace::Top: return Top();
            case AreaFace::End: return End();
        }
        return false;
    }

private:
    Fixed1616 X(int category) const {
        // The spacing is a cut division, so stepping alone could miss the right side. In a box
        // 1000 wide with 4 categories the spacing is 333 and the last step would reach 999. The
        // last category therefore takes boxRight itself and meets the right end without a gap.
        return category == n_ ? view_.boxRight : view_.boxLeft + (category - 1) * spacing_;
    }
    Fixed1616 Y(int category) const { return ValueY(ValueOf(category, series_, graph_), graph_); }

    bool Front() {
        std::vector<ModelPoint3D> model;
        // The outline has n + 2 corners: the floor at the left, one point per category from left
        // to right, then the floor at the right. The side along the floor closes it.
        model.push_back({view_.boxLeft, view_.boxBottom, band_.near});
        for (int at = 1; at <= n_; ++at) model.push_back({X(at), Y(at), band_.near});
        model.push_back({view_.boxRight, view_.boxBottom, band_.near});
        std::vector<Point> screen(model.size());
        Project3DPoints(&sink_.Document(), model, screen, view_);
        return sink_.ScreenFace(screen, Entry(AreaFace::Front));
    }
    bool Top() {
        return ForEachCategory(sink_, n_ - 1, [&](int at) {
            const std::array<ModelPoint3D, 4> strip{{{X(at), Y(at), band_.near},
                                                     {X(at), Y(at), band_.far},
                                                     {X(at + 1), Y(at + 1), band_.far},
                                                     {X(at + 1), Y(at + 1), band_.near}}};
            if (sink_.Mode() == DataMode3D::Mark) {
                MarkPiece(sink_, strip, at + 1 == n_, graph_);
                return false;
            }
            return sink_.Face(strip, Entry(AreaFace::Top));
        });
    }
    bool End() {
        const std::array<ModelPoint3D, 4> end{{{view_.boxRight, Y(n_), band_.near},
                                               {view_.boxRight, Y(n_), band_.far},
                                               {view_.boxRight, view_.boxBottom, band_.far},
                                               {view_.boxRight, view_.boxBottom, band_.near}}};
        // Joins the last value to the floor on the right side of the box, over the full depth of
        // the band.
        return sink_.Face(end, Entry(AreaFace::End));
    }

    // Members are initialised in the order of these declarations. The spacing uses the view and
    // the number of categories, so it must stay below them.
    FaceSink& sink_;
    const Graph& graph_;
    const View3D& view_;
    int n_;
    int series_;
    Band band_;
    Fixed1616 spacing_;
};

// A band or a surface joins each category to the next, and a surface each series to the next.
constexpr int kFewestToJoin = 2;

int Draw3DAreas(ChartDocument& document, DataMode3D mode, Point point, int selected,
                DataItem3D& item, const Graph& graph) {
    if (!EnoughData(graph) || CategoryCount(graph) < kFewestToJoin) return 0;
    constexpr AreaFace kDrawOrder[] = {AreaFace::Top, AreaFace::End, AreaFace::Front};
    // The reverse of the drawing order. The front is painted last and is therefore the first to be
    // tested.
    constexpr AreaFace kHitOrder[] = {AreaFace::Front, AreaFace::End, AreaFace::Top};
    FaceSink sink(document, mode, point, selected, graph);
    int found = 0;
    ForEachSeries(sink, graph, [&](int series) {
        AreaSlab slab(sink, series, graph);
        for (const AreaFace face : sink.Hitting() ? kHitOrder : kDrawOrder) {
            if (slab.Face(face)) {
                // The category is 0 because an area's face belongs to the whole series, even when
                // a single strip of the top was hit.
                found = Found(sink, slab.Entry(face), 0, series, ItemArea::FromHit, item);
                return true;
            }
        }
        return false;
    });
    return found;
}

// ---- Surfaces ----

constexpr BlockFieldRow kSurfaceBlock[] = {{BlockField3D::Spare, 1, 0}, {BlockField3D::Flag, 1, 1}};

// The faces of a surface: strip j between series j and j + 1 (entry j), its right end (entry
// s + j) and the front under the first series (entry 2s + 1), s series. Drawing walks from the
// left and the back, a hit test from the right and the front, so that each walk's first position
// is exact.
class SurfaceFaces {
public:
    // Needs at least two categories and two series, as the steps divide by n - 1 and s - 1;
    // Draw3DSurface checks both before it makes this object.
    SurfaceFaces(FaceSink& sink, const Graph& graph)
        : sink_(sink),
          graph_(graph),
          view_(graph.view3D),
          n_(CategoryCount(graph)),
          s_(SeriesCount(graph)),
          wc_((view_.boxRight - view_.boxLeft) / (n_ - 1)),
          ds_((view_.boxBack - view_.boxFront) / (s_ - 1)),
          topOnly_(Field3D(graph, Surface3DOptions::TopOnly) != 0) {}

    // With 5 series the strips have the entries 1 to 4, the right ends 6 to 9, and the front has
    // 11.
    int FrontEntry() const { return 2 * s_ + 1; }
    int EndEntry(int j) const { return s_ + j; }
    int Series() const { return s_; }

    bool Strip(int j) {
        // A strip's entry is its own number. The test stands here because Piece marks without
        // looking at the entry.
        if (Marking() && sink_.Selected() != j) return false;
        return ForEachCategory(sink_, n_ - 1, [&](int at) {
            const std::array<ModelPoint3D, 4> quad{{{X(at), Y(at, j), Z(j)},
                                                    {X(at), Y(at, j + 1), Z(j + 1)},
                                                    {X(at + 1), Y(at + 1, j + 1), Z(j + 1)},
                                                    {X(at + 1), Y(at + 1, j), Z(j)}}};
            return Piece(quad, at, j);
        });
    }
    bool RightEnd(int j) {
        // With the top only, the right ends and the front are left out in all three modes, so what
        // is not drawn cannot be hit or marked.
        if (topOnly_ || (Marking() && sink_.Selected() != EndEntry(j))) return false;
        const std::array<ModelPoint3D, 4> quad{{{view_.boxRight, Y(n_, j), Z(j)},
                                                {view_.boxRight, Y(n_, j + 1), Z(j + 1)},
                                                {view_.boxRight, view_.boxBottom, Z(j + 1)},
                                                {view_.boxRight, view_.boxBottom, Z(j)}}};
        return sink_.Face(quad, EndEntry(j));
    }
    bool Front() {
        if (topOnly_ || (Marking() && sink_.Selected() != FrontEntry())) return false;
        return ForEachCategory(sink_, n_ - 1, [&](int at) {
            // The front is laid out from the left in every mode, unlike X, and its last piece
            // takes boxRight itself to make up for the remainder of the division.
            const Fixed1616 x0 = view_.boxLeft + (at - 1) * wc_;
            const Fixed1616 x1 = at + 1 == n_ ? view_.boxRight : x0 + wc_;
            const Fixed1616 z = view_.boxFront;
            const std::array<ModelPoint3D, 4> quad{{{x0, Y(at, 1), z},
                                                    {x0, view_.boxBottom, z},
                                                    {x1, view_.boxBottom, z},
                                                    {x1, Y(at + 1, 1), z}}};
            return Piece(quad, at, 0);
        });
    }

private:
    bool Marking() const { return sink_.Mode() == DataMode3D::Mark; }
    Fixed1616 X(int category) const {
        // With boxLeft 0, a box 1000 wide and 4 categories, the step is 333. A hit test counts
        // back from the right and gets 1, 334, 667 and 1000; drawing counts from the left and gets
        // 0, 333, 666 and 999.
        if (sink_.Hitting()) return view_.boxRight - (n_ - category) * wc_;
        return view_.boxLeft + (category - 1) * wc_;
    }
    Fixed1616 Z(int series) const {
        // The same rule in depth: a hit test is exact at the front, where it starts, and drawing
        // is exact at the back. A step of 333 in a depth of 1000 puts series 1 of 4 at 0 for a hit
        // test and at 1 when drawn.
        if (sink_.Hitting()) return view_.boxFront + (series - 1) * ds_;
        return view_.boxBack - (s_ - series) * ds_;
    }
    Fixed1616 Y(int category, int series) const {
        return ValueY(ValueOf(category, series, graph_), graph_);
    }
    // One quadrilateral of a strip (series j) or of the front (j 0).
    bool Piece(const std::array<ModelPoint3D, 4>& quad, int at, int j) {
        if (Marking()) {
            MarkPiece(sink_, quad, at + 1 == n_, graph_);
            return false;
        }
        // Strip numbers start at 1, which leaves j = 0 free to stand for the front.
        return sink_.Face(quad, j == 0 ? FrontEntry() : j);
    }

    FaceSink& sink_;
    const Graph& graph_;
    const View3D& view_;
    int n_;
    int s_;
    Fixed1616 wc_;
    Fixed1616 ds_;
    bool topOnly_;
};

// Does not use ForEachSeries, because a strip belongs to two neighbouring series and there is one
// strip fewer than there are series.
int Draw3DSurface(ChartDocument& document, DataMode3D mode, Point point, int selected,
                  DataItem3D& item, const Graph& graph) {
    if (!EnoughData(graph) || CategoryCount(graph) < kFewestToJoin ||
        SeriesCount(graph) < kFewestToJoin) {
        return 0;
    }
    FaceSink sink(document, mode, point, selected, graph);
    SurfaceFaces faces(sink, graph);
    const int s = faces.Series();
    if (mode == DataMode3D::Hit) {
        if (faces.Front()) return Found(sink, faces.FrontEntry(), 0, 1, ItemArea::FromHit, item);
        for (int j = 1; j < s; ++j) {
            // Each right end is asked before its strip, since the drawing loop below paints the
            // strip first and the end over it.
            if (faces.RightEnd(j))
                return Found(sink, faces.EndEntry(j), 0, j, ItemArea::FromHit, item);
            if (faces.Strip(j)) return Found(sink, j, 0, j, ItemArea::FromHit, item);
        }
        return 0;
    }
    // Starts with the strip between the last two series, at the back, and comes forward. The front
    // follows after the loop because it lies before all the strips.
    for (int j = s - 1; j >= 1; --j) {
        faces.Strip(j);
        faces.RightEnd(j);
    }
    faces.Front();
    return 0;
}

// ---- Triangles ----

constexpr BlockFieldRow kTriangleBlock[] = {
    {BlockField3D::Flag, 1, 0}, {BlockField3D::Flag, 1, 0},     {BlockField3D::Spare, 1, 0},
    {BlockField3D::Flag, 1, 1}, {BlockField3D::Percent, 2, 75},
};

int TriangleFaces(FaceSink& sink, int category, int series, DataItem3D& item, const Graph& graph) {
    const View3D& view = graph.view3D;
    const int s = SeriesCount(graph);
    const Fixed1616 slot = (view.boxRight - view.boxLeft) / CategoryCount(graph);
    const Fixed1616 xl = view.boxLeft + (category - 1) * slot;
    const Fixed1616 xr = xl + slot;
    // Adds in 64 bits, because the sum of two 16.16 positions can exceed 32 bits although their
    // middle fits.
    const auto xm = static_cast<Fixed1616>((int64_t{xl} + xr) / 2);
    const Band band = SeriesBand(series, Field3D(graph, Triangle3DOptions::SeriesGapMode),
                                 Field3D(graph, Triangle3DOptions::SeriesPercent), graph);
    const Fixed1616 height = Rise(ValueOf(category, series, graph), graph);
    // A value at or below the start of the axis has no height. It is left out unless the option to
    // plot zeros is set, and then it is drawn flat on the floor.
    if (height <= 0 && Field3D(graph, Triangle3DOptions::PlotZero) == 0) return 0;
    const bool flipped = Field3D(graph, Triangle3DOptions::Flipped) != 0;
    Fixed1616 base = view.boxBottom;
    Fixed1616 apex = view.boxBottom + height;
    // Flipped, the point stands on the floor and the flat side lies at the height of the value.
    if (flipped) std::swap(base, apex);
    const Fixed1616 near = band.near;
    const Fixed1616 far = band.far;
    // A band without depth leaves a flat triangle, for which only the front is drawn and tested.
    const bool deep = far > near;
    const std::array<ModelPoint3D, 3> front{{{xl, base, near}, {xm, apex, near}, {xr, base, near}}};
    const std::array<ModelPoint3D, 4> right{
        {{xr, base, near}, {xr, base, far}, {xm, apex, far}, {xm, apex, near}}};
    const std::array<ModelPoint3D, 4> left{
        {{xl, base, near}, {xl, base, far}, {xm, apex, far}, {xm, apex, near}}};
    const std::array<ModelPoint3D, 4> bottom{
        {{xl, base, near}, {xl, base, far}, {xr, base, far}, {xr, base, near}}};
    // The third block is shared by two faces. Upright, it paints the left side; flipped, it paints
    // the flat side, which then lies on top. This is why kTriangleCodes maps two face codes to
    // block 2.
    const auto& third = flipped ? bottom : left;
    // Each face block holds an entry per series: the fronts, the right sides, then the third faces.
    const int frontEntry = series;
    const int rightEntry = s + series;
    const int thirdEntry = 2 * s + series;
    // The front is asked first and the third face last, the reverse of the drawing below. The
    // item's area is left as the caller gave it, unlike with columns.
    if (sink.Hitting()) {
        if (sink.Face(front, frontEntry))
            return Found(sink, frontEntry, category, series, ItemArea::AsItWas, item);
        if (deep && sink.Face(right, rightEntry)) {
            return Found(sink, rightEntry, category, series, ItemArea::AsItWas, item);
        }
        if (deep && sink.Face(third, thirdEntry)) {
            return Found(sink, thirdEntry, category, series, ItemArea::AsItWas, item);
        }
        return 0;
    }
    if (deep) {
        sink.Face(third, thirdEntry);
        sink.Face(right, rightEntry);
    }
    sink.Face(front, frontEntry);
    return 0;
}

int Draw3DTriangles(ChartDocument& document, DataMode3D mode, Point point, int selected,
                    DataItem3D& item, const Graph& graph) {
    return WalkItems(document, mode, point, selected, item, graph, TriangleFaces);
}

// ---- Spikes ----

constexpr BlockFieldRow kSpikeBlock[] = {{BlockField3D::Shape, 2, 0}};

// The line from a marker down to the floor: solid black, one pixel.
ChartPen SpikePen() {
    // The line takes this fixed pen rather than an entry of the pen list, so a series' own pen
    // changes just the outline of its marker.
    return ChartPen{ShadePaint(kFullShade, 0), kHairlineWidth};
}

// The oval through the middles of the projected marker's sides.
void DrawSpikeOval(ChartDocument& document, std::span<const Point> corners, int entry,
                   const FillList* fills, const PenList* pens) {
    // The corners run top left, bottom left, bottom right, top right. Projection can slant the
    // square, so each side of the oval's box is the mean of two corners: top corners at v 10 and
    // 14 give 12. The 1 is added because the right and bottom edges of a rectangle lie outside it.
    const Rect oval((corners[0].v + corners[3].v) / 2, (corners[0].h + corners[1].h) / 2,
                    (corners[1].v + corners[2].v) / 2 + 1, (corners[2].h + corners[3].h) / 2 + 1);
    const size_t at = static_cast<size_t>(entry - 1);
    kz::Pattern pattern{};
    // Without a fill list, or without a usable fill in it, the oval stays hollow and only its
    // outline follows. The hit test in SpikeMarker relies on this by passing no fills.
    if (const ChartPaint* fill = fills != nullptr ? ListEntry(*fills, at) : nullptr;
        fill != nullptr && ChartSetFillPattern(document, *fill, pattern)) {
        toolbox::FillOval(oval, pattern);
    }
    if (const ChartPen* pen = pens != nullptr ? ListEntry(*pens, at) : nullptr;
        pen != nullptr && pen->paint.paintKind != PaintKind::None) {
        ChartSetPen(document, *pen);
        toolbox::FrameOval(oval);
        EndPictureLines(document);
    }
}

// The spike's marker projected: the four corners of its square, then the marker's middle and the
// floor beneath it, the ends of its line. None when the marker lies outside the box.
std::optional<std::array<Point, 6>> ProjectSpike(ChartDocument& document, int category, int series,
                                                 const Graph& graph) {
    const View3D& view = graph.view3D;
    const Fixed1616 slot = (view.boxRight - view.boxLeft) / CategoryCount(graph);
    // The marker is a quarter as wide as the slot and centred in it. With boxLeft 0 and slots of
    // 1000, the marker of category 2 is 250 wide and starts at 1000 + 375 = 1375.
    const Fixed1616 size = slot >> 2;
    const Fixed1616 left = view.boxLeft + (category - 1) * slot + ((slot - size) >> 1);
    const Fixed1616 depth = (view.boxBack - view.boxFront) / SeriesCount(graph);
    // The marker is flat and stands in the middle of its series' share of the depth.
    const Fixed1616 z = view.boxFront + (series - 1) * depth + depth / 2;
    Fixed1616 top = ValueY(ValueOf(category, series, graph), graph);
    // The value sets the upper edge of the marker, which hangs down from it by its own size.
    Fixed1616 bottom = top - size;
    // A value at or below the start of the axis puts the top on the floor, and that marker is
    // dropped with its line. One that lies partly outside is kept and cut to the box by the next
    // two lines.
    if (bottom >= view.boxTop || top <= view.boxBottom) return std::nullopt;
    top = std::min(top, view.boxTop);
    bottom = std::max(bottom, view.boxBottom);
    const auto middle = static_cast<Fixed1616>((int64_t{2} * left + size) / 2);
    const std::array<ModelPoint3D, 6> model{
        {{left, top, z},
         {left, bottom, z},
         {left + size, bottom, z},
         {left + size, top, z},
         {middle, static_cast<Fixed1616>((int64_t{top} + bottom) / 2), z},
         {middle, view.boxBottom, z}}};
    std::array<Point, 6> screen{};
    Project3DPoints(&document, model, screen, view);
    return screen;
}

// The marker as the options shape it, filled when given fills.
void DrawSpikeShape(ChartDocument& document, std::span<const Point> corners, int series,
                    const FillList* fills, const Graph& graph) {
    // Any stored value other than Square draws the oval.
    const bool square =
        Field3D(graph, Spike3DOptions::Shape) == static_cast<int16_t>(SpikeShape::Square);
    if (square) {
        DrawFace3D(document, corners, series, fills, &graph.seriesPens);
    } else {
        DrawSpikeOval(document, corners, series, fills, &graph.seriesPens);
    }
}

int SpikeMarker(FaceSink& sink, int category, int series, DataItem3D& item, const Graph& graph) {
    ChartDocument& document = sink.Document();
    const std::optional<std::array<Point, 6>> projected =
        ProjectSpike(document, category, series, graph);
    // Nothing to draw, mark or hit for this item; 0 lets the walk go on.
    if (!projected) return 0;
    const std::array<Point, 6>& screen = *projected;
    const std::span<const Point> corners = std::span<const Point>(screen).first(4);
    switch (sink.Mode()) {
        case DataMode3D::Draw:
            // The line is drawn before the marker, so a filled marker covers the part of the line
            // that starts in its middle.
            ChartSetPen(document, SpikePen());
            ChartMoveTo(document, screen[4].h, screen[4].v);
            ChartLineTo(document, screen[5].h, screen[5].v);
            EndPictureLines(document);
            DrawSpikeShape(document, corners, series, &graph.seriesFills, graph);
            return 0;
        // Spikes have one face block, so the entry is the series and ForEachSeries has already
        // chosen it. The markers of all its categories are marked.
        case DataMode3D::Mark: PaintMarks(corners); return 0;
        case DataMode3D::Hit: {
            // While the region is open, outlines are gathered into it instead of appearing on the
            // screen. The marker is drawn without fills, because its outline alone shapes the
            // region. The point is thus tested against the oval or square as drawn, and an oval
            // whose pen is of kind None leaves the region empty.
            toolbox::OpenRegion();
            DrawSpikeShape(document, corners, series, nullptr, graph);
            const Region region = toolbox::CloseRegion();
            if (!region.Contains(sink.HitPoint())) return 0;
            // Sets the area from the region, as the sink's own hit area is filled by Holds, which
            // is not used here.
            item = {category, series, region.Bounds()};
            return series;
        }
    }
    return 0;
}

int Draw3DSpikes(ChartDocument& document, DataMode3D mode, Point point, int selected,
                 DataItem3D& item, const Graph& graph) {
    return WalkItems(document, mode, point, selected, item, graph, SpikeMarker);
}

// ---- The family ----

constexpr FaceCodeRow kColumnCodes[] = {{0, 0}, {1, 0}, {4, 1}, {2, 2}, {3, 2}};
// Each row pairs a face code with a block, here 1 with the front, 4 with the top strips and 3 with
// the right end. Code 0 names block 0 in all six tables.
constexpr FaceCodeRow kAreaCodes[] = {{0, 0}, {1, 0}, {4, 1}, {3, 2}};
// The strips are block 0 for a surface, so code 4 stands first here, while areas have it in block
// 1. The blocks follow the entries that SurfaceFaces computes.
constexpr FaceCodeRow kSurfaceCodes[] = {{0, 0}, {4, 0}, {3, 1}, {1, 2}};
// Codes 4 and 5 both reach block 2, which holds the left side or the flat side; the blockFaceCodes
// of kTriangle3D give 5 for it.
constexpr FaceCodeRow kTriangleCodes[] = {{0, 0}, {1, 0}, {3, 1}, {4, 2}, {5, 2}};
constexpr FaceCodeRow kLineCodes[] = {{0, 0}, {4, 0}};
constexpr FaceCodeRow kSpikeCodes[] = {{0, 0}, {1, 0}};

constexpr Chart3DType kColumn3D{.type = ChartType::Column3D,
                                .block = kColumnBlock,
                                .faces = 3,
                                .blockFaceCodes = {1, 4, 3},
                                .faceCodes = kColumnCodes,
                                .data = Draw3DColumns,
                                .setsEveryBlockForCode0 = true,
                                .tips = true};
// With one face per series the entry equals the series number, and the two unused places in
// blockFaceCodes stay 0.
constexpr Chart3DType kLine3D{.type = ChartType::Line3D,
                              .block = kBandBlock,
                              .faces = 1,
                              .blockFaceCodes = {4, 0, 0},
                              .faceCodes = kLineCodes,
                              .data = Draw3DLines,
                              .fewestCategories = kFewestToJoin};
// The first category lies on the left side of the box and the last on the right, so categories sit
// on the grid lines. The minimum of two categories matches the check in Draw3DAreas.
constexpr Chart3DType kArea3D{.type = ChartType::Area3D,
                              .block = kBandBlock,
                              .faces = 3,
                              .blockFaceCodes = {1, 4, 3},
                              .faceCodes = kAreaCodes,
                              .data = Draw3DAreas,
                              .fewestCategories = kFewestToJoin,
                              .categoriesOnTicks = 1,
                              .setsEveryBlockForCode0 = true};
// Categories and series both reach the sides of the box, so both sit on the grid lines and both
// need at least two. The one option shows or hides faces and changes no depth or width, so
// accepting the form needs no new scale.
constexpr Chart3DType kSurface3D{.type = ChartType::Surface3D,
                                 .block = kSurfaceBlock,
                                 .faces = 3,
                                 .blockFaceCodes = {4, 3, 1},
                                 .faceCodes = kSurfaceCodes,
                                 .data = Draw3DSurface,
                                 .fewestCategories = kFewestToJoin,
                                 .fewestSeries = kFewestToJoin,
                                 .categoriesOnTicks = 1,
                                 .seriesOnTicks = 1,
                                 .optionsRescale = false,
                                 .convertOld = ConvertOldSurfaceAttributes};
constexpr Chart3DType kTriangle3D{.type = ChartType::Triangle3D,
                                  .block = kTriangleBlock,
                                  .faces = 3,
                                  .blockFaceCodes = {1, 3, 5},
                                  .faceCodes = kTriangleCodes,
                                  .data = Draw3DTriangles,
                                  .setsEveryBlockForCode0 = true,
                                  .tips = true};
// The shape of the marker has no effect on the heights or the slots, so accepting the options form
// does not rescale the value axis.
constexpr Chart3DType kSpike3D{.type = ChartType::Spike3D,
                               .block = kSpikeBlock,
                               .faces = 1,
                               .blockFaceCodes = {1, 0, 0},
                               .faceCodes = kSpikeCodes,
                               .data = Draw3DSpikes,
                               .tips = true,
                               .optionsRescale = false};

}  // namespace

// The six handlers differ only in the description they pass on. The descriptions are constant and
// shared by all graphs of a type; what belongs to a single graph stays in `graph`.
ResultCode Column3DChartHandler(ChartDocument* document, GraphMessage message,
                                const GraphArgument& argument, GraphAnswer* answer, Graph& graph) {
    return Handle3DMessage(document, message, argument, answer, graph, kColumn3D);
}
ResultCode Line3DChartHandler(ChartDocument* document, GraphMessage message,
                              const GraphArgument& argument, GraphAnswer* answer, Graph& graph) {
    return Handle3DMessage(document, message, argument, answer, graph, kLine3D);
}
ResultCode Area3DChartHandler(ChartDocument* document, GraphMessage message,
                              const GraphArgument& argument, GraphAnswer* answer, Graph& graph) {
    return Handle3DMessage(document, message, argument, answer, graph, kArea3D);
}
ResultCode Surface3DChartHandler(ChartDocument* document, GraphMessage message,
                                 const GraphArgument& argument, GraphAnswer* answer, Graph& graph) {
    return Handle3DMessage(document, message, argument, answer, graph, kSurface3D);
}
ResultCode Triangle3DChartHandler(ChartDocument* document, GraphMessage message,
                                  const GraphArgument& argument, GraphAnswer* answer,
                                  Graph& graph) {
    return Handle3DMessage(document, message, argument, answer, graph, kTriangle3D);
}
ResultCode Spike3DChartHandler(ChartDocument* document, GraphMessage message,
                               const GraphArgument& argument, GraphAnswer* answer, Graph& graph) {
    return Handle3DMessage(document, message, argument, answer, graph, kSpike3D);
}

}  // namespace kz::chart
