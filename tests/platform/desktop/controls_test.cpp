/*
 * Tests buttons, check boxes and scroll bars by playing a scripted user against a real window. A
 * test first queues presses, moves and releases, then calls TrackNextClick, which takes the next
 * mouse-down, finds the control under it and tracks it while the rest of that gesture plays.
 * Checks queued with Then run in the middle of tracking, where the pressed look can be seen. The
 * action callback records its calls in two file-level variables, which the fixture resets before
 * each test. Points and rectangles are written vertical first.
 */
#include "platform/toolbox/controls.h"

#include <chrono>

#include "platform/desktop/theme.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/memory.h"
#include "support/desktop_fixture.h"
#include "support/fake_clock.h"

namespace kz::test {
namespace {

using namespace std::chrono_literals;

int actions = 0;
ControlPart lastActionPart = kNoControlPart;

// Being a plain function, it has no test object to write to, which is why its results go to
// file-level variables.
void CountAction(ControlHandle, ControlPart part) {
    ++actions;
    lastActionPart = part;
}

class Controls : public DesktopTest {
protected:
    // Members are initialised before this body, so the window and its three controls already exist
    // when the event loop runs.
    Controls() {
        actions = 0;
        lastActionPart = kNoControlPart;
        RunEventLoop();
    }

    ControlHandle Make(const Rect& bounds, PStringView title, int16_t definition, int value = 0,
                       int maximum = 1) {
        return TbNewControl(window, bounds, title, true, static_cast<int16_t>(value), 0,
                            static_cast<int16_t>(maximum), definition, 0);
    }

    // A point in the window's coordinates, as the user sees it.
    Point Global(Point local) const {
        // The conversion takes no window and works on the current port, so the window has to be
        // the port for the length of the call.
        const ScopedPort port(window);
        return TbLocalToGlobal(local);
    }

    // What a program does with the next click in its window.
    ControlPart TrackNextClick(ControlAction action = CountAction) const {
        // kNoControlPart comes back in two cases: no control lies under the click, or tracking
        // ended without a part, as when the button is let go elsewhere.
        const EventRecord click = NextEvent(kMouseDownMask);
        const ScopedPort port(window);
        const Point local = TbGlobalToLocal(click.where);
        const ControlHit hit = TbFindControl(local, window);
        return hit.control != nullptr ? TbTrackControl(hit.control, local, action) : kNoControlPart;
    }

    // Has to stay above the controls: members are initialised in order of declaration, and Make
    // uses the window.
    WindowPtr window = OpenWindow({100, 100, 400, 500}, "Controls");
    // 200 long: arrows of 16 leave a track of 168, and a thumb of 18 travels 150.
    ControlHandle bar = Make({10, 300, 210, 316}, "", kScrollBar, 0, 100);
    ControlHandle ok = Make({250, 20, 274, 100}, "&OK", kPushButton);
    ControlHandle check = Make({250, 120, 270, 240}, "Check", kCheckBox);
};

TEST_F(Controls, AButtonCountsOnlyWhenReleasedOverIt) {
    const Point middle = Global({262, 60});
    // The whole script is queued before any tracking starts. It holds three gestures, and the
    // three TrackNextClick calls below take one each. The two Then checks belong to the first: the
    // button is lit under the mouse and goes dark when the mouse moves to row 200, above its top
    // at 250.
    user::Press(middle);
    user::Then([&] { EXPECT_EQ((*ok)->hilite, kButtonPart); });
    user::MoveTo(Global({200, 60}));
    user::Then([&] { EXPECT_EQ((*ok)->hilite, kNoControlPart); });
    user::Release(Global({200, 60}));
    user::Click(middle);
    user::Click(Global({260, 130}));

    EXPECT_EQ(TrackNextClick(), kNoControlPart);
    EXPECT_EQ(TrackNextClick(), kButtonPart);
    EXPECT_EQ(TrackNextClick(), kCheckBoxPart);
    EXPECT_EQ(lastActionPart, kCheckBoxPart);
    EXPECT_EQ((*ok)->hilite, kNoControlPart);
    // Tracking reports the part and runs the action, but leaves the value at 0.
    EXPECT_EQ(TbGetCtlValue(check), 0) << "the caller sets a check box";
}

TEST_F(Controls, ScrollBarPartsAndTheThumb) {
    const struct {
        Point local;
        ControlPart part;
    } cases[] = {
        {{12, 308}, kUpArrowPart},   {{205, 308}, kDownArrowPart}, {{30, 308}, kThumbPart},
        {{100, 308}, kPageDownPart}, {{100, 290}, kNoControlPart},
    };
    // With the value at 0 the bar divides by rows: up arrow 10 to 26, thumb 26 to 44, track below
    // it, down arrow from 194. The last case is in a row of the track but left of the bar, whose
    // left edge is 300.
    for (const auto& [local, part] : cases) {
        EXPECT_EQ(TbFindControl(local, window).part, part) << local.v << "," << local.h;
    }

    // Half the travel is half the range; past the end is the maximum.
    user::Drag({Global({30, 308}), Global({60, 310}), Global({105, 309})});
    // The mouse goes from row 30 to row 105, which is 75 of the 150 pixels of travel and so 50 of
    // the range of 100. The step to column 310 on the way changes nothing.
    EXPECT_EQ(TrackNextClick(), kThumbPart);
    EXPECT_EQ(TbGetCtlValue(bar), 50);
    // The thumb has moved 75 pixels and now covers rows 101 to 119, so row 30 lies in the track
    // above it.
    EXPECT_EQ(TbFindControl({30, 308}, window).part, kPageUpPart);
    EXPECT_EQ(actions, 0) << "the thumb runs no action";

    // Row 105 is inside the moved thumb. Row 400 is far beyond the end of the bar, and the value
    // stops at the maximum.
    user::Drag({Global({105, 308}), Global({400, 308})});
    EXPECT_EQ(TrackNextClick(), kThumbPart);
    EXPECT_EQ(TbGetCtlValue(bar), 100);

    // Let go far to the side, and the thumb goes back.
    user::Drag({Global({200, 308}), Global({150, 308}), Global({150, 100})});
    EXPECT_EQ(TrackNextClick(), kNoControlPart);
    EXPECT_EQ(TbGetCtlValue(bar), 100);
}

TEST_F(Controls, AHeldArrowActsAtOnceAndRepeatsAfterAPause) {
    // Takes the place of real time, so the second that passes in the script costs the test no
    // waiting.
    FakeClock clock;
    const Point arrow = Global({205, 308});
    user::Click(arrow);
    user::Press(arrow);
    user::Then([&] { clock.Advance(1s); });
    user::MoveTo(arrow);
    user::MoveTo(arrow);
    user::Release(arrow);

    EXPECT_EQ(TrackNextClick(), kDownArrowPart);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(TrackNextClick(), kDownArrowPart);
    // The first click gave one action. The held press adds two: one at once, and one more after
    // the clock has moved on by a second.
    EXPECT_EQ(actions, 3);
    EXPECT_EQ(lastActionPart, kDownArrowPart);
}

TEST_F(Controls, HiddenInactiveAndIdleControlsAreNotFound) {
    const Point inButton{262, 60};
    EXPECT_EQ(TbFindControl(inButton, window).control, ok);
    TbHiliteControl(ok, kInactiveControl);
    EXPECT_EQ(TbFindControl(inButton, window).control, nullptr);
    // Makes the button active again; otherwise the next check would pass because of the inactive
    // state and prove nothing about hiding.
    TbHiliteControl(ok, kNoControlPart);
    TbHideControl(ok);
    EXPECT_EQ(TbFindControl(inButton, window).control, nullptr);
    EXPECT_EQ(TbTestControl(ok, inButton), kNoControlPart);

    // The minimum is 0 as well, so the range is empty and even the arrows are no longer found.
    TbSetCtlMax(bar, 0);
    EXPECT_EQ(TbFindControl({12, 308}, window).control, nullptr) << "nothing to scroll";
}

TEST_F(Controls, ValuesStayWithinTheLimits) {
    TbSetCtlValue(bar, 500);
    EXPECT_EQ(TbGetCtlValue(bar), 100);
    TbSetCtlMax(bar, 40);
    EXPECT_EQ(TbGetCtlValue(bar), 40);
    // The minimum of 60 is now above the maximum of 40, and the value follows the minimum. The
    // range call below brings the maximum up to 80, after which -5 is still raised to 60.
    TbSetCtlMin(bar, 60);
    EXPECT_EQ(TbGetCtlValue(bar), 60);
    TbSetCtlRange(bar, 80, 20);
    EXPECT_EQ(std::tie((*bar)->maximum, (*bar)->pageSize), std::make_tuple(80, 20));
    TbSetCtlValue(bar, -5);
    EXPECT_EQ(TbGetCtlValue(bar), 60);
    EXPECT_EQ(TbGetCtlValue(nullptr), 0);
}

TEST_F(Controls, AControlKeepsItsPlaceWhenTheOriginMoves) {
    const Rect stored = (*ok)->bounds;
    {
        const ScopedPort port(window);
        TbSetOrigin(50, 20);
    }
    EXPECT_EQ((*ok)->bounds, stored);
    // The origin is given horizontal first, so 50 and 20 add 20 to the row and 50 to the column of
    // the same spot. The stored bounds do not take part in the shift.
    EXPECT_EQ(TbFindControl({262 + 20, 60 + 50}, window).control, ok);
    TbMoveControl(ok, 150, 300);
    // Moving uses the shifted coordinates and storing does not: column 150 less 50 is 100, row 300
    // less 20 is 280. The size stays 24 by 80.
    EXPECT_EQ((*ok)->bounds, (Rect{280, 100, 304, 180}));
}

TEST_F(Controls, HidingErasesAndAClearedVisibleByteDrawsNothing) {
    (*ok)->isDefault = true;
    TbDraw1Control(ok);
    // Three pixels inside the left edge, where the frame of a default button shows the accent
    // colour.
    const Point edge = Global({262, 23});
    EXPECT_EQ(ScreenColor(edge), theme::kAccent);
    TbHideControl(ok);
    EXPECT_EQ(ScreenColor(edge), kWhitePixel);

    (*check)->visible = 0;
    // The byte was cleared directly, without TbHideControl. Setting a value and moving are both
    // occasions to redraw, so one point is tested inside the old place and one inside the new.
    TbSetCtlValue(check, 1);
    TbMoveControl(check, 20, 20);
    EXPECT_EQ(ScreenColor(Global({260, 126})), kWhitePixel);
    EXPECT_EQ(ScreenColor(Global({30, 26})), kWhitePixel);
}

TEST_F(Controls, ControlsGoWithTheirWindowEvenOffItsList) {
    // Counted before the window opens, so the same number afterwards shows that the window and
    // both controls gave back their handles.
    const size_t handles = LiveHandleCount();
    const WindowPtr other = OpenWindow({500, 100, 600, 300});
    const ControlHandle loose =
        TbNewControl(other, {10, 10, 30, 90}, "Loose", true, 0, 0, 1, kPushButton, 0);
    TbNewControl(other, {40, 10, 60, 90}, "Listed", true, 0, 0, 1, kRadioButton, 0);
    // Takes the head off the list, which leaves one of the two controls unreachable from the
    // window. Disposing of the window must still free it.
    other->controlList = (*other->controlList)->next;
    TbDisposeWindow(other);
    EXPECT_FALSE(TbIsControl(loose));
    EXPECT_EQ(LiveHandleCount(), handles);
    EXPECT_EQ(TbNewControl(other, {}, "", true, 0, 0, 1, kPushButton, 0), nullptr);
}

TEST_F(Controls, APostedClickIsFoundAndCountsWithoutTheButton) {
    TbPostControlClick(check);
    // No button press was scripted, yet tracking ends with the part and runs the action once.
    EXPECT_EQ(TrackNextClick(), kCheckBoxPart);
    EXPECT_EQ(actions, 1);
    TbPostControlClick(ok, {2, 2});
    EXPECT_EQ(TrackNextClick(), kButtonPart);
}

TEST_F(Controls, TheKindsLookFinished) {
    Make({20, 20, 44, 120}, "Cancel", kPushButton);
    const ControlHandle defaultButton = Make({20, 130, 44, 230}, "&Save", kPushButton);
    (*defaultButton)->isDefault = true;
    TbDraw1Control(defaultButton);
    Make({60, 20, 80, 200}, "Unchecked", kCheckBox);
    Make({84, 20, 104, 200}, "Checked", kCheckBox, 1);
    // The mixed state is the value 2, so the maximum has to be 2 instead of the usual 1.
    Make({108, 20, 128, 200}, "Mixed", kCheckBox, 2, 2);
    Make({60, 210, 80, 290}, "One", kRadioButton, 1);
    Make({84, 210, 104, 290}, "Two", kRadioButton);
    const ControlHandle off = Make({108, 210, 128, 290}, "Off", kRadioButton);
    TbHiliteControl(off, kInactiveControl);
    Make({140, 20, 164, 200}, "Orders", kChoiceButton);
    const ControlHandle wide = Make({180, 20, 196, 280}, "", kScrollBar, 30, 100);
    TbSetCtlRange(wide, 100, 50);
    TbHiliteControl(bar, kDownArrowPart);
    SaveScreenshot("controls");
    EXPECT_NE(ScreenColor(Global({188, 100})), ScreenColor(Global({188, 270})))
        << "the thumb stands out from the track";
}

}  // namespace
}  // namespace kz::test
