/*
 * Encodes small images, stores them as resources and reads them back through the Tb calls,
 * checking pixels, masks and sizes. Each test works in a resource file that the fixture creates
 * and opens beforehand and closes afterwards; what a test adds is looked up there by type and id.
 */
#include <gtest/gtest.h>

#include "platform/graphics/canvas.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/palettes.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "support/drawing_samples.h"
#include "support/test_folders.h"

namespace kz {
namespace {

using test::Sketch;
using test::SketchOf;

class ImageResources : public testing::Test {
protected:
    void SetUp() override {
        const std::string path = "C:" + (test::ScratchFolder() / "images.rsr").string();
        TbCreateResFile(path);
        ASSERT_NE(TbOpenResFile(path), kNoResourceFile);
    }
    void TearDown() override { TbCloseResFile(TbCurResFile()); }

    static void Add(FourCharCode type, ResourceId id, ByteSpan bytes) {
        TbAddResource(NewHandleFrom(bytes), type, id);
    }

    static ColorIcon BlackClearWhite() {
        const std::optional<Color> pixels[] = {kBlackPixel, std::nullopt, kWhitePixel};
        return *MakeColorIcon(3, pixels);
    }
};

TEST_F(ImageResources, ColorIconsDrawThroughTheirMask) {
    const ByteVector stored = EncodeColorIcon(BlackClearWhite());
    constexpr size_t kMaskOffset = 82;
    EXPECT_EQ(stored[kMaskOffset], 0b1010'0000);
    Add("cicn"_code, 130, stored);
    Add("cicn"_code, 131, ByteSpan(stored).first(stored.size() - 1));
    EXPECT_EQ(TbGetColorIcon(131), nullptr);
    EXPECT_EQ(TbGetColorIcon(132), nullptr);

    const auto world = test::SelectNewWorld({0, 0, 1, 7});
    Canvas(world->surface).Fill(world->portRect, 0x0000FF);
    ColorIcon* icon = TbGetColorIcon(130);
    // Three icon pixels spread over columns 1 to 6, two columns each: black, the clear one showing
    // the blue fill, then white. Column 0 lies outside and stays blue.
    TbPlotColorIcon({0, 1, 1, 7}, icon);
    TbDisposeColorIcon(icon);
    EXPECT_EQ(SketchOf(world->surface), Sketch{"+##++.."});
}

TEST_F(ImageResources, PixelPatternsTileFromTheOrigin) {
    Add("ppat"_code, 212, EncodePixelPattern(BlackClearWhite().pixels));
    const auto world = test::SelectNewWorld({0, -4, 1, 5});
    // Counted from column 0, the three-pixel pattern has its black at -3 and 0, so the fill begins
    // at -4 with the pattern's last pixel. Columns 3 and 4 lie outside the fill.
    TbFillCRect({0, -4, 1, 3}, TbGetPixPat(212).value());
    EXPECT_EQ(SketchOf(world->surface), Sketch{".#..#...."});
}

TEST_F(ImageResources, SmallIconsComeByIndex) {
    ByteVector icons(64);
    // An icon takes 32 bytes, two to a row: byte 34 is row 1 of the second icon, and 0x40 is
    // column 1.
    icons[34] = 0x40;
    Add("SICN"_code, 5, icons);
    EXPECT_EQ(InkRegion(LoadSmallIcon(5, 1).value()), Region({1, 1, 2, 2}));
    EXPECT_FALSE(LoadSmallIcon(5, 2));
}

TEST_F(ImageResources, CursorsComeFromFilesOrAreBuiltIn) {
    // '#' sets image and mask, '.' the mask alone, '~' the image alone, and a space neither.
    const Cursor cursor = MakeCursor("#.~ ", {2, 3});
    EXPECT_EQ(cursor.image[0], 0b1010'0000);
    EXPECT_EQ(cursor.mask[0], 0b1100'0000);
    Add("CURS"_code, 555, EncodeCursor(cursor));
    Add("crsr"_code, 555, EncodeColorCursor({cursor, *Image::Create({0, 0, 16, 16}, 4)}));
    EXPECT_EQ(*TbGetCursor(555), cursor);
    EXPECT_EQ(std::unique_ptr<ColorCursor>(TbGetCCursor(555))->plain, cursor);
    EXPECT_NE(TbGetCursor(kWatchCursor), nullptr);
    EXPECT_EQ(TbGetCursor(556), nullptr);
}

TEST_F(ImageResources, PalettesHaveSixteenBytesToAnEntry) {
    const RGBColor second{1, 2, 3};
    const ByteVector stored = EncodePalette({kWhiteColor, second});
    // 16 bytes precede the entries: 16 + 2 x 16 = 48. The second entry starts at byte 32, and byte
    // 33 is the low half of its red.
    EXPECT_EQ(stored.size(), 48);
    EXPECT_EQ(stored[33], 1);
    Add("pltt"_code, 2000, stored);
    const Palette palette = TbGetNewPalette(2000);
    EXPECT_EQ(TbGetEntryColor(palette, 1), second);
    EXPECT_EQ(TbGetEntryColor(palette, 2), kBlackColor);
    EXPECT_EQ(StandardColorTable(8)->size(), 256);
}

}  // namespace
}  // namespace kz
