/*
 * Checks thermometers, rulers, dials and cell grids by drawing them into small off-screen worlds
 * and looking at the pixels. DrawPart takes the number of a look and a message whose title holds
 * the scale as text, such as "0;100", which ParseScaleFormat splits into its parts. Some tests
 * probe single points chosen from the geometry, others compare two whole drawings that must be
 * alike. The ScaleGeometry test skips the drawing and asks for fractions and positions directly.
 */
#include <gtest/gtest.h>

#include "forms/scale_format.h"
#include "look_test_support.h"
#include "platform/graphics/canvas.h"
#include "support/drawing_samples.h"
#include "support/program_resources.h"
#include "ui/toolkit/looks/look_colours.h"
#include "ui/toolkit/looks/scale_geometry.h"

namespace kz {
namespace {

using test::DrawPart;
using test::SelectNewWorld;

TEST(ScaleFormats, PartsInOrderAndMissingOnesEmpty) {
    const ScaleFormat full = ParseScaleFormat("0;100;10;2;5;###.0");
    EXPECT_EQ(full.minimum, 0);
    EXPECT_EQ(full.maximum, 100);
    EXPECT_EQ(full.step, 10);
    EXPECT_EQ(full.marks, 2);
    EXPECT_EQ(full.options, 5);
    EXPECT_EQ(full.numberFormat, "###.0");

    // Parts left off at the end come back as 0 or as an empty text, so a format may give just its
    // bounds. The bounds need not be whole numbers.
    const ScaleFormat two = ParseScaleFormat("-5;7.5");
    EXPECT_EQ(two.minimum, -5);
    EXPECT_EQ(two.maximum, 7.5);
    EXPECT_EQ(two.step, 0);
    EXPECT_EQ(two.options, 0);
    EXPECT_TRUE(two.numberFormat.empty());
}

// Runs of the colour along one row.
int CountRuns(const Surface& surface, int v, int left, int right, Color colour) {
    int runs = 0;
    bool inside = false;
    for (int h = left; h < right; ++h) {
        const bool now = surface.ColorAt({v, h}) == colour;
        // A run is counted at its first pixel, so one that touches the left or right limit still
        // counts once.
        if (now && !inside) ++runs;
        inside = now;
    }
    return runs;
}

TEST(Scales, AReliefThermometerFillsInBlocksOfNinePixels) {
    const auto world = SelectNewWorld({0, 0, 20, 120});
    DrawPart(3, {.part = LookPart::Thermometer,
                 .rect = {0, 10, 14, 110},
                 .flags = look_flag::kEnabled | look_flag::kRangeGiven,
                 .title = "0;10",
                 .foreColour = kAutomaticForeground,
                 .backColour = 0x0000FF,
                 .scaleValue = 10});
    // The bar is 100 pixels wide and its value is the maximum, so it is filled to the end: eleven
    // blocks of nine pixels take 99. The gaps between blocks make each a run of its own along the
    // middle row.
    EXPECT_EQ(CountRuns(world->surface, 7, 10, 110, 0x0000FF), 11);
    EXPECT_NE(world->surface.ColorAt({7, 108}), 0x0000FFu) << "the last block stops short";
}

TEST(Scales, WithoutAValueTheRoundedThermometerShowsHalfTheRange) {
    const auto draw = [](uint8_t flags, double value) {
        auto world = SelectNewWorld({0, 0, 20, 120});
        DrawPart(2, {.part = LookPart::Thermometer,
                     .rect = {0, 10, 14, 110},
                     .flags = flags,
                     .title = "10;30",
                     .scaleValue = value});
        return world;
    };
    const auto unset = draw(look_flag::kEnabled, 25);
    const auto ten = draw(look_flag::kEnabled | look_flag::kRangeGiven, 20);
    EXPECT_EQ(test::CountDifferences(unset->surface, ten->surface), 0)
        << "half of the difference is 10, which is the minimum and fills nothing";
}

TEST(Scales, EqualBoundsDrawAnEmptyScaleInEveryLook) {
    test::UseProgramResources();
    const auto draw = [](int look, LookPart part, std::string_view format) {
        auto world = SelectNewWorld({0, 0, 50, 120});
        DrawPart(look, {.part = part,
                        .rect = {5, 5, 45, 115},
                        .flags = look_flag::kEnabled | look_flag::kRangeGiven,
                        .title = format,
                        .scaleValue = 5});
        return world;
    };
    for (int look = 1; look <= 4; ++look) {
        for (const LookPart part : {LookPart::Thermometer, LookPart::Ruler, LookPart::Dial}) {
            // "5;5" has a span of 0, which no value can be divided by. It must look like "5;6" at
            // value 5, a scale standing at its minimum, for each of the three parts in all four
            // looks.
            const auto equal = draw(look, part, "5;5");
            const auto atMinimum = draw(look, part, "5;6");
            EXPECT_EQ(test::CountDifferences(equal->surface, atMinimum->surface), 0)
                << int(part) << " in look " << look;
        }
    }
}

TEST(Scales, EqualBoundsLeaveNoPlaceForAValue) {
    LookMessage message;
    message.rect = {5, 5, 45, 115};
    looks::ScaleGeometry scale(message);
    scale.minimum = 5;
    scale.maximum = 5;
    const Rect area{0, 10, 20, 110};
    // Values below, at and above the single bound are tried, since plain division would give minus
    // infinity, no number and infinity. A fraction of 0 puts each at the area's left edge, 10.
    for (const double at : {4.0, 5.0, 6.0}) {
        EXPECT_EQ(scale.Fraction(at), 0.0) << at;
        EXPECT_EQ(scale.PositionOf(area, at), area.left) << at;
    }
}

TEST(Scales, ADialWithoutARangeShowsAQuarterAndAFullOneIsFilled) {
    // The two probes at row 35 lie 5 above the base and 30 to either side of the middle, column
    // 40. Seen from the middle of the base that is about 10 degrees from each end of the half
    // circle, well inside its first and last quarters.
    const Rect rect{0, 0, 40, 80};
    const auto fill = [&](uint8_t flags, double value) {
        const auto world = SelectNewWorld(rect);
        DrawPart(2, {.part = LookPart::Dial,
                     .rect = rect,
                     .flags = flags,
                     .title = "0;100",
                     .foreColour = 0x000000,
                     .backColour = 0xFFFFFF,
                     .scaleValue = value});
        // Left of the middle near the base is in the first quarter; right of it the last.
        return std::pair{world->surface.ColorAt({35, 10}), world->surface.ColorAt({35, 70})};
    };
    const auto [quarterLeft, quarterRight] = fill(look_flag::kEnabled, 90);
    EXPECT_EQ(quarterLeft, kBlackPixel);
    EXPECT_EQ(quarterRight, kWhitePixel);
    const auto [fullLeft, fullRight] = fill(look_flag::kEnabled | look_flag::kRangeGiven, 100);
    EXPECT_EQ(fullLeft, kBlackPixel);
    EXPECT_EQ(fullRight, kBlackPixel);
}

TEST(Scales, TheSelectedCellOfAGridIsCountedRowAfterRow) {
    const Rect rect{0, 0, 40, 90};
    const auto world = SelectNewWorld(rect);
    DrawPart(1, {.part = LookPart::CellGrid, .rect = rect, .value = 5, .title = "3;2"});
    // Three columns of 30 and two rows of 20: cell 5 is the middle of the second row, whose
    // pressed edge is dark along its top.
    EXPECT_EQ(world->surface.ColorAt({20, 45}), InterfaceColours.ButtonText.Packed());
    // The point at row 0 is in cell 2, above the pressed one, and the point at column 15 is in
    // cell 4, to its left. Mistaking columns for rows or miscounting by one would darken another
    // cell.
    EXPECT_NE(world->surface.ColorAt({0, 45}), InterfaceColours.ButtonText.Packed());
    EXPECT_NE(world->surface.ColorAt({20, 15}), InterfaceColours.ButtonText.Packed());
}

TEST(Scales, AFlatRulerAtItsMinimumHasNoPointer) {
    const Rect rect{0, 0, 20, 100};
    const auto draw = [&](double value) {
        auto world = SelectNewWorld(rect);
        DrawPart(1, {.part = LookPart::Ruler,
                     .rect = rect,
                     .flags = look_flag::kEnabled | look_flag::kRangeGiven,
                     .title = "0;10",
                     .scaleValue = value});
        return world;
    };
    const auto atMinimum = draw(0);
    const auto blank = SelectNewWorld(rect);
    // The blank ruler is drawn without flags or a value, so it serves as the picture of a scale
    // with no pointer.
    DrawPart(1, {.part = LookPart::Ruler, .rect = rect, .title = "0;10"});
    EXPECT_EQ(test::CountDifferences(atMinimum->surface, blank->surface), 0);
    // The value 5 must change the picture; without this check the comparison above would also pass
    // if no pointer were ever drawn.
    EXPECT_NE(test::CountDifferences(draw(5)->surface, blank->surface), 0);
}

TEST(Scales, ADisabledReliefDialKeepsItsWholeRim) {
    const auto world = SelectNewWorld({0, 0, 40, 100});
    // The world is filled with the button face colour first, so pixels that differ from it were
    // drawn by the dial.
    const Color ground = InterfaceColours.ButtonFace.Packed();
    Canvas(world->surface).Fill(world->portRect, ground);
    DrawPart(3, {.part = LookPart::Dial,
                 .rect = {5, 10, 35, 90},
                 .flags = look_flag::kRangeGiven,
                 .title = "0;100",
                 .scaleValue = 50});
    // Half filled: the right quarter of the half disc is empty, so only its rim shows it.
    int rim = 0;
    // The middle of the dial is column (10 + 90) / 2 = 50. Counting from 51 leaves out the left
    // quarter, which the value 50 of 100 fills.
    for (int16_t v = 5; v < 35; ++v) {
        for (int16_t h = 51; h < 90; ++h) rim += world->surface.ColorAt({v, h}) != ground;
    }
    // The rim of that quarter alone is about 55 pixels long, with its light edge twice that.
    EXPECT_GT(rim, 80) << "the right quarter of the rim is drawn";
}

TEST(Scales, ADisabledDialInLookFourStaysOnItsGround) {
    const auto world = SelectNewWorld({0, 0, 40, 100});
    Canvas(world->surface).Fill(world->portRect, 0xDDDDDD);
    DrawPart(4, {.part = LookPart::Dial,
                 .rect = {5, 10, 35, 90},
                 .flags = look_flag::kRangeGiven,
                 .title = "0;100",
                 .scaleValue = 50});
    // This point is one pixel inside the top left corner of the rectangle, where the curve of the
    // half disc does not reach; a filled background box would cover it.
    EXPECT_EQ(world->surface.ColorAt({6, 11}), Color{0xDDDDDD}) << "no box around the half disc";
    // This point is 5 above the base and 20 left of the middle, well inside the half disc.
    EXPECT_NE(world->surface.ColorAt({30, 30}), Color{0xDDDDDD}) << "the half disc is drawn";
}

}  // namespace
}  // namespace kz
