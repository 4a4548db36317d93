/*
 * Checks the arithmetic that divides a picture into a grid of cells, the parsing of the format
 * text that describes such a grid, and the drawing of one cell. CellRect and CellAtPoint are
 * tested as inverses: a cell number gives a rectangle, and a point in that rectangle gives the
 * number back. Cells count from 1, along each row before the next. The drawing test records its
 * own two-coloured picture, so a wrong or badly scaled cell shows up as a wrong pixel.
 */
#include "forms/drawing/picture_cells.h"

#include <gtest/gtest.h>

#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "support/drawing_samples.h"

namespace kz {
namespace {

TEST(PictureCells, CellsAreNumberedRowByRow) {
    const Rect picture{0, 0, 60, 90};
    const struct {
        int cell;
        Rect expected;
    } cases[] = {
        {1, {0, 0, 30, 30}},
        {3, {0, 60, 30, 90}},
        {5, {30, 30, 60, 60}},  // row 1, column 1
        {6, {30, 60, 60, 90}},
    };
    for (const auto& [cell, expected] : cases) {
        Rect rect;
        ASSERT_TRUE(CellRect(picture, cell, 3, 2, rect)) << cell;
        EXPECT_EQ(rect, expected) << cell;
        const Point inside{static_cast<int16_t>(expected.top + 1),
                           static_cast<int16_t>(expected.left + 1)};
        EXPECT_EQ(CellAtPoint(picture, 3, 2, 0, inside), cell) << cell;
    }
}

TEST(PictureCells, AWidthOneOverTheColumnsGivesSharedBorders) {
    Rect first;
    Rect second;
    Rect third;
    // 301 is 3 * 100 + 1. Cells start 100 apart but are 101 wide, so column 100 belongs to both
    // the first and the second cell.
    ASSERT_TRUE(CellRect({0, 0, 10, 301}, 1, 3, 1, first));
    ASSERT_TRUE(CellRect({0, 0, 10, 301}, 2, 3, 1, second));
    ASSERT_TRUE(CellRect({0, 0, 10, 301}, 3, 3, 1, third));
    EXPECT_EQ(first, Rect(0, 0, 10, 101));
    EXPECT_EQ(second, Rect(0, 100, 10, 201));
    EXPECT_EQ(third, Rect(0, 200, 10, 301));
}

TEST(PictureCells, CellsOutsideTheGridAndGridsWithoutCellsHaveNoRectangle) {
    Rect rect{1, 2, 3, 4};
    const struct {
        int cell, columns, rows;
    } cases[] = {{0, 3, 2}, {7, 3, 2}, {1, 0, 2}, {1, 3, 0}, {1, -2, -3}};
    for (const auto& [cell, columns, rows] : cases) {
        EXPECT_FALSE(CellRect({0, 0, 60, 90}, cell, columns, rows, rect)) << cell << columns;
        EXPECT_EQ(CellAtPoint({0, 0, 60, 90}, columns, rows, -1, {5, 5}),
                  columns > 0 && rows > 0 ? 1 : -1);
    }
    // Row 70 is below the picture's bottom at 60, so the fourth argument comes back as the answer
    // for a point in no cell.
    EXPECT_EQ(CellAtPoint({0, 0, 60, 90}, 3, 2, 9, {70, 5}), 9);
    // A failed CellRect must leave the caller's rectangle as it was.
    EXPECT_EQ(rect, Rect(1, 2, 3, 4));
}

TEST(PictureCells, FormatGivesItsPartsAndNoPictureForAnEmptyOne) {
    const PictureFormat button =
        ParsePictureFormat(PString255("4;1;;33;-5"), PictureFormatForm::Button);
    EXPECT_EQ(button.columns, 4);
    EXPECT_EQ(button.rows, 1);
    EXPECT_EQ(button.picture, nullptr);
    EXPECT_EQ(button.flags, 33u);
    // A negative interval is read as 0.
    EXPECT_EQ(button.interval, 0);

    const PictureFormat animated =
        ParsePictureFormat(PString255("2;2;;48;30"), PictureFormatForm::Button);
    EXPECT_EQ(animated.flags, 48u);
    EXPECT_EQ(animated.interval, 30);
    // Of the four cells one is set aside by the flags, which leaves three to step through.
    EXPECT_EQ(animated.SteppingFrames(), 3);

    const PictureFormat menu =
        ParsePictureFormat(PString255("3;3;;4;6;64"), PictureFormatForm::PopUpMenu);
    // The pop-up form reads the fourth and fifth parts as margins and takes its flags from the
    // sixth, where a button has flags and interval in fourth and fifth place.
    EXPECT_EQ(menu.horizontalMargin, 4);
    EXPECT_EQ(menu.verticalMargin, 6);
    EXPECT_TRUE(menu.Has(picture_flag::kTransparent));

    EXPECT_EQ(ParsePictureFormat(PString255(""), PictureFormatForm::Button).CellCount(), 0);
    // Counts too large for any picture are cut before they are multiplied.
    const PictureFormat huge =
        ParsePictureFormat(PString255("70000;70000"), PictureFormatForm::Button);
    // 70000 * 70000 is 4,900,000,000 and would overflow a 32-bit int, while 32767 * 32767 =
    // 1,073,676,289 fits.
    EXPECT_EQ(huge.columns, 32767);
    EXPECT_EQ(huge.CellCount(), 32767 * 32767);
    // A grid without cells has nothing to set aside, so the count stays at 0 instead of going
    // negative.
    EXPECT_EQ(
        ParsePictureFormat(PString255("0;0;;144"), PictureFormatForm::Button).SteppingFrames(), 0);
}

TEST(PictureCells, ACellCoversTheRectangleExactly) {
    const auto world = test::SelectNewWorld({0, 0, 50, 50});
    const Handle picture = toolbox::OpenPicture({0, 0, 10, 20});
    ASSERT_NE(picture, nullptr);
    toolbox::SetClassicForegroundColor(ClassicColor::Red);
    toolbox::PaintRect({0, 0, 10, 10});
    toolbox::SetClassicForegroundColor(ClassicColor::Blue);
    toolbox::PaintRect({0, 10, 10, 20});
    toolbox::ClosePicture();
    // Black is restored so that the recording's last colour does not affect later drawing.
    toolbox::SetClassicForegroundColor(ClassicColor::Black);

    PictureFormat format{.picture = picture, .columns = 2, .rows = 1};
    // A cell of 10 x 10 is stretched to 30 x 30. The loop below finds any red from the
    // neighbouring cell, any gap at the border and any ink outside.
    DrawPictureCell(format, {10, 10, 40, 40}, 2, CellDimming::None);
    const Color blue = world->surface.ColorAt({20, 20});
    // Were this colour white, the comparison of every pixel below would pass on an empty world.
    EXPECT_NE(blue, 0xFFFFFFu);
    for (int16_t v = 0; v < 50; ++v) {
        for (int16_t h = 0; h < 50; ++h) {
            const bool inside = v >= 10 && v < 40 && h >= 10 && h < 40;
            EXPECT_EQ(world->surface.ColorAt({v, h}), inside ? blue : 0xFFFFFFu) << v << "," << h;
        }
    }
    // A cell that the grid lacks draws nothing.
    DrawPictureCell(format, {0, 0, 8, 8}, 3, CellDimming::None);
    EXPECT_EQ(world->surface.ColorAt({2, 2}), 0xFFFFFFu);
    toolbox::KillPicture(picture);
}

}  // namespace
}  // namespace kz
