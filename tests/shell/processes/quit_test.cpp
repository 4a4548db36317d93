/*
 * Checks how quitting ends processes, by request or by force. The obedient sleeper leaves its loop
 * on the abort flag and counts itself; the obstinate worker ignores the flag and moves the fake
 * clock forward. The count therefore tells who ended by themselves, and the time a quit takes
 * comes out as an exact number.
 */
#include "shell/processes/quit.h"

#include "platform/scope_guard.h"
#include "platform/toolbox/date_time.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/shell_services.h"
#include "support/engine_fixture.h"
#include "support/fake_clock.h"

namespace kz {
namespace {

class Quit : public test::EngineTest {
protected:
    ProcessNumber StartObedientSleeper() {
        return StartProcess([this] {
            while (!CurrentProcess->abortRequested) DelayCurrentProcess(100000);
            ++endedByThemselves;
        });
    }

    ProcessNumber StartObstinateWorker() {
        return StartProcess([this] {
            for (;;) {
                // 50 ms are 3 ticks, so time passes in steps of 3 as long as this process gets its
                // turns.
                clock.Advance(std::chrono::milliseconds(50));
                YieldToScheduler();
            }
        });
    }

    static int32_t TicksToQuit(QuitManner manner) {
        const uint32_t start = toolbox::TickCount();
        QuitApplication(manner);
        EXPECT_EQ(LiveProcessCount, 0);
        return TicksSince(start);
    }

    test::FakeClock clock;
    int endedByThemselves = 0;
};

TEST_F(Quit, WakesPausedAndSleepingProcessesAndEndsTheUserProcessAtOnce) {
    const ScopedValue started(DatabaseStarted, true);
    StartObstinateWorker();
    PauseProcess(StartObedientSleeper());
    StartObedientSleeper();
    // The worker was started first and is ended without the wait, so no tick passes.
    EXPECT_EQ(TicksToQuit(QuitManner::AskFirst), 0);
    EXPECT_EQ(endedByThemselves, 2);
}

TEST_F(Quit, EndsAProcessThatIgnoresItsAbortFlagAfter600Ticks) {
    StartObedientSleeper();
    const ProcessNumber obstinate = StartObstinateWorker();
    // The clock moves by 3 ticks at a time, and 603 is the first step beyond 600.
    EXPECT_EQ(TicksToQuit(QuitManner::AskFirst), 603);
    EXPECT_EQ(GetProcessState(obstinate), ProcessState::Ended);
    EXPECT_EQ(endedByThemselves, 1);
}

TEST_F(Quit, ByForceAsksNobody) {
    StartObedientSleeper();
    EXPECT_EQ(TicksToQuit(QuitManner::Force), 0);
    EXPECT_EQ(endedByThemselves, 0);
}

TEST_F(Quit, ASecondQuitOnlyEndsItsCaller) {
    StartProcess([] {
        DelayCurrentProcess(100000);
        // The quit below wakes this process, whose own call must not return.
        QuitApplication();
        FAIL();
    });
    bool returned = false;
    RunInProcess([&] {
        QuitApplication();
        // The caller of the first quit does get control back, although it is already marked as
        // ended.
        returned = CurrentProcess->ended && LiveProcessCount == 0 && !QuitSequenceRunning;
    });
    EXPECT_TRUE(returned);
}

TEST_F(Quit, AProcessCanExitTheProgram) {
    StartObedientSleeper();
    // The exit happens in a child process, so the test program itself goes on.
    EXPECT_EXIT(RunInProcess([] { ExitProgram(); }), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kz
