/*
 * Saves the scheduler settings to a resource file and loads them back, to pin what is stored and
 * what is rounded on the way.
 */
#include "shell/processes/scheduler_settings.h"

#include "platform/scope_guard.h"
#include "shell/resources/res_file.h"
#include "support/resource_test.h"

namespace kz {
namespace {

using StoredSchedulerSettings = test::ResourceTest;

TEST_F(StoredSchedulerSettings, AreKeptInWholeTicksWithoutTheStep) {
    const ScopedValue kept(CurrentSchedulerSettings, CurrentSchedulerSettings);
    const ResFileRef file = ResFileCreate("a.KZB", 0, "KZ06"_code, "BAS5"_code);
    EXPECT_EQ(LoadSchedulerSettings(), kResFileResourceNotFound);
    // Times are stored in units of 256, rounded down: 1100 becomes 4 and returns as 1024, while
    // 512 becomes 2 and returns exactly.
    CurrentSchedulerSettings = {.maxTime = 1100, .minTime = 512, .stepTime = 9, .ticksBetween = 3};
    ASSERT_EQ(SaveSchedulerSettings(), kNoError);
    ASSERT_EQ(ResFileCloseFile(file), kNoError);

    // Zeroed so that nothing below is left over from before; the step of 9 is not stored and loads
    // as 64.
    CurrentSchedulerSettings = {};
    ResFileOpen("a.KZB", 0);
    EXPECT_EQ(Contents(ResFileGetResource("schd"_code, 1)),
              test::Hex("0300 0400 0200") + std::string(20, '\0'));
    ASSERT_EQ(LoadSchedulerSettings(), kNoError);
    EXPECT_EQ(CurrentSchedulerSettings.maxTime, 1024);
    EXPECT_EQ(CurrentSchedulerSettings.minTime, 512);
    EXPECT_EQ(CurrentSchedulerSettings.stepTime, 64);
    EXPECT_EQ(CurrentSchedulerSettings.ticksBetween, 3);
}

}  // namespace
}  // namespace kz
