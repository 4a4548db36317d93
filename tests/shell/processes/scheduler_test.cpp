/*
 * Drives the scheduler from the main loop under a fake clock and checks who runs, for how long,
 * and what is left when a process ends. A started process gets its first turn at once, up to its
 * first yield or wait; later turns come from main loop passes. Tracer processes append letters to
 * a trace in the fixture, so the order of turns can be compared as a string. Tests that write
 * process numbers outright count on a process table that starts empty.
 */
#include "shell/processes/scheduler.h"

#include <map>
#include <memory>
#include <string>

#include "foundation/last_error.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/traps.h"
#include "shell/preferences.h"
#include "shell/processes/main_loop.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/process_end.h"
#include "shell/processes/process_record.h"
#include "shell/processes/process_table.h"
#include "shell/processes/scheduler_timing.h"
#include "shell/resources/semaphores.h"
#include "shell/shell_services.h"
#include "support/engine_fixture.h"
#include "support/fake_clock.h"
#include "support/test_folders.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace kz {
namespace {

using namespace std::chrono_literals;

int32_t InheritedValue = 0;
// The second argument sets what a new process starts with: Inherited copies the creator's value,
// while Cleared starts from null.
KZ_SWITCHED_GLOBAL(InheritedValue, Inherited);
const char* ClearedValue = nullptr;
KZ_SWITCHED_GLOBAL(ClearedValue, Cleared);

class Scheduler : public test::EngineTest {
protected:
    // A process that adds the letter to `trace` at each turn after its first.
    ProcessNumber StartTracer(char letter) {
        // The letter is copied because the process outlives this call. The loop has no end, so a
        // tracer lives until something kills it.
        return StartProcess([this, letter] {
            for (;;) {
                YieldToScheduler();
                trace += letter;
            }
        });
    }

    std::string TraceOfPasses(int count) {
        trace.clear();
        while (count-- > 0) RunMainLoopPass();
        return trace;
    }

    // The ticks that each of so many passes sleeps.
    static std::vector<int32_t> SleepsOfPasses(int count) {
        std::vector<int32_t> sleeps;
        while (count-- > 0) {
            const uint32_t start = toolbox::TickCount();
            RunMainLoopPass();
            sleeps.push_back(TicksSince(start));
        }
        return sleeps;
    }

    test::FakeClock clock;
    std::string trace;
};

TEST_F(Scheduler, PausesHalfRatesAndExclusionsDecideWhoRuns) {
    const ProcessNumber a = StartTracer('a');
    const ProcessNumber b = StartTracer('b');
    FlushProcessNumber = StartTracer('f');
    EXPECT_EQ(TraceOfPasses(2), "abfabf");

    SetProcessHalfRate(a, 1);
    PauseProcess(b);
    EXPECT_EQ(GetProcessState(b), ProcessState::Paused);
    // Pass by pass this is f, af, f, af: half rate leaves a out of every second pass, and b stays
    // paused.
    EXPECT_EQ(TraceOfPasses(4), "faffaf");
    // While quitting, the pause and the half rate are both ignored, so all three run in each pass.
    QuitInProgress = true;
    EXPECT_EQ(TraceOfPasses(2), "abfabf");
    QuitInProgress = false;
    SetProcessHalfRate(a, 0);
    ResumeProcess(b);

    // Exclusion shuts out a but not the flush process, which has a suspension of its own.
    ExclusiveProcess = b;
    EXPECT_EQ(TraceOfPasses(1), "bf");
    FlushProcessSuspended = true;
    // Exclusion and suspension still hold at 15 s and have lapsed 20 ms later, though the test has
    // reset neither.
    clock.Advance(15s);
    EXPECT_EQ(TraceOfPasses(1), "b");
    clock.Advance(20ms);
    EXPECT_EQ(TraceOfPasses(1), "abf");
    ForceEndProcess(b);
    EXPECT_EQ(ExclusiveProcess, 0);
}

TEST_F(Scheduler, SwitchesWhenTheSliceIsUsedUpUnlessHeld) {
    StartTracer('x');
    RunInProcess([&] {
        const auto switchesAfter = [&](std::chrono::milliseconds time) {
            trace.clear();
            clock.Advance(time);
            SwitchToSchedulerIfDue();
            return !trace.empty();
        };
        // The two advances add up: 15 ms leaves the slice unfinished, and 1 ms more makes the 16
        // ms at which the switch comes.
        EXPECT_FALSE(switchesAfter(15ms));
        EXPECT_TRUE(switchesAfter(1ms));
        NoProcessSwitch = true;
        EXPECT_FALSE(switchesAfter(1s));
        // The hold stops switches made for time, not an explicit yield, so x gets one turn here.
        YieldToScheduler();
        EXPECT_EQ(trace, "x");

        // The second argument works both ways: kPeekRecentTicks going in asks for the recent ticks
        // without a reset, and they come back in the same variable. The clock has moved 1.016 s in
        // all, reported as 60 ticks.
        int32_t recent = kPeekRecentTicks;
        EXPECT_EQ(GetProcessTime(CurrentProcessNumber, recent), 60);
        EXPECT_EQ(recent, 60);
        // recent now holds 60 instead of the peek value, so this call resets the count and the
        // next one finds 0.
        GetProcessTime(CurrentProcessNumber, recent);
        GetProcessTime(CurrentProcessNumber, recent);
        EXPECT_EQ(recent, 0);
    });
}

TEST_F(Scheduler, FrequentCallersSwitchWithinABoundedNumberOfCallsUnlessHeld) {
    StartTracer('x');
    RunInProcess([&] {
        // 0 when the process keeps the processor throughout.
        const auto callsUntilSwitch = [&](std::chrono::milliseconds time) {
            trace.clear();
            clock.Advance(time);
            for (int calls = 1; calls <= 4 * kCallsPerSliceCheck; ++calls) {
                SwitchToSchedulerIfDueSoon();
                if (!trace.empty()) return calls;
            }
            return 0;
        };
        EXPECT_EQ(callsUntilSwitch(15ms), 0);
        const int calls = callsUntilSwitch(1ms);
        // The clock is not looked at on each call, and the test does not know where in that cycle
        // the count stands, hence a range.
        EXPECT_GE(calls, 1);
        EXPECT_LE(calls, kCallsPerSliceCheck);
        EXPECT_EQ(callsUntilSwitch(5ms), 0) << "a new slice begins with the next turn";
        NoProcessSwitch = true;
        EXPECT_EQ(callsUntilSwitch(1s), 0);
    });
}

TEST_F(Scheduler, EachProcessHasItsOwnGlobals) {
    InheritedValue = 7;
    ClearedValue = "main";
    LastError = kIoError;
    const ProcessNumber process = StartProcess([] {
        EXPECT_EQ(InheritedValue, 7);
        EXPECT_EQ(ClearedValue, nullptr);
        EXPECT_EQ(LastError, kNoError);
        InheritedValue = 8;
        LastError = kDiskFull;
        // The nested process starts with a copy of 8 and sets its own copy to 9. The creator's
        // stays 8, which is why it ends below as 80 and not 90.
        RunInProcess([] { EXPECT_EQ(std::exchange(InheritedValue, 9), 8); });
        YieldToScheduler();
        EXPECT_EQ(InheritedValue, 80);
        EXPECT_EQ(LastError, kNoError);
    });
    // The process is suspended, so its copy is reached through its number; a plain LastError here
    // would read the main loop's kIoError.
    EXPECT_EQ(*SwitchedValueOf(process, LastError), kDiskFull);
    ClearProcessErrorState(process);
    {
        // Swaps the process's globals in for the length of this block, so the multiplication turns
        // its 8 into 80; leaving the block brings back the main loop's 7.
        const ProcessSwitcher borrowed(process);
        EXPECT_EQ(CurrentProcess->number, process);
        InheritedValue *= 10;
    }
    RunUntilEnded(process);
    EXPECT_EQ(InheritedValue, 7);
    EXPECT_STREQ(ClearedValue, "main");
    EXPECT_EQ(LastError, kIoError);
    EXPECT_EQ(CurrentProcessNumber, kMainLoop);
}

// The shell's replacements of Toolbox routines yield, so a second process can enter a routine while
// the first is still inside it. Each must come back to its own state.
int RoutineDepth = 0;
// Both depths are plain globals shared by the processes; switched per process, they could not show
// two callers inside at once.
int DeepestRoutineDepth = 0;

bool StillDownAfterAYield() {
    const ProcessNumber caller = CurrentProcessNumber;
    // Counted before the yield, so that the other process finds this one still inside and brings
    // the depth to 2.
    DeepestRoutineDepth = std::max(DeepestRoutineDepth, ++RoutineDepth);
    YieldToScheduler();
    --RoutineDepth;
    // True when the caller came back as itself.
    return CurrentProcessNumber == caller;
}

TEST_F(Scheduler, AReplacedRoutineThatYieldsIsEnteredByAnotherMeanwhile) {
    const ScopedTrapPatch patch(StillDownTrap, StillDownAfterAYield);
    std::map<ProcessNumber, int> answers;
    const auto body = [&answers] {
        // The right side of += is evaluated first, so an answer is booked under whoever is current
        // after the routine returns; three true answers make 3.
        for (int call = 0; call < 3; ++call) answers[CurrentProcessNumber] += toolbox::StillDown();
    };
    const ProcessNumber first = StartProcess(body);
    const ProcessNumber second = StartProcess(body);
    RunUntilEnded(first);
    RunUntilEnded(second);
    EXPECT_EQ(DeepestRoutineDepth, 2);
    EXPECT_EQ(RoutineDepth, 0);
    EXPECT_EQ(answers, (std::map<ProcessNumber, int>{{first, 3}, {second, 3}}));
}

TEST_F(Scheduler, AWaitOnAWordEndsOnReleaseTimeOutOrAbort) {
    int16_t word = 1;
    std::vector<bool> results;
    const auto waiter = [&](int32_t timeout) {
        // timeout is copied because the enclosing lambda returns while the process still waits;
        // word and results belong to the test body.
        return StartProcess([&, timeout] { results.push_back(WaitForWord(word, timeout)); });
    };
    const ProcessNumber patient = waiter(0);
    const ProcessNumber aborted = waiter(0);
    const uint32_t start = toolbox::TickCount();
    RunUntilEnded(waiter(20));
    // A wait ends once more than its timeout has passed, so 20 takes 21 ticks. A timeout of 0 sets
    // no limit, as the two earlier waiters show.
    EXPECT_EQ(TicksSince(start), 21);

    FindProcessRecord(aborted)->abortRequested = true;
    RunMainLoopPass();
    EXPECT_EQ(GetProcessState(aborted), ProcessState::Ended);
    EXPECT_EQ(GetProcessState(patient), ProcessState::WaitingOnWord);

    const int16_t other = 0;
    // The address must be that of the word the process waits on: other is refused, word is
    // accepted and lets the process go on in the next pass.
    EXPECT_FALSE(SetProcessWaitWordValue(patient, 0, &other));
    EXPECT_TRUE(SetProcessWaitWordValue(patient, 0, &word));
    EXPECT_EQ(SleepsOfPasses(1), std::vector{0});
    // In order of ending: timed out, aborted, released.
    EXPECT_EQ(results, (std::vector{false, false, true}));
}

TEST_F(Scheduler, SleepsAsLongAsTheProcessesAllow) {
    EXPECT_EQ(SleepsOfPasses(2), (std::vector{8, 8}));
    StartProcess([] { DelayCurrentProcess(10); });
    // A delay of 10 ends after 11 ticks: a full sleep of 8, then the 3 that remain.
    EXPECT_EQ(SleepsOfPasses(2), (std::vector{8, 3}));

    int32_t status = 1;
    const ProcessNumber reader = StartProcess([&] {
        SetProcessWaitCounter(&status);
        YieldToScheduler();
    });
    // The counter gives no time to wake at, so the passes keep looking at it, and their sleep
    // grows from 0 to 1 to 2 ticks after four fruitless passes each.
    EXPECT_EQ(SleepsOfPasses(9), (std::vector{0, 0, 0, 0, 1, 1, 1, 1, 2}));
    status = 0;
    EXPECT_EQ(SleepsOfPasses(1), std::vector{0});
    EXPECT_EQ(GetProcessState(reader), ProcessState::Ended);
}

TEST_F(Scheduler, CallsOnTheMainStackWithEveryArgument) {
    const void* const mainStack = GetCurrentStackLimit();
    StartTracer('x');
    RunInProcess([&] {
        EXPECT_NE(GetCurrentStackLimit(), mainStack);
        const auto routine = [&](int a, int b, int c) {
            EXPECT_EQ(GetCurrentStackLimit(), mainStack);
            EXPECT_EQ(CurrentProcessNumber, kMainLoop);
            // x is ready, yet this yield gives it no turn: during the call the main loop counts as
            // the current process, and trace stays empty.
            YieldToScheduler();
            return a * 100 + b * 10 + c;
        };
        // The 0 in the middle would expose a dropped or shifted argument: 5 * 100 + 0 * 10 + 7 =
        // 507.
        EXPECT_EQ(CallOnMainStack(routine, 5, 0, 7), 507);
        EXPECT_EQ(trace, "");
    });
}

TEST_F(Scheduler, BetweenTurnsTheProgramsResourceFileIsCurrent) {
    ASSERT_EQ(SetDefaultFolder(test::ScratchFolder()), kNoError);
    for (const char* name : {"Program.RSR", "Own.RSR"}) toolbox::CreateResourceFile(name);
    const ResourceFileRef programs = toolbox::OpenResourceFile("Program.RSR");
    ASSERT_NE(programs, kNoResourceFile);
    const ScopedValue program(ApplicationResourceFile, programs);

    ResourceFileRef own = kNoResourceFile;
    ResourceFileRef started = kNoResourceFile;
    ResourceFileRef inherited = kNoResourceFile;
    const ProcessNumber process = StartProcess([&] {
        own = toolbox::OpenResourceFile("Own.RSR");
        YieldToScheduler();
        EXPECT_EQ(toolbox::CurrentResourceFile(), own)
            << "a process gets its own back at its next turn";
        // fresh starts with the program's file although its creator has another one current, while
        // heir asks for the creator's.
        const ProcessNumber fresh =
            NewProcess([&] { started = toolbox::CurrentResourceFile(); }, -1, kStackSize, "fresh");
        const ProcessNumber heir = NewProcess([&] { inherited = toolbox::CurrentResourceFile(); },
                                              -1, kStackSize, "heir", StartResourceFile::Creators);
        RunUntilEnded(fresh);
        RunUntilEnded(heir);
    });
    EXPECT_NE(own, kNoResourceFile);
    EXPECT_EQ(toolbox::CurrentResourceFile(), programs) << "the main loop";
    RunUntilEnded(process);
    EXPECT_EQ(started, programs);
    EXPECT_EQ(inherited, own);
    toolbox::CloseResourceFile(own);
    toolbox::CloseResourceFile(programs);
}

TEST_F(Scheduler, MeasuresItsTimeByCategory) {
    CollectTimings = true;
    RunInProcess([&] {
        clock.Advance(2s);
        // Time spent on the main stack counts as housekeeping even when a process made the call,
        // so the 2 s and the 1 s are kept apart.
        CallOnMainStack([&] { clock.Advance(1s); });
    });
    EXPECT_EQ(SchedulerTimings[size_t(TimingCategory::RunningProcess)].time, 2s);
    EXPECT_EQ(SchedulerTimings[size_t(TimingCategory::Housekeeping)].time, 1s);
}

// --- Creation

TEST_F(Scheduler, ReusesTheHighestFreeNumber) {
    for (const char letter : {'a', 'b', 'c', 'd'}) StartTracer(letter);
    const int32_t oldId = GetProcessUniqueId(3);
    ForceEndProcess(2);
    ForceEndProcess(3);
    // Ending 3 a second time must change nothing, so the live count stays at 2.
    EndProcess(3);
    EXPECT_EQ(LiveProcessCount, 2);
    EXPECT_EQ(GetProcessState(3), ProcessState::Ended);
    EXPECT_EQ(GetProcessState(5), ProcessState::NoSuchProcess);

    // 2 and 3 are both free, and the higher is taken; the unique id is what tells the new process
    // from the old one.
    EXPECT_EQ(StartProcess([] { DelayCurrentProcess(99); }, std::string(40, 'n')), 3);
    EXPECT_NE(GetProcessUniqueId(3), oldId);
    // The search ignores case, and 30 letters are enough to find a name given with 40.
    EXPECT_EQ(FindProcessByName(std::string(30, 'N')), 3);
    EXPECT_EQ(FindProcessByName("te@"), 4);
    // ProcessCount includes the ended process 2, whose number stays in the table; three are alive.
    EXPECT_EQ(ProcessCount, 4);
}

TEST_F(Scheduler, TheCreatorLearnsHowStartUpWent) {
    RunInProcess([&] {
        const auto slowStart = [&] {
            DelayCurrentProcess(30);
            trace = "started";
            // Clearing the flag tells a waiting creator that start-up succeeded, while the process
            // itself goes on.
            CurrentProcess->startupPending = false;
            DelayCurrentProcess(999);
        };
        // With -1 the creator does not wait, so trace is still empty when NewProcess returns; with
        // 1 it waits for the start-up.
        EXPECT_NE(NewProcess(slowStart, -1, 1000, "at once"), 0);
        EXPECT_EQ(trace, "");
        EXPECT_NE(NewProcess(slowStart, 1, 1000, "awaited"), 0);
        EXPECT_EQ(trace, "started");

        // Another process is created after the failure and before the creator's next turn. It
        // outlives this block, so it shares the flag rather than refer to a local.
        const auto failed = std::make_shared<bool>(false);
        const auto failingStart = [this, failed] {
            YieldToScheduler();
            StartProcess([this, failed] {
                while (!*failed) YieldToScheduler();
                // A process created at this moment may take the number that the failed one has
                // given up; the creator must be told 0 all the same.
                StartTracer('x');
            });
            CurrentProcess->startupFailed = *failed = true;
        };
        EXPECT_EQ(NewProcess(failingStart, 1, 1000, "failing"), 0);
    });
}

TEST_F(Scheduler, ACreationWithoutRoomForItsStackLeavesNothingBehind) {
    RunInProcess([] {
        // The table keeps the numbers of processes that have ended, so the number that the
        // creation takes is whichever is free before it.
        const ProcessNumber free = FindFreeProcessNumber();
        const ProcessRecord* const creator = CurrentProcess;
        EXPECT_EQ(NewProcess([] { FAIL(); }, 1, INT32_MIN, "huge"), 0);
        EXPECT_EQ(LastError, kMemoryFull);
        EXPECT_EQ(LiveProcessCount, 1);
        EXPECT_EQ(CurrentProcess, creator);
        EXPECT_FALSE(CurrentProcess->creatingProcess);
        // Getting the number that was free before shows that the failed attempt did not keep it.
        EXPECT_EQ(StartProcess([] {}), free);
    });
}

int RecurseWhileStackLasts(int32_t reserve) {
    // Being volatile and read after the recursive call, the array keeps each frame on the stack;
    // frame[0] is 1, so the sum counts the frames.
    volatile char frame[512] = {1};
    return FreeStackSpace() < reserve ? 0 : RecurseWhileStackLasts(reserve) + frame[0];
}

TEST_F(Scheduler, StacksAreMeasuredInTheUnitAskedForAndGuarded) {
    RunInProcess(
        [] {
            EXPECT_GT(FreeStackSpace(), 79000);
            EXPECT_LT(FreeStackSpace(), 100000);
            // Over 1000 frames of 512 bytes take more than 512,000 bytes, while FreeStackSpace
            // reports less than 100,000: its unit is larger than a byte.
            EXPECT_GT(RecurseWhileStackLasts(1000), 1000);
        },
        40000);
    EXPECT_DEATH(RunInProcess([] {
                     // Writes one byte below the stack's limit, where an overflow would land; it
                     // has to stop the program instead of changing other memory.
                     static_cast<volatile char*>(const_cast<void*>(GetCurrentStackLimit()))[-1] = 1;
                 }),
                 "");
}

// --- Ending

TEST_F(Scheduler, AKilledProcessEndsInsteadOfGoingOn) {
    const ProcessNumber ready = StartTracer('r');
    int16_t word = 1;
    const ProcessNumber waiting = StartProcess([&] {
        ASSERT_FALSE(SetSemaphore("held"));
        WaitForWord(word);
        trace += 'w';
    });
    RequestProcessKill(waiting, KillWait::None);
    // ready ends within this call, while the other process, killed without waiting for it, still
    // sits on its word and holds the semaphore.
    RequestProcessKill(ready, KillWait::UntilEnded);
    EXPECT_EQ(GetProcessState(ready), ProcessState::Ended);
    EXPECT_EQ(TestSemaphore("held"), waiting);
    // Releasing the word gives the killed process a turn, in which it ends and frees its semaphore
    // instead of adding w.
    word = 0;
    RunMainLoopPass();
    EXPECT_EQ(TestSemaphore("held"), 0);
    EXPECT_EQ(LiveProcessCount, 0);

    // Ended by another, which forgets to free its slot.
    const ProcessNumber ended = StartTracer('e');
    EndProcess(ended);
    RunMainLoopPass();
    EXPECT_EQ(GetProcessState(ended), ProcessState::Ended);
    EXPECT_EQ(trace, "");
}

TEST_F(Scheduler, AProcessMayEndItsCreator) {
    RunInProcess([] {
        const ProcessNumber creator = CurrentProcessNumber;
        // The new process gets its first turn before StartProcess returns, so the creator is gone
        // before it can reach FAIL.
        StartProcess([creator] { ForceEndProcess(creator); });
        FAIL();
    });
    EXPECT_EQ(LiveProcessCount, 0);
}

TEST_F(Scheduler, AThousandProcessesYieldSleepWaitAndAreKilled) {
    constexpr int kCount = 1000;
    int inside = 0;
    int finished = 0;
    const auto worker = [&](int index) {
        const std::vector<int> onHeap(10, index);
        YieldToScheduler();
        DelayCurrentProcess(1 + index % 7);
        // 50 semaphores for 1000 processes make 20 contenders each. As 50 is even, contenders
        // share their parity, so those with an odd index compete among themselves.
        const std::string semaphore = "s" + std::to_string(index % 50);
        ASSERT_FALSE(SetSemaphore(semaphore, 100000));
        if (index % 50 == 1) {
            EXPECT_EQ(inside++, 0);
        }
        YieldToScheduler();
        if (index % 50 == 1) --inside;
        ClearSemaphore(semaphore);
        EXPECT_EQ(onHeap.back(), index);
        finished += index % 2;
        // The even ones linger for 5000 ticks so that they are still there to be killed; the odd
        // ones finish and are counted.
        DelayCurrentProcess(index % 2 == 0 ? 5000 : 1);
    };
    for (int index = 0; index < kCount; ++index) StartProcess([&, index] { worker(index); });
    ASSERT_EQ(LiveProcessCount, kCount);

    // The even ones are killed, some at each stage of their work.
    for (int index = 0; index < kCount; index += 2) {
        if (index % 40 == 0) RunMainLoopPass();
        if (index % 4 == 0) {
            // Process numbers run from 1, hence index + 1. Multiples of 4 are ended on the spot,
            // the other even ones are asked to end.
            ForceEndProcess(static_cast<ProcessNumber>(index + 1));
        } else {
            RequestProcessKill(index + 1, KillWait::None);
        }
    }
    // Odd numbers belong to the even indexes, the ones just killed.
    for (int number = 1; number <= kCount; number += 2) ResumeProcess(number);
    RunUntil([] { return LiveProcessCount == 0; });
    EXPECT_EQ(finished, kCount / 2);
    for (int semaphore = 0; semaphore < 50; ++semaphore) {
        EXPECT_EQ(TestSemaphore("s" + std::to_string(semaphore)), 0);
    }
}

#ifdef __SANITIZE_ADDRESS__
TEST_F(Scheduler, OnlyWhatAKilledProcessStillHeldIsExcusedFromTheLeakCheck) {
    ForceEndProcess(StartProcess([] {
        // 100 letters do not fit inside the string object itself, so it owns heap memory when the
        // process is ended in mid-body.
        const std::string held(100, 'x');
        YieldToScheduler();
    }));
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);

    const auto leakInProcess = [] {
        RunInProcess([] {
            // These strings are dropped by a process that ends normally, so the check has to
            // report them, unlike the one above.
            for (int i = 0; i < 10; ++i) static_cast<void>(new std::string(100, 'x'));
        });
        _Exit(__lsan_do_recoverable_leak_check());
    };
    EXPECT_EXIT(leakInProcess(), testing::ExitedWithCode(1), "leak");
}
#endif

}  // namespace
}  // namespace kz
