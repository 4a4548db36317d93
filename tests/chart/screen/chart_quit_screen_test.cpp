// Quitting on a real display while a chart window shows a changed chart: the user clears the
// chart of the sample's invoices and ends the program as closing its window does; the chart asks
// whether to keep its changes, without a Cancel, and Save writes it where the user types, before
// the program ends. Screenshots at each step.
#include <filesystem>
#include <string>

#include "support/virtual_display.h"

namespace kz::test {
namespace {

class ChartQuitOnScreen : public VirtualDisplayTest {
protected:
    // A dialog's window takes a moment to come up.
    void Settle() { Run("sleep 1"); }
};

TEST_F(ChartQuitOnScreen, AChangedChartAsksToBeSavedBeforeTheProgramEnds) {
    StartProgram("chart_quit_trial");
    const std::string pid = trial->WaitForLine("pid ");
    const std::string file = trial->WaitForLine("file ");
    const Point chart = PointAfter(trial->WaitForLine("chart "), 1);
    ASSERT_EQ(trial->WaitForLine("ready"), "ready") << trial->Transcript();
    const size_t space = file.find(' ', 5);
    ASSERT_NE(space, std::string::npos) << file;
    const std::filesystem::path saved = file.substr(5, space - 5);
    const std::string typed = file.substr(space + 1);
    FindHostWindow("KZ");
    if (IsSkipped() || HasFatalFailure()) return;
    Screenshot("chart_quit_start");

    // Everything selected and cleared.
    Click(chart);
    Keys("ctrl+a");
    Keys("BackSpace");
    ASSERT_EQ(trial->WaitForLine("modified"), "modified") << trial->Transcript();
    Screenshot("chart_quit_cleared");

    // The host asks the program to end, as closing its window does.
    Run("kill -TERM " + pid.substr(4));
    const Point save = PointAfter(trial->WaitForLine("place vOk "), 2);
    EXPECT_FALSE(trial->WaitForLine("place vDiscard ").empty()) << trial->Transcript();
    EXPECT_EQ(trial->WaitForLine("cancel "), "cancel off") << trial->Transcript();
    ASSERT_EQ(trial->WaitForLine("front "), "front ct_SaveChanges") << trial->Transcript();
    Settle();
    Screenshot("chart_quit_question");

    Click(save);
    Settle();
    Screenshot("chart_quit_save_as");
    Keys("ctrl+a");
    Run("xdotool type --delay 40 " + Quoted(typed));
    Keys("Return");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
    EXPECT_TRUE(std::filesystem::exists(saved)) << saved;
    if (std::filesystem::exists(saved)) {
        EXPECT_GT(std::filesystem::file_size(saved), 0u) << saved;
    }
}

}  // namespace
}  // namespace kz::test
