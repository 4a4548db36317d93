/*
 * Draws form nodes straight into a small off-screen world and checks the pixels they leave. Shapes
 * are built by a helper with a plain black pen of one pixel, and a test then changes just what it
 * is about. A test that draws twice selects a new world in between, so that ink from the first
 * drawing cannot count in the second. The field test needs an open database as well, because its
 * label comes from the table and field names.
 */
#include <gtest/gtest.h>

#include "db/files/opening_hooks.h"
#include "forms/nodes/form_nodes.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "support/application_text.h"
#include "support/database_fixture.h"
#include "support/drawing_samples.h"
#include "support/program_resources.h"
#include "ui/toolkit/looks/look_message.h"

namespace kz {
namespace {

class NodeDrawing : public test::DatabaseTest {
protected:
    // The look is selected here so that the drawings do not depend on what was current before the
    // test.
    NodeDrawing() {
        test::UseProgramResources();
        SelectCurrentLook(0);
        world_ = test::SelectNewWorld({0, 0, 120, 160});
    }

    Color At(int v, int h) const {
        return world_->surface.ColorAt({static_cast<int16_t>(v), static_cast<int16_t>(h)});
    }
    // Lists the columns of one row that are not white, from `from` up to but not including `to`,
    // so one comparison shows both missing and surplus lines.
    std::vector<int> InkedColumns(int row, int from, int to) const {
        std::vector<int> columns;
        for (int h = from; h < to; ++h) {
            if (At(row, h) != 0xFFFFFF) columns.push_back(h);
        }
        return columns;
    }

    std::unique_ptr<GraphicsWorld> world_;
};

template <typename Node>
std::unique_ptr<Node> MakeShape(const Rect& rect) {
    auto node = std::make_unique<Node>(nullptr);
    node->rect = rect;
    node->penWidth = 1;
    node->penHeight = 1;
    node->penPattern = kBlackPattern;
    node->framed = 1;
    node->foreColor = 0;
    return node;
}

TEST_F(NodeDrawing, GridLinesFallWhereTheRoomIsShared) {
    auto grid = MakeShape<FormGridNode>({0, 0, 60, 100});
    grid->columns = 3;
    grid->rows = 1;
    grid->Draw(0, 0);
    // Inner lines fall at 100 * 1 / 3 = 33 and 100 * 2 / 3 = 66, rounded down. The last is at 99,
    // not 100, because the outer line stays within the rectangle.
    EXPECT_EQ(InkedColumns(30, 0, 160), (std::vector<int>{0, 33, 66, 99}));

    world_ = test::SelectNewWorld({0, 0, 120, 160});
    auto square = MakeShape<FormGridNode>({0, 0, 40, 40});
    square->columns = 2;
    square->rows = 2;
    square->Draw(10, 10);
    // The offset of 10 moves the square to 10..50, so the middle line is at 10 + 20 = 30 and the
    // right one at 49. Row 25 is clear of the horizontal lines.
    EXPECT_EQ(InkedColumns(25, 0, 160), (std::vector<int>{10, 30, 49}));
    EXPECT_EQ(InkedColumns(30, 0, 160).size(), 40u);  // the horizontal line through the middle
}

TEST_F(NodeDrawing, AnEtchedRectangleHasAGreyFrameInside) {
    LookSetting = 0;
    auto rect = MakeShape<FormRectNode>({10, 10, 50, 80});
    // A negative pen width selects a special frame instead of a thickness: here a black line with
    // a grey one directly inside it.
    rect->penWidth = -1;
    rect->Draw(0, 0);
    // Cleared right after the drawing, so that the setting serves this one call.
    LookSetting.reset();
    EXPECT_EQ(At(10, 40), 0x000000u);
    EXPECT_EQ(At(11, 40), 0xAAAAAAu);
    EXPECT_EQ(At(12, 40), 0xFFFFFFu);
}

TEST_F(NodeDrawing, ALineWithOneInvertedPairRunsUpward) {
    // The corners are taken as given, from (10, 60) to (50, 10) in v and h, so the line joins the
    // bottom left to the top right. Sorting the sides first would turn it into the other diagonal.
    auto line = MakeShape<FormLineNode>({10, 60, 50, 10});  // left and right swapped
    line->Draw(0, 0);
    EXPECT_NE(At(49, 10), 0xFFFFFFu);
    EXPECT_EQ(At(10, 10), 0xFFFFFFu);

    world_ = test::SelectNewWorld({0, 0, 120, 160});
    auto down = MakeShape<FormLineNode>({50, 60, 10, 10});  // both pairs swapped
    down->Draw(0, 0);
    EXPECT_NE(At(10, 10), 0xFFFFFFu);
    EXPECT_EQ(At(49, 10), 0xFFFFFFu);
}

TEST_F(NodeDrawing, AMissingLibraryPictureSaysSoInRed) {
    FormStaticPictureNode picture(nullptr);
    picture.rect = {10, 10, 60, 150};
    picture.pictureNumber = 999;
    picture.pictureName.Assign("Nowhere");
    picture.Draw(0, 0);
    int red = 0;
    for (int v = 10; v < 60; ++v) {
        for (int h = 10; h < 150; ++h) {
            const Color colour = At(v, h);
            // Strong red with little green is accepted rather than one exact value, so blended
            // letter edges can count too.
            if ((colour & 0xFF0000) > 0x800000 && (colour & 0x00FFFF) < 0x004040) ++red;
        }
    }
    EXPECT_GT(red, 10);
}

TEST_F(NodeDrawing, AFieldOfAnotherTableNamesItsTable) {
    ASSERT_EQ(test::OpenTables(R"(  - {name: People, fields: [{name: Name, type: alpha}]}
  - {name: Places, fields: [{name: Town, type: alpha}]}
  - {name: Orders, fields: [{name: Total, type: real}]}
)"),
              "");
    constexpr TableNumber orders = 3;
    FormFieldNode field(nullptr);
    field.rect = {10, 10, 30, 150};
    field.table = orders;
    field.field = 1;
    field.font = 1;
    field.size = 12;
    field.Draw(0, 0);
    // Compared with the label drawn alone: the same ink.
    const auto drawn = Image::CopyOf(world_->surface, world_->surface.bounds);
    world_ = test::SelectNewWorld({0, 0, 120, 160});
    toolbox::SetTextFont(1);
    toolbox::SetTextSize(12);
    // The label starts 2 pixels inside the left side at 10, with its baseline one line height
    // below the top.
    toolbox::MoveTo(12, 10 + toolbox::GetFontInfo().LineHeight());
    toolbox::DrawText("[Orders]Total");
    toolbox::FrameRect({10, 10, 30, 150});
    EXPECT_EQ(test::CountDifferences(*drawn, world_->surface), 0);
}

}  // namespace
}  // namespace kz
