// Document coordinates. 1024 units are one pixel (one point) at 100 % zoom, and the vertical axis
// points up: a rectangle's top is numerically at least its bottom. Pixel rectangles are the
// platform's `Rect` (four 16-bit values, vertical axis down).
#pragma once

#include <cstdint>

namespace kz::chart {

using DocumentUnit = int32_t;

constexpr DocumentUnit kUnitsPerPoint = 1024;

// Vertical first, as stored.
struct DocumentPoint {
    DocumentUnit v = 0;
    DocumentUnit h = 0;

    friend bool operator==(const DocumentPoint&, const DocumentPoint&) = default;
};

struct DocumentRect {
    DocumentUnit top = 0;
    DocumentUnit left = 0;
    DocumentUnit bottom = 0;
    DocumentUnit right = 0;

    DocumentUnit Width() const { return right - left; }
    DocumentUnit Height() const { return top - bottom; }
    // Each coordinate halved by an arithmetic shift, as the drawing code expects.
    DocumentPoint Centre() const { return {(top + bottom) >> 1, (left + right) >> 1}; }

    friend bool operator==(const DocumentRect&, const DocumentRect&) = default;
};

// 16.16 fixed-point numbers: zoom and scale factors, rotations.
using Fixed1616 = int32_t;
constexpr Fixed1616 kFixedOne = 0x10000;
// Degrees to radians divide by 57.2958 in 16.16; results stated elsewhere depend on this value.
constexpr Fixed1616 kDegreesPerRadian = 3753576;

}  // namespace kz::chart
