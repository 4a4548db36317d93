#include <gtest/gtest.h>

#include "fuzz/fuzzer.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/image_resources.h"
#include "platform/graphics/picture/picture.h"
#include "support/drawing_samples.h"

namespace kz {
namespace {

TEST(PictureFuzz, Player) {
    Image image = *Image::Create({0, 0, 90, 200}, 32);
    ChangeTracker changes;
    image.changes = &changes;
    test::Fuzz("picture", {test::SampleScenePicture()}, [&](ByteSpan input) {
        Canvas canvas(image);
        canvas.SetShrinking(input.size() % 2 ? Shrinking::Average : Shrinking::DropPixels);
        const bool played = PlayPicture(input, image.bounds, canvas);
        const Region changed = changes.Take();
        EXPECT_TRUE(played || changed.IsEmpty());
    });
}

TEST(PictureFuzz, ImageResources) {
    std::vector<std::optional<Color>> pixels(256, 0x336699);
    pixels[3].reset();
    ColorIcon icon = *MakeColorIcon(16, pixels);
    std::vector<ByteVector> seeds = {EncodeColorIcon(icon), EncodePixelPattern(icon.pixels),
                                     EncodePalette(*StandardColorTable(2))};
    seeds.push_back(EncodeColorCursor({{}, std::move(icon.pixels)}));

    const Image screen = *Image::Create({0, 0, 20, 20}, 32);
    const auto show = [&](const Surface& image) {
        Canvas(screen).Copy({image, image.bounds, screen.bounds});
    };
    test::Fuzz("image_resources", seeds, [&](ByteSpan input) {
        if (const auto decoded = DecodeColorIcon(input)) show(decoded->pixels);
        if (const auto decoded = DecodeColorCursor(input)) show(decoded->pixels);
        if (const auto decoded = DecodePixelPattern(input)) show(*decoded);
        DecodePalette(input);
        DecodePatternList(input);
        DecodeColorTable(input, ByteOrder::Big);
    });
}

}  // namespace
}  // namespace kz
