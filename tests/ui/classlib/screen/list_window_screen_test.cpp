// The class library's lists on a real display, used with a real mouse and keyboard: a list pane of
// 100,000 rows, a check list and the colour grid of a button.

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "support/virtual_display.h"

namespace kz::test {
namespace {

using namespace std::chrono_literals;

class ListWindowOnScreen : public VirtualDisplayTest {
protected:
    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        StartProgram("list_window_trial");
        for (const char* name :
             {"edge-a", "header-b", "list", "check-2", "name-4", "colour", "colour-grid"})
            items[name] = PointAfter(trial->WaitForLine(std::string("item ") + name + " "), 2);
        ASSERT_FALSE(trial->WaitForLine("ready").empty()) << trial->Transcript();
        FindHostWindow("List trial");
    }

    // The scroll position that a "list V" line gives.
    int ScrolledTo() {
        const std::string line = trial->WaitForLine("list ");
        EXPECT_FALSE(line.empty()) << trial->Transcript();
        return line.empty() ? -1 : std::stoi(line.substr(5));
    }

    std::map<std::string, Point> items;
};

// End shows the last rows at once, as Home shows the first; the rows in view are drawn afresh.
TEST_F(ListWindowOnScreen, AListOfAHundredThousandRowsGoesToItsEndAtOnce) {
    const Point inList = items["list"];
    const std::string top = PixelOf(Capture(), inList);
    const auto pressed = std::chrono::steady_clock::now();
    Keys("End");
    const int end = ScrolledTo();
    const auto took = std::chrono::steady_clock::now() - pressed;
    Screenshot("list_end");
    // 100,000 rows of at least 12 pixels, in a view less than 320 high.
    EXPECT_GT(end, 100'000 * 12 - 320);
    EXPECT_LT(took, 5s) << "the end comes at once, not row by row";
    Keys("End");
    EXPECT_EQ(ScrolledTo(), end) << "the end stays the end";
    Keys("Home");
    EXPECT_EQ(ScrolledTo(), 0);
    Screenshot("list_home");
    EXPECT_EQ(PixelOf(Capture(), inList), top);
    Keys("Escape");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

TEST_F(ListWindowOnScreen, AColumnEdgeFollowsTheMouse) {
    Drag(items["edge-a"], Point(0, 40));
    const std::string line = trial->WaitForLine("column 1 ");
    ASSERT_FALSE(line.empty()) << trial->Transcript();
    Screenshot("list_column_wider");
    EXPECT_GT(std::stoi(line.substr(9)), 40) << line;
    Keys("Escape");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

// Bars 1 and 2 of 8 start checked. A click on a box toggles it and makes its row current; the
// arrows move the current row and the space bar toggles it.
TEST_F(ListWindowOnScreen, ACheckListIsToggledByMouseAndByKeys) {
    Click(items["check-2"]);
    Expect("checks 10000000 2");
    Screenshot("list_checks_clicked");
    Keys("Down Down space");
    Expect("checks 10010000 4");
    Keys("Up space");
    Expect("checks 10110000 3");
    Screenshot("list_checks_keys");
    Keys("Escape");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

TEST_F(ListWindowOnScreen, TheColourGridOfAButtonStoresTheChosenColour) {
    Click(items["colour"]);
    Screenshot("list_colour_grid");
    Click(items["colour-grid"] + Point(30, 30));
    const std::string line = trial->WaitForLine("colour ");
    ASSERT_FALSE(line.empty()) << trial->Transcript();
    EXPECT_NE(line, "colour 16777215") << "a colour of the grid, not the white it had";
    Keys("Escape");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

// The list, its headers, the check list and its scroll bar are drawn by the look: each look shows
// them differently, with the current row of the check list selected.
TEST_F(ListWindowOnScreen, TheListsShowInEachLook) {
    Click(items["check-2"]);
    Expect("checks 10000000 2");
    std::vector<std::string> shown;
    for (const char* look : {"0", "1", "2", "3"}) {
        Keys("L");
        Expect(std::string("look ") + look);
        const std::string path = Screenshot(std::string("list_look_") + look);
        shown.push_back(PixelOf(Capture(), items["header-b"]) +
                        PixelOf(Capture(), items["name-4"]));
        EXPECT_FALSE(path.empty());
    }
    EXPECT_NE(shown.front(), shown[1]) << "the looks differ";
    Keys("Escape");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

TEST_F(ListWindowOnScreen, TheProgramEndsWhenAskedTo) {
    EXPECT_EQ(trial->Terminate(), 0) << trial->Transcript();
}

}  // namespace
}  // namespace kz::test
