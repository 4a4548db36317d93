/*
 * Checks the transfer procedures that change colours while a picture is copied, and the drawing of
 * icons in system colours. An InstalledBitsProc puts a procedure into the current port for the
 * length of a block, CopyBits then goes through it, and the results are read from the world's
 * surface after the block. Expected colours are taken from the system colours at run time, so the
 * tests hold under any colour scheme.
 */
#include "ui/toolkit/pictures/recolouring.h"

#include <gtest/gtest.h>

#include "platform/graphics/canvas.h"
#include "platform/toolbox/drawing/bits.h"
#include "shell/shims/printing.h"
#include "support/drawing_samples.h"
#include "ui/toolkit/drawing/system_colors.h"

namespace kz {
namespace {

using enum SystemColorIndex;

// Three pixels side by side: the face colour, black, and red.
Image ThreeColours() {
    Image image = *Image::Create({0, 0, 1, 3}, 32);
    Canvas canvas(image);
    canvas.Fill(Rect{0, 0, 1, 1}, SystemRgb(Face).Packed());
    canvas.Fill(Rect{0, 1, 1, 2}, kBlackPixel);
    canvas.Fill(Rect{0, 2, 1, 3}, 0xFF0000);
    return image;
}

TEST(Recolouring, ADisabledPictureKeepsTheFaceAndMutesTheRest) {
    const auto world = test::SelectNewWorld({0, 0, 1, 3});
    const Image source = ThreeColours();
    {
        // The guard must end before the checks below, since one of them expects the port's procs
        // to be null again.
        const InstalledBitsProc procedure(DisabledRecolorBits);
        toolbox::CopyBits(source, world->surface, source.bounds, source.bounds);
    }
    const RGBColor face = SystemRgb(Face), shadow = SystemRgb(Shadow);
    // The muted colour is halfway between face and shadow in each channel: 0xC0C0 and 0x8080 give
    // 0xA0A0. The sum is formed as int, so two 16-bit channels cannot overflow before the halving.
    const RGBColor muted{static_cast<uint16_t>((face.red + shadow.red) / 2),
                         static_cast<uint16_t>((face.green + shadow.green) / 2),
                         static_cast<uint16_t>((face.blue + shadow.blue) / 2)};
    EXPECT_EQ(world->surface.ColorAt({0, 0}), face.Packed());
    EXPECT_EQ(world->surface.ColorAt({0, 1}), muted.Packed());
    EXPECT_EQ(world->surface.ColorAt({0, 2}), SystemRgb(InnerHighlight).Packed());
    EXPECT_EQ(world->procs, nullptr) << "the port's procedures are put back";
    EXPECT_EQ(source.ColorAt({0, 1}), kBlackPixel) << "the picture itself is unchanged";
}

TEST(Recolouring, TransparentTransfersLeaveWhiteOut) {
    const auto world = test::SelectNewWorld({0, 0, 1, 2});
    Canvas(world->surface).Fill(Rect{0, 0, 1, 2}, 0x00FF00);
    Image source = *Image::Create({0, 0, 1, 2}, 32);
    // Just the second pixel is filled. The first keeps the white of a new image, and the green
    // beneath it has to show through.
    Canvas(source).Fill(Rect{0, 1, 1, 2}, 0x0000FF);
    {
        const InstalledBitsProc procedure(TransparentBits);
        toolbox::CopyBits(source, world->surface, source.bounds, source.bounds);
    }
    EXPECT_EQ(world->surface.ColorAt({0, 0}), 0x00FF00u);
    EXPECT_EQ(world->surface.ColorAt({0, 1}), 0x0000FFu);
}

TEST(Recolouring, ThePrintersPortKeepsItsOwnTransfer) {
    const auto world = test::SelectNewWorld({0, 0, 4, 4});
    // Making the world the printer's port causes the guard to install nothing, so procs is null
    // even while it is alive.
    PrinterPort = world.get();
    {
        const InstalledBitsProc procedure(TransparentBits);
        EXPECT_EQ(world->procs, nullptr);
    }
    // The global has to be cleared before the world is destroyed at the end of the test, or it
    // would point at a freed port.
    PrinterPort = nullptr;
}

TEST(Recolouring, IconGreysTakeTheSystemColours) {
    // Four greys and a pixel without a colour, which lies outside the icon's mask.
    const std::optional<Color> pixels[] = {0x000000, 0xFFFFFF, 0xC0C0C0, 0x404040, std::nullopt};
    const std::optional<ColorIcon> icon = MakeColorIcon(5, pixels);
    ASSERT_TRUE(icon);
    const auto world = test::SelectNewWorld({0, 0, 1, 5});
    // Red is none of the icon's colours, so a pixel left alone can be told from a drawn one.
    Canvas(world->surface).Fill(Rect{0, 0, 1, 5}, 0xFF0000);
    DrawColorIconSystemColors({0, 0, 1, 5}, *icon);
    EXPECT_EQ(world->surface.ColorAt({0, 0}), SystemRgb(Text).Packed());
    EXPECT_EQ(world->surface.ColorAt({0, 1}), SystemRgb(InnerHighlight).Packed());
    EXPECT_EQ(world->surface.ColorAt({0, 2}), SystemRgb(Face).Packed());
    EXPECT_EQ(world->surface.ColorAt({0, 3}), SystemRgb(Shadow).Packed());
    EXPECT_EQ(world->surface.ColorAt({0, 4}), 0xFF0000u) << "outside the mask";
}

}  // namespace
}  // namespace kz
