// The geometry of the 2D chart types as plain numbers: slice angles, polar positions, line and
// area points, XY mapping and regression, picture tiles. Expected values are worked out by hand.
#include <gtest/gtest.h>

#include "chart/types/area_geometry.h"
#include "chart/types/line_geometry.h"
#include "chart/types/picture_tiling.h"
#include "chart/types/pie_geometry.h"
#include "chart/types/polar_geometry.h"
#include "chart/types/xy_geometry.h"

namespace kz::chart {
namespace {

std::vector<int> Arcs(const std::vector<PieSlice>& slices) {
    std::vector<int> arcs;
    for (const PieSlice& slice : slices) arcs.push_back(slice.arc);
    return arcs;
}

// The weights differ in scale on purpose. 2 out of a total of 8 gives 90 degrees and each 1 gives
// 45, while 1e-300 beside two values of 1e300 rounds to an arc of 0 but still keeps its place in
// the list.
TEST(PieGeometry, SlicesAreInProportionToTheAbsoluteTotals) {
    const struct {
        PlotValues values;
        size_t categories;
        std::vector<int> arcs;
    } cases[] = {
        {{{1, 1, 1}}, 3, {120, 120, 120}},
        {{{1, 2}}, 2, {120, 240}},
        {{{-1, 2}}, 2, {120, 240}},         // negative values count by their size
        {{{1, 0}, {0, 2}}, 2, {120, 240}},  // summed over the series
        {{{0, 0, 0}}, 3, {0, 0, 360}},      // a zero total: the last slice is the circle
        {{{1, 1, 1}}, 0, {}},               // no categories: no slices
        {{{2, 1, 1, 1, 1, 1, 1}}, 7, {90, 45, 45, 45, 45, 45, 45}},
        {{{1e300, 1e300, 1e-300}}, 3, {180, 180, 0}},
    };
    for (const auto& [values, categories, arcs] : cases) {
        const std::vector<PieSlice> slices =
            PieSlicesFromTotals(PieCategoryTotals(values, categories));
        EXPECT_EQ(Arcs(slices), arcs);
        // Each slice has to start where the one before it ended, the first at 0. For {1, 2} the
        // starts are 0 and 120 and the sum ends at 360, so rounding may leave neither a gap nor an
        // overlap.
        int start = 0;
        for (const PieSlice& slice : slices) {
            EXPECT_EQ(slice.start, start);
            start += slice.arc;
        }
        // Without categories the loop never runs and the sum stays 0, so the full circle is
        // required only when there are slices.
        if (!slices.empty()) {
            EXPECT_EQ(start, 360);
        }
    }
}

// Points hold v before h, and v grows downward, so twelve o'clock is a negative v. Angles outside
// 0 to 359 wrap: 450 lands on 90 and -90 on 270. At 45 degrees 10 * 0.707 = 7.07 gives 7 on both
// axes.
TEST(PieGeometry, AnglesRunClockwiseFromTwelve) {
    const struct {
        int degrees;
        Point offset;  // v, h
    } cases[] = {
        {0, {-10, 0}},  {90, {0, 10}},   {180, {10, 0}}, {270, {0, -10}},
        {450, {0, 10}}, {-90, {0, -10}}, {45, {-7, 7}},
    };
    for (const auto& [degrees, offset] : cases) {
        EXPECT_EQ(PolarOffset(degrees, toolbox::IntegerToFixed(10)), offset) << degrees;
    }
}

TEST(PieGeometry, AnExplodedSliceMovesAlongItsMiddle) {
    // The radius and both centre coordinates are half of 100. The 120 plays no part, so the disc
    // is not centred along the longer side.
    const PieDisc disc = PieDiscFor(100, 120);
    EXPECT_EQ(disc.centre, (Point{50, 50}));
    EXPECT_EQ(disc.radius, toolbox::IntegerToFixed(50));
    // The fields are the explode distance as a fixed-point fraction of the radius, the start and
    // the arc. Half of a radius of 50 is 25 pixels, and the middle of 0 to 90 is 45 degrees.
    const PieSlice slice{kFixedOne / 2, 0, 90};
    // 25 pixels toward 45 degrees: 17.68 right and up.
    EXPECT_EQ(PieSliceOffset(disc, 0, slice), (Point{32, 68}));
    // A start angle of 90 turns it a quarter clockwise: toward 135 degrees, right and down.
    EXPECT_EQ(PieSliceOffset(disc, 90, slice), (Point{68, 68}));
    // The result is the slice's own centre, not a distance to add to the disc's, so an unexploded
    // slice gives back the centre of the disc.
    EXPECT_EQ(PieSliceOffset(disc, 0, PieSlice{0, 0, 90}), disc.centre);
    // The first quarter's box runs from the centre up to the top and right to the rim, grown
    // by half the pen and one pixel.
    EXPECT_EQ(PieSliceBox(disc, 0, PieSlice{0, 0, 90}, 0), (Rect{0, 50, 50, 100}));
    // A pen of 3 counts as 3 / 2 = 1 in whole pixels, plus 1, so every side moves out by 2. With a
    // pen of 0 the box does not grow at all, not even by the one pixel.
    EXPECT_EQ(PieSliceBox(disc, 0, PieSlice{0, 0, 90}, 3), (Rect{-2, 48, 52, 102}));
}

TEST(PieGeometry, AWedgeOutlineStartsAndEndsAtTheCentre) {
    const Point centre{50, 50};
    const std::vector<Point> quarter = TracePieWedge(centre, toolbox::IntegerToFixed(40), 0, 90);
    // This has to be an ASSERT, because the checks below index up to 21 and would read past the
    // end of a shorter outline.
    ASSERT_EQ(quarter.size(), 23u);  // the centre, 21 points of 20 steps, the centre
    EXPECT_EQ(quarter.front(), centre);
    EXPECT_EQ(quarter[1], (Point{10, 50}));
    EXPECT_EQ(quarter[21], (Point{50, 90}));
    EXPECT_EQ(quarter.back(), centre);
    // A full circle leaves out the centre, unlike the quarter: its outline begins on the rim at
    // twelve o'clock and returns there, so no line runs in to the middle.
    const std::vector<Point> circle = TracePieWedge(centre, toolbox::IntegerToFixed(40), 0, 360);
    ASSERT_EQ(circle.size(), 50u);  // 49 points of 48 steps, closed on the first
    EXPECT_EQ(circle.front(), (Point{10, 50}));
    EXPECT_EQ(circle.back(), circle.front());
}

TEST(PieGeometry, LabelsAndDraggingFollowTheRadius) {
    const PieDisc disc = PieDiscFor(200, 200);
    const PieSlice top{0, 330, 60};                                // its middle is 12 o'clock
    // The radius is 100, so the label lies 120 above the centre, at 100 - 120 = -20. Label points
    // may therefore fall outside the square the disc was made for.
    EXPECT_EQ(PieLabelPoint(disc, 0, top, 1), (Point{-20, 100}));  // outside: 1.2 radius
    EXPECT_EQ(PieLabelPoint(disc, 0, top, 4), (Point{25, 100}));   // inside: 3/4
    EXPECT_EQ(PieLabelPoint(disc, 0, top, 7), (Point{0, 100}));    // on the edge
    // This turns a distance in pixels back into the fraction that PieSlice stores: 50 of a radius
    // of 100 is one half. Negative distances become 0, and so does a radius of 0, which could not
    // be divided by.
    EXPECT_EQ(PieExplodeFor(toolbox::IntegerToFixed(50), disc.radius), kFixedOne / 2);
    EXPECT_EQ(PieExplodeFor(toolbox::IntegerToFixed(-5), disc.radius),
              0);  // dragged in past the centre
    EXPECT_EQ(PieExplodeFor(toolbox::IntegerToFixed(5), 0), 0);
}

TEST(PolarGeometry, PointsLieByDistanceAndClockwiseAngle) {
    const PolarCircle circle = PolarCircleIn({0, 0, 101, 101});
    EXPECT_EQ(circle.centre, (Point{50, 50}));
    EXPECT_EQ(circle.radius, 50);
    // The axis starts at 0 with 2 pixels to a unit, so a distance of 10 lies 20 pixels from the
    // centre, at v = 50 - 20 = 30 for angle 0. A distance below the minimum stays on the centre
    // whatever its angle.
    const ValueMapping axis{0, 2, false};
    const struct {
        double radius;
        double angle;
        Point centre;
    } cases[] = {
        {10, 0, {30, 50}},   {10, 450, {50, 70}}, {10, -90, {50, 30}},
        {10, 180, {70, 50}}, {-5, 30, {50, 50}},  {0, 90, {50, 50}},
    };
    for (const auto& [radius, angle, centre] : cases) {
        const Rect marker = PolarMarker(circle, axis, radius, angle);
        EXPECT_EQ(marker, (Rect{centre.v - 5, centre.h - 5, centre.v + 5, centre.h + 5}))
            << radius << " at " << angle;
    }
    // 10.9 * 2 = 21.8 is cut to 21, not rounded to 22.
    EXPECT_EQ(PolarRingRadius(axis, 10.9), 21);
    EXPECT_TRUE(PolarRingInside({0, 0, 101, 101}, circle, 49));
    // A ring as large as the circle itself does not count as inside, and neither does one of
    // radius 0.
    EXPECT_FALSE(PolarRingInside({0, 0, 101, 101}, circle, 50));
    EXPECT_FALSE(PolarRingInside({0, 0, 101, 101}, circle, 0));
}

TEST(PolarGeometry, SpokesRunFromTheMajorRingsToTheRim) {
    const PolarCircle circle = PolarCircleIn({0, 0, 101, 101});
    const std::vector<PolarSpoke> spokes = PolarSpokes(circle, 20, 30);
    // 36 spokes are 10 degrees apart, which is why index 9 below is the one at 90 degrees.
    ASSERT_EQ(spokes.size(), 36u);
    EXPECT_EQ(spokes[0].from, (Point{30, 50}));  // 0 degrees from the inner ring
    EXPECT_EQ(spokes[0].to, (Point{0, 50}));
    EXPECT_EQ(spokes[9].from, (Point{50, 70}));  // 90 degrees
    EXPECT_EQ(spokes[9].to, (Point{50, 100}));
    // Without major rings every spoke starts at the centre.
    for (const PolarSpoke& spoke : PolarSpokes(circle, 0, 0)) EXPECT_EQ(spoke.from, circle.centre);
    // The label point lies 12 pixels beyond the rim: 50 - (50 + 12) = -12.
    EXPECT_EQ(PolarAngleLabelPoint(circle, 12, 0), (Point{-12, 50}));
}

// Besides collecting the centres, this checks that every marker is 8 by 8. It uses EXPECT because
// the fatal ASSERT macros need a function that returns void.
std::vector<Point> Centres(const std::vector<Rect>& squares) {
    std::vector<Point> centres;
    for (const Rect& square : squares) {
        EXPECT_EQ(square.Width(), 8);
        EXPECT_EQ(square.Height(), 8);
        centres.push_back(LinePointCentre(square));
    }
    return centres;
}

TEST(LineGeometry, PointsSitInTheMiddleOfTheirCategorySlots) {
    LinePointRequest request;
    request.plot = {0, 0, 100, 300};
    request.categoryCount = 3;
    request.valueAxis = {0, 10, false};
    // Each category slot is 300 / 3 = 100 wide, so the centres are at 50, 150 and 250. At 10
    // pixels to a unit, value 1 lies at 100 - 10 = 90.
    const PlotValues values{{1, 2, 3}, {4, 5, 6}};
    // Categories outermost: the two series of category 1, then of category 2...
    EXPECT_EQ(Centres(BuildLinePoints(request, values)),
              (std::vector<Point>{{90, 50}, {60, 50}, {80, 150}, {50, 150}, {70, 250}, {40, 250}}));
    // The two reversals act on different axes: the first category moves to the last slot, h = 250,
    // and value 1 is measured from the top, v = 10.
    request.categoriesReversed = true;
    request.valueAxis.reversed = true;
    EXPECT_EQ(Centres(BuildLinePoints(request, {{1, 2, 3}})),
              (std::vector<Point>{{10, 250}, {20, 150}, {30, 50}}));
    request.categoryCount = 0;
    EXPECT_TRUE(BuildLinePoints(request, values).empty());
}

TEST(LineGeometry, StackedPointsAddUpEachSignApart) {
    LinePointRequest request;
    request.plot = {0, 0, 100, 100};
    request.categoryCount = 1;
    // At 5 pixels to a unit the heights are 65, 40 and 85, which subtracted from the bottom at 100
    // give 35, 60 and 15.
    request.valueAxis = {-10, 5, false};
    request.stacked = true;
    // 3, -2, 4 lie at 3, -2 and 7: 13, 8 and 17 units above -10.
    EXPECT_EQ(Centres(BuildLinePoints(request, {{3}, {-2}, {4}})),
              (std::vector<Point>{{35, 50}, {60, 50}, {15, 50}}));
}

TEST(LineGeometry, TransposedCategoriesRunUpTheSide) {
    LinePointRequest request;
    request.plot = {0, 0, 300, 100};
    request.categoryCount = 3;
    request.valueAxis = {0, 10, false};
    // Here h carries the value and v the category. The first category has the lowest slot, centred
    // at 250; reversing the categories moves it to the top one, at 50.
    request.orientation = LineOrientation::CategoriesUp;
    EXPECT_EQ(Centres(BuildLinePoints(request, {{1, -2, 3}})),
              (std::vector<Point>{{250, 10}, {150, 0}, {50, 30}}));  // below the minimum: on it
    request.categoriesReversed = true;
    EXPECT_EQ(LinePointCentre(BuildLinePoints(request, {{1, 2, 3}}).front()), (Point{50, 10}));
}

TEST(AreaGeometry, CategoriesLieOnTheTicksFromEndToEnd) {
    AreaRequest request;
    request.plot = {0, 0, 100, 200};
    request.axisPosition = 100;
    request.categoryCount = 3;
    request.valueAxis = {0, 10, false};
    // Three categories make two steps of 200 / 2 = 100, with the first and last points on the
    // plot's edges. Line points instead sit in the middle of slots.
    const AreaOutline outline = AreaSeriesOutline(request, {{1, 2, 3}}, 0);
    EXPECT_EQ(outline.points, (std::vector<Point>{{90, 0}, {80, 100}, {70, 200}}));
    EXPECT_EQ(outline.baselineStart, (Point{100, 0}));
    EXPECT_EQ(outline.baselineEnd, (Point{100, 200}));
    // Seven categories make steps of 33.3 pixels; the last point is still on the end.
    request.categoryCount = 7;
    const AreaOutline seven = AreaSeriesOutline(request, {{0, 0, 0, 0, 0, 0, 0}}, 0);
    EXPECT_EQ(seven.points[1].h, 33);
    // 2 * 33.33 = 66.67 rounds to 67. Adding up a step already rounded to 33 would give 66 here
    // and miss the end at 200.
    EXPECT_EQ(seven.points[2].h, 67);
    EXPECT_EQ(seven.points.back(), (Point{100, 200}));
    request.categoriesReversed = true;
    EXPECT_EQ(AreaSeriesOutline(request, {{0, 0, 0, 0, 0, 0, 0}}, 0).points.front().h, 200);
    // A single category leaves no steps to divide the width into, so the outline is empty.
    request.categoryCount = 1;
    EXPECT_TRUE(AreaSeriesOutline(request, {{1}}, 0).points.empty());
}

TEST(AreaGeometry, StackedSeriesAddTheirOwnSign) {
    AreaRequest request;
    request.categoryCount = 2;
    request.stacking = AreaStacking::Stacked;
    const PlotValues values{{2, 0}, {3, 0}, {-1, 0}};
    const double expected[] = {2, 5, -1};
    for (size_t series = 0; series < 3; ++series) {
        EXPECT_EQ(AreaPlottedValue(request, values, series, 0), expected[series]);
    }
    request.stacking = AreaStacking::Percent;
    // The percentage is the running sum of the value's own sign, 2 + 3 = 5, over the sum of
    // absolute values, 2 + 3 + 1 = 6.
    EXPECT_DOUBLE_EQ(AreaPlottedValue(request, values, 1, 0), 5 / 6.0 * 100);
    EXPECT_EQ(AreaPlottedValue(request, values, 1, 1), 0);  // a zero total divides nothing
}

TEST(AreaGeometry, LayersLieBackByTheDepthOffsets) {
    AreaRequest request;
    request.plot = {20, 0, 120, 200};
    request.axisPosition = 120;
    request.categoryCount = 2;
    request.valueAxis = {0, 1, false};
    request.depthH = 10;
    request.depthV = -10;
    const PlotValues values{{50, 50}, {50, 50}};
    const AreaOutline first = AreaSeriesOutline(request, values, 0);
    const AreaOutline second = AreaSeriesOutline(request, values, 1);
    // Value 50 would lie at v = 120 - 50 = 70 without depth. Series 0 is already one layer back,
    // at (60, 10), and series 1 is two back, at (50, 20); the baselines shift with them.
    EXPECT_EQ(first.points.front(), (Point{60, 10}));
    EXPECT_EQ(second.points.front(), (Point{50, 20}));
    EXPECT_EQ(second.baselineStart, (Point{100, 20}));
    // Stacked, the whole graph is one layer back.
    request.stacking = AreaStacking::Stacked;
    EXPECT_EQ(AreaSeriesOutline(request, values, 1).baselineStart, (Point{110, 10}));
}

TEST(XYGeometry, PointsBelowAnAxisMinimumSitOnTheAxis) {
    // The x axis starts at 0 with 2 pixels to a unit, the y axis at 10 with 1. So x = 50 gives h =
    // 100, and y = 60 is 50 units above the minimum, at v = 100 - 50.
    const XYMapping mapping{{0, 0, 100, 200}, {0, 2, false}, {10, 1, false}};
    EXPECT_EQ(XYPixel(mapping, 50, 60, OffsetLimit::KeepOnAxis), (Point{50, 100}));
    EXPECT_EQ(XYPixel(mapping, -5, 0, OffsetLimit::KeepOnAxis), (Point{100, 0}));
    EXPECT_EQ(XYPixel(mapping, -5, 0, OffsetLimit::Unlimited), (Point{110, -10}));
    XYMapping reversed = mapping;
    reversed.x.reversed = reversed.y.reversed = true;
    EXPECT_EQ(XYPixel(reversed, 50, 60, OffsetLimit::KeepOnAxis), (Point{50, 100}));
    // The point (50, 60) is in the middle of the plot, where reversing changes nothing. This one
    // is off centre and shows the flip: h = 200 - 20 and v = 20 - 10.
    EXPECT_EQ(XYPixel(reversed, 10, 20, OffsetLimit::KeepOnAxis), (Point{10, 180}));
}

TEST(XYGeometry, ThePixelUnderThePointerGivesBackItsValues) {
    const XYMapping mapping{{0, 0, 100, 200}, {0, 2, false}, {10, 1, false}};
    const XYValues values = XYValueAtPixel(mapping, {50, 100});
    EXPECT_DOUBLE_EQ(values.x, 50);
    EXPECT_DOUBLE_EQ(values.y, 60);
    XYMapping reversed = mapping;
    reversed.x.reversed = reversed.y.reversed = true;
    EXPECT_DOUBLE_EQ(XYValueAtPixel(reversed, {10, 180}).x, 10);
    EXPECT_DOUBLE_EQ(XYValueAtPixel(reversed, {10, 180}).y, 20);
    // A scale of 0 cannot be divided by, so the pixel's position is ignored and x comes back as 0.
    reversed.x.scale = 0;
    EXPECT_DOUBLE_EQ(XYValueAtPixel(reversed, {10, 180}).x, 0);
}

TEST(XYGeometry, RangesAndRegressionLines) {
    const std::vector<double> x{1, 2, 3}, y{2, 4, 6}, dates{730501, 730510};
    // The range spans both lists: the maximum 6 comes from y, and the minimum is 0 although the
    // smallest value is 1. Day numbers start from the first value instead, or their nine days
    // would vanish in a range of 730510.
    const ValueRange numbers = XYRange({&x, &y}, RangeStart::FromZero);
    EXPECT_EQ(numbers.minimum, 0);
    EXPECT_EQ(numbers.maximum, 6);
    const ValueRange days = XYRange({&dates}, RangeStart::FromFirstValue);
    EXPECT_EQ(days.minimum, 730501);
    EXPECT_EQ(days.maximum, 730510);
    const std::optional<RegressionLine> line = FitRegression(x, y);
    ASSERT_TRUE(line.has_value());
    EXPECT_FALSE(line->vertical);
    EXPECT_DOUBLE_EQ(line->slope, 2);
    // The fit goes through the means, 4 - 2 * 2 = 0. A relative comparison such as
    // EXPECT_DOUBLE_EQ leaves almost no tolerance around 0, so an absolute one is used.
    EXPECT_NEAR(line->intercept, 0, 1e-12);
    // With every x equal there is no spread to divide by, so the line is marked vertical and
    // placed by meanX. Only empty input gives no line.
    const std::optional<RegressionLine> upright = FitRegression({4, 4, 4}, y);
    ASSERT_TRUE(upright.has_value());
    EXPECT_TRUE(upright->vertical);
    EXPECT_EQ(upright->meanX, 4);
    EXPECT_FALSE(FitRegression({}, {}).has_value());
}

TEST(XYGeometry, ArrowheadsAndPixelSteps) {
    const Arrowhead right = ArrowheadAt({0, 0}, {0, 20});
    EXPECT_EQ(right.tip, (Point{0, 20}));
    // Each barb is 10 pixels long at 22.5 degrees to the shaft. 10.76 and 3.83 are cut toward
    // zero, to 10 and 3, and likewise -3.83 to -3.
    EXPECT_EQ(right.left, (Point{3, 10}));  // 20 - 9.24 across, 3.83 to the side
    EXPECT_EQ(right.right, (Point{-3, 10}));
    // An arrow without length has no direction, so its barb falls on the tip.
    const Arrowhead none = ArrowheadAt({5, 5}, {5, 5});
    EXPECT_EQ(none.left, none.tip);
    EXPECT_DOUBLE_EQ(TruncateToPixelStep(123.456, 0.05), 123.45);
    EXPECT_DOUBLE_EQ(TruncateToPixelStep(123.456, 20), 120);
    // A step of 0 leaves the value as it is.
    EXPECT_DOUBLE_EQ(TruncateToPixelStep(123.456, 0), 123.456);
}

std::vector<int> Lefts(const std::vector<Rect>& tiles) {
    std::vector<int> lefts;
    for (const Rect& tile : tiles) lefts.push_back(tile.left);
    return lefts;
}

TEST(PictureTiling, TilesFollowAlignmentAndFit) {
    const Rect bar{0, 0, 50, 100};
    const Rect picture{0, 0, 20, 30};
    PictureInBar placement;
    placement.fitH = PictureFit::Repeated;
    // The centred tile starts at (100 - 30) / 2 = 35, and the row extends from it both ways in
    // steps of 30 until the bar is covered. The outer tiles may hang over the edges, here from -25
    // and up to 125.
    EXPECT_EQ(Lefts(PictureTiles(bar, picture, placement)), (std::vector<int>{-25, 5, 35, 65, 95}));
    placement.alignH = PictureAlign::End;
    // The order follows the alignment: from the end the tiles run right to left, starting flush at
    // 100 - 30 = 70.
    EXPECT_EQ(Lefts(PictureTiles(bar, picture, placement)), (std::vector<int>{70, 40, 10, -20}));
    placement.alignH = PictureAlign::Start;
    EXPECT_EQ(Lefts(PictureTiles(bar, picture, placement)), (std::vector<int>{0, 30, 60, 90}));
    // Stretched to the bar's height whatever the vertical alignment.
    for (const Rect& tile : PictureTiles(bar, picture, placement)) {
        EXPECT_EQ(tile.top, 0);
        EXPECT_EQ(tile.bottom, 50);
    }
    // The defaults: own width centred, the bar's height.
    EXPECT_EQ(PictureTiles(bar, picture, PictureInBar{}), (std::vector<Rect>{{0, 35, 50, 65}}));
    // The order is horizontal alignment, vertical alignment, then the two fits. At its own size
    // the picture is centred across and rests on the bottom, from 50 - 20 = 30 to 50.
    placement = {PictureAlign::Centre, PictureAlign::End, PictureFit::OwnSize, PictureFit::OwnSize};
    EXPECT_EQ(PictureTiles(bar, picture, placement), (std::vector<Rect>{{30, 35, 50, 65}}));
}

TEST(PictureTiling, EmptyPicturesAndTinyTilesEnd) {
    const PictureInBar repeated{PictureAlign::Centre, PictureAlign::Centre, PictureFit::Repeated,
                                PictureFit::Repeated};
    // A tile without height or width would never advance along the bar, so an empty picture gives
    // no tiles; an empty bar gives none either.
    EXPECT_TRUE(PictureTiles({0, 0, 50, 100}, {0, 0, 0, 30}, repeated).empty());
    EXPECT_TRUE(PictureTiles({0, 0, 50, 100}, {0, 0, 20, 0}, repeated).empty());
    EXPECT_TRUE(PictureTiles({0, 0, 0, 100}, {0, 0, 20, 30}, repeated).empty());
    // Covering this bar with tiles of one pixel would take 900 million rectangles, so the list is
    // capped at kMostTiles.
    EXPECT_LE(PictureTiles({0, 0, 30000, 30000}, {0, 0, 1, 1}, repeated).size(),
              static_cast<size_t>(kMostTiles));
}

}  // namespace
}  // namespace kz::chart
