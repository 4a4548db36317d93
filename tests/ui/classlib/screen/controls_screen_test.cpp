// The class library's controls on a real display, used with a real mouse and keyboard.

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "support/virtual_display.h"

namespace kz::test {
namespace {

class ControlsOnScreen : public VirtualDisplayTest {
protected:
    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        StartProgram("controls_trial");
        for (const char* name :
             {"box", "box-off", "push", "push-off", "toggle", "left", "right", "font", "fruit",
              "town", "name", "icon", "go", "colour", "pattern", "line"})
            items[name] = PointAfter(trial->WaitForLine(std::string("item ") + name + " "), 2);
        arrow = PointAfter(trial->WaitForLine("arrow fruit "), 2);
        ASSERT_FALSE(trial->WaitForLine("ready").empty()) << trial->Transcript();
        FindHostWindow("Controls trial");
    }

    // The pixels of a square of 2 * half around the point.
    std::vector<std::string> Around(const Image& picture, Point middle, int half) const {
        std::vector<std::string> pixels;
        for (int v = -half; v < half; ++v) {
            for (int h = -half; h < half; ++h)
                pixels.push_back(PixelOf(picture, middle + Point(v, h)));
        }
        return pixels;
    }

    // The square once it differs from `before`, or as it is when patience runs out.
    std::vector<std::string> AroundOnceChanged(const std::vector<std::string>& before, Point middle,
                                               int half) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        std::vector<std::string> now = Around(Capture(), middle, half);
        while (now == before && std::chrono::steady_clock::now() < deadline)
            now = Around(Capture(), middle, half);
        return now;
    }

    std::map<std::string, Point> items;
    Point arrow;
};

// In each look: every control enabled and, beside it, disabled; then a push button and a check
// box held down, which show pressed until the button is released.
TEST_F(ControlsOnScreen, EachLookShowsTheControlsEnabledDisabledAndPressed) {
    for (const char* look : {"0", "1", "2", "3"}) {
        Keys("l");
        Expect(std::string("look ") + look);
        const Point push = items["push"];
        const auto released = Around(Capture(), push, 8);
        Screenshot(std::string("controls_look_") + look);
        Run("xdotool mousemove " + At(push) + " mousedown 1");
        const auto held = AroundOnceChanged(released, push, 8);
        Screenshot(std::string("controls_pressed_") + look);
        Run("xdotool mouseup 1");
        Expect("command 12 0");
        EXPECT_NE(held, released) << "look " << look << ": the push button shows pressed";
        EXPECT_EQ(AroundOnceChanged(held, push, 8), released) << "and normal again";
        EXPECT_NE(Around(Capture(), items["box"], 5), Around(Capture(), items["box-off"], 5));
    }
    Keys("Escape");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

TEST_F(ControlsOnScreen, ChecksTogglesAndARadioGroupFollowTheMouse) {
    Click(items["box"]);
    Expect("command 10 1");
    Click(items["box"]);
    Expect("command 10 2");
    Click(items["toggle"]);
    Expect("command 14 1");
    Click(items["right"]);
    Expect("command 20 23");
    Screenshot("controls_checked");
    Click(items["box-off"]);
    Click(items["push-off"]);
    Click(items["right"]);
    Click(items["box"]);
    Expect("command 10 0");
    const auto mark = Around(Capture(), items["icon"], 6);
    Click(items["icon"]);
    Expect("command 38 2");
    EXPECT_NE(AroundOnceChanged(mark, items["icon"], 6), mark) << "the other icon";
    Click(items["go"]);
    Expect("command 39 0");
    Screenshot("controls_icons");
    EXPECT_EQ(trial->Transcript().find("command 11"), std::string::npos) << trial->Transcript();
    Keys("Escape");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

// The list opens below the field: rows of 14 pixels, 2 pixels down, sorted (Apple, Banana,
// Cherry, Damson, Elderberry, Fig, Grape), five of them in view.
TEST_F(ControlsOnScreen, ADropDownIsChosenByMouseAndByTyping) {
    const Point fruit = items["fruit"];
    const Point belowField = fruit + Point(11 + 2 + 14 * 2 + 7, -40);  // the third row
    const auto closed = Around(Capture(), belowField, 5);
    Click(arrow);
    const auto open = AroundOnceChanged(closed, belowField, 5);
    Screenshot("controls_drop_down_open");
    EXPECT_NE(open, closed) << "the list shows over what lies below the field";
    Run("xdotool mousemove " + At(belowField));
    Screenshot("controls_drop_down_hover");
    Click(belowField);
    Expect("command 32 Cherry");
    EXPECT_EQ(AroundOnceChanged(open, belowField, 5), closed) << "and is gone after the choice";
    Screenshot("controls_drop_down_chosen");

    // The field has the focus now: Down opens the list, typing finds a row, Return takes it.
    Keys("Down");
    Run("xdotool type --delay 40 g");
    Screenshot("controls_drop_down_typed");
    Keys("Return");
    Expect("command 32 Grape");
    Keys("Down Up Escape");
    Screenshot("controls_drop_down_escaped");
    Keys("Escape");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

// The field keeps what is typed until Return; the editable list takes typed text as it is. A
// click into the field puts the caret where it lands, here after the text.
TEST_F(ControlsOnScreen, AnEditFieldAndAnEditableDropDownTakeTypedText) {
    Click(items["name"] + Point(0, 60));
    Screenshot("controls_edit_focused");
    Run("xdotool type --delay 60 Bea");
    Screenshot("controls_edit_typed");
    Keys("Return");
    Expect("command 36 AnnBea");
    Click(items["town"] + Point(0, -40));
    Screenshot("controls_town_focused");
    Run("xdotool type --delay 60 Bergen");
    Keys("Tab");
    Expect("command 37 GrazBergen");
    Screenshot("controls_edit_committed");
    Keys("Escape");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

TEST_F(ControlsOnScreen, AFontMenuButtonAndTheLineChooserPopUpTheirMenus) {
    Click(items["font"]);
    Screenshot("controls_font_menu");
    // Whichever font comes first on this machine.
    Keys("Down Return");
    EXPECT_NE(trial->WaitForLine("command 30 "), "") << trial->Transcript();
    Click(items["line"]);
    Screenshot("controls_line_menu");
    Keys("Up Return");
    Expect("command 43 4");
    Screenshot("controls_choosers");
    Keys("Escape");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

}  // namespace
}  // namespace kz::test
