// Processes on the desktop: their windows, and the events that reach them.
#include <sys/timerfd.h>
#include <unistd.h>

#include <map>
#include <string>

#include "foundation/last_error.h"
#include "foundation/window/windows.h"
#include "platform/host/wait.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/menus.h"
#include "shell/processes/events/event_dispatch.h"
#include "shell/processes/events/event_queue.h"
#include "shell/processes/events/floating_filter.h"
#include "shell/processes/events/process_events.h"
#include "shell/processes/main_loop.h"
#include "shell/processes/process_bodies.h"
#include "shell/processes/process_end.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/scheduler_settings.h"
#include "shell/processes/windows/window_activation.h"
#include "shell/processes/windows/window_routines.h"
#include "shell/shell_services.h"
#include "support/engine_fixture.h"

namespace kz {
namespace {

// The window spans 100 to 200 down and 100 across from `left`. Click uses a height of 150 by
// default, so its h alone picks the window.
WindowPtr Open(PStringView title, int left = 10, int16_t definition = kDocumentWindow,
               WindowPtr behind = kInFrontOfAll) {
    return toolbox::NewWindow(nullptr, {100, left, 200, left + 100}, title, WindowShown::Yes,
                              definition, behind, CloseBox::With, 0);
}

// The flag is set just while the window is made; windows opened afterwards are ordinary ones
// again.
WindowPtr OpenTool(PStringView title, int left = 10) {
    const ScopedValue tool(CreatingToolWindows, true);
    return Open(title, left);
}

// Titles of the visible windows from front to back. With titles of one letter the whole order
// reads as a short string.
std::string VisibleOrder() {
    std::string titles;
    for (WindowPtr window = toolbox::GetWindowList(); window != nullptr; window = window->next) {
        if (window->visible) titles += window->title.View();
    }
    return titles;
}

EventRecord Key(char character, EventModifiers modifiers = 0) {
    return {.what = EventKind::KeyDown, .message = character, .modifiers = modifiers};
}

// Takes h first, while the point itself is stored with v first.
EventRecord Click(int h, int v = 150) {
    return {.what = EventKind::MouseDown, .where = {v, h}};
}

// Runs listeners as processes and sends them events through the real queue. SeenAfter posts one
// event, lets the processes run and returns what they noted, keyed by process number, so a test
// can compare in one step who received what and who received nothing.
class ProcessDesktop : public test::EngineTest {
protected:
    ProcessDesktop() { InitScheduler(); }

    // A process that opens its windows and then notes its events in `seen`: keys as themselves,
    // clicks as '*', updates as '#', and activations as '+' and '-'.
    ProcessNumber StartListener(std::function<void()> open) {
        // `open` is copied into the process body, which runs after StartListener has returned.
        // Whatever it captures by reference must live as long as the process.
        return StartProcess([this, open] {
            open();
            for (;;) {
                EventRecord event;
                if (toolbox::WaitNextEvent(kEveryEvent, event, 6000)) Note(event);
            }
        });
    }

    void Note(const EventRecord& event) {
        // This makes an entry even for an event that adds no note, which is why SeenAfter drops
        // the empty ones.
        std::string& notes = seen[CurrentProcessNumber];
        if (event.what == EventKind::KeyDown) notes += static_cast<char>(event.Character());
        if (event.what == EventKind::MouseDown) notes += '*';
        if (event.what == EventKind::Activate) notes += event.modifiers & kActivating ? '+' : '-';
        if (event.what != EventKind::Update) return;
        notes += '#';
        // The pair clears the window's update region. Without it the same update would be reported
        // again and again.
        toolbox::BeginUpdate(event.Window());
        toolbox::EndUpdate(event.Window());
    }

    // Until the desktop has been asked for events and the processes have dealt with them.
    static void Settle() {
        // The delay lets time pass for the desktop to be asked again, and polling keeps the passes
        // from sleeping. The second round deals with events that the first one caused, such as
        // activations.
        for (int round = 0; round < 2; ++round) {
            toolbox::Delay(3);
            for (int pass = 0; pass < 10; ++pass) RunMainLoopPass(EventFetch::Poll);
        }
    }

    using Seen = std::map<ProcessNumber, std::string>;

    Seen SeenAfter(const EventRecord& event) {
        // Updates and activations left over from opening windows are dealt with first, then
        // cleared, so that the notes belong to the posted event.
        Settle();
        seen.clear();
        // PostEvent takes just the kind and the message, so the place and the modifiers are filled
        // in on the queued record before any process runs.
        EventRecord& posted = *toolbox::PostEvent(event.what, event.message);
        posted.where = event.where;
        posted.modifiers = event.modifiers;
        Settle();
        std::erase_if(seen, [](const auto& notes) { return notes.second.empty(); });
        return seen;
    }

    Seen seen;
};

TEST_F(ProcessDesktop, LayersKeepTheirOrder) {
    RunInProcess([] {
        const WindowPtr a = Open("a");
        const WindowPtr tool = OpenTool("T");
        const WindowPtr b = Open("b");
        Open("c", 10, kDocumentWindow, b);
        Open("d", 10, kDocumentWindow, nullptr);
        // b goes in front of a but stays behind the tool window; c is placed behind b, and d,
        // behind no window, goes to the back.
        EXPECT_EQ(VisibleOrder(), "Tbcad");
        toolbox::SelectWindow(a);
        EXPECT_EQ(VisibleOrder(), "Tabcd");
        // A tool window stays highlighted beside the active document, and is not itself taken for
        // the active window.
        EXPECT_TRUE(a->hilited && tool->hilited && !b->hilited);
        EXPECT_EQ(FindActiveWindow(), a);

        const WindowPtr dialog = Open("M", 10, kDialogBoxWindow);
        const WindowPtr e = Open("e");
        // The dialog goes above the tool window, while e, though opened in front of all, stops
        // below both.
        EXPECT_EQ(VisibleOrder(), "MTeabcd");
        // A visible dialog holds back the windows below it; hiding it lifts the bar.
        EXPECT_FALSE(WindowMayComeForward(e));
        toolbox::HideWindow(dialog);
        EXPECT_TRUE(WindowMayComeForward(e));
        toolbox::ShowWindow(dialog);
        SetWindowLayer(b, WindowLayer::Topmost);
        EXPECT_EQ(VisibleOrder(), "bMTeacd");
    });
    // The windows were never closed by hand, so the end of the process must have removed them from
    // the list and the registry.
    EXPECT_EQ(toolbox::GetWindowList(), nullptr);
    EXPECT_TRUE(WindowRegistry.empty());
}

TEST_F(ProcessDesktop, AHiddenProcessShowsNothing) {
    StartListener([] { Open("1"); });
    RunInProcess([] {
        const WindowPtr first = Open("a");
        // The kind alone makes this count as a dialog, which stops the process from being hidden.
        first->kind = kDialogWindowKind;
        EXPECT_EQ(HideProcess(CurrentProcessNumber), kProcessShowsDialog);
        first->kind = kUserWindowKind;
        EXPECT_EQ(HideProcess(CurrentProcessNumber), kNoError);
        // A window opened and shown while its process is hidden must not appear, but is
        // remembered: it stands in front once the process is shown again.
        toolbox::ShowWindow(Open("b"));
        EXPECT_EQ(VisibleOrder(), "1");
        EXPECT_EQ(FrontProcessNumber, kFirstProcess);

        ShowProcess(CurrentProcessNumber);
        BringProcessToFront(CurrentProcessNumber);
        EXPECT_EQ(VisibleOrder(), "ba1");
        EXPECT_EQ(FrontProcessNumber, CurrentProcessNumber);
    });
}

TEST_F(ProcessDesktop, EventsReachTheProcessesTheyAreMeantFor) {
    const ProcessNumber one = StartListener([] { Open("1", 10); });
    const ProcessNumber two = StartListener([] { Open("2", 200); });
    // The window opened last is in front, so its process gets the key.
    EXPECT_EQ(SeenAfter(Key('k')), (Seen{{two, "k"}}));
    // The click falls in window 1, which spans 10 to 110. Its process notes the click before its
    // activation, and the other process is deactivated.
    EXPECT_EQ(SeenAfter(Click(50)), (Seen{{one, "*+"}, {two, "-"}}));
    // At height 5 there is no window, and the click goes to the process in front.
    EXPECT_EQ(SeenAfter(Click(50, 5)), (Seen{{one, "*"}}));

    const ProcessNumber palette = StartListener([] { OpenTool("T", 400); });
    // With the Command key alone the letter goes to the palette's process; with Option as well it
    // goes to the document in front.
    EXPECT_EQ(SeenAfter(Key('v', kCommandKey)), (Seen{{palette, "v"}}));
    EXPECT_EQ(SeenAfter(Key('v', kCommandKey | kOptionKey)), (Seen{{one, "v"}}));

    // Input for other processes is held back while one is exclusive, not thrown away: the q
    // arrives once the hold ends.
    ExclusiveProcess = two;
    EXPECT_EQ(SeenAfter(Key('q')), Seen{});
    ExclusiveProcess = 0;
    Settle();
    EXPECT_EQ(seen[one], "q");

    const ProcessNumber modal = StartListener([] { Open("M", 600, kDialogBoxWindow); });
    // The click hits window 2, which spans 200 to 300, but the open dialog keeps it from getting
    // there.
    EXPECT_EQ(SeenAfter(Click(250)), Seen{});
    EXPECT_EQ(SeenAfter(Key('m')), (Seen{{modal, "m"}}));
}

TEST_F(ProcessDesktop, AClickInTheBackgroundWindowLeavesTheDocumentsInFront) {
    const ProcessNumber owner = StartListener([] {
        BackgroundWindow = toolbox::NewWindow(nullptr, {40, 0, 400, 600}, "B", WindowShown::Yes,
                                              kDocumentWindow, kInFrontOfAll, CloseBox::With, 0);
    });
    const ProcessNumber document = StartListener([] { Open("d", 10); });
    Settle();
    EXPECT_EQ(VisibleOrder(), "dB");
    // At 400 the click misses the document, which ends at 110, and lands on the background window.
    // Its owner notes the click but no activation.
    EXPECT_EQ(SeenAfter(Click(400)), (Seen{{owner, "*"}}));
    EXPECT_EQ(VisibleOrder(), "dB");
    // There is no '+' here, because the document never lost its active state.
    EXPECT_EQ(SeenAfter(Click(50)), (Seen{{document, "*"}}));
    // The global would otherwise still point to this window after the test.
    BackgroundWindow = nullptr;
}

TEST_F(ProcessDesktop, AQueueKeepsTheNewestInputAndOneRepeatedKey) {
    RunInProcess([] {
        const auto post = [](EventKind kind, int32_t message) {
            PostProcessEvent({.what = kind, .message = message}, CurrentProcessNumber);
        };
        post(EventKind::Application, 0);
        // Key 1, the oldest input, makes way for newer events. Auto-key 50 is kept, but 51 is
        // dropped because one repeated key is already waiting. That leaves 2 to 49 and 50, which
        // is 49 keys.
        for (int key = 1; key <= 49; ++key) post(EventKind::KeyDown, key);
        post(EventKind::AutoKey, 50);
        post(EventKind::AutoKey, 51);

        EventRecord event;
        std::vector<int32_t> keys;
        while (toolbox::GetNextEvent(kKeyDownMask | kAutoKeyMask, event))
            keys.push_back(event.Character());
        ASSERT_EQ(keys.size(), 49u);
        EXPECT_EQ(keys.front(), 2);
        EXPECT_EQ(keys.back(), 50);

        post(EventKind::MouseDown, 0);
        // Flushing removes the waiting input and leaves the application event posted at the start.
        FlushProcessInputEvents();
        EXPECT_FALSE(toolbox::EventAvailable(kMouseDownMask, event));
        EXPECT_TRUE(toolbox::EventAvailable(kEveryEvent, event));
    });
}

TEST_F(ProcessDesktop, AnAbortComesAsAnEventOrInADialogAsReturn) {
    RunInProcess([] {
        // The flag is set once and serves both waits; the modal dialog alone changes the form in
        // which the abort arrives.
        CurrentProcess->abortRequested = true;
        EventRecord event;
        toolbox::WaitNextEvent(kEveryEvent, event, 60);
        EXPECT_EQ(event.what, EventKind::Abort);
        ProcessModalDialog([&] { toolbox::WaitNextEvent(kEveryEvent, event, 60); });
        EXPECT_EQ(event.what, EventKind::KeyDown);
        EXPECT_EQ(event.Character(), key::kReturn);
    });
}

TEST_F(ProcessDesktop, InvalidationsAddUpToOneUpdateWhereverTheOriginGoes) {
    WindowPtr window = nullptr;
    const ProcessNumber owner = StartListener([&] { window = Open("a"); });
    Settle();
    EXPECT_EQ(seen[owner], "#+");

    // The owner is paused so that it cannot take the update before the region is examined.
    PauseProcess(owner);
    const ScopedPort port(window);
    toolbox::InvalidateRect({0, 0, 10, 10});
    // The region has to move with the origin: the rectangle invalidated at 0 to 10 now lies at 100
    // to 110, where the check below expects it.
    toolbox::SetOrigin(100, 100);
    toolbox::InvalidateRect({150, 150, 160, 160});
    toolbox::BeginUpdate(window);
    // Between BeginUpdate and EndUpdate the visible region is cut down to the invalid parts.
    EXPECT_EQ(window->visibleRegion, Region({100, 100, 110, 110}) | Rect(150, 150, 160, 160));
    toolbox::EndUpdate(window);

    toolbox::InvalidateRect({100, 100, 110, 110});
    toolbox::InvalidateRect({120, 120, 130, 130});
    ResumeProcess(owner);
    Settle();
    // Two rectangles were invalidated, but one '#' is added.
    EXPECT_EQ(seen[owner], "#+#");
}

TEST_F(ProcessDesktop, ABusyProcessRedrawsThroughItsUpdateProcedureWithoutNoticing) {
    int16_t busy = 1;
    // Static, because the update procedure captures nothing and can reach no local variable of the
    // test.
    static ProcessNumber drawnIn = 0;
    const ProcessNumber process = StartProcess([&] {
        SetWindowUpdateProc(Open("a"), {[](void*, WindowPtr window) {
                                toolbox::BeginUpdate(window);
                                drawnIn = CurrentProcessNumber;
                                // A different error is left behind on purpose. The waiting process
                                // must still find its own kDiskFull afterwards, so the value has
                                // to be saved around the call.
                                LastError = kIoError;
                                toolbox::EndUpdate(window);
                            }});
        LastError = kDiskFull;
        EXPECT_TRUE(WaitForWord(busy));
        EXPECT_EQ(LastError, kDiskFull);
        // The procedure has already dealt with the update, so none may be left in the queue.
        EventRecord event;
        while (toolbox::GetNextEvent(kEveryEvent, event)) EXPECT_NE(event.what, EventKind::Update);
    });
    Settle();
    EXPECT_EQ(drawnIn, process);
    // The redraw ran as this process, yet did not end its wait. That takes the word becoming 0.
    EXPECT_EQ(GetProcessState(process), ProcessState::WaitingOnWord);
    busy = 0;
    RunUntilEnded(process);
}

TEST_F(ProcessDesktop, EachProcessHasItsOwnMenuBarAndPort) {
    const MenuHandle application = toolbox::NewMenu(1, "a");
    const MenuHandle file = toolbox::NewMenu(2, "File");
    toolbox::InsertMenu(application, kAtEndOfMenuBar);
    toolbox::InsertMenu(file, kAtEndOfMenuBar);
    RunInProcess([&] {
        const WindowPtr window = Open("a");
        toolbox::SetPort(window);
        RunInProcess([&] {
            // The inner process starts with the application menu alone, although the outer one has
            // both menus.
            EXPECT_EQ(toolbox::GetMenuBarMenus(), std::vector{application});
            toolbox::SetPort(Open("b"));
            // The inner process changes its port and menu bar and then yields, so that a switch
            // happens while they differ from the outer ones.
            toolbox::ClearMenuBar();
            YieldToScheduler();
        });
        EXPECT_EQ(toolbox::GetMenuBarMenus(), (std::vector{application, file}));
        EXPECT_EQ(toolbox::GetPort(), window);
    });
}

TEST_F(ProcessDesktop, MethodProcessesGetStaggeredHiddenWindows) {
    std::vector<Rect> bounds;
    const auto method = [&] {
        EXPECT_FALSE(CurrentProcess->ownWindow->visible);
        bounds.push_back(toolbox::GetWindowBounds(CurrentProcess->ownWindow));
        // Keeps the process alive, so that both windows exist together until they are ended below.
        DelayCurrentProcess(6000);
    };
    // These two take process numbers 1 and 2, which makes the method processes 3 and 4.
    StartListener([] {});
    StartListener([] {});
    for (int i = 0; i < 2; ++i) NewProcess(MethodProcessBody(method), 1, kStackSize, "method");
    RunUntil([&] { return bounds.size() == 2; });
    // The default place is smaller than the least size, which moves its top and left edges; they
    // stop below the menu bar and the window's title bar, and inside the frame, one step further
    // for each process.
    const int top = GetDesktopMenuBarHeight() + GetTitleBarHeight();
    // Both are 350 wide and 200 high; the second lies 20 lower and 10 further right.
    EXPECT_EQ(bounds,
              (std::vector<Rect>{{top, 5, top + 200, 355}, {top + 20, 15, top + 220, 365}}));
    for (const Rect& rect : bounds) EXPECT_GE(rect.Width(), 350);
    ForceEndProcess(3);
    ForceEndProcess(4);
    EXPECT_EQ(toolbox::GetWindowList(), nullptr);
}

TEST_F(ProcessDesktop, TheEventCallProcessSeesInputFirstAndPassesItOn) {
    const ProcessNumber owner = StartListener([] { Open("a"); });
    const ProcessNumber eventCall = NewProcess(EventCallProcessBody, 1, kStackSize, "events");
    // The process captures input as soon as it has been created, before it first runs.
    EXPECT_EQ(GetCapturingProcess(), eventCall);
    EXPECT_EQ(SeenAfter(Key('k')), (Seen{{owner, "k"}}));
    EXPECT_EQ(SeenAfter(Click(50)), (Seen{{owner, "*"}}));
    // While paused it still captures input, so the key waits there and the owner sees nothing.
    PauseProcess(eventCall);
    EXPECT_EQ(SeenAfter(Key('k')), Seen{});

    // The request is noticed when the process next runs, so it has to be resumed as well.
    EventCall.stopRequested = true;
    ResumeProcess(eventCall);
    RunUntilEnded(eventCall);
    EXPECT_EQ(GetCapturingProcess(), 0);
    EXPECT_EQ(EventCall.number, 0);
}

TEST_F(ProcessDesktop, TheFloatingFilterTakesTheEventsOfItsWindows) {
    static int keysTaken = 0;
    InstallFloatingFilter(
        [](EventRecord* event, void*, void*) { keysTaken += event->what == EventKind::KeyDown; });
    RunInProcess([] {
        // Empties the queue, posts a k and tells whether the caller receives it. Four tries leave
        // room for other events that come before the key.
        const auto getsKey = [](EventMask mask) {
            EventRecord event;
            while (toolbox::GetNextEvent(kEveryEvent, event)) {
            }
            PostProcessEvent(Key('k'), CurrentProcessNumber);
            bool got = false;
            for (int i = 0; i < 4; ++i)
                got |= GetEventFiltered(mask, event) && event.Character() == 'k' &&
                       event.what == EventKind::KeyDown;
            return got;
        };
        const WindowPtr window = Open("a");
        EXPECT_TRUE(getsKey(kKeyDownMask));
        // Nothing but the window's kind changes, and the filter now takes the key.
        window->kind = 5003;
        EXPECT_FALSE(getsKey(kKeyDownMask));
        // This mask goes round the filter, so the window gets its key in spite of its kind.
        EXPECT_TRUE(getsKey(kEveryEventUnfiltered));
    });
    // Three keys were posted, and the filter saw just the middle one.
    EXPECT_EQ(keysTaken, 1);
}

TEST_F(ProcessDesktop, ProcessesThatPollForEventsLeaveTheProgramIdle) {
    int polls = 0;
    StartProcess([&] {
        Open("a");
        for (EventRecord event;; ++polls) {
            // A sleep of 0 asks for an immediate return, so this loop would spin if the scheduler
            // did not slow it down.
            if (GetEventFilteredSleep(kEveryEvent, event, 0, FloatingFilterUse::Ask)) Note(event);
        }
    });
    Settle();
    polls = 0;
    DelayCurrentProcess(30);
    // About one poll a tick is allowed over 30 ticks, with a little slack. The lower bound shows
    // that the process still gets its turns.
    EXPECT_LE(polls, 35);
    EXPECT_GE(polls, 5);
}

TEST_F(ProcessDesktop, ActivityOnAWatchedDescriptorEndsTheSleep) {
    constexpr int32_t kLongSleepTicks = 120;
    // Without any activity a pass could now sleep for 120 ticks, so an early return must be due to
    // the descriptor.
    CurrentSchedulerSettings.maxTime = kLongSleepTicks * kSleepUnitsPerTick;
    Settle();
    const int timer = timerfd_create(CLOCK_MONOTONIC, 0);
    // Fires once after 100 ms, which is about 6 ticks.
    const itimerspec soon{.it_value = {.tv_nsec = 100'000'000}};
    timerfd_settime(timer, 0, &soon, nullptr);
    host::WatchDescriptor(timer);

    const uint32_t start = toolbox::TickCount();
    RunMainLoopPass();
    // At least one tick shows that the pass really slept, and fewer than 120 that it was woken.
    EXPECT_GE(TicksSince(start), 1);
    EXPECT_LT(TicksSince(start), kLongSleepTicks);
    // Unwatched before it is closed, so that the host never waits on a closed descriptor.
    host::UnwatchDescriptor(timer);
    close(timer);
}

}  // namespace
}  // namespace kz
