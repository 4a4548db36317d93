// A floating palette on a real display, used with a real mouse: a row dragged off the palette
// floats in a window of its own process and its buttons still command the palette; a row docks
// on each side in turn; a floating row closed by its close box comes back hidden; and the layout
// that is saved comes back when the program starts again.
#include <string>

#include "support/virtual_display.h"

namespace kz::test {
namespace {

class PaletteOnScreen : public VirtualDisplayTest {
protected:
    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Start();
    }

    // What the program tells of its rows comes before it is ready: the caller reads it, then
    // waits with Ready.
    void Start() {
        StartProgram("palette_trial");
        palette = std::stoi(trial->WaitForLine("palette process ").substr(16));
        corner = PointAfter(trial->WaitForLine("palette area "), 2);
    }
    void Ready() {
        ASSERT_FALSE(trial->WaitForLine("ready").empty()) << trial->Transcript();
        FindHostWindow("KZ");
    }

    // The row follows the mouse from the moment its grip's press is taken, so the button stays
    // down until the program has surely taken it.
    void SlowDrag(Point from, Point to) {
        const Point middle((from.v + to.v) / 2, (from.h + to.h) / 2);
        Run("xdotool mousemove " + At(from) + " mousedown 1 sleep 0.5 mousemove " + At(middle) +
            " sleep 0.3 mousemove " + At(to) + " sleep 0.5 mouseup 1");
    }

    // A palette flushes what it invalidated at its next idle moments; the picture waits for them.
    void Picture(const std::string& name) {
        Run("sleep 0.4");
        Screenshot(name);
    }

    // A point of the palette, from its corner.
    Point InPalette(int h, int v) const { return corner + Point(v, h); }

    // Drags the row's grip so that it is let go at the point, and answers the grip's new place.
    Point DockRow(Point grip, Point to, const std::string& side) {
        SlowDrag(grip, to);
        Expect("row 601 side " + side + " shown 1");
        return PointAfter(trial->WaitForLine("grip 601 "), 2);
    }

    int palette = 0;
    Point corner;
};

TEST_F(PaletteOnScreen, RowsFloatInTheirOwnProcessDockOnEachSideAndComeBackAfterARestart) {
    const Point edit = PointAfter(trial->WaitForLine("grip 600 "), 2);
    Point shapes = PointAfter(trial->WaitForLine("grip 601 "), 2);
    Ready();
    Picture("palette_docked");

    // Dragged off the palette, the Edit row floats; its button still reaches the palette.
    SlowDrag(edit, Point(500, 700));
    Expect("row 600 side 0 shown 1");
    const std::string floating = trial->WaitForLine("float 600 process ");
    const int floatProcess = std::stoi(floating.substr(18));
    EXPECT_NE(floatProcess, palette) << "the row's window runs in a process of its own";
    const Point button = PointAfter(floating, 4);
    const Point close = PointAfter(trial->WaitForLine("float-close 600 "), 2);
    Picture("palette_row_floating");
    Click(button);
    Expect("command 70 data 600 process " + std::to_string(palette));

    // The Shapes row goes to the right, top, left and bottom edges in turn.
    shapes = DockRow(shapes, InPalette(440, 150), "3");
    Picture("palette_docked_right");
    shapes = DockRow(shapes, InPalette(200, 8), "2");
    Picture("palette_docked_top");
    shapes = DockRow(shapes, InPalette(8, 150), "1");
    shapes = DockRow(shapes, InPalette(200, 300), "4");
    Picture("palette_docked_bottom");

    // Closed by its close box, the floating row docks again where it was, hidden.
    Click(close);
    Expect("row 600 side 2 shown 0");
    Keys("u");
    Expect("row 600 side 2 shown 1");
    Picture("palette_edit_back");
    Keys("h");
    Expect("row 600 side 2 shown 0");
    Keys("s");
    Expect("saved 0");
    Keys("Escape");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();

    // The next start shows the layout that was saved.
    Start();
    Expect("row 600 side 2 shown 0");
    Expect("row 601 side 4 shown 1");
    Ready();
    Picture("palette_restarted");
    Click(InPalette(300, 200));
    Keys("Escape");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

}  // namespace
}  // namespace kz::test
