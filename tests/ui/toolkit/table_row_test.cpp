// The about box's row of a table: its name, its refreshed record count and its access marks.
#include <gtest/gtest.h>

#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/offscreen.h"
#include "support/application_text.h"
#include "support/database_fixture.h"
#include "support/program_resources.h"
#include "ui/toolkit/hier/hier_list_drawing.h"

namespace kz::test {
namespace {

// The test draws one list row into an offscreen world and judges it by which areas hold non-white
// pixels, so it checks where things fall and not what they look like. The count is checked as a
// number in the table's own row, after the drawing.
class TableRow : public DatabaseTest {};

// Whether any pixel of the area is not white.
bool Inked(const Surface& surface, const Rect& area) {
    // The right and bottom edges are excluded, so adjoining areas share no pixel and an empty area
    // is not inked.
    for (int v = area.top; v < area.bottom; ++v) {
        for (int h = area.left; h < area.right; ++h) {
            if (surface.ColorAt({v, h}) != kWhitePixel) return true;
        }
    }
    return false;
}

TEST_F(TableRow, ShowsTheNameAndRefreshesTheCount) {
    ASSERT_EQ(OpenTables("  - {name: People, fields: [{name: Id, type: longint}]}\n"), "");
    const TableNumber people = 1;
    AddRecord(people, {1});
    AddRecord(people, {2});
    // Set after both records are added, so the 2 expected at the end must come from a later
    // refresh.
    TableRowOf(people).recordCount = 0;

    GraphicsWorld* world = toolbox::NewGraphicsWorld(32, {0, 0, 40, 300});
    ASSERT_NE(world, nullptr);
    {
        // Takes the port that is current before the switch; the block ends this guard's life
        // before the world is disposed of.
        const ScopedPort port(toolbox::GetGraphicsWorld());
        toolbox::SetGraphicsWorld(world);
        // Inked counts whatever is not white, so the background must be white before the row is
        // drawn.
        toolbox::EraseRect({0, 0, 40, 300});
        HierList list;
        InitHierList(&list, PresetSelection::No, 31);
        list.inDialog = false;
        HierListItem* item =
            AppendHierListItem(&list, {.text = "People", .kind = people, .drawProc = DrawTableRow},
                               list.firstItem, list.lastItem);
        ASSERT_NE(item, nullptr);
        list.itemBox = {0, 0, 40, 300};
        LayoutHierListInDialog(&list, 0, nullptr, nullptr, CharacterSetMode::Keep, nullptr);
        DrawHierListRow(&list, 1, false);
        const Surface& pixels = toolbox::GetGraphicsWorldPixelMap(*world);
        const Rect row = HierListRowRect(&list, 1);
        const int width = list.content.Width();
        EXPECT_TRUE(Inked(pixels, {row.top, row.left, row.bottom, row.left + width - 114}))
            << "the name";
        // Nothing is asserted from width - 90 up to the marks at width - 62.
        EXPECT_FALSE(
            Inked(pixels, {row.top, row.left + width - 112, row.bottom, row.left + width - 90}))
            << "the gap between the name and the count";
        for (int mark = 0; mark < 4; ++mark) {
            // Mark 0 spans width - 62 to width - 46, mark 3 width - 14 to width + 2, from the
            // row's left.
            const int left = row.left + 2 + width - 64 + mark * 16;
            EXPECT_TRUE(Inked(pixels, {row.top, left, row.bottom, left + 16})) << "mark " << mark;
        }
        DisposeHierList(&list);
    }
    toolbox::DisposeGraphicsWorld(world);
    EXPECT_EQ(TableRowOf(people).recordCount, 2);
}

}  // namespace
}  // namespace kz::test
