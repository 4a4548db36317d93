// Takes coordinates from one rectangle to the same places in another.
#pragma once

#include "platform/graphics/region.h"

namespace kz {

// An edge goes to the first pixel that a stretched copy fills from beyond it, so a scaled mask
// fits its scaled image exactly. Results stop at the border of the coordinate plane.
class Scaling {
public:
    // `from` must not be empty.
    Scaling(const Rect& from, const Rect& to);

    // Moves `from`.
    void ShiftSource(int dh, int dv);

    double Horizontal() const { return static_cast<double>(across_.toSize) / across_.fromSize; }
    double Vertical() const { return static_cast<double>(down_.toSize) / down_.fromSize; }

    Point Map(Point point) const;
    Rect Map(const Rect& rect) const;
    Region Map(const Region& region) const;
    // A height and a width. Those above 0 stay so.
    Point MapSize(Point size) const;

private:
    struct Axis {
        int64_t fromStart, fromSize, toStart, toSize;

        int64_t Map(int coordinate) const;
        int MapLength(int length) const;
    };

    Axis across_;
    Axis down_;
};

}  // namespace kz
