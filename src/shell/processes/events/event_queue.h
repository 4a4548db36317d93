// Each process's queue of events. Activate events are not queued: only the last window to lose and
// the last to gain the front are remembered, and handed out when the queue has nothing else.
#pragma once

#include "platform/toolbox/events.h"
#include "shell/processes/process_number.h"

namespace kz {

struct ProcessSlot;

// Kinds from 16 to 31 match negative masks only.
bool EventMatchesMask(EventKind kind, EventMask mask);

// Does nothing when there is no such process. An update replaces the one queued for its window, a
// second repeated key is dropped, and a full queue loses its oldest input.
void PostProcessEvent(const EventRecord& event, int process);
// Queues an update of the window unless the process has one.
void PostUpdateOnce(WindowRecord* window, int process);

// The next event of the mask, updates first; a null event when there is none, and an abort event
// once the process has been asked to stop.
EventRecord TakeProcessEvent(ProcessSlot& slot, EventMask mask);
// The same without taking it, and without updates and activations.
EventRecord PeekProcessEvent(ProcessSlot& slot, EventMask mask);

// Whether the process's event wait would find an event in its queue.
bool HasEventsToTake(ProcessSlot& slot);
// Ends that wait with the event.
void AnswerEventWait(ProcessSlot& slot, const EventRecord& event);

// Drops the mouse, key and window-activation events of the running process and of the desktop.
void FlushProcessInputEvents();
void RemoveUpdateEvents(WindowRecord* window, int process);
// For a window that is being closed.
void ForgetWindowEvents(WindowRecord* window);
// Lets the window that was activated last be activated again.
void ForgetLastActivatedWindow();

EventRecord MakeWindowEvent(EventKind kind, WindowRecord* window, EventModifiers modifiers = 0);

}  // namespace kz
