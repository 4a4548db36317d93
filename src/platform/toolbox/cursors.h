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

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

inline void SetCursor(const Cursor& cursor) {
    TbSetCursor(cursor);
}
inline void SetColorCursor(const ColorCursor* cursor) {
    TbSetCCursor(cursor);
}
inline void SetArrowCursor() {
    TbInitCursor();
}
inline void ShowCursor() {
    TbShowCursor();
}

}  // namespace toolbox

}  // namespace kz
