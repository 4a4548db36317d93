// Controls in windows whose origin has been moved. The layer's calls want it at (0, 0), so these
// put it there meanwhile. They leave the current port as it was.
#pragma once

#include "platform/toolbox/controls.h"

namespace kz {

// `bounds` is in the window's present coordinates.
ControlHandle NewControlAtOrigin(WindowPtr window, const Rect& bounds, PStringView title,
                                 bool visible, int16_t value, int16_t minimum, int16_t maximum,
                                 int16_t definition, int32_t referenceValue);
void Draw1ControlAtOrigin(ControlHandle control);
void DrawControlsAtOrigin(WindowPtr window);
ControlHit FindControlAtOrigin(Point point, WindowPtr window);

// Draws nothing.
void SetControlRect(ControlHandle control, const Rect& bounds);

}  // namespace kz
