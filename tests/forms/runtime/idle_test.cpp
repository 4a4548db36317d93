/*
 * Drives single idle passes over an empty form window and checks what each pass leaves in the
 * window's state or the shared redraw mask. The fixture builds the toolbox window first, ties the
 * form window to it and hands that to the passes through an event context. Time moves only when a
 * test advances the fake clock, so tick counts read before and after a pass can be compared
 * exactly.
 */
#include "forms/runtime/events/idle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/runtime/windows/form_window.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"
#include "support/engine_fixture.h"
#include "support/fake_clock.h"

namespace kz {
namespace {

using std::chrono::microseconds;

// A sixtieth of a second, rounded up so that n of them make n whole ticks.
constexpr microseconds kTick{16'667};

struct WindowDeleter {
    void operator()(FormWindow* window) const { DisposeFormWindow(window); }
};

// A form window with nothing on its page, idle in a window of the desktop in memory.
class FormIdle : public test::EngineTest {
protected:
    FormIdle() {
        ResizeScreen(800, 600);
        toolbox::InitializeWindows();
        port_ = toolbox::NewColorWindow(nullptr, {40, 40, 340, 440}, "", WindowShown::Yes,
                                        kDocumentWindow, kInFrontOfAll, CloseBox::Without, 0);
        window_->window = port_;
        // The recorded size starts equal to the port's, 400 wide by 300 high, so a later
        // difference comes from a test's own resize.
        window_->formArea = port_->portRect;
        window_->formSize = port_->portRect;
        context_.window = window_.get();
    }
    ~FormIdle() override {
        // Released by hand because members are destroyed only after this body ends, which would be
        // after the layer's shutdown.
        window_.reset();
        // The idle passes ran on the form state of the process that stands for none.
        CurrentFormState() = {};
        toolbox::ShutdownLayer();
    }

    void Idle(int passes = 1) {
        for (int pass = 0; pass < passes; ++pass) RunFormWindowIdle(context_);
    }

    test::FakeClock clock_;
    WindowPtr port_ = nullptr;
    std::unique_ptr<FormWindow, WindowDeleter> window_{NewFormWindow()};
    FormEventContext context_;
};

TEST_F(FormIdle, TheTimerRunsAtEveryPassOrOnceItsPeriodIsOver) {
    window_->timerPeriod = -1;
    Idle();
    EXPECT_EQ(window_->timerLast, toolbox::TickCount());
    clock_.Advance(kTick);
    Idle();
    EXPECT_EQ(window_->timerLast, toolbox::TickCount()) << "at every pass";

    window_->timerPeriod = 100;
    const uint32_t start = toolbox::TickCount();
    window_->timerLast = start;
    // The comparison is strict: with a period of 100, a pass 100 ticks after the start leaves
    // timerLast alone, and one at 101 ticks sets it to the current count.
    clock_.Advance(100 * kTick);
    Idle();
    EXPECT_EQ(window_->timerLast, start) << "not before more than the period has passed";
    clock_.Advance(kTick);
    Idle();
    EXPECT_EQ(window_->timerLast, toolbox::TickCount());

    window_->timerPeriod = 0;
    clock_.Advance(1000 * kTick);
    Idle();
    EXPECT_NE(window_->timerLast, toolbox::TickCount()) << "no timer";
}

TEST_F(FormIdle, TheListMarkerBlinksAtMostEvery31Ticks) {
    const Handle list = NewIncludedListObject();
    window_->entryList = list;
    window_->markerBlinkTime = toolbox::TickCount();
    Idle();
    clock_.Advance(30 * kTick);
    Idle();
    EXPECT_FALSE(window_->markerBlink);
    clock_.Advance(kTick);
    Idle(3);
    EXPECT_TRUE(window_->markerBlink) << "once only";
    // The window outlives the list, so its pointer is cleared before the list is disposed of.
    window_->entryList = nullptr;
    Handle owned = list;
    DisposeFormObjectList(owned);
}

TEST_F(FormIdle, AResizedWindowIsLaidOutOnce) {
    toolbox::SizeWindow(port_, 500, 400, NewArea::Valid);
    Idle();
    EXPECT_EQ(window_->formSize.Width(), 500);
    EXPECT_EQ(window_->formSize.Height(), 400);
}

TEST_F(FormIdle, ARedrawRequestIsConsumedByTheProcessItNames) {
    RunInProcess([this] {
        const int number = CurrentProcess->number;
        // Each process has one bit of a 32-bit mask, and shifting by 32 or more would be
        // undefined. Process 3, for instance, would turn 0xFFFFFFFF into 0xFFFFFFF7.
        ASSERT_LT(number, 32);
        RedrawAllRequestMask = ~uint32_t{0};
        Idle();
        EXPECT_EQ(RedrawAllRequestMask, ~(uint32_t{1} << number));
    });
    // The mask is global and the pass cleared just one bit, so the rest are dropped before another
    // test runs.
    RedrawAllRequestMask = 0;
}

}  // namespace
}  // namespace kz
