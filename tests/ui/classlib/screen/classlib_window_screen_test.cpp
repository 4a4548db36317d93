// A window of the class library on a real display, used with a real mouse and keyboard.

#include "support/virtual_display.h"

namespace kz::test {
namespace {

class ClassLibraryWindowOnScreen : public VirtualDisplayTest {
protected:
    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        StartProgram("classlib_window_trial");
        bold = PointAfter(trial->WaitForLine("item Bold "), 2);
        italic = PointAfter(trial->WaitForLine("item Italic "), 2);
        boldToo = PointAfter(trial->WaitForLine("item Bold too "), 3);
        a = PointAfter(trial->WaitForLine("item a "), 2);
        b = PointAfter(trial->WaitForLine("item b "), 2);
        c = PointAfter(trial->WaitForLine("item c "), 2);
        ASSERT_FALSE(trial->WaitForLine("ready").empty()) << trial->Transcript();
        FindHostWindow("Class library trial");
    }

    Point bold;
    Point italic;
    Point boldToo;
    Point a;
    Point b;
    Point c;
};

// A point a little inside a button, away from its title.
Point Corner(Point middle) {
    return {static_cast<int16_t>(middle.v - 8), static_cast<int16_t>(middle.h - 34)};
}

TEST_F(ClassLibraryWindowOnScreen, ClicksReachThePaneUnderThePointAndCommandsRedrawEveryButton) {
    ScreenshotShowing("classlib_start", {{Corner(bold), "FFFFFF", "Bold off"},
                                         {Corner(boldToo), "FFFFFF", "its twin off"}});
    // The click reaches the nested button, in its own coordinates, and sends its command.
    Click(bold);
    Expect("click bold 40 12");
    Expect("command 20 1");
    ScreenshotShowing("classlib_bold", {{Corner(bold), "003399", "Bold on"},
                                        {Corner(boldToo), "003399", "its twin, elsewhere, too"},
                                        {Corner(italic), "FFFFFF", "Italic stays off"}});
    Click(boldToo);
    Expect("click bold2 40 12");
    Expect("command 20 0");
    ScreenshotShowing("classlib_plain", {{Corner(bold), "FFFFFF", "Bold off again"}});

    // Two levels down, the pane under the point gets the click and the focus.
    Click(c);
    Expect("click c 35 12");
    Expect("focus c");
    Keys("Escape");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

// The window gives the first pane of its chain the focus when it has none.
TEST_F(ClassLibraryWindowOnScreen, TabAndShiftTabWalkTheFocusBothWays) {
    Keys("Tab");
    Expect("focus b");
    Keys("Tab");
    Expect("focus c");
    Keys("Tab");
    Expect("focus a");
    Screenshot("classlib_focus_a");
    Keys("shift+Tab");
    Expect("focus c");
    Keys("shift+Tab");
    Expect("focus b");
    Keys("Escape");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

}  // namespace
}  // namespace kz::test
