// Editing in a chart window on a real display: two shapes marked with a marquee, grouped and sent
// behind the line with the menus' keys, a text made with the text tool and typed into, each change
// undone and redone from the keyboard, with screenshots at each step.
#include "support/virtual_display.h"

namespace kz::test {
namespace {

constexpr const char* kOrange = "FF8000";
constexpr const char* kBlack = "000000";

class ChartEditOnScreen : public VirtualDisplayTest {};

TEST_F(ChartEditOnScreen, ShapesAreGroupedSentBackAndATextTypedEachUndoneAndRedone) {
    StartProgram("chart_edit_trial");
    const Point crossing = PointAfter(trial->WaitForLine("crossing "), 1);
    const std::string marquee = trial->WaitForLine("marquee ");
    const Point from = PointAfter(marquee, 1);
    const Point to = PointAfter(marquee, 3);
    const Point textTool = PointAfter(trial->WaitForLine("texttool "), 1);
    const Point blank = PointAfter(trial->WaitForLine("blank "), 1);
    const Point close = PointAfter(trial->WaitForLine("close "), 1);
    ASSERT_FALSE(trial->WaitForLine("ready").empty()) << trial->Transcript();
    FindHostWindow("Chart edit trial");
    if (IsSkipped() || HasFatalFailure()) return;
    ScreenshotShowing("chart_edit_start", {{crossing, kOrange, "the box above the line"}});

    Drag(from, {static_cast<int16_t>(to.v - from.v), static_cast<int16_t>(to.h - from.h)});
    Keys("ctrl+g");
    ScreenshotShowing("chart_edit_grouped", {{crossing, kOrange, "the group above the line"}});
    Keys("ctrl+b");
    ScreenshotShowing("chart_edit_sent_back", {{crossing, kBlack, "the line above the group"}});
    Keys("ctrl+z");
    ScreenshotShowing("chart_edit_back_undone", {{crossing, kOrange, "the group in front again"}});
    Keys("ctrl+z");
    ScreenshotShowing("chart_edit_back_redone", {{crossing, kBlack, "the group behind again"}});

    Click(textTool);
    Click(blank);
    Keys("S a l e s");
    Screenshot("chart_edit_typed");
    Keys("ctrl+z");
    Screenshot("chart_edit_typing_undone");
    Keys("ctrl+z");
    Screenshot("chart_edit_typing_redone");
    Click(close);
    EXPECT_EQ(trial->WaitForLine("order "), "order glt") << trial->Transcript();
    EXPECT_EQ(trial->WaitForLine("text "), "text Sales") << trial->Transcript();
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

}  // namespace
}  // namespace kz::test
