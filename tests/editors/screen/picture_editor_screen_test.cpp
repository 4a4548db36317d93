// The picture editor on a real display, worked with a real mouse on the sample order book: the
// stapler's picture opened from its card by a double click, a rectangle drawn, a region selected,
// moved and dropped, a colour and a pattern chosen from the palette, the last change undone and
// done again; the editor closed keeping the changes, the card saved, and the picture stored in the
// data file read back pixel by pixel.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/virtual_display.h"

namespace kz::test {
namespace {

using Pixels = std::vector<std::vector<std::string>>;

Pixels PixelsOf(const std::filesystem::path& file) {
    Pixels rows;
    std::ifstream lines(file);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        rows.emplace_back();
        for (std::string word; words >> word;) rows.back().push_back(word);
    }
    return rows;
}

class PictureEditorOnScreen : public VirtualDisplayTest {
protected:
    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        StartProgram("picture_editor_trial");
        std::string photo;
        for (int wait = 0; wait < kFillingWaits && photo.empty(); ++wait) {
            photo = Until("photo ");
        }
        ASSERT_FALSE(photo.empty()) << trial->Transcript();
        FindHostWindow("KZ");
    }

    // Reads what the trial tells up to the first line that begins with `prefix`.
    std::string Until(const std::string& prefix) {
        for (;;) {
            const std::string line = trial->WaitForLine("");
            if (line.empty()) return line;
            std::istringstream words(line);
            std::string key;
            words >> key;
            if (key == "item") {
                std::string number;
                words >> number;
                key += " " + number;
            }
            std::getline(words >> std::ws, told[key]);
            if (line.starts_with(prefix)) return line;
        }
    }

    Point At(const std::string& key) { return PointAfter(told[key], 0); }
    // The screen point of the picture's pixel.
    Point Pixel(int h, int v) {
        const int zoom = std::stoi(told["zoom"]);
        return At("pixel") + Point(static_cast<int16_t>(v * zoom + zoom / 2),
                                   static_cast<int16_t>(h * zoom + zoom / 2));
    }
    // Down, moves, up, as a hand drags.
    void DragPixels(Point from, Point to) {
        Run("xdotool mousemove " + VirtualDisplayTest::At(from) + " mousedown 1 mousemove " +
            VirtualDisplayTest::At(from + Point(1, 1)) + " sleep 0.2 mousemove " +
            VirtualDisplayTest::At(to) + " sleep 0.2 mouseup 1");
    }
    // What the trial says next about the key, once it differs from `before`.
    std::string Changed(const std::string& key, const std::string& before) {
        while (told[key] == before) {
            if (Until(key).empty()) break;
        }
        return told[key];
    }

    static constexpr int kFillingWaits = 6;
    static constexpr int kDialogSeconds = 2;
    std::map<std::string, std::string> told;
};

TEST_F(PictureEditorOnScreen, APictureEditedFromItsCardIsStoredAsItWasDrawn) {
    Screenshot("picture_card");
    Click(At("photo"), 2);
    const std::string opened = Until("editor ");
    // Where the picture and the items lie is told before the editor is.
    ASSERT_EQ(opened, "editor 200 150") << trial->Transcript();
    Screenshot("picture_editor_opened");

    // A black rectangle from (20, 20) to (60, 50), with the default black pen.
    Click(At("item 903"));
    ASSERT_EQ(Changed("tool", "1"), "3") << trial->Transcript();
    DragPixels(Pixel(20, 20), Pixel(60, 50));
    Run("sleep 1");
    Screenshot("picture_rectangle");

    // The rectangle's top-left corner, selected and moved 40 pixels right and 60 down.
    Click(At("item 911"));
    ASSERT_EQ(Changed("tool", "3"), "11") << trial->Transcript();
    DragPixels(Pixel(15, 15), Pixel(35, 35));
    ASSERT_EQ(Changed("floating", told["floating"]), "1 15 15 20 20") << trial->Transcript();
    DragPixels(Pixel(25, 25), Pixel(65, 85));
    ASSERT_EQ(Changed("floating", "1 15 15 20 20"), "1 55 75 20 20") << trial->Transcript();
    Screenshot("picture_selection_moved");
    // A click beside the selection drops it.
    Click(Pixel(150, 20));
    ASSERT_EQ(Changed("floating", told["floating"]).substr(0, 1), "0") << trial->Transcript();

    // A colour from the chooser's menu, then a pattern from the other.
    const std::string colours = told["colours"];
    Click(At("item 301"));
    Run("sleep 1");
    Screenshot("picture_colour_menu");
    Click(At("item 301") + Point(29, 6));
    const std::string coloured = Changed("colours", colours);
    const std::string foreground = coloured.substr(0, 6);
    EXPECT_NE(foreground, "000000") << coloured;
    Click(At("item 305"));
    Run("sleep 1");
    Screenshot("picture_pattern_menu");
    Click(At("item 305") + Point(18, 41));
    const std::string patterned = Changed("colours", coloured);
    Screenshot("picture_colours_chosen");

    // A filled rectangle in that colour and pattern, undone and done again: there is one level of
    // undo, so a second Undo changes nothing more. The first is the Edit menu's key, the second the
    // palette's button.
    const std::string original = told["probe"];
    Click(At("item 904"));
    ASSERT_EQ(Changed("tool", "11"), "4") << trial->Transcript();
    DragPixels(Pixel(120, 80), Pixel(170, 130));
    EXPECT_EQ(Changed("probe", original), foreground) << trial->Transcript();
    Screenshot("picture_filled");
    Keys("ctrl+z");
    EXPECT_EQ(Changed("probe", foreground), original) << trial->Transcript();
    Screenshot("picture_undone");
    Click(At("item 1"));
    Run("sleep 1");
    EXPECT_EQ(told["probe"], original);
    DragPixels(Pixel(120, 80), Pixel(170, 130));
    EXPECT_EQ(Changed("probe", original), foreground) << trial->Transcript();
    Screenshot("picture_redone");

    // Done, by its key.
    Keys("Return");
    Run("sleep " + std::to_string(kDialogSeconds));
    Screenshot("picture_keep_question");
    Keys("Return");
    Run("sleep " + std::to_string(kDialogSeconds));
    Screenshot("picture_card_after");
    Keys("Return");
    ASSERT_EQ(Until("done "), "done 1") << trial->Transcript();
    const std::string stored = Until("stored ");
    ASSERT_TRUE(stored.starts_with("stored 200 150 ")) << stored << trial->Transcript();
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();

    const Pixels pixels = PixelsOf(stored.substr(15));
    ASSERT_EQ(pixels.size(), 150u);
    ASSERT_EQ(pixels[0].size(), 200u);
    const auto at = [&](int h, int v) { return pixels[v][h]; };
    // The rectangle's edges where the selection did not take them: the rectangle (20, 20, 60, 50)
    // covers the pixels from 20 to 59 across and from 20 to 49 down.
    EXPECT_EQ(at(45, 20), "000000");
    EXPECT_EQ(at(59, 40), "000000");
    EXPECT_EQ(at(40, 49), "000000");
    // Its corner, lifted with the selection (15, 15, 20, 20) and dropped at (55, 75).
    EXPECT_EQ(at(60, 80), "000000");
    EXPECT_EQ(at(70, 80), "000000");
    EXPECT_EQ(at(60, 90), "000000");
    // What the selection was lifted from shows the background colour.
    EXPECT_EQ(at(16, 16), "FFFFFF");
    EXPECT_EQ(at(34, 34), "FFFFFF");
    // The filled rectangle: its edge in the foreground colour, its inside in the pattern of the
    // cell clicked, grey, whose dots take the background colour and its gaps the white of the
    // port's back colour; with the background left white, the inside is white throughout.
    const std::string background = patterned.substr(7, 6);
    EXPECT_EQ(background, "FFFFFF") << patterned;
    EXPECT_EQ(patterned.substr(14, 4), "55AA") << "the grey pattern";
    EXPECT_EQ(at(120, 100), foreground);
    EXPECT_EQ(at(145, 80), foreground);
    int inColour = 0;
    for (int v = 82; v < 128; ++v) {
        for (int h = 122; h < 168; ++h) inColour += at(h, v) == background ? 1 : 0;
    }
    EXPECT_EQ(inColour, 46 * 46) << patterned;
}

}  // namespace
}  // namespace kz::test
