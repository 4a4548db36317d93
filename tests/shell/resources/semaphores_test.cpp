/*
 * Runs small processes that compete for named semaphores and checks who gets one, for how long and
 * in what order. A process holds the semaphore until a flag is set while others try or wait for
 * it. Setting one returns false on success and true if it stayed busy.
 */
#include "shell/resources/semaphores.h"

#include "platform/scope_guard.h"
#include "platform/toolbox/date_time.h"
#include "shell/processes/scheduler.h"
#include "support/engine_fixture.h"

namespace kz::test {
namespace {

constexpr int32_t kLongWait = 1000;

class Semaphores : public EngineTest {
protected:
    // Holds "door" until `released_` is set, and ends without clearing it.
    ProcessNumber StartHolder() {
        return StartProcess([this] {
            EXPECT_FALSE(SetSemaphore("door"));
            while (!released_) DelayCurrentProcess(1);
        });
    }

    // Shared with the holder's process, which looks at it again after every delay.
    bool released_ = false;
};

TEST_F(Semaphores, OnlyTheOwnerMaySetItAgainOrClearIt) {
    // Only the first 31 characters of a name count, so the two longer names below mean the same
    // semaphore, and its owner may set it twice.
    const std::string name(31, 'n');
    RunInProcess([&] {
        const ProcessNumber owner = CurrentProcessNumber;
        EXPECT_FALSE(SetSemaphore(name + "1"));
        EXPECT_FALSE(SetSemaphore(name + "2"));
        RunUntilEnded(StartProcess([&] {
            // Has no effect from another process, as the failed attempt after it shows.
            ClearSemaphore(name);
            EXPECT_TRUE(SetSemaphore(name));
        }));
        EXPECT_EQ(TestSemaphore(name), owner);
        ClearSemaphore(name);
        EXPECT_EQ(TestSemaphore(name), 0);
    });
}

TEST_F(Semaphores, AWaitEndsWhenItsTimeIsUp) {
    const ProcessNumber holder = StartHolder();
    RunInProcess([&] {
        const uint32_t start = toolbox::TickCount();
        EXPECT_TRUE(SetSemaphore("door", 6));
        EXPECT_GE(TicksSince(start), 6);
    });
    released_ = true;
    RunUntilEnded(holder);
    // The holder never cleared it; its end did.
    EXPECT_EQ(TestSemaphore("door"), 0);
}

TEST_F(Semaphores, WaitersGetItOneAtATimeInTheOrderTheyCame) {
    StartHolder();
    std::string log;
    const auto waiter = [&](char name) {
        return StartProcess([&log, name] {
            EXPECT_FALSE(SetSemaphore("door", kLongWait));
            EXPECT_EQ(TestSemaphore("door"), CurrentProcessNumber);
            log += name;
            // Gives the others a chance to run while this one holds the semaphore. If two could
            // hold it at once, the letters in the log would mix.
            YieldToScheduler();
            log += name;
            // The second waiter just ends, and that must hand the semaphore on as well.
            if (name != 'b') ClearSemaphore("door");
        });
    };
    waiter('a');
    waiter('b');
    const ProcessNumber last = waiter('c');

    released_ = true;
    RunUntilEnded(last);
    EXPECT_EQ(log, "aabbcc");
    EXPECT_EQ(TestSemaphore("door"), 0);
}

TEST_F(Semaphores, ASharedOneIsBusyForItsOwnerAndOutlivesIt) {
    const ScopedValue shared(SemaphoresAreShared, true);
    RunInProcess([] {
        EXPECT_FALSE(SetSemaphore("door"));
        // When shared, it is busy even for the process that set it, so the wait runs out.
        EXPECT_TRUE(SetSemaphore("door", kLongWait));
    });
    EXPECT_NE(TestSemaphore("door"), 0);
    // This call comes from outside the process that set it, and still clears it.
    ClearSemaphore("door");
    EXPECT_EQ(TestSemaphore("door"), 0);
}

}  // namespace
}  // namespace kz::test
