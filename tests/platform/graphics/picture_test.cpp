/*
 * Records Tb drawing calls into pictures, plays them into drawing worlds and compares the pixels;
 * pictures written out in hex stand for those of other writers. SelectNewWorld makes its world the
 * current one, so the order of selecting, recording and drawing decides which surface is touched.
 * A recorded picture has its first ten bytes in memory order, whereas documents and the hex
 * strings hold them big-endian, so SwapPictureHeader is called when going from one to the other.
 */
#include <gtest/gtest.h>

#include "platform/graphics/canvas.h"
#include "platform/toolbox/bytes.h"
#include "platform/toolbox/drawing/bits.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"
#include "support/drawing_samples.h"

namespace kz {
namespace {

using test::CountDifferences;
using test::kSampleSceneBounds;
using test::SelectNewWorld;
using test::Sketch;
using test::SketchOf;

// Spaces just group the digits and are dropped first, so that two digits make a byte; the count of
// digits must be even.
ByteVector FromHex(std::string digits) {
    std::erase(digits, ' ');
    ByteVector bytes(digits.size() / 2);
    TbStuffHex(bytes, digits);
    return bytes;
}

void Draw(ByteSpan picture, const Rect& rect) {
    // The temporary handle lives until the end of the full expression, so it is valid throughout
    // the call and released after it.
    TbDrawPicture(OwnedHandle(NewHandleFrom(picture)).get(), rect);
}

// Runs `drawing` between opening and closing a picture on the current port. The bytes are copied
// out because the handle that owns them is released on return.
template <typename Drawing>
ByteVector Record(const Rect& frame, Drawing drawing) {
    const OwnedHandle picture(TbOpenPicture(frame));
    drawing();
    TbClosePicture();
    const ByteSpan bytes = HandleBytes(picture.get());
    return {bytes.begin(), bytes.end()};
}

TEST(Pictures, PlayBackToTheSamePixelsAsDirectDrawing) {
    const auto direct = SelectNewWorld(kSampleSceneBounds);
    test::DrawSampleScene();

    const auto played = SelectNewWorld(kSampleSceneBounds);
    const ByteVector picture = test::SampleScenePicture();
    // Playing a picture while another is being recorded must pass its drawing on to the new one,
    // so this copy has to draw the same scene.
    const ByteVector copy = Record(kSampleSceneBounds, [&] { Draw(picture, kSampleSceneBounds); });
    // Still blank: what is drawn while a picture is open is recorded without marking the page.
    EXPECT_EQ(CountDifferences(played->surface, *Image::Create(kSampleSceneBounds, 32)), 0);
    for (const ByteVector& bytes : {picture, copy}) {
        Canvas(played->surface).Fill(kSampleSceneBounds, kWhitePixel);
        // An unusual pen size shows two things: playback does not draw with the port's pen, and it
        // hands that pen back unchanged.
        TbPenSize(9, 9);
        Draw(bytes, kSampleSceneBounds);
        EXPECT_EQ(CountDifferences(played->surface, direct->surface), 0);
        EXPECT_EQ(played->pen.size, Point(9, 9));
    }
}

TEST(Pictures, AreStoredInTheVersion2Format) {
    ByteVector picture = Record({1, 2, 30, 40}, [] {
        TbClipRect({1, 2, 30, 40});
        TbPaintRect({3, 4, 5, 6});
        TbPicComment(182, FromHex("AABBCC"));
    });
    SwapPictureHeader(picture);
    // The first word is the length in bytes, 0x4A = 74. The bounds after 0C00 are 16.16
    // fixed-point numbers with left before top: 2, 1, 40, 30. The comment states its true length
    // of 3, and a zero byte pads its data to an even length.
    EXPECT_EQ(picture, FromHex("004A 0001 0002 001E 0028  0011 02FF"
                               "0C00 FFFFFFFF 00020000 00010000 00280000 001E0000 00000000"
                               "0001 000A 0001 0002 001E 0028  0031 0003 0004 0005 0006"
                               "00A1 00B6 0003 AABBCC00  00FF"));
}

TEST(Pictures, ScaleToTheirRectangleAndObeyThePortsClip) {
    const auto world = SelectNewWorld({0, 0, 3, 10});
    const ByteVector picture = Record({10, 10, 13, 14}, [] {
        // The origin moves by 5 while recording, so columns 15 to 18 of the rectangle fall on
        // columns 10 to 13, just filling the picture's frame.
        TbSetOrigin(5, 0);
        TbFrameRect({10, 15, 13, 19});
        TbSetOrigin(0, 0);
    });
    TbClipRect({0, 0, 3, 8});
    // Four columns spread over eight, so the sides become two pixels wide, columns 1-2 and 7-8,
    // while the rows keep their height. The clip ends before column 8, which leaves one column of
    // the right side.
    Draw(picture, {0, 1, 3, 9});
    EXPECT_EQ(SketchOf(world->surface), (Sketch{".#######..", ".##....#..", ".#######.."}));
}

// The rightmost column with any ink, or `bounds.left - 1` when there is none.
int RightmostInk(const Surface& surface) {
    for (int h = surface.bounds.right - 1; h >= surface.bounds.left; --h) {
        for (int v = surface.bounds.top; v < surface.bounds.bottom; ++v) {
            if (surface.ColorAt({v, h}) != kWhitePixel) return h;
        }
    }
    return surface.bounds.left - 1;
}

// A text set flush against a column on the page must end at that column in a reduced view too,
// however the small size rounds the width of each letter.
TEST(Pictures, KeepTheRightEdgeOfTheirTextsWhenScaled) {
    const Rect page{0, 0, 40, 600};
    constexpr int kColumn = 560;
    const std::string_view line = "Balance carried forward to the next quarter 1,234,567.89";
    const auto full = SelectNewWorld(page);
    const ByteVector picture = Record(page, [&] {
        TbTextFont(kApplicationFont);
        TbTextSize(12);
        TbMoveTo(kColumn - TbTextWidth(line), 30);
        TbDrawText(line);
    });
    Draw(picture, page);
    const int fullRight = RightmostInk(full->surface);
    // The last digit may leave a little blank space before the column, so its ink can end slightly
    // short of it.
    ASSERT_GT(fullRight, kColumn - 4);
    for (const int width : {270, 333, 451}) {
        const Rect reduced{0, 0, static_cast<int16_t>(40 * width / 600),
                           static_cast<int16_t>(width)};
        const auto world = SelectNewWorld(reduced);
        Draw(picture, reduced);
        // The edge lies one past the last ink column, so 1 is added before scaling and taken off
        // afterwards. With ink up to 559 and a width of 270: 560 x 270 / 600 - 1 = 251.
        const double expected = (fullRight + 1) * width / 600.0 - 1;
        EXPECT_NEAR(RightmostInk(world->surface), expected, 1.0) << width;
    }
}

TEST(Pictures, FromOtherWritersAreUnderstood) {
    // The leading size word is zero in all of these pictures, so a reader cannot rely on it.
    const std::string version2 = "0000 0000 0000 0001 0004 0011 02FF";
    const std::string resolution = "00000000 00480000 00480000 0010";
    const std::string rest =
        "00000000 00000000 00000000  0000 0000 0001 0004  0000 0000 0001 0004 0000";
    // The unknown opcodes carry the length of their data, 0024 in a word and 8200 in a long, and
    // what follows is read rightly only if they are skipped by it. The finer picture has 0x90 =
    // 144 dots to the inch, so its columns 4 to 7 come out as 2 and 3. In the last case the packed
    // runs cross from one colour plane into the next: unpacked, red is 00 FF 00 00, green all zero
    // and blue 00 00 00 FF.
    const struct {
        const char* what;
        std::string digits;
        const char* expected;
    } cases[] = {
        {"version 1", "0000 0000 0000 0001 0004 1101  22 0000 0001 01 00  FF", ".##."},
        {"same rectangle, unknown opcodes",
         version2 + "0031 0000 0000 0001 0003  0024 0001 7700  8200 00000002 7777  003B 0033 0000 "
                    "0003 0001 0004 00FF",
         "...#"},
        {"finer resolution",
         version2 + "0C00 FFFE 0000 00900000 00900000 0000 0000 0002 0008 00000000"
                    "0031 0000 0004 0002 0008 00FF",
         "..##"},
        {"three bytes a pixel",
         version2 + "009A 000000FF 8010 0000 0000 0001 0004 0000 0002" + resolution +
             "0018 0003 0008" + rest + "000000 FFFFFF FF0000 000000 00FF",
         "#.+#"},
        {"runs of 16-bit pixels",
         version2 + "009A 000000FF 8008 0000 0000 0001 0004 0000 0003" + resolution +
             "0010 0003 0005" + rest + "06 FE0000 007FFF 00 00FF",
         "###."},
        {"planes with alpha",
         version2 + "009A 000000FF 8010 0000 0000 0001 0004 0000 0004" + resolution +
             "0020 0004 0008" + rest + "0A FD55 0100FF F900 0100FF 00 00FF",
         "#+#+"},
    };
    for (const auto& [what, digits, expected] : cases) {
        const auto world = SelectNewWorld({0, 0, 1, 4});
        ByteVector picture = FromHex(digits);
        // The digits follow the order of a file, but TbDrawPicture takes the header in memory
        // order.
        SwapPictureHeader(picture);
        Draw(picture, world->portRect);
        EXPECT_EQ(TbQDError(), kNoError) << what;
        EXPECT_EQ(SketchOf(world->surface), Sketch{expected}) << what;
    }
}

TEST(Pictures, ThatAreCutShortDrawNothing) {
    const auto world = SelectNewWorld(kSampleSceneBounds);
    const ByteVector picture = test::SampleScenePicture();
    // Empty input comes first. However late the cut, the drawing before it must not appear, so the
    // picture has to be checked whole before it is played.
    for (size_t size = 0; size < picture.size(); size += 37) {
        Draw(ByteSpan(picture).first(size), kSampleSceneBounds);
        EXPECT_EQ(TbQDError(), kDamagedPicture) << size;
    }
    EXPECT_EQ(CountDifferences(world->surface, *Image::Create(kSampleSceneBounds, 32)), 0);
}

// A document holds the picture after 512 bytes of header, with its first ten bytes big-endian.
TEST(Pictures, AreTakenFromTheirDocuments) {
    const ByteVector picture = test::SampleScenePicture();
    // The header is filled with a value other than zero, so the result must not depend on what it
    // holds.
    ByteVector document(kPictureDocumentHeader, 0xAB);
    document.insert(document.end(), picture.begin(), picture.end());
    SwapPictureHeader(MutableByteSpan(document).subspan(kPictureDocumentHeader));
    EXPECT_EQ(PictureOfDocument(document), picture);

    const struct {
        const char* what;
        ByteVector document;
    } refused[] = {
        {"the header alone", ByteVector(kPictureDocumentHeader)},
        {"the header cut short", ByteVector(document.begin(), document.begin() + 100)},
        {"a picture cut short", ByteVector(document.begin(), document.end() - 40)},
    };
    for (const auto& [what, bytes] : refused) EXPECT_TRUE(PictureOfDocument(bytes).empty()) << what;
}

// A 64 x 3 direct-colour picture file of another program, whose rows are 256 bytes wide but
// whose packed rows each give their length in one byte: white, red over columns 8-23 of rows
// 0-1, blue over columns 40-63 of rows 1-2, and a green pixel at column 2 of row 2.
constexpr const char* kOneByteLengthsInWideRows =
    "02000000000000030040001102ff0c00fffe000000000000000000000000000000030040000000000001000a00"
    "00000000030040009a000000ff810000000000000300400000000400000000000000000000000000100020000300"
    "080000000000000000000000000000000000030040000000000003004000400ab9fff100d1fff100d9ff12d9ffe9"
    "00f9fff100f1ffe900f9fff100d9ff1202ffff00dcffe900d9ffe90002ffff00c4ff0000ff";
// Where the third row's length lies in the picture.
constexpr size_t kThirdRowLength = 0x98;

// Expects the picture in file order, with its first ten bytes big-endian, and puts blank header
// bytes before it.
ByteVector DocumentOf(ByteVector picture) {
    ByteVector document(kPictureDocumentHeader, 0);
    document.insert(document.end(), picture.begin(), picture.end());
    return document;
}

TEST(Pictures, WhoseWideRowsGiveOneByteLengthsAreUnderstood) {
    const ByteVector picture = PictureOfDocument(DocumentOf(FromHex(kOneByteLengthsInWideRows)));
    ASSERT_FALSE(picture.empty());
    const auto world = SelectNewWorld({0, 0, 3, 64});
    Draw(picture, world->portRect);
    EXPECT_EQ(TbQDError(), kNoError);
    const auto expected = [](int v, int h) {
        if (h >= 8 && h <= 23 && v <= 1) return MakeColor(255, 0, 0);
        if (h >= 40 && v >= 1) return MakeColor(0, 0, 255);
        if (h == 2 && v == 2) return MakeColor(0, 255, 0);
        return kWhitePixel;
    };
    int wrong = 0;
    for (int v = 0; v < 3; ++v) {
        for (int h = 0; h < 64; ++h) wrong += world->surface.ColorAt({v, h}) != expected(v, h);
    }
    EXPECT_EQ(wrong, 0);

    // A length that neither reading makes a row of is still damage.
    ByteVector damaged = FromHex(kOneByteLengthsInWideRows);
    // Makes sure that the offset still points at the length byte, should the digits above change.
    ASSERT_EQ(damaged[kThirdRowLength], 0x12);
    damaged[kThirdRowLength] = 0x11;
    EXPECT_TRUE(PictureOfDocument(DocumentOf(damaged)).empty());
    // PictureOfDocument took a copy with a big-endian header; drawing the same bytes directly
    // needs them swapped first.
    SwapPictureHeader(damaged);
    Draw(damaged, world->portRect);
    EXPECT_EQ(TbQDError(), kDamagedPicture);
}

TEST(Pictures, ThatLostBytesDoNotPassForWhole) {
    const ByteVector picture = Record(kSampleSceneBounds, [] {
        // Set once the picture is open, so the failure strikes while the scene is being recorded,
        // not on opening. Recording goes on to the end, and the loss shows in the error and in the
        // unsound result.
        FailNthAllocation(1);
        test::DrawSampleScene();
    });
    EXPECT_EQ(TbQDError(), kMemoryFull);
    EXPECT_FALSE(IsSoundPicture(picture));
}

TEST(Pictures, HoldImagesAndRegionsTooLargeForOneOpcode) {
    const Rect bounds{0, 0, 8, 9000};
    const auto source = SelectNewWorld(bounds, 1);
    // The pattern alternates ink and blank pixels, so the region consists of thousands of
    // one-pixel pieces in each row and its description grows very long.
    TbFillRect(bounds, kGrayPattern);
    const Region checkers = InkRegion(source->surface);
    const auto world = SelectNewWorld(bounds);
    Draw(Record(bounds, [&] { TbPaintRgn(checkers); }), bounds);
    EXPECT_EQ(CountDifferences(world->surface, source->surface), 0);

    // Copying the world onto itself while recording stores its pixels as an image.
    const ByteVector image =
        Record(bounds, [&] { TbCopyBits(world->surface, world->surface, bounds, bounds); });
    // Without this the pixels of the first playback would still be there, and the comparison would
    // pass whatever the image drew.
    TbEraseRect(bounds);
    Draw(image, bounds);
    EXPECT_EQ(CountDifferences(world->surface, source->surface), 0);
}

TEST(Pictures, ShrinkSmoothlyOnRequest) {
    const auto world = SelectNewWorld({0, 0, 2, 2});
    TbFillRect(world->portRect, kGrayPattern);
    ByteVector picture = EncodeImagePicture(world->surface);
    SwapPictureHeader(picture);
    TbSetPictureDrawMode(PictureDrawMode::Smooth);
    Draw(picture, {0, 0, 1, 1});
    // Two of the four pixels are black and two white: 2 x 255 / 4 = 127.5, cut to 127 = 0x7F.
    EXPECT_EQ(world->surface.ColorAt({0, 0}), 0x7F7F7F);
}

TEST(Pictures, GoThroughThePortsProcedures) {
    // Static, so that the lambdas below can use them without capturing anything.
    static ByteVector captured;
    static std::vector<int> comments;
    const auto world = SelectNewWorld({0, 0, 1, 2});
    const Image image = *Image::Create(world->portRect, 32);
    Canvas(image).Fill(Rect(0, 0, 1, 1), kBlackPixel);

    DrawingProcs procs;
    // Fills in the standard procedures first, so the port keeps them wherever the test puts in
    // none of its own.
    TbSetStdCProcs(procs);
    procs.putPicture = [](ByteSpan bytes) {
        captured.insert(captured.end(), bytes.begin(), bytes.end());
    };
    world->procs = &procs;
    ByteVector picture = Record(image.bounds, [&] {
        TbPicComment(140);
        TbCopyBits(image, world->surface, image.bounds, image.bounds);
    });
    // The bytes written while recording went to `captured`, so the picture's own handle lacks
    // them. Appending them makes it whole.
    EXPECT_FALSE(IsSoundPicture(picture));
    picture.insert(picture.end(), captured.begin(), captured.end());

    procs.comment = [](int16_t kind, ByteSpan) { comments.push_back(kind); };
    procs.bits = [](const BitsTransfer& transfer) {
        // The recorded copy is black and white. Changed to transparent, its white pixel leaves the
        // blue fill showing, which gives "#+" where a plain copy would give "#.".
        BitsTransfer changed = transfer;
        changed.mode = TransferMode::Transparent;
        TbStdBits(changed);
    };
    Canvas(world->surface).Fill(world->portRect, 0x0000FF);
    Draw(picture, world->portRect);
    EXPECT_EQ(SketchOf(world->surface), Sketch{"#+"});
    EXPECT_EQ(comments, std::vector{140});
}

TEST(Pictures, CanBeRecordedWhileAnotherIsSetAside) {
    const auto world = SelectNewWorld({0, 0, 1, 4});
    const ByteVector outer = Record(world->portRect, [&] {
        // Taking the open picture off the port lets a second one be opened, and keeps the inner
        // drawing out of the outer picture; otherwise column 0 would be marked too.
        auto suspended = std::exchange(world->picture, nullptr);
        const ByteVector inner = Record({0, 0, 1, 2}, [] { TbPaintRect({0, 0, 1, 1}); });
        world->picture = std::move(suspended);
        // The outer picture is back in place, so this playback is recorded into it. The inner
        // picture is two columns wide with ink in the first, which lands on column 2.
        Draw(inner, {0, 2, 1, 4});
    });
    Draw(outer, world->portRect);
    EXPECT_EQ(SketchOf(world->surface), Sketch{"..#."});
}

}  // namespace
}  // namespace kz
