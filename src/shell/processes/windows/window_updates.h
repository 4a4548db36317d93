// Redrawing the windows of processes that cannot redraw just now.
//
// The desktop would repeat an update event until the window is redrawn, and hide the updates of the
// windows behind it. So what is invalid is moved into the window's registry entry, and is given
// back to the desktop when the owner begins its update.
#pragma once

#include "shell/processes/windows/window_registry.h"

namespace kz {

// Moves the window's update region into its entry.
void TrackUpdateRegion(WindowPtr window);

// For the main loop, with an update event: has the owner run the window's update procedure at
// once, or else queues the event for it. 0 is for a window that nobody will redraw.
void DeliverWindowUpdate(WindowPtr window, ProcessNumber owner);

// For a window procedure that is asked to paint: redraws the window through its update procedure.
// False when the caller must leave it to an update event. Can run the window's process.
bool RunWindowUpdateForProcess(WindowPtr window);

// Replaces invalidation and the beginning and end of an update, or puts the Toolbox's own back.
void InstallUpdateTrapPatches();
void RestoreUpdateTraps();

}  // namespace kz
