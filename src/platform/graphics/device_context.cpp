/*
 * Keeps a device context's clip and selected objects, and answers what each selection replaced so
 * that a caller can put it back. The surface, limit and clip are stored apart and combined only
 * when the drawable area is asked for, so each can change without disturbing the others.
 */
#include "platform/graphics/device_context.h"

#include <utility>

namespace kz {

void DeviceContext::Bind(const Surface& surface) {
    surface_ = surface;
}

void DeviceContext::IntersectClip(const Region& area) {
    clip_ = clip_ ? *clip_ & area : area;
}

void DeviceContext::ExcludeClip(const Region& area) {
    // Something must be there to subtract from, so the present limit and surface are fixed into
    // the new clip. A wider limit set later doesn't widen it.
    const Region everything = limit_ ? *limit_ & surface_.bounds : Region(surface_.bounds);
    clip_ = (clip_ ? *clip_ : everything) - area;
}

Region DeviceContext::DrawableArea() const {
    Region area(surface_.bounds);
    if (limit_) area &= *limit_;
    if (clip_) area &= *clip_;
    return area;
}

}  // namespace kz

namespace kz {

const GdiPen* DeviceContext::SelectPen(const GdiPen* pen) {
    const GdiPen* previous = pen_;
    // Null selects the hollow pen, so GetPen can always dereference the pointer.
    pen_ = pen != nullptr ? pen : &HollowPen();
    return previous;
}

const GdiBrush* DeviceContext::SelectBrush(const GdiBrush* brush) {
    const GdiBrush* previous = brush_;
    brush_ = brush != nullptr ? brush : &HollowBrush();
    return previous;
}

Color DeviceContext::SetTextColor(Color color) {
    return std::exchange(textColor_, color);
}

Color DeviceContext::SetBackColor(Color color) {
    return std::exchange(backColor_, color);
}

bool DeviceContext::SetOpaqueBack(bool opaque) {
    return std::exchange(opaqueBack_, opaque);
}

RasterOp DeviceContext::SetRasterOp(RasterOp op) {
    return std::exchange(rasterOp_, op);
}

}  // namespace kz
