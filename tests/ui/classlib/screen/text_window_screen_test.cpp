// Text panes and the menu bar of the class library on a real display, used with a real mouse and
// keyboard. The text holds 40 lines of "Line N of the styled text" and a return after each:
// 1071 characters.

#include <string>

#include "support/virtual_display.h"

namespace kz::test {
namespace {

class TextWindowOnScreen : public VirtualDisplayTest {
protected:
    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        StartProgram("text_window_trial");
        text = PointAfter(trial->WaitForLine("item text "), 2);
        below = PointAfter(trial->WaitForLine("item text-below "), 2);
        field = PointAfter(trial->WaitForLine("item field "), 2);
        editMenu = PointAfter(trial->WaitForLine("item menu-edit "), 2);
        styleMenu = PointAfter(trial->WaitForLine("item menu-style "), 2);
        ASSERT_FALSE(trial->WaitForLine("ready").empty()) << trial->Transcript();
        FindHostWindow("Text trial");
    }

    // The number after the prefix of the next line that has it.
    int NumberAfter(const std::string& prefix) {
        const std::string line = trial->WaitForLine(prefix);
        EXPECT_FALSE(line.empty()) << trial->Transcript();
        return line.empty() ? -1 : std::stoi(line.substr(prefix.size()));
    }

    // The pixels of a menu title: a disabled one is drawn in another colour.
    std::vector<std::string> TitleAt(const Image& picture, Point middle) const {
        std::vector<std::string> pixels;
        for (int v = -5; v <= 5; ++v) {
            for (int h = -18; h <= 18; ++h)
                pixels.push_back(PixelOf(picture, middle + Point(v, h)));
        }
        return pixels;
    }

    Point text;
    Point below;
    Point field;
    Point editMenu;
    Point styleMenu;
};

TEST_F(TextWindowOnScreen, StyledTextIsTypedSelectedCutPastedAndScrolled) {
    Click(text);
    Keys("H i space");
    Expect("text 1074 3 3");
    Keys("shift+Right shift+Right shift+Right shift+Right");
    Expect("text 1074 3 7");
    Keys("shift+Left");
    Expect("text 1074 3 6");
    Screenshot("text_shift_selected");
    Keys("shift+Down");
    const int lineEnd = NumberAfter("text 1074 3 ");
    EXPECT_GT(lineEnd, 30) << "into the second line";
    Keys("shift+Up");
    Expect("text 1074 3 6");

    Keys("ctrl+x");
    Expect("text 1071 3 3");
    Screenshot("text_cut");
    Keys("Left Left Left ctrl+v");
    Expect("text 1074 3 3");
    Screenshot("text_pasted");

    // A drag along the first line selects from where it started.
    Drag(text, Point(0, 60));
    const int dragged = NumberAfter("text 1074 0 ");
    EXPECT_GT(dragged, 8);
    Screenshot("text_mouse_selected");

    Keys("Next");
    EXPECT_EQ(NumberAfter("scrolled "), 210) << "a page less the overlap";
    Keys("Prior");
    Expect("scrolled 0");

    // Held below the view, a selection drag scrolls the text a line at a time.
    Run("xdotool mousemove " + At(text) + " mousedown 1 mousemove " + At(below) + " sleep 1.5");
    const int scrolled = NumberAfter("scrolled ");
    EXPECT_GT(scrolled, 0);
    // The lines in view are selected across the whole width, far right of the mouse too.
    const Point farRight = text + Point(100, 280);
    Image held = Capture();
    for (int tries = 0; tries < 50 && PixelOf(held, farRight) == "FFFFFF"; ++tries)
        held = Capture();
    Keep(held, "screen_text_drag_scrolled");
    EXPECT_NE(PixelOf(held, farRight), "FFFFFF") << "the highlight reaches the view's right side";
    Run("xdotool mouseup 1");
    EXPECT_GT(NumberAfter("text 1074 0 "), 300) << "the selection follows far down";
    Screenshot("text_drag_released");
    Keys("Escape");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

TEST_F(TextWindowOnScreen, TheMenuBarFollowsTheCommandsAndTheFieldUndoesTyping) {
    Click(text);
    // Nothing is selected: Cut and Copy are dimmed in the Edit menu.
    Click(editMenu);
    Screenshot("text_edit_menu_no_selection");
    Keys("Escape");
    Keys("shift+Right shift+Right");
    Expect("status 7C");
    Click(editMenu);
    Screenshot("text_edit_menu_selection");
    Keys("Escape");

    const Image before = Capture();
    Keys("F2");
    Expect("style 0");
    Image after = Capture();
    for (int tries = 0; tries < 50 && TitleAt(after, styleMenu) == TitleAt(before, styleMenu);
         ++tries)
        after = Capture();
    Keep(after, "screen_text_style_disabled");
    EXPECT_NE(TitleAt(after, styleMenu), TitleAt(before, styleMenu)) << "the title is dimmed";
    EXPECT_EQ(TitleAt(after, editMenu), TitleAt(before, editMenu));
    Keys("F2");
    Expect("style 1");

    // The field's undo takes back its control's value.
    Click(field + Point(0, 150));
    Expect("status 70");
    Keys("x y");
    Expect("field Helloxy");
    Screenshot("text_field_typed");
    Keys("ctrl+z");
    Expect("field Hello");
    Screenshot("text_field_undone");
    Keys("Escape");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

}  // namespace
}  // namespace kz::test
