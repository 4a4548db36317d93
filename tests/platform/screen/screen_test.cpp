// The layer on a real display: a virtual X server of the test's own, the trial program on it, and
// a user played by xdotool.
#include <sstream>
#include <thread>

#include "platform/graphics/font.h"
#include "support/virtual_display.h"

namespace kz::test {
namespace {

using namespace std::chrono_literals;

class ScreenTrial : public VirtualDisplayTest {
protected:
    // Panels along the top and the left, as a desktop shell would announce them.
    static constexpr Rect kWorkArea{30, 48, 900, 1280};

    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Run("xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA " +
            std::to_string(kWorkArea.left) + "," + std::to_string(kWorkArea.top) + "," +
            std::to_string(kWorkArea.Width()) + "," + std::to_string(kWorkArea.Height()));
        StartTrial();
    }

    void StartTrial() {
        StartProgram("screen_trial");
        for (const char* prefix : {"title File", "title Edit"}) {
            ASSERT_FALSE(trial->WaitForLine(prefix).empty()) << trial->Transcript();
        }
        std::istringstream paint(trial->WaitForLine("title Paint").substr(12));
        paint >> paintTitle.h >> paintTitle.v;
        std::istringstream field(trial->WaitForLine("field ").substr(6));
        field >> fieldOrigin.h >> fieldOrigin.v;
        ASSERT_FALSE(trial->WaitForLine("ready").empty()) << trial->Transcript();
        FindHostWindow("Screen trial");
    }

    Point paintTitle;
    Point fieldOrigin;
};

TEST_F(ScreenTrial, TheFrameOpensAtTheCornerOfTheWorkArea) {
    EXPECT_EQ(hostOrigin, kWorkArea.TopLeft());
}

TEST_F(ScreenTrial, ThePrintDialogsAnswerARealKeyboard) {
    // Page set-up as it stands, then three copies of pages 2 to 4.
    Keys("ctrl+p");
    Screenshot("page_setup");
    Keys("Return");
    Keys("3 Tab 2 Tab 4");
    Screenshot("print_job");
    Keys("Return");
    Expect("print 3 2 4");

    Keys("ctrl+p");
    Keys("Return Escape");
    Expect("print cancelled");
    Keys("ctrl+p");
    Keys("Escape");
    Expect("print cancelled");
}

TEST_F(ScreenTrial, WindowsMenusAndTextWorkWithARealMouseAndKeyboard) {
    ScreenshotShowing("start", {{{100, 100}, "E04040", "the back window's paint"},
                                {{250, 400}, "FFFFFF", "the front window over the back one"}});

    // Dragging a window brings it to the front, and what it leaves is drawn again.
    Drag({69, 200}, {250, 200});
    Expect("window Back 260 330");
    ScreenshotShowing("back_in_front", {{{100, 100}, "D5DAE1", "the desktop where it was"},
                                        {{250, 400}, "FFFFFF", "the other window where it was"},
                                        {{355, 600}, "E04040", "the back window, moved"}});
    Drag({169, 500}, {0, 250});
    Expect("window Front 550 180");
    ScreenshotShowing("front_again", {{{250, 400}, "D5DAE1", "the desktop where it was"},
                                      {{355, 600}, "FFFFFF", "the front window, moved"},
                                      {{500, 400}, "E04040", "the back window, uncovered"}});

    // A menu item by mouse, another by its shortcut, Control standing for Command.
    Click(paintTitle);
    Click({paintTitle.v + 26, paintTitle.h + 30});
    Expect("command Paint Blue");
    ScreenshotShowing("blue", {{{500, 400}, "3060D0", "painted blue"}});
    Keys("ctrl+g");
    Expect("command Paint Green");
    ScreenshotShowing("green", {{{500, 400}, "30A050", "painted green"}});

    // Only what the drawing calls changed reaches the host window: pixels changed behind their back
    // stay unseen, while nothing there changes.
    Keys("ctrl+k");
    Expect("command Paint Unseen");
    const Sight unseenDesktop{{110, 810}, "D5DAE1", "the desktop, changed behind its back"};
    ScreenshotShowing("unseen", {{{345, 275}, "FFFF00", "the square drawn"}, unseenDesktop});
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(PixelOf(Screenshot("still_unseen"), unseenDesktop.global), unseenDesktop.colour)
        << unseenDesktop.what;

    // Typing, with an accented letter; a word selected by a double click, copied and pasted.
    const Point field = fieldOrigin + Point(0, 250);
    Click(field + Point(5, 5));
    Expect("text  0 0");
    Run("xdotool type --delay 40 " + Quoted("Hello wörld"));
    Expect("text Hello wörld 11 11");
    const TextMeasurer measurer({.font = kSystemFont, .size = 13});
    Click(field + Point(7, measurer.Width("Hello w\x9A")), 2);
    Expect("text Hello wörld 6 11");
    Screenshot("word_selected");
    Keys("ctrl+c");
    Expect("command Edit Copy");
    EXPECT_EQ(ClipboardOnceItHolds("wörld"), "wörld") << "on the host's clipboard";
    Keys("End space ctrl+v");
    Expect("text Hello wörld wörld 17 17");
    Screenshot("pasted");

    // Text that another program put on the clipboard.
    Run("sh -c " + Quoted("printf 'from the host' | xclip -i -selection clipboard >/dev/null"));
    ASSERT_EQ(ClipboardOnceItHolds("from the host"), "from the host") << "xclip took the clipboard";
    Keys("shift+Home ctrl+v");
    Expect("text from the host 13 13");
    Screenshot("from_host");

    Keys("ctrl+q");
    Expect("command File Quit");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

}  // namespace
}  // namespace kz::test
