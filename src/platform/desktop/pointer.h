// Which pointer shows: the program's, except over the desktop's own frames and menus.
#pragma once

#include "platform/desktop/hit_area.h"
#include "platform/host/display.h"

namespace kz {

void SetProgramPointer(const host::Pointer& pointer);
void SetAreaUnderPointer(HitArea area);

}  // namespace kz
