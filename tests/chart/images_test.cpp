// Off-screen images: their row rule, drawing into them, their ink and turning them.
#include <gtest/gtest.h>

#include "chart/draw/images.h"
#include "platform/toolbox/drawing/figures.h"
#include "support/drawing_samples.h"

namespace kz::chart {
namespace {

// Checks off-screen images from their memory layout to their rotation. Layout cases compare row
// sizes with worked numbers and probe the widest row allowed. The drawing cases create an image,
// paint into it through DrawIntoImage, and then compare ink bounds or a character sketch of the
// pixels. Rectangles are given as top, left, bottom, right, with the bottom and right edges
// outside the area.
TEST(ChartImages, RowsAreWholeWordsUpToALimit) {
    const struct {
        int depth;
        int width;
        int rowBytes;
    } cases[] = {{1, 100, 14}, {1, 16, 2}, {1, 17, 4}, {8, 101, 102}, {32, 3, 12}};
    // Bits per row are rounded up to 16-bit words: 100 one-bit pixels need 7 words, or 14 bytes,
    // and 101 eight-bit pixels are 808 bits, which need 51 words, or 102 bytes.
    for (const auto& [depth, width, rowBytes] : cases) {
        ImageLayout layout;
        EXPECT_TRUE(ImageLayoutFor(depth, {0, 0, 5, static_cast<int16_t>(width)}, layout));
        EXPECT_EQ(layout.rowBytes, rowBytes) << depth << " x " << width;
        EXPECT_EQ(layout.size, rowBytes * 5);
    }
    ImageRecord image;
    EXPECT_EQ(NewImage(1, {0, 0, 1, 32760}, image), kNoError);
    EXPECT_EQ(image.rowBytes, 4096);
    // 65,520 one-bit pixels fill 8,190 bytes; one more pixel is one word too many.
    ImageLayout layout;
    // This width is 65,520, more than an int16_t holds, though both edges fit in one.
    EXPECT_TRUE(ImageLayoutFor(1, {0, -32760, 1, 32760}, layout));
    EXPECT_EQ(layout.rowBytes, 8190);
    EXPECT_FALSE(ImageLayoutFor(1, {0, -32760, 1, 32761}, layout));
    // 2,048 pixels of 32 bits need 8,192 bytes, over the limit. The image still held the row made
    // above, and the failure leaves it empty.
    EXPECT_EQ(NewImage(32, {0, 0, 1, 2048}, image), kImageTooWide);
    EXPECT_TRUE(image.Empty());
}

// Ink at (1, 2) and (3, 5) of a one-bit image over {0, 0, 6, 8}.
ImageRecord TwoDots() {
    ImageRecord image;
    EXPECT_EQ(NewImage(1, {0, 0, 6, 8}, image), kNoError);
    DrawIntoImage(image, [] {
        toolbox::PaintRect({1, 2, 2, 3});
        toolbox::PaintRect({3, 5, 4, 6});
    });
    return image;
}

TEST(ChartImages, InkBoundsHoldTheSetBits) {
    ImageRecord image;
    ASSERT_EQ(NewImage(1, {10, 20, 30, 40}, image), kNoError);
    const Rect none = ImageInkBounds(image);
    // An image without ink gives a rectangle of no height, so callers can test for that.
    EXPECT_EQ(none.bottom, none.top);

    const ImageRecord dots = TwoDots();
    // The first dot sets the top and left, the second the bottom and right, each one past its last
    // pixel.
    EXPECT_EQ(ImageInkBounds(dots), (Rect{1, 2, 4, 6}));
    ImageRecord deep;
    ASSERT_EQ(NewImage(8, {0, 0, 4, 4}, deep), kNoError);
    // Nothing was drawn here: beyond one bit per pixel the whole bounds are returned, ink or not.
    EXPECT_EQ(ImageInkBounds(deep), deep.bounds);
}

TEST(ChartImages, ACopyHasPixelsOfItsOwn) {
    const ImageRecord dots = TwoDots();
    ImageRecord copy;
    ASSERT_EQ(CopyImage(dots, copy), kNoError);
    EXPECT_NE(copy.pixels.get(), dots.pixels.get());
    EXPECT_EQ(test::SketchOf(ImageBitMap(copy)), test::SketchOf(ImageBitMap(dots)));
}

TEST(ChartImages, TurningByNothingReproducesTheImage) {
    for (const int depth : {1, 8, 32}) {
        ImageRecord image;
        ASSERT_EQ(NewImage(depth, {0, 0, 5, 7}, image), kNoError);
        // The figure and the sides are both uneven, so a flip or a swap of the sides would show.
        DrawIntoImage(image, [] {
            toolbox::PaintRect({0, 0, 1, 7});
            toolbox::PaintRect({0, 0, 5, 1});
        });
        ImageRecord turned;
        ASSERT_TRUE(RotateImage(0, image.bounds, image, turned));
        EXPECT_EQ(turned.bounds.Width(), 7);
        EXPECT_EQ(turned.bounds.Height(), 5);
        EXPECT_EQ(test::SketchOf(ImageBitMap(turned)), test::SketchOf(ImageBitMap(image))) << depth;
    }
}

TEST(ChartImages, AQuarterTurnSwapsTheSidesCounterClockwise) {
    ImageRecord frame;
    ASSERT_EQ(NewImage(1, {0, 0, 50, 100}, frame), kNoError);
    ImageRecord turned;
    ASSERT_TRUE(RotateImage(90, frame.bounds, frame, turned));
    EXPECT_EQ(turned.bounds.Width(), 50);
    EXPECT_EQ(turned.bounds.Height(), 100);

    // An L: the top row and the left column. A quarter turn counter-clockwise puts the top row
    // on the left and the left column along the bottom.
    ImageRecord image;
    ASSERT_EQ(NewImage(1, {0, 0, 4, 4}, image), kNoError);
    DrawIntoImage(image, [] {
        toolbox::PaintRect({0, 0, 1, 4});
        toolbox::PaintRect({0, 0, 4, 1});
    });
    // In this 4 by 4 image the pixel at row r, column c lands at row 3 - c, column r: the top
    // right pixel (0, 3) goes to (0, 0), and the bottom left (3, 0) goes to (3, 3).
    ASSERT_TRUE(RotateImage(90, image.bounds, image, turned));
    EXPECT_EQ(test::SketchOf(ImageBitMap(turned)), (test::Sketch{
                                                       "#...",
                                                       "#...",
                                                       "#...",
                                                       "####",
                                                   }));
}

}  // namespace
}  // namespace kz::chart
