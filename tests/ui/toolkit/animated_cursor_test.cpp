/*
 * Checks cursor animation by giving hand-made resource bytes to FromResource and spinning the
 * result at chosen ticks. Spin takes the time as an argument, so no clock has to run, and frame
 * and cursor are compared after each step. Bytes without a whole frame must give no animation.
 */
#include "ui/toolkit/services/animated_cursor.h"

#include <gtest/gtest.h>

#include "platform/toolbox/cursors.h"

namespace kz {
namespace {

using Front = CursorAnimation::FrontWindow;

// Two frames, the I-beam and the cross, then a third entry cut short.
constexpr uint8_t kTwoFramesAndAHalf[] = {0, 3, 0, 0, 0, 0, 0, kIBeamCursor, 0, 0, 0, kCrossCursor,
                                          0, 0};

TEST(AnimatedCursor, StepsOnceInFifteenTicksAndOnlyOverTheProcesssWindow) {
    std::optional<CursorAnimation> animation = CursorAnimation::FromResource(kTwoFramesAndAHalf);
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->FrameCount(), 2u) << "an entry cut short is no frame";

    // The rows share one animation, so their order matters. The spin at 130 restarts the wait
    // without moving the frame, which is why 140 is too soon and 145, fifteen ticks after 130,
    // steps again.
    const struct {
        uint32_t tick;
        Front front;
        size_t frame;
        const Cursor* shown;
    } steps[] = {
        {100, Front::RunningProcess, 1, toolbox::GetCursor(kCrossCursor)},
        {110, Front::RunningProcess, 1, toolbox::GetCursor(kCrossCursor)},  // too soon
        {115, Front::RunningProcess, 0, toolbox::GetCursor(kIBeamCursor)},  // round to the first
        {130, Front::Other, 0, toolbox::GetCursor(kIBeamCursor)},           // counted, not shown
        {140, Front::RunningProcess, 0,
         toolbox::GetCursor(kIBeamCursor)},  // 10 ticks since the last
        {145, Front::RunningProcess, 1, toolbox::GetCursor(kCrossCursor)},
    };
    for (const auto& [tick, front, frame, shown] : steps) {
        animation->Spin(tick, front);
        EXPECT_EQ(animation->CurrentFrame(), frame) << tick;
        EXPECT_EQ(CurrentCursor(), *shown) << tick;
    }

    // A cursor unlike either frame, so a Show that changes it is noticed.
    toolbox::SetCursor(ArrowCursor());
    animation->Show(Front::Other);
    EXPECT_EQ(CurrentCursor(), ArrowCursor()) << "another process's window keeps its cursor";
    animation->Show(Front::RunningProcess);
    EXPECT_EQ(CurrentCursor(), *toolbox::GetCursor(kCrossCursor));
}

TEST(AnimatedCursor, AResourceWithoutAWholeFrameGivesNoAnimation) {
    constexpr uint8_t kNoFrames[] = {0, 0, 0, 0};
    // The count says one frame, but just two bytes follow the four at the front.
    constexpr uint8_t kCutShort[] = {0, 1, 0, 0, 0, 0};
    EXPECT_FALSE(CursorAnimation::FromResource(kNoFrames));
    EXPECT_FALSE(CursorAnimation::FromResource(kCutShort));
    EXPECT_FALSE(CursorAnimation::FromResource({}));
}

}  // namespace
}  // namespace kz
