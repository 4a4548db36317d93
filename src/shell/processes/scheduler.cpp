// Switching: a process's side of a yield, and the main loop's side of a turn.
#include "shell/processes/scheduler.h"

#include <cstdlib>
#include <utility>

#include "platform/check.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/resources.h"
#include "shell/processes/main_loop.h"
#include "shell/processes/process_end.h"
#include "shell/processes/process_record.h"
#include "shell/processes/process_table.h"
#include "shell/processes/scheduler_timing.h"
#include "shell/processes/slot_desktop.h"
#include "shell/shell_services.h"

namespace kz {

bool NoProcessSwitch = false;
KZ_SWITCHED_GLOBAL(NoProcessSwitch, Cleared);

ProcessNumber ExclusiveProcess = 0;
bool FlushProcessSuspended = false;
bool QuitInProgress = false;

namespace {

constexpr uint32_t kMillisecondsPerSliceUnit = 16;
// Added to every stack, for the engine's own calls.
constexpr size_t kStackReserve = 40000;

// What the process that has just yielded wants done. The pointers lead into its stack.
struct Request {
    const std::function<void()>* mainStackCall = nullptr;
    SlotRequest* create = nullptr;
    bool* created = nullptr;
    bool end = false;
};

// The one channel from a process to the main loop: filled just before the switch and emptied by
// RunUntilYield just after it. With a single thread nothing can come between, and a plain yield is
// read as an empty request.
Request PendingRequest;
CpuContext SchedulerContext;
uint64_t TurnCounter = 0;

// Runs on the victim's own stack. The request is cleared first, or a yield on the way out would
// start the end afresh. Old waits are dropped so that they cannot hold the process back, and
// NoProcessSwitch keeps SwitchToSchedulerIfDue from yielding.
[[noreturn]] void ObeyKillRequest(ProcessSlot& slot) {
    slot.killRequested = false;
    slot.wait = {};
    NoProcessSwitch = true;
    SetTimingCategory(TimingCategory::EndingProcess);
    ExitCurrentProcess();
}

// Every suspended process waits here.
void SwitchToScheduler() {
    ProcessSlot& slot = *CurrentSlot;
    // A process may be woken only to run a window call on its own stack. It then suspends again,
    // and the code that yielded does not notice.
    do {
        SwitchCpuContext(slot.context, SchedulerContext);
        if (slot.killRequested) ObeyKillRequest(slot);
    } while (RunDeferredWindowCall(slot));
}

void EnterProcessBody() {
    CurrentSlot->body();
    // This is the bottom frame of the process's stack, with no caller to return to, so a body that
    // returns must be ended here.
    ExitCurrentProcess();
}

void PerformMainStackCall(const std::function<void()>& routine) {
    const TimedSection timed(TimingCategory::Housekeeping);
    const BusyScope busy;
    // With this set CanWait answers false, so waits inside the routine return at once. With
    // CurrentSlot null, a nested RunOnMainStack calls its routine directly.
    const ScopedValue inCall(InMainStackCall, true);
    const ScopedValue slot(CurrentSlot, nullptr);
    const ScopedValue number(CurrentProcessNumber, kMainLoop);
    routine();
}

// Answers the request with which the process gave up its turn.
Request RunUntilYield(ProcessSlot& slot) {
    const TimedSection timed(TimingCategory::RunningProcess);
    const ScopedValue running(CurrentSlot, &slot);
    // A main-stack call does not cost the process its turn: it is resumed straight afterwards with
    // a fresh time slice. The other requests, and a plain yield, leave the loop.
    for (;;) {
        slot.sliceStart = MillisecondCount();
        SwitchCpuContext(SchedulerContext, slot.context);
        const Request request = std::exchange(PendingRequest, {});
        if (request.mainStackCall == nullptr) return request;
        PerformMainStackCall(*request.mainStackCall);
    }
}

// Leaves toolbox::ResourceError alone, for the process that has yet to read it, when it can.
void UseResourceFile(ResourceFileRef file) {
    if (file != toolbox::CurrentResourceFile() && file != kNoResourceFile)
        toolbox::UseResourceFile(file);
}

void SwitchIn(ProcessSlot& slot) {
    slot.lastTurn = ++TurnCounter;
    slot.turnStartTick = toolbox::TickCount();
    slot.pollsThisTurn = 0;
    UseResourceFile(slot.resourceFile);
    EnterSlotDesktop(slot);
    slot.globals.Load();
}

void SwitchOut(ProcessSlot& slot) {
    // Must come before the next line: CurrentProcessNumber is itself a switched global, and saving
    // it later would bring the process back as number 0.
    slot.globals.Save();
    CurrentProcessNumber = kMainLoop;
    slot.resourceFile = toolbox::CurrentResourceFile();
    UseResourceFile(MainResourceFile());
    LeaveSlotDesktop(slot);
    const int32_t ticks = TicksSince(slot.turnStartTick);
    slot.totalTicks += ticks;
    slot.ticksSinceQuery += ticks;
}

bool StartOnMainStack(SlotRequest& request) {
    // Rounded down to a multiple of 4 before the reserve is added: 32003 becomes 32000 and then
    // 72000, which kStackScale multiplies.
    const size_t size = (static_cast<size_t>(request.stackSize) & ~size_t{3}) + kStackReserve;
    const StackBounds stack = AllocateProcessStack(size * kStackScale);
    if (stack.base == nullptr) return false;

    ProcessSlot& slot = *ProcessTable[static_cast<size_t>(request.number) - 1];
    KZ_ASSERT(!slot.inUse);
    slot.number = request.number;
    slot.inUse = true;
    slot.firstTurn = ++TurnCounter;
    // A time slice of 1 gives 16 milliseconds, 4 gives 64.
    slot.sliceMilliseconds = static_cast<uint32_t>(request.timeSlice) * kMillisecondsPerSliceUnit;
    slot.context = MakeCpuContext(stack, EnterProcessBody);
    slot.body = std::move(request.body);
    slot.globals = request.globals;
    slot.resourceFile = request.resourceFile;
    StartSlotDesktop(slot);
    // The first turn is taken at once and lasts until the first yield. The process may already be
    // over when this returns, and true still means that it was started.
    RunProcess(slot);
    return true;
}

// In the main loop a wait is a series of passes. False when there can be none.
bool CanWait() {
    return SchedulerIsRunning && !InMainStackCall;
}

template <typename Condition>
void RunMainLoopUntil(int32_t timeoutTicks, Condition isOver) {
    const uint32_t start = toolbox::TickCount();
    // A quit ends the wait early, so callers must check for themselves what they waited for. The
    // time-out is tested between passes, so a long pass can overrun it.
    while (CanWait() && !isOver() && !QuitInProgress) {
        if (timeoutTicks != 0 && TicksSince(start) > timeoutTicks) return;
        RunMainLoopPass(EventFetch::Wait);
    }
}

}  // namespace

bool RunProcess(ProcessSlot& slot) {
    KZ_ASSERT(CurrentSlot == nullptr && slot.inUse);
    SwitchIn(slot);
    const Request request = RunUntilYield(slot);
    SwitchOut(slot);
    if (request.end) ReleaseProcessSlot(slot);
    if (request.create == nullptr) return false;

    // The new process may end its creator, and with it the stack that the request lies on.
    const uint64_t creator = slot.firstTurn;
    const bool created = StartOnMainStack(*request.create);
    // A slot that was released, or taken by another process, has a different firstTurn. The answer
    // is then dropped, as the variable it was meant for lay on the freed stack.
    if (slot.firstTurn == creator) *request.created = created;
    return created;
}

bool StartProcessSlot(SlotRequest& request) {
    request.globals.Clear(SwitchedKind::Cleared);
    request.globals.Clear(SwitchedKind::ErrorState);
    request.globals.ValueOf(CurrentProcessNumber) = request.number;
    if (CurrentSlot == nullptr) {
        const MainLoopScope ownState;
        return StartOnMainStack(request);
    }
    bool created = false;
    // Both pointers lead to variables that stay alive because this process is suspended until the
    // main loop has used them. The new process has had its first turn by the time this one goes
    // on.
    PendingRequest = {.create = &request, .created = &created};
    SwitchToScheduler();
    return created;
}

void ReleaseProcessSlot(ProcessSlot& slot) {
    KZ_ASSERT(&slot != CurrentSlot);
    if (ExclusiveProcess == slot.number) ExclusiveProcess = 0;
    // Closing its windows must not give the process another turn.
    slot.inUse = false;
    ReleaseSlotDesktop(slot);
    ReleaseProcessStack(slot.context.stack, slot.context.stackPointer);
    // Also sets firstTurn back to 0, by which RunProcess and RequestProcessKill recognize that the
    // process is gone, and destroys the body.
    Renew(slot);
}

void FreeOtherProcessSlot(int number) {
    ProcessSlot* const slot = FindSlot(number);
    // The running process is left out because its stack is the one in use; it goes through
    // KillCurrentProcess instead.
    if (slot != nullptr && slot != CurrentSlot) ReleaseProcessSlot(*slot);
}

void YieldToScheduler() {
    if (CurrentSlot != nullptr) {
        SwitchToScheduler();
    } else {
        RunMainLoopPass(EventFetch::Wait);
    }
}

void SwitchToSchedulerIfDue() {
    if (NoProcessSwitch) return;
    if (CurrentSlot == nullptr) {
        RunMainLoopPass(EventFetch::Poll);
    } else if (MillisecondCount() - CurrentSlot->sliceStart >= CurrentSlot->sliceMilliseconds) {
        SwitchToScheduler();
    }
}

void SwitchToSchedulerIfDueSoon() {
    // Shared by all processes: each call counts, whoever makes it, so the bound holds for each.
    static int callsLeft = kCallsPerSliceCheck;
    if (--callsLeft > 0) return;
    callsLeft = kCallsPerSliceCheck;
    SwitchToSchedulerIfDue();
}

void DelayCurrentProcess(int32_t ticks) {
    // The main loop has no slot to hold a delay, so it runs passes until the time is up. For 0
    // ticks it runs none, whereas a process still yields once.
    if (CurrentSlot == nullptr) return RunMainLoopUntil(ticks, [&] { return ticks == 0; });
    SetProcessDelay(CurrentSlot->number, ticks);
    SwitchToScheduler();
}

bool WaitForWord(int16_t& word, int32_t timeoutTicks) {
    if (CurrentSlot == nullptr) {
        RunMainLoopUntil(timeoutTicks, [&] { return word == 0; });
    } else if (word != 0) {
        SetProcessWaitWord(&word);
        DelayCurrentProcess(timeoutTicks);
        // The word may be a local variable of the caller, so the slot must not keep its address
        // after the wait, however the wait ended.
        SetProcessWaitWord(nullptr);
    }
    return word == 0;
}

void WaitUntil(const std::function<bool()>& condition) {
    // The condition is tested again after each wake-up. Where CanWait is false the function
    // returns with the condition possibly unmet.
    while (CanWait() && !condition()) {
        if (CurrentSlot == nullptr) {
            RunMainLoopPass(EventFetch::Wait);
        } else {
            const ScopedValue waiting(CurrentSlot->wait.condition, &condition);
            SwitchToScheduler();
        }
    }
}

void KillCurrentProcess() {
    if (CurrentSlot == nullptr) Fatal("the main loop cannot be killed");
    PendingRequest = {.end = true};
    // Switches directly rather than through SwitchToScheduler, since there is nothing to come back
    // to. RunProcess frees the stack once it is no longer in use; destructors of objects still on
    // it do not run.
    SwitchCpuContext(CurrentSlot->context, SchedulerContext);
    Fatal("a killed process was resumed");
}

void RequestProcessKill(int number, KillWait wait) {
    ProcessSlot* const slot = FindSlot(number);
    if (slot == nullptr) return;
    // One that is half-way through its own end is left to finish it.
    const ProcessRecord& record = *FindProcessRecord(number);
    if (!slot->ending && !(record.ended && record.inUse)) slot->killRequested = true;
    slot->ending = true;
    if (wait == KillWait::None) return;
    const uint64_t victim = slot->firstTurn;
    // Waiting for the number to become free could miss the end if a new process took the slot at
    // once. A changed firstTurn shows it in either case.
    WaitUntil([&] { return slot->firstTurn != victim; });
}

void RunOnMainStack(const std::function<void()>& routine) {
    if (CurrentSlot == nullptr) return routine();
    PendingRequest = {.mainStackCall = &routine};
    // The routine is reached by pointer, which holds because the caller stays suspended until it
    // has run. RunUntilYield resumes the process here, so a kill request is not looked at until
    // its next yield.
    SwitchCpuContext(CurrentSlot->context, SchedulerContext);
}

void ExitProgram(int status) {
    SaveFrameRect();
    // Neither this routine nor the process that asked for it is resumed after std::exit, so the
    // call below is reached only if the switch comes back.
    RunOnMainStack([status] {
        ShutdownShell();
        std::exit(status);
    });
    Fatal("the program did not exit");
}

}  // namespace kz
