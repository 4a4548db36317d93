#include <gtest/gtest.h>

#include "debugger/break_points.h"
#include "debugger/call_chain.h"
#include "debugger/method_locator.h"
#include "debugger/process_hooks.h"
#include "debugger/window/break_panes.h"
#include "debugger/window/explorer_list_pane.h"
#include "debugger/window/process_viewer.h"
#include "debugger/window/runtime_explorer.h"
#include "platform/toolbox/memory.h"
#include "shell/processes/process_number.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "support/sample_commands.h"

namespace kz {
namespace {

class ExplorerWindow : public test::SampleCommandsTest {
protected:
    ExplorerWindow() {
        CallChainOnProcessCreated();
        ClearDebugLists();
    }
    ~ExplorerWindow() override {
        ClearDebugLists();
        CallChainOnProcessEnded();
    }

    static std::vector<std::string> TopNames(ExplorerListPane& pane) {
        return pane.Rows().ChildNames();
    }
};

TEST_F(ExplorerWindow, TheProcessHistoryTakesOneSampleForEachSecondAndWraps) {
    ProcessHistory history;
    TakeSamples(history, 0, 100, 1);
    EXPECT_EQ(history.Count(), 1u);
    EXPECT_EQ(history.CpuBack(0), 0);
    // Five seconds in which the process ran 300 ticks: five equal samples.
    TakeSamples(history, 5, 400, 5);
    ASSERT_EQ(history.Count(), 6u);
    for (size_t age = 0; age < 5; ++age) {
        EXPECT_EQ(history.CpuBack(age), 60) << age;
        EXPECT_EQ(history.StateBack(age), 5) << age;
    }
    EXPECT_EQ(history.StateBack(5), 0);
    EXPECT_EQ(history.StateBack(6), kNotCreatedYet);

    for (int second = 0; second < 2000; ++second) TakeSamples(history, 1, 400, 1);
    TakeSamples(history, 6, 430, 1);
    EXPECT_EQ(history.Count(), kHistoryLength);
    EXPECT_EQ(history.StateBack(0), 6);
    EXPECT_EQ(history.CpuBack(0), 30);
    EXPECT_EQ(history.StateBack(1), 1);
    EXPECT_EQ(history.StateBack(kHistoryLength - 1), 1);
}

TEST_F(ExplorerWindow, StatesHaveTheirLabelsAndCommandsTheirLimits) {
    RunInProcess([] {
        const int self = CurrentProcessNumber;
        EXPECT_EQ(GetProcessStateLabel(0, self).text, "Running");
        EXPECT_EQ(GetProcessStateLabel(6, self).text, "Hidden");
        EXPECT_NE(GetProcessStateLabel(0, self).colour, GetProcessStateLabel(6, self).colour);
        EXPECT_EQ(
            GetProcessStateLabel(static_cast<int16_t>(ProcessState::NoSuchProcess), self).text, "");
        EXPECT_EQ(GetProcessStateLabel(0, ProcessCount + 1).text, "");
        EXPECT_EQ(GetProcessStateLabel(kNotCreatedYet, self).text, "Not created yet");
    });

    for (int32_t command = process_command::kPause; command <= process_command::kAbort; ++command) {
        EXPECT_FALSE(ViewerCommandAllowed(command, 0)) << command;
        EXPECT_FALSE(ViewerCommandAllowed(command, CurrentProcessNumber)) << command;
        EXPECT_FALSE(ViewerCommandAllowed(command, ProcessCount + 1)) << command;
    }
    EXPECT_FALSE(ViewerCommandAllowed(process_command::kPause - 1, 1));
}

TEST_F(ExplorerWindow, ThePlaceOfTheWindowComesBackAsItWasStored) {
    const ExplorerPlace missing = DecodeExplorerPlace({});
    EXPECT_EQ(missing.window, Rect(80, 20, 420, 600));
    EXPECT_EQ(missing.page, 1);

    ExplorerPlace place{.window = Rect(10, 30, 300, 500), .page = 3};
    const ByteVector bytes = EncodeExplorerPlace(place);
    ASSERT_EQ(bytes.size(), 10u);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 10);
    const ExplorerPlace read = DecodeExplorerPlace(bytes);
    EXPECT_EQ(read.window, place.window);
    EXPECT_EQ(read.page, 3);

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
    pane.Rows().ExpandRow(pane.Rows().NextSiblingRow(pane.Rows().FirstChildRow(kTopLevel)));
    // Typing a row that shows already only selects it.
    ASSERT_TRUE(pane.InsertExpressionText("vTotal"));
    EXPECT_EQ(TopNames(pane).size(), 3u);
    EXPECT_EQ(pane.GetSelectedRow(), 0);

    const Handle stream = pane.WriteRowsStream(ExplorerListPane::Which::TopLevel);
    ASSERT_NE(stream, nullptr);
    ExplorerListPane copy(nullptr, ExplorerMode::Watch);
    copy.ReadRowsStream(TbHandToHand(stream));
    EXPECT_EQ(TopNames(copy), TopNames(pane));
    EXPECT_EQ(copy.Rows().CountRows(), pane.Rows().CountRows());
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
    breaks.UpdateContents(0);
    breaks.SelectRow(0);
    ASSERT_EQ(breaks.GetSelectedRow(), 0);

    breaks.ObeyCommand(break_command::kToggle);
    EXPECT_TRUE(FindBreakpoint(id)->disabled);
    catches.ObeyCommand(break_command::kToggle);  // nothing is selected: nothing happens
    catches.ObeyCommand(break_command::kAddCatch);
    ASSERT_EQ(Catches().size(), 1u);
    EXPECT_EQ(catches.GetSelectedRow(), 0);
    catches.ObeyCommand(break_command::kToggle);
    EXPECT_TRUE(Catches().front()->disabled);

    breaks.ObeyCommand(break_command::kDelete);
    EXPECT_EQ(FindBreakpoint(id), nullptr);
    EXPECT_EQ(breaks.GetSelectedRow(), -1);
    catches.ObeyCommand(break_command::kDeleteAll);
    EXPECT_TRUE(Catches().empty());
}

}  // namespace
}  // namespace kz
