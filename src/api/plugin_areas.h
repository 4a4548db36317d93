// What the forms ask of the packages that own external and plug-in areas.
#pragma once

#include "platform/geometry.h"
#include "platform/handle.h"

namespace kz {

// Has the package that owns the area of the active object draw it in the rectangle, with an
// update event. Nothing when no package owns it.
void DrawPluginArea(Handle object, const Rect& rect);

}  // namespace kz
