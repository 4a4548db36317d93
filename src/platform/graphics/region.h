// Regions: any set of pixels, as a value.
#pragma once

#include <span>
#include <vector>

#include "platform/geometry.h"

namespace kz {

// The clip that hides nothing.
constexpr Rect kEverywhere{-32767, -32767, 32767, 32767};

// Edges beyond the coordinate plane stop at its border instead of wrapping around.
Rect ClampedRect(int64_t top, int64_t left, int64_t bottom, int64_t right);

// Kept as bands from top to bottom, each a row of rectangles of one height from left to right.
// Neighbours are always merged, so equal sets compare equal. A rectangle allocates nothing.
class Region {
public:
    Region() = default;
    Region(const Rect& rect) : bounds_(rect.IsEmpty() ? Rect{} : rect) {}

    // All zeros when empty.
    const Rect& Bounds() const { return bounds_; }
    bool IsEmpty() const { return bounds_.IsEmpty(); }
    bool IsRect() const { return rects_.empty(); }
    std::span<const Rect> Rects() const {
        return IsRect() ? std::span(&bounds_, IsEmpty() ? 0 : 1) : std::span(rects_);
    }

    bool Contains(Point point) const;
    bool Intersects(const Rect& rect) const;

    // What would leave the coordinate plane is cut off.
    [[nodiscard]] Region Moved(int dh, int dv) const;
    // Moves every edge inwards; negative distances grow the region.
    [[nodiscard]] Region Inset(int dh, int dv) const;

    friend Region operator&(const Region& a, const Region& b);
    friend Region operator|(const Region& a, const Region& b);
    friend Region operator-(const Region& a, const Region& b);
    friend Region operator^(const Region& a, const Region& b);
    Region& operator&=(const Region& other) { return *this = *this & other; }
    Region& operator|=(const Region& other) { return *this = *this | other; }
    Region& operator-=(const Region& other) { return *this = *this - other; }
    Region& operator^=(const Region& other) { return *this = *this ^ other; }

    friend bool operator==(const Region&, const Region&) = default;

    // The rectangles may overlap, be empty and come in any order.
    static Region UnionOf(std::span<const Rect> rects);

private:
    static Region FromBands(std::vector<Rect> rects);

    Rect bounds_;
    std::vector<Rect> rects_;  // empty unless there are at least two
};

}  // namespace kz
