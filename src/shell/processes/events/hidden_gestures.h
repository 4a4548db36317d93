// Input that the main loop answers itself, whichever process is in front.
#pragma once

#include "platform/toolbox/events.h"
#include "shell/processes/process_number.h"

namespace kz {

// Pops up the list of processes at the global point, with `clickedOwner` marked, and brings the one
// that is chosen to the front.
void ShowProcessMenu(Point where, ProcessNumber clickedOwner);

// Typing a certain word after a click, with Shift held, shows a picture until Shift is released.
void NoteTypedKey(const EventRecord& event);
void ForgetTypedKeys();

}  // namespace kz
