// The list pane's strips: what they draw, where the mouse goes, the edge cursors and drags, and
// scrolling by whole rows and columns.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "classlib_fixture.h"
#include "platform/graphics/device_context.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/lists/list_pane.h"
#include "ui/classlib/lists/list_strips.h"

namespace kz::test {
namespace {

// Writes down the cells its strips draw.
class RecordingList final : public ListPane {
public:
    RecordingList(ContainerPane* parent, int32_t columns, int32_t rows)
        : ListPane(parent, ScrollBars::Both, SplitBoxes::None, columns, rows, ListHeaders::Both) {}

    // The cell is written down before the base class draws it, so the record holds the order of
    // the calls. The two header overrides below only record and draw nothing.
    void DrawCell(GdiPort& port, int32_t column, int32_t row, int32_t left, int32_t top,
                  int32_t width, int32_t height) override {
        cells.emplace_back(column, row, left, top);
        ListPane::DrawCell(port, column, row, left, top, width, height);
    }
    void DrawColumnHeaderCell(GdiPort&, int32_t column, int32_t, int32_t, int32_t,
                              int32_t) override {
        headers.push_back(column);
    }
    void DrawRowHeaderCell(GdiPort&, int32_t row, int32_t, int32_t, int32_t, int32_t) override {
        rowHeaders.push_back(row);
    }

    std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> cells;  // column, row, left, top
    std::vector<int32_t> headers;
    std::vector<int32_t> rowHeaders;
};

// A list of 80 by 20 cells with both headers (row headers 50 wide, column headers 20 high),
// the content 200 by 100.
struct Grid {
    // The list's width is 50 for the row headers, 200 for the content and 16 for the bar; its
    // height is 20 + 100 + 16 in the same way.
    Grid(int32_t columns, int32_t rows)
        : image(*Image::Create(Rect(0, 0, 300, 400), 32)), context(image), port(&context) {
        list = new RecordingList(&root, columns, rows);
        list->ResizeTo(266, 136);
    }
    ListScrollPane& Content() { return *list->GetContentStrip(); }

    TestRoot root;
    RecordingList* list;
    Image image;
    DeviceContext context;
    GdiPort port;
};

// There is no digit for zero, so each length of name starts afresh: 26 + 26 * 26 = 702 names have
// one or two letters, which makes 702 ZZ and 703 AAA. Numbers below 1 have no letters.
TEST(ListStrips, ColumnLettersCountInBase26WithoutZero) {
    const struct {
        int32_t column;
        const char* letters;
    } cases[] = {{1, "A"},   {26, "Z"},   {27, "AA"},   {30, "AD"}, {52, "AZ"},
                 {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {0, ""},    {-4, ""}};
    for (const auto& [column, letters] : cases) EXPECT_EQ(ColumnLetters(column), letters) << column;
}

TEST(ListStrips, OnlyTheCellsInViewAreDrawnEvenAtTheEndOfALongList) {
    Grid g(30, 100000);
    ASSERT_EQ(g.Content().GetWidth(), 200);
    ASSERT_EQ(g.Content().GetHeight(), 100);
    // The last 100 of 2,000,000 pixels hold five rows, far beyond what 16 bits could count. The
    // view's right edge at 280 cuts column 4, which spans 240 to 320, and a cell partly in view is
    // drawn too: 3 * 5 = 15 cells.
    g.Content().ScrollTo(80, 20 * 100000 - 100, TellScroller::No);
    g.Content().Draw(g.port);
    // Columns 2 to 4 (x 80 to 280) and the last five rows, row by row.
    ASSERT_EQ(g.list->cells.size(), 15u);
    EXPECT_EQ(g.list->cells.front(), std::make_tuple(2, 99996, 80, 20 * 99995));
    EXPECT_EQ(g.list->cells[1], std::make_tuple(3, 99996, 160, 20 * 99995));
    EXPECT_EQ(g.list->cells.back(), std::make_tuple(4, 100000, 240, 20 * 99999));

    // The record only grows, so it is emptied before each drawing that is counted. The order then
    // shows in the second cell: the next column when drawing by rows, the next row when drawing by
    // columns.
    g.list->cells.clear();
    g.list->SetDrawByColumns(true);
    g.Content().Draw(g.port);
    ASSERT_EQ(g.list->cells.size(), 15u);
    EXPECT_EQ(std::get<1>(g.list->cells[1]), 99997) << "down the first column first";

    g.list->cells.clear();
    g.Content().ScrollTo(0, 20 * 100000 + 5, TellScroller::No);
    g.Content().Draw(g.port);
    EXPECT_TRUE(g.list->cells.empty()) << "scrolled past the last row";

    auto& header = *g.list->GetColumnHeaderStrip();
    // The strips are scrolled one by one, without telling the scroller, so each can be checked at
    // its own position. Column 26 starts at 25 * 80 = 2000.
    header.ScrollTo(2000, 0, TellScroller::No);  // x 2000 to 2200: columns 26 to 28
    header.Draw(g.port);
    EXPECT_EQ(g.list->headers, (std::vector<int32_t>{26, 27, 28}));
    auto& rows = *g.list->GetRowHeaderStrip();
    // Row 3 starts at y 40. Row 8 starts at y 140 and is expected as well, although the content's
    // own 100 pixels would end there.
    rows.ScrollTo(0, 40, TellScroller::No);
    rows.Draw(g.port);
    EXPECT_EQ(g.list->rowHeaders, (std::vector<int32_t>{3, 4, 5, 6, 7, 8}));
}

TEST(ListStrips, AClickReachesTheCellPaneOnce) {
    Grid g(3, 10);
    // The pane is made without a size. The click can hit it only because SetCellPane gives it the
    // place and size of its cell.
    auto* cell = new ClickPane(nullptr, 0, 0, 0, 0);
    g.list->SetCellPane(2, 3, cell, true);
    ASSERT_EQ(cell->GetParent(), &g.Content());
    g.Content().ScrollTo(0, 20, TellScroller::No);
    // The content starts at (50, 20) of the list; cell (2, 3) at content (80, 40).
    PanePoint point(50 + 90, 20 + 40 - 20 + 5);
    g.list->MouseEvent(point, MouseButton::Main, MouseTransition::Down);
    ASSERT_EQ(cell->clicks.size(), 1u);
    EXPECT_EQ(cell->clicks[0], std::make_pair(10, 5));

    PanePoint onHeader(50 + 30, 10);  // the middle of header A
    g.list->MouseEvent(onHeader, MouseButton::Main, MouseTransition::Down);
    EXPECT_EQ(g.list->GetColumnWidth(1), 80) << "no edge there";
}

TEST(ListStrips, HeaderEdgesShowTheResizeCursorWithinAPixel) {
    Grid g(3, 10);
    const ListScrollPane& header = *g.list->GetColumnHeaderStrip();
    // An edge belongs to the column on its left, and one pixel on either side still counts. This
    // is why x 79 to 81 show the cursor, while x 0 and 1 do not: no column ends there.
    const struct {
        int32_t x;
        int32_t cursor;
    } cases[] = {
        {0, 0},
        {1, 0},  // the left edge of the first column
        {78, 0},
        {79, kColumnEdgeCursor},  // left of the edge between 1 and 2
        {80, kColumnEdgeCursor},
        {81, kColumnEdgeCursor},  // right of it
        {82, 0},
        {120, 0},
        {239, kColumnEdgeCursor},  // the right edge of the last
    };
    for (const auto& [x, cursor] : cases)
        EXPECT_EQ(g.list->GetColumnHeaderCursor(header, PanePoint(x, 5)), cursor) << x;
    // In fit mode the columns share the content's width, so there is nothing beyond the last edge
    // to trade with and it cannot be dragged.
    g.list->SetFitColumns(true);
    EXPECT_EQ(g.list->GetColumnHeaderCursor(header, PanePoint(239, 5)), 0) << "fitted last edge";
    EXPECT_EQ(g.list->GetRowHeaderCursor(*g.list->GetRowHeaderStrip(), PanePoint(5, 20)),
              kRowEdgeCursor);
    g.list->SetColumnsResizable(false);
    EXPECT_EQ(g.list->GetColumnHeaderCursor(header, PanePoint(80, 5)), 0);

    // Both start at -1 so that the column's 0 afterwards shows that the refused call wrote it. The
    // first call is on an edge but resizing is off; the second has resizing on but lies in the
    // middle of column 2.
    int32_t column = -1;
    int16_t size = -1;
    EXPECT_FALSE(g.list->TrackColumnEdge(PanePoint(80, 5), column, size));
    EXPECT_EQ(column, 0);
    g.list->SetColumnsResizable(true);
    EXPECT_FALSE(g.list->TrackColumnEdge(PanePoint(120, 5), column, size));
}

TEST(ListStrips, SnappingScrollsByWholeRowsAndColumns) {
    Grid g(4, 10);
    // The row edges are now at 0, 20, 55 and 75. The odd height makes a step that used the wrong
    // row visible.
    g.list->ResizeRow(35, 2);
    ListScrollPane& content = g.Content();
    EXPECT_EQ(content.GetVLineStep(StepToward::End), 20);
    content.ScrollTo(0, 20, TellScroller::No);
    EXPECT_EQ(content.GetVLineStep(StepToward::End), 35);
    EXPECT_EQ(content.GetVLineStep(StepToward::Start), 20) << "upward, the row above";
    // A distance is stretched to the next edge in its direction. From 20, moving 21 leads to 41,
    // inside row 2, and so on to 55, which is 35. Moving 36 leads to 56 and on to 75, which is 55.
    // Moving -1 leads to 19 and back to 0, which is -20.
    EXPECT_EQ(content.AdjustVScrollDelta(21), 35);
    EXPECT_EQ(content.AdjustVScrollDelta(36), 55);
    EXPECT_EQ(content.AdjustVScrollDelta(-1), -20);
    EXPECT_EQ(content.AdjustVScrollDelta(0), 0);
    EXPECT_EQ(content.AdjustHScrollDelta(5), 80) << "the whole leftmost column";

    // Without snapping the asked distance is kept as it is, and a line step is the scroll pane's
    // fixed one instead of a column's width.
    g.list->SetSnapColumns(false);
    EXPECT_EQ(content.AdjustHScrollDelta(5), 5);
    EXPECT_EQ(content.GetHLineStep(StepToward::End), ScrollPane::kLineStep);
}

TEST(ListStrips, FitColumnsSpreadTheContentsNewWidth) {
    Grid g(2, 10);
    g.list->ResizeColumn(100, 1);
    g.list->ResizeColumn(100, 2);
    g.list->SetFitColumns(true);
    // The content grows from 200 to 240. The columns were equally wide, so each gets half of the
    // added 40.
    g.list->ResizeTo(266 + 40, 136);
    EXPECT_EQ(g.list->GetColumnWidth(1) + g.list->GetColumnWidth(2), 240);
    EXPECT_EQ(g.list->GetColumnWidth(1), 120) << "in proportion to their widths";
}

TEST(ListStrips, ACellPaneThatLeavesItsStripIsForgotten) {
    Grid g(3, 10);
    auto* kept = new ClickPane(nullptr, 0, 0, 0, 0);
    auto* dropped = new ClickPane(nullptr, 0, 0, 0, 0);
    g.list->SetCellPane(1, 1, kept, true);
    g.list->SetCellData(1, 1, 42);
    g.list->SetCellPane(2, 2, dropped, true);
    // The panes are deleted directly, not through the list, which must still let go of them. A
    // cell with a value stays without its pane; a cell that held only the pane disappears.
    delete kept;
    delete dropped;
    ASSERT_NE(g.list->FindCell(1, 1), nullptr) << "it holds a value";
    EXPECT_EQ(g.list->GetCellPane(1, 1), nullptr);
    EXPECT_EQ(g.list->GetCellData(1, 1), 42);
    EXPECT_EQ(g.list->FindCell(2, 2), nullptr);

    auto* moved = new ClickPane(nullptr, 0, 0, 0, 0);
    g.list->SetCellPane(3, 3, moved, true);
    // The pane leaves cell (3, 3) and arrives in (3, 4) in one call, and forgetting it in the old
    // cell must not clear it from the new one.
    g.list->SetCellPane(3, 4, moved, true);
    EXPECT_EQ(g.list->GetCellPane(3, 4), moved) << "moving between cells keeps the new one";
    g.list->SetCellPane(3, 4, nullptr, true);
    EXPECT_EQ(g.list->FindCell(3, 4), nullptr);
}

}  // namespace
}  // namespace kz::test
