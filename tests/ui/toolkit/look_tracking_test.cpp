// Pressing parts with scripted mouse input, in every look.
#include <gtest/gtest.h>

#include "look_test_support.h"
#include "platform/toolbox/drawing/guards.h"
#include "support/desktop_fixture.h"
#include "support/program_resources.h"

namespace kz::test {
namespace {

// Opens one window in which tests press parts by script. A test first lines up the mouse input in
// screen coordinates; TrackNextClick then takes the press and hands control to the look, which
// follows the mouse and answers the message. The window member is initialised before the
// constructor's body runs, so the event loop runs with the window already open.
class LookTracking : public DesktopTest {
protected:
    LookTracking() {
        UseProgramResources();
        RunEventLoop();
    }

    Point Global(Point local) const {
        // LocalToGlobal works from the current port, so the window has to be the port during the
        // conversion.
        const ScopedPort port(window);
        return toolbox::LocalToGlobal(local);
    }

    // What a form does with the next click: the look follows the mouse from there.
    LookMessage TrackNextClick(int look, const LookCall& call) const {
        // Takes the mouse-down out of the events, so the press has to be scripted before this
        // call.
        static_cast<void>(NextEvent(kMouseDownMask));
        const ScopedPort port(window);
        return DrawPart(look, call, LookMessageCode::Track);
    }

    WindowPtr window = OpenWindow({100, 100, 300, 400}, "Parts");
};

TEST_F(LookTracking, AThreeStateCheckBoxCyclesAndIgnoresAReleaseOutside) {
    const Rect box{20, 20, 40, 140};
    const uint8_t flags = look_flag::kEnabled | look_flag::kMixedState;
    // Releases inside the box step the value from 0 to 1, 1 to 2 and 2 to 0, with result 1. The
    // last release is in row 90, below the box's bottom at 40, so the value 2 stays and the result
    // is 0.
    const struct {
        int16_t value;
        Point release;
        int16_t expected;
        int32_t result;
    } cases[] = {
        {0, {30, 60}, 1, 1},
        {1, {30, 60}, 2, 1},
        {2, {30, 60}, 0, 1},
        {2, {90, 60}, 2, 0},
    };
    for (int look = 1; look <= 4; ++look) {
        for (const auto& [value, release, expected, result] : cases) {
            user::Press(Global({30, 25}));
            user::MoveTo(Global({32, 80}));
            user::Release(Global(release));
            const LookMessage answer = TrackNextClick(look, {.part = LookPart::CheckBox,
                                                             .rect = box,
                                                             .value = value,
                                                             .flags = flags,
                                                             .title = "Three"});
            EXPECT_EQ(answer.value, expected) << "look " << look << " from " << value;
            EXPECT_EQ(answer.result, result) << "look " << look << " from " << value;
        }
    }
}

TEST_F(LookTracking, ARadioPairAnswersWhichButtonWasClicked) {
    const Rect pair{20, 20, 40, 240};
    for (int look = 1; look <= 4; ++look) {
        // The pair spans columns 20 to 240, so 30 lies in its left half and 150 in its right half.
        // The left button answers 1 and the right one 0.
        for (const auto& [h, expected] : {std::pair{30, 1}, {150, 0}}) {
            user::Click(Global({30, static_cast<int16_t>(h)}));
            // The call starts from the opposite value, so each click has something to change.
            const LookMessage answer =
                TrackNextClick(look, {.part = LookPart::RadioPair,
                                      .rect = pair,
                                      .value = static_cast<int16_t>(expected == 1 ? 0 : 1),
                                      .title = "Left;Right"});
            EXPECT_EQ(answer.result, 1) << look;
            EXPECT_EQ(answer.value, expected) << "look " << look << " at " << h;
            // The look works on the message through a pointer, and whatever it does for a single
            // button, the answer still has to describe the whole pair.
            EXPECT_EQ(answer.part, static_cast<int16_t>(LookPart::RadioPair));
            EXPECT_EQ(answer.rect, pair);
        }
    }
}

TEST_F(LookTracking, AFlatButtonReleasedOutsideIsLeftAsItWas) {
    const Rect button{20, 20, 44, 120};
    {
        // The button has to be on the screen before the first capture, or the final comparison
        // would find the button itself as a change.
        const ScopedPort port(window);
        DrawPart(1, {.part = LookPart::PushButton, .rect = button, .title = "Go"});
    }
    const Image before = CaptureScreen();
    user::Press(Global({30, 60}));
    // Runs between the press and the release, while the look is tracking inside the TrackNextClick
    // call below.
    user::Then([&] { EXPECT_FALSE(ChangedSince(before).IsEmpty()) << "shown pressed"; });
    user::Release(Global({100, 60}));
    const LookMessage answer =
        TrackNextClick(1, {.part = LookPart::PushButton, .rect = button, .title = "Go"});
    EXPECT_EQ(answer.result, 0);
    EXPECT_EQ(answer.value, 0);
    EXPECT_TRUE(ChangedSince(before).IsEmpty());

    user::Click(Global({30, 60}));
    const LookMessage clicked =
        TrackNextClick(1, {.part = LookPart::PushButton, .rect = button, .title = "Go"});
    EXPECT_EQ(clicked.result, 1);
    EXPECT_EQ(clicked.value, 1);
}

TEST_F(LookTracking, AGridAnswersAChangedCellOnly) {
    const Rect grid{20, 20, 60, 110};  // three columns of 30, two rows of 20
    // Cells count from 1 along the rows. For 50, 80 the row is (50 - 20) / 20 = 1 and the column
    // (80 - 20) / 30 = 2, both from 0, so the cell is 1 * 3 + 2 + 1 = 6. The result is 1 only when
    // the cell differs from the old value.
    const struct {
        Point press;
        Point release;
        int16_t value;
        int16_t expected;
        int32_t result;
    } cases[] = {
        {{50, 80}, {50, 80}, 3, 6, 1},   // the third cell of the second row
        {{30, 80}, {30, 80}, 3, 3, 0},   // the cell that was selected
        {{30, 30}, {150, 30}, 3, 3, 0},  // released outside: the old cell comes back
        {{30, 30}, {50, 50}, 1, 5, 1},   // dragged to another cell
    };
    for (const int look : {1, 4}) {
        for (const auto& [press, release, value, expected, result] : cases) {
            user::Press(Global(press));
            user::MoveTo(Global(release));
            user::Release(Global(release));
            const LookMessage answer = TrackNextClick(
                look, {.part = LookPart::CellGrid, .rect = grid, .value = value, .title = "3;2"});
            EXPECT_EQ(answer.value, expected) << "look " << look;
            EXPECT_EQ(answer.result, result) << "look " << look;
        }
    }
}

TEST_F(LookTracking, BevelButtonsToggleLatchAndEndOutsideTheirArea) {
    const Rect bevel{20, 20, 50, 60};
    // LookCall has no flags2, so the message is built here. As with TrackNextClick, the mouse
    // input has to be scripted before the call.
    const auto track = [&](int16_t value, uint8_t flags, uint8_t flags2) {
        const ScopedPort port(window);
        LookMessage message;
        message.message = static_cast<int16_t>(LookMessageCode::Track);
        message.part = static_cast<int16_t>(LookPart::BevelButton);
        message.rect = bevel;
        message.value = value;
        message.flags = flags;
        message.flags2 = flags2;
        static_cast<void>(NextEvent(kMouseDownMask));
        GetLookDrawer(3)(&message);
        return message;
    };
    user::Click(Global({30, 30}));
    // With both flags set the value 1 stays 1, yet the click counts and the result is 1.
    LookMessage latched =
        track(1, look_flag::kEnabled, look_flag2::kToggles | look_flag2::kLatches);
    EXPECT_EQ(latched.result, 1);
    EXPECT_EQ(latched.value, 1);

    user::Click(Global({30, 30}));
    const LookMessage plain = track(0, look_flag::kEnabled, 0);
    EXPECT_EQ(plain.result, 1);
    EXPECT_EQ(plain.value, 1);

    user::Press(Global({30, 30}));
    user::MoveTo(Global({30, 120}));
    user::Release(Global({30, 120}));
    // The release in column 120 is past the button's right side at 60, so the old value 1 is kept.
    const LookMessage left = track(1, look_flag::kEnabled, 0);
    EXPECT_EQ(left.result, 0);
    EXPECT_EQ(left.value, 1);

    // Leaving the area grown by 5 ends the press at once; outside a dialog it does not count.
    user::Press(Global({30, 30}));
    user::MoveTo(Global({30, 90}));
    user::MoveTo(Global({30, 40}));
    user::Release(Global({30, 40}));
    // Grown by 5, the area reaches to column 65, so the move to column 90 ends the press.
    const LookMessage ended = track(0, look_flag::kEnabled | look_flag::kEndsOutsideArea, 0);
    EXPECT_EQ(ended.result, 0) << "the return inside came after the end";
    EXPECT_EQ(ended.value, 0);
}

}  // namespace
}  // namespace kz::test
