// The scheduler's own state, shared by the files of this folder. Others use scheduler.h.
//
// A slot is free, or in use by a process that is either running or suspended in SwitchToScheduler.
// A process never changes the set of slots itself: it leaves a request and yields, and the main
// loop carries the request out on the thread's own stack.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/host/cpu_context.h"
#include "shell/processes/per_process.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/switched_globals.h"

namespace kz {

struct SlotDesktop;

// What keeps a process from running, apart from a pause.
struct ProcessWait {
    int16_t* word = nullptr;
    const int32_t* counter = nullptr;
    const std::function<bool()>* condition = nullptr;
    int32_t delay = 0;
    uint32_t delayStart = 0;
    bool forEvent = false;
    bool counted = false;  // The event wait is a poll that wants its answer soon.
};

struct ProcessSlot {
    ProcessNumber number = 0;
    bool inUse = false;
    bool paused = false;
    bool hidden = false;
    bool halfRate = false;
    bool killRequested = false;  // At its next turn it is sent to its end.
    bool ending = false;         // From the kill request on.
    bool beingEnded = false;     // Another process is inside EndProcess for it.
    bool inUpdateProcedure = false;
    bool inClickProcedure = false;
    int16_t modalDepth = 0;
    int32_t updateLock = 0;
    ProcessWait wait;

    uint32_t sliceMilliseconds = 0;
    uint32_t sliceStart = 0;
    uint32_t turnStartTick = 0;
    int32_t pollsThisTurn = 0;
    int32_t totalTicks = 0;
    int32_t ticksSinceQuery = 0;
    // Both come from one counter, so neither repeats when the slot is reused.
    uint64_t firstTurn = 0;
    uint64_t lastTurn = 0;

    CpuContext context;
    ProcessBody body;
    int16_t resourceFile = 0;
    PerProcess<SlotDesktop> desktop;
    SavedGlobals globals;
};

// Slots by number from 1. They never move, and the table only grows.
extern std::vector<ProcessSlot*>& ProcessTable;

// The slot whose stack is in use; null in the main loop. Unlike CurrentProcessNumber it is not
// changed by ProcessSwitcher.
extern ProcessSlot* CurrentSlot;

// Set from InitScheduler to ShutDownScheduler.
extern bool SchedulerIsRunning;
extern bool InMainStackCall;

// While positive, no window procedure is run on behalf of another process.
extern int BusyCount;

class [[nodiscard]] BusyScope {
public:
    BusyScope() { ++BusyCount; }
    ~BusyScope() { --BusyCount; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

// Null for a number out of range or a free slot.
inline ProcessSlot* FindSlot(int number) {
    if (number < 1 || static_cast<size_t>(number) > ProcessTable.size()) return nullptr;
    ProcessSlot* const slot = ProcessTable[static_cast<size_t>(number) - 1];
    return slot->inUse ? slot : nullptr;
}

// The highest number whose slot and record are both free, or a new one; 0 when there are no more.
ProcessNumber FindFreeProcessNumber();
// When no number is taken, drops every slot and record, so that the scheduler started again numbers
// its processes from 1 as at the program's start. For the scheduler's shut-down.
void ForgetFreeProcessNumbers();

// Makes a record or a slot as new, at the address it has.
template <typename T>
void Renew(T& object) {
    std::destroy_at(&object);
    std::construct_at(&object);
}

struct SlotRequest {
    ProcessNumber number = 0;
    ProcessBody body;
    int timeSlice = 1;
    int32_t stackSize = 0;
    int16_t resourceFile = 0;
    SavedGlobals globals;  // What the process starts with.
};

// Gives the process a stack and runs it up to its first yield; false when there is no room for the
// stack. Yields.
[[nodiscard]] bool StartProcessSlot(SlotRequest& request);

// Starts a process without a record, which it gets from AdoptRunningProcess. 0 on failure. Yields.
ProcessNumber CreateProcessSlot(ProcessBody body, int timeSlice, int32_t stackSize);

// For the main loop: gives the process one turn and carries out what it asks. Answers whether it
// created a process. The switched globals are left as the process had them.
bool RunProcess(ProcessSlot& slot);

// Frees the stack, the windows and the menu bar of a process that is not running.
void ReleaseProcessSlot(ProcessSlot& slot);

// Keeps the switched globals of the code that runs processes or stands in for one.
class [[nodiscard]] SwitchedGlobalsScope {
public:
    SwitchedGlobalsScope() { saved_.Save(); }
    ~SwitchedGlobalsScope() { saved_.Load(); }
    SwitchedGlobalsScope(const SwitchedGlobalsScope&) = delete;
    SwitchedGlobalsScope& operator=(const SwitchedGlobalsScope&) = delete;

private:
    SavedGlobals saved_;
};

}  // namespace kz
