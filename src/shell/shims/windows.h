// Window calls with a detail that this platform handles in its own way.
#pragma once

#include "platform/toolbox/windows.h"

namespace kz {

// Before a window is made.
void SetNewWindowOption();

// For an update event: whether the window is minimised, in which case the update has been dealt
// with. The desktop draws such a window itself, so there is no icon to choose.
bool DrawMinimizedWindowIcon(WindowPtr window);

inline WindowHit FindWindowAtPoint(Point global) {
    return toolbox::FindWindow(global);
}

}  // namespace kz
