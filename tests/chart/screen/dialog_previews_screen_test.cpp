// The previews of the 3D view and preferences dialogs on a real display, with screenshots of each
// step: the 3D view's sample turns as an angle is typed and as its ruler is clicked, and Cancel
// keeps the chart's view; a drag over the preferences' page grid makes the drawing three pages
// wide and two high, which OK keeps.
#include <chrono>
#include <thread>

#include "support/virtual_display.h"

namespace kz::test {
namespace {

class DialogPreviewsOnScreen : public VirtualDisplayTest {
protected:
    // The preview's rectangle from its line: "preview L T R B".
    Rect PreviewAfter(const std::string& line) {
        const Point topLeft = PointAfter(line, 1);
        const Point bottomRight = PointAfter(line, 3);
        return {topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
    }
    // How many pixels of the preview differ between the two pictures.
    int Differing(const Image& before, const Image& after, const Rect& preview) const {
        int count = 0;
        for (int16_t v = preview.top; v < preview.bottom; ++v) {
            for (int16_t h = preview.left; h < preview.right; ++h) {
                if (PixelOf(before, {v, h}) != PixelOf(after, {v, h})) ++count;
            }
        }
        return count;
    }
    // The display once the preview differs from `before` in many pixels, or after some patience.
    Image CaptureChanged(const Image& before, const Rect& preview) {
        Image picture = Capture();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Differing(before, picture, preview) < kChanged &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            picture = Capture();
        }
        return picture;
    }
    // The display once the preview shows something on white, or after some patience.
    Image CaptureDrawn(const Rect& preview) {
        Image picture = Capture();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            int coloured = 0;
            for (int16_t v = preview.top; v < preview.bottom; v += 2) {
                for (int16_t h = preview.left; h < preview.right; h += 2) {
                    if (PixelOf(picture, {v, h}) != "FFFFFF") ++coloured;
                }
            }
            if (coloured > kChanged / 4) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            picture = Capture();
        }
        return picture;
    }
    static constexpr int kChanged = 200;
};

TEST_F(DialogPreviewsOnScreen, TheViewsSampleTurnsWithTheAnglesAndThePageGridTakesADrag) {
    StartProgram("dialog_previews_trial");
    const Point close = PointAfter(trial->WaitForLine("close "), 1);
    // The lines come in the menu bar's order.
    const Point editMenu = PointAfter(trial->WaitForLine("edit "), 1);
    const Point chartMenu = PointAfter(trial->WaitForLine("chart "), 1);
    ASSERT_FALSE(trial->WaitForLine("ready").empty()) << trial->Transcript();
    FindHostWindow("Chart previews trial");
    if (IsSkipped() || HasFatalFailure()) return;

    // The chart menu's depth item opens the 3D view for a 3D chart; the turn is selected first.
    Click(chartMenu);
    Keys("d");
    ASSERT_EQ(trial->WaitForLine("dialog "), "dialog ct_3DView") << trial->Transcript();
    const Rect preview = PreviewAfter(trial->WaitForLine("preview "));
    const Point ruler = PointAfter(trial->WaitForLine("object rulh "), 2);
    const Point cancel = PointAfter(trial->WaitForLine("object bCancel "), 2);
    const Image first = CaptureDrawn(preview);
    Keep(first, "screen_view_preview_opened");
    Keys("7 0 Tab");
    const Image typed = CaptureChanged(first, preview);
    Keep(typed, "screen_view_preview_typed");
    EXPECT_GE(Differing(first, typed, preview), kChanged) << "the sample turned by 70 degrees";
    Click({ruler.v, static_cast<int16_t>(ruler.h + 60)});
    const Image clicked = CaptureChanged(typed, preview);
    Keep(clicked, "screen_view_preview_ruler");
    EXPECT_GE(Differing(typed, clicked, preview), kChanged) << "the ruler turned the sample";
    Click(cancel);
    Expect("closed");

    // Edit > Preferences: "p" finds Paste first, then Preferences.
    Click(editMenu);
    Keys("p p Return");
    ASSERT_EQ(trial->WaitForLine("dialog "), "dialog ct_Preferences") << trial->Transcript();
    const Rect grid = PreviewAfter(trial->WaitForLine("preview "));
    const Point ok = PointAfter(trial->WaitForLine("object bOK "), 2);
    const Image opened = CaptureDrawn(grid);
    Keep(opened, "screen_preferences_opened");
    // A tall page is a cell 7 wide and 9 high: to the third across and the second down.
    const Point corner{static_cast<int16_t>(grid.top + 1), static_cast<int16_t>(grid.left + 1)};
    Drag(corner, {12, 16});
    const Image dragged = CaptureChanged(opened, grid);
    Keep(dragged, "screen_preferences_dragged");
    EXPECT_EQ(PixelOf(dragged,
                      {static_cast<int16_t>(grid.top + 12), static_cast<int16_t>(grid.left + 17)}),
              "FFFFFF")
        << "the third page across and the second down are part of the drawing";
    Click(ok);
    Expect("closed");

    Click(close);
    EXPECT_EQ(trial->WaitForLine("view "), "view 25 10") << trial->Transcript();
    EXPECT_EQ(trial->WaitForLine("drawing "), "drawing 1836 1584") << trial->Transcript();
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

}  // namespace
}  // namespace kz::test
