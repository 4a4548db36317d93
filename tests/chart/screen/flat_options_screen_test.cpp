// A column chart's options changed from the chart window's menu on a real display: with no gap
// between the categories and half of each bar covered by the next, the bars reach into the room
// that the gap had left; a double click on the chart gives the gap back. Screenshots of each step.
#include <chrono>
#include <thread>

#include "support/virtual_display.h"

namespace kz::test {
namespace {

class FlatChartOptionsOnScreen : public VirtualDisplayTest {};

TEST_F(FlatChartOptionsOnScreen, NoGapAndHalfOverlapSpreadTheBarsOverTheirCategory) {
    StartProgram("flat_options_trial");
    const Point chartMenu = PointAfter(trial->WaitForLine("chart "), 1);
    const Point first = PointAfter(trial->WaitForLine("first "), 1);
    const Point second = PointAfter(trial->WaitForLine("second "), 1);
    const Point gapLeft = PointAfter(trial->WaitForLine("gapleft "), 1);
    const Point gapRight = PointAfter(trial->WaitForLine("gapright "), 1);
    const Point close = PointAfter(trial->WaitForLine("close "), 1);
    ASSERT_FALSE(trial->WaitForLine("ready").empty()) << trial->Transcript();
    FindHostWindow("Chart options trial");
    if (IsSkipped() || HasFatalFailure()) return;

    // The host presents the window when the program next waits: the chart is there once its
    // first bar stands out from the plot.
    Image before = Capture();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (PixelOf(before, first) == PixelOf(before, gapLeft) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        before = Capture();
    }
    Keep(before, "screen_flat_options_before");
    const std::string firstColour = PixelOf(before, first);
    const std::string secondColour = PixelOf(before, second);
    const std::string plotColour = PixelOf(before, gapLeft);
    ASSERT_NE(firstColour, plotColour) << "the gap is empty before\n" << trial->Transcript();
    ASSERT_NE(secondColour, plotColour);
    EXPECT_EQ(PixelOf(before, gapRight), plotColour);

    // The dialog opens with the overlap chosen: typed over, then the gap after Tab; Return is OK.
    Click(chartMenu);
    Keys("o");
    Screenshot("flat_options_menu_chosen");
    Keys("5 0 Tab 0");
    Screenshot("flat_options_dialog");
    Keys("Return");
    ScreenshotShowing("flat_options_after",
                      {{gapLeft, firstColour, "the first bar from the slot's left edge"},
                       {gapRight, secondColour, "the second bar to the slot's right edge"}});
    // A double click on the chart opens the same dialog: the gap back, the overlap kept.
    Click(first, 2);
    Keys("Tab 2 5");
    Screenshot("flat_options_double_clicked");
    Keys("Return");
    ScreenshotShowing("flat_options_gap_again",
                      {{gapLeft, plotColour, "the gap before the first bar again"},
                       {gapRight, plotColour, "the gap after the second bar again"}});
    Click(close);
    EXPECT_EQ(trial->WaitForLine("options "), "options 0 0 50 25") << trial->Transcript();
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

}  // namespace
}  // namespace kz::test
