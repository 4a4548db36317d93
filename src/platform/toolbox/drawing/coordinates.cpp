/*
 * Turns a point into a clockwise angle in a rectangle.
 */
#include "platform/toolbox/drawing/coordinates.h"

#include <cmath>
#include <numbers>

namespace kz {

int TbPtToAngle(const Rect& rect, Point point) {
    const double right = point.h - (rect.left + rect.right) / 2.0;
    const double up = (rect.top + rect.bottom) / 2.0 - point.v;
    // In a rectangle 200 wide and 100 high, the top right corner gives atan2(10000, 10000), so 45.
    const double radians = std::atan2(right * rect.Height(), up * rect.Width());
    return static_cast<int>(std::lround(radians * 180 / std::numbers::pi) + 360) % 360;
}

}  // namespace kz
