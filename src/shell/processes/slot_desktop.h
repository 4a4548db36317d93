// What the scheduler calls to give each process a desktop of its own: menu bar, port, events.
#pragma once

#include <functional>
#include <vector>

#include "platform/handle.h"
#include "platform/toolbox/events.h"
#include "shell/processes/process_table.h"

namespace kz {

struct Port;

struct SlotDesktop {
    std::vector<EventRecord> queue;
    // Where the event goes while the process waits for one.
    EventRecord* awaitedEvent = nullptr;
    EventMask awaitedMask = 0;
    // A window procedure that the main loop wants the process to run before it goes on.
    std::function<void()> deferredCall;
    Port* port = nullptr;
    Handle menuBar = nullptr;
};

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

// The menu list of the main loop, and of the screen while no process has one.
extern Handle DefaultMenuBar;
// Null when there is no such process.
Handle GetProcessMenuBar(int number);
// Draws that process's bar, or the default one, whoever is in front.
void DrawMenuBarOf(ProcessNumber number);

// The tool bar has no process of its own; the front process draws it at its next turn.
void RequestToolBarRedraw();

// Before the first turn.
void StartSlotDesktop(ProcessSlot& slot);
// Around each turn. Entering also answers the process's event wait.
void EnterSlotDesktop(ProcessSlot& slot);
void LeaveSlotDesktop(ProcessSlot& slot);
void ReleaseSlotDesktop(ProcessSlot& slot);

// In a process that has just been resumed: runs the window procedure that it was woken for, if any,
// and answers whether there was one.
bool RunDeferredWindowCall(ProcessSlot& slot);

}  // namespace kz
