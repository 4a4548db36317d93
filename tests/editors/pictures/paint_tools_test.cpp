/*
 * Drives the paint tools on small pictures in memory and compares the pixels, read back as text,
 * with sketches. A test opens a document for editing, passes it with a tool, settings and a drag
 * to RunTool, then reads the document's work port. The document keeps its pixels and selection
 * from one stroke to the next, and the settings keep their colours, so the later steps of a test
 * build on the earlier ones. The finished stroke is a result too: it holds the band, the picked
 * colour or the outline that becomes a selection. The bucket is called directly, without a stroke.
 */
#include "editors/pictures/paint_tools.h"

#include <gtest/gtest.h>

#include "picture_canvas_samples.h"

namespace kz {
namespace {

using test::Patch;
using test::PictureOf;
using test::Sketch;
using test::SketchOfPort;

// One drag of the pointer, from the press to the release; with no steps it is a plain click.
struct Drag {
    PicturePoint from;
    std::vector<PicturePoint> steps;
    // Held for the whole drag: RunTool passes the same keys at the press and at every step.
    HeldKeys keys;
};

// Runs one tool action as the canvas does: commit, then the stroke.
PaintStroke RunTool(PictureEditDocument& document, PaintTool tool, PaintSettings& settings,
                    const Drag& drag) {
    // Revert goes back to the last commit, so committing first lets a test undo this stroke alone.
    document.Commit();
    // The settings must be the caller's own object, not a copy: an eyedropper stroke writes the
    // colour it picks into them.
    PaintStroke stroke(document, tool, settings, drag.from, drag.keys);
    for (const PicturePoint point : drag.steps) stroke.StepTo(point, drag.keys);
    stroke.Finish();
    return stroke;
}

Sketch Blank(int width, int height) {
    return Sketch(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
}

// The black pixels of each drag on a white 12 x 8 picture with a pen of 1, worked out by hand:
// a rectangle from S grows towards P, or is centred on S with Control; Shift makes squares and
// 45-degree or straight lines; the brush paints the pen's square at every Bresenham step.
TEST(PaintTools, EachToolPaintsItsPixels) {
    const struct {
        const char* what;
        PaintTool tool;
        int16_t pen;
        // The band stops before its right and bottom edges. From (2, 1) to (7, 4) it covers
        // columns 2 to 6 and rows 1 to 3, without P's own. Dragged up and left from (7, 5) to (4,
        // 2) it keeps the column and row of S, so a movement of 3 gives 4 x 4 pixels. With Control
        // a movement of 2 from (5, 3) reaches 2 to each side: columns 3 to 6, rows 1 to 4.
        Drag drag;
        Sketch expected;
    } cases[] = {
        {"a brush click paints one square of the pen, less half the pen",
         PaintTool::Brush,
         3,
         {{5, 4}, {}, {}},
         {"............", "............", "............", "....###.....", "....###.....",
          "....###.....", "............", "............"}},
        {"a brush stroke steps along its line",
         PaintTool::Brush,
         1,
         {{1, 1}, {{5, 3}}, {}},
         {"............", ".##.........", "...##.......", ".....#......", "............",
          "............", "............", "............"}},
        {"a Shift brush stroke that starts sideways keeps its row",
         PaintTool::Brush,
         1,
         {{1, 2}, {{4, 3}, {8, 6}}, {.shift = true}},
         {"............", "............", ".########...", "............", "............",
          "............", "............", "............"}},
        {"a line with Shift and a movement of (10, 6) is diagonal for 6",
         PaintTool::Line,
         1,
         {{0, 0}, {{10, 6}}, {.shift = true}},
         {"#...........", ".#..........", "..#.........", "...#........", "....#.......",
          ".....#......", "......#.....", "............"}},
        {"a line with Shift and a movement of (10, 5) is horizontal for 10",
         PaintTool::Line,
         1,
         {{0, 1}, {{4, 3}, {10, 6}}, {.shift = true}},
         {"............", "###########.", "............", "............", "............",
          "............", "............", "............"}},
        {"a rectangle from S towards P",
         PaintTool::Rectangle,
         1,
         {{2, 1}, {{5, 3}, {7, 4}}, {}},
         {"............", "..#####.....", "..#...#.....", "..#####.....", "............",
          "............", "............", "............"}},
        {"a rectangle up and left of S takes one more column and row",
         PaintTool::Rectangle,
         1,
         {{7, 5}, {{4, 2}}, {}},
         {"............", "............", "....####....", "....#..#....", "....#..#....",
          "....####....", "............", "............"}},
        {"a Control rectangle is centred on S",
         PaintTool::Rectangle,
         1,
         {{5, 3}, {{7, 5}}, {.control = true}},
         {"............", "...####.....", "...#..#.....", "...#..#.....", "...####.....",
          "............", "............", "............"}},
        {"a Shift rectangle is a square of the smaller movement",
         PaintTool::Rectangle,
         1,
         {{1, 1}, {{9, 4}}, {.shift = true}},
         {"............", ".###........", ".#.#........", ".###........", "............",
          "............", "............", "............"}},
    };
    for (const auto& [what, tool, pen, drag, expected] : cases) {
        // A new document for each case, so that no pixels of one drag show up in the sketch of the
        // next.
        auto document = test::EditedDocument(PictureOf(12, 8));
        // The colours are left at their defaults; the sketches rely on a black foreground.
        PaintSettings settings{.penSize = pen};
        RunTool(*document, tool, settings, drag);
        EXPECT_EQ(SketchOfPort(*document->GetWorkPort()), expected) << what;
        // Taking the stroke back must restore every pixel, which also shows that the tool painted
        // nothing outside what the document can undo.
        document->Revert();
        EXPECT_EQ(SketchOfPort(*document->GetWorkPort()), Blank(12, 8)) << what << ", undone";
    }
}

// Feedback drawn at each step is taken back at the next: a dragged rectangle leaves only its last
// frame, and a Control drag from (50, 50) to (60, 55) frames (40, 45) to (60, 55).
TEST(PaintTools, ARectangleDragLeavesOnlyItsLastFrame) {
    auto document = test::EditedDocument(PictureOf(64, 64));
    PaintSettings settings;
    // The first step moves by (12, 10) and frames columns 38 to 61 and rows 40 to 59, wider than
    // the end result; the second moves by (5, 2) and frames a smaller box inside it. Either would
    // leave marks if its feedback stayed.
    const PaintStroke stroke =
        RunTool(*document, PaintTool::Rectangle, settings,
                {{50, 50}, {{62, 60}, {55, 52}, {60, 55}}, {.control = true}});
    EXPECT_TRUE(stroke.Band().Equal(RectShape(40, 45, 20, 10)));
    const Sketch drawn = SketchOfPort(*document->GetWorkPort());
    EXPECT_EQ(drawn[45].substr(38, 24), "..####################..");
    // The second step's frame had its sides in columns 45 and 54 of this row, so a blank inside
    // shows that they were taken back.
    EXPECT_EQ(drawn[50].substr(38, 24), "..#..................#..");
    EXPECT_EQ(drawn[54].substr(38, 24), "..####################..");
    // Row 59 was the bottom edge of the first step's frame.
    EXPECT_EQ(drawn[59].substr(38, 26), std::string(26, '.')) << "no trace of the wider frames";
}

// The drag from (1, 1) to (6, 5) covers columns 1 to 5 and rows 1 to 4. Row 1 is therefore all
// frame, while row 3 has the black frame in columns 1 and 5 and red between them.
TEST(PaintTools, FilledShapesTakeTheBackgroundInsideTheForegroundFrame) {
    auto document = test::EditedDocument(PictureOf(12, 8));
    PaintSettings settings{.foreground = kPortBlack, .background = test::kPortRed};
    RunTool(*document, PaintTool::FilledRectangle, settings, {{1, 1}, {{6, 5}}, {}});
    EXPECT_EQ(SketchOfPort(*document->GetWorkPort())[1], ".#####......");
    EXPECT_EQ(SketchOfPort(*document->GetWorkPort())[3], ".#+++#......");

    // The band is 9 x 9, from 1 to 9 both ways, which puts its middle at 5. Oval is not a filled
    // tool, so the inside stays white although the background is still red.
    auto ovals = test::EditedDocument(PictureOf(12, 12));
    RunTool(*ovals, PaintTool::Oval, settings, {{1, 1}, {{10, 10}}, {}});
    const Sketch oval = SketchOfPort(*ovals->GetWorkPort());
    EXPECT_EQ(oval[5][1], '#') << "the middle of its left side";
    EXPECT_EQ(oval[1][5], '#') << "the middle of its top";
    EXPECT_EQ(oval[1][1], '.') << "the corner of its frame";
    EXPECT_EQ(oval[5][5], '.') << "its inside";
}

// Inside the frame a pattern's dots take the background colour and its gaps stay white, in the
// picture's own columns (the port keeps column c in bit c), for the patterns the port draws bit by
// bit and for those it draws as hatches alike.
TEST(PaintTools, AFilledShapesPatternInksItsDotsInTheBackgroundColour) {
    const struct {
        const char* what;
        // One byte for each row, repeating every 8 rows and columns. 0x05 sets bits 0 and 2, so
        // dots fall in columns 0, 2, 8 and 10, of which 2 and 8 are in view. Row 12 uses byte 12 -
        // 8 = 4, which is the second full line of the horizontal pattern.
        PortPattern pattern;
        const char* inside;  // columns 2 to 8 of row 12
    } patterns[] = {
        {"dots in columns 0 and 2", {0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05}, "+.....+"},
        {"vertical lines, a hatch", {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11}, "..+...+"},
        {"horizontal lines, a hatch", {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}, "+++++++"},
    };
    for (const PaintTool tool : {PaintTool::FilledRectangle, PaintTool::FilledRoundRect}) {
        for (const auto& [what, pattern, inside] : patterns) {
            auto document = test::EditedDocument(PictureOf(12, 20));
            PaintSettings settings{
                .foreground = kPortBlack, .background = test::kPortRed, .pattern = pattern};
            // The frame lies in columns 0 and 10, so columns 2 to 8 show the inside only, and row
            // 12 is well away from the rounded corners.
            RunTool(*document, tool, settings, {{0, 0}, {{11, 20}}, {}});
            const Sketch drawn = SketchOfPort(*document->GetWorkPort());
            EXPECT_EQ(drawn[12].substr(2, 7), inside) << what;
            EXPECT_EQ(drawn[12][0], '#') << what << ": the frame in the foreground colour";
        }
    }
}

// The steps share one document and one settings object, so their order matters: the picks read
// pixels the eraser has not touched, and the first pick changes the foreground to red.
TEST(PaintTools, TheEraserAndTheEyedroppersWorkWithTheColours) {
    auto document = test::EditedDocument(
        PictureOf(8, 4, {{0, 0, 8, 4, kPortBlack}, {6, 0, 2, 1, test::kPortRed}}));
    PaintSettings settings{.foreground = kPortBlack, .background = kPortWhite};
    RunTool(*document, PaintTool::Eraser, settings, {{1, 1}, {{3, 1}}, {}});
    // Both ends of the stroke are erased, columns 1 to 3, at the default pen size.
    EXPECT_EQ(SketchOfPort(*document->GetWorkPort())[1], "#...####");

    const PaintStroke picked =
        RunTool(*document, PaintTool::Eyedropper, settings, {{6, 0}, {}, {}});
    EXPECT_EQ(picked.PickedColor(), test::kPortRed);
    EXPECT_EQ(settings.foreground, test::kPortRed);
    RunTool(*document, PaintTool::BackgroundEyedropper, settings, {{0, 3}, {}, {}});
    EXPECT_EQ(settings.background, kPortBlack);
    EXPECT_EQ(ToolUnderAlt(PaintTool::PaintBucket), PaintTool::BackgroundEyedropper);
    EXPECT_EQ(ToolUnderAlt(PaintTool::Rectangle), PaintTool::Eyedropper);
}

// The bucket fills the connected area of the clicked colour, and nothing beyond the picture even
// where the bitmap is wider than the picture.
TEST(PaintTools, TheBucketFillsTheClickedAreaInsideThePicture) {
    // The black column 3 runs the full height and cuts the picture in two, so a fill that starts
    // at its left cannot get round it.
    auto document = test::EditedDocument(PictureOf(10, 5, {{3, 0, 1, 5, kPortBlack}}));
    document->Commit();
    ASSERT_TRUE(FillAt(*document, {0, 0}, test::kPortRed));
    EXPECT_EQ(SketchOfPort(*document->GetWorkPort())[2], "+++#......");
    // Columns run from 0 to 9, so 10 is the first one outside and the fill reports that it did
    // nothing.
    EXPECT_FALSE(FillAt(*document, {10, 0}, test::kPortRed));

    auto narrow = test::EditedDocument(PictureOf(5, 2));
    ASSERT_TRUE(FillAt(*narrow, {1, 1}, test::kPortRed));
    // SketchOfPort cuts the rows to the picture's width and would hide a fill that ran over; this
    // reads the bitmap's full rows.
    const Sketch whole = test::SketchOf(*narrow->GetWorkPort()->GetPixels());
    EXPECT_EQ(whole[0].substr(0, 5), "+++++");
    EXPECT_EQ(whole[0].find('+', 5), std::string::npos) << whole[0];
}

// A marquee drag lifts the band into a floating selection, which moves and drops elsewhere; a drag
// that ends where it started makes none.
TEST(PaintTools, AMarqueeLiftsTheBandIntoAFloatingSelection) {
    auto document = test::EditedDocument(PictureOf(12, 4, {{1, 1, 2, 2, kPortBlack}}));
    PaintSettings settings;
    const PaintStroke nothing =
        RunTool(*document, PaintTool::RectangleMarquee, settings, {{1, 1}, {{1, 1}}, {}});
    MakeSelectionFromBand(*document, nothing);
    EXPECT_EQ(document->GetSelection(), nullptr);

    // The band covers columns and rows 1 and 2, exactly the black patch, so the whole patch is
    // lifted.
    const PaintStroke band =
        RunTool(*document, PaintTool::RectangleMarquee, settings, {{1, 1}, {{3, 3}}, {}});
    MakeSelectionFromBand(*document, band);
    PictureTool* selection = document->GetSelection();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->HitTestHandles(2, 2), SelectionHit::Inside);
    EXPECT_EQ(selection->HitTestHandles(5, 2), SelectionHit::Outside);
    selection->BeginMove();
    selection->SetBounds(RectShape(8, 1, 2, 2));
    ASSERT_TRUE(document->DropSelection(PictureEditDocument::AfterDrop::Delete));
    // The patch now stands in columns 8 and 9, and the place it was lifted from is white.
    EXPECT_EQ(SketchOfPort(*document->GetWorkPort()),
              (Sketch{"............", "........##..", "........##..", "............"}));

    // The steps give the other three corners without returning to (7, 0); the outline still
    // encloses the plain box from (7, 0) to (11, 4), which one rectangle describes.
    const PaintStroke lasso =
        RunTool(*document, PaintTool::Lasso, settings, {{7, 0}, {{11, 0}, {11, 4}, {7, 4}}, {}});
    MakeSelectionFromBand(*document, lasso);
    ASSERT_NE(document->GetSelection(), nullptr);
    EXPECT_EQ(document->GetSelection()->ShapeInfo().size(), 8 + 36 + 16u)
        << "'RGN_', a length and a region of one rectangle";
}

}  // namespace
}  // namespace kz
