// Sheets of paper over a chart's page: how many, where each lies, which ones a page range picks.
#include <gtest/gtest.h>

#include <vector>

#include "chart/editor/page_printing.h"

namespace kz::chart {
namespace {

constexpr DocumentUnit kPoint = 1024;
constexpr PageSize kSheet{100 * kPoint, 100 * kPoint};

// A page of that many points, centred on the origin.
DocumentRect Page(DocumentUnit width, DocumentUnit height) {
    const DocumentUnit top = height * kPoint / 2;
    const DocumentUnit left = -(width * kPoint / 2);
    return {top, left, top - height * kPoint, left + width * kPoint};
}

void SetPage(ChartDocument& document, const DocumentRect& page, uint8_t acrossFirst) {
    document.settings.pageSize = kSheet;
    document.settings.pageBounds = page;
    document.settings.printOrder = acrossFirst;
}

TEST(ChartSheets, APageTakesWholeSheetsRoundedUp) {
    const struct {
        DocumentUnit width, height;
        int across, down;
    } cases[] = {
        {100, 100, 1, 1}, {250, 100, 3, 1}, {300, 200, 3, 2}, {50, 40, 1, 1}, {101, 199, 2, 2},
    };
    for (const auto& [width, height, across, down] : cases) {
        const SheetGrid grid = SheetCounts(kSheet, Page(width, height));
        EXPECT_EQ(grid.across, across) << width;
        EXPECT_EQ(grid.down, down) << height;
    }
}

TEST(ChartSheets, SheetsFollowThePrintOrderAndStartAPointOutside) {
    // 2.5 sheets wide: across first, sheets 1 to 3 are the row.
    ChartDocument wide;
    SetPage(wide, Page(250, 100), 1);
    const SheetGrid row = SheetCounts(kSheet, wide.settings.pageBounds);
    EXPECT_EQ(PlaceSheet(wide, row, 0).rect,
              (DocumentRect{50 * kPoint, -126 * kPoint, -50 * kPoint, -26 * kPoint}));
    EXPECT_EQ(PlaceSheet(wide, row, 2).rect.left, 74 * kPoint);

    const struct {
        uint8_t acrossFirst;
        int index;
        DocumentUnit top, left;
    } cases[] = {
        {1, 1, 101, -51},  // across first: the second sheet of the top row
        {0, 1, 1, -151},   // down first: the sheet below the first
        {0, 2, 101, -51},
        {1, 5, 1, 49},
    };
    for (const auto& [acrossFirst, index, top, left] : cases) {
        ChartDocument document;
        SetPage(document, Page(300, 200), acrossFirst);
        const SheetGrid grid = SheetCounts(kSheet, document.settings.pageBounds);
        const SheetPlace place = PlaceSheet(document, grid, index);
        EXPECT_EQ(place.rect.top, top * kPoint) << index;
        EXPECT_EQ(place.rect.left, left * kPoint) << index;
        EXPECT_EQ(place.rect.top - place.rect.bottom, kSheet.height);
        EXPECT_EQ(place.margin, (Point{0, 0}));
    }
}

TEST(ChartSheets, APageSmallerThanASheetIsCentredOnIt) {
    ChartDocument small;
    SetPage(small, Page(50, 40), 1);
    const SheetPlace place = PlaceSheet(small, SheetCounts(kSheet, small.settings.pageBounds), 0);
    EXPECT_EQ(place.rect, small.settings.pageBounds);
    EXPECT_EQ(place.margin, (Point{30, 25}));
}

TEST(ChartSheets, ThePageRangeIsKeptToTheSheetsAndMayRunBackward) {
    const struct {
        int total, first, last;
        std::vector<int> sheets;
    } cases[] = {
        {4, 5, 9999, {3}},  // past the last sheet: only the last
        {4, 1, 9999, {0, 1, 2, 3}},
        {6, 4, 2, {3, 2, 1}},  // a last page below the first prints backward
        {6, 0, 0, {0}},
        {1, 1, 1, {0}},
    };
    for (const auto& [total, first, last, sheets] : cases) {
        EXPECT_EQ(SheetsToPrint(total, first, last), sheets) << first << ".." << last;
    }
}

}  // namespace
}  // namespace kz::chart
