/*
 * Checks three helpers of the picture dialogs through tables of cases: which cell edits a matrix
 * accepts, which list item stands for a text size, and how large a thumbnail gets. No dialog is
 * opened.
 */
#include "editors/pictures/window/matrix_dialogs.h"
#include "editors/pictures/window/picture_dialogs.h"
#include "editors/pictures/window/picture_thumbnails.h"

#include <gtest/gtest.h>

namespace kz {
namespace {

// A matrix of 4 columns and 3 rows.
TEST(CellEdits, FitTheMatrixTheyChange) {
    using What = CellEditWhat;
    using Kind = CellEditKind;
    // The numbers are a column, a row and a count; the last two, where given, are the column and
    // row to copy from. An insertion may name one place past the end, so row 3 passes, but the
    // copied row must exist, so there 2 passes and 3 fails.
    const struct {
        CellEdit edit;
        Kind kind;
        bool valid;
        const char* why;
    } cases[] = {
        {{What::Rows, 0, 3, 1}, Kind::Insert, true, "after the last row"},
        {{What::Rows, 0, 4, 1}, Kind::Insert, false, "past the last row"},
        {{What::Rows, 0, 1, 0}, Kind::Insert, false, "nothing to insert"},
        {{What::Columns, 4, 9, 2}, Kind::Insert, true, "a column edit ignores the row"},
        {{What::Columns, -1, 0, 1}, Kind::Remove, false, "before the first column"},
        {{What::Cells, 4, 3, 1}, Kind::Insert, true, "after the last cell"},
        {{What::Cells, 2, 4, 1}, Kind::Insert, false, "a cell needs its row too"},
        {{What::Rows, 0, 1, 1, false, 0, 2}, Kind::Insert, true, "a copy of the last row"},
        {{What::Rows, 0, 1, 1, false, 0, 3}, Kind::Insert, false, "a copy of no row"},
        {{What::Cells, 1, 1, 1, false, 4, 0}, Kind::Insert, false, "a copy of no column"},
        {{What::Cells, 1, 1, 1, false, 4, 0}, Kind::Remove, true, "a removal copies nothing"},
    };
    for (const auto& [edit, kind, valid, why] : cases) {
        EXPECT_EQ(IsCellEditValid(edit, kind, 4, 3), valid) << why;
    }
}

// The text dialog lists seven sizes; any other size shows as the eighth item, which keeps it.
TEST(TextSizes, MapToTheItemsOfTheSizeList) {
    const struct {
        int16_t size;
        int16_t item;
    } cases[] = {{9, 1}, {12, 3}, {36, 7}, {11, 8}, {72, 8}};
    for (const auto& [size, item] : cases) {
        EXPECT_EQ(TextSizeItem(size), item) << size;
        EXPECT_EQ(TextSizeOfItem(item, size), size) << size;
    }
    // Here the item and the current size disagree, so handing back the second argument would not
    // pass: item 5 gives its own 18, while item 0 falls back to 11.
    EXPECT_EQ(TextSizeOfItem(5, 11), 18);
    EXPECT_EQ(TextSizeOfItem(0, 11), 11);
}

// Into the box of 69 x 60, keeping the proportions; what fits already keeps its size.
TEST(Thumbnails, FitTheirBox) {
    // The height limits 50 x 100: 60 / 100 of each side is 30 x 60. 1000 x 1 would come out under
    // a pixel high and keeps 1.
    const struct {
        int32_t width;
        int32_t height;
        ThumbnailSize fitted;
    } cases[] = {
        {100, 50, {69, 30}},  {50, 100, {30, 60}}, {40, 30, {40, 30}},
        {200, 200, {60, 60}}, {1000, 1, {69, 1}},  {0, 10, {0, 0}},
    };
    for (const auto& [width, height, fitted] : cases) {
        EXPECT_EQ(FitThumbnail(width, height), fitted) << width << " x " << height;
    }
}

}  // namespace
}  // namespace kz
