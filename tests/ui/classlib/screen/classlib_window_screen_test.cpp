// A window of the class library on a real display, used with a real mouse and keyboard.

#include <chrono>
#include <string>
#include <vector>

#include "support/virtual_display.h"

namespace kz::test {
namespace {

class ClassLibraryWindowOnScreen : public VirtualDisplayTest {
protected:
    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        StartProgram("classlib_window_trial");
        splitBox = PointAfter(trial->WaitForLine("item split-box "), 2);
        downArrow = PointAfter(trial->WaitForLine("item down-arrow "), 2);
        pageDown = PointAfter(trial->WaitForLine("item page-down "), 2);
        thumb = PointAfter(trial->WaitForLine("item thumb "), 2);
        grid = PointAfter(trial->WaitForLine("item grid "), 2);
        bold = PointAfter(trial->WaitForLine("item Bold "), 2);
        italic = PointAfter(trial->WaitForLine("item Italic "), 2);
        boldToo = PointAfter(trial->WaitForLine("item Bold too "), 3);
        a = PointAfter(trial->WaitForLine("item a "), 2);
        b = PointAfter(trial->WaitForLine("item b "), 2);
        c = PointAfter(trial->WaitForLine("item c "), 2);
        ASSERT_FALSE(trial->WaitForLine("ready").empty()) << trial->Transcript();
        FindHostWindow("Class library trial");
    }

    // Three rows across a button, above its title and inside its edges.
    std::vector<std::string> StripOf(const Image& picture, Point middle) const {
        std::vector<std::string> pixels;
        for (int v = middle.v - 9; v <= middle.v - 7; ++v) {
            for (int h = middle.h - 36; h <= middle.h + 35; ++h)
                pixels.push_back(PixelOf(picture, Point(v, h)));
        }
        return pixels;
    }

    // The check boxes and radio buttons of the strip of standard parts, which lies below the field
    // `a`: every other pixel of them.
    std::vector<std::string> PartsOf(const Image& picture) const {
        const Point corner = a + Point(112, -140);
        std::vector<std::string> pixels;
        for (int v = 0; v < 78; v += 2) {
            for (int h = 0; h < 185; h += 2)
                pixels.push_back(PixelOf(picture, corner + Point(v, h)));
        }
        return pixels;
    }

    // The parts once they are no longer `previous`, or as they are when the time is up.
    std::vector<std::string> PartsChangedFrom(const std::vector<std::string>& previous,
                                              std::chrono::milliseconds patience) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        std::vector<std::string> parts = PartsOf(Capture());
        while (parts == previous && std::chrono::steady_clock::now() < deadline)
            parts = PartsOf(Capture());
        return parts;
    }

    // The pixels of the 16 by 16 square of an arrow of a scroll bar, around its middle.
    std::vector<std::string> ArrowAt(const Image& picture, Point middle) const {
        std::vector<std::string> pixels;
        for (int v = -8; v < 8; ++v) {
            for (int h = -8; h < 8; ++h) pixels.push_back(PixelOf(picture, middle + Point(v, h)));
        }
        return pixels;
    }

    Point splitBox;
    Point downArrow;
    Point pageDown;
    Point thumb;
    Point grid;
    Point bold;
    Point italic;
    Point boldToo;
    Point a;
    Point b;
    Point c;
};

// Three rows across a button, above its title and inside its edges.
// Whatever the look, a button that is on differs from one that is off, and two buttons of one
// command look alike.
TEST_F(ClassLibraryWindowOnScreen, ClicksReachThePaneUnderThePointAndCommandsRedrawEveryButton) {
    const Image start = Capture();
    Keep(start, "screen_classlib_start");
    const auto off = StripOf(start, bold);
    EXPECT_EQ(StripOf(start, boldToo), off);

    // The click reaches the nested button, in its own coordinates, and sends its command.
    Click(bold);
    Expect("click bold 40 12");
    Expect("command 20 1");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    Image shown = Capture();
    while (StripOf(shown, boldToo) == off && std::chrono::steady_clock::now() < deadline)
        shown = Capture();
    Keep(shown, "screen_classlib_bold");
    const auto on = StripOf(shown, bold);
    EXPECT_NE(on, off);
    EXPECT_EQ(StripOf(shown, boldToo), on) << "its twin, in another container, too";
    EXPECT_EQ(StripOf(shown, italic), StripOf(start, italic)) << "Italic stays off";

    Click(boldToo);
    Expect("click bold2 40 12");
    Expect("command 20 0");
    Image plain = Capture();
    while (StripOf(plain, bold) != off && std::chrono::steady_clock::now() < deadline)
        plain = Capture();
    Keep(plain, "screen_classlib_plain");
    EXPECT_EQ(StripOf(plain, bold), off) << "Bold off again";

    // Two levels down, the pane under the point gets the click and the focus.
    Click(c);
    Expect("click c 35 12");
    Expect("focus c");
    Keys("Escape");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

// Indexes 1 and 2 are both the system look; 0, the flat look, and 3, the grey-ramp look, each
// draw the standard parts their own way.
TEST_F(ClassLibraryWindowOnScreen, TheWindowShowsEachLook) {
    Click(bold);
    Expect("command 20 1");
    std::vector<std::vector<std::string>> parts{PartsOf(Capture())};
    for (const char* look : {"0", "1", "2", "3"}) {
        Keys("l");
        Expect(std::string("look ") + look);
        const bool sameAsBefore = look == std::string("2");
        parts.push_back(
            PartsChangedFrom(parts.back(), std::chrono::milliseconds(sameAsBefore ? 500 : 10000)));
        Screenshot(std::string("classlib_look_") + look);
    }
    EXPECT_EQ(parts[2], parts[3]) << "looks 1 and 2";
    EXPECT_NE(parts[1], parts[3]) << "looks 0 and 2";
    EXPECT_NE(parts[4], parts[3]) << "looks 3 and 2";
    EXPECT_NE(parts[1], parts[4]) << "looks 0 and 3";
    Keys("Escape");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

// The scroller's content is 1200 high in a view of 204, so the bar's range is 996; its thumb
// travels 174 pixels less its own 29 (the system look's thumb shows the page).
TEST_F(ClassLibraryWindowOnScreen, AScrollBarIsDraggedClickedAndHeldAndTheWheelScrolls) {
    // A window that does not have the focus takes it with its first click; this one lands beside
    // the bar.
    Click(thumb + Point(0, 40));
    Screenshot("classlib_scroll_start");
    Drag(thumb, Point(40, 0));
    Expect("scrolled 0 " + std::to_string(40 * 996 / 145));
    Screenshot("classlib_scroll_dragged");
    Click(pageDown);
    Expect("scrolled 0 " + std::to_string(40 * 996 / 145 + 194));
    // The window is in front now, and its scrolling keys ask the scroller for steps.
    Keys("Next");
    Expect("scrolled 0 " + std::to_string(40 * 996 / 145 + 2 * 194));
    Keys("Home");
    Expect("scrolled 0 0");
    // The wheel over the grid: three rows of 20 pixels a notch, down and back up.
    Run("xdotool mousemove " + At(grid) + " click 5");
    Expect("scrolled 0 60");
    Run("xdotool click 4");
    Expect("scrolled 0 0");

    const Image before = Capture();
    Run("xdotool mousemove " + At(downArrow) + " mousedown 1");
    Expect("scrolled 0 996");
    const Image held = Capture();
    Keep(held, "screen_classlib_scroll_arrow_held");
    Run("xdotool mouseup 1");
    EXPECT_NE(ArrowAt(held, downArrow), ArrowAt(before, downArrow)) << "the arrow shows pressed";
    Keys("Escape");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

// The grid's context menu: Bold, checkable, then More, a submenu with Italic.
TEST_F(ClassLibraryWindowOnScreen, AContextMenuOpensASubmenuAndShowsACheckedItem) {
    Run("xdotool mousemove " + At(grid) + " click 3");
    Screenshot("classlib_menu");
    Keys("Down Down Right");
    Screenshot("classlib_submenu");
    Keys("Return");
    Expect("command 21 1");
    Expect("chosen 21");

    Click(bold);
    Expect("command 20 1");
    Run("xdotool mousemove " + At(grid) + " click 3");
    Screenshot("classlib_menu_checked");
    Keys("Down Return");
    Expect("command 20 0");
    Expect("chosen 20");

    // The font names, checked at the first, which the command is given; the second is chosen,
    // whichever it is on this machine.
    Run("xdotool mousemove " + At(grid) + " click 3");
    Keys("Up Right");
    Screenshot("classlib_font_menu");
    Keys("Down Return");
    const std::string font = trial->WaitForLine("command 26 ");
    EXPECT_GT(font.size(), std::string("command 26 ").size()) << trial->Transcript();
    Expect("chosen 26");
    Keys("Escape");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

// The context menu's Colour opens the colour grid beside it, drawn by the grid itself; a click
// on a cell stores its colour in the command.
TEST_F(ClassLibraryWindowOnScreen, TheColourGridOpensAsASubmenuAndAClickChoosesACell) {
    Run("xdotool mousemove " + At(grid) + " click 3");
    Keys("Down Down Down");
    const Image menu = Capture();
    Keys("Right");
    // The grid's panel is what changes to the right of the menu when it opens.
    Rect panel;
    for (int tries = 0; tries < 50 && panel.IsEmpty(); ++tries) {
        const Image now = Capture();
        for (int v = grid.v - 100; v < grid.v + 400; ++v) {
            for (int h = grid.h + 40; h < grid.h + 500; ++h) {
                const Point at(static_cast<int16_t>(v), static_cast<int16_t>(h));
                if (PixelOf(now, at) == PixelOf(menu, at)) continue;
                panel = panel.IsEmpty() ? Rect(at.v, at.h, at.v + 1, at.h + 1)
                                        : panel.Union(Rect(at.v, at.h, at.v + 1, at.h + 1));
            }
        }
    }
    Screenshot("classlib_colour_submenu");
    ASSERT_FALSE(panel.IsEmpty()) << "the grid opened";
    EXPECT_GT(panel.Width(), 100) << "sixteen cells across";
    Click(Point(static_cast<int16_t>(panel.top + 30), static_cast<int16_t>(panel.left + 30)));
    const std::string chosen = trial->WaitForLine("command 27 ");
    EXPECT_FALSE(chosen.empty()) << trial->Transcript();
    Expect("chosen 27");
    Keys("Escape");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

// The split box lies at the left end of the horizontal bar of a view 400 wide.
TEST_F(ClassLibraryWindowOnScreen, ASplitViewSplitsAndJoinsAgain) {
    // While the box is dragged a bar shows where the split would go.
    const Image before = Capture();
    Run("xdotool mousemove " + At(splitBox) + " mousedown 1 mousemove " +
        At(splitBox + Point(0, 75)) + " sleep 0.1 mousemove " + At(splitBox + Point(0, 150)));
    // The bar is a grey pattern: a few pixels across it, two rows high, show it.
    const auto acrossBar = [&](const Image& picture) {
        std::vector<std::string> pixels;
        for (int v = -100; v <= -99; ++v) {
            for (int h = 148; h <= 157; ++h)
                pixels.push_back(PixelOf(picture, splitBox + Point(v, h)));
        }
        return pixels;
    };
    std::vector<std::string> seen = acrossBar(Capture());
    for (int tries = 0; tries < 50 && seen == acrossBar(before); ++tries)
        seen = acrossBar(Capture());
    Screenshot("classlib_split_dragging");
    Run("xdotool mouseup 1");
    EXPECT_NE(seen, acrossBar(before)) << "the bar is drawn";
    Expect("split 150 0");
    Screenshot("classlib_split");
    const Point splitter = splitBox + Point(-100, 150);
    Drag(splitter, Point(0, -146));
    Expect("joined");
    Screenshot("classlib_joined");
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
