// The chart's layer over styled text records: the port lent per call, editing out of sight,
// alignment, faces and runs.
#include <gtest/gtest.h>

#include "chart/draw/text_records.h"
#include "support/drawing_samples.h"

namespace kz::chart {
namespace {

// Edits one styled text record through the chart's functions and reads back its characters,
// styles, selection and pixels. Between calls the record has no port; one is lent to it for each
// call and taken away again. TextShown says whether a call may draw, and most tests pass Hidden
// because only the record matters to them. The record is disposed of in the destructor's body,
// while the world it was made in still exists.
class ChartTextRecords : public ::testing::Test {
protected:
    ~ChartTextRecords() override { DisposeTextRecord(edit); }

    int InkedPixels() const {
        int inked = 0;
        for (int v = 0; v < 40; ++v) {
            for (int h = 0; h < 120; ++h) inked += world->surface.ColorAt({v, h}) != kWhitePixel;
        }
        return inked;
    }

    std::unique_ptr<GraphicsWorld> world = test::SelectNewWorld({0, 0, 40, 120});
    TextEditHandle edit = NewTextRecord({5, 5, 35, 115}, {5, 5, 35, 115});
};

TEST_F(ChartTextRecords, AHiddenRecordEditsWithoutDrawingAndKeepsItsPlace) {
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ((*edit)->port, nullptr);
    InsertText("Sales", TextShown::Hidden, edit);
    EXPECT_EQ(TextOf(edit), "Sales");
    EXPECT_EQ(InkedPixels(), 0);
    // A hidden edit must hand the record back with its place unchanged, or the shown insert that
    // follows would draw somewhere else.
    EXPECT_EQ((*edit)->destRect, (Rect{5, 5, 35, 115}));
    EXPECT_EQ((*edit)->port, nullptr);
    // No selection is set in between: the first insert leaves the caret behind "Sales", so this
    // text is appended.
    InsertText(" 2026", TextShown::Shown, edit);
    EXPECT_EQ(TextOf(edit), "Sales 2026");
    EXPECT_GT(InkedPixels(), 0);
}

TEST_F(ChartTextRecords, FlushLeftIsZeroToTheChart) {
    SetTextAlignment(0, TextShown::Hidden, edit);
    EXPECT_EQ((*edit)->alignment, TextAlignment::Left);
    // The record's own Left reads back as the chart's 0, so a value read here can be passed to
    // SetTextAlignment again.
    EXPECT_EQ(TextAlignmentOf(edit), 0);
    SetTextAlignment(1, TextShown::Hidden, edit);
    EXPECT_EQ(TextAlignmentOf(edit), 1);
}

TEST_F(ChartTextRecords, AFaceEndsExactlyAsAsked) {
    SetTextOf("Quarter", edit);
    SetTextSelection(0, 7, TextShown::Hidden, edit);
    const auto faceAt = [&](int offset) {
        return toolbox::TextEditGetStyle(offset, edit).style.face;
    };
    TextStyle style;
    style.face = kBoldFace | kItalicFace;
    SetStyle(kStyleFace, style, TextShown::Hidden, edit);
    EXPECT_EQ(faceAt(2), kBoldFace | kItalicFace);
    style.face = kUnderlineFace;
    // Replaces the face instead of adding to it: bold and italic must be gone, leaving the
    // underline alone.
    SetStyle(kStyleFace, style, TextShown::Hidden, edit);
    EXPECT_EQ(faceAt(2), kUnderlineFace);
    // Bold and underline given, bold kept: the underline comes off again.
    SetFace(kBoldFace | kUnderlineFace, kBoldFace, TextShown::Hidden, edit);
    EXPECT_EQ(faceAt(2), kBoldFace);
    // 31 sets the five lowest bits and nothing is kept, so every face among them comes off,
    // including the bold left from above.
    SetFace(31, 0, TextShown::Hidden, edit);
    EXPECT_EQ(faceAt(2), kPlainFace);
}

TEST_F(ChartTextRecords, ARunCoversItsRangeAndTheSelectionStays) {
    SetTextOf("Quarter", edit);
    SetTextSelection(1, 2, TextShown::Hidden, edit);
    TextStyle run;
    run.font = 1;
    run.size = 18;
    // The text has 7 characters, so the end at 99 reaches past it and the run covers 3 to 7. The
    // style has to be applied without losing the selection 1 to 2 set before.
    ApplyRun(3, 99, run, TextShown::Hidden, edit);
    EXPECT_EQ(toolbox::TextEditGetStyle(5, edit).style.size, 18);
    EXPECT_NE(toolbox::TextEditGetStyle(1, edit).style.size, 18);
    EXPECT_EQ((*edit)->selStart, 1);
    EXPECT_EQ((*edit)->selEnd, 2);
}

}  // namespace
}  // namespace kz::chart
