// How a process gets its events. Only the main loop fetches them from the desktop, so the
// Toolbox's event calls are replaced by versions that read the running process's queue.
#pragma once

#include "platform/toolbox/events.h"

namespace kz {

// Yields once, and answers whether the process was given an event meanwhile. With a delay set, the
// wait lasts until one comes or the delay has run out. The main loop asks the desktop instead.
bool WaitNextProcessEvent(EventMask mask, EventRecord& event);

// For GetEventFiltered: every event, without asking the floating-window filter.
constexpr EventMask kEveryEventUnfiltered = -2;

// Runs the process's pending calls and the deferred actions, waits as above, and offers the event
// to the floating-window filter. Answers whether the caller has an event to handle.
bool GetEventFiltered(EventMask mask, EventRecord& event);

// The same for a caller that polls: the main loop sleeps no more than a tick meanwhile.
bool GetProcessEventCounted(EventMask mask, EventRecord& event);

enum class FloatingFilterUse { Skip, Ask };

// Waits at most `sleepTicks`; with 0 it polls.
bool GetEventFilteredSleep(EventMask mask, EventRecord& event, int32_t sleepTicks,
                           FloatingFilterUse filter);

// Set while the running process or the main loop is inside one of the Toolbox's own event calls,
// which run window procedures. Event calls from those go straight to the Toolbox.
extern bool InToolboxWait;

void InstallEventTrapPatches();
void RestoreEventTraps();

}  // namespace kz
