/*
 * Tests the debugger's process viewer, its watched expressions, its break point and catch lists
 * with their menus, and the stored place of its window. The tests drive the panes directly, with
 * null parents, and read the result back from the panes, from the global lists or from pixels
 * drawn into an in-memory port. ExplorerWindow is the base fixture and gives a test a call chain
 * and empty debug lists. ProcessGraphs adds a timeline with known samples, and DebugListLooks adds
 * the resources that icons and menus come from. Tests that start processes of their own run their
 * body through RunInProcess.
 */
#include <gtest/gtest.h>

#include "debugger/break_points.h"
#include "debugger/call_chain.h"
#include "debugger/command_menus.h"
#include "debugger/explorer/explorer_texts.h"
#include "debugger/method_locator.h"
#include "debugger/process_hooks.h"
#include "debugger/window/break_panes.h"
#include "debugger/window/explorer_list_pane.h"
#include "debugger/window/process_viewer.h"
#include "debugger/window/runtime_explorer.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/resource_files/toolbox_resource_file.h"
#include "foundation/classlib/text/strings.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "platform/win32/menus.h"
#include "shell/processes/process_number.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "support/sample_commands.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/drawing/port_variants.h"
#include "ui/classlib/menus/menu.h"
#include "ui/classlib/menus/menu_entries.h"

namespace kz {
namespace {

class ExplorerWindow : public test::SampleCommandsTest {
protected:
    ExplorerWindow() {
        CallChainOnProcessCreated();
        // Break points and catches live outside the fixture, so entries left by an earlier test
        // would shift the row numbers and counts that the tests expect.
        ClearDebugLists();
    }
    ~ExplorerWindow() override {
        // Undoes the constructor in reverse order: the lists are emptied while the call chain
        // still exists.
        ClearDebugLists();
        CallChainOnProcessEnded();
    }

    // Gives the names of the top-level rows only; the children of an expanded row are not among
    // them.
    static std::vector<std::string> TopNames(ExplorerListPane& pane) {
        return pane.Rows().ChildNames();
    }
};

TEST_F(ExplorerWindow, TheProcessHistoryTakesOneSampleForEachSecondAndWraps) {
    ProcessHistory history;
    // The ticks are a running total. The first call has no earlier total to subtract, so its
    // sample counts 0 ticks and not 100.
    TakeSamples(history, 0, 100, 1);
    EXPECT_EQ(history.Count(), 1u);
    EXPECT_EQ(history.CpuBack(0), 0);
    // Five seconds in which the process ran 300 ticks: five equal samples.
    TakeSamples(history, 5, 400, 5);
    // One sample and then five more make six. The total rose from 100 to 400, and 300 / 5 gives
    // the 60 expected for each second.
    ASSERT_EQ(history.Count(), 6u);
    for (size_t age = 0; age < 5; ++age) {
        EXPECT_EQ(history.CpuBack(age), 60) << age;
        EXPECT_EQ(history.StateBack(age), 5) << age;
    }
    // Age 5 reaches the very first sample. Age 6 lies beyond the oldest one and must answer with
    // the placeholder state, not with an unused slot.
    EXPECT_EQ(history.StateBack(5), 0);
    EXPECT_EQ(history.StateBack(6), kNotCreatedYet);

    // The total stays at 400, so these samples cost no processor time; there are enough of them to
    // fill the history. The next call raises the total to 430, which makes the newest sample 30.
    for (int second = 0; second < 2000; ++second) TakeSamples(history, 1, 400, 1);
    TakeSamples(history, 6, 430, 1);
    EXPECT_EQ(history.Count(), kHistoryLength);
    EXPECT_EQ(history.StateBack(0), 6);
    EXPECT_EQ(history.CpuBack(0), 30);
    EXPECT_EQ(history.StateBack(1), 1);
    // The oldest slot holds state 1, so the samples with states 0 and 5 from the start have been
    // overwritten while the count stopped at kHistoryLength.
    EXPECT_EQ(history.StateBack(kHistoryLength - 1), 1);
}

// A timeline of 100 by 50 pixels whose process ran flat out for three seconds and was then hidden
// for two: the newest sample lies 9 pixels from the right edge, a second to a pixel.
class ProcessGraphs : public ExplorerWindow {
protected:
    // Colours keep red in the lowest byte and blue in the highest, the reverse of the usual web
    // order.
    static constexpr WindowsColor kRunning = 0x00C000;
    static constexpr WindowsColor kHidden = 0x808080;
    static constexpr WindowsColor kNotCreated = 0x303030;
    static constexpr WindowsColor kCpuLine = 0x00C800;
    static constexpr WindowsColor kGround = 0x000000;

    ProcessGraphs() {
        // The expected pixels depend on this size: a width of 100 puts the newest sample at x 91,
        // and a height of 50 puts the middle of the state strip at y 44.
        timeline.ResizeTo(100, 50);
        // Samples go in oldest first, so the running seconds land on x 87 to 89 and the hidden
        // ones on 90 and 91. A value of 60 ticks is a whole second of processor time.
        for (int second = 0; second < 3; ++second) timeline.History().Add(0, 60);
        for (int second = 0; second < 2; ++second) timeline.History().Add(6, 0);
    }

    // Both ends are included: from 85 to 92 gives eight colours.
    std::vector<WindowsColor> Row(const GdiPort& port, int32_t y, int32_t from, int32_t to) {
        std::vector<WindowsColor> colours;
        for (int32_t x = from; x <= to; ++x) colours.push_back(port.GetPixel(x, y));
        return colours;
    }

    ProcessTimelinePane timeline{nullptr, CurrentProcessNumber};
    // The port has the size of the timeline, so a pixel read here has the same coordinates as in
    // the pane.
    DibSectionPort port{100, 50, 32};
};

TEST_F(ProcessGraphs, TheTimelineDrawsItsSamplesToThePixel) {
    timeline.Draw(port);
    // The strip of states, three pixels high around 6 above the bottom; x 91 is the newest.
    for (const int32_t y : {43, 44, 45}) {
        // From the left: two pixels before the first sample, three running, two hidden, and x 92,
        // which lies past the newest sample and stays background.
        EXPECT_EQ(Row(port, y, 85, 92),
                  (std::vector<WindowsColor>{kNotCreated, kNotCreated, kRunning, kRunning, kRunning,
                                             kHidden, kHidden, kGround}))
            << y;
    }
    EXPECT_EQ(port.GetPixel(20, 40), kGround);
    // The processor line: a whole processor 30 pixels above the base at 37, nothing at the base.
    EXPECT_EQ(port.GetPixel(88, 7), kCpuLine);
    // A sample of 0 ticks puts the line on its base, and so does x 40, where no sample exists.
    EXPECT_EQ(port.GetPixel(91, 37), kCpuLine);
    EXPECT_EQ(port.GetPixel(40, 37), kCpuLine);
    // Only the line is drawn and the area under it is not filled. The samples on both sides of x
    // 88 are equally high, so no rising or falling stroke crosses this pixel.
    EXPECT_EQ(port.GetPixel(88, 20), kGround);

    // The pairs 90 and 89, then 87 and 86, sit on either side of a change of state, so an error of
    // one pixel shows up. x 0 has no sample but still gets a label.
    const struct {
        int32_t x;
        const char* label;
    } cases[] = {{91, "Hidden"},  {90, "Hidden"},          {89, "Running"},
                 {87, "Running"}, {86, "Not created yet"}, {0, "Not created yet"}};
    for (const auto& [x, label] : cases) EXPECT_EQ(timeline.LabelAt(x).text, label) << x;
}

TEST_F(ProcessGraphs, TheTrackerNamesTheSampleUnderItAndLeavesTheGraphAsItWas) {
    timeline.Draw(port);
    // One row near the top and one through the state strip are kept, to be compared once the
    // tracker has gone.
    const auto before = Row(port, 2, 0, 99);
    const auto strip = Row(port, 44, 0, 99);
    ProcessHistoryTracker tracker(timeline, 89, 10);
    tracker.Begin(port);
    EXPECT_EQ(tracker.GetTipText(), "Running");
    EXPECT_NE(Row(port, 2, 0, 99), before);
    EXPECT_NE(port.GetPixel(89, 44), strip[89]);

    // A position far outside the graph is held at the newest sample on the right and at kMinimumX
    // on the left, so the tip has a sample to name wherever the mouse goes.
    tracker.TrackTo(port, nullptr, nullptr, 1000, 0);
    EXPECT_EQ(tracker.GetCursorX(), timeline.NewestX());
    EXPECT_EQ(tracker.GetTipText(), "Hidden");
    // At x 91 there is little room to the right of the cursor, yet the tip must end within the 100
    // pixels of the pane.
    EXPECT_LE(tracker.GetTipRect().GetLeft() + tracker.GetTipRect().GetWidth(), 100);
    tracker.TrackTo(port, nullptr, nullptr, -1000, 0);
    EXPECT_EQ(tracker.GetCursorX(), ProcessHistoryTracker::kMinimumX);
    EXPECT_EQ(tracker.GetTipText(), "Not created yet");

    // The timeline is not drawn again here, so End itself must put back the pixels that the cursor
    // and the tip covered.
    tracker.End(port, nullptr);
    EXPECT_EQ(Row(port, 2, 0, 99), before);
    EXPECT_EQ(Row(port, 44, 0, 99), strip);
}

TEST_F(ProcessGraphs, TheMeterLightsItsShareAndKeepsItsPeak) {
    constexpr WindowsColor kLit = 0x00FF00;
    constexpr WindowsColor kDark = 0x006400;
    constexpr WindowsColor kPeak = 0x00FFFF;
    CpuUsagePane meter(nullptr, CurrentProcessNumber);
    meter.ResizeTo(45, 50);
    DibSectionPort meterPort(45, 50, 32);
    // 30 ticks a second of 40 in all: half of a whole processor, which is the least full scale.
    // Seven levels, from y 30 up by 4; half lights the levels 0 to 3, the peak at 3.
    meter.SetValue(30, 40);
    // The share is 30 of 60, not 30 of 40, which would be 75 percent: a total below 60 ticks does
    // not shrink the scale.
    EXPECT_EQ(meter.GetPercent(), 50);
    meter.Draw(meterPort);
    // The meter has two columns, 5 pixels to either side of x 22, which is 45 / 2 rounded down.
    // Level n lies at y 30 - 4n, so level 3 is read at y 18. The middle column itself stays
    // background.
    const auto level = [&](int32_t n) { return meterPort.GetPixel(45 / 2 - 5, 30 - 4 * n); };
    const auto right = [&](int32_t n) { return meterPort.GetPixel(45 / 2 + 5, 30 - 4 * n); };
    EXPECT_EQ(level(0), kLit);
    EXPECT_EQ(level(2), kLit);
    EXPECT_EQ(right(2), kLit);
    // Level 3 is both lit and the peak; the colour of the peak wins.
    EXPECT_EQ(level(3), kPeak);
    EXPECT_EQ(level(4), kDark);
    EXPECT_EQ(level(6), kDark);
    EXPECT_EQ(meterPort.GetPixel(45 / 2, 30), kGround);

    meter.SetValue(0, 40);
    EXPECT_EQ(meter.GetPercent(), 0);
    meter.Draw(meterPort);
    EXPECT_EQ(level(0), kDark);
    // The value has dropped to 0, but the peak is still where the earlier value left it.
    EXPECT_EQ(level(3), kPeak);
    // The peak sinks through drawing alone, without a new value. Ten more draws are enough to
    // bring it from level 3 to level 0, where it still shows although the value is 0.
    for (int draw = 0; draw < 10; ++draw) meter.Draw(meterPort);
    EXPECT_EQ(level(3), kDark);
    EXPECT_EQ(level(0), kPeak);

    // Once the total exceeds 60 ticks it becomes the full scale: 120 of 240 is 50 percent, where a
    // fixed scale of 60 would give 200.
    meter.SetValue(120, 240);
    EXPECT_EQ(meter.GetPercent(), 50);
}

TEST_F(ExplorerWindow, StatesHaveTheirLabelsAndCommandsTheirLimits) {
    RunInProcess([] {
        const int self = CurrentProcessNumber;
        EXPECT_EQ(GetProcessStateLabel(0, self).text, "Running");
        EXPECT_EQ(GetProcessStateLabel(6, self).text, "Hidden");
        EXPECT_NE(GetProcessStateLabel(0, self).colour, GetProcessStateLabel(6, self).colour);
        EXPECT_EQ(
            GetProcessStateLabel(static_cast<int16_t>(ProcessState::NoSuchProcess), self).text, "");
        // The state alone does not decide the label: 0 reads "Running" for a process that exists,
        // but a number past the last process gives an empty text.
        EXPECT_EQ(GetProcessStateLabel(0, ProcessCount + 1).text, "");
        EXPECT_EQ(GetProcessStateLabel(kNotCreatedYet, self).text, "Not created yet");
    });

    for (int32_t command = process_command::kPause; command <= process_command::kAbort; ++command) {
        // No command may go to number 0, to the process that is asking, or to a number past the
        // end of the process list.
        EXPECT_FALSE(ViewerCommandAllowed(command, 0)) << command;
        EXPECT_FALSE(ViewerCommandAllowed(command, CurrentProcessNumber)) << command;
        EXPECT_FALSE(ViewerCommandAllowed(command, ProcessCount + 1)) << command;
    }
    EXPECT_FALSE(ViewerCommandAllowed(process_command::kPause - 1, 1));
}

// Whatever its number, a process that the application started may be given every command; one
// of the engine's own, such as a package's task, is neither paused nor aborted from the viewer.
TEST_F(ExplorerWindow, TheViewerStopsOnlyTheProcessesThatTheApplicationStarted) {
    RunInProcess([] {
        bool done = false;
        // The processes wait on a reference to done, a local of this body, so both must have ended
        // before the body returns.
        const auto waiter = [&done] { WaitUntil([&done] { return done; }); };
        const ProcessNumber counting = StartProcess(waiter);
        const ProcessNumber task = StartProcess(waiter);
        // Both processes run the same code, so the kind set here is the only difference that the
        // table below can measure.
        SetProcessKind(counting, ProcessKind::Method);
        SetProcessKind(task, ProcessKind::Package);
        using namespace process_command;
        const struct {
            int32_t command;
            bool counting, task;
        } cases[] = {{kPause, true, false}, {kResume, true, false}, {kTrace, true, true},
                     {kHide, true, true},   {kShow, true, true},    {kBringToFront, true, true},
                     {kAbort, true, false}};
        for (const auto& [command, forCounting, forTask] : cases) {
            EXPECT_EQ(ViewerCommandAllowed(command, counting), forCounting) << command;
            EXPECT_EQ(ViewerCommandAllowed(command, task), forTask) << command;
        }
        // Lets both waiters finish; without it RunUntilEnded would wait for processes that never
        // end.
        done = true;
        RunUntilEnded(counting);
        RunUntilEnded(task);
    });
}

// The engine's own processes are known by their numbers as given, not by the places they held
// in some other order of starting: a method's process numbered 3 can be watched.
TEST_F(ExplorerWindow, TheWatchPageOffersTheApplicationsProcessesWhateverTheirNumbers) {
    RunInProcess([] {
        bool done = false;
        std::vector<ProcessNumber> started;
        // Starts processes until one has a number of at least 4, so that low numbers can be tried
        // as well. The test for an empty list comes first because back() needs an element.
        while (started.empty() || started.back() < 4)
            started.push_back(StartProcess([&done] { WaitUntil([&done] { return done; }); }));
        const ProcessNumber saved = FlushProcessNumber;
        // The last process started plays the engine's own one for a while. It must be the only one
        // refused, which shows that the comparison uses this variable and not a fixed number.
        FlushProcessNumber = started.back();
        for (const ProcessNumber number : started)
            EXPECT_EQ(IsWatchableProcess(number, 0), number != FlushProcessNumber) << number;
        // The second argument names a process to leave out; the 0 passed above leaves out none of
        // them.
        EXPECT_FALSE(IsWatchableProcess(started.front(), started.front()));
        EXPECT_FALSE(IsWatchableProcess(static_cast<int16_t>(ProcessCount + 1), 0));
        // The variable is global, so the real number goes back before the processes run on and
        // before later tests read it.
        FlushProcessNumber = saved;
        done = true;
        for (const ProcessNumber number : started) RunUntilEnded(number);
    });
}

TEST_F(ExplorerWindow, ThePlaceOfTheWindowComesBackAsItWasStored) {
    // Without stored bytes the decoder falls back to a default rectangle and page 1.
    const ExplorerPlace missing = DecodeExplorerPlace({});
    EXPECT_EQ(missing.window, Rect(80, 20, 420, 600));
    EXPECT_EQ(missing.page, 1);

    ExplorerPlace place{.window = Rect(10, 30, 300, 500), .page = 3};
    const ByteVector bytes = EncodeExplorerPlace(place);
    // Ten bytes hold five values of two bytes, the four coordinates and the page, with the high
    // byte first: the coordinate 10 becomes 0, 10.
    ASSERT_EQ(bytes.size(), 10u);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 10);
    const ExplorerPlace read = DecodeExplorerPlace(bytes);
    EXPECT_EQ(read.window, place.window);
    EXPECT_EQ(read.page, 3);

    // Page 0 is not a valid page, so it comes back from the round trip as 1, the default.
    place.page = 0;
    EXPECT_EQ(DecodeExplorerPlace(EncodeExplorerPlace(place)).page, 1);
}

TEST_F(ExplorerWindow, WatchedRowsGoThroughTheirStreamAndAreNotShownTwice) {
    RunMethod("vTotal := 5\nDeclareLongintArray(aValues; 3)");
    ExplorerListPane pane(nullptr, ExplorerMode::Watch);
    ASSERT_TRUE(pane.InsertExpressionText("vTotal"));
    ASSERT_TRUE(pane.InsertExpressionText("aValues"));
    ASSERT_TRUE(pane.InsertExpressionText("vTotal * 2"));
    EXPECT_FALSE(pane.InsertExpressionText(""));
    // Expands the second top-level row, aValues, so that the stream written below has an open row
    // to carry.
    pane.Rows().ExpandRow(pane.Rows().NextSiblingRow(pane.Rows().FirstChildRow(kTopLevel)));
    // Typing a row that shows already only selects it.
    ASSERT_TRUE(pane.InsertExpressionText("vTotal"));
    EXPECT_EQ(TopNames(pane).size(), 3u);
    // Row 0 is vTotal, the first expression inserted; the repeated text moved the selection there
    // instead of adding a fourth row.
    EXPECT_EQ(pane.GetSelectedRow(), 0);

    const Handle stream = pane.WriteRowsStream(ExplorerListPane::Which::TopLevel);
    ASSERT_NE(stream, nullptr);
    ExplorerListPane copy(nullptr, ExplorerMode::Watch);
    // The first read gets a duplicate of the handle, which leaves the original for the second read
    // below.
    copy.ReadRowsStream(toolbox::CopyHandle(stream));
    EXPECT_EQ(TopNames(copy), TopNames(pane));
    // TopNames leaves out child rows, so the full count is compared too: it would differ if the
    // open state of aValues were lost on the way.
    EXPECT_EQ(copy.Rows().CountRows(), pane.Rows().CountRows());
    // Reading the same rows into a pane that already has them must leave three top-level rows, not
    // six.
    copy.ReadRowsStream(stream);
    EXPECT_EQ(TopNames(copy).size(), 3u);
}

TEST_F(ExplorerWindow, TheBreakPointListFollowsTheBreakPointsAndTheCatchListItsCommands) {
    DefineMethod("Tally", "$0 := 1\n$0 := 2");
    BreakListPane breaks(nullptr);
    CatchListPane catches(nullptr);
    ProjectMethodLocator tally{1};
    const int32_t id = AddBreakpoint(tally, 2, true);
    ASSERT_NE(id, 0);
    // The break point was added directly and not through the pane, so the pane is brought up to
    // date before its row is selected.
    breaks.UpdateContents(0);
    breaks.SelectRow(0);
    ASSERT_EQ(breaks.GetSelectedRow(), 0);

    breaks.ObeyCommand(break_command::kToggle);
    EXPECT_TRUE(FindBreakpoint(id)->disabled);
    catches.ObeyCommand(break_command::kToggle);  // nothing is selected: nothing happens
    // Adding needs no selection and selects the new catch, which gives the toggle that follows a
    // row to act on.
    catches.ObeyCommand(break_command::kAddCatch);
    ASSERT_EQ(Catches().size(), 1u);
    EXPECT_EQ(catches.GetSelectedRow(), 0);
    catches.ObeyCommand(break_command::kToggle);
    EXPECT_TRUE(Catches().front()->disabled);

    breaks.ObeyCommand(break_command::kDelete);
    EXPECT_EQ(FindBreakpoint(id), nullptr);
    // The selected row went with its break point, so the selection falls back to none, written as
    // -1.
    EXPECT_EQ(breaks.GetSelectedRow(), -1);
    catches.ObeyCommand(break_command::kDeleteAll);
    EXPECT_TRUE(Catches().empty());
}

// The program's own resources, where the lists find their icons and menus.
class DebugListLooks : public ExplorerWindow {
protected:
    // Members are constructed before this body runs, so the pointer refers to a finished resource
    // file.
    DebugListLooks() { ApplicationResources = &program; }
    // This body runs before the members are destroyed, so the global pointer is cleared while the
    // file it refers to still exists.
    ~DebugListLooks() override { ApplicationResources = nullptr; }

    // The middle of the icon of the first row, and its left edge a row lower.
    static constexpr int32_t kIconCentreH = RowListPane::kIndent + 5;
    static constexpr int32_t kIconV = RowListPane::kTitleHeight + 2 + 5;
    static constexpr WindowsColor kEnabledRed = 0x1E1EC8;
    static constexpr WindowsColor kDisabledGrey = 0xA0A0A0;

    ToolboxResourceFile program{toolbox::CurrentResourceFile()};
    DibSectionPort port{200, 60, 32};
};

TEST_F(DebugListLooks, ARowShowsItsIconAndAClickOnTheIconTurnsItOffOrOn) {
    DefineMethod("Tally", "$0 := 1\n$0 := 2");
    BreakListPane breaks(nullptr);
    breaks.ResizeTo(200, 60);
    ProjectMethodLocator tally{1};
    const int32_t id = AddBreakpoint(tally, 2, true);
    breaks.UpdateContents(0);
    breaks.Draw(port);
    EXPECT_EQ(port.GetPixel(kIconCentreH, kIconV), kEnabledRed);
    EXPECT_EQ(breaks.ShownRow(0)->first.front(), 'L') << "no parentheses around the place";

    // A click on the icon changes the break point itself. The rows are then updated before
    // drawing, so that the picture shows the new state.
    breaks.Click(PanePoint(kIconCentreH, kIconV));
    EXPECT_TRUE(FindBreakpoint(id)->disabled);
    breaks.UpdateContents(0);
    breaks.Draw(port);
    EXPECT_NE(port.GetPixel(kIconCentreH, kIconV), kEnabledRed);
    EXPECT_EQ(port.GetPixel(RowListPane::kIndent, kIconV), kDisabledGrey);
    // A click on the text only chooses the row.
    breaks.Click(PanePoint(120, kIconV));
    EXPECT_TRUE(FindBreakpoint(id)->disabled);
}

TEST_F(DebugListLooks, TheMenusOfTheListsGiveTheirCommands) {
    DefineMethod("Tally", "$0 := 1\n$0 := 2");
    BreakListPane breaks(nullptr);
    CatchListPane catches(nullptr);
    ProjectMethodLocator tally{1};
    const int32_t first = AddBreakpoint(tally, 1, true);
    const int32_t second = AddBreakpoint(tally, 2, true);
    breaks.UpdateContents(0);
    breaks.SelectRow(1);

    ResourceMenu breakMenu(&breaks, nullptr, 0, ApplicationResources, kBreakListMenu);
    ASSERT_EQ(breakMenu.CountItems(), 2);
    // Choose returns the number of the command and also carries it out on the pane: only the break
    // point of selected row 1 changes.
    EXPECT_EQ(breakMenu.Choose(2), break_command::kToggle);
    EXPECT_FALSE(FindBreakpoint(first)->disabled);
    EXPECT_TRUE(FindBreakpoint(second)->disabled);

    ResourceMenu catchMenu(&catches, nullptr, 0, ApplicationResources, kCatchListMenu);
    ASSERT_EQ(catchMenu.CountItems(), 3);
    Text255 title;
    static_cast<MenuItem*>(catchMenu.GetEntry(1))->GetText(title);
    EXPECT_EQ(title.ToBytes(), ExplorerText(explorer_text::kProgram, 16));
    catchMenu.Choose(1);
    ASSERT_EQ(Catches().size(), 1u);
    EXPECT_EQ(catches.GetSelectedRow(), 0);
    // The items are chosen in the order 1, 3, 2, because deleting all has to come last for the
    // toggle to find a catch.
    catchMenu.Choose(3);
    EXPECT_TRUE(Catches().front()->disabled);
    catchMenu.Choose(2);
    EXPECT_TRUE(Catches().empty());
    // Both break points go although only one row is selected, so item 1 of this menu deletes the
    // whole list.
    breakMenu.Choose(1);
    EXPECT_TRUE(Breakpoints().empty());
}

// Items 1 to 3 of the catch menu: add, delete all, turn off or on.
TEST_F(DebugListLooks, TheCatchMenuDimsWhatHasNothingToActOn) {
    CatchListPane catches(nullptr);
    // Builds a new menu at each call, so that the items reflect the state of the pane at that
    // moment, and writes one digit per item: "110" means that only the toggle is dimmed.
    const auto enabledItems = [&catches] {
        const std::unique_ptr<ResourceMenu> menu = catches.MakeMenu(nullptr);
        std::string states;
        for (int16_t item = 1; item <= 3; ++item) {
            const NamedCommand* command =
                static_cast<MenuItem*>(menu->GetEntry(item))->GetCommand();
            // An item without a command counts as dimmed; the null test must come before
            // IsEnabled.
            states += command != nullptr && command->IsEnabled() ? '1' : '0';
        }
        return states;
    };
    EXPECT_EQ(enabledItems(), "100") << "an empty list";
    catches.ObeyCommand(break_command::kAddCatch);
    EXPECT_EQ(enabledItems(), "111") << "the new catch is chosen";
    catches.SelectRow(-1);
    EXPECT_EQ(enabledItems(), "110") << "a catch, none chosen";
    catches.ObeyCommand(break_command::kDeleteAll);
    EXPECT_EQ(enabledItems(), "100");
}

TEST_F(DebugListLooks, TheCatchMenuListsTheCommandsByThemeAndCatchesTheOneChosen) {
    CatchListPane catches(nullptr);
    const std::unique_ptr<ResourceMenu> menu = catches.MakeMenu(nullptr);
    ASSERT_NE(menu, nullptr);
    // The menu made by the pane has one entry more than the three of the resource: the submenu of
    // commands at the end.
    ASSERT_EQ(menu->CountItems(), 4);
    auto* list = dynamic_cast<SubmenuItem*>(menu->GetEntry(4));
    ASSERT_NE(list, nullptr);
    Text255 title;
    list->GetText(title);
    EXPECT_EQ(title.ToBytes(), ExplorerText(explorer_text::kProgram, 18));
    Menu* commands = list->GetSubmenu(nullptr);
    ASSERT_NE(commands, nullptr);
    // The native menus must be built first, since the texts and counts below are read from them.
    commands->BuildNative(nullptr, true);

    // The items run on across the themes' submenus: the second theme's first command follows the
    // first theme's.
    win32::Menu* themes = commands->GetNativeMenu();
    ASSERT_GE(win32::GetMenuItemCount(themes), 2);
    EXPECT_EQ(win32::GetMenuItem(themes, 0)->text, CommandsByTheme().front().title.ToString());
    win32::Menu* first = win32::GetMenuItem(themes, 0)->submenu;
    win32::Menu* second = win32::GetMenuItem(themes, 1)->submenu;
    ASSERT_TRUE(first != nullptr && second != nullptr);
    const std::string name = win32::GetMenuItem(second, 0)->text;
    // With 12 commands in the first theme, say, the first command of the second theme would be
    // item 13, although it is the first entry of its own submenu.
    const auto item = static_cast<int16_t>(win32::GetMenuItemCount(first) + 1);
    EXPECT_EQ(commands->Choose(item), break_command::kCatchCommand);
    ASSERT_EQ(Catches().size(), 1u);
    EXPECT_NE(Catches().front()->GetText().find(name), std::string::npos)
        << Catches().front()->GetText() << " for " << name;
    EXPECT_EQ(catches.GetSelectedRow(), 0);
    // Item 0 stands for no choice: Choose answers 0 and the list of catches keeps its single
    // entry.
    EXPECT_EQ(commands->Choose(0), 0) << "no item";
    EXPECT_EQ(Catches().size(), 1u);
}

}  // namespace
}  // namespace kz
