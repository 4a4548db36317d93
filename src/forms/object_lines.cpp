/*
 * Draws one diagonal of a rectangle, from a left corner to the opposite right one.
 */
#include "forms/object_lines.h"

#include "platform/toolbox/drawing/pen.h"

namespace kz {

void DrawLineInRect(const Rect& rect, int penWidth, int penHeight, LineDirection direction) {
    // With right at 100 and a pen 2 wide, the line ends at 98.
    const int right = rect.right - penWidth;
    const int bottom = rect.bottom - penHeight;
    if (direction == LineDirection::Up) {
        toolbox::MoveTo(rect.left, bottom);
        toolbox::LineTo(right, rect.top);
    } else {
        toolbox::MoveTo(rect.left, rect.top);
        toolbox::LineTo(right, bottom);
    }
}

}  // namespace kz
