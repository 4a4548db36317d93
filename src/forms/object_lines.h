// The line of a line object, inside its rectangle.
#pragma once

#include "platform/geometry.h"

namespace kz {

enum class LineDirection : bool { Down, Up };

// From the top left to the bottom right, or from the bottom left to the top right, with the ends
// pulled in by the pen so that its ink stays inside the rectangle.
void DrawLineInRect(const Rect& rect, int penWidth, int penHeight, LineDirection direction);

}  // namespace kz
