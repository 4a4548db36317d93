// Shapes and the exact pixels that they cover. A shape's edges run between pixels.
#pragma once

#include <variant>
#include <vector>

#include "platform/graphics/region.h"

namespace kz {

struct OvalFigure {
    Rect bounds;
};

struct RoundRectFigure {
    Rect bounds;
    Point corner;  // height and width of the oval that rounds the corners
};

// Degrees clockwise from the top. They stretch with the bounds: 45 points at the top right corner.
struct ArcFigure {
    Rect bounds;
    int16_t startAngle = 0;
    int16_t arcAngle = 0;
};

// Filled by the even-odd rule as if closed; framed only along the lines between its points.
struct Polygon {
    std::vector<Point> points;

    Rect Bounds() const;
};

using Figure = std::variant<Rect, RoundRectFigure, OvalFigure, ArcFigure, Polygon, Region>;

// Each of these gives only the pixels within `limit`, and costs no more than those.

Region FigureInterior(const Figure& figure, const Rect& limit = kEverywhere);

// The band just inside the edge that a pen of this size covers; for a polygon, its lines.
Region FigureOutline(const Figure& figure, Point penSize, const Rect& limit = kEverywhere);

// What a pen covers that hangs below and to the right of each point of the line, both ends
// included. The direction makes no difference.
Region LinePixels(Point from, Point to, Point penSize, const Rect& limit = kEverywhere);

}  // namespace kz
