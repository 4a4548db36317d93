// What the scheduler and the quit sequence ask of the forms.
#pragma once

#include <cstdint>

namespace kz {

struct EventRecord;
struct WindowRecord;

// Positive while a form event is being handled; a quit then waits for it.
extern int32_t FormEventNesting;

// The window that the running process draws in. Switched with the process.
extern WindowRecord* ProcessWindow;

// Closes the windows that the current process's methods opened, down to that level; 0 for all.
void CloseProcessWindowsDownTo(int level);

// A window-activation event for a window of the running process.
void HandleWindowActivationEvent(const EventRecord& event);
// After the highlighting of the windows was recomputed.
void RefreshWindowStates();
void NotifySuspend();
// Closes an open drop-down list, unless it is that window.
void CloseDropDownOnClick(WindowRecord* clicked);

bool IsDrawingOffscreen();
bool HasFloatingForms();
// What the floating-window filter is told of the running process: the target of the front form
// when it runs a modal form, else its current form object.
void* FloatingFilterTarget();

// At quit: the active object, the column caches and the forms kept for the tables.
void ReleaseFormGlobals();

}  // namespace kz
