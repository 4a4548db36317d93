// A hierarchical list on a real display, used with a real mouse and keyboard.
#include <sstream>
#include <thread>

#include "support/virtual_display.h"

namespace kz::test {
namespace {

using namespace std::chrono_literals;

class ListOnScreen : public VirtualDisplayTest {
protected:
    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        StartProgram("hier_list_trial");
        downArrow = PointAfter(trial->WaitForLine("bar "), 1);
        pageDown = PointAfter(trial->WaitForLine("page "), 1);
        fruitBox = PointAfter(trial->WaitForLine("box 1 "), 2);
        ASSERT_FALSE(trial->WaitForLine("ready").empty()) << trial->Transcript();
        FindHostWindow("List trial");
    }

    // Waits for the highlight that the trial reports, and sees it on the screen.
    void ScreenshotOfSelection(const std::string& name) {
        const std::string line = trial->WaitForLine("highlight ");
        ASSERT_FALSE(line.empty()) << trial->Transcript();
        const Point at = PointAfter(line, 1);
        const std::string colour = line.substr(line.rfind(' ') + 1);
        ScreenshotShowing(name, {{at, colour, "the selected row's highlight"}});
    }

    Point downArrow;
    Point pageDown;
    Point fruitBox;
};

TEST_F(ListOnScreen, AListExpandsScrollsFindsByTypingAndEditsInPlace) {
    Screenshot("hier_start");

    Click(fruitBox);
    ScreenshotOfSelection("hier_expanded");
    Expect("state 36 0 1 Fruit");
    // Typing looks among the children of the selected open item.
    Keys("b");
    Expect("state 36 0 3 Banana");

    for (int click = 1; click <= 3; ++click) {
        Click(downArrow);
        Expect("state 36 " + std::to_string(click) + " 3 Banana");
    }
    Screenshot("hier_scrolled");
    Click(pageDown);
    const Point row20 = PointAfter(trial->WaitForLine("row 20 "), 2);
    const std::string paged = trial->WaitForLine("state 36 ");
    int rows = 0, top = 0;
    std::istringstream(paged.substr(6)) >> rows >> top;
    EXPECT_GT(top, 3) << paged;

    // Among the items of the top level, after a pause that starts the typing afresh.
    Click(row20);
    Expect("state 36 " + std::to_string(top) + " 20 Item 15");
    std::this_thread::sleep_for(1s);
    Keys("z e");
    const std::string zebra = trial->WaitForLine("row 36 ");
    ScreenshotOfSelection("hier_found");
    const std::string found = trial->WaitForLine("state 36 ");
    EXPECT_TRUE(found.ends_with(" 36 Zebra")) << found;

    Run("xdotool mousemove " + At(PointAfter(zebra, 2)) + " keydown ctrl click 1 keyup ctrl");
    Expect("edit open");
    // The click put the caret into the text.
    Keys("End BackSpace BackSpace BackSpace BackSpace BackSpace");
    Run("xdotool type --delay 40 Okapi");
    std::this_thread::sleep_for(200ms);
    Screenshot("hier_editing");
    Keys("Return");
    Expect("text 36 Okapi");
    ScreenshotOfSelection("hier_edited");

    Keys("ctrl+q");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

}  // namespace
}  // namespace kz::test
