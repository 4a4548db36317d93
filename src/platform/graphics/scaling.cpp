/*
 * Maps edges and lengths between two rectangles in 64-bit whole numbers, each axis on its own, and
 * clamps the results to the coordinate plane.
 */
#include "platform/graphics/scaling.h"

#include <algorithm>

#include "platform/check.h"

namespace kz {

int64_t Scaling::Axis::Map(int coordinate) const {
    // Rounds to the nearest edge, with halves going down. Division truncates towards zero, so
    // adding 1 for a positive remainder makes it a ceiling for either sign. From 3 to 2, edge 1
    // gives (4 - 3) / 6 = 0, remainder 1, hence 1.
    const int64_t dividend = 2 * (coordinate - fromStart) * toSize - fromSize;
    const int64_t divisor = 2 * fromSize;
    return toStart + dividend / divisor + (dividend % divisor > 0);
}

int Scaling::Axis::MapLength(int length) const {
    if (length <= 0) return 0;
    // Rounds halves up but never to nothing: 3 scaled from 10 to 1 gives 16 / 20 = 0, raised to 1.
    const int64_t rounded = (2 * toSize * length + fromSize) / (2 * fromSize);
    return static_cast<int>(std::clamp<int64_t>(rounded, 1, INT16_MAX));
}

Scaling::Scaling(const Rect& from, const Rect& to)
    : across_{from.left, from.Width(), to.left, to.Width()},
      down_{from.top, from.Height(), to.top, to.Height()} {
    KZ_ASSERT(!from.IsEmpty());
}

void Scaling::ShiftSource(int dh, int dv) {
    across_.fromStart += dh;
    down_.fromStart += dv;
}

Point Scaling::Map(Point point) const {
    return ClampedRect(down_.Map(point.v), across_.Map(point.h), 0, 0).TopLeft();
}

Rect Scaling::Map(const Rect& rect) const {
    return ClampedRect(down_.Map(rect.top), across_.Map(rect.left), down_.Map(rect.bottom),
                       across_.Map(rect.right));
}

Region Scaling::Map(const Region& region) const {
    std::vector<Rect> rects;
    for (const Rect& rect : region.Rects()) rects.push_back(Map(rect));
    return Region::UnionOf(rects);
}

Point Scaling::MapSize(Point size) const {
    return {down_.MapLength(size.v), across_.MapLength(size.h)};
}

}  // namespace kz
