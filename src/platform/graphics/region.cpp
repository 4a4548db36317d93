/*
 * Does set arithmetic on regions, leaving the hard cases to the host's algebra on lists of
 * rectangles. The operators first settle what the bounds alone can decide, then hand over the
 * rectangles. Results come back through FromBands, which restores the single form that equality
 * depends on. Moved, Inset and UnionOf are built from these pieces.
 */
#include "platform/graphics/region.h"

#include <algorithm>
#include <limits>

#include "platform/host/region_algebra.h"

namespace kz {
namespace {

bool Overlap(const Rect& a, const Rect& b) {
    return !a.Intersection(b).IsEmpty();
}

// Whether `outer` is a plain rectangle around all of `inner`.
bool Encloses(const Region& outer, const Region& inner) {
    return outer.IsRect() && outer.Bounds().Intersection(inner.Bounds()) == inner.Bounds();
}

Region Grown(const Region& region, int64_t dh, int64_t dv) {
    std::vector<Rect> rects;
    for (const Rect& r : region.Rects()) {
        rects.push_back(ClampedRect(r.top - dv, r.left - dh, r.bottom + dv, r.right + dh));
    }
    return Region::UnionOf(rects);
}

}  // namespace

Rect ClampedRect(int64_t top, int64_t left, int64_t bottom, int64_t right) {
    const auto clamp = [](int64_t edge) {
        using Limits = std::numeric_limits<int16_t>;
        return static_cast<int>(std::clamp<int64_t>(edge, Limits::min(), Limits::max()));
    };
    return {clamp(top), clamp(left), clamp(bottom), clamp(right)};
}

Region Region::FromBands(std::vector<Rect> rects) {
    // The rectangles must already be merged bands. A lone one is kept in the bounds only, because
    // IsRect takes an empty list to mean a rectangle.
    Region region;
    for (const Rect& rect : rects) region.bounds_ = region.bounds_.Union(rect);
    if (rects.size() > 1) region.rects_ = std::move(rects);
    return region;
}

Region Region::UnionOf(std::span<const Rect> rects) {
    return rects.size() == 1 ? Region(rects[0]) : FromBands(host::UniteRects(rects));
}

bool Region::Contains(Point point) const {
    return std::ranges::any_of(Rects(), [&](const Rect& rect) { return rect.Contains(point); });
}

bool Region::Intersects(const Rect& rect) const {
    return Overlap(bounds_, rect) &&
           std::ranges::any_of(Rects(), [&](const Rect& own) { return Overlap(own, rect); });
}

Region Region::Moved(int dh, int dv) const {
    const int64_t h = dh;
    const int64_t v = dv;
    // The part that still has valid coordinates after the move, cut out beforehand so that no edge
    // overflows. For dh = 10 it ends at 32767 - 10 = 32757 on the right.
    const Rect staysInPlane =
        ClampedRect(INT16_MIN - v, INT16_MIN - h, INT16_MAX - v, INT16_MAX - h);
    Region moved = *this & staysInPlane;
    // Moving the zero bounds of an empty region would make it unequal to other empty ones.
    if (moved.IsEmpty()) return moved;
    moved.bounds_ = moved.bounds_.Moved(dh, dv);
    for (Rect& rect : moved.rects_) rect = rect.Moved(dh, dv);
    return moved;
}

// Shrinking a region is growing what lies around it.
Region Region::Inset(int dh, int dv) const {
    const Region grown = Grown(*this, std::max(-dh, 0), std::max(-dv, 0));
    if (dh <= 0 && dv <= 0) return grown;
    // The surroundings need only a ring one pixel wide, plus the holes, as growing them reaches
    // inwards from there. A square from 0 to 10 has a ring from -1 to 0; grown by 2 it covers up
    // to 2, and 2 to 8 remains.
    const Region around = Grown(grown.Bounds(), 1, 1) - grown;
    return grown - Grown(around, std::max(dh, 0), std::max(dv, 0));
}

Region operator&(const Region& a, const Region& b) {
    if (a.IsRect() && b.IsRect()) return a.bounds_.Intersection(b.bounds_);
    if (!Overlap(a.bounds_, b.bounds_)) return {};
    if (Encloses(a, b)) return b;
    if (Encloses(b, a)) return a;
    return Region::FromBands(host::IntersectRects(a.Rects(), b.Rects()));
}

Region operator|(const Region& a, const Region& b) {
    // Emptiness is asked first, as Encloses compares bounds and an empty region's zeros are no
    // real place.
    if (b.IsEmpty() || Encloses(a, b)) return a;
    if (a.IsEmpty() || Encloses(b, a)) return b;
    std::vector<Rect> rects(a.Rects().begin(), a.Rects().end());
    rects.insert(rects.end(), b.Rects().begin(), b.Rects().end());
    return Region::UnionOf(rects);
}

Region operator-(const Region& a, const Region& b) {
    if (!Overlap(a.bounds_, b.bounds_)) return a;
    if (Encloses(b, a)) return {};
    return Region::FromBands(host::SubtractRects(a.Rects(), b.Rects()));
}

Region operator^(const Region& a, const Region& b) {
    return (a - b) | (b - a);
}

}  // namespace kz
