// The list pane's model: counts, sizes, positions, cells and the content extent.
#include <gtest/gtest.h>

#include "classlib_fixture.h"
#include "ui/classlib/lists/list_pane.h"
#include "ui/classlib/scroll/scroll_pane.h"

namespace kz::test {
namespace {

// A list in a root, its content pane 200 by 100 between both bars.
struct List {
    // The extra 16 pixels each way are taken by the scroll bars, which leaves the 200 by 100
    // content. The root is declared before the pointer because the list is created with it as
    // parent.
    List(int32_t columns, int32_t rows)
        : list(new ListPane(&root, ScrollBars::Both, SplitBoxes::None, columns, rows,
                            ListHeaders::None)) {
        list->ResizeTo(216, 116);
    }
    ScrollPane& Content() { return *list->GetContent(WhichContent::Shown); }

    TestRoot root;
    ListPane* list;
};

// Columns are 80 wide by default, so column 3 starts at 2 * 80 = 160. The formula is not clamped
// at the first column: column 0 gives -80.
TEST(ListPanes, PositionsFollowDefaultAndOwnSizes) {
    List l(3, 5);
    EXPECT_EQ(l.list->ColumnLeft(1), 0);
    EXPECT_EQ(l.list->ColumnLeft(3), 160);
    EXPECT_EQ(l.list->ColumnLeft(0), -80);
    const struct {
        int32_t x;
        int32_t column;
    } plain[] = {{0, 1}, {159, 2}, {160, 3}, {239, 3}, {240, 0}, {-1, 0}};
    // A column owns its left edge but not its right one: 159 is still column 2 and 160 is column
    // 3. Points outside the columns, from 3 * 80 = 240 on or below 0, give 0.
    for (const auto& [x, column] : plain) EXPECT_EQ(l.list->ColumnAt(x), column) << x;

    // The size comes first and the column second. Widths of 40, 80 and 45 put the right edges at
    // 40, 120 and 165.
    l.list->ResizeColumn(40, 1);
    l.list->ResizeColumn(45, 3);
    const struct {
        int32_t x;
        int32_t column;
    } own[] = {{39, 1}, {40, 2}, {119, 2}, {120, 3}, {164, 3}, {165, 0}};
    for (const auto& [x, column] : own) EXPECT_EQ(l.list->ColumnAt(x), column) << x;
    EXPECT_EQ(l.list->ColumnLeft(3), 120);

    // Row 1 covers y 0 to 19, so rows 2 and 3 both start at 20, and a search there has to skip the
    // empty row.
    l.list->ResizeRow(0, 2);
    EXPECT_EQ(l.list->RowTop(3), l.list->RowTop(2)) << "a row of no height";
    EXPECT_EQ(l.list->RowAt(20), 3) << "is never found";
}

TEST(ListPanes, BackToTheDefaultSizeKeepsOnlyBounds) {
    List l(3, 5);
    l.list->ResizeColumn(50, 1);
    // A size of -1 means the default. Column 1 has nothing else of its own, so its record is
    // dropped, while column 2 below keeps its record for the bounds and shows the default 80 in
    // it.
    l.list->ResizeColumn(-1, 1);
    EXPECT_EQ(l.list->FindColumnExtent(1), nullptr);
    l.list->ResizeColumn(50, 2);
    l.list->SetColumnSizeBounds(10, 90, 2);
    l.list->ResizeColumn(-1, 2);
    ASSERT_NE(l.list->FindColumnExtent(2), nullptr);
    EXPECT_EQ(l.list->FindColumnExtent(2)->size, 80);
    int16_t minimum = 0;
    int16_t maximum = 0;
    l.list->GetColumnSizeBounds(minimum, maximum, 2);
    EXPECT_EQ(minimum, 10);
    EXPECT_EQ(maximum, 90);
    l.list->GetColumnSizeBounds(minimum, maximum, 3);
    EXPECT_EQ(maximum, 32000) << "the default bounds";
}

TEST(ListPanes, InsertingAndDeletingMoveExtentsAndCells) {
    List l(3, 5);
    l.list->ResizeColumn(30, 2);
    l.list->ResizeColumn(35, 3);
    l.list->SetCellData(3, 1, 7);
    // Position 0 appends: columns 2 and 3 keep their numbers and the new ones become 4 and 5. The
    // later insertion at 1 moves widths 30 and 35 up to columns 3 and 4, and the value 7 from cell
    // (3, 1) to (4, 1).
    l.list->InsertColumns(2, 0);
    EXPECT_EQ(l.list->GetColumnCount(), 5);
    EXPECT_EQ(l.list->GetColumnWidth(4), 80) << "new columns have the default width";
    l.list->InsertColumns(1, 1);
    EXPECT_EQ(l.list->GetColumnWidth(3), 30);
    EXPECT_EQ(l.list->GetColumnWidth(4), 35);
    EXPECT_EQ(l.list->GetCellData(4, 1), 7);
    EXPECT_EQ(l.list->GetCellData(3, 1), 0);

    l.list->ResizeRow(33, 4);
    l.list->SetCellData(1, 4, 9);
    l.list->SetCellData(1, 2, 5);
    // Row 4 becomes row 3 and takes its height of 33 and its value 9 along. Row 3 had no cell, so
    // nothing takes the place of the deleted one.
    l.list->DeleteRow(2, true);
    EXPECT_EQ(l.list->GetRowCount(), 4);
    EXPECT_EQ(l.list->GetRowHeight(3), 33);
    EXPECT_EQ(l.list->GetCellData(1, 3), 9);
    EXPECT_EQ(l.list->FindCell(1, 2), nullptr) << "the deleted row's cell went";
    // Cutting the list to two rows also drops the value in row 3, which then reads as 0.
    l.list->SetRowCount(2, true);
    EXPECT_EQ(l.list->GetCellData(1, 3), 0);
}

TEST(ListPanes, SnappingEndsTheContentOnAnEdgeAndLongListsKeepTheirLength) {
    List l(5, 3);
    EXPECT_EQ(l.Content().GetWidth(), 200);
    l.list->UpdateColumnLayout();
    // Five columns are 400 wide, and a 200 wide view would stop at 200, inside column 3. With 440
    // the furthest position is 440 - 200 = 240, the left edge of column 4.
    EXPECT_EQ(l.Content().GetContentWidth(), 440) << "400 + 200 - 160";
    l.list->SetSnapColumns(false);
    l.list->UpdateColumnLayout();
    EXPECT_EQ(l.Content().GetContentWidth(), 400);

    // 2000 rows of 20 are 40000 pixels, more than 16 bits hold.
    l.list->SetSnapRows(false);
    l.list->SetRowCount(2000, true);
    EXPECT_EQ(l.Content().GetContentHeight(), 40000);
    EXPECT_EQ(l.list->RowAt(39999), 2000);
    EXPECT_EQ(l.list->RowTop(2000), 39980);
}

TEST(ListPanes, InFitModeTheFollowingColumnsGiveUpWhatOneGains) {
    List l(3, 1);
    // The widths are set before fit mode is on, since in that mode each change would already be
    // shared with the columns after it. Column 1 then gains 50, and columns 2 and 3 give 25 each.
    for (int32_t column = 1; column <= 3; ++column) l.list->ResizeColumn(100, column);
    l.list->SetFitColumns(true);
    l.list->ResizeColumn(150, 1);
    EXPECT_EQ(l.list->GetColumnWidth(2), 75);
    EXPECT_EQ(l.list->GetColumnWidth(3), 75);
    EXPECT_TRUE(l.list->GetFitColumns());

    // Following columns of no width share nothing; the last one keeps at least nothing.
    l.list->ResizeColumn(0, 2);
    l.list->ResizeColumn(0, 3);
    l.list->ResizeColumn(200, 1);
    EXPECT_EQ(l.list->GetColumnWidth(2), 0);
    EXPECT_EQ(l.list->GetColumnWidth(3), 0);
}

TEST(ListPanes, APaneHasOneCellAndHeadersAreMadeOnce) {
    List l(3, 3);
    auto* pane = new Pane(nullptr, nullptr);
    l.list->SetCellPane(2, 2, pane, true);
    EXPECT_EQ(pane->GetParent(), &l.Content());
    EXPECT_EQ(pane->GetH(), 80);
    EXPECT_EQ(pane->GetV(), 20);
    EXPECT_EQ(pane->GetWidth(), 80);
    l.list->SetCellData(3, 3, 4);
    // Moving the pane empties cell (2, 2), which held nothing else and so disappears. Cell (3, 3)
    // already had a value, and the pane joins it there.
    l.list->SetCellPane(3, 3, pane, true);
    EXPECT_EQ(l.list->FindCell(2, 2), nullptr) << "the first cell had nothing else";
    int32_t column = 0;
    int32_t row = 0;
    l.list->FindCellOfPane(pane, column, row);
    EXPECT_EQ(column, 3);
    EXPECT_EQ(row, 3);
    // Column 3 now starts at 50 + 80 = 130, and the pane has to move with it without being set
    // again.
    l.list->ResizeColumn(50, 1);
    EXPECT_EQ(pane->GetH(), 130) << "cell panes follow the sizes";

    l.list->SetShowHeaders(true);
    Pane* header = l.list->GetColumnHeader();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetHeight(), 20);
    EXPECT_EQ(l.Content().GetV(), 20);
    // Hiding and showing again must give back the same pane, as the pointer taken above is
    // compared and used further on.
    l.list->SetShowHeaders(false);
    l.list->SetShowHeaders(true);
    EXPECT_EQ(l.list->GetColumnHeader(), header) << "one header pane";
    auto* label = new Pane(nullptr, nullptr);
    l.list->SetColumnHeaderPane(2, label);
    EXPECT_EQ(label->GetParent(), header);
    EXPECT_EQ(l.list->GetColumnHeaderPane(2), label);
}

}  // namespace
}  // namespace kz::test
