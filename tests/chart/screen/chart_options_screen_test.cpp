// The options of a 3D column chart on a real display: the chart menu's options item opens the
// column options over the chart window, a click draws only the tops, Cancel leaves the columns
// whole and OK takes their fronts away, with screenshots at each step.
#include <string>

#include "support/virtual_display.h"

namespace kz::test {
namespace {

class ChartOptionsOnScreen : public VirtualDisplayTest {
protected:
    // How many pixels of the host window show the colour.
    int CountOf(const Image& picture, const std::string& colour) const {
        int count = 0;
        for (int16_t v = 0; v < hostSize.v; v += 2) {
            for (int16_t h = 0; h < hostSize.h; h += 2) {
                if (PixelOf(picture, {v, h}) == colour) ++count;
            }
        }
        return count;
    }
    // The display once the program has shown what it was told, or after some patience: a
    // picture with as many pixels of the colour as `wanted` holds true of.
    template <typename Wanted>
    Image CaptureWhen(const std::string& colour, const Wanted& wanted) {
        Image picture = Capture();
        for (int tries = 0; tries < kTries && !wanted(CountOf(picture, colour)); ++tries) {
            Run("sleep 0.2");
            picture = Capture();
        }
        return picture;
    }
    static constexpr int kTries = 25;
    // Opens the options from the chart menu and waits for the form.
    void OpenOptions(const std::string& shot) {
        Click(menu);
        Screenshot(shot + "_menu");
        Click(item);
        ASSERT_EQ(trial->WaitForLine("dialog "), "dialog ct_3DColumnOptions")
            << trial->Transcript();
        tops = PointAfter(trial->WaitForLine("object vTops "), 2);
        ok = PointAfter(trial->WaitForLine("object bOK "), 2);
        cancel = PointAfter(trial->WaitForLine("object bCancel "), 2);
        Screenshot(shot);
    }

    Point menu, item, tops, ok, cancel;
};

TEST_F(ChartOptionsOnScreen, TheChartMenuOpensTheColumnOptionsAndOKDrawsOnlyTheTops) {
    StartProgram("chart_options_trial");
    const std::string colours = trial->WaitForLine("colours ");
    const std::string front = colours.substr(8, 6);
    menu = PointAfter(trial->WaitForLine("menu "), 1);
    item = PointAfter(trial->WaitForLine("item "), 1);
    const Point close = PointAfter(trial->WaitForLine("close "), 1);
    EXPECT_EQ(trial->WaitForLine("options "), "options 1 1 75 75 0") << trial->Transcript();
    ASSERT_FALSE(trial->WaitForLine("ready").empty()) << trial->Transcript();
    FindHostWindow("KZ");
    if (IsSkipped() || HasFatalFailure()) return;
    const Image before = CaptureWhen(front, [](int count) { return count > 100; });
    Keep(before, "chart_options_before");
    EXPECT_GT(CountOf(before, front), 100) << "the columns' fronts are drawn";

    OpenOptions("chart_options_open");
    if (HasFatalFailure()) return;
    Click(tops);
    Screenshot("chart_options_tops_checked");
    Click(cancel);
    Expect("closed");
    const Image cancelled = CaptureWhen(front, [](int count) { return count > 100; });
    Keep(cancelled, "chart_options_cancelled");
    EXPECT_GT(CountOf(cancelled, front), 100) << "a cancel keeps the columns whole";

    OpenOptions("chart_options_again");
    if (HasFatalFailure()) return;
    Click(tops);
    Click(ok);
    Expect("closed");
    EXPECT_EQ(trial->WaitForLine("options "), "options 1 1 75 75 1") << trial->Transcript();
    const Image accepted = CaptureWhen(front, [](int count) { return count == 0; });
    Keep(accepted, "chart_options_tops_only");
    EXPECT_EQ(CountOf(accepted, front), 0) << "only the tops are drawn";

    Click(close);
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

}  // namespace
}  // namespace kz::test
