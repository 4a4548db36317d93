// Set operations on lists of rectangles. Results are in bands, with neighbours merged.
#pragma once

#include <span>
#include <vector>

#include "platform/geometry.h"

namespace kz::host {

// The rectangles may overlap, be empty and come in any order.
std::vector<Rect> UniteRects(std::span<const Rect> rects);
std::vector<Rect> IntersectRects(std::span<const Rect> a, std::span<const Rect> b);
std::vector<Rect> SubtractRects(std::span<const Rect> a, std::span<const Rect> b);

}  // namespace kz::host
