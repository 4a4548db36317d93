/*
 * Checks embossing, small icons and the palette picture by drawing into small off-screen worlds
 * and reading the pixels back. Expected colours come from the system colours, from the looks, or
 * from a sample of what a look paints. Where nothing may be drawn, the surface is compared with an
 * earlier copy or with a blank image.
 */
#include <gtest/gtest.h>

#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/memory.h"
#include "support/drawing_samples.h"
#include "support/program_resources.h"
#include "ui/toolkit/drawing/emboss.h"
#include "ui/toolkit/drawing/system_colors.h"
#include "ui/toolkit/looks/look_colours.h"

namespace kz {
namespace {

TEST(Emboss, TheShapeTurnsShadowWithALightEdgeOnTheFace) {
    const auto world = test::SelectNewWorld({0, 0, 20, 20});
    toolbox::PaintRect({5, 5, 10, 10});
    EmbossRect({0, 0, 20, 20});
    EXPECT_EQ(world->surface.ColorAt({7, 7}), SystemRgb(SystemColorIndex::Shadow).Packed());
    // The painted square covers rows and columns 5 to 9, so {10, 10} lies one pixel past its
    // corner.
    EXPECT_EQ(world->surface.ColorAt({10, 10}), kWhitePixel) << "the edge below and right";
    EXPECT_EQ(world->surface.ColorAt({2, 2}), SystemRgb(SystemColorIndex::Face).Packed());
}

// With the colours of the system scheme, as the program has them from start-up, a form drawn in
// look 3 embosses on the very ground that the look paints, so no box shows around the shape.
TEST(Emboss, AFormsLookChoosesTheGroundAndTheShapeColour) {
    LoadSystemColors();
    const auto world = test::SelectNewWorld({0, 0, 20, 20});
    static_cast<void>(PaintLookBackground({0, 0, 20, 20}, GetLookDrawer(3)));
    const Color lookThreeGround = world->surface.ColorAt({10, 10});
    // An unusual foreground, so that EmbossColoursFor would be caught if it left a plain default
    // colour in the port.
    toolbox::SetForegroundColor({0x1234, 0x5678, 0x9ABC});
    const RGBColor portFore = toolbox::GetForegroundColor(),
                   portBack = toolbox::GetBackgroundColor();
    const struct {
        int look;
        Color ground;
        Color shape;
    } cases[] = {
        {0, SystemRgb(SystemColorIndex::Face).Packed(),
         SystemRgb(SystemColorIndex::Shadow).Packed()},
        {3, lookThreeGround, InterfaceColours.ButtonShadow.Packed()},
        {4, LookObjectColour(3, 17).Packed(), GetGreyLevel(8).Packed()},
    };
    for (const auto& [look, ground, shape] : cases) {
        // Row 0 stands for a form without a look: a null drawer gives the system's face and
        // shadow.
        const EmbossColours chosen = EmbossColoursFor(look == 0 ? nullptr : GetLookDrawer(look));
        EXPECT_EQ(chosen.ground.Packed(), ground) << look;
        EXPECT_EQ(chosen.shape.Packed(), shape) << look;
        EXPECT_EQ(toolbox::GetForegroundColor(), portFore) << "the port keeps its colours";
        EXPECT_EQ(toolbox::GetBackgroundColor(), portBack);
    }
}

TEST(Emboss, NothingOutsideThePortOrWhileRecording) {
    const auto world = test::SelectNewWorld({0, 0, 20, 20});
    toolbox::PaintRect({5, 5, 10, 10});
    const Image before = *Image::CopyOf(world->surface, world->portRect);
    // This rectangle misses the 20 by 20 world altogether.
    EmbossRect({30, 30, 40, 40});
    EXPECT_EQ(test::CountDifferences(before, world->surface), 0);
    Handle picture = toolbox::OpenPicture({0, 0, 20, 20});
    // This one covers the painted square, so the open recording is what keeps the pixels as they
    // were.
    EmbossRect({0, 0, 20, 20});
    toolbox::ClosePicture();
    toolbox::KillPicture(picture);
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
    // The icon's square is 16 on a side, so a bottom right corner of {20, 20} puts its top left at
    // 20 - 16 = 4, where the first icon was drawn.
    EXPECT_EQ(second->surface.ColorAt({4 + 7, 4 + 8}), kBlackPixel);
    EXPECT_EQ(test::CountDifferences(first->surface, second->surface), 0);
    const auto missing = test::SelectNewWorld({0, 0, 40, 40});
    // No icon is found under 899, and the world must stay as blank as a new image.
    DrawSmallIcon(kOpeningTriangles + 99, 0, {4, 4}, IconCorner::TopLeft);
    EXPECT_EQ(test::CountDifferences(missing->surface, *Image::Create({0, 0, 40, 40}, 32)), 0);
}

TEST(Emboss, ThePalettePictureIsSixteenCellsSquare) {
    const auto world = test::SelectNewWorld({0, 0, 10, 10});
    Handle picture = MakePalettePicture(0, 0);
    ASSERT_NE(picture, nullptr);
    // Sixteen cells of 10 make 160; the current world of 10 by 10 does not limit the frame.
    EXPECT_EQ(PictureFrame(picture), Rect(0, 0, 160, 160));
    toolbox::KillPicture(picture);
}

}  // namespace
}  // namespace kz
