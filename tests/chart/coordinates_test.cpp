// Document units against pixels under the view, the drawing transform and the scaled pen.
#include <gtest/gtest.h>

#include "chart/draw/coordinates.h"
#include "chart/draw/pen.h"
#include "chart/draw/transform.h"
#include "platform/toolbox/drawing/pen.h"
#include "support/drawing_samples.h"

namespace kz::chart {
namespace {

constexpr Fixed1616 kHalf = kFixedOne / 2;
constexpr Fixed1616 kDouble = 2 * kFixedOne;
// One is 65536 in 16.16, and 65536 / 1024 = 64.
constexpr int32_t kOneOver1024 = 64;  // in 16.16

// A pixel is 1024 units at 100%, 512 at double and 2048 at half zoom. At 100% a pixel is gained
// from three quarters on (768 of 1024), at the other two zooms from one half on (256 of 512, 1024
// of 2048). Negative lengths mirror positive ones.
TEST(ChartCoordinates, DistancesRoundAsTheZoomSays) {
    const struct {
        Fixed1616 zoom;
        DocumentUnit units;
        int pixels;
    } cases[] = {
        {kFixedOne, 767, 0},  {kFixedOne, 768, 1}, {kFixedOne, -768, -1},
        {kFixedOne, 2048, 2}, {kDouble, 256, 1},   {kDouble, 255, 0},
        {kHalf, 2048, 1},     {kHalf, 1023, 0},    {kHalf, -1024, -1},
    };
    ChartDocument document;
    for (const auto& [zoom, units, pixels] : cases) {
        SetZoomValue(document, zoom);
        EXPECT_EQ(LengthToPixels(document, units), pixels) << zoom << " " << units;
    }
}

TEST(ChartCoordinates, PixelsBecomeUnitsAboutTheViewOrigin) {
    ChartDocument document;
    // Points are written vertical first. Pixel 1010 is thus 1000 to the right of origin pixel 10,
    // and pixel 30 is 10 below origin pixel 20. The vertical axis points up, so those 10 pixels
    // are subtracted.
    SetViewOrigin(document, {50000, 100000});
    SetOriginPixel(document, {20, 10});
    EXPECT_EQ(PixelToUnitsH(document, 1010), 100000 + 1000 * 1024);
    EXPECT_EQ(PixelToUnitsV(document, 30), 50000 - 10 * 1024);
    EXPECT_EQ(UnitsToPixelH(document, 100000 + 1000 * 1024), 1010);
    EXPECT_EQ(UnitsToPixelV(document, 50000 - 10 * 1024), 30);

    SetZoomValue(document, kHalf);
    EXPECT_EQ(PixelToUnitsH(document, 1010), 100000 + 1000 * 2048);
    // At 2048 units a pixel, 4096 units down are 2 pixels and 8192 across are 4, counted from the
    // origin pixel (20, 10).
    EXPECT_EQ(RectToPixels(document, {50000, 100000, 50000 - 4096, 100000 + 8192}),
              (Rect{20, 10, 22, 14}));
    // Beyond 16 bits the wide forms hold.
    EXPECT_EQ(PixelsToLengthWide(document, 40000), 40000 * 2048);
    // 40000 does not fit a signed 16-bit pixel, whose limit is 32767, so the wide pair has to
    // carry it both ways.
    EXPECT_EQ(LengthToPixelsWide(document, 40000 * 2048), 40000);
    {
        // The guard needs a name: an unnamed temporary would put the zoom back before the next
        // line. While it lives 2048 units are 2 pixels instead of 1, and the check after the block
        // shows that half zoom has returned.
        const ScopedZoomAt100 fullSize(document);
        EXPECT_EQ(LengthToPixels(document, 2048), 2);
    }
    EXPECT_EQ(document.settings.zoom, kHalf);
}

// Sine and cosine are rounded to steps of 1/1024, and the cosine of 90 degrees comes out as
// -1/1024 instead of 0. Drawings depend on that small skew, so the test pins it.
TEST(ChartTransform, AQuarterTurnKeepsTheRoundedCosine) {
    ChartDocument document;
    RotateTransform(document, 90 * kFixedOne);
    const DrawingTransform& m = document.settings.transform;
    EXPECT_EQ(m.b, kFixedOne);
    EXPECT_EQ(m.c, -kFixedOne);
    EXPECT_EQ(m.a, -kOneOver1024);
    EXPECT_EQ(m.d, -kOneOver1024);
    EXPECT_FALSE(document.settings.identityTransform);

    const RoundedTurn eighth = TurnOf(45 * kFixedOne);
    // Here 1.0 is 1024 << 20, and 0.7071 * 1024 is about 724.
    EXPECT_EQ(eighth.sine, 724 << 20);
    EXPECT_EQ(eighth.cosine, 724 << 20);
}

TEST(ChartTransform, PositiveAnglesTurnCounterClockwise) {
    ChartDocument document;
    RotateTransform(document, 90 * kFixedOne);
    // (x, y) = (10240, 0) goes to (about 0, 10240): up, with the vertical axis pointing up.
    const DocumentPoint turned = TransformPoint(document.settings.transform, {0, 10240});
    EXPECT_EQ(turned.v, 10240);
    // The skewed cosine shows: 10240 * -1/1024 = -10, where an exact quarter turn would give 0.
    EXPECT_EQ(turned.h, -10);
}

TEST(ChartTransform, AnInverseUndoesItsTransform) {
    ChartDocument document;
    // Moving before and after the turn gives the transform an offset as well, so the inverse has
    // to undo more than a rotation.
    TranslateTransform(document, -5000, -7000);
    RotateTransform(document, 30 * kFixedOne);
    TranslateTransform(document, 5000, 7000);
    const DrawingTransform forward = document.settings.transform;
    const DrawingTransform inverse = InvertTransform(forward);
    for (const DocumentPoint point :
         {DocumentPoint{0, 0}, DocumentPoint{20480, -10240}, DocumentPoint{-3000, 90000}}) {
        const DocumentPoint back = TransformPoint(inverse, TransformPoint(forward, point));
        // Fixed-point rounding happens in both directions, so a few units may be lost; 4 units are
        // 1/256 of a pixel at 100%.
        EXPECT_NEAR(back.v, point.v, 4) << point.v << "," << point.h;
        EXPECT_NEAR(back.h, point.h, 4) << point.v << "," << point.h;
    }
    ResetTransform(document);
    EXPECT_TRUE(document.settings.identityTransform);
    EXPECT_EQ(InvertTransform(document.settings.transform), DrawingTransform{});
}

TEST(ChartPen, WidthsBecomePixelsAndAHeldPenStaysThin) {
    const auto world = test::SelectNewWorld({0, 0, 8, 8});
    ChartDocument document;
    // 256 units are a quarter of a pixel, but the pen does not go below one pixel.
    SetPenWidth(document, 256);
    EXPECT_EQ(toolbox::GetPenState().size, (Point{1, 1}));
    SetPenWidth(document, 3072);
    EXPECT_EQ(toolbox::GetPenState().size, (Point{3, 3}));
    EXPECT_EQ(document.penOffset, 1);
    // Holding changes the toolbox pen and not the document's width, so releasing can bring the 3
    // pixels back.
    HoldPen(document);
    EXPECT_EQ(toolbox::GetPenState().size, (Point{1, 1}));
    ReleasePen(document);
    EXPECT_EQ(toolbox::GetPenState().size, (Point{3, 3}));
}

TEST(ChartPen, TheLineWidthCommentCarriesAFractionOfThePixels) {
    const struct {
        DocumentUnit width;
        int16_t numerator;
        int16_t denominator;
    } cases[] = {{1536, 3, 2}, {1024, 1, 1}, {256, 1, 4}, {2048, 1, 1}, {1280, 5, 4}};
    for (const auto& [width, numerator, denominator] : cases) {
        const auto fraction = LineWidthFraction(width);
        EXPECT_EQ(fraction[0], numerator) << width;
        EXPECT_EQ(fraction[1], denominator) << width;
    }
}

TEST(ChartPen, AnOpenPolylineHidesItsClosingLine) {
    const auto world = test::SelectNewWorld({0, 0, 6, 6});
    ChartDocument document;
    SetOriginPixel(document, {0, 0});
    // At 1024 units a pixel this runs 4 pixels right, then 4 down, since the vertical axis points
    // up.
    const DocumentPoint points[] = {{0, 0}, {0, 4096}, {-4096, 4096}};
    DrawPolyline(document, points, PathClosing::Open);
    EXPECT_EQ(test::SketchOf(world->surface), (test::Sketch{
                                                  "#####.",
                                                  "....#.",
                                                  "....#.",
                                                  "....#.",
                                                  "....#.",
                                                  "......",
                                              }));
    DrawPolyline(document, points, PathClosing::Closed);
    // The closed path is drawn over the open one. Its closing line runs diagonally from (4, 4)
    // back to (0, 0) and crosses row 2 at column 2.
    EXPECT_EQ(test::SketchOf(world->surface)[2], "..#.#.");
}

}  // namespace
}  // namespace kz::chart
