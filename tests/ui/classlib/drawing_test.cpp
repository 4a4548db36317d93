/*
 * Draws through the port classes into bitmaps held in memory and compares the resulting pixels.
 * Canvas32 is the common base: an image, a device context on it and a port on the context, so
 * whatever the port draws can be read back from the image. The first groups cover shapes, copies,
 * icons, clipping and text on that plain port. Later ones run one DrawScene through the window,
 * bitmap, offscreen and metafile ports and expect the pixels of the plain port, also after
 * pictures are converted between formats.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "classlib_fixture.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/resource_files/packed_resource_file.h"
#include "foundation/classlib/text/strings.h"
#include "platform/byte_order.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/device_context.h"
#include "platform/graphics/enhanced_metafile.h"
#include "platform/graphics/image_resources.h"
#include "platform/graphics/picture/picture.h"
#include "platform/toolbox/memory.h"
#include "support/drawing_samples.h"
#include "ui/classlib/drawing/bitmap_conversions.h"
#include "ui/classlib/drawing/cached_font.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/drawing/offscreen_port.h"
#include "ui/classlib/drawing/port_variants.h"
#include "ui/classlib/pictures/picture_shape.h"
#include "ui/classlib/pictures/picture_value.h"
#include "ui/classlib/shapes/figures.h"
#include "ui/classlib/shapes/shape.h"

namespace kz {
namespace {

using test::Sketch;
using test::SketchOf;

// A white 32-bit bitmap with a port on it, which tests may scale as a printer port would.
struct Canvas32 {
    class ScalablePort final : public GdiPort {
    public:
        using GdiPort::GdiPort;
        // Makes the port's device scale settable from a test; the window ports further down get
        // theirs through the constructor.
        void Scale(double x, double y) { SetDeviceScale(x, y); }
    };

    // Rect takes top, left, bottom, right, hence height before width. The result of Create is
    // dereferenced unchecked, so a size or depth it cannot make is not allowed here.
    explicit Canvas32(int width = 16, int height = 12)
        : image(*Image::Create(Rect(0, 0, height, width), 32)), context(image), port(&context) {}

    Sketch Drawn() const { return SketchOf(image); }
    // Takes the horizontal position first, as the port's drawing calls do, and swaps the two for
    // Point.
    Color At(int h, int v) const { return image.ColorAt(Point(v, h)); }

    // The order of these three matters: the context is built on the image and the port on the
    // context, and they are destroyed in reverse, so the port can still reach its context.
    Image image;
    DeviceContext context;
    ScalablePort port;
};

TEST(PortShapes, FillsAndFramesCoverTheirPixelsExactly) {
    Canvas32 fill(8, 6);
    // The arguments are left, top, width, height: columns 1 to 4 and rows 1 to 3.
    fill.port.FillArea(1, 1, 4, 3);
    EXPECT_EQ(fill.Drawn(),
              (Sketch{"........", ".####...", ".####...", ".####...", "........", "........"}));

    Canvas32 frame(8, 6);
    // The frame lies inside its rectangle: 5 wide from 1 ends in column 5, 4 high from 1 in row 4.
    frame.port.FrameArea(1, 1, 5, 4);
    EXPECT_EQ(frame.Drawn(),
              (Sketch{"........", ".#####..", ".#...#..", ".#...#..", ".#####..", "........"}));

    // Under a scale of 2 the rectangle (1, 1, 3, 3) covers device pixels 2 to 7.
    Canvas32 scaled(10, 10);
    scaled.port.Scale(2, 2);
    scaled.port.FillArea(1, 1, 3, 3);
    EXPECT_EQ(scaled.At(2, 2), kBlackPixel);
    EXPECT_EQ(scaled.At(7, 7), kBlackPixel);
    EXPECT_EQ(scaled.At(8, 7), kWhitePixel);
    EXPECT_EQ(scaled.At(1, 2), kWhitePixel);

    // Inverting ignores the scale.
    scaled.port.InvertArea(0, 0, 2, 1);
    EXPECT_EQ(scaled.At(0, 0), kBlackPixel);
    EXPECT_EQ(scaled.At(2, 0), kWhitePixel);
}

// Exclusive-or drawing undoes itself: each shape drawn twice leaves every pixel as it was, over a
// background of several colours, with patterns and wide pens.
TEST(PortShapes, ExclusiveOrDrawingTwiceLeavesEveryPixel) {
    Canvas32 canvas(48, 32);
    GdiPort& port = canvas.port;
    port.SetFillRGB(0x3366CC);
    port.FillArea(0, 0, 30, 20);
    port.SetFillRGB(0x20A040);
    port.FillOvalArea(18, 8, 28, 22);
    // Copies the whole canvas row by row, so that two states can be compared with one equality.
    const auto pixels = [&] {
        std::vector<Color> all;
        for (int v = 0; v < 32; ++v)
            for (int h = 0; h < 48; ++h) all.push_back(canvas.At(h, v));
        return all;
    };
    const std::vector<Color> before = pixels();

    PolygonShape triangle({{4, 28}, {40, 2}, {44, 30}});
    const auto drawEverything = [&] {
        // The mode stays set on the port after the lambda returns; the background had to be drawn
        // before the first call.
        port.SetTransferMode(port_mode::kXor);
        port.SetFillRGB(0xFF00FF);
        port.FillArea(5, 5, 20, 12);
        port.SetFillPattern(3);
        port.FillOvalArea(10, 4, 30, 20);
        // Pattern 6 is full ink and stays set afterwards, so the second pass starts its first
        // FillArea with it. The first pass started with a new port's fill, which is solid too.
        // Ending on another pattern would make the two passes differ and leave pixels behind.
        port.SetFillPattern(6);
        port.FillPolygon(triangle);
        port.SetPenRGB(0x00FFFF);
        port.SetPenWidth(3);
        port.FrameArea(2, 2, 40, 26);
        port.FrameOvalArea(6, 6, 24, 18);
        port.DrawLine(0, 31, 47, 0);
        port.SetPenWidth(1);
        port.DrawLine(0, 0, 47, 31);
        port.FramePolygon(triangle);
    };
    drawEverything();
    // Guards the final check, which would also hold if nothing had been drawn.
    EXPECT_NE(pixels(), before) << "the shapes show once";
    drawEverything();
    EXPECT_EQ(pixels(), before);
}

TEST(PortShapes, PatternsTakeTheFillAndBackColours) {
    // Half grey is an exact dither of fill and back colour unscaled, the stock grey scaled; no
    // pattern at all fills white whatever the back colour.
    Canvas32 plain(4, 2);
    // Port colours keep red in the low byte: 0x0000FF is red and 0x00FF00 green, as the MakeColor
    // values below confirm.
    plain.port.SetFillRGB(0x0000FF);
    plain.port.SetBackRGB(0x00FF00);
    plain.port.SetFillPattern(port_pattern::kHalfGrey);
    plain.port.FillArea(0, 0, 4, 2);
    // Fill and back colour alternate like a chessboard: (0, 0) takes the fill, its right and lower
    // neighbours the back colour.
    EXPECT_EQ(plain.At(0, 0), MakeColor(255, 0, 0));
    EXPECT_EQ(plain.At(1, 0), MakeColor(0, 255, 0));
    EXPECT_EQ(plain.At(0, 1), MakeColor(0, 255, 0));

    Canvas32 scaled(4, 2);
    scaled.port.Scale(2, 2);
    scaled.port.SetFillRGB(0x0000FF);
    scaled.port.SetFillPattern(port_pattern::kHalfGrey);
    // Under the scale this covers the full 4 x 2 device pixels. The grey is uniform and takes
    // nothing from the red fill.
    scaled.port.FillArea(0, 0, 2, 1);
    EXPECT_EQ(scaled.At(0, 0), kStockGrey);
    EXPECT_EQ(scaled.At(1, 0), kStockGrey);

    Canvas32 none(4, 2);
    none.port.SetFillRGB(0x0000FF);
    none.port.SetBackRGB(0x00FF00);
    none.port.SetFillPattern(port_pattern::kNone);
    none.port.FillArea(0, 0, 4, 2);
    EXPECT_EQ(none.At(1, 1), kWhitePixel);

    // Erasing uses the back colour, not the fill.
    none.port.EraseArea(0, 0, 2, 2);
    EXPECT_EQ(none.At(1, 1), MakeColor(0, 255, 0));
}

TEST(PortShapes, EachPatternBecomesTheBrushTheDeviceDrawsItWith) {
    // Lines and the grid are the device's own hatches; greys its stock colours once scaled, since
    // their dots would grow; no ink or full ink a solid brush. The numbered diagonals start half a
    // phase away from the device's hatches, so they stay patterns.
    using Kind = GdiBrush::Kind;
    // The same colour as the 0xFF0000 passed to MakeBrush below, where blue is the high byte.
    constexpr Color kBlue = MakeColor(0, 0, 255);
    const struct {
        int16_t number;
        Kind plain;
        Kind scaled;
        // Compared only in rows whose scaled kind is Solid; in the hatch and pattern rows the
        // value is not looked at.
        Color scaledColor;
    } cases[] = {
        {0, Kind::Solid, Kind::Solid, kWhitePixel},
        {2, Kind::Pattern, Kind::Solid, kStockLightGrey},
        {3, Kind::Pattern, Kind::Solid, kStockGrey},
        {4, Kind::Pattern, Kind::Solid, kStockDarkGrey},
        {6, Kind::Solid, Kind::Solid, kBlue},
        {7, Kind::Hatch, Kind::Hatch, kBlue},
        {8, Kind::Hatch, Kind::Hatch, kBlue},
        {9, Kind::Hatch, Kind::Hatch, kBlue},
        {10, Kind::Pattern, Kind::Pattern, kBlue},
        {11, Kind::Pattern, Kind::Pattern, kBlue},
        {12, Kind::Pattern, Kind::Pattern, kBlue},
    };
    Canvas32 plain;
    Canvas32 scaled;
    scaled.port.Scale(2, 2);
    // Returns a copy of the brush, because the one that MakeBrush hands over is deleted when the
    // lambda ends.
    const auto brushOf = [](Canvas32& canvas, const PortPattern& bits) {
        const std::unique_ptr<GdiBrush> brush(canvas.port.MakeBrush(bits, 0xFF0000));
        return *brush;
    };
    for (const auto& [number, plainKind, scaledKind, scaledColor] : cases) {
        plain.port.SetFillPattern(number);
        // The bits are read from the unscaled port and given to both, so the scale alone makes the
        // difference between the two brushes.
        PortPattern bits{};
        plain.port.GetFillPatternBits(bits);
        EXPECT_EQ(brushOf(plain, bits).kind, plainKind) << number;
        const GdiBrush large = brushOf(scaled, bits);
        EXPECT_EQ(large.kind, scaledKind) << number;
        if (scaledKind == Kind::Solid) {
            EXPECT_EQ(large.color, scaledColor) << number;
        }
    }

    // Horizontal lines at any row are hatched, diagonals only at the device's phase; a pattern of
    // no family is drawn as a pattern.
    const struct {
        // The first has lines in rows 2 and 6. The second moves one bit to the right per row,
        // starting at 0x80; the third is the same diagonal one step on, starting at 0x40, and
        // therefore out of phase with the hatch.
        PortPattern bits;
        Kind kind;
    } shifted[] = {
        {{0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00}, Kind::Hatch},
        {{0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, Kind::Hatch},
        {{0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01, 0x80}, Kind::Pattern},
        {{0x12, 0x00, 0x34, 0x00, 0x56, 0x00, 0x78, 0x00}, Kind::Pattern},
    };
    for (const auto& [bits, kind] : shifted) EXPECT_EQ(brushOf(plain, bits).kind, kind);
}

TEST(PortShapes, LinesLeaveOutTheirLastPixelUnlessThePenIsWide) {
    Canvas32 thin(8, 3);
    // Pixels 1 to 4 are drawn; the end point 5 is left out.
    thin.port.DrawLine(1, 1, 5, 1);
    EXPECT_EQ(thin.Drawn()[1], ".####...");

    Canvas32 wide(8, 4);
    wide.port.SetPenWidth(2);
    wide.port.DrawLine(1, 1, 5, 1);
    EXPECT_EQ(wide.At(5, 1), kBlackPixel);
    EXPECT_EQ(wide.At(6, 1), kWhitePixel);

    // Two lines from one point: an L.
    Canvas32 corner(6, 6);
    corner.port.SetPenWidth(1);
    // The pairs are offsets, each from where the pen stands: (0, 3) leads from (1, 1) to (1, 4),
    // and (3, 0) on to (4, 4). The first line leaves out the corner (1, 4), which the second draws
    // as its first pixel; the second leaves out (4, 4).
    corner.port.DrawTwoLines(1, 1, 0, 3, 3, 0);
    EXPECT_EQ(corner.Drawn(), (Sketch{"......", ".#....", ".#....", ".#....", ".###..", "......"}));
}

TEST(PortShapes, OvalsPolygonsAndRegionsStayInsideTheirFrames) {
    Canvas32 oval(12, 12);
    // The frame spans 1 to 10 both ways: its corner lies outside the curve, and column 11 outside
    // the frame.
    oval.port.FillOvalArea(1, 1, 10, 10);
    EXPECT_EQ(oval.At(6, 6), kBlackPixel);
    EXPECT_EQ(oval.At(1, 1), kWhitePixel);
    EXPECT_EQ(oval.At(11, 6), kWhitePixel);

    Canvas32 triangle(8, 8);
    PolygonShape points({{1, 1}, {7, 1}, {1, 7}});
    triangle.port.FillPolygon(points);
    EXPECT_EQ(triangle.At(2, 2), kBlackPixel);
    EXPECT_EQ(triangle.At(6, 6), kWhitePixel);
    PolygonShape line({{0, 0}, {5, 5}});
    triangle.port.FramePolygon(line);  // fewer than three points draw nothing
    EXPECT_EQ(triangle.At(0, 0), kWhitePixel);

    // A region framed one pixel wide inside its outline, then erased.
    Canvas32 region(8, 8);
    // Covers 1 to 5 both ways, so column 1 belongs to the frame and (3, 3) to the inside. Erasing
    // then paints frame and inside in the back colour, and (6, 6) is just past them.
    RegionShape shape(1, 1, 5, 5);
    region.port.FrameRegion(shape);
    EXPECT_EQ(region.At(1, 3), kBlackPixel);
    EXPECT_EQ(region.At(3, 3), kWhitePixel);
    region.port.SetBackRGB(0x0000FF);
    region.port.EraseRegion(shape);
    EXPECT_EQ(region.At(3, 3), MakeColor(255, 0, 0));
    EXPECT_EQ(region.At(6, 6), kWhitePixel);
}

TEST(PortShapes, FloodFillStopsAtOtherColours) {
    Canvas32 canvas(10, 10);
    canvas.port.FrameArea(2, 2, 6, 6);
    // Starts from white inside the black frame, which spans 2 to 7, and must not leak through it
    // to (0, 0).
    canvas.port.FloodFill(4, 4, 0x0000FF);
    EXPECT_EQ(canvas.At(4, 4), MakeColor(255, 0, 0));
    EXPECT_EQ(canvas.At(0, 0), kWhitePixel);
    EXPECT_EQ(canvas.At(2, 2), kBlackPixel);
    // GetPixel answers in the port's order, red in the low byte, whereas At gives a Color; both
    // describe the same red.
    EXPECT_EQ(canvas.port.GetPixel(4, 4), 0x0000FFu);
}

TEST(PortCopies, EachModeMeetsTheDestinationByItsRasterOperation) {
    // Source pixel 0x00F0F0, destination 0x0F00FF.
    constexpr Color source = MakeColor(0xF0, 0xF0, 0x00);
    constexpr Color destination = MakeColor(0xFF, 0x00, 0x0F);
    // Worked by channel as red, green, blue, with source F0 F0 00 and destination FF 00 0F: mode 1
    // gives FF F0 0F, mode 2 gives 0F F0 0F and mode 3 gives 00 F0 00. Masking with kWhitePixel
    // drops the bits that the complement sets outside the colour channels.
    const struct {
        int16_t mode;
        Color result;
    } cases[] = {
        {0, source},
        {1, source | destination},
        {2, source ^ destination},
        {3, source & ~destination & kWhitePixel},
        {4, ~source & kWhitePixel},
        {5, (~source | destination) & kWhitePixel},
        {7, ~(source | destination) & kWhitePixel},
        {9, source & destination},
        {6, destination},  // no raster operation: nothing copied
    };
    for (const auto& [mode, result] : cases) {
        Canvas32 from(4, 4);
        Canvas32 to(4, 4);
        from.port.SetFillRGB(0x00F0F0);
        from.port.FillArea(0, 0, 4, 4);
        to.port.SetFillRGB(0x0F00FF);
        to.port.FillArea(0, 0, 4, 4);
        from.port.CopyBits(RectShape(0, 0, 2, 2), to.port, RectShape(1, 1, 2, 2), mode);
        EXPECT_EQ(to.At(1, 1), result) << mode;
        // The copy starts at (1, 1), so this pixel keeps the destination colour in whatever mode.
        EXPECT_EQ(to.At(0, 0), destination) << mode;
    }

    // A stretched copy repeats pixels.
    Canvas32 from(4, 4);
    Canvas32 to(8, 8);
    from.port.FillArea(0, 0, 1, 1);
    // Twice the size in both directions: source pixel (0, 0) fills 0 to 1, so (1, 1) is black, and
    // (2, 2) comes from the white source pixel (1, 1).
    from.port.CopyBits(RectShape(0, 0, 2, 2), to.port, RectShape(0, 0, 4, 4), 0);
    EXPECT_EQ(to.At(1, 1), kBlackPixel);
    EXPECT_EQ(to.At(2, 2), kWhitePixel);
}

TEST(PortIcons, AnIconDrawsThroughItsMaskAndDimsToItsShape) {
    const auto red = std::optional<Color>(MakeColor(255, 0, 0));
    const std::optional<Color> clear;
    // Row by row in a square of two: red and clear above, red and red below. An empty optional is
    // a transparent pixel.
    const std::optional<Color> pixels[] = {red, clear, red, red};
    std::optional<ColorIcon> made = MakeColorIcon(2, pixels);
    ASSERT_TRUE(made);
    const ByteVector stored = EncodeColorIcon(*made);

    IconShape icon{ByteSpan(stored)};
    ASSERT_TRUE(icon.HasData());
    EXPECT_EQ(icon.GetWidth(), 2);
    Canvas32 normal(4, 4);
    normal.port.SetFillRGB(0x00FF00);
    normal.port.FillArea(0, 0, 4, 4);
    // With the icon at (1, 1), its clear pixel (1, 0) falls on canvas (2, 1), where the green
    // background has to show through.
    icon.MoveTo(1, 1);
    EXPECT_TRUE(normal.port.DrawColorIcon(icon, IconMode::Normal));
    EXPECT_EQ(normal.At(1, 1), MakeColor(255, 0, 0));
    EXPECT_EQ(normal.At(2, 1), MakeColor(0, 255, 0));  // transparent
    EXPECT_EQ(normal.At(2, 2), MakeColor(255, 0, 0));

    Canvas32 dimmed(4, 4);
    EXPECT_TRUE(dimmed.port.DrawIconDimmed(icon));
    // The opaque pixels share one colour that is not the paper, and the clear one leaves the white
    // alone.
    EXPECT_EQ(dimmed.At(1, 1), dimmed.At(2, 2));
    EXPECT_NE(dimmed.At(1, 1), kWhitePixel);
    EXPECT_EQ(dimmed.At(2, 1), kWhitePixel);

    // A damaged icon is empty and draws nothing.
    const ByteVector damaged(stored.begin(), stored.begin() + 20);
    IconShape broken{ByteSpan(damaged)};
    EXPECT_FALSE(broken.HasData());
    EXPECT_FALSE(dimmed.port.DrawColorIcon(broken, IconMode::Normal));
}

// The mask is inverted and cut to the width, however long the source's rows; an indexed pixel map
// reads its colours through a table of 256 entries, and a row longer than the bitmap's gives only
// the width's pixels.
TEST(PortIcons, BitMapsAndPixelMapsBecomeBitmapsOfTheirOwnSize) {
    BitmapPort port;
    Image wide = *Image::Create(Rect(0, 0, 3, 40), 1);
    wide.Row(0)[0] = 0xF0;
    wide.Row(0)[1] = 0xC0;
    wide.Row(0)[2] = 0xFF;  // beyond the width of 10
    // Assigning to a Surface keeps the rows of the 40 pixel image and lets only the bounds shrink.
    // This gives a source whose rows are longer than its width needs.
    Surface tenWide = wide;
    tenWide.bounds = Rect(0, 0, 3, 10);
    const std::unique_ptr<GdiBitmap> mask = MakeMaskBitmap(port, tenWide);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->image.bounds, Rect(0, 0, 3, 10));
    // Inverted bits: 0xF0 becomes 0x0F. Of the second byte only the top two bits belong to the
    // width of 10; they were set in 0xC0 and are now clear. The empty row 1 turns to 0xFF.
    EXPECT_EQ(mask->image.Row(0)[0], 0x0F);
    EXPECT_EQ(mask->image.Row(0)[1] & 0xC0, 0x00);
    EXPECT_EQ(mask->image.Row(1)[0], 0xFF);
    EXPECT_EQ(mask->image.Row(0)[2], 0x00) << "nothing copied beyond the width";

    auto colors = std::make_shared<ColorTable>(
        ColorTable{kWhiteColor, RGBColor::From(0xFF0000), RGBColor::From(0x0000FF)});
    Image indexed = *Image::Create(Rect(0, 0, 2, 64), 4, colors);
    // Two pixels to a byte, the high half first: 0x12 is entry 1 and then entry 2. In 0x15 at byte
    // 2 pixel 4 is entry 1, while pixel 5, with the value 5, is cut off by the width.
    indexed.Row(0)[0] = 0x12;
    indexed.Row(0)[2] = 0x15;  // its second pixel lies beyond the width of 5
    indexed.Row(1)[0] = 0x21;
    Surface fiveWide = indexed;
    fiveWide.bounds = Rect(0, 0, 2, 5);
    const std::unique_ptr<GdiBitmap> dib = PixMapToDib(port, fiveWide);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->image.bounds, Rect(0, 0, 2, 5));
    EXPECT_EQ(dib->image.ColorAt(Point(0, 0)), 0xFF0000u);
    EXPECT_EQ(dib->image.ColorAt(Point(0, 1)), 0x0000FFu);
    EXPECT_EQ(dib->image.ColorAt(Point(1, 0)), 0x0000FFu);
    EXPECT_EQ(dib->image.ColorAt(Point(0, 4)), 0xFF0000u);
    // Untouched pixels hold entry 0, which is white in this table.
    EXPECT_EQ(dib->image.ColorAt(Point(1, 4)), kWhitePixel);
    EXPECT_EQ(PixMapToDib(port, Surface{}), nullptr);

    // A stored icon whose table names entries far beyond 256 draws them where they stand.
    const std::optional<Color> pixels[] = {MakeColor(0, 0, 255), MakeColor(0, 255, 0)};
    ByteVector stored = EncodeColorIcon(*MakeColorIcon(2, pixels));
    const auto word = [&](size_t at) { return LoadInteger<uint16_t>(&stored[at], ByteOrder::Big); };
    // The height is the difference of two words of the stored bounds. The two bit images come
    // before the colour table, with their row lengths at 54 and 68, so the table's place depends
    // on both lengths and the height.
    const size_t height = word(60) - word(56);
    const size_t table = 82 + (word(54) + word(68)) * height;
    // The word at offset 6 holds the index of the last entry, not the number of entries, hence <=.
    // Entries start at offset 8 and take eight bytes each, with the number first.
    for (size_t entry = 0; entry <= word(table + 6); ++entry) {
        // With 0xFFF0 as its number, no entry can be found by number within 256; the colours must
        // come from the entry's position in the table.
        StoreInteger<uint16_t>(&stored[table + 8 + entry * 8], 0xFFF0, ByteOrder::Big);
    }
    IconShape icon{ByteSpan(stored)};
    ASSERT_TRUE(icon.HasData());
    Canvas32 drawn(4, 4);
    EXPECT_TRUE(drawn.port.DrawColorIcon(icon, IconMode::Normal));
    EXPECT_EQ(drawn.At(0, 0), MakeColor(0, 0, 255));
    EXPECT_EQ(drawn.At(1, 0), MakeColor(0, 255, 0));
}

// An icon recorded as a metafile draws as the icon does, its transparent pixels left alone.
TEST(PortIcons, AnIconAsAPictureDrawsAsTheIconDoes) {
    const auto red = std::optional<Color>(MakeColor(255, 0, 0));
    const std::optional<Color> pixels[] = {red, std::nullopt, red, red};
    const ByteVector stored = EncodeColorIcon(*MakeColorIcon(2, pixels));
    IconShape icon{ByteSpan(stored)};
    icon.MoveTo(5, 5);
    std::unique_ptr<EnhancedMetafile> metafile = icon.ToPicture();
    ASSERT_NE(metafile, nullptr);
    // Recording must leave the shape where it was moved to, at (5, 5).
    EXPECT_EQ(icon.GetLeft(), 5);
    PictureShape shape(
        std::make_unique<EmfPictureValue>(metafile.release(), PictureOwnership::Owned));
    EXPECT_EQ(shape.GetWidth(), 2);
    // The position at which the icon was recorded plays no part: the picture lands at (1, 1), like
    // an icon moved there.
    shape.MoveTo(1, 1);
    Canvas32 viaPicture(4, 4);
    viaPicture.port.SetFillRGB(0x00FF00);
    viaPicture.port.FillArea(0, 0, 4, 4);
    viaPicture.port.DrawPicture(shape);
    EXPECT_EQ(viaPicture.At(1, 1), MakeColor(255, 0, 0));
    EXPECT_EQ(viaPicture.At(2, 1), MakeColor(0, 255, 0));
    EXPECT_EQ(viaPicture.At(2, 2), MakeColor(255, 0, 0));
    EXPECT_EQ(IconShape().ToPicture(), nullptr);
}

// Icons by id or by name come from the given file, else from the application's resources.
TEST(PortIcons, AnIconComesFromTheFileThatHasItAndAMissingOneIsEmpty) {
    const std::optional<Color> pixels[] = {MakeColor(0, 0, 255)};
    const ByteVector stored = EncodeColorIcon(*MakeColorIcon(1, pixels));
    const ByteVector damaged(stored.begin(), stored.begin() + 20);
    struct Image {
        // Frees the handle when the test ends. Both of these are declared before the resource
        // files built on them, so the files are destroyed first.
        ~Image() { HandleManager::DisposeHandle(handle); }
        Handle handle = HandleManager::NewEmptyHandle();
    } ownImage, appImage;
    PackedResourceFile own{ownImage.handle, PackedImage::Create};
    PackedResourceFile app{appImage.handle, PackedImage::Create};
    const auto add = [](ResourceFile& file, int16_t id, const char* name, const ByteVector& data) {
        const Text255 text(name);
        // A failed assertion leaves only the lambda, and the test goes on without that resource.
        ASSERT_EQ(file.AddResource("cicn"_code, id, &text, data.data(),
                                   static_cast<int32_t>(data.size())),
                  id);
    };
    add(own, 128, "Own", stored);
    add(own, 130, "Broken", damaged);
    add(app, 129, "Shared", stored);
    // A global that points at a local file; it has to be set back to null before app is destroyed,
    // or later lookups would follow a dangling pointer.
    ApplicationResources = &app;

    const IconShape byId(&own, 128);
    EXPECT_TRUE(byId.HasData());
    EXPECT_EQ(byId.GetIconId(), 128);
    EXPECT_EQ(byId.GetWidth(), 1);
    EXPECT_TRUE(IconShape(&own, 129).HasData()) << "from the application's resources";
    EXPECT_TRUE(IconShape(nullptr, 129).HasData());

    const Text255 sharedName("Shared");
    const IconShape byString(&own, sharedName);
    EXPECT_TRUE(byString.HasData());
    EXPECT_EQ(byString.GetIconId(), 129);
    EXPECT_EQ(IconShape(&own, "Own").GetIconId(), 128);
    EXPECT_TRUE(IconShape(&own, PStringView("Own")).HasData());

    // Missing or damaged: empty, with an empty frame, and nothing drawn.
    Canvas32 canvas(4, 4);
    // Returns the id so that the caller can check it: a shape asked for by id keeps that id even
    // without data, while an unknown name gives -1.
    const auto drawsNothing = [&canvas](IconShape&& icon) {
        EXPECT_FALSE(icon.HasData());
        EXPECT_EQ(icon.GetWidth(), 0);
        EXPECT_FALSE(canvas.port.DrawColorIcon(icon, IconMode::Normal));
        return icon.GetIconId();
    };
    EXPECT_EQ(drawsNothing(IconShape(&own, 131)), 131);
    EXPECT_EQ(drawsNothing(IconShape(&own, "None")), -1);
    EXPECT_EQ(drawsNothing(IconShape(&own, 130)), 130);
    EXPECT_EQ(drawsNothing(IconShape(nullptr, "Broken")), -1) << "only in the other file";
    ApplicationResources = nullptr;

    // A copy keeps the data and id at (0, 0) and makes its own images.
    IconShape moved(&app, 129);
    moved.MoveTo(3, 3);
    IconShape copy(moved);
    EXPECT_EQ(copy.GetLeft(), 0);
    EXPECT_EQ(copy.GetWidth(), 1);
    EXPECT_EQ(copy.GetIconId(), 129);
    // The images are not copied; the copy still draws, from the data it holds.
    EXPECT_FALSE(copy.HasBitmaps());
    EXPECT_TRUE(canvas.port.DrawColorIcon(copy, IconMode::Normal));
}

TEST(PortContexts, APortGivesTheContextBackAsItFoundIt) {
    Canvas32 canvas;
    // The address is kept, not the colour, so the check demands the very same brush object and not
    // merely an equal one.
    const GdiBrush* brush = &canvas.context.GetBrush();
    canvas.context.SetTextColor(MakeColor(1, 2, 3));
    {
        GdiPort second(&canvas.context);
        second.SetFillRGB(0x0000FF);
        second.FillArea(0, 0, 4, 4);
        second.SetPenRGB(0x00FF00);
        second.FrameArea(0, 0, 4, 4);
        // Shows that the inner port did change the text colour; otherwise the checks after its
        // scope would prove nothing.
        EXPECT_NE(canvas.context.GetTextColor(), MakeColor(1, 2, 3));
    }
    EXPECT_EQ(&canvas.context.GetBrush(), brush);
    EXPECT_EQ(canvas.context.GetTextColor(), MakeColor(1, 2, 3));
}

// An L of two rectangles, its corner at (1, 1).
RegionShape LShapedRegion() {
    // Rows 1 to 3 are four pixels wide and rows 4 and 5 are two wide. A fresh region is returned
    // on each call, so tests can compare against an unchanged one.
    RegionShape region(1, 1, 4, 3);
    region.UnionRect(1, 4, 2, 2);
    return region;
}

TEST(PortContexts, ARegionClipsWhereThePortPutsItsCorner) {
    {
        Canvas32 canvas;
        // The origin is added to the region's corner: (1, 1) moves to (4, 3), and the lower
        // rectangle from (1, 4) to (4, 6).
        canvas.port.PushOrigin(3, 2);
        const RegionShape region = LShapedRegion();
        canvas.port.ClipToRegion(region, ClipMode::Replace);
        ASSERT_TRUE(canvas.context.GetClip().has_value());
        EXPECT_EQ(*canvas.context.GetClip(), Region(ToRect(4, 3, 4, 3)) | ToRect(4, 6, 2, 2));
        // Clipping must not move the caller's region, although the clip itself is shifted.
        EXPECT_EQ(region.GetLeft(), 1);
        EXPECT_EQ(region.GetRegion(), LShapedRegion().GetRegion());
        // Drawing keeps to the clip.
        canvas.port.SetFillRGB(0x0000FF);
        // Undoes the origin, so the call covers the full 16 x 12 bitmap and only the clip limits
        // it. In row 6 the region has columns 4 and 5, so (6, 6) stays white.
        canvas.port.FillArea(-3, -2, 16, 12);
        EXPECT_EQ(canvas.At(4, 6), MakeColor(255, 0, 0));
        EXPECT_EQ(canvas.At(6, 6), kWhitePixel);
    }
    {
        Canvas32 canvas;
        canvas.port.ClipToRect(RectShape(0, 0, 16, 3), ClipMode::Replace);
        // The clip rectangle covers rows 0 to 2 and the region starts in row 1, so rows 1 and 2 of
        // the upper block are left.
        canvas.port.ClipToRegion(LShapedRegion(), ClipMode::Intersect);
        EXPECT_EQ(*canvas.context.GetClip(), Region(ToRect(1, 1, 4, 2)));
    }
    {
        // A scale moves the corner but not the outline's size.
        Canvas32 canvas;
        canvas.port.Scale(2.0, 2.0);
        canvas.port.PushOrigin(3, 2);
        canvas.port.ClipToRegion(LShapedRegion(), ClipMode::Replace);
        // The corner is (1 + 3) * 2 = 8 and (1 + 2) * 2 = 6. The blocks keep their sizes of 4 x 3
        // and 2 x 2, so the second starts 3 below the first, at 9, and not 6 below.
        EXPECT_EQ(*canvas.context.GetClip(), Region(ToRect(8, 6, 4, 3)) | ToRect(8, 9, 2, 2));
    }
}

}  // namespace
}  // namespace kz

namespace kz {
namespace {

// The columns in which a row of the sheet has ink.
std::vector<int> InkColumns(const Image& image, int v) {
    // Any colour but white counts as ink, smoothed edges included. The columns come in rising
    // order, so front() and back() are the outermost; both need a row that is not empty.
    std::vector<int> columns;
    for (int h = image.bounds.left; h < image.bounds.right; ++h) {
        if (image.ColorAt(Point(v, h)) != kWhitePixel) columns.push_back(h);
    }
    return columns;
}

// The rows that hold any ink.
std::vector<int> InkRows(const Image& image) {
    std::vector<int> rows;
    for (int v = image.bounds.top; v < image.bounds.bottom; ++v) {
        if (!InkColumns(image, v).empty()) rows.push_back(v);
    }
    return rows;
}

TEST(PortText, TheDefaultFontMeasuresAndDrawsAtThePen) {
    Canvas32 canvas(120, 30);
    GdiPort& port = canvas.port;
    WideText80 text;
    text.SetCText("Hello");
    const float width = port.MeasureString(text);
    EXPECT_GT(width, 10);
    EXPECT_GT(port.GetLineHeight(), port.GetAscent());
    port.MoveTo(5, 20, false);
    port.DrawString(text);
    // The pen moved on by the width drawn, and the ink lies above the baseline.
    port.SavePenPosition();
    port.MoveTo(0, 0, false);
    port.RestorePenPosition();
    port.DrawString(text);
    const std::vector<int> rows = InkRows(canvas.image);
    ASSERT_FALSE(rows.empty());
    EXPECT_LE(rows.back(), 20 + port.GetDescent());
    // The middle inked row is sure to cross letters. Ink beyond 5 plus one width can only come
    // from the second string.
    const std::vector<int> columns = InkColumns(canvas.image, rows[rows.size() / 2]);
    EXPECT_GE(columns.front(), 5);
    EXPECT_GT(columns.back(), 5 + static_cast<int>(width));
}

TEST(PortText, BoxTextIsCutWithAnEllipsisOrWrappedByWords) {
    WideText80 text;
    text.SetCText("one two three");
    Canvas32 measure(10, 10);
    WideText80 firstTwo;
    firstTwo.SetCText("one two ");
    // Measured with the space after the second word, so the box is wide enough for two words but
    // not for the third.
    const auto twoWords = static_cast<int32_t>(measure.port.MeasureString(firstTwo));
    const int32_t lineHeight = measure.port.GetLineHeight();

    // Wrapped in a box just wide enough for two words: two lines.
    Canvas32 wrapped(120, 60);
    wrapped.port.DrawStringTruncated(text, text_align::kLeft, text_align::kTop, 0, 0, twoWords, 60,
                                     BoxText::Wrapped);
    const std::vector<int> rows = InkRows(wrapped.image);
    ASSERT_FALSE(rows.empty());
    // Ink at least one line height apart means a second line; the next check rules out a third.
    EXPECT_GE(rows.back() - rows.front(), lineHeight);
    EXPECT_LT(rows.back(), 2 * lineHeight + 2);

    // One word wider than the box: everything on one line, clipped to the box.
    Canvas32 clipped(120, 60);
    WideText80 word;
    word.SetCText("unbreakable");
    clipped.port.DrawStringTruncated(word, text_align::kLeft, text_align::kTop, 0, 0, 20, 60,
                                     BoxText::Wrapped);
    EXPECT_LT(InkRows(clipped.image).back(), lineHeight);
    for (const int v : InkRows(clipped.image)) EXPECT_LT(InkColumns(clipped.image, v).back(), 20);

    // With the ellipsis flag a text that fits starts one pixel inside; one that does not is cut.
    Canvas32 fits(120, 20);
    fits.port.DrawStringTruncated(word, text_align::kLeft, text_align::kTop, 0, 0, 120, 20,
                                  BoxText::CutWithEllipsis);
    Canvas32 direct(120, 20);
    // The sum comes to line height less descent, which is the baseline that places the text at the
    // top of the box. The 1 is the pixel by which the text is set in.
    direct.port.MoveTo(1,
                       direct.port.GetAscent() + direct.port.GetLineHeight() -
                           direct.port.GetAscent() - direct.port.GetDescent(),
                       false);
    direct.port.DrawString(word);
    EXPECT_EQ(test::CountDifferences(fits.image, direct.image), 0);
    Canvas32 cut(120, 20);
    cut.port.DrawStringTruncated(word, text_align::kLeft, text_align::kTop, 0, 0, 30, 20,
                                 BoxText::CutWithEllipsis);
    // In a box of 30 the word does not fit, so the result must differ from the whole word.
    EXPECT_NE(test::CountDifferences(fits.image, cut.image), 0);
}

TEST(PortText, AFontThatAPortUsesOutlivesTheCacheLimit) {
    Canvas32 keeper(40, 20);
    WideText80 face;
    face.SetCText("Keeper Sans");
    keeper.port.SetFontName(face);
    const int16_t height = keeper.port.GetLineHeight();
    // The pointer itself is kept, to prove later that the entry was not dropped and built again.
    CachedFont* kept = keeper.port.FindCachedFont();
    // Many other sizes through another port fill the cache beyond its limit.
    Canvas32 other(40, 20);
    // Runs through twice as many sizes as the cache limit. Asking for the line height makes the
    // port need a font at the new size, which merely setting the size might not do.
    for (int16_t size = 6; size < 6 + static_cast<int16_t>(2 * kCachedFontLimit); ++size) {
        other.port.SetFontSize(size);
        other.port.GetLineHeight();
    }
    EXPECT_EQ(keeper.port.GetLineHeight(), height);
    EXPECT_EQ(keeper.port.FindCachedFont(), kept);
}

}  // namespace
}  // namespace kz

namespace kz {
namespace {

// Shapes, lines and text in black, white and pure colours, which every depth holds exactly.
void DrawScene(GdiPort& port) {
    // Sets its colours itself but not pen width, fill pattern or transfer mode; the port must be
    // new, or the scene will not match the others.
    port.SetFillRGB(0x0000FF);
    port.FillArea(2, 2, 20, 12);
    port.SetPenRGB(0x000000);
    port.FrameOvalArea(24, 2, 18, 14);
    port.DrawLine(2, 20, 40, 30);
    PolygonShape triangle({{44, 2}, {60, 2}, {44, 18}});
    port.SetFillRGB(0x00FF00);
    port.FillPolygon(triangle);
    WideText80 text;
    text.SetCText("Ports");
    port.SetColorRGB(0x000000);
    port.DrawStringTruncated(text, text_align::kLeft, text_align::kTop, 2, 30, 60, 16,
                             BoxText::CutWithEllipsis);

    // A picture of a red square on white, and an icon of three red pixels and a clear one.
    static const ByteVector picture = [] {
        DibSectionPort source(6, 6, 32);
        source.SetFillRGB(0x0000FF);
        source.FillArea(1, 1, 3, 3);
        const std::unique_ptr<PictureValue> made = source.GetPicture();
        const std::span<uint8_t> bytes = HandleBytes(made->GetHandle());
        return ByteVector(bytes.begin(), bytes.end());
    }();
    PictureShape shape(
        std::make_unique<PictureValue>(picture.data(), static_cast<int32_t>(picture.size())));
    // The red square starts one pixel inside the picture, so it covers 47 to 49 across and 23 to
    // 25 down, and (46, 22) stays white.
    shape.MoveTo(46, 22);
    port.DrawPicture(shape);
    const auto red = std::optional<Color>(MakeColor(255, 0, 0));
    const std::optional<Color> pixels[] = {red, std::nullopt, red, red};
    static const ByteVector stored = EncodeColorIcon(*MakeColorIcon(2, pixels));
    IconShape icon{ByteSpan(stored)};
    icon.MoveTo(56, 40);
    port.DrawColorIcon(icon, IconMode::Normal);
}

TEST(PortVariants, EachVariantDrawsTheSamePixels) {
    Canvas32 plain(64, 48);
    DrawScene(plain.port);
    EXPECT_EQ(plain.At(48, 24), MakeColor(255, 0, 0)) << "the picture";
    EXPECT_EQ(plain.At(46, 22), kWhitePixel);
    EXPECT_EQ(plain.At(56, 40), MakeColor(255, 0, 0)) << "the icon";
    EXPECT_EQ(plain.At(57, 40), kWhitePixel);

    // The drawing goes through a context of its own on an image of the same size, so that the two
    // can be compared pixel by pixel.
    Image windowImage = *Image::Create(plain.image.bounds, 32);
    DeviceContext windowContext(windowImage);
    WindowPort window(&windowContext, 1.0, 1.0);
    DrawScene(window);
    EXPECT_EQ(test::CountDifferences(plain.image, windowImage), 0);

    for (const int16_t depth : {int16_t{32}, int16_t{8}}) {
        DibSectionPort dib(64, 48, depth);
        ASSERT_NE(dib.GetPixels(), nullptr);
        EXPECT_EQ(dib.GetWidth(), 64);
        DrawScene(dib);
        // A table of colours may round the smoothed edges of text, below row 30, and nothing else.
        int differences = 0;
        // At depth 8 the comparison stops before row 30, where the text box begins.
        for (int v = 0; v < (depth == 32 ? 48 : 30); ++v) {
            for (int h = 0; h < 64; ++h) {
                differences += dib.GetPixels()->ColorAt(Point(v, h)) != plain.At(h, v);
            }
        }
        EXPECT_EQ(differences, 0) << depth;
    }

    // Drawn offscreen for a pane and copied to the window in one step.
    Image offscreenWindow = *Image::Create(plain.image.bounds, 32);
    DeviceContext offscreenContext(offscreenWindow);
    test::TestRoot root;
    // The pane has the size of the scene, since the offscreen port draws for this pane.
    root.ResizeTo(64, 48);
    OffscreenPort offscreen(&offscreenContext);
    offscreen.AttachPane(&root);
    ASSERT_TRUE(offscreen.IsOffscreen());
    DrawScene(offscreen);
    // Still white after the scene was drawn, although (5, 5) lies in the red rectangle: nothing
    // reaches the window before BlitAll.
    EXPECT_EQ(offscreenWindow.ColorAt(Point(5, 5)), kWhitePixel);
    offscreen.BlitAll(AfterBlit::BackToWindow);
    EXPECT_EQ(test::CountDifferences(plain.image, offscreenWindow), 0);

    // A window port scaled by two draws the scene twice as large.
    Image bigImage = *Image::Create(Rect(0, 0, 96, 128), 32);
    DeviceContext bigContext(bigImage);
    WindowPort big(&bigContext, 2.0, 2.0);
    big.SetFillRGB(0x0000FF);
    // Doubled, the area covers columns 4 to 43 and rows 4 to 27. Point takes the row first, so
    // (27, 43) is its last pixel and (28, 44) the first one past the corner.
    big.FillArea(2, 2, 20, 12);
    EXPECT_EQ(bigImage.ColorAt(Point(4, 4)), MakeColor(255, 0, 0));
    EXPECT_EQ(bigImage.ColorAt(Point(27, 43)), MakeColor(255, 0, 0));
    EXPECT_EQ(bigImage.ColorAt(Point(28, 44)), kWhitePixel);

    // The measuring port measures as any other.
    BitmapPort measuring;
    WideText80 text;
    text.SetCText("Ports");
    EXPECT_EQ(measuring.MeasureString(text), plain.port.MeasureString(text));
}

// A printer that reports no resolution gives a factor of 0; the port then draws unscaled
// instead of dividing by it.
TEST(PortVariants, AScaleThatIsNoSizeLeavesThePortUnscaled) {
    for (const double factor : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity()}) {
        Image image = *Image::Create(Rect(0, 0, 12, 16), 32);
        DeviceContext context(image);
        WindowPort port(&context, factor, factor);
        port.PushOrigin(3, 2);
        // Started at -1, so an origin that was not filled in would be noticed.
        int32_t x = -1;
        int32_t y = -1;
        port.GetOrigin(x, y);
        EXPECT_EQ(x, 3) << factor;
        EXPECT_EQ(y, 2) << factor;
        port.SetFillRGB(0x0000FF);
        port.FillArea(1, 1, 4, 3);
        // Unscaled, the area runs from (1 + 3, 1 + 2) over columns 4 to 7 and rows 3 to 5. Row 3,
        // column 4 is its first pixel, and row 6, column 8 lies just past its corner.
        EXPECT_EQ(image.ColorAt(Point(3, 4)), MakeColor(255, 0, 0)) << factor;
        EXPECT_EQ(image.ColorAt(Point(6, 8)), kWhitePixel) << factor;
    }
}

TEST(PortVariants, ABitmapPortsPictureHoldsItsPixelsAtEveryDepth) {
    // Black and white are used because even a depth of one bit can hold both.
    for (const int16_t depth : {1, 2, 4, 8, 16, 24, 32}) {
        DibSectionPort dib(20, 10, depth);
        dib.SetFillRGB(0x000000);
        dib.FillArea(2, 2, 6, 4);
        std::unique_ptr<PictureValue> picture = dib.GetPicture();
        ASSERT_NE(picture, nullptr) << depth;
        EXPECT_EQ(picture->GetWidth(), 20);
        EXPECT_EQ(picture->GetHeight(), 10);
        // The span looks into the picture's own handle, so picture has to stay alive while it is
        // played.
        const std::span<uint8_t> bytes = HandleBytes(picture->GetHandle());
        Canvas32 played(20, 10);
        // The target has the picture's own size, so nothing is stretched and positions can be
        // compared directly.
        ASSERT_TRUE(PlayPicture(ByteSpan(bytes.data(), bytes.size()), Rect(0, 0, 10, 20),
                                *std::make_unique<Canvas>(played.image)))
            << depth;
        EXPECT_EQ(played.At(3, 3), kBlackPixel) << depth;
        EXPECT_EQ(played.At(10, 3), kWhitePixel) << depth;
    }
}

}  // namespace
}  // namespace kz

namespace kz {
namespace {

TEST(PortPictures, APictureIsStretchedOrTiledOverItsShape) {
    // A 4 x 4 picture: black in its top left quarter.
    DibSectionPort source(4, 4, 32);
    source.SetFillRGB(0x000000);
    source.FillArea(0, 0, 2, 2);
    // The shape takes the picture over and its size with it, hence the width of 4 before any
    // bounds are set.
    PictureShape shape(source.GetPicture());
    ASSERT_NE(shape.GetPicture(), nullptr);
    EXPECT_EQ(shape.GetWidth(), 4);

    // Doubled to 8 x 8, the black quarter grows to columns and rows 0 to 3.
    shape.SetBounds(0, 0, 8, 8);
    Canvas32 stretched(16, 16);
    stretched.port.DrawPicture(shape);
    EXPECT_EQ(stretched.At(3, 3), kBlackPixel);
    EXPECT_EQ(stretched.At(5, 5), kWhitePixel);

    // Tiles of the shape's size, from its corner on, as far as the shape reaches.
    shape.SetDisplayMode(picture_mode::kTiled);
    Canvas32 tiled(16, 16);
    tiled.port.DrawPicture(shape);
    // The tiles are 8 x 8, the shape's size and not the picture's 4 x 4. Thus (9, 9) is (1, 1) of
    // the tile at (8, 8) and black, while (13, 3) is (5, 3) of the tile at (8, 0) and white.
    EXPECT_EQ(tiled.At(3, 3), kBlackPixel);
    EXPECT_EQ(tiled.At(9, 9), kBlackPixel);
    EXPECT_EQ(tiled.At(13, 3), kWhitePixel);

    // Without area there are no tiles, and nothing is drawn.
    shape.SetBounds(0, 0, 0, 8);
    Canvas32 empty(16, 16);
    empty.port.DrawPicture(shape);
    EXPECT_EQ(empty.At(0, 0), kWhitePixel);

    PictureShape none(nullptr);
    empty.port.DrawPicture(none);
    EXPECT_EQ(empty.At(0, 0), kWhitePixel);
}

}  // namespace
}  // namespace kz

namespace kz {
namespace {

TEST(PortVariants, AMetafileRecordingTurnedIntoAPictureAndBackMeasuresAndDrawsAlike) {
    // The recorder needs no reference context here; the four numbers give the frame, and the
    // picture takes its size of 64 x 48 from it.
    MetafilePort recorder(nullptr, 0, 0, 64, 48);
    EXPECT_TRUE(recorder.IsMetafile());
    DrawScene(recorder);
    std::unique_ptr<EmfPictureValue> metafile = recorder.CloseAsPicture();
    ASSERT_NE(metafile, nullptr);
    EXPECT_EQ(recorder.CloseAsPicture(), nullptr);  // handed over once
    EXPECT_EQ(metafile->GetWidth(), 64);
    EXPECT_EQ(metafile->GetHeight(), 48);

    PictureValue pict;
    // Copying between the two value classes converts the format: the metafile becomes a picture
    // here and is turned back into a metafile below.
    pict.CopyFrom(*metafile);
    ASSERT_TRUE(pict.HasData());
    EmfPictureValue back;
    back.CopyFrom(pict);
    ASSERT_TRUE(back.HasData());
    EXPECT_EQ(pict.GetWidth(), 64);
    EXPECT_EQ(back.GetWidth(), 64);
    EXPECT_EQ(back.GetHeight(), 48);

    Canvas32 direct(64, 48);
    DrawScene(direct.port);
    // Held as base pointers, because the list mixes two classes; the objects remain with their
    // owners.
    for (PictureValue* value : std::initializer_list<PictureValue*>{metafile.get(), &pict, &back}) {
        PictureShape shape(nullptr);
        std::unique_ptr<ValueBase> copy = value->Clone();
        // The shape wants to own its picture, so it gets a clone. Clone returns the base type, and
        // ownership passes through release() and the cast without a gap in which it could leak.
        shape.SetPicture(std::unique_ptr<PictureValue>(static_cast<PictureValue*>(copy.release())));
        // The bounds equal the recorded size, so the picture is not stretched and an exact match
        // with the direct drawing can be asked for.
        shape.SetBounds(0, 0, 64, 48);
        Canvas32 drawn(64, 48);
        drawn.port.DrawPicture(shape);
        EXPECT_EQ(test::CountDifferences(drawn.image, direct.image), 0)
            << static_cast<int>(value->GetPictureFormat());
    }
}

}  // namespace
}  // namespace kz
