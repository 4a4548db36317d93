// The part of the frame window that document windows may use.
#pragma once

#include "platform/geometry.h"

namespace kz {

// In global coordinates. It includes the menu bar's strip, and starts lower with the tool bar.
Rect GetFrameContentRect();

}  // namespace kz
