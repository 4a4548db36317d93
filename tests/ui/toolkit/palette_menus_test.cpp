// The menus that show colours, patterns and line widths, popped up on the desktop and chosen from
// with the mouse.
#include "ui/toolkit/menus/palette_menus.h"

#include <memory>

#include "platform/graphics/font_names.h"
#include "platform/toolbox/drawing/text.h"
#include "support/desktop_fixture.h"
#include "support/program_resources.h"

namespace kz::test {
namespace {

constexpr Color kRed = 0xFF0000;
constexpr Color kGreen = 0x00FF00;
constexpr Color kBlue = 0x0000FF;

// Every menu pops up with its top left corner here.
constexpr Point kCorner{300, 400};

class PaletteMenus : public DesktopTest {
protected:
    PaletteMenus() {
        UseProgramResources();
        menu_ = toolbox::NewMenu(120, "");
    }
    ~PaletteMenus() override {
        toolbox::DisposeMenu(menu_);
        MenuPalette = nullptr;
        MenuPaletteColors = 256;
        CurrentSectionColors = {1, 1};
    }

    // Pops the menu up and clicks at the point, taking a screenshot first.
    int16_t ClickIn(MenuDefinitionProc definition, Point where, const std::string& screenshot,
                    const std::function<void()>& check = {}) {
        toolbox::SetMenuDefinition(menu_, definition);
        user::MoveTo(where);
        user::Then([&] {
            if (!screenshot.empty()) SaveScreenshot(screenshot);
            if (check) check();
        });
        user::Click(where);
        const MenuChoice choice = toolbox::PopUpMenuSelect(menu_, kCorner.v, kCorner.h, 0);
        EXPECT_TRUE(choice.item == 0 || choice.menuId == 120);
        return choice.item;
    }

    // The middle of cell `number` of a grid of equal cells at the menu's corner.
    static Point CellMiddle(int number, int columns, Point cell, Point pitch, Point margin) {
        const int row = (number - 1) / columns;
        const int column = (number - 1) % columns;
        return {static_cast<int16_t>(kCorner.v + margin.v + row * pitch.v + cell.v / 2),
                static_cast<int16_t>(kCorner.h + margin.h + column * pitch.h + cell.h / 2)};
    }

    // A title row: a line of the system font and one pixel.
    static int SystemRowHeight() {
        toolbox::SetTextFont(kSystemFont);
        toolbox::SetTextSize(0);
        return toolbox::GetFontInfo().LineHeight() + 1;
    }

    MenuHandle menu_ = nullptr;
};

TEST_F(PaletteMenus, ThePatternGridShowsThePatternsAfterItsTextCell) {
    const auto middle = [](int number) {
        return CellMiddle(number, 6, {15, 30}, {19, 34}, {6, 6});
    };
    const int16_t chosen = ClickIn(PatternMenu, middle(8), "pattern-menu", [&] {
        // Pattern 1 of the list is black, pattern 6 white.
        EXPECT_EQ(ScreenColor(middle(2)), kBlackPixel);
        EXPECT_EQ(ScreenColor(middle(7)), kWhitePixel);
        EXPECT_EQ(ScreenColor(middle(36) + Point{0, 1}), ScreenColor(middle(36) + Point{1, 0}))
            << "the last cell's pattern is there";
    });
    EXPECT_EQ(chosen, 8);
    EXPECT_EQ(ClickIn(PatternMenu, middle(36), ""), 36);
    EXPECT_EQ(ClickIn(PatternMenu, {290, 450}, ""), 0) << "outside the grid";
}

TEST_F(PaletteMenus, TheColourPaletteShowsItsEntriesAndBlackBeyondThem) {
    MenuPalette = std::make_shared<ColorTable>(
        ColorTable{RGBColor::From(kRed), RGBColor::From(kGreen), RGBColor::From(kBlue)});
    MenuPaletteColors = 16;
    const auto middle = [](int number) {
        return CellMiddle(number, 2, {15, 30}, {19, 34}, {6, 6});
    };
    const int16_t chosen = ClickIn(ColorPaletteMenu, middle(3), "colour-palette-menu", [&] {
        EXPECT_EQ(ScreenColor(middle(1)), kRed);
        EXPECT_EQ(ScreenColor(middle(2)), kGreen);
        EXPECT_EQ(ScreenColor(middle(3)), kBlue);
        EXPECT_EQ(ScreenColor(middle(16)), kBlackPixel);
    });
    EXPECT_EQ(chosen, 3);
    // A point in the gap below a cell counts for it, and one in the margin for the first cell.
    EXPECT_EQ(ClickIn(ColorPaletteMenu, {static_cast<int16_t>(kCorner.v + 6 + 15 + 2), 421}, ""),
              1);
    EXPECT_EQ(ClickIn(ColorPaletteMenu, {static_cast<int16_t>(kCorner.v + 6 + 19 + 2), 402}, ""),
              3);
    MenuPaletteColors = 256;
    EXPECT_EQ(ClickIn(ColorPaletteMenu, CellMiddle(20, 16, {8, 8}, {10, 10}, {4, 4}),
                      "colour-palette-menu-256"),
              20);
}

TEST_F(PaletteMenus, TheTwoSectionMenuNumbersItsTitlesAndTheBackgroundCellsApart) {
    MenuPaletteColors = 16;
    CurrentSectionColors = {2, kBackgroundTitleItem};
    // Section one starts at the corner with its title row; its grid follows.
    EXPECT_EQ(ClickIn(ForeBackColorMenu, {static_cast<int16_t>(kCorner.v + 4), 430},
                      "fore-back-colour-menu"),
              kForegroundTitleItem);
    EXPECT_EQ(ClickIn(ForeBackColorMenu, {static_cast<int16_t>(kCorner.v + 30), 421}, ""), 1);
    // The second section follows the first grid and a line: a title row, then a grid whose last
    // cell is the background's colour 16.
    const int title = SystemRowHeight();
    const int lastCell = kCorner.v + (title + 160 + 1) + title + 6 + 7 * 19 + 7;
    EXPECT_EQ(ClickIn(ForeBackColorMenu, {static_cast<int16_t>(lastCell), 455}, ""),
              kBackgroundColorItemBase + 16);
    EXPECT_EQ(ClickIn(ForeBackColorMenu,
                      {static_cast<int16_t>(kCorner.v + title + 160 + 1 + 4), 430}, ""),
              kBackgroundTitleItem);
}

TEST_F(PaletteMenus, TheLineWidthsAreChosenByRow) {
    CurrentLineWidth = 3;
    EXPECT_EQ(ClickIn(LineWidthMenu, {static_cast<int16_t>(kCorner.v + 2), 420}, "line-width-menu"),
              1);
    EXPECT_EQ(ClickIn(LineWidthMenu, {static_cast<int16_t>(kCorner.v + 200), 420}, ""), 0)
        << "below the menu";
    CurrentLineWidth = 1;
}

}  // namespace
}  // namespace kz::test
