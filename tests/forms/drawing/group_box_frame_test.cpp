/*
 * Checks where DrawGroupBoxFrame breaks the top edge of a group box for its title. The fixture
 * selects a fresh white drawing world and a fixed font before each drawing, and the tests then
 * read single pixels back along the row where the edge should run. That row is half a line height
 * below the top of the box, so it is computed from the font selected at the moment of asking.
 */
#include "forms/drawing/group_box_frame.h"

#include <gtest/gtest.h>

#include "platform/toolbox/drawing/text.h"
#include "support/drawing_samples.h"

namespace kz {
namespace {

// Top, left, bottom, right: the box is 200 wide, and insets of 7 on both sides leave 186 for a
// title.
constexpr Rect kBox{10, 20, 110, 220};

class GroupBoxFrame : public testing::Test {
protected:
    void SetUp() override {
        world_ = test::SelectNewWorld({0, 0, 130, 240});
        toolbox::SetTextFont(1);
        toolbox::SetTextSize(12);
    }

    int Edge() const { return kBox.top + toolbox::GetFontInfo().LineHeight() / 2; }
    // Whether the dark line passes through that column of the top edge.
    bool EdgeDrawnAt(int h) const {
        return world_->surface.ColorAt({static_cast<int16_t>(Edge()), static_cast<int16_t>(h)}) !=
               0xFFFFFF;
    }

    std::unique_ptr<GraphicsWorld> world_;
};

TEST_F(GroupBoxFrame, TopEdgeLeavesRoomForTheTitle) {
    const struct {
        const char* name;
        std::optional<std::string_view> title;
        int16_t alignment;
    } cases[] = {
        {"left", "Totals", text_alignment::kLeft},
        {"centred", "Totals", text_alignment::kCentre},
        {"right", "Totals", text_alignment::kRight},
    };
    // Calling SetUp again gives each case a blank world, since ink left by the previous title
    // would fail the checks for a gap.
    for (const auto& [name, title, alignment] : cases) {
        SetUp();
        DrawGroupBoxFrame(kBox, title, alignment, GetLookDrawer(1));
        const int width = toolbox::TextWidth(*title);
        int left = kBox.left + 7;
        // The gap reaches one pixel past the title on both sides. With a width of 40, a centred
        // title starts at 27 + 73 = 100 and ends at 140, so columns 98 and 142 are inked while 99
        // and 141 are blank.
        if (alignment == text_alignment::kCentre) left += (186 - width) / 2;
        if (alignment == text_alignment::kRight) left = kBox.right - 7 - width;
        const int right = left + width;
        EXPECT_TRUE(EdgeDrawnAt(kBox.left + 1)) << name;
        EXPECT_TRUE(EdgeDrawnAt(left - 2)) << name;
        EXPECT_FALSE(EdgeDrawnAt(left - 1)) << name;
        EXPECT_FALSE(EdgeDrawnAt(right + 1)) << name;
        EXPECT_TRUE(EdgeDrawnAt(right + 2)) << name;
        EXPECT_TRUE(EdgeDrawnAt(kBox.right - 3)) << name;
    }
}

TEST_F(GroupBoxFrame, EmptyTitleClosesTheEdgeAndNoTitleLeavesItOpen) {
    // A title that is present but empty differs from std::nullopt: the first leaves no gap, the
    // second a gap from column 26 to 214.
    DrawGroupBoxFrame(kBox, std::string_view(), 0, GetLookDrawer(2));
    for (int h = kBox.left; h <= kBox.right - 2; ++h) EXPECT_TRUE(EdgeDrawnAt(h)) << h;

    SetUp();
    DrawGroupBoxFrame(kBox, std::nullopt, 0, GetLookDrawer(2));
    EXPECT_TRUE(EdgeDrawnAt(kBox.left + 5));
    for (int h = kBox.left + 6; h < kBox.right - 5; ++h) EXPECT_FALSE(EdgeDrawnAt(h)) << h;
    EXPECT_TRUE(EdgeDrawnAt(kBox.right - 5));
}

TEST_F(GroupBoxFrame, LongTitleIsClippedToTheInsets) {
    const std::string title(80, 'W');
    DrawGroupBoxFrame(kBox, title, 0, GetLookDrawer(4));
    // Above the edge, the title's rows are inked up to the inset and no further.
    bool inkInside = false;
    for (int v = kBox.top; v < Edge(); ++v) {
        for (int h = kBox.right - 6; h < kBox.right - 2; ++h) {
            EXPECT_EQ(world_->surface.ColorAt({static_cast<int16_t>(v), static_cast<int16_t>(h)}),
                      0xFFFFFFu)
                << v << "," << h;
        }
        for (int h = kBox.right - 12; h < kBox.right - 7; ++h) {
            inkInside |= world_->surface.ColorAt(
                             {static_cast<int16_t>(v), static_cast<int16_t>(h)}) != 0xFFFFFF;
        }
    }
    // Without this check the blank columns above would also pass if no title were drawn at all.
    EXPECT_TRUE(inkInside);
    EXPECT_TRUE(EdgeDrawnAt(kBox.left + 5));
    EXPECT_FALSE(EdgeDrawnAt(kBox.left + 6));
    EXPECT_TRUE(EdgeDrawnAt(kBox.right - 5));
}

}  // namespace
}  // namespace kz
