// The thermometer of long operations.
#include <filesystem>
#include <string>

#include "foundation/call_wrappers.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/paths.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/progress.h"
#include "shell/progress/progress_routine.h"
#include "shell/progress/progress_state.h"
#include "shell/progress/thermometer.h"
#include "support/engine_fixture.h"
#include "support/fake_clock.h"
#include "support/test_folders.h"

namespace kz::test {
namespace {

int CountWindows() {
    int count = 0;
    for (WindowPtr window = toolbox::GetWindowList(); window != nullptr; window = window->next)
        ++count;
    return count;
}

// Null while no thermometer is up. The cast holds only where the thermometer is the window kind,
// and the process must have its progress state already.
ThermometerWindow* OwnThermometer() {
    return static_cast<ThermometerWindow*>(CurrentProcess->progress->thermometer.get());
}

// Records the tick of each redraw instead of drawing, so the pace that Advance chooses can be
// checked without a window.
class CountingThermometer final : public ThermometerBase {
public:
    CountingThermometer() : ThermometerBase("", ProgressKind::InFront, 0) {}
    void Update() override { redraws.push_back(toolbox::TickCount()); }
    std::vector<uint32_t> redraws;
};

using Progress = EngineTest;

TEST_F(Progress, NestedOperationsShareOneWindow) {
    RunInProcess([] {
        const int before = CountWindows();
        BeginProgressDefault("Sorting");
        const WindowPtr window = OwnThermometer()->Window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(CountWindows(), before + 1);

        BeginProgress("Indexing", ProgressKind::InFront, 0);
        EXPECT_EQ(OwnThermometer()->Title(), PString255("Indexing"));
        BeginProgress("Writing", ProgressKind::InFront, 0);
        // Inner operations retitle the window of the outermost one instead of opening their own,
        // so the count stays one above before.
        EXPECT_EQ(OwnThermometer()->Window(), window);
        EXPECT_EQ(OwnThermometer()->Title(), PString255("Writing"));
        EXPECT_EQ(CountWindows(), before + 1);
        EXPECT_EQ(OpenProgressCount, 3);

        UpdateProgress(5, 10);
        EXPECT_EQ(OwnThermometer()->Current(), 5);
        EndProgress();
        EndProgress();
        // Two of the three ends leave the window up; it goes with the outermost operation.
        EXPECT_NE(OwnThermometer(), nullptr);
        EndProgress();
        EXPECT_EQ(OwnThermometer(), nullptr);
        EXPECT_EQ(CountWindows(), before);
        EXPECT_EQ(OpenProgressCount, 0);
        EXPECT_FALSE(CurrentProcess->progress->rect.IsEmpty()) << "the place is kept";
    });
}

TEST_F(Progress, ATemporaryTitleLastsUntilItIsRestored) {
    RunInProcess([] {
        // With no operation open there is no title to replace, and neither call may create a
        // thermometer.
        ProgressSetTemporaryTitle("Nobody sees this");
        ProgressRestoreTitle();
        EXPECT_EQ(OwnThermometer(), nullptr);

        BeginProgressDefault("Sorting");
        ProgressSetTemporaryTitle("Reading the index");
        // The second temporary title replaces the first but not the saved one: a single restore
        // goes back to Sorting, not to Reading the index.
        ProgressSetTemporaryTitle("Merging");
        EXPECT_EQ(OwnThermometer()->Title(), PString255("Merging"));
        ProgressRestoreTitle();
        EXPECT_EQ(OwnThermometer()->Title(), PString255("Sorting"));
        EndProgress();
    });
    ProgressSetTemporaryTitle("Outside every process");
}

TEST_F(Progress, ADelayedThermometerOfAShortOperationNeverAppears) {
    RunInProcess([] {
        // Made before BeginProgress, so that the start of the delay is read from the same clock
        // that the steps advance.
        FakeClock clock;
        const int before = CountWindows();
        BeginProgress("Quick", ProgressKind::InFront, kProgressDelayed | kProgressAtEveryStep);
        for (int step = 0; step < 50; ++step) {
            clock.Advance(std::chrono::milliseconds(10));
            UpdateProgress(step, 50);
            EXPECT_EQ(CountWindows(), before) << step;
        }
        // The loop has used 500 ms; this makes 1100, which is past the delay.
        clock.Advance(std::chrono::milliseconds(600));
        UpdateProgress(50, 50);
        EXPECT_EQ(CountWindows(), before + 1) << "a slow one does appear";
        EndProgress();
    });
}

TEST_F(Progress, RedrawsSettleAtOneEveryTenToSixteenTicks) {
    FakeClock clock;
    // A million steps in two seconds: 120 ticks.
    clock.AdvanceAtEachReading(std::chrono::microseconds(2));
    CountingThermometer thermometer;
    constexpr int kSteps = 1'000'000;
    for (int step = 0; step < kSteps; ++step) thermometer.Advance(step, kSteps);

    // 120 ticks at 16 apiece give 7 redraws. The upper bound of 24 is twice the 12 that gaps of 10
    // would give, which leaves room for closer ones before the step has adapted.
    ASSERT_GE(thermometer.redraws.size(), 7u);
    ASSERT_LE(thermometer.redraws.size(), 24u);
    // Once the step has adapted, in the last second, the redraws come at the chosen pace.
    const size_t last = thermometer.redraws.size() - 1;
    // Walks back from the newest redraw over the pairs that begin less than 60 ticks, one second,
    // before it.
    for (size_t i = last; thermometer.redraws[last] - thermometer.redraws[i - 1] < 60; --i) {
        const uint32_t gap = thermometer.redraws[i] - thermometer.redraws[i - 1];
        EXPECT_GE(gap, kShortestRedrawTicks) << i;
        EXPECT_LE(gap, kLongestRedrawTicks + 1) << i;
    }

    const size_t before = thermometer.redraws.size();
    // The total drops from 1,000,000 to 50, so a pace worked out for the old one no longer fits.
    thermometer.Advance(0, 50);
    EXPECT_EQ(thermometer.redraws.size(), before + 1) << "a new total redraws at once";
}

TEST_F(Progress, AnInstalledRoutineShowsTheValuesAndCanStopTheOperation) {
    // Static, so that the lambda below can reach it without a capture.
    static std::string messages;
    messages.clear();
    InstalledProgressHandler.routine = [](EventRecord* event, Ref32<WindowRecord>*, uint8_t* title,
                                          int32_t* current, int32_t*, uint32_t*, int32_t) {
        // title is a Pascal string: its first byte is the length, and the text begins at the
        // second.
        messages += std::to_string(static_cast<int>(event->what)) + ":" +
                    std::string(reinterpret_cast<char*>(title) + 1, title[0]) + ":" +
                    std::to_string(*current) + " ";
        // Setting the event to Null is how the routine asks to stop; UserInterrupt is true after
        // the update to 7.
        if (*current == 7) event->what = EventKind::Null;
    };
    RunInProcess([] {
        const int before = CountWindows();
        UserInterrupt = false;
        BeginProgress("Export", ProgressKind::InFront, kProgressAtEveryStep);
        UpdateProgress(3, 10);
        EXPECT_FALSE(UserInterrupt);
        UpdateProgress(7, 10);
        EXPECT_TRUE(UserInterrupt);
        EXPECT_EQ(CountWindows(), before) << "the routine shows it instead of the window";
        EndProgress();
    });
    // The handler is global and would otherwise serve later tests too.
    InstalledProgressHandler = {};
    // 16 opens, 18 updates and 17 closes. The close comes even after the stop and repeats the last
    // value, 7.
    EXPECT_EQ(messages, "16:Export:0 18:Export:3 18:Export:7 17:Export:7 ");
}

TEST_F(Progress, AProcessThatMayNotShowOneStillCountsItsOperations) {
    RunInProcess([] {
        CurrentProcess->progressAllowed = false;
        BeginProgressDefault("Hidden");
        EXPECT_EQ(OwnThermometer(), nullptr);
        UpdateProgress(1, 2);
        // The count and the nesting go up even without a window, so that the matching EndProgress
        // brings both back to 0.
        EXPECT_EQ(OpenProgressCount, 1);
        EndProgress();
        EXPECT_EQ(OpenProgressCount, 0);
        EXPECT_EQ(CurrentProcess->progress->nesting, 0);
    });
}

// A bare name would also be sought in the folder that the user has made current.
TEST(ProgressModule, OneOutsideTheProgramsFolderIsNotTaken) {
    const std::filesystem::path folder = ScratchFolder() / "documents";
    std::filesystem::create_directories(folder);
    // A real module under the expected name, so a search of the current folder would find it.
    std::filesystem::copy_file(ProgramFolder() / "progress_module.so", folder / kProgressModuleName,
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(SetDefaultFolder(folder.string()), kNoError);
    EXPECT_EQ(FindProgressHandler().routine, nullptr);
}

}  // namespace
}  // namespace kz::test
