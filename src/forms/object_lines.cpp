#include "forms/object_lines.h"

#include "platform/toolbox/drawing/pen.h"

namespace kz {

void DrawLineInRect(const Rect& rect, int penWidth, int penHeight, LineDirection direction) {
    const int right = rect.right - penWidth;
    const int bottom = rect.bottom - penHeight;
    if (direction == LineDirection::Up) {
        TbMoveTo(rect.left, bottom);
        TbLineTo(right, rect.top);
    } else {
        TbMoveTo(rect.left, rect.top);
        TbLineTo(right, bottom);
    }
}

}  // namespace kz
