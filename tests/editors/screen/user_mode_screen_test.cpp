// The frame tool bar and the search by indexed fields on a real display, worked with a real mouse
// and keyboard: resting on a button shows its tip, which goes after five seconds; a press on the
// button runs its menu item, here the search, and the keys typed into the search window select the
// parts that match them.
#include <string>

#include "support/virtual_display.h"

namespace kz::test {
namespace {

class UserModeOnScreen : public VirtualDisplayTest {
protected:
    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        StartProgram("user_mode_trial");
        searchButton = PointAfter(trial->WaitForLine("button 1 "), 2);
        ASSERT_NE(searchButton.h, 0) << trial->Transcript();
        FindHostWindow("KZ");
    }

    Point searchButton;
};

TEST_F(UserModeOnScreen, AToolButtonTellsItsItemAndRunsIt) {
    Run("xdotool mousemove " +
        At({static_cast<int16_t>(searchButton.v + 40), static_cast<int16_t>(searchButton.h + 40)}));
    Run("xdotool mousemove " + At(searchButton));
    Expect("tip shown");
    Screenshot("tool_bar_tip");
    Expect("tip hidden");
    Screenshot("tool_bar_tip_gone");

    Click(searchButton);
    Expect("chosen 1");
    const Point window = PointAfter(trial->WaitForLine("search "), 1);
    EXPECT_NE(window.h, 0) << trial->Transcript();
    Run("xdotool type --delay 40 'bolt'");
    Keys("Tab");
    Run("xdotool type --delay 40 '10'");
    Screenshot("indexed_search_typed");
    Keys("Return");
    Expect("found 0");
    Screenshot("indexed_search_done");
    trial->Terminate();
}

}  // namespace
}  // namespace kz::test
