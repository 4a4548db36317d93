// A pixel belongs to a shape when its centre does. Everything is worked out row by row, and only
// for the rows within the limit.
#include "platform/graphics/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kz {
namespace {

// Angles in degrees, clockwise from twelve o'clock.
constexpr int kFullTurn = 360;
constexpr int kHalfTurn = 180;
constexpr int kQuarterTurn = 90;

// Collects the rectangles of a shape, cut to the limit, and joins them into a region at the end.
// Adding rows from top to bottom lets Add merge them, but the result does not depend on it, as
// UnionOf takes overlaps and any order.
class SpanList {
public:
    explicit SpanList(const Rect& limit) : limit_(limit) {}

    // Loops bounded by these two rows cost no more than the limit's height, however tall the
    // figure is.
    int FirstRow(int top) const { return std::max<int>(top, limit_.top); }
    int EndRow(int bottom) const { return std::min<int>(bottom, limit_.bottom); }

    void Add(int v, int left, int right) { Add(ClampedRect(v, left, v + 1, right)); }

    void Add(const Rect& unlimited) {
        const Rect rect = unlimited.Intersection(limit_);
        if (rect.IsEmpty()) return;
        // Outlines have two spans to a row, so either of the last two may just grow taller.
        for (size_t back = 1; back <= std::min<size_t>(2, rects_.size()); ++back) {
            Rect& above = rects_[rects_.size() - back];
            if (above.bottom == rect.top && above.left == rect.left && above.right == rect.right) {
                above.bottom = rect.bottom;
                return;
            }
        }
        rects_.push_back(rect);
    }

    Region ToRegion() const { return Region::UnionOf(rects_); }

private:
    Rect limit_;
    std::vector<Rect> rects_;
};

// A rectangle with rounded corners; an oval when they take up all of it.
class RoundedBox {
public:
    // Corner sizes are whole diameters. A thick pen can take those of the hole in Outline below 0;
    // they are raised to 0, which makes its corners square.
    RoundedBox(const Rect& bounds, int cornerWidth, int cornerHeight)
        : bounds_(bounds),
          cornerWidth_(std::min(std::max(cornerWidth, 0), bounds.Width())),
          cornerHeight_(std::min(std::max(cornerHeight, 0), bounds.Height())) {}
    explicit RoundedBox(const Rect& oval) : RoundedBox(oval, oval.Width(), oval.Height()) {}

    Region Interior(const Rect& limit) const {
        if (bounds_.IsEmpty()) return {};
        SpanList spans(limit);
        for (int v = spans.FirstRow(bounds_.top); v < spans.EndRow(bounds_.bottom); ++v) {
            const int indent = Indent(v);
            spans.Add(v, bounds_.left + indent, bounds_.right - indent);
        }
        return spans.ToRegion();
    }

    Region Outline(Point pen, const Rect& limit) const {
        if (bounds_.Width() <= 2 * pen.h || bounds_.Height() <= 2 * pen.v) return Interior(limit);
        const RoundedBox hole(bounds_.Inset(pen.h, pen.v), cornerWidth_ - 2 * pen.h,
                              cornerHeight_ - 2 * pen.v);
        SpanList spans(limit);
        for (int v = spans.FirstRow(bounds_.top); v < spans.EndRow(bounds_.bottom); ++v) {
            const int outer = Indent(v);
            // Reaching to the rows above and below keeps a thin outline closed.
            const int reach =
                std::max({hole.Indent(v) + pen.h, outer + 1, Indent(v - 1), Indent(v + 1)});
            // Above and below the hole its indent is its whole width, and the cap turns both spans
            // into the full row. In a box 10 wide with a pen of 1 and an indent of 3, reach is at
            // least 8 + 1 = 9, inner becomes 7, and both spans run from 3 to 7.
            const int inner = std::min(reach, bounds_.Width() - outer);
            spans.Add(v, bounds_.left + outer, bounds_.left + inner);
            spans.Add(v, bounds_.right - inner, bounds_.right - outer);
        }
        return spans.ToRegion();
    }

private:
    // How far row v starts from either side; the whole width for a row outside the box.
    int Indent(int v) const {
        const int fromEdge = std::min(v - bounds_.top, bounds_.bottom - 1 - v);
        if (fromEdge < 0) return bounds_.Width();
        // Past half the corner's height the sides are straight. A corner height of 0 also ends
        // here, before the division.
        if (2 * fromEdge + 1 >= cornerHeight_) return 0;
        // The distance of the row's centre from the corner's centre, as a part of the radius. For
        // row 0 of a 10 by 10 circle it is 0.9, the indent is 5 * (1 - sqrt(0.19)) = 2.8, rounded
        // to 3, and the row fills columns 3 to 6.
        const double height = 1 - (2.0 * fromEdge + 1) / cornerHeight_;
        const double indent = cornerWidth_ / 2.0 * (1 - std::sqrt(1 - height * height));
        // Leaves at least one pixel in the middle, so no row of a narrow oval vanishes.
        return std::min(static_cast<int>(std::lround(indent)), (bounds_.Width() - 1) / 2);
    }

    Rect bounds_;
    int cornerWidth_;
    int cornerHeight_;
};

// The pixels of `area` from `angle` clockwise through half a turn about the centre of `bounds`.
// Opposite halves are exact complements, so wedges that share an angle never overlap or gape.
Region HalfTurn(const Rect& bounds, int angle, const Rect& area) {
    angle = (angle % kFullTurn + kFullTurn) % kFullTurn;
    if (angle >= kHalfTurn) return Region(area) - HalfTurn(bounds, angle - kHalfTurn, area);
    const double centreH = (bounds.left + bounds.right) / 2.0;
    const double centreV = (bounds.top + bounds.bottom) / 2.0;
    // Angles stretch with the box: 45 degrees points at its top right corner, whatever its
    // proportions.
    const double slope =
        -std::tan(angle * std::numbers::pi / kHalfTurn) * bounds.Width() / bounds.Height();
    SpanList spans(area);
    for (int v = area.top; v < area.bottom; ++v) {
        const double below = v + 0.5 - centreV;
        if (angle == kQuarterTurn) {
            if (below > 0) spans.Add(v, area.left, area.right);
            continue;
        }
        // Close to a quarter turn the edge of a very flat box can lie beyond the range of int, so
        // it is clamped before the conversion.
        const double edge = std::clamp<double>(centreH + slope * below, area.left, area.right);
        const int column = static_cast<int>(std::floor(edge + 0.5));
        spans.Add(v, angle < kQuarterTurn ? column : area.left,
                  angle < kQuarterTurn ? area.right : column);
    }
    return spans.ToRegion();
}

Region WithinWedge(const ArcFigure& arc, const Region& oval) {
    const int sweep = std::abs(arc.arcAngle);
    if (sweep >= kFullTurn || oval.IsEmpty()) return oval;
    // A negative arc runs anticlockwise and is taken from its other end: 90 by -30 becomes 60 by
    // 30.
    const int start = arc.startAngle + std::min<int>(arc.arcAngle, 0);
    const Region fromStart = HalfTurn(arc.bounds, start, oval.Bounds());
    const Region fromEnd = HalfTurn(arc.bounds, start + sweep, oval.Bounds());
    // The difference of two half turns is at most half a turn, so a wider wedge is the oval
    // without the rest. From 0 by 90, the right half less the lower half is the upper right
    // quarter; by 270, the upper half less the right half is the quarter to remove.
    return sweep <= kHalfTurn ? oval & (fromStart - fromEnd) : oval - (fromEnd - fromStart);
}

void AddLine(SpanList& spans, Point from, Point to, Point pen) {
    // Working downwards makes a line cover the same pixels in both directions.
    if (from.v > to.v) std::swap(from, to);
    // Level lines, upright lines and single points are one rectangle. Beyond this the rise is
    // above 0 and can divide.
    if (from.v == to.v || from.h == to.h) {
        return spans.Add(ClampedRect(from.v, std::min(from.h, to.h), to.v + pen.v,
                                     std::max(from.h, to.h) + pen.h));
    }
    const int64_t rise = to.v - from.v;
    const int64_t run = std::abs(to.h - from.h);
    // How far along the run a line of single pixels enters and leaves its nth row.
    const auto enters = [&](int64_t row) {
        // A steep line has one pixel to a row, at the rounded column. A flatter one changes rows
        // half way between them: with a rise of 2 and a run of 6, the rows take 0 to 1, 2 to 4 and
        // 5 to 6.
        if (run <= rise) return (2 * row * run + rise) / (2 * rise);
        return row == 0 ? 0 : ((2 * row - 1) * run + 2 * rise - 1) / (2 * rise);
    };
    const auto leaves = [&](int64_t row) {
        return run <= rise ? enters(row) : std::min(enters(row + 1) - 1, run);
    };
    for (int v = spans.FirstRow(from.v); v < spans.EndRow(to.v + pen.v); ++v) {
        // The pen hangs below and to the right of the line, so row v is touched by the line's rows
        // from v - pen.v + 1 to v. The span goes from the first one's entry to the last one's
        // exit, plus the pen's width.
        const int near = static_cast<int>(enters(std::max(v - from.v - pen.v + 1, 0)));
        const int far = static_cast<int>(leaves(std::min<int64_t>(v - from.v, rise)));
        if (to.h > from.h) {
            spans.Add(v, from.h + near, from.h + far + pen.h);
        } else {
            spans.Add(v, from.h - far, from.h - near + pen.h);
        }
    }
}

void FindCrossings(const Polygon& polygon, int v, std::vector<int>& crossings) {
    crossings.clear();
    // Starting at the last point closes the polygon. There must be one; without points the bounds
    // have no rows and the caller's loop never gets here.
    Point previous = polygon.points.back();
    for (const Point point : polygon.points) {
        const Point upper = point.v < previous.v ? point : previous;
        const Point lower = point.v < previous.v ? previous : point;
        // Leaving out the lower end counts a corner between two descending edges once and skips
        // level edges, which would divide by 0. The number of crossings is therefore even.
        if (upper.v <= v && v < lower.v) {
            const double h =
                upper.h + (v + 0.5 - upper.v) * (lower.h - upper.h) / (lower.v - upper.v);
            crossings.push_back(static_cast<int>(std::floor(h + 0.5)));
        }
        previous = point;
    }
    std::ranges::sort(crossings);
}

struct InteriorOf {
    const Rect& limit;

    Region operator()(const Rect& rect) const { return rect.Intersection(limit); }
    Region operator()(const Region& region) const { return region & limit; }
    Region operator()(const OvalFigure& oval) const {
        return RoundedBox(oval.bounds).Interior(limit);
    }
    Region operator()(const RoundRectFigure& box) const {
        return RoundedBox(box.bounds, box.corner.h, box.corner.v).Interior(limit);
    }
    Region operator()(const ArcFigure& arc) const {
        return WithinWedge(arc, (*this)(OvalFigure{arc.bounds}));
    }
    Region operator()(const Polygon& polygon) const {
        const Rect bounds = polygon.Bounds();
        SpanList spans(limit);
        std::vector<int> crossings;
        for (int v = spans.FirstRow(bounds.top); v < spans.EndRow(bounds.bottom); ++v) {
            FindCrossings(polygon, v, crossings);
            // Inside and outside alternate, so crossings at 2, 5, 8 and 11 fill 2 to 5 and 8 to
            // 11.
            for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
                spans.Add(v, crossings[i], crossings[i + 1]);
            }
        }
        return spans.ToRegion();
    }
};

struct OutlineOf {
    Point pen;
    const Rect& limit;

    Region operator()(const Rect& rect) const {
        // Taken from the whole rectangle, so that the limit's edges get no outline. A pen of 3 in
        // a square from 0 to 10 leaves a hole from 3 to 7; a pen of 5 leaves none and fills the
        // square.
        const Rect hole = ClampedRect(rect.top + pen.v, rect.left + pen.h, rect.bottom - pen.v,
                                      rect.right - pen.h);
        return Region(rect.Intersection(limit)) - hole;
    }
    Region operator()(const Region& region) const {
        return (region & limit) - region.Inset(pen.h, pen.v);
    }
    Region operator()(const OvalFigure& oval) const {
        return RoundedBox(oval.bounds).Outline(pen, limit);
    }
    Region operator()(const RoundRectFigure& box) const {
        return RoundedBox(box.bounds, box.corner.h, box.corner.v).Outline(pen, limit);
    }
    Region operator()(const ArcFigure& arc) const {
        // Only the curve is outlined, not the wedge's straight sides.
        return WithinWedge(arc, (*this)(OvalFigure{arc.bounds}));
    }
    Region operator()(const Polygon& polygon) const {
        SpanList spans(limit);
        // Unlike the interior, an outline does not close itself: the last edge appears only if the
        // points end where they began.
        for (size_t i = 1; i < polygon.points.size(); ++i) {
            AddLine(spans, polygon.points[i - 1], polygon.points[i], pen);
        }
        return spans.ToRegion();
    }
};

// The outline and line code above relies on a pen of at least one pixel each way; its callers ask
// here first and return an empty region otherwise.
bool LeavesAMark(Point pen) {
    return pen.h > 0 && pen.v > 0;
}

}  // namespace

Rect Polygon::Bounds() const {
    if (points.empty()) return {};
    const auto [top, bottom] = std::ranges::minmax(points, {}, &Point::v);
    const auto [left, right] = std::ranges::minmax(points, {}, &Point::h);
    return {top.v, left.h, bottom.v, right.h};
}

Region FigureInterior(const Figure& figure, const Rect& limit) {
    return std::visit(InteriorOf{limit}, figure);
}

Region FigureOutline(const Figure& figure, Point penSize, const Rect& limit) {
    return LeavesAMark(penSize) ? std::visit(OutlineOf{penSize, limit}, figure) : Region();
}

Region LinePixels(Point from, Point to, Point penSize, const Rect& limit) {
    if (!LeavesAMark(penSize)) return {};
    SpanList spans(limit);
    AddLine(spans, from, to, penSize);
    return spans.ToRegion();
}

}  // namespace kz
