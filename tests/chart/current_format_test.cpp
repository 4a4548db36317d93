// The current format: the document's defaults without a selection, what the selected objects
// share with one, and the mixed value where they differ.
#include <gtest/gtest.h>

#include "chart/chart_samples.h"

#include "chart/document/current_attributes.h"
#include "chart/document/selection.h"
#include "chart/objects/objects.h"
#include "chart/objects/shapes.h"

namespace kz::chart {
namespace {

class ChartCurrentFormat : public ::testing::Test {
protected:
    // The rectangle's top is 100 and its bottom 0 because the vertical axis points up. The pen
    // width is set before the object joins the document.
    ChartObject* AddRectangle(int16_t penWidth, DocumentUnit radius) {
        ChartObject* object = NewRectangleObject(document, {100, 0, 0, 100}, radius);
        object->Pen()->penWidth = penWidth;
        EXPECT_EQ(AddObject(document, object), kNoError);
        return object;
    }
    void Select(std::initializer_list<ChartObject*> objects) {
        test::SelectObjects(document, objects);
    }

    ChartDocument document;
};

TEST_F(ChartCurrentFormat, WithoutASelectionEveryAccessorAnswersTheDefault) {
    ChartSettings& settings = document.settings;
    // The defaults get values of their own, so an accessor that read the wrong field would be
    // noticed.
    settings.defaultPen.penWidth = 2048;
    settings.defaultArrows = 2;
    settings.defaultCornerRadius = 4096;
    settings.justification = 1;
    settings.textFormat = {3, 14, 1, 0x11223300};
    // This rectangle differs from the defaults in pen and corners but is not selected, so it must
    // not affect the answers.
    AddRectangle(512, 1024);
    EXPECT_EQ(GetCurrentPenWidth(document), 2048);
    EXPECT_EQ(GetCurrentPen(document), settings.defaultPen);
    EXPECT_EQ(GetCurrentFill(document), settings.defaultFill);
    EXPECT_EQ(GetCurrentLineEnd(document), 2);
    EXPECT_EQ(GetCurrentCornerRadius(document), 4096);
    EXPECT_EQ(GetCurrentJustification(document), 1);
    EXPECT_EQ(GetCurrentTextFormat(document), settings.textFormat);
    // The size is the second member of the text format set above.
    EXPECT_EQ(GetCurrentSize(document), 14);
}

TEST_F(ChartCurrentFormat, SelectedObjectsGiveWhatTheyShareOrTheMixedValue) {
    ChartObject* thin = AddRectangle(512, 1024);
    ChartObject* thick = AddRectangle(3072, 1024);
    Select({thin});
    EXPECT_EQ(GetCurrentPenWidth(document), 512);
    // The widths 512 and 3072 differ, so the answer is mixed, while the corner radius of 1024 is
    // the same in both. Each attribute is compared on its own.
    Select({thin, thick});
    EXPECT_EQ(GetCurrentPenWidth(document), kMixedValue);
    EXPECT_EQ(GetCurrentCornerRadius(document), 1024) << "both share their corners";
    // No selected object has text or is a line.
    EXPECT_EQ(GetCurrentTextFormat(document), kMixedTextFormat);
    // With a selection that has nothing to contribute, the answer is the mixed value and not the
    // document's default.
    EXPECT_EQ(GetCurrentLineEnd(document), kMixedValue);
    EXPECT_EQ(GetCurrentJustification(document), kMixedJustification);
}

}  // namespace
}  // namespace kz::chart
