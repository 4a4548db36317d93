// A kit window on a real display, used with a real mouse and keyboard.

#include "support/virtual_display.h"

namespace kz::test {
namespace {

class KitWindowOnScreen : public VirtualDisplayTest {
protected:
    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        StartProgram("kit_window_trial");
        field = PointAfter(trial->WaitForLine("item field "), 2);
        box = PointAfter(trial->WaitForLine("item box "), 2);
        separator = PointAfter(trial->WaitForLine("item separator "), 2);
        initial = trial->WaitForLine("state ");
        ASSERT_FALSE(trial->WaitForLine("ready").empty()) << trial->Transcript();
        FindHostWindow("Kit trial");
    }

    Point field;
    Point box;
    Point separator;
    std::string initial;
};

TEST_F(KitWindowOnScreen, ItsBoxCyclesItsFocusMovesItsSeparatorDragsAndItsKeysEndIt) {
    Screenshot("kit_start");
    // state FOCUS VALUE LEFT RIGHT: the field has the focus, the box is off.
    EXPECT_EQ(initial, "state 1 0 200 205");

    // Three states in turn; a press that is released outside the box changes nothing.
    Click(box);
    Expect("state 1 1 200 205");
    Click(box);
    Expect("state 1 2 200 205");
    Screenshot("kit_mixed");
    Click(box);
    Expect("state 1 0 200 205");
    Drag(box, {0, 300});
    Keys("Tab");
    Expect("state 3 0 200 205");

    // Tab and Shift-Tab move between the two items that take the focus, both ways round.
    Keys("Tab");
    Expect("state 1 0 200 205");
    Keys("shift+Tab");
    Expect("state 3 0 200 205");
    Keys("shift+Tab");
    Expect("state 1 0 200 205");
    Run("xdotool type --delay 40 Ann");
    Expect("text Ann");
    Keys("Return");
    Expect("dismiss 3");

    // The separator moves across only, and the panes follow it.
    Drag(separator, {40, 60});
    Expect("state 1 0 260 265");
    Screenshot("kit_split");
    Keys("Escape");
    Expect("dismiss 1");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

}  // namespace
}  // namespace kz::test
