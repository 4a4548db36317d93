// The cooperative scheduler as processes see it. There is one thread: a process runs until it
// yields, and every switch goes through the main loop.
//
// Functions that take a process number ignore one that is out of range, or answer 0 for it.
// Times are in ticks of 1/60 second.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/host/stack_space.h"
#include "shell/processes/process_number.h"

namespace kz {

// While set, SwitchToSchedulerIfDue never switches; YieldToScheduler still does. Each process has
// its own.
extern bool NoProcessSwitch;

// While not 0, only this process and the cache-flush process run, for at most 900 ticks.
extern ProcessNumber ExclusiveProcess;
// Keeps the cache-flush process out of an exclusion as well.
extern bool FlushProcessSuspended;

// While set, paused, delayed and excluded processes run too, so that they can end.
extern bool QuitInProgress;

// Yielding. In the main loop both run one pass of it; without a scheduler they do nothing.

// Gives the other processes a turn, and returns once the caller's delay and waits are over.
void YieldToScheduler();
// Yields when the time slice is used up. Cheap enough for inner loops.
void SwitchToSchedulerIfDue();
// For a caller that comes by many times a millisecond, such as the method runner after each
// command: reads the clock on every kCallsPerSliceCheck-th call only, so a process that has used
// up its slice yields within that many calls, unless held.
constexpr int kCallsPerSliceCheck = 32;
void SwitchToSchedulerIfDueSoon();

// Sleeps for that long, unless resumed earlier or the program quits. Yields.
void DelayCurrentProcess(int32_t ticks);

// Sleeps until the word is 0, the time-out has passed (0 for none), the process is asked to abort
// or the program quits, and answers whether the word is 0. Yields.
bool WaitForWord(int16_t& word, int32_t timeoutTicks = 0);

// Sleeps until the condition holds, whatever else happens. The main loop tests it in every round,
// so it must be cheap and must not depend on the running process. Yields.
void WaitUntil(const std::function<bool()>& condition);

// Has the scheduler free the running process's stack, which is not unwound. Follows EndProcess.
[[noreturn]] void KillCurrentProcess();

// Runs the routine on the thread's own stack with CurrentProcessNumber 0. No other process runs
// meanwhile.
void RunOnMainStack(const std::function<void()>& routine);

template <typename Routine, typename... Arguments>
auto CallOnMainStack(Routine&& routine, Arguments&&... arguments) {
    using Result = std::invoke_result_t<Routine&, Arguments&...>;
    if constexpr (std::is_void_v<Result>) {
        RunOnMainStack([&] { routine(arguments...); });
    } else {
        Result result{};
        RunOnMainStack([&] { result = routine(arguments...); });
        return result;
    }
}

// Shuts the shell down on the thread's own stack and exits with that status.
[[noreturn]] void ExitProgram(int status = 0);

// Waits. None of these yields: each takes effect when the process next does.

void PauseProcess(int number);
// Also cancels the delay, unless the number is given negated.
void ResumeProcess(int number);
// 0 cancels the delay.
void SetProcessDelay(int number, int32_t ticks);
// Above 0, the process runs in every other round only.
void SetProcessHalfRate(int number, int value);

// The running process waits until the word is 0 or its delay has run out. Null ends the wait.
void SetProcessWaitWord(int16_t* word);
// The running process waits until the counter is 0 or less. Null ends the wait.
void SetProcessWaitCounter(const int32_t* counter);
// Stores the value if the process waits on the expected word (on any word, for null).
bool SetProcessWaitWordValue(int number, int16_t value, const int16_t* expected);
void ClearProcessWaitWord(int number);

// Killing.

enum class KillWait { UntilEnded, None };

// At its next turn the process ends instead of going on. One that waits is ended when its wait is
// over.
void RequestProcessKill(int number, KillWait wait);
// Frees the stack of a process, other than the running one, that EndProcess has ended.
void FreeOtherProcessSlot(int number);

// Queries.

// Methods and plug-ins see these numbers.
enum class ProcessState : int16_t {
    NoSuchProcess = -100,
    Ended = -1,
    Ready = 0,
    Delayed = 1,
    WaitingForEvent = 2,
    WaitingOnCounter = 3,
    WaitingOnWord = 4,
    Paused = 5,
    Hidden = 6,
};

ProcessState GetProcessState(int number);

// Values of `recentTicks` on entry. Any other receives the ticks and starts the count again.
constexpr int32_t kSkipRecentTicks = -1;
constexpr int32_t kPeekRecentTicks = -2;

// The total running time; `recentTicks` receives the time since the last query.
int32_t GetProcessTime(int number, int32_t& recentTicks);
int32_t GetProcessDelayStart(int number);
int32_t GetProcessUniqueId(int number);
int GetProcessModalDepth(int number);
bool IsProcessHalfRate(int number);
bool IsProcessVisible(int number);

enum class UpdateLock { Lock, Unlock };

// While locked, no window update procedure runs on the process's behalf; 0 locks all. Nests.
void LockProcessUpdates(int number, UpdateLock change);

}  // namespace kz
