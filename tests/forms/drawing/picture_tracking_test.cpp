// Picture buttons, picture menus and cell grids followed through scripted mouse input.
#include <gtest/gtest.h>

#include "forms/drawing/object_values.h"
#include "forms/drawing/picture_cells.h"
#include "forms/drawing/picture_objects.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/memory.h"
#include "support/desktop_fixture.h"
#include "support/fake_clock.h"
#include "support/program_resources.h"
#include "ui/toolkit/services/language_values.h"

namespace kz {
namespace {

using test::user::Press;
using test::user::Release;
using test::user::Then;

// A picture of 4 cells in a row, each a colour of its own.
Handle MakeStrip(int cells) {
    // Drawing between OpenPicture and ClosePicture is recorded into the picture. Red and blue
    // alternate, so two neighbouring cells always differ.
    const Handle picture = toolbox::OpenPicture({0, 0, 16, static_cast<int16_t>(16 * cells)});
    for (int cell = 0; cell < cells; ++cell) {
        toolbox::SetClassicForegroundColor(cell % 2 == 0 ? ClassicColor::Red : ClassicColor::Blue);
        toolbox::PaintRect(
            {0, static_cast<int16_t>(16 * cell), 16, static_cast<int16_t>(16 * cell + 16)});
    }
    toolbox::ClosePicture();
    return picture;
}

// Sets up a window and one picture button whose frame number lives in the process variable vFrame.
// Tests script the mouse and move a fake clock, call the tracking or stepping function directly,
// and read the result back from that variable.
class PictureTracking : public test::DesktopTest {
protected:
    PictureTracking() {
        test::UseProgramResources();
        RunEventLoop();
        picture_ = MakeStrip(4);
        // The variable gets a copy, so the fixture keeps its own handle and disposes of it in the
        // destructor.
        SetProcessVariableValue(PString31("vStrip"),
                                OwnedValue::OfPicture(toolbox::CopyHandle(picture_)));
        object_ = NewActiveObject();
        Object().rect = kButton;
        Object().variableName.Assign("vFrame");
    }
    ~PictureTracking() override {
        DisposeFormObjectList(object_);
        toolbox::DisposeHandle(picture_);
    }

    ActiveObject& Object() { return ObjectAs<ActiveObject>(object_); }
    Point Global(Point local) const {
        // The conversion depends on the current port, so the window's port is selected for the
        // length of the call.
        const ScopedPort port(window_);
        return toolbox::LocalToGlobal(local);
    }
    static void SetFrame(int32_t value) {
        SetProcessVariableValue(PString31("vFrame"), OwnedValue::OfLongint(value));
    }
    static int32_t Frame() { return GetValueNumber(GetProcessVariableValue(PString31("vFrame"))); }

    // Holds the mouse in the button for `steps` steps of 8 ticks, then lets go.
    bool HoldFor(int steps, EventModifiers modifiers = 0) {
        // Press, clock steps and release are queued first. NextEvent then takes the press, and the
        // tracking call consumes the rest as it follows the mouse. Without the queued release it
        // would have no end to wait for.
        Press(Global({30, 30}), modifiers);
        for (int i = 0; i < steps; ++i)
            Then([this] { clock_.Advance(std::chrono::milliseconds(150)); });
        Release(Global({30, 30}), modifiers);
        const EventRecord click = NextEvent(kMouseDownMask);
        const ScopedPort port(window_);
        return TrackPictureButton(Object(), Object().rect, click);
    }

    static constexpr Rect kButton{20, 20, 52, 52};
    // Declared before window_, so the clock exists before the window is opened and outlives it.
    test::FakeClock clock_;
    WindowPtr window_ = OpenWindow({100, 100, 300, 400}, "Buttons");
    Handle picture_ = nullptr;
    Handle object_ = nullptr;
};

TEST_F(PictureTracking, AHeldButtonStepsToItsLastFrameAndBack) {
    Object().format.Assign("4;1;vStrip;1;0");
    SetFrame(0);
    // Six steps are more than the three from frame 0 to frame 3, so the result also shows that the
    // button stops at its last frame and does not wrap. With Shift the same holds downwards at 0.
    EXPECT_TRUE(HoldFor(6));
    EXPECT_EQ(Frame(), 3);
    EXPECT_TRUE(HoldFor(6, kShiftKey));
    EXPECT_EQ(Frame(), 0);
}

TEST_F(PictureTracking, WithoutKeepSteppingABoutOneFrameOnAndWithSpringBackNone) {
    Object().format.Assign("4;1;vStrip;0;0");
    SetFrame(1);
    EXPECT_TRUE(HoldFor(6));
    EXPECT_EQ(Frame(), 2);
    // 33 adds 32 to the 1 of the test above: the button still steps while held but is back at
    // frame 0 after the release, although it began at 2.
    Object().format.Assign("4;1;vStrip;33;0");
    EXPECT_TRUE(HoldFor(6));
    EXPECT_EQ(Frame(), 0);
}

TEST_F(PictureTracking, AnAnimatedButtonCyclesItsFramesAtItsInterval) {
    // Four cells, the last kept for the rollover: three frames, one every 30 ticks.
    Object().format.Assign("4;1;vStrip;16;30");
    SetFrame(0);
    // The interval is measured from lastTick, so it is set to the present to make the first step
    // due after 30 ticks.
    Object().lastTick = static_cast<int32_t>(toolbox::TickCount());
    // Lies outside the button, which starts at 20, 20, so this update area does not reach it.
    const Rect update{0, 0, 10, 10};
    std::vector<int32_t> frames;
    for (int i = 0; i < 4; ++i) {
        clock_.Advance(std::chrono::milliseconds(550));  // 33 ticks
        const ScopedPort port(window_);
        EXPECT_TRUE(StepPictureButton(window_, Object(), Object().rect, update));
        frames.push_back(Frame());
    }
    // The frame after 2 is 0, not 3, because the fourth cell takes no part in the cycle.
    EXPECT_EQ(frames, (std::vector<int32_t>{1, 2, 0, 1}));
    // Before the interval has passed nothing changes.
    {
        const ScopedPort port(window_);
        // The clock has not moved since the last step.
        EXPECT_FALSE(StepPictureButton(window_, Object(), Object().rect, update));
    }
    EXPECT_EQ(Frame(), 1);

    // With the mouse over it, it shows its rollover frame and stops cycling.
    test::user::MoveTo(Global({30, 30}));
    // The scripted move has to be processed before the next step can find the mouse inside.
    RunEventLoop();
    clock_.Advance(std::chrono::milliseconds(550));
    {
        const ScopedPort port(window_);
        EXPECT_TRUE(StepPictureButton(window_, Object(), Object().rect, update));
        EXPECT_EQ(Object().mouseInside, 1);
        clock_.Advance(std::chrono::milliseconds(550));
        // A full interval has passed again, yet nothing steps while the mouse stays inside. The
        // variable also keeps its 1, so the rollover frame is shown without being stored.
        EXPECT_FALSE(StepPictureButton(window_, Object(), Object().rect, update));
    }
    EXPECT_EQ(Frame(), 1);
}

TEST_F(PictureTracking, AGridWithoutFramesNeitherStepsNorTracks) {
    Object().format.Assign("0;1;vStrip;0;30");
    SetFrame(5);
    // Two seconds are well past the interval of 30 ticks, so only the lack of columns can hold the
    // button back.
    clock_.Advance(std::chrono::seconds(2));
    const ScopedPort port(window_);
    EXPECT_FALSE(StepPictureButton(window_, Object(), Object().rect, {0, 0, 10, 10}));
    EXPECT_EQ(Frame(), 5);
    Object().format.Assign("1;1;vStrip;144;0");  // the one cell is the disabled frame
    // No release is scripted here: tracking has to give up at once instead of waiting for the
    // mouse.
    EXPECT_FALSE(TrackPictureButton(Object(), Object().rect, EventRecord{}));
}

}  // namespace
}  // namespace kz
