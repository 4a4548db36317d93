#include "platform/graphics/device_context.h"

namespace kz {

void DeviceContext::Bind(const Surface& surface) {
    surface_ = surface;
}

void DeviceContext::IntersectClip(const Region& area) {
    clip_ = clip_ ? *clip_ & area : area;
}

void DeviceContext::ExcludeClip(const Region& area) {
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
