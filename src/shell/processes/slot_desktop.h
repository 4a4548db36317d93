// What the scheduler calls to give each process a desktop of its own: menu bar, port, events.
#pragma once

#include "shell/processes/process_table.h"

namespace kz {

struct Port;

// Set by InitScheduler. Until then processes have event queues, but no ports or menu bars.
extern bool DesktopIsAttached;

// Keeps the main loop's own globals and port while it runs processes.
class [[nodiscard]] MainLoopScope {
public:
    MainLoopScope();
    ~MainLoopScope();

private:
    SwitchedGlobalsScope globals_;
    Port* port_ = nullptr;
};

// Before the first turn.
void StartSlotDesktop(ProcessSlot& slot);
// Around each turn. Entering also answers the process's event wait.
void EnterSlotDesktop(ProcessSlot& slot);
void LeaveSlotDesktop(ProcessSlot& slot);
void ReleaseSlotDesktop(ProcessSlot& slot);

// Whether an event wait would get more than a null event.
bool HasEventsToTake(ProcessSlot& slot);

// In a process that has just been resumed: runs the window procedure that it was woken for, if any,
// and answers whether there was one.
bool RunDeferredWindowCall(ProcessSlot& slot);

}  // namespace kz
