// Points and rectangles in the Toolbox's order: vertical before horizontal.
#pragma once

#include <algorithm>
#include <cstdint>

namespace kz {

struct Point {
    int16_t v = 0;
    int16_t h = 0;

    constexpr Point() = default;
    constexpr Point(int vertical, int horizontal)
        : v(static_cast<int16_t>(vertical)), h(static_cast<int16_t>(horizontal)) {}

    friend constexpr bool operator==(Point, Point) = default;
    friend constexpr Point operator+(Point a, Point b) { return {a.v + b.v, a.h + b.h}; }
    friend constexpr Point operator-(Point a, Point b) { return {a.v - b.v, a.h - b.h}; }
};

// The right column and the bottom row lie outside the rectangle.
struct Rect {
    int16_t top = 0;
    int16_t left = 0;
    int16_t bottom = 0;
    int16_t right = 0;

    constexpr Rect() = default;
    constexpr Rect(int topEdge, int leftEdge, int bottomEdge, int rightEdge)
        : top(static_cast<int16_t>(topEdge)),
          left(static_cast<int16_t>(leftEdge)),
          bottom(static_cast<int16_t>(bottomEdge)),
          right(static_cast<int16_t>(rightEdge)) {}

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr Point TopLeft() const { return {top, left}; }
    constexpr Point BottomRight() const { return {bottom, right}; }
    constexpr Point Center() const { return {(top + bottom) / 2, (left + right) / 2}; }

    constexpr bool Contains(Point point) const {
        return point.v >= top && point.v < bottom && point.h >= left && point.h < right;
    }

    // Distances are given horizontal first, as in every Toolbox call.
    [[nodiscard]] constexpr Rect Moved(int dh, int dv) const {
        return {top + dv, left + dh, bottom + dv, right + dh};
    }
    [[nodiscard]] constexpr Rect Inset(int dh, int dv) const {
        return {top + dv, left + dh, bottom - dv, right - dh};
    }

    // All zeros when the two do not overlap.
    [[nodiscard]] constexpr Rect Intersection(const Rect& other) const {
        const Rect both{std::max(top, other.top), std::max(left, other.left),
                        std::min(bottom, other.bottom), std::min(right, other.right)};
        return both.IsEmpty() ? Rect{} : both;
    }

    // The smallest rectangle around both. An empty one adds nothing.
    [[nodiscard]] constexpr Rect Union(const Rect& other) const {
        if (IsEmpty()) return other;
        if (other.IsEmpty()) return *this;
        return {std::min(top, other.top), std::min(left, other.left),
                std::max(bottom, other.bottom), std::max(right, other.right)};
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

static_assert(sizeof(Point) == 4 && sizeof(Rect) == 8);

}  // namespace kz
