#include <gtest/gtest.h>

#include "print/labels/label_preview.h"

namespace kz {
namespace {

// A letter sheet of 3 across and 7 down shown in an area of half its size.
LabelDocument Sheet(bool fillVertically) {
    LabelDocument document;
    document.paperRect = {0, 0, 792, 612};
    document.labelsAcross = 3;
    document.labelsDown = 7;
    document.labelWidth = 189;
    document.labelHeight = 108;
    document.leftMargin = 13;
    document.topMargin = 18;
    document.horizontalGap = 9;
    document.fillVertically = fillVertically;
    return document;
}

TEST(LabelPreview, AClickOnALabelGivesItsNumberInFillOrder) {
    const Rect area{0, 0, 398, 308};  // the paper at a half, inside a frame of 1
    const Point secondColumnFirstRow{36, 150};
    EXPECT_EQ(PreviewLabelAt(Sheet(true), area, secondColumnFirstRow), 8);
    EXPECT_EQ(PreviewLabelAt(Sheet(false), area, secondColumnFirstRow), 2);
    EXPECT_EQ(PreviewLabelAt(Sheet(false), area, Point(390, 150)), std::nullopt);
    const Rect first = PreviewLabelRect(Sheet(false), area, 1);
    // Each edge is scaled on its own: the label runs from 13 to 202 points.
    EXPECT_EQ(first, Rect(1 + 9, 1 + 7, 1 + 63, 1 + 101));
}

}  // namespace
}  // namespace kz
