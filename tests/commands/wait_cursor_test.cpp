// The wait cursor that the dispatcher turns while a process's commands run for long without it
// waiting for an event, watched on a desktop in memory as the cursors are set.
#include <chrono>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "forms/runtime/form_application.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/memory.h"
#include "shell/processes/events/process_events.h"
#include "shell/processes/process_record.h"
#include "shell/startup/main_routine.h"
#include "support/fake_clock.h"

namespace kz::test {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kApplication = R"(tables:
  - name: Notes
    fields:
      - {name: Text, type: alpha}
)";

// Hundreds of commands, and then two.
constexpr std::string_view kLongMethod = R"(For ($i; 1; 200)
    $x := GetAbsoluteValue(-$i)
EndFor
)";
constexpr std::string_view kShortMethod =
    "$x := GetAbsoluteValue(-1)\n$y := GetAbsoluteValue(-2)\n";

// The frames of the program's wait cursor, in the order it turns through them.
constexpr int kFirstFrame = 6100;
constexpr int kFrameCount = 4;

struct CursorChange {
    uint32_t tick;
    int frame;  // -1 for a cursor that is not one of the wait cursor's frames
};

std::vector<CursorChange> Changes;
Trap<decltype(toolbox::SetCursor)>::Routine SetCursorBefore = nullptr;

int FrameOf(const Cursor& cursor) {
    for (int frame = 0; frame < kFrameCount; ++frame) {
        if (cursor == *toolbox::GetCursor(kFirstFrame + frame)) return frame;
    }
    return -1;
}

void RecordCursor(const Cursor& cursor) {
    const Cursor before = CurrentCursor();
    SetCursorBefore(cursor);
    if (!(CurrentCursor() == before))
        Changes.push_back({toolbox::TickCount(), FrameOf(CurrentCursor())});
}

class WaitCursor : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", std::string(kApplication)},
                          {"methods/Long.txt", std::string(kLongMethod)},
                          {"methods/Short.txt", std::string(kShortMethod)},
                          {"methods/KeepingLong.txt", "KeepCursor\nLong\n"}});
        ASSERT_EQ(CompileAndOpen(), "");
        AttachDesktop();
        SetCursorBefore = SetCursorTrap.Installed();
        SetCursorTrap.Install(RecordCursor);
        savedSettings_ = CustSettings;
        CustSettings = toolbox::NewHandleClear(kCustSettingsSize);
        // Every reading of the clock takes a little time, as work does.
        clock_.AdvanceAtEachReading(10ms);
    }

    void TearDown() override {
        SetCursorTrap.Install(SetCursorBefore);
        toolbox::DisposeHandle(std::exchange(CustSettings, savedSettings_));
    }

    static void SetWaitCursorSetting(int16_t value) {
        std::memcpy(HandleBytes(CustSettings).data() + kWaitCursorOffset, &value, sizeof value);
    }

    enum class Between { Nothing, AnEventWait };

    // Runs the methods one after the other, a second apart, in a process of its own with its window
    // in front, and answers the cursor changes that the last one made, with their ticks counted
    // from its start.
    std::vector<CursorChange> ChangesOfLast(std::vector<const char*> methods,
                                            Between between = Between::Nothing,
                                            bool webProcess = false) {
        std::vector<CursorChange> changes;
        RunUntilEnded(StartWindowedProcess([&] {
            CurrentProcess->isWebProcess = webProcess;
            for (size_t n = 0; n < methods.size(); ++n) {
                const bool last = n + 1 == methods.size();
                if (n > 0) clock_.Advance(1s);
                if (last && between == Between::AnEventWait) {
                    EventRecord event;
                    GetEventFilteredSleep(kEveryEvent, event, 1, FloatingFilterUse::Skip);
                }
                toolbox::SetCursor(ArrowCursor());
                Changes.clear();
                const uint32_t start = toolbox::TickCount();
                EXPECT_TRUE(RunProjectMethodByName(PString31(methods[n]))) << methods[n];
                for (CursorChange& change : Changes) change.tick -= start;
                if (last) changes = Changes;
            }
        }));
        return changes;
    }

    // Runs the method, then waits for an event, and answers the frame that is shown then.
    int FrameAfterTheWait(const char* method) {
        int frame = -1;
        RunUntilEnded(StartWindowedProcess([&] {
            EXPECT_TRUE(RunProjectMethodByName(PString31(method))) << method;
            EXPECT_NE(FrameOf(CurrentCursor()), -1) << "the wait cursor turned";
            EventRecord event;
            GetEventFilteredSleep(kEveryEvent, event, 1, FloatingFilterUse::Skip);
            frame = FrameOf(CurrentCursor());
        }));
        return frame;
    }

private:
    FakeClock clock_;
    Handle savedSettings_ = nullptr;
};

TEST_F(WaitCursor, TurnsOnlyAfterAWhileOfWorkAndThroughEveryFrame) {
    SetWaitCursorSetting(1);
    const std::vector<CursorChange> changes = ChangesOfLast({"Long"});
    ASSERT_GE(changes.size(), size_t{kFrameCount + 1});
    EXPECT_GT(changes.front().tick, 90u) << "not before 90 ticks of work";
    for (size_t n = 0; n < changes.size(); ++n) {
        EXPECT_EQ(changes[n].frame, static_cast<int>(n % kFrameCount)) << n;
    }
}

TEST_F(WaitCursor, StaysStillWhenItIsNotWanted) {
    SetWaitCursorSetting(1);
    EXPECT_TRUE(ChangesOfLast({"Short"}).empty()) << "a short method";
    EXPECT_TRUE(ChangesOfLast({"Long"}, Between::Nothing, true).empty()) << "a web process";
    SetWaitCursorSetting(0);
    EXPECT_TRUE(ChangesOfLast({"Long"}).empty()) << "the setting is 0";
}

// The time counts from the process's last wait for an event, not from the method's start.
TEST_F(WaitCursor, AnEventWaitStartsTheCountAgain) {
    SetWaitCursorSetting(1);
    EXPECT_FALSE(ChangesOfLast({"Long", "Short"}).empty()) << "still busy from the first";
    EXPECT_TRUE(ChangesOfLast({"Long", "Short"}, Between::AnEventWait).empty());
}

// Waiting ends the spell of work; a method that keeps its own cursor keeps whatever it shows.
TEST_F(WaitCursor, GivesWayToTheArrowAtTheWaitUnlessTheCursorIsKept) {
    SetWaitCursorSetting(1);
    EXPECT_EQ(FrameAfterTheWait("Long"), -1);
    EXPECT_EQ(CurrentCursor(), ArrowCursor());
    EXPECT_NE(FrameAfterTheWait("KeepingLong"), -1);
}

}  // namespace
}  // namespace kz::test
