/*
 * Drives processes from the test's own code. Waiting is a loop that checks a condition and yields
 * to the scheduler between checks, and waiting for a process to end is built on that loop.
 */
#include "support/engine_fixture.h"

#include "platform/toolbox/date_time.h"
#include "shell/processes/main_loop.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/process_end.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/resources/semaphores.h"

namespace kz::test {

EngineTest::EngineTest() {
    InitSemaphores();
    StartScheduler();
}

EngineTest::~EngineTest() {
    EndAllProcesses();
    ShutDownScheduler();
}

void EngineTest::RunInProcess(std::function<void()> body, int32_t stackSize) {
    RunUntilEnded(StartProcess(std::move(body), "test", stackSize));
}

ProcessNumber EngineTest::StartProcess(std::function<void()> body, PStringView name,
                                       int32_t stackSize) {
    constexpr int kOneSliceWithoutWaiting = -1;
    const ProcessNumber number =
        NewProcess(std::move(body), kOneSliceWithoutWaiting, stackSize, name);
    EXPECT_NE(number, 0) << "the process did not start";
    return number;
}

// The condition is checked before the time, so one that holds late still passes. FAIL leaves this
// function but not its caller, which goes on.
void EngineTest::RunUntil(const std::function<bool()>& condition) {
    constexpr int32_t kPatienceTicks = 60 * kTicksPerSecond;
    const uint32_t start = toolbox::TickCount();
    while (!condition()) {
        if (TicksSince(start) > kPatienceTicks) FAIL() << "gave up waiting for the processes";
        YieldToScheduler();
    }
}

// Compares unique ids, so a number that has passed to another process counts as ended. An id of 0
// at the start ends the wait at once.
void EngineTest::RunUntilEnded(ProcessNumber process) {
    const int32_t id = GetProcessUniqueId(process);
    RunUntil([&] { return id == 0 || GetProcessUniqueId(process) != id; });
}

void EngineTest::EndAllProcesses() {
    for (ProcessNumber number = ProcessCount; number > 0; --number) ForceEndProcess(number);
}

}  // namespace kz::test
