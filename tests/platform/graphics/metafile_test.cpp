/*
 * Draws one scene through a DeviceContext that both paints an image and feeds a recorder, then
 * plays the finished metafile onto other images and compares pixels. Other tests walk the byte
 * stream themselves, as a run of records that begin with a 32-bit little-endian type and a size in
 * bytes counted from the type, and patch fields or insert records before playing it. The last one
 * goes from a picture to a metafile and back.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/graphics/canvas.h"
#include "platform/graphics/device_context.h"
#include "platform/graphics/enhanced_metafile.h"
#include "platform/graphics/font.h"
#include "platform/graphics/metafile_player.h"
#include "platform/graphics/metafile_recorder.h"
#include "platform/graphics/picture/picture.h"
#include "support/drawing_samples.h"

namespace kz {
namespace {

using test::CountDifferences;

// Rect lists top, left, bottom, right, so this is 40 pixels wide and 30 high.
constexpr Rect kBounds{0, 0, 30, 40};
constexpr Color kGrey = 0x808080;

Image Background(Color color) {
    Image image = *Image::Create(kBounds, 32);
    Canvas(image).Fill(kBounds, color);
    return image;
}

// Fills with each kind of brush and raster operation, an inverted band, a copy of a bit map and
// text, some of it clipped.
void DrawThrough(DeviceContext& context) {
    PaintWithBrush(context, Rect(2, 2, 10, 12), {GdiBrush::Kind::Solid, 0xFF0000, kBlackPattern});
    // Set before the pattern brush, because GDI draws a two-colour pattern in the context's text
    // and back colours, not in a colour of the brush.
    context.SetTextColor(0x0000FF);
    PaintWithBrush(context, Rect(2, 14, 10, 24), {GdiBrush::Kind::Pattern, 0, kGrayPattern});
    // With a transparent back the hatch marks just the rows whose pattern byte is 0xFF, rows 0 and
    // 4 of each eight; the gaps keep what lies beneath.
    context.SetOpaqueBack(false);
    const Pattern lines{{0xFF, 0, 0, 0, 0xFF, 0, 0, 0}};
    PaintWithBrush(context, Rect(2, 26, 10, 38), {GdiBrush::Kind::Hatch, 0x00FF00, lines});
    context.SetOpaqueBack(true);
    // This mode yields NOT (pen XOR destination). With a black pen, all zeros, that is NOT
    // destination, so the band inverts what is there: grey 0x808080 becomes 0x7F7F7F.
    context.SetRasterOp(RasterOp::NotXorPen);
    PaintWithBrush(context, Rect(6, 0, 8, 40), {GdiBrush::Kind::Solid, kBlackPixel, kBlackPattern});
    context.SetRasterOp(RasterOp::CopyPen);
    InvertWithContext(context, Rect(0, 30, 30, 32));

    Image bits = *Image::Create(Rect(0, 0, 4, 4), 1);
    // 0xA0 sets columns 0 and 2, 0x50 columns 1 and 3. The copy doubles the 4 x 4 bits to 8 x 8.
    bits.Row(0)[0] = 0xA0;
    bits.Row(2)[0] = 0x50;
    BlitWithRop(context, bits, bits.bounds, Rect(12, 2, 20, 10), SourceRop::Copy, 0x336699,
                0xFFFF00);

    context.SelectClip(Region(Rect(12, 12, 30, 30)));
    context.SetTextColor(kBlackPixel);
    context.SetBackColor(0xFFFFCC);
    std::shared_ptr<Font> font = Font::Get(FontSpec{"Liberation Sans", 11, 11, kBoldFace});
    DrawTextWithContext(context, *font, "Arial", U"Kz", Point(24, 14));
    context.SelectClip(std::nullopt);
}

// The scene lands in `pixels` as well as in the recorder, so the caller's image becomes the
// reference that playback has to match. The context holds a pointer to the recorder, which is
// declared first and so outlives it.
EnhancedMetafile Record(Image& pixels) {
    MetafileRecorder recorder;
    DeviceContext context(pixels);
    context.SetRecorder(&recorder);
    DrawThrough(context);
    // The frame lists right before bottom, the other way round from Rect.
    const MetafileFrame frame{0, 0, PixelsToMetafileUnits(kBounds.right),
                              PixelsToMetafileUnits(kBounds.bottom)};
    return recorder.Finish(kBounds, frame, "test");
}

std::set<uint32_t> RecordTypes(ByteSpan bits) {
    std::set<uint32_t> types;
    ByteReader in(bits, ByteOrder::Little);
    while (in.Remaining() >= 8) {
        const size_t start = in.Position();
        types.insert(in.U32());
        in.Seek(start + in.U32());
    }
    return types;
}

TEST(Metafiles, RecordTheDrawingCallsAndPlayThemBackToTheSamePixels) {
    Image recorded = Background(kGrey);
    const EnhancedMetafile metafile = Record(recorded);
    // Fills, a pattern brush, an inversion, a copy, a font and text: records, not a picture.
    const std::set<uint32_t> types = RecordTypes(metafile.bits);
    // A set is compared, so neither the order nor the number of the records matters, and further
    // types may be present.
    for (const uint32_t type : {1u, 14u, 20u, 71u, 73u, 75u, 81u, 82u, 84u, 93u}) {
        EXPECT_TRUE(types.contains(type)) << type;
    }
    EXPECT_TRUE(IsSoundMetafile(metafile.bits));
    EXPECT_EQ(MetafilePixelFrame(metafile.bits), kBounds);

    // The background has to equal that of the recording, since the inverted bands depend on the
    // pixels under them.
    Image played = Background(kGrey);
    DeviceContext context(played);
    ASSERT_TRUE(PlayMetafile(metafile.bits, kBounds, context));
    EXPECT_EQ(CountDifferences(recorded, played), 0);

    // What the recording left alone stays as it was on another background; the transparent
    // hatch leaves its clear rows.
    Image onWhite = Background(kWhitePixel);
    DeviceContext white(onWhite);
    ASSERT_TRUE(PlayMetafile(metafile.bits, kBounds, white));
    EXPECT_EQ(onWhite.ColorAt(Point(25, 5)), kWhitePixel);
    EXPECT_EQ(onWhite.ColorAt(Point(3, 27)), kWhitePixel);
    EXPECT_EQ(onWhite.ColorAt(Point(4, 27)), 0x00FF00u);
    EXPECT_EQ(onWhite.ColorAt(Point(3, 3)), 0xFF0000u);

    // Twice the size: each recorded pixel becomes four.
    Image big = *Image::Create(Rect(0, 0, 60, 80), 32);
    DeviceContext bigContext(big);
    ASSERT_TRUE(PlayMetafile(metafile.bits, big.bounds, bigContext));
    EXPECT_EQ(big.ColorAt(Point(5, 5)), 0xFF0000u);
    // The red fill ends before row 10 and column 12, so its last pixel (9, 11) covers rows 18-19
    // and columns 22-23. Row 20 belongs to the untouched row 10.
    EXPECT_EQ(big.ColorAt(Point(19, 23)), 0xFF0000u);
    EXPECT_EQ(big.ColorAt(Point(20, 23)), kWhitePixel);
}

TEST(Metafiles, ADamagedMetafileDrawsNothing) {
    Image recorded = Background(kGrey);
    const ByteVector bits = Record(recorded).bits;
    // Playback must both report failure and leave the target white. Damage near the end counts
    // too, so the records have to be checked before the first of them draws.
    const auto drawsNothing = [](ByteSpan damaged) {
        Image target = Background(kWhitePixel);
        DeviceContext context(target);
        const bool played = PlayMetafile(damaged, kBounds, context);
        return !played && CountDifferences(target, Background(kWhitePixel)) == 0;
    };
    // Cut short anywhere, the end record is missing.
    for (size_t length = 0; length < bits.size(); length += 7) {
        EXPECT_TRUE(drawsNothing(ByteSpan(bits.data(), length))) << length;
    }
    // A record that claims more than there is, or less than its own header, and a region that
    // claims more rectangles than it holds.
    ByteReader in(bits, ByteOrder::Little);
    // The walk reads the intact bytes and each damage goes into a fresh copy, so a false size
    // cannot lead the walk astray.
    while (in.Remaining() >= 8) {
        const size_t start = in.Position();
        const uint32_t type = in.U32();
        const uint32_t size = in.U32();
        // 4 is less than the 8 bytes of type and size, size + 4 runs into the next record, and the
        // last value reaches far past the end.
        for (const uint32_t claimed : {uint32_t{4}, size + 4, uint32_t{0x7FFFFFFC}}) {
            if (type == 1 || type == 14) continue;
            ByteVector damaged = bits;
            StoreInteger<uint32_t>(damaged.data() + start + 4, claimed, ByteOrder::Little);
            EXPECT_TRUE(drawsNothing(damaged)) << type << " " << claimed;
        }
        // The record's own size stays right here, so the count has to be checked against the bytes
        // the record holds.
        if (type == 71) {
            ByteVector damaged = bits;
            StoreInteger<uint32_t>(damaged.data() + start + 40, 1'000'000, ByteOrder::Little);
            EXPECT_TRUE(drawsNothing(damaged));
        }
        in.Seek(start + size);
    }
}

// A copy from a bitmap whose rows come from the bottom takes its source rows counted from there.
TEST(Metafiles, ACopyFromABitmapStoredBottomUpTakesTheRowsItNames) {
    Image source = *Image::Create(Rect(0, 0, 2, 2), 32);
    // The upper row is red and the lower one blue, so the colour that arrives tells which source
    // row was taken.
    Canvas(source).Fill(Rect(0, 0, 1, 2), 0xFF0000);
    Canvas(source).Fill(Rect(1, 0, 2, 2), 0x0000FF);
    MetafileRecorder recorder;
    recorder.StretchBits(source, source.bounds, Rect(0, 0, 2, 2), SourceRop::Copy, kBlackPixel,
                         kWhitePixel, Region(kBounds));
    ByteVector bits = recorder.Finish(kBounds, {0, 0, 1058, 793}, "test").bits;
    // Find the copy and store its bitmap bottom-up, naming only the bottom row.
    ByteReader in(bits, ByteOrder::Little);
    size_t copy = 0;
    while (in.Remaining() >= 8 && copy == 0) {
        const size_t start = in.Position();
        // Zero can stand for "not found" because the stream opens with its header record, so no
        // copy lies at offset 0.
        if (in.U32() == 81) copy = start;
        in.Seek(start + in.U32());
    }
    ASSERT_NE(copy, 0u);
    const auto put = [&](size_t at, uint32_t value) {
        StoreInteger<uint32_t>(bits.data() + copy + at, value, ByteOrder::Little);
    };
    put(44, 1);  // one source row
    put(76, 1);  // one destination row
    put(88, 2);  // rows from the bottom
    // A row is two pixels of four bytes. Swapping the two 8-byte rows puts the blue one first, as
    // bottom-up storage wants, so the single named row is blue; row 1 of the target stays white.
    std::swap_ranges(bits.begin() + copy + 120, bits.begin() + copy + 128,
                     bits.begin() + copy + 128);
    Image target = Background(kWhitePixel);
    DeviceContext context(target);
    ASSERT_TRUE(PlayMetafile(bits, kBounds, context));
    EXPECT_EQ(target.ColorAt(Point(0, 0)), 0x0000FFu);
    EXPECT_EQ(target.ColorAt(Point(1, 0)), kWhitePixel);
}

// Another program's metafile: a scaled mapping, a pen, a hollow brush, a rectangle and a line.
TEST(Metafiles, OtherProgramsFiguresAndLinesDrawThroughTheirMapping) {
    // An empty recording supplies a valid header and end record. The new records go in before the
    // last 20 bytes, which are that end record.
    ByteVector bits = MetafileRecorder().Finish(kBounds, {0, 0, 1058, 793}, "other").bits;
    ByteWriter records(ByteOrder::Little);
    const auto record = [&](uint32_t type, std::initializer_list<int32_t> fields) {
        records.U32(type);
        records.U32(static_cast<uint32_t>(8 + 4 * fields.size()));
        for (const int32_t field : fields) records.I32(field);
    };
    record(17, {8});                     // scaled by the extents
    record(9, {200, 200});               // window extent
    record(11, {20, 20});                // viewport extent: a tenth
    // The first field is the number under which the pen is later selected. Metafile colours hold
    // red in the low byte, so 0x0000FF here is 0xFF0000 in a Color.
    record(38, {1, 0, 1, 0, 0x0000FF});  // a red pen one pixel wide
    record(37, {1});                     // selected
    // The high bit marks a stock object, which needs no record to create it.
    record(37, {int32_t(0x80000005)});   // the hollow brush
    record(43, {0, 0, 100, 100});        // a rectangle
    records.U32(87);                     // a polyline of two 16-bit points
    // Type and size take 8 bytes, the bounds 16, the count 4 and two points of two 16-bit
    // coordinates 8: 36 in all.
    records.U32(8 + 16 + 4 + 8);
    records.Zeros(16);
    records.U32(2);
    // Points give the horizontal coordinate first: from (0, 150) to (190, 150), which a tenth
    // turns into row 15, columns 0 to 19.
    for (const int16_t coordinate : {0, 150, 190, 150}) records.I16(coordinate);
    bits.insert(bits.end() - 20, records.View().begin(), records.View().end());

    Image target = Background(kWhitePixel);
    DeviceContext context(target);
    ASSERT_TRUE(PlayMetafile(bits, kBounds, context));
    // The rectangle shrinks to 10 x 10, with its outline on rows and columns 0 and 9 and nothing
    // inside. The line leaves out its end point, so column 18 is red and column 19 white.
    const struct {
        Point point;
        Color color;
    } cases[] = {
        {Point(0, 0), 0xFF0000},      {Point(0, 9), 0xFF0000},    {Point(9, 5), 0xFF0000},
        {Point(0, 10), kWhitePixel},  {Point(5, 5), kWhitePixel}, {Point(15, 18), 0xFF0000},
        {Point(15, 19), kWhitePixel},
    };
    for (const auto& [point, color] : cases) {
        EXPECT_EQ(target.ColorAt(point), color) << point.v << " " << point.h;
    }
}

TEST(Metafiles, APictureTurnedIntoAMetafileAndBackDrawsAlike) {
    const ByteVector picture = test::SampleScenePicture();
    const Rect frame = PictureFrame(picture);
    const std::optional<EnhancedMetafile> metafile = MetafileOfPicture(picture, "test");
    ASSERT_TRUE(metafile);
    EXPECT_EQ(MetafilePixelFrame(metafile->bits).Width(), frame.Width());
    const std::optional<ByteVector> back = PictureOfMetafile(metafile->bits);
    ASSERT_TRUE(back);
    EXPECT_EQ(PictureFrame(*back).Height(), frame.Height());

    // The frame moved to the origin at its own size, so all three ways of drawing can be compared
    // pixel by pixel without scaling.
    const Rect place(0, 0, frame.Height(), frame.Width());
    Image direct = *Image::Create(place, 32);
    Canvas directCanvas(direct);
    ASSERT_TRUE(PlayPicture(picture, place, directCanvas));
    Image viaMetafile = *Image::Create(place, 32);
    DeviceContext context(viaMetafile);
    ASSERT_TRUE(PlayMetafile(metafile->bits, place, context));
    Image viaBoth = *Image::Create(place, 32);
    Canvas bothCanvas(viaBoth);
    ASSERT_TRUE(PlayPicture(*back, place, bothCanvas));
    EXPECT_EQ(CountDifferences(direct, viaMetafile), 0);
    EXPECT_EQ(CountDifferences(direct, viaBoth), 0);

    EXPECT_FALSE(MetafileOfPicture(ByteSpan(picture.data(), 12), "test"));
    EXPECT_FALSE(PictureOfMetafile(ByteSpan(metafile->bits.data(), 120)));
}

}  // namespace
}  // namespace kz
