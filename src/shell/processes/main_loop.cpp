#include "shell/processes/main_loop.h"
#include "platform/host/clock.h"
#include "platform/toolbox/date_time.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/scheduling_round.h"
#include "shell/processes/slot_desktop.h"

namespace kz {

void StartScheduler() {
    SchedulerIsRunning = true;
}

void ShutDownScheduler() {
    for (ProcessSlot* slot : ProcessTable) FreeOtherProcessSlot(slot->number);
    SchedulerIsRunning = false;
}

void RunMainLoopPass(EventFetch fetch) {
    if (!SchedulerIsRunning || InMainStackCall) return;
    const MainLoopScope ownState;
    if (fetch == EventFetch::Wait) {
        if (const int32_t ticks = NextSleepTicks(SurveyProcesses())) TbDelay(ticks);
    }
    RunSchedulingRound();
}

void RequestMenuBarRedraw() {}
MainLoopScope::MainLoopScope() = default;
MainLoopScope::~MainLoopScope() = default;
void StartSlotDesktop(ProcessSlot&) {}
void EnterSlotDesktop(ProcessSlot&) {}
void LeaveSlotDesktop(ProcessSlot&) {}
void ReleaseSlotDesktop(ProcessSlot&) {}
bool HasEventsToTake(ProcessSlot&) {
    return false;
}
bool RunDeferredWindowCall(ProcessSlot&) {
    return false;
}

}  // namespace kz
