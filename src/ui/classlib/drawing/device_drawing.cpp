/*
 * Scrolls under a temporary clip and reports what is left to redraw, which is the whole area when
 * the context has no pixels.
 */
#include "ui/classlib/drawing/device_drawing.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/device_context.h"

namespace kz {

Region ScrollDeviceContext(DeviceContext& context, const Region& visible, const Rect& area, int dh,
                           int dv) {
    // A copy, since the next line replaces the context's clip.
    const std::optional<Region> saved = context.GetClip();
    context.SelectClip(visible);
    Region uncovered(area);
    if (context.HasPixels()) {
        Canvas canvas(context.GetSurface(), context.DrawableArea());
        uncovered = canvas.Scroll(area, dh, dv) & area;
    }
    context.SelectClip(saved);
    return uncovered;
}

}  // namespace kz
