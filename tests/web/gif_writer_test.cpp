#include "web/gif/gif_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/offscreen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/memory.h"
#include "support/test_folders.h"

namespace kz {
namespace {

struct Decoded {
    int width = 0;
    int height = 0;
    ByteVector rgb;
};

// ImageMagick's reading of the file, as binary PPM.
Decoded DecodeWithImageMagick(const ByteVector& gif, const std::string& name) {
    const auto folder = test::ScratchFolder();
    const auto gifPath = folder / (name + ".gif");
    const auto ppmPath = folder / (name + ".ppm");
    std::ofstream(gifPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
    const std::string command = "convert '" + gifPath.string() + "' ppm:'" + ppmPath.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream ppm(ppmPath, std::ios::binary);
    std::string magic;
    int maximum = 0;
    Decoded decoded;
    ppm >> magic >> decoded.width >> decoded.height >> maximum;
    ppm.get();
    decoded.rgb.assign(std::istreambuf_iterator<char>(ppm), {});
    return decoded;
}

ColorTable GreyTable() {
    ColorTable colors(256);
    for (int i = 0; i < 256; ++i) {
        const auto level = static_cast<uint16_t>((255 - i) * 257);
        colors[static_cast<size_t>(i)] = {level, static_cast<uint16_t>(i * 257), level};
    }
    return colors;
}

TEST(GifWriter, OnePixelIsAClearItsCodeAndTheEnd) {
    ByteVector data;
    const uint8_t pixel = 5;
    LzwEncode(data, std::span(&pixel, 1), 9);
    // 256, 5 and 257 in nine bits each, least significant first.
    EXPECT_EQ(data, (ByteVector{4, 0x00, 0x0B, 0x04, 0x04}));
}

// An independent decoder reads back the same pixels, also from an image large enough to fill the
// code table many times over.
TEST(GifWriter, ImageMagickReadsTheSamePixels) {
    const ColorTable colors = GreyTable();
    std::mt19937 random(7);
    const struct {
        int width;
        int height;
        bool noisy;
    } cases[] = {{1, 1, false}, {37, 23, false}, {300, 200, true}};
    for (const auto& [width, height, noisy] : cases) {
        ByteVector pixels(static_cast<size_t>(width) * height);
        for (size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = static_cast<uint8_t>(noisy ? random() % 256 : (i * 7 / 3) % 256);
        }
        ByteVector gif;
        WriteGifImage(gif, pixels, width, height, false, 0, -1, colors);
        ASSERT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF87a");
        const Decoded decoded = DecodeWithImageMagick(gif, "image" + std::to_string(width));
        ASSERT_EQ(decoded.width, width);
        ASSERT_EQ(decoded.height, height);
        ASSERT_EQ(decoded.rgb.size(), pixels.size() * 3);
        for (size_t i = 0; i < pixels.size(); ++i) {
            const RGBColor& expected = colors[pixels[i]];
            ASSERT_EQ(decoded.rgb[i * 3], expected.red >> 8) << width << " at " << i;
            ASSERT_EQ(decoded.rgb[i * 3 + 1], expected.green >> 8) << width << " at " << i;
            ASSERT_EQ(decoded.rgb[i * 3 + 2], expected.blue >> 8) << width << " at " << i;
        }
    }
}

TEST(GifWriter, SubBlocksAreShortAndWhiteIsTransparent) {
    ColorTable colors = GreyTable();
    colors[9] = {0xFFFF, 0xFFFF, 0xFFFF};
    std::mt19937 random(3);
    ByteVector pixels(4000);
    for (uint8_t& pixel : pixels) pixel = static_cast<uint8_t>(random() % 200 + 10);
    ByteVector gif;
    WriteGifImage(gif, pixels, 80, 50, false, 0, 0, colors);
    ASSERT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF89a");
    // After the header, the table and the graphic control extension.
    const size_t extension = 13 + 256 * 3;
    EXPECT_EQ(ByteVector(gif.begin() + extension, gif.begin() + extension + 8),
              (ByteVector{0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 9, 0x00}));
    size_t at = extension + 8 + 10 + 1;
    while (gif[at] != 0) {
        ASSERT_LE(gif[at], 254);
        at += gif[at] + 1u;
    }
    EXPECT_EQ(at + 2, gif.size());
    EXPECT_EQ(gif.back(), 0x3B);
}

TEST(GifWriter, DrawsAPictureAndEncodesIt) {
    const Rect frame{10, 20, 30, 50};
    GraphicsWorld* world = toolbox::NewGraphicsWorld(32, frame);
    ASSERT_NE(world, nullptr);
    toolbox::SetGraphicsWorld(world);
    const OwnedHandle picture(toolbox::OpenPicture(frame));
    toolbox::PaintRect({10, 20, 20, 35});
    toolbox::ClosePicture();

    const OwnedHandle gif(GifWriter(picture.get()));
    ASSERT_NE(gif, nullptr);
    const std::span<uint8_t> bytes = HandleBytes(gif.get());
    const Decoded decoded = DecodeWithImageMagick(ByteVector(bytes.begin(), bytes.end()), "drawn");
    EXPECT_EQ(decoded.width, 30);
    EXPECT_EQ(decoded.height, 20);
    const auto pixelAt = [&](int h, int v) {
        const size_t at = (static_cast<size_t>(v) * 30 + static_cast<size_t>(h)) * 3;
        return std::array{decoded.rgb[at], decoded.rgb[at + 1], decoded.rgb[at + 2]};
    };
    EXPECT_EQ(pixelAt(2, 2), (std::array<uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(pixelAt(20, 15), (std::array<uint8_t, 3>{255, 255, 255}));
    toolbox::DisposeGraphicsWorld(world);
}

}  // namespace
}  // namespace kz
