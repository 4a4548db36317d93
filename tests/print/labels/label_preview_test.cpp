#include <gtest/gtest.h>

#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/offscreen.h"
#include "platform/toolbox/drawing/port.h"
#include "print/labels/label_preview.h"

namespace kz {
namespace {

// A letter sheet of 3 across and 7 down shown in an area of half its size.
LabelDocument Sheet(bool fillVertically) {
    LabelDocument document;
    document.paperRect = {0, 0, 792, 612};
    document.labelsAcross = 3;
    document.labelsDown = 7;
    document.labelWidth = 189;
    document.labelHeight = 108;
    document.leftMargin = 13;
    document.topMargin = 18;
    document.horizontalGap = 9;
    document.fillVertically = fillVertically;
    return document;
}

TEST(LabelPreview, AClickOnALabelGivesItsNumberInFillOrder) {
    const Rect area{0, 0, 398, 308};  // the paper at a half, inside a frame of 1
    const Point secondColumnFirstRow{36, 150};
    EXPECT_EQ(PreviewLabelAt(Sheet(true), area, secondColumnFirstRow), 8);
    EXPECT_EQ(PreviewLabelAt(Sheet(false), area, secondColumnFirstRow), 2);
    EXPECT_EQ(PreviewLabelAt(Sheet(false), area, Point(390, 150)), std::nullopt);
    const Rect first = PreviewLabelRect(Sheet(false), area, 1);
    // Each edge is scaled on its own: the label runs from 13 to 202 points.
    EXPECT_EQ(first, Rect(1 + 9, 1 + 7, 1 + 63, 1 + 101));
    // Inside the margins, where the cursor says that a click chooses a label.
    EXPECT_EQ(PreviewMarginRect(Sheet(false), area), Rect(1 + 9, 1 + 7, 1 + 396, 1 + 306));
}

// Sideways, the letter sheet lies across the area with its top edge at the left: the top margin
// is the left one, the right margin the top one, and the labels run across the turned paper. A
// sheet of paper that lies across already is turned to stand upright instead.
TEST(LabelPreview, TheSidewaysPageTurnsThePaperAQuarter) {
    const Rect area{0, 0, 308, 398};  // the turned paper at a half, inside a frame of 1
    LabelDocument letter = Sheet(false);
    letter.rightMargin = 20;
    const LabelDocument sideways = SheetAsShown(letter, PreviewSide::Sideways);
    EXPECT_EQ(sideways.paperRect, Rect(0, 0, 612, 792));
    EXPECT_EQ(PreviewLabelRect(sideways, area, 1), Rect(1 + 10, 1 + 9, 1 + 64, 1 + 104));
    EXPECT_EQ(PreviewMarginRect(sideways, area), Rect(1 + 10, 1 + 9, 1 + 300, 1 + 396));
    EXPECT_EQ(PreviewLabelAt(sideways, area, Point(1 + 37, 1 + 155)), 2);
    const Rect upright{0, 0, 398, 308};
    EXPECT_EQ(PreviewLabelRect(SheetAsShown(letter, PreviewSide::Upright), upright, 1),
              PreviewLabelRect(letter, upright, 1));
    EXPECT_EQ(SheetAsShown(sideways, PreviewSide::Upright).paperRect, letter.paperRect);
    EXPECT_EQ(SheetAsShown(sideways, PreviewSide::Sideways).paperRect, sideways.paperRect);
}

// The margins show as grey lines across the paper, clear of the labels here: a line half its
// pixels dark, where the paper on either side is white.
TEST(LabelPreview, TheMarginsAreGreyLinesAcrossThePaper) {
    LabelDocument document = Sheet(false);
    document.labelsDown = 3;
    document.rightMargin = 36;
    document.bottomMargin = 36;
    const Rect area{0, 0, 398, 308};
    GraphicsWorld* world = toolbox::NewGraphicsWorld(32, area);
    ASSERT_NE(world, nullptr);
    {
        const ScopedPort port(world);
        DrawPagePreview(document, area);
    }
    const Surface& drawn = toolbox::GetGraphicsWorldPixelMap(*world);
    const auto darkInRow = [&](int v) {
        int dark = 0;
        for (int h = 10; h < 290; ++h) dark += drawn.ColorAt(Point(v, h)) != 0xFFFFFFu ? 1 : 0;
        return dark;
    };
    const auto darkInColumn = [&](int h) {
        int dark = 0;
        for (int v = 200; v < 370; ++v) dark += drawn.ColorAt(Point(v, h)) != 0xFFFFFFu ? 1 : 0;
        return dark;
    };
    constexpr int kBottomLine = 1 + (792 - 36) / 2;
    constexpr int kRightLine = 1 + (612 - 36) / 2;
    EXPECT_GT(darkInRow(kBottomLine), 100);
    EXPECT_LE(darkInRow(kBottomLine - 1), 2) << "at most the left and right margin lines";
    EXPECT_GT(darkInColumn(kRightLine), 60);
    EXPECT_EQ(darkInColumn(kRightLine + 1), 0);
    toolbox::DisposeGraphicsWorld(world);
}

}  // namespace
}  // namespace kz
