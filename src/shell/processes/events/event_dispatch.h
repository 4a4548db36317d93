// Finding the process that an event belongs to, and getting the event to it.
#pragma once

#include "platform/toolbox/events.h"
#include "shell/processes/process_number.h"

namespace kz {

// Does the window manager's share of the event, which it may change, and answers its owner; 0 when
// nothing is left to do.
ProcessNumber DispatchEventToProcess(EventRecord& event);

// For the main loop: dispatches the event, then runs its owner at once if that waits for it, or
// queues it.
void DeliverEvent(EventRecord& event);

// The capture process receives every key and every mouse-down; 0 for none.
void SetEventCaptureProcess(ProcessNumber process);
ProcessNumber GetCapturingProcess();

// For the capture process: passes a click or a key on to the process that would have had it.
void RouteEventToOwner(EventRecord event);

// While set, the main loop fetches no further high-level event. The high-level-event process clears
// it when it has dealt with one; so does its end.
extern bool HighLevelEventPending;

// For a process whose slot is being freed.
void ForgetEventRecipient(ProcessNumber process);

}  // namespace kz
