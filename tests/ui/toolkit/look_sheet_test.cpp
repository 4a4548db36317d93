// One sheet for each look, with every part kind in each of its states, written as a PNG for people
// to look at. The test checks that every cell was drawn into and nothing spilled out of it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "look_test_support.h"
#include "platform/graphics/canvas.h"
#include "platform/host/png_file.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "support/drawing_samples.h"
#include "support/program_resources.h"
#include "support/test_folders.h"
#include "ui/toolkit/drawing/system_colors.h"

namespace kz {
namespace {

using test::LookCall;

// The sheet's grid in pixels: a column of 110 for the row names, then one cell for each state. In
// the second row, the third state has its cell at top 56 and left 110 + 2 * 150 = 410.
constexpr int kColumnWidth = 150;
// Each part has the upper 44 pixels of its cell, and the name of its state the strip below them.
constexpr int kPartHeight = 44;
constexpr int kRowHeight = kPartHeight + 12;
constexpr int kLabelWidth = 110;

struct State {
    // Written under the part, and also read by VariantOf, where words such as raised choose the
    // variant.
    const char* name;
    int16_t value;
    uint8_t flags;
    // Null means that the row's title is used.
    const char* title = nullptr;
};

struct PartRow {
    const char* name;
    LookPart part;
    // Counts only for states whose name VariantOf does not know.
    int16_t variant;
    const char* title;
    std::vector<State> states;
    // Has to stay within 44 rows and 150 columns so that the part keeps clear of the state's name.
    // For the line it has no height: top and bottom are both 20.
    Rect inCell;  // where the part sits inside its cell
};

constexpr uint8_t kOn = look_flag::kEnabled;
constexpr uint8_t kOff = 0;

// One row of the sheet for each entry, in this order. Some titles carry numbers instead of text,
// such as 4;2 for a grid of four columns and two rows, in which cell 6 is the second cell of the
// second row.
std::vector<PartRow> Rows() {
    const Rect wide{12, 10, 32, 140};
    const Rect button{10, 20, 34, 120};
    const Rect frame{12, 14, 32, 136};
    return {
        {"background", LookPart::Background, 0, "", {{"", 0, kOn}}, {4, 4, 40, 146}},
        {"line",
         LookPart::Line,
         1,
         "",
         {{"plain", 0, kOn},
          {"grey", 0, kOn},
          {"raised", 0, kOn},
          {"sunken", 0, kOn},
          {"double", 0, kOn}},
         {20, 10, 20, 140}},
        {"rectangle",
         LookPart::Rectangle,
         3,
         "",
         {{"raised", 0, kOn}, {"sunken", 0, kOn}, {"double", 0, kOn}},
         {6, 10, 38, 140}},
        {"group box",
         LookPart::GroupBox,
         0,
         "Group",
         {{"enabled", 0, kOn}, {"disabled", 0, kOff}},
         {2, 8, 42, 142}},
        {"push button",
         LookPart::PushButton,
         0,
         "Button",
         {{"normal", 0, kOn},
          {"default", 0, kOn | look_flag::kDefault},
          {"focused", 0, kOn | look_flag::kFocused},
          {"pressed", 1, kOn},
          {"disabled", 0, kOff}},
         button},
        {"radio button",
         LookPart::RadioButton,
         0,
         "Radio",
         {{"off", 0, kOn},
          {"on", 1, kOn},
          {"focused", 1, kOn | look_flag::kFocused},
          {"disabled", 0, kOff},
          {"on, disabled", 1, kOff}},
         wide},
        {"check box",
         LookPart::CheckBox,
         0,
         "Check",
         {{"off", 0, kOn},
          {"on", 1, kOn},
          {"mixed", 2, kOn | look_flag::kMixedState},
          {"focused", 1, kOn | look_flag::kFocused},
          {"disabled", 0, kOff},
          {"on, disabled", 1, kOff}},
         wide},
        {"radio pair",
         LookPart::RadioPair,
         0,
         "Yes;No",
         {{"first", 1, kOn},
          {"second", 0, kOn},
          {"focused", 0, kOn | look_flag::kFocused},
          {"disabled", 1, kOff}},
         wide},
        {"field frame",
         LookPart::FieldFrame,
         1,
         "",
         {{"plain", 0, kOn},
          {"grey", 0, kOn},
          {"raised", 0, kOn},
          {"sunken", 0, kOn},
          {"double", 0, kOn}},
         frame},
        {"oval",
         LookPart::Oval,
         3,
         "",
         {{"raised", 0, kOn}, {"sunken", 0, kOn}, {"double", 0, kOn}},
         {4, 30, 40, 120}},
        {"rounded rect", LookPart::RoundedRectangle, 5, "", {{"double", 0, kOn}}, {4, 10, 40, 140}},
        {"thermometer",
         LookPart::Thermometer,
         0,
         "0;100;10;0;0",
         {{"30", 30, kOn | look_flag::kRangeGiven},
          {"100", 100, kOn | look_flag::kRangeGiven},
          {"disabled", 60, kOff | look_flag::kRangeGiven}},
         {12, 8, 30, 142}},
        {"ruler",
         LookPart::Ruler,
         0,
         "0;100;25;0;16",
         {{"40", 40, kOn | look_flag::kRangeGiven},
          {"100", 100, kOn | look_flag::kRangeGiven},
          {"disabled", 60, kOff | look_flag::kRangeGiven}},
         {2, 8, 42, 142}},
        {"dial",
         LookPart::Dial,
         0,
         "0;100",
         {{"25", 25, kOn | look_flag::kRangeGiven},
          {"70", 70, kOn | look_flag::kRangeGiven},
          {"full", 100, kOn | look_flag::kRangeGiven},
          {"disabled", 50, kOff | look_flag::kRangeGiven}},
         {6, 35, 40, 115}},
        {"pop-up list",
         LookPart::PopUpList,
         0,
         "Choice",
         {{"enabled", 0, kOn}, {"disabled", 0, kOff}, {"long", 0, kOn, "A choice much too long"}},
         {10, 10, 32, 140}},
        {"bevel button",
         LookPart::BevelButton,
         0,
         "",
         {{"released", 0, kOn}, {"pressed", 1, kOn}},
         {6, 40, 38, 110}},
        {"cell grid",
         LookPart::CellGrid,
         0,
         "4;2",
         {{"none", 0, kOn}, {"cell 6", 6, kOn}},
         {4, 20, 40, 130}},
        {"oriented line",
         LookPart::OrientedLine,
         0,
         "",
         {{"plain", 0, kOn}, {"raised", 0, kOn}, {"double", 0, kOn}},
         {14, 10, 17, 140}},
    };
}

// The state's name goes before the row's own variant. In the oval row, raised sends 3 and sunken
// 4, while pressed in the bevel button row matches nothing and keeps that row's 0. The name is
// compared whatever the part is, so giving another part's state one of these words changes the
// variant it is drawn with.
int16_t VariantOf(const PartRow& row, const State& state) {
    const std::string_view name = state.name;
    if (name == "grey") return 2;
    if (name == "raised") return 3;
    if (name == "sunken") return 4;
    if (name == "double") return 5;
    // Plain is numbered 0 for the oriented line, but 1 for the line and the field frame.
    if (name == "plain") return row.part == LookPart::OrientedLine ? 0 : 1;
    return row.variant;
}

// Draws the sheet of one look and answers the cells that stayed blank.
std::vector<std::string> DrawSheet(int look, GraphicsWorld& world) {
    const std::vector<PartRow> rows = Rows();
    std::vector<std::string> blank;
    toolbox::SetTextFont(0);
    toolbox::SetTextSize(12);
    for (size_t r = 0; r < rows.size(); ++r) {
        const PartRow& row = rows[r];
        const int top = static_cast<int>(r) * kRowHeight;
        toolbox::SetForegroundColor(kBlackColor);
        toolbox::MoveTo(4, top + kPartHeight / 2 + 4);
        toolbox::DrawText(row.name);
        for (size_t s = 0; s < row.states.size(); ++s) {
            const State& state = row.states[s];
            const int left = kLabelWidth + static_cast<int>(s) * kColumnWidth;
            const Rect cell{top, left, top + kRowHeight, left + kColumnWidth};
            // The look's own background behind each part, as a form would have it.
            test::DrawPart(look, {.part = LookPart::Background, .rect = cell.Inset(1, 1)});
            // The look's background already covers this cell, so drawing it once more would change
            // nothing and count as blank. The grey underneath gives the comparison something to
            // find.
            if (row.part == LookPart::Background) {
                const Rect partArea{top, left, top + kPartHeight, left + kColumnWidth};
                Canvas(world.surface).Fill(partArea.Inset(1, 1), 0x808080);
            }
            // Taken after the background and before the part, so that any difference is the part's
            // own work.
            const std::optional<Image> before = Image::CopyOf(world.surface, cell);
            // inCell is relative to the cell and is moved to the cell's corner here; Moved is
            // given the horizontal distance first, although rectangles begin with the top. The
            // state's value goes in twice, as value and as scaleValue, so that both agree.
            LookCall call{.part = row.part,
                          .rect = row.inCell.Moved(left, top),
                          .variant = VariantOf(row, state),
                          .value = state.value,
                          .flags = state.flags,
                          .title = state.title != nullptr ? state.title : row.title,
                          .scaleValue = static_cast<double>(state.value)};
            test::DrawPart(look, call);
            // Ends whatever pen and colours the look left in the port before the labels and the
            // next cell are drawn.
            ResetPenAndColors();
            // Has to come before the state's name is written into the same cell, or the name alone
            // would count as drawing and hide a blank part.
            const std::optional<Image> after = Image::CopyOf(world.surface, cell);
            if (test::CountDifferences(*before, *after) == 0) {
                blank.push_back(std::string(row.name) + " " + state.name);
            }
            toolbox::SetForegroundColor(kBlackColor);
            toolbox::MoveTo(left + 4, top + kRowHeight - 2);
            toolbox::SetTextSize(9);
            toolbox::DrawText(state.name);
            // Back to the size that the row names rely on, since it is set only once before the
            // loops.
            toolbox::SetTextSize(12);
        }
    }
    return blank;
}

TEST(LookSheets, EveryPartIsDrawnInEveryLook) {
    test::UseProgramResources();
    LoadSystemColors();  // the colours that the program takes from the system at start-up
    const int height = static_cast<int>(Rows().size()) * kRowHeight;
    // Six is the length of the longest list of states, that of the check box, which gives 110 + 6
    // * 150 = 1010. A seventh state would start at column 1010, outside the world, unless this
    // number grows.
    const int width = kLabelWidth + 6 * kColumnWidth;
    for (int look = 1; look <= 4; ++look) {
        const auto world = test::SelectNewWorld({0, 0, height, width});
        const std::vector<std::string> blank = DrawSheet(look, *world);
        // A failed expectation does not end the test, so the sheet is still saved below and can be
        // looked at beside the list of blank cells.
        EXPECT_TRUE(blank.empty()) << "look " << look << ": " << testing::PrintToString(blank);
        const char* folder = std::getenv("KZ_SCREENSHOTS");
        // KZ_SCREENSHOTS names the folder for look1.png to look4.png; when it is not set, they go
        // to the scratch folder.
        const std::string path =
            (folder != nullptr ? std::filesystem::path(folder) : test::ScratchFolder()) /
            ("look" + std::to_string(look) + ".png");
        EXPECT_TRUE(host::SavePng(world->surface, path)) << path;
    }
}

}  // namespace
}  // namespace kz
