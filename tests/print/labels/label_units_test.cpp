/*
 * Checks the arithmetic behind a label sheet's measurements: typed sizes turned into points and
 * back, labels sized to fill the paper, and label counts stepped up or down. Each test works on
 * plain values or a LabelDocument in memory, with no application open.
 */
#include <gtest/gtest.h>

#include "print/labels/label_units.h"

namespace kz {
namespace {

// Points are whole and rounded to the nearest: 10 mm is 10 / 25.4 * 72 = 28.35, giving 28, while
// 10.6 points become 11.
TEST(LabelUnits, TypedValuesBecomePoints) {
    const struct {
        double typed;
        LabelUnit unit;
        int32_t points;
    } cases[] = {
        {10, LabelUnit::Millimetres, 28}, {10.6, LabelUnit::Points, 11},
        {1, LabelUnit::Centimetres, 28},  {1.5, LabelUnit::Inches, 108},
        {0.99, LabelUnit::Inches, 71},
    };
    for (const auto& [typed, unit, points] : cases) {
        EXPECT_EQ(UnitsToPoints(typed, unit), points)
            << typed << " in unit " << static_cast<int>(unit);
    }
    EXPECT_NEAR(PointsToUnits(72, LabelUnit::Inches), 1.0, 1e-12);
    // The way back shows what rounding costs: 10 mm stored as 28 points reads as 9.88 mm.
    EXPECT_NEAR(PointsToUnits(28, LabelUnit::Millimetres), 9.8778, 1e-4);
}

TEST(LabelUnits, AutoResizeFillsThePaperBetweenTheMargins) {
    LabelDocument document;
    document.paperRect = {0, 0, 792, 612};
    document.topMargin = document.bottomMargin = document.leftMargin = document.rightMargin = 36;
    document.labelsAcross = 3;
    document.labelsDown = 10;
    // Start label 40 lies beyond the 3 * 10 = 30 labels of the sheet and is pulled back to the
    // last one.
    document.startLabel = 40;
    AutoResizeLabels(document);
    EXPECT_EQ(document.labelWidth, 180);
    EXPECT_EQ(document.labelHeight, 72);
    EXPECT_EQ(document.startLabel, 30);
    // Turned sideways, 792 - 72 = 720 points run across, less two gaps of 6 between three labels,
    // and 612 - 72 = 540 run down; paperRect itself stays upright.
    document.horizontal = true;
    document.horizontalGap = 6;
    AutoResizeLabels(document);
    EXPECT_EQ(document.labelWidth, (720 - 12) / 3);
    EXPECT_EQ(document.labelHeight, 540 / 10);
}

// The count buttons stop at 1 and at 25; one label fewer keeps the start label on the sheet.
TEST(LabelUnits, TheCountsStepWithinASheet) {
    LabelDocument document;
    document.labelsAcross = 3;
    document.labelsDown = 7;
    // The start is the last of 3 * 7 labels; with six rows left the last is 18.
    document.startLabel = 21;
    EXPECT_TRUE(StepLabelCount(document, LabelLine::Down, LabelStep::Fewer));
    EXPECT_EQ(document.labelsDown, 6);
    EXPECT_EQ(document.startLabel, 18);
    document.labelsAcross = 1;
    EXPECT_FALSE(StepLabelCount(document, LabelLine::Across, LabelStep::Fewer));
    EXPECT_EQ(document.labelsAcross, 1);
    document.labelsDown = 25;
    EXPECT_FALSE(StepLabelCount(document, LabelLine::Down, LabelStep::More));
    EXPECT_EQ(document.labelsDown, 25);
    EXPECT_TRUE(StepLabelCount(document, LabelLine::Across, LabelStep::More));
    EXPECT_EQ(document.labelsAcross, 2);
}

}  // namespace
}  // namespace kz
