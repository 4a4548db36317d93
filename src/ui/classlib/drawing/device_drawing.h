// Pixel work on device contexts that the ports and panes share.
#pragma once

#include "platform/graphics/region.h"

namespace kz {

class DeviceContext;

// Moves the pixels of `area` by (dh, dv), reaching only what `visible` and the context let
// through, and answers the part of `area` that nothing moved into. The context's own clip, or its
// having none, is left as it was.
Region ScrollDeviceContext(DeviceContext& context, const Region& visible, const Rect& area, int dh,
                           int dv);

}  // namespace kz
