// The mouse pointer on the screen. The cursors themselves come from drawing/icons.h; a display
// shows the layer's own ones in the host's style.
#pragma once

#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/traps.h"

namespace kz {

void TbSetCursor(const Cursor& cursor);
// Does nothing for null.
void TbSetCCursor(const ColorCursor* cursor);
// Shows the arrow.
void TbInitCursor();
// Nothing ever hides the pointer.
inline void TbShowCursor() {}

// The one last set; for a colour cursor, its plain form.
const Cursor& CurrentCursor();

extern Trap<decltype(TbSetCursor)> SetCursorTrap;

}  // namespace kz
