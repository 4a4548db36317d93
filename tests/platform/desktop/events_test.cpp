/*
 * Tests the event queue, mouse tracking and sleeping, fed by scripted input, posted events, a pipe
 * and a signal. Scripted steps are played as the program asks for events or polls the mouse, so
 * state such as the keys held down matches the event just taken. The waiting tests use long sleeps
 * and check that something else ends them early, or that a replaced clock jumps over them.
 */
#include <signal.h>
#include <unistd.h>

#include "platform/host/wait.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/port.h"
#include "support/desktop_fixture.h"
#include "support/fake_clock.h"

namespace kz::test {
namespace {

using Events = DesktopTest;
using namespace std::chrono_literals;

constexpr uint32_t kOneMinute = 60 * kTicksPerSecond;

TEST_F(Events, KeysArriveWithTheirCharacterCodeAndModifiers) {
    user::Type("aé\n");
    user::Shortcut('q');
    user::Shortcut('z', kShiftKey);
    user::HitKey(VirtualKey::Left, kShiftKey);
    user::HitKey(VirtualKey::KeypadEnter);
    user::HitKey(FunctionKey(9));
    user::HitKey(static_cast<VirtualKey>('K'), kOptionKey);

    // Characters are Mac Roman codes, so é arrives as 0x8E, and a newline arrives as 13. Shift
    // turns z into Z, while the option key leaves k as it is.
    const struct {
        int character, code, modifiers;
    } expected[] = {
        {'a', 0, 0},
        {0x8E, 10, 0},
        {13, 36, 0},
        {'q', 12, kCommandKey},
        {'Z', 6, kCommandKey | kShiftKey},
        {28, 123, kShiftKey},
        {3, 76, 0},
        {16, 101, 0},
        {'k', 40, kOptionKey},
    };
    for (const auto& [character, code, modifiers] : expected) {
        const EventRecord event = NextEvent();
        ASSERT_EQ(event.what, EventKind::KeyDown) << character;
        EXPECT_EQ(event.Character(), character);
        EXPECT_EQ(event.KeyCode(), code) << character;
        // The bit for a raised mouse button is masked out, since it has nothing to do with the
        // keyboard.
        EXPECT_EQ(event.modifiers & ~kButtonUp, modifiers) << character;
        // Asked right after the event is taken, because the next one brings its own modifiers.
        EXPECT_EQ(TbGetKeys().Modifiers(), modifiers) << character;
    }
    EXPECT_EQ(NextEvent().what, EventKind::Null);
}

TEST_F(Events, ALoopThatOnlyPollsSeesEveryStepOfADrag) {
    TbSetPort(OpenWindow({100, 200, 300, 400}));
    user::Click({150, 250});
    user::Drag({{110, 210}, {120, 230}, {90, 500}}, kControlKey);

    // The first click's release is never fetched, and must not end the second press.
    NextEvent(kMouseDownMask);
    const EventRecord press = NextEvent(kMouseDownMask);
    EXPECT_EQ(press.where, Point(110, 210));
    EXPECT_EQ(press.modifiers, kControlKey);

    std::vector<Point> seen;
    // Each poll lets the script go on, so the loop needs no event call to reach the release. Polls
    // may find the mouse where it was, hence the comparison with the last point.
    while (TbWaitMouseUp()) {
        const Point mouse = TbGetMouse();
        if (seen.empty() || seen.back() != mouse) seen.push_back(mouse);
    }
    // The window's content starts at row 100, column 200, so the screen point 120, 230 becomes 20,
    // 30, and 90, 500 becomes -10, 300.
    EXPECT_EQ(seen, (std::vector<Point>{{10, 10}, {20, 30}, {-10, 300}}));
    EXPECT_EQ(NextEvent(kMouseUpMask).what, EventKind::Null);
}

TEST_F(Events, AButtonThatTheScriptLeavesDownIsReleased) {
    user::Press({50, 50});
    NextEvent(kMouseDownMask);
    // The first poll still finds the button down. The loop below ends because an exhausted script
    // counts as letting go; otherwise it would run for ever.
    EXPECT_TRUE(TbStillDown());
    while (TbStillDown()) continue;
    EXPECT_FALSE(TbUserCanAnswer());
}

TEST_F(Events, MasksPeekingAndFlushing) {
    TbPPostEvent(EventKind::Application, 7);
    TbPPostEvent(EventKind::KeyDown, 'x')->modifiers = kCommandKey;
    TbPPostEvent(EventKind::MouseDown, 0);
    TbPPostEvent(EventKind::KeyDown, 'y');
    user::CloseFrame();

    EventRecord event;
    ASSERT_TRUE(TbEventAvail(kKeyDownMask, event));
    EXPECT_EQ(event.modifiers, kCommandKey);
    // The second mask says where to stop. The flush removes x, meets the mouse-down and ends
    // there, so y survives.
    TbFlushEvents(kKeyDownMask, kMouseDownMask);
    EXPECT_EQ(NextEvent(kKeyDownMask).Character(), 'y');
    EXPECT_EQ(NextEvent().what, EventKind::Application);
    EXPECT_EQ(NextEvent().what, EventKind::MouseDown);

    EXPECT_EQ(NextEvent(kEveryEvent & ~kHighLevelMask).what, EventKind::Null);
    // The quit request left by closing the frame outlasts even a flush of every kind of event.
    TbFlushEvents(kEveryEvent);
    EXPECT_EQ(NextEvent().HighLevelId(), kQuitEventId);
}

TEST_F(Events, TheWaitEndsForASocketOrASignal) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    host::WatchDescriptor(ends[0]);
    EXPECT_EQ(host::WaitForActivity(1ms), host::WakeReason::Timeout);
    // The byte is never read, so the descriptor stays ready from here on.
    ASSERT_EQ(write(ends[1], "x", 1), 1);

    const uint32_t start = TbTickCount();
    EventRecord event;
    EXPECT_FALSE(TbWaitNextEvent(kEveryEvent, event, kOneMinute));
    // Without this the unread byte would end the next wait too, before the signal arrives.
    host::UnwatchDescriptor(ends[0]);

    // Has to come before the timer is armed: by default SIGTERM ends the process.
    host::CatchQuitSignals();
    sigevent notice{};
    notice.sigev_notify = SIGEV_SIGNAL;
    notice.sigev_signo = SIGTERM;
    timer_t timer;
    // Fires once, after 50 milliseconds.
    const itimerspec soon{.it_value = {0, 50'000'000}};
    ASSERT_EQ(timer_create(CLOCK_MONOTONIC, &notice, &timer), 0);
    timer_settime(timer, 0, &soon, nullptr);
    ASSERT_TRUE(TbWaitNextEvent(kEveryEvent, event, kOneMinute));
    EXPECT_EQ(event.what, EventKind::HighLevel);
    EXPECT_EQ(event.HighLevelId(), kQuitEventId);
    // One bound for both waits, each of which could have slept for a minute.
    EXPECT_LT(TicksSince(start), 20 * kTicksPerSecond);
    timer_delete(timer);
}

TEST_F(Events, SleepingMovesAReplacedClock) {
    const FakeClock clock;
    const uint32_t start = TbTickCount();
    EventRecord event;
    EXPECT_FALSE(TbWaitNextEvent(kEveryEvent, event, 60 * kOneMinute));
    // The sleep moves the replaced clock by its whole length, so an hour passes without being
    // waited for.
    EXPECT_EQ(TicksSince(start), 60 * kOneMinute);
}

}  // namespace
}  // namespace kz::test
