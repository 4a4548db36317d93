// The modeless dialogs that are waiting for events, newest first.
#pragma once

namespace kz {

struct DialogContext;
struct EventRecord;
struct WindowRecord;

// May yield, and may register or unregister any context.
using ContextEventHandler = void (*)(DialogContext* context, EventRecord& event);

// The context must be unregistered before it or its window goes.
void RegisterEventContext(DialogContext* context, WindowRecord* window,
                          ContextEventHandler handler);
void UnregisterEventContext(DialogContext* context);
DialogContext* FindEventContext(const WindowRecord* window);

// To the contexts whose windows are visible and belong to the running process.
void BroadcastIdleToContexts();
// Answers whether a context was given the event. Null and idle events are broadcast, not taken.
bool DispatchEventToContexts(EventRecord& event);

}  // namespace kz
