// The window selectors: windows are named by address, and only those the scheduler lists count.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "api/entry_test_block.h"
#include "api/package_hooks.h"
#include "editors/process_hooks.h"
#include "editors/tip_window.h"
#include "forms/runtime/windows/window_kinds.h"
#include "foundation/memory/handles.h"
#include "platform/result_code.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/events/event_queue.h"
#include "shell/processes/events/floating_filter.h"
#include "shell/processes/main_loop.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/windows/window_activation.h"
#include "shell/processes/windows/window_registry.h"
#include "shell/processes/windows/window_routines.h"
#include "support/engine_fixture.h"
#include "support/test_folders.h"

namespace kz::test {
namespace {

WindowPtr Open(PStringView title, int left) {
    return toolbox::NewWindow(nullptr, {100, int16_t(left), 200, int16_t(left + 100)}, title,
                              WindowShown::Yes, kDocumentWindow, kInFrontOfAll, CloseBox::With, 0);
}

// What the idle procedures saw: each appends its refcon, and whether purging was held off.
std::string IdleCalls;

void KZ_CALL NoteIdle(int32_t refcon) {
    IdleCalls += std::to_string(refcon) + (PurgeAllowed ? "+ " : " ");
}

void KZ_CALL RemoveItselfWhenIdle(int32_t) {
    IdleCalls += "once ";
    Block block;
    block->reference = Ref32<void>(reinterpret_cast<void*>(&RemoveItselfWhenIdle));
    static_cast<void>(block.Call(KZEpRemoveIdleProc));
}

class EntryWindows : public EngineTest {
protected:
    EntryWindows() { InitScheduler(); }

    static Block On(WindowPtr window) {
        Block block;
        block->reference = Ref32<void>(static_cast<void*>(window));
        return block;
    }
};

// What each window has yet to redraw, on the desktop or held for its process.
bool Pending(WindowPtr window) {
    return !window->updateRegion.IsEmpty() || !FindSchedulerWindow(window)->pendingUpdate.IsEmpty();
}

void Invalidate(WindowPtr window) {
    toolbox::SetPort(window);
    toolbox::InvalidateRect(window->portRect);
}

TEST_F(EntryWindows, APackageHasTheWindowsOfItsProcessRedrawnAtOnce) {
    WindowPtr others = nullptr;
    StartProcess([&] {
        others = Open("others", 50);
        while (!CurrentProcess->abortRequested) DelayCurrentProcess(100000);
    });
    RunInProcess([&] {
        ASSERT_NE(others, nullptr);
        const WindowPtr first = Open("first", 10);
        const WindowPtr second = Open("second", 30);
        for (const WindowPtr window : {first, second, others}) Invalidate(window);
        ASSERT_TRUE(Pending(first) && Pending(second) && Pending(others));
        Block block;
        EXPECT_EQ(block.Call(KZEpUpdateProcessWindows), 0);
        EXPECT_FALSE(Pending(first));
        EXPECT_FALSE(Pending(second));
        EXPECT_TRUE(Pending(others)) << "a window of another process is left to it";
    });
}

TEST_F(EntryWindows, ActivationAndOwnersOfListedWindows) {
    RunInProcess([] {
        const WindowPtr back = Open("back", 10);
        const WindowPtr front = Open("front", 30);
        Block block = On(front);
        EXPECT_EQ(block.Call(KZEpIsWindowActive), 0);
        EXPECT_EQ(block->flag1, 1);
        EXPECT_EQ(block.Call(KZEpGetWindowActivatable), 0);
        EXPECT_EQ(block->flag1, 1);
        // Clearing the active window's byte leaves another one active.
        block->flag1 = 0;
        EXPECT_EQ(block.Call(KZEpSetWindowActivatable), 0);
        EXPECT_EQ(block.Call(KZEpGetWindowActivatable), 0);
        EXPECT_EQ(block->flag1, 0);
        Block active;
        EXPECT_EQ(active.Call(KZEpGetActiveWindow), 0);
        EXPECT_EQ(active->reference.Get(), static_cast<void*>(back));

        Block owner = On(back);
        EXPECT_EQ(owner.Call(KZEpGetWindowProcess), 0);
        EXPECT_EQ(owner->number1, CurrentProcess->number);
        owner->number1 = 999;
        EXPECT_EQ(owner.Call(KZEpSetWindowProcess), KZResultNoSuchSelector);
        Block none;
        none->number2 = 2;
        EXPECT_EQ(none.Call(KZEpGetWindowProcess), 0);
        EXPECT_EQ(none->reference.Value(), 0);
        EXPECT_EQ(none->number1, 0);
    });
}

TEST_F(EntryWindows, TheNextWindowTypeChoosesItsLayerAndWhetherToolWindowsAreMade) {
    struct Case {
        int32_t type;
        int32_t layer;
        bool toolWindows;
    };
    const Case cases[] = {{0, 0, false}, {1, 1, false},  {2, 2, true},   {3, 4, false},
                          {5, 4, false}, {6, 5, false},  {7, 3, false},  {8, 6, true},
                          {9, 7, false}, {10, 8, false}, {11, 9, false}, {12, 0, false},
                          {-1, 0, false}};
    for (const Case& c : cases) {
        CreatingToolWindows = !c.toolWindows;
        Block block;
        block->number1 = c.type;
        EXPECT_EQ(block.Call(KZEpSetNextWindowType), 0);
        EXPECT_EQ(int32_t(GetNextWindowLayer()), c.layer) << c.type;
        EXPECT_EQ(CreatingToolWindows, c.toolWindows) << c.type;
    }
    RunInProcess([] {
        Block tool;
        tool->number1 = 2;
        ASSERT_EQ(tool.Call(KZEpSetNextWindowType), 0);
        const WindowPtr first = Open("first", 10);
        const WindowPtr second = Open("second", 30);
        Block plain;
        ASSERT_EQ(plain.Call(KZEpSetNextWindowType), 0);
        const WindowPtr third = Open("third", 50);
        EXPECT_EQ(GetWindowLayer(first), WindowLayer::Tool);
        EXPECT_EQ(second->kind, kToolWindowKind) << "until the type is set back";
        EXPECT_EQ(GetWindowLayer(third), WindowLayer::Ordinary);
    });
}

constexpr int32_t kBorrower = "DLKZ"_code;

TEST_F(EntryWindows, AProcessLendsItsWindowsAndTakesThemBack) {
    RegisterWindowKinds();
    RunInProcess([] {
        const WindowPtr window = Open("lent", 10);
        ASSERT_TRUE(SetWindowKindAndOwner(window, "TOOL"_code, CurrentProcess->number));
        Block lend;
        lend->number1 = CurrentProcess->number;
        lend->number2 = kBorrower;
        EXPECT_EQ(lend.Call(KZEpReassignProcessWindows), 0);
        EXPECT_EQ(FindSchedulerWindow(window)->kindOwner, kBorrower);
        lend->flag1 = 1;
        EXPECT_EQ(lend.Call(KZEpReassignProcessWindows), 0);
        EXPECT_EQ(FindSchedulerWindow(window)->kindOwner, CurrentProcess->number);

        Block stranger;
        stranger->number1 = 999;
        stranger->number2 = CurrentProcess->number;
        EXPECT_EQ(stranger.Call(KZEpReassignProcessWindows), KZResultNoSuchSelector);
        EXPECT_EQ(FindSchedulerWindow(window)->kindOwner, CurrentProcess->number);
    });
}

TEST_F(EntryWindows, AnAddressThatIsNoListedWindowAnswersMinusOne) {
    RunInProcess([] {
        WindowRecord stranger{};
        for (const int32_t selector :
             {KZEpIsWindowActive, KZEpGetWindowActivatable, KZEpSetWindowActivatable,
              KZEpActivateWindow, KZEpGetWindowProcess, KZEpSetWindowProcess}) {
            Block block = On(&stranger);
            block->number1 = CurrentProcess->number;
            block->flag1 = 7;
            EXPECT_EQ(block.Call(selector), KZResultNoSuchSelector) << selector;
            EXPECT_EQ(block->flag1, 7) << selector;
        }
    });
}

// A package that draws with the host's own calls asks for the host's window.
TEST_F(EntryWindows, TheHostsHandleOfAWindowOrOfTheCurrentPort) {
    RunInProcess([] {
        const WindowPtr first = Open("first", 10);
        const WindowPtr second = Open("second", 30);
        Block named = On(first);
        EXPECT_EQ(named.Call(KZEpGetWindowHandle), 0);
        EXPECT_EQ(named->reference.Get(), static_cast<void*>(toolbox::GetNativeWindow(first)));
        EXPECT_NE(named->reference.Value(), 0);
        toolbox::SetPort(second);
        Block current;
        EXPECT_EQ(current.Call(KZEpGetWindowHandle), 0);
        EXPECT_EQ(current->reference.Get(), static_cast<void*>(toolbox::GetNativeWindow(second)));
        EXPECT_NE(current->reference.Value(), named->reference.Value());
        WindowRecord stranger{};
        EXPECT_EQ(On(&stranger).Call(KZEpGetWindowHandle), KZResultNoSuchSelector);
    });
}

// What a package's own look was sent; it answers 42.
KZLookMessage LookSeen{};
void KZ_CALL PackageLook(KZLookMessage* message) {
    LookSeen = *message;
    message->result = 42;
}

// The package's message goes to its own look when it names one, else to the current look, and
// either answers in it.
TEST_F(EntryWindows, ALookMessageGoesToThePackagesLookOrToTheCurrentOne) {
    constexpr int16_t kCheckBoxPart = 6;
    KZLookMessage message{};
    message.message = KZLookPartQuery;
    message.part = kCheckBoxPart;
    message.result = -5;
    Block current;
    current->number1 = Ref32<void>(&message).Value();
    EXPECT_EQ(current.Call(KZEpDrawLookElement), 0);
    EXPECT_EQ(message.result, 1) << "every look tracks a check box itself";

    Block own;
    own->number1 = Ref32<void>(&message).Value();
    own->reference = Ref32<void>(reinterpret_cast<void*>(&PackageLook));
    EXPECT_EQ(own.Call(-KZEpDrawLookElement), 0);
    EXPECT_EQ(LookSeen.part, kCheckBoxPart);
    EXPECT_EQ(message.result, 42);

    EXPECT_EQ(Block().Call(KZEpDrawLookElement), kBadParameter);
}

// The control and the parts that a package's action was given.
std::vector<std::pair<uint32_t, int16_t>> TrackedParts;
void KZ_CALL NoteTrackedPart(uint32_t control, int16_t part) {
    TrackedParts.emplace_back(control, part);
}

// A package follows the mouse over a control of the engine's with an action of its own, which is
// given the control as the package named it. Anything that is no control is refused untracked.
TEST_F(EntryWindows, APackageTracksAControlWithItsOwnAction) {
    RunInProcess([] {
        const WindowPtr window = Open("controls", 10);
        const ControlHandle button = toolbox::NewControl(
            window, {20, 10, 44, 90}, "OK", ControlShown::Yes, 0, 0, 1, kPushButton, 0);
        toolbox::SetPort(window);
        const Point local{30, 50};
        toolbox::PostControlClick(button, {10, 40});
        TrackedParts.clear();
        Block block;
        block->number1 = Ref32<void>(static_cast<void*>(button)).Value();
        const std::array<int16_t, 2> where{local.v, local.h};
        std::memcpy(&block->number2, where.data(), sizeof where);
        block->number3 = Ref32<void>(reinterpret_cast<void*>(&NoteTrackedPart)).Value();
        EXPECT_EQ(block.Call(KZEpTrackControl), 0);
        EXPECT_EQ(block->integer, kButtonPart);
        ASSERT_FALSE(TrackedParts.empty());
        EXPECT_EQ(TrackedParts.front(), std::pair(uint32_t(block->number1), kButtonPart));

        int32_t notAControl = 0;
        Block stranger;
        stranger->number1 = Ref32<void>(&notAControl).Value();
        stranger->integer = 7;
        EXPECT_EQ(stranger.Call(KZEpTrackControl), kBadParameter);
        EXPECT_EQ(stranger->integer, 7);
    });
}

// The engine's listed window objects are the plug-in windows, which show no form: no window has
// form information, and waiting for one returns at once.
TEST_F(EntryWindows, NoWindowHasTheFormInformationOfAListedObject) {
    RunInProcess([] {
        Block block = On(Open("plain", 10));
        block->number1 = 9;
        EXPECT_EQ(block.Call(KZEpGetWindowFormInfo), 0);
        EXPECT_EQ(block->number1, 0);
        EXPECT_EQ(block.Call(KZEpWaitFormWindow), 0);
    });
}

// Whether a key posted to the running process is what the Toolbox's event call gives.
bool PostedKeyArrives() {
    EventRecord event;
    while (toolbox::GetNextEvent(kEveryEvent, event)) {
    }
    PostProcessEvent({.what = EventKind::KeyDown, .message = 'p'}, CurrentProcessNumber);
    return toolbox::GetNextEvent(kKeyDownMask, event) && event.Character() == 'p';
}

// Without the scheduler's event routines the Toolbox's own answer, which know nothing of the
// processes' queues.
TEST_F(EntryWindows, APackageTakesTheSchedulersRoutinesOutAndPutsThemBack) {
    RunInProcess([] {
        Block block;
        EXPECT_TRUE(PostedKeyArrives());
        EXPECT_EQ(block.Call(KZEpSuspendEventPatches), 0);
        EXPECT_FALSE(PostedKeyArrives());
        EXPECT_EQ(block.Call(KZEpResumeEventPatches), 0);
        EXPECT_TRUE(PostedKeyArrives());

        EXPECT_EQ(block.Call(KZEpRemoveTrapPatches), 0);
        EXPECT_FALSE(AreTrapPatchesInstalled());
        // Only what was suspended is resumed.
        EXPECT_EQ(block.Call(KZEpResumeEventPatches), 0);
        EXPECT_FALSE(PostedKeyArrives());
        EXPECT_EQ(block.Call(KZEpInstallTrapPatches), 0);
        EXPECT_TRUE(AreTrapPatchesInstalled());
        EXPECT_TRUE(PostedKeyArrives());
    });
}

TEST_F(EntryWindows, APackageWaitsForTheNextEventOfItsMask) {
    RunInProcess([] {
        EventRecord drained;
        while (toolbox::GetNextEvent(kEveryEvent, drained)) {
        }
        KZEventRecord record{.what = -1};
        Block wait;
        wait->reference = Ref32<void>(static_cast<void*>(&record));
        wait->number1 = kKeyDownMask;
        wait->number2 = 3;
        PostProcessEvent({.what = EventKind::KeyDown, .message = 'q'}, CurrentProcessNumber);
        EXPECT_EQ(wait.Call(KZEpGetNextEvent), 0);
        EXPECT_EQ(wait->number4, 1);
        EXPECT_EQ(record.what, int16_t(EventKind::KeyDown));
        EXPECT_EQ(record.message & 0xFF, 'q');

        const uint32_t start = toolbox::TickCount();
        EXPECT_EQ(wait.Call(KZEpGetNextEvent), 0);
        EXPECT_EQ(wait->number4, 0) << "nothing came";
        EXPECT_EQ(record.what, 0);
        EXPECT_GE(toolbox::TickCount() - start, 3u) << "it waited";

        Block nowhere;
        EXPECT_EQ(nowhere.Call(KZEpGetNextEvent), kBadParameter);
    });
}

// A package's handler, written against the published event: it wants the command key for the
// value it was given, and notes what it saw.
const void* FloatingValueSeen = nullptr;
void KZ_CALL FloatingHandler(KZEventRecord* event, void* value, void*) {
    FloatingValueSeen = value;
    constexpr int16_t kCommandKeyQuestion = 19;
    if (event->what == kCommandKeyQuestion) event->message = 1;
}

// A package's floating windows see their events first while its handler is in place.
TEST_F(EntryWindows, TheFloatingWindowHandlerAndItsDataAreKept) {
    int data = 0;
    Block handler;
    handler->reference = Ref32<void>(reinterpret_cast<void*>(&FloatingHandler));
    EXPECT_EQ(handler.Call(KZEpSetFloatingWindowHandler), 0);
    EXPECT_TRUE(IsFloatingFilterActive());
    // The handler's answer comes back through the event in the package's layout.
    EXPECT_TRUE(AskFloatingFilter(&data));
    EXPECT_EQ(FloatingValueSeen, &data);
    Block keep;
    keep->reference = Ref32<void>(&data);
    EXPECT_EQ(keep.Call(KZEpSetFloatingWindowData), 0);

    Block read;
    EXPECT_EQ(read.Call(KZEpGetFloatingWindowHandler), 0);
    EXPECT_EQ(read->reference.Get(), reinterpret_cast<void*>(&FloatingHandler));
    EXPECT_EQ(read.Call(KZEpGetFloatingWindowData), 0);
    EXPECT_EQ(read->reference.Get(), static_cast<void*>(&data));

    Block none;
    EXPECT_EQ(none.Call(KZEpSetFloatingWindowHandler), 0);
    EXPECT_FALSE(IsFloatingFilterActive());
    EXPECT_EQ(read.Call(KZEpGetFloatingWindowHandler), 0);
    EXPECT_EQ(read->reference.Value(), 0);
    RemoveFloatingFilter();
}

TEST_F(EntryWindows, ATipShowsAtThePointAPackageNames) {
    RunInProcess([] {
        const WindowPtr window = Open("tipped", 10);
        toolbox::SetPort(window);
        TipsEnabled = true;
        const Rect anchor(0, 0, 40, 40);
        Block none;
        none.SetAlpha("Nowhere");
        EXPECT_EQ(none.Call(KZEpShowTip), kBadParameter);
        EXPECT_EQ(ToolTipWindow, nullptr);

        Block tip;
        tip.SetAlpha("Saves the record");
        tip->number1 = Ref32<void>(const_cast<Rect*>(&anchor)).Value();
        tip->number2 = static_cast<int32_t>("WHER"_code);
        tip->number3 = 300;
        tip->number4 = 200;
        EXPECT_EQ(tip.Call(KZEpShowTip), 0);
        ASSERT_NE(ToolTipWindow, nullptr);
        const Point corner = ToolTipWindow->contentRegion.Bounds().TopLeft();
        EXPECT_NEAR(corner.h, 300, 2);
        EXPECT_NEAR(corner.v, 200, 2);
        HideTipWindow(NextTip::AsUsual);
    });
}

TEST_F(EntryWindows, TipsAreTurnedOffAndOnByTheLowByte) {
    const bool before = TipsEnabled;
    for (const auto& [set, shown] : {std::pair{0x100, 0}, {1, 1}, {0, 0}}) {
        Block block;
        block->number1 = set;
        EXPECT_EQ(block.Call(KZEpSetTipsEnabled), 0);
        EXPECT_EQ(block.Call(KZEpGetTipsEnabled), 0);
        EXPECT_EQ(block->number1, shown) << set;
    }
    TipsEnabled = before;
}

}  // namespace
}  // namespace kz::test

namespace kz::test {
namespace {

using EntryHooks = EngineTest;

TEST_F(EntryHooks, IdleProceduresRunNewestFirstOnEveryPassUntilRemoved) {
    IdleCalls.clear();
    const auto install = [](int32_t selector, KZIdleProcedure procedure, int32_t refcon) {
        Block block;
        block->reference = Ref32<void>(reinterpret_cast<void*>(procedure));
        block->number1 = refcon;
        return block.Call(selector);
    };
    EXPECT_EQ(install(KZEpAddIdleProc, nullptr, 0), kBadParameter);
    EXPECT_FALSE(HasIdleProcedures());
    EXPECT_EQ(install(KZEpAddIdleProc, NoteIdle, 1), 0);
    EXPECT_EQ(install(KZEpAddIdleProc, RemoveItselfWhenIdle, 0), 0);
    EXPECT_EQ(install(KZEpAddIdleProc, NoteIdle, 2), 0);
    RunMainLoopPass(EventFetch::None);
    RunMainLoopPass(EventFetch::None);
    EXPECT_EQ(IdleCalls, "2 once 1 2 1 ");
    EXPECT_TRUE(PurgeAllowed);

    IdleCalls.clear();
    EXPECT_EQ(install(KZEpRemoveIdleProc, NoteIdle, 0), 0);
    RunMainLoopPass(EventFetch::None);
    EXPECT_EQ(IdleCalls, "1 ");
    EXPECT_EQ(install(KZEpRemoveIdleProc, NoteIdle, 0), 0);
    EXPECT_EQ(install(KZEpRemoveIdleProc, NoteIdle, 0), 0);
    EXPECT_FALSE(HasIdleProcedures());
}

TEST_F(EntryHooks, AProgressDisplayIsTakenOverUnlessItIsBusy) {
    int marker = 0;
    const auto take = [&](int32_t display, int32_t word) {
        Block block;
        block->number1 = display;
        block->number2 = static_cast<int32_t>(KZAddressToSlot(&marker));
        block->number3 = word;
        return block.Call(KZEpSetProgressProc);
    };
    EXPECT_EQ(take(3, 0), -2);
    EXPECT_EQ(take(0, 0), -2);
    // The calling package's file, current while it calls, is kept for the procedure.
    const std::string packageFile = (ScratchFolder() / "progress_package.rsr").string();
    toolbox::CreateResourceFile(packageFile);
    const ResourceFileRef calling = toolbox::OpenResourceFile(packageFile);
    ASSERT_NE(calling, kNoResourceFile);
    EXPECT_EQ(take(int32_t(ProgressDisplay::Printing), 0x12345), 0);
    toolbox::CloseResourceFile(calling);
    ProgressProcedure& printing = ProgressProcedureOf(ProgressDisplay::Printing);
    EXPECT_EQ(printing.procedure, &marker);
    EXPECT_EQ(printing.word, 0x2345);
    EXPECT_EQ(printing.resourceFile, calling);
    EXPECT_EQ(ProgressProcedureOf(ProgressDisplay::Thermometer).procedure, nullptr);

    printing.busy = true;
    EXPECT_EQ(take(int32_t(ProgressDisplay::Printing), 7), -3);
    EXPECT_EQ(printing.word, 0x2345);
    printing = {};
}

}  // namespace
}  // namespace kz::test
