#include <gtest/gtest.h>

#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/memory.h"
#include "support/drawing_samples.h"
#include "support/program_resources.h"
#include "ui/toolkit/drawing/emboss.h"
#include "ui/toolkit/drawing/system_colors.h"

namespace kz {
namespace {

TEST(Emboss, TheShapeTurnsShadowWithALightEdgeOnTheFace) {
    const auto world = test::SelectNewWorld({0, 0, 20, 20});
    TbPaintRect({5, 5, 10, 10});
    EmbossRect({0, 0, 20, 20});
    EXPECT_EQ(world->surface.ColorAt({7, 7}), SystemRgb(SystemColorIndex::Shadow).Packed());
    EXPECT_EQ(world->surface.ColorAt({10, 10}), kWhitePixel) << "the edge below and right";
    EXPECT_EQ(world->surface.ColorAt({2, 2}), SystemRgb(SystemColorIndex::Face).Packed());
}

TEST(Emboss, NothingOutsideThePortOrWhileRecording) {
    const auto world = test::SelectNewWorld({0, 0, 20, 20});
    TbPaintRect({5, 5, 10, 10});
    const Image before = *Image::CopyOf(world->surface, world->portRect);
    EmbossRect({30, 30, 40, 40});
    EXPECT_EQ(test::CountDifferences(before, world->surface), 0);
    Handle picture = TbOpenPicture({0, 0, 20, 20});
    EmbossRect({0, 0, 20, 20});
    TbClosePicture();
    TbKillPicture(picture);
    EXPECT_EQ(test::CountDifferences(before, world->surface), 0);
}

TEST(SmallIcons, TheCornerIsTheTopLeftOrTheBottomRight) {
    test::UseProgramResources();
    constexpr int kOpeningTriangles = 800;
    const auto first = test::SelectNewWorld({0, 0, 40, 40});
    DrawSmallIcon(kOpeningTriangles, 0, {4, 4}, IconCorner::TopLeft);
    const auto second = test::SelectNewWorld({0, 0, 40, 40});
    DrawSmallIcon(kOpeningTriangles, 0, {20, 20}, IconCorner::BottomRight);
    // The closed triangle's point is at row 7, column 8 of its square.
    EXPECT_EQ(first->surface.ColorAt({4 + 7, 4 + 8}), kBlackPixel);
    EXPECT_EQ(second->surface.ColorAt({4 + 7, 4 + 8}), kBlackPixel);
    EXPECT_EQ(test::CountDifferences(first->surface, second->surface), 0);
    const auto missing = test::SelectNewWorld({0, 0, 40, 40});
    DrawSmallIcon(kOpeningTriangles + 99, 0, {4, 4}, IconCorner::TopLeft);
    EXPECT_EQ(test::CountDifferences(missing->surface, *Image::Create({0, 0, 40, 40}, 32)), 0);
}

TEST(Emboss, ThePalettePictureIsSixteenCellsSquare) {
    const auto world = test::SelectNewWorld({0, 0, 10, 10});
    Handle picture = MakePalettePicture(0, 0);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(PictureFrame(picture), Rect(0, 0, 160, 160));
    TbKillPicture(picture);
}

}  // namespace
}  // namespace kz
