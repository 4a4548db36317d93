// The main loop, which runs on the thread's own stack. Each pass polls the network, fetches events
// and hands them to their processes, and then gives each process that is due a turn.
#pragma once

#include <cstdint>

namespace kz {

// Lets processes run, without windows or events from the desktop: enough for tools.
void StartScheduler();

// The same with the desktop, which must have been started. Reads the settings, registers the
// windows that exist and makes the Toolbox aware of processes.
void InitScheduler();

// For the main loop. Frees the stack of every process that is left, without ending it, and
// forgets what was set for the scheduler: a start that follows is as the program's first.
void ShutDownScheduler();

enum class EventFetch {
    None,  // Only the processes' turns.
    Poll,  // Never sleeps.
    Wait,  // Sleeps while no process has anything to do.
};

// For the main loop. Does nothing without a scheduler, or inside a call on the main stack.
void RunMainLoopPass(EventFetch fetch = EventFetch::Wait);

// The front process's menu bar is drawn a quarter of a second after the last request.
void RequestMenuBarRedraw();

// Stops all processes until an event comes; those of the first second do not count.
void EnterLongSleep();

}  // namespace kz
