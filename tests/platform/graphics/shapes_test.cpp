/*
 * Checks set arithmetic on pixel regions and the exact pixels that outlines, interiors and lines
 * turn into. Small shapes are painted into a one-bit image and compared as rows of text, while
 * larger ones are compared as regions, by union, difference and emptiness. Rectangles are given as
 * top, left, bottom, right, with the last two exclusive, and points as row, then column.
 */
#include <gtest/gtest.h>

#include "platform/graphics/canvas.h"
#include "platform/toolbox/drawing/coordinates.h"
#include "support/drawing_samples.h"

namespace kz {
namespace {

using test::Sketch;

Sketch SketchOf(const Region& region, int width, int height) {
    const Image image = *Image::Create({0, 0, height, width}, 1);
    Canvas(image).Fill(region, kBlackPixel);
    return test::SketchOf(image);
}

TEST(Regions, EqualSetsCompareEqualHoweverTheyWereMade) {
    const Region left = Rect(0, 0, 4, 3);
    const Region right = Rect(0, 3, 4, 8);
    EXPECT_EQ(left | right, Region({0, 0, 4, 8}));
    EXPECT_EQ((left | right) ^ left, right);
    EXPECT_EQ(left & right, Region());

    const Region ring = (left | right) - Rect(1, 1, 3, 7);
    EXPECT_FALSE(ring.Contains({2, 2}));
    EXPECT_FALSE(ring.Intersects({1, 1, 3, 7}));
    EXPECT_EQ(ring.Inset(-1, -1), Region({-1, -1, 5, 9}));
    // The first amount works on the columns and the second on the rows: columns 0 to 10 shrink to
    // 2 to 8, rows grow to -1 to 11.
    EXPECT_EQ(Region({0, 0, 10, 10}).Inset(2, -1), Region({-1, 2, 11, 8}));
}

TEST(Regions, StopAtTheBorderOfThePlane) {
    // Edges that would leave the 16-bit range stop at its limits instead of wrapping; the other
    // two move by the full 100.
    EXPECT_EQ(Region(kEverywhere).Moved(100, -100).Bounds(), Rect(-32768, -32667, 32667, 32767));
    EXPECT_TRUE(Region({0, 0, 5, 5}).Moved(40000, 0).IsEmpty());
}

TEST(Shapes, CoverExactlyThesePixels) {
    const Point pen{1, 1};
    const Rect square{0, 0, 6, 6};
    // A sweep of 90 from the top runs clockwise and -90 the other way; a pen of {1, 2} is one row
    // by two columns.
    const struct {
        Region pixels;
        Sketch expected;
    } cases[] = {
        {FigureOutline(Rect(0, 0, 4, 5), pen), {"#####.", "#...#.", "#...#.", "#####.", "......"}},
        {FigureOutline(Rect(0, 0, 3, 6), {1, 2}), {"######", "##..##", "######"}},
        {FigureOutline(OvalFigure{{0, 0, 5, 5}}, pen),
         {".###.", "#...#", "#...#", "#...#", ".###."}},
        {FigureOutline(RoundRectFigure{{0, 0, 4, 7}, {4, 4}}, pen),
         {".#####.", "#.....#", "#.....#", ".#####."}},
        {FigureInterior(ArcFigure{square, 0, 90}), {"...##.", "...###", "...###", "......"}},
        {FigureInterior(ArcFigure{square, 0, -90}), {".##...", "###...", "###...", "......"}},
        {FigureInterior(Polygon{{{0, 0}, {3, 6}, {3, 0}}}), {"#.....", "###...", "#####."}},
        {LinePixels({0, 0}, {2, 5}, pen), {"##....", "..##..", "....##"}},
        {LinePixels({3, 0}, {0, 1}, pen), {".#", ".#", "#.", "#."}},
        {LinePixels({0, 0}, {2, 2}, {2, 2}), {"##..", "###.", ".###", "..##"}},
        {LinePixels({0, 1}, {0, 1}, pen), {".#."}},
        {LinePixels({0, 0}, {0, 2}, {0, 0}), {"..."}},
    };
    for (const auto& [pixels, expected] : cases) {
        EXPECT_EQ(SketchOf(pixels, expected[0].size(), expected.size()), expected);
    }
}

TEST(Shapes, SlicesOfAPieNeitherOverlapNorGape) {
    for (const Rect& bounds : {Rect(0, 0, 41, 41), Rect(-10, 3, 20, 84)}) {
        Region covered;
        int16_t start = 17;
        // The sweeps add up to 360, so the slices starting at 17, 45, 90, 91 and 291 go round
        // exactly once, the last one passing 360 to end at 377.
        for (const int16_t sweep : {28, 45, 1, 200, 86}) {
            const Region slice = FigureInterior(ArcFigure{bounds, start, sweep});
            EXPECT_TRUE((covered & slice).IsEmpty()) << start;
            covered |= slice;
            start += sweep;
        }
        EXPECT_EQ(covered, FigureInterior(OvalFigure{bounds}));
    }
}

TEST(Shapes, OutlinesOfThinOvalsAreClosed) {
    for (const Rect& bounds : {Rect(0, 0, 7, 90), Rect(0, 0, 90, 7), Rect(0, 0, 33, 34)}) {
        const Region inside = FigureInterior(OvalFigure{bounds});
        const Region hole = inside - FigureOutline(OvalFigure{bounds}, {1, 1});
        EXPECT_FALSE(hole.IsEmpty());
        // Growing the hole one pixel sideways or up and down must stay inside the oval; a gap in
        // the outline would let it out.
        EXPECT_TRUE(((hole.Inset(-1, 0) | hole.Inset(0, -1)) - inside).IsEmpty());
    }
}

TEST(Shapes, AnglesStretchWithTheirRectangle) {
    const Rect rect{0, 0, 20, 100};
    EXPECT_EQ(TbPtToAngle(rect, {0, 50}), 0);
    // The corner counts as 45 degrees whatever the proportions; the true angle from the centre
    // {10, 50} would be about 79.
    EXPECT_EQ(TbPtToAngle(rect, {0, 100}), 45);
    EXPECT_EQ(TbPtToAngle(rect, {10, 0}), 270);
}

}  // namespace
}  // namespace kz
