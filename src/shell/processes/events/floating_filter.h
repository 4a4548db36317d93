// The floating-window filter: a plug-in's handler that takes the events of its floating windows
// before the process that fetched them sees them.
#pragma once

#include "platform/toolbox/events.h"

namespace kz {

using FloatingFilterHandler = void (*)(EventRecord* event, void* value, void* callbackBlock);

// Any handler but null makes the filter active. Answers whether it is.
bool InstallFloatingFilter(FloatingFilterHandler handler);
FloatingFilterHandler GetFloatingFilter();
bool IsFloatingFilterActive();

// For the handler's owner.
void SetFloatingFilterData(void* data);
void* GetFloatingFilterData();

// Forgets the handler and its data.
void RemoveFloatingFilter();

// Answers whether the handler took the event.
bool FilterFloatingWindowEvent(EventRecord& event, void* value);

// Whether the handler wants the command key for the text that `value` stands for.
bool AskFloatingFilter(void* value);

// Tells the handler that memory is short, unless that was the last thing it heard.
void SendFilterMemoryRequest();

bool IsFloatingFilterWindow(const WindowRecord* window);

}  // namespace kz
