// A chart in an area of a window on a real display: drawn, kept as a picture field keeps it, and
// editable again when the program comes back.
#include <filesystem>

#include "support/test_folders.h"
#include "support/virtual_display.h"

namespace kz::test {
namespace {

class ChartAreaOnScreen : public VirtualDisplayTest {
protected:
    // Starts the trial on the field file and learns where it drew.
    void StartTrial() {
        StartProgram("chart_area_trial", {field.string()});
        const std::string fillLine = trial->WaitForLine("fill ");
        ASSERT_FALSE(fillLine.empty()) << trial->Transcript();
        fill = PointAfter(fillLine, 1);
        fillColour = fillLine.substr(fillLine.rfind(' ') + 1);
        view = PointAfter(trial->WaitForLine("view "), 1);
        ASSERT_FALSE(trial->WaitForLine("ready").empty()) << trial->Transcript();
        FindHostWindow("Chart trial");
    }

    // A handle is a 5 x 5 square about its point, so its corner pixel lies off the frame.
    Point HandleCorner(const std::string& line) {
        const Point at = PointAfter(line, 1);
        return {static_cast<int16_t>(at.v - 2), static_cast<int16_t>(at.h - 2)};
    }

    std::filesystem::path field = ScratchFolder() / "sales_chart.field";
    Point fill;
    std::string fillColour;
    Point view;
};

TEST_F(ChartAreaOnScreen, AChartIsDrawnKeptInItsFieldAndEditableAfterARestart) {
    std::filesystem::remove(field);
    StartTrial();
    if (IsSkipped() || HasFatalFailure()) return;
    ScreenshotShowing("chart_area_drawn", {{fill, fillColour, "the filled rectangle"}});
    Keys("s");
    EXPECT_FALSE(trial->WaitForLine("saved ").empty()) << trial->Transcript();
    Keys("ctrl+q");
    ASSERT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
    ASSERT_TRUE(std::filesystem::exists(field));

    StartTrial();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_NE(trial->Transcript().find("restored 4"), std::string::npos) << trial->Transcript();
    ScreenshotShowing("chart_area_restored", {{fill, fillColour, "the restored rectangle"}});

    Click(view);
    Expect("selected 4");
    const Point handle = HandleCorner(trial->WaitForLine("handle "));
    ScreenshotShowing("chart_area_selected", {{handle, "000000", "the rectangle's handle"}});

    Keys("Right");
    const Point moved = HandleCorner(trial->WaitForLine("moved "));
    EXPECT_EQ(moved.h, handle.h + 10);
    ScreenshotShowing("chart_area_moved", {{moved, "000000", "the moved handle"}});
    Keys("ctrl+q");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

}  // namespace
}  // namespace kz::test
