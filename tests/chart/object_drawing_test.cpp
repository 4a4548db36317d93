// Each kind of object drawn into memory, their feedback and their handles, pixel by pixel.
#include <gtest/gtest.h>

#include "chart/draw/coordinates.h"
#include "chart/draw/images.h"
#include "chart/draw/object_drawing.h"
#include "chart/draw/pen.h"
#include "chart/objects/objects.h"
#include "chart/objects/shapes.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "support/drawing_samples.h"

namespace kz::chart {
namespace {

using test::Sketch;
using test::SketchOf;

constexpr DocumentUnit kPixel = 1024;
// The cast is needed because the value is too large for a signed 32-bit integer; the bits stay the
// same. Sketches show this colour as '+'.
constexpr int32_t kRed = static_cast<int32_t>(0xFF000000);

// With the view origin at (0, 0) on pixel (0, 0), pixel (v, h) is the point (-v, h) in pixels.
DocumentPoint At(int v, int h) {
    return {-v * kPixel, h * kPixel};
}
// Takes rows and columns, and changes the sign of the vertical sides only. Box(2, 2, 6, 8) becomes
// {-2048, 2048, -6144, 8192}, so the top is the larger number.
DocumentRect Box(int top, int left, int bottom, int right) {
    return {-top * kPixel, left * kPixel, -bottom * kPixel, right * kPixel};
}

ChartPen BlackPen() {
    return {ShadePaint(kFullShade, 0), kHairlineWidth};
}

// Kinds of the picture comments received, in order. It is global because the hook that fills it is
// a plain function with no context argument, so a test has to clear it just before the drawing it
// checks.
std::vector<int16_t> Comments;
void KeepComment(int16_t kind, ByteSpan) {
    Comments.push_back(kind);
}

// Fixture that draws on a small surface in memory. A test that needs more room assigns a new
// world, which is made and selected before the assignment releases the old one; the objects stay
// in the list.
class ChartDrawing : public ::testing::Test {
protected:
    ChartDrawing() { SetOriginPixel(document, {0, 0}); }
    // The list holds raw pointers, so they are disposed of in the destructor's body, while the
    // document and the world still exist.
    ~ChartDrawing() override { DisposeObjectList(objects); }

    // Hands the object to the fixture's list, which disposes of it at the end. A failed append is
    // reported with EXPECT, since ASSERT cannot be used in a function that returns a value.
    ChartObject* Keep(ChartObject* object) {
        EXPECT_EQ(AppendObject(object, objects), kNoError);
        return object;
    }
    ChartObject* Rectangle(const DocumentRect& bounds) {
        ChartObject* object = Keep(NewRectangleObject(document, bounds, 0));
        object->As<RectangleContent>().pen = BlackPen();
        return object;
    }
    Sketch Drawn() const { return SketchOf(world->surface); }
    // A picture that paints a black square of the size.
    static OwnedHandle BlackSquare(int size) {
        // The frame and the painted square are the same rectangle, so black covers the whole
        // destination however the picture is stretched. Recording must be closed before the handle
        // is returned.
        OwnedHandle recorded(toolbox::OpenPicture({0, 0, size, size}));
        EXPECT_NE(recorded, nullptr);
        toolbox::PaintRect({0, 0, size, size});
        toolbox::ClosePicture();
        return recorded;
    }
    bool Black(int v, int h) const { return world->surface.ColorAt({v, h}) == kBlackPixel; }
    bool White(int v, int h) const { return world->surface.ColorAt({v, h}) == kWhitePixel; }

    // Eight rows by ten columns, which is why the full sketches have eight strings of ten
    // characters. Declared first, the world is selected before the document is made and destroyed
    // after it.
    std::unique_ptr<GraphicsWorld> world = test::SelectNewWorld({0, 0, 8, 10});
    ChartDocument document;
    ChartObjectList objects;
};

TEST_F(ChartDrawing, ARectangleIsFilledThenFramedOnePixelWider) {
    ChartObject* rectangle = Rectangle(Box(2, 2, 6, 8));
    rectangle->As<RectangleContent>().fill = ShadePaint(kFullShade, kRed);
    // The fill covers rows 2 to 5 and columns 2 to 7. The hairline frame also takes row 6 and
    // column 8, and being drawn last it hides the fill along the top and left.
    DrawObject(document, *rectangle);
    EXPECT_EQ(Drawn(), (Sketch{
                           "..........",
                           "..........",
                           "..#######.",
                           "..#+++++#.",
                           "..#+++++#.",
                           "..#+++++#.",
                           "..#######.",
                           "..........",
                       }));
    // The red fill must not leave its colour behind in the toolbox, or later drawing would inherit
    // it.
    EXPECT_EQ(toolbox::GetForegroundColor(), kBlackColor);
}

TEST_F(ChartDrawing, AShapeWithoutPenOrFillShowsOnlyAsFeedback) {
    ChartObject* rectangle = Keep(NewRectangleObject(document, Box(2, 2, 6, 8), 0));
    DrawObject(document, *rectangle);
    EXPECT_EQ(Drawn(), Sketch(8, ".........."));
    // Drawing between the lowering and the raising counts as feedback, so the object that has just
    // left the surface blank now shows its outline.
    LowerFeedback(document);
    DrawObject(document, *rectangle);
    RaiseFeedback(document);
    EXPECT_TRUE(Black(2, 2));
    EXPECT_TRUE(Black(6, 8));
    EXPECT_TRUE(White(4, 4));
}

TEST_F(ChartDrawing, APolygonClosesOnlyWhenItSaysSo) {
    ChartObject* polygon =
        Keep(NewPolygon(document, {At(2, 2), At(2, 8), At(6, 8), At(6, 2)}, false));
    polygon->As<PolygonContent>().pen = BlackPen();
    DrawObject(document, *polygon);
    const Sketch open{
        "..........", "..........", "..#######.", "........#.",
        "........#.", "........#.", "..#######.", "..........",
    };
    EXPECT_EQ(Drawn(), open);
    // Only the side from (6, 2) back to (2, 2) is missing so far. Row 4 lies between the two
    // horizontal sides, so a mark in its column 2 can only come from that side.
    polygon->Set(ObjectFlag::Closed, true);
    DrawObject(document, *polygon);
    EXPECT_EQ(Drawn()[4], "..#.....#.");
}

TEST_F(ChartDrawing, ALineEndsInItsArrowHead) {
    world = test::SelectNewWorld({0, 0, 40, 40});
    ChartObject* line = Keep(NewLine(document, At(20, 2), At(20, 35)));
    line->As<LineContent>().pen = BlackPen();
    DrawObject(document, *line);
    EXPECT_TRUE(Black(20, 2));
    EXPECT_TRUE(Black(20, 35));
    EXPECT_TRUE(White(18, 30));
    // The head is 10.5 pixels long and 22.5 degrees to either side: at 5 pixels from the tip it
    // reaches about 2 pixels to each side of the shaft.
    line->As<LineContent>().arrows = LineArrows::AtEnd;
    DrawObject(document, *line);
    EXPECT_TRUE(Black(18, 30));
    EXPECT_TRUE(Black(21, 30));
    EXPECT_TRUE(White(15, 30));
    EXPECT_TRUE(White(24, 30));
    // A head at the start would reach about 3 pixels to each side here, 8 pixels from that end, so
    // white means that only the far end got one.
    EXPECT_TRUE(White(18, 10));
    // Line-end style 0 draws no arrows whatever the arrows say.
    world = test::SelectNewWorld({0, 0, 40, 40});
    line->As<LineContent>().lineEnds = 0;
    DrawObject(document, *line);
    EXPECT_TRUE(White(18, 30));
}

TEST_F(ChartDrawing, AnOvalIsFilledInsideItsFrame) {
    world = test::SelectNewWorld({0, 0, 21, 21});
    ChartObject* oval = Keep(NewArc(document, Box(4, 4, 16, 16), 0, 360));
    auto& arc = oval->As<ArcContent>();
    arc.pen = BlackPen();
    DrawObject(document, *oval);
    EXPECT_TRUE(Black(4, 10));
    EXPECT_TRUE(Black(10, 4));
    EXPECT_TRUE(White(10, 10));
    // Inside the bounds but outside the oval: (5, 5) is about 7.1 pixels from the centre (10, 10),
    // and the radius is 6.
    EXPECT_TRUE(White(5, 5));
    arc.fill = ShadePaint(kFullShade, kRed);
    DrawObject(document, *oval);
    EXPECT_EQ(Drawn()[10][10], '+');
    EXPECT_EQ(Drawn()[4][4], '.');
}

TEST_F(ChartDrawing, ABitmapCopiesItsPixelsInItsColour) {
    ImageRecord pixels;
    ASSERT_EQ(NewImage(1, {0, 0, 3, 3}, pixels), kNoError);
    // These calls paint the top row and left column of the image, not of the surface. The bitmap's
    // box is also 3 by 3, so the pixels are copied one to one.
    DrawIntoImage(pixels, [] {
        toolbox::PaintRect({0, 0, 1, 3});
        toolbox::PaintRect({0, 0, 3, 1});
    });
    ChartObject* bitmap =
        Keep(NewBitmap(document, std::move(pixels), {0, 0, 3, 3}, Box(2, 4, 5, 7)));
    bitmap->As<BitmapContent>().colour = kRed;
    DrawObject(document, *bitmap);
    EXPECT_EQ(Drawn(), (Sketch{
                           "..........",
                           "..........",
                           "....+++...",
                           "....+.....",
                           "....+.....",
                           "..........",
                           "..........",
                           "..........",
                       }));
}

TEST_F(ChartDrawing, ATurnedBitmapDrawsItsCacheAboutItsCentre) {
    ImageRecord pixels;
    ASSERT_EQ(NewImage(1, {0, 0, 4, 4}, pixels), kNoError);
    DrawIntoImage(pixels, [] {
        toolbox::PaintRect({0, 0, 1, 4});
        toolbox::PaintRect({0, 0, 4, 1});
    });
    ChartObject* bitmap =
        Keep(NewBitmap(document, std::move(pixels), {0, 0, 4, 4}, Box(2, 3, 6, 7)));
    bitmap->As<BitmapContent>().colour = 0;
    // Positive angles turn counterclockwise: the top row of the image becomes the left column, and
    // the left column becomes the bottom row.
    bitmap->angle = 90;
    DrawObject(document, *bitmap);
    EXPECT_FALSE(bitmap->As<BitmapContent>().cache.Empty());
    EXPECT_EQ(Drawn(), (Sketch{
                           "..........",
                           "..........",
                           "...#......",
                           "...#......",
                           "...#......",
                           "...####...",
                           "..........",
                           "..........",
                       }));
}

TEST_F(ChartDrawing, APictureFillsItsBoundsOrNamesWhatItFollows) {
    world = test::SelectNewWorld({0, 0, 20, 40});
    ChartObject* picture = Keep(NewPictureObject(document, BlackSquare(10), Box(2, 2, 18, 38)));
    // The 10 by 10 square is stretched over 16 rows and 36 columns. Unlike a frame it stops short
    // of the far edges, so (17, 37) is its last pixel.
    DrawObject(document, *picture);
    EXPECT_TRUE(Black(2, 2));
    EXPECT_TRUE(Black(17, 37));
    EXPECT_TRUE(White(18, 38));

    // Linked to a picture field while names are shown: the frame and the name, not the picture.
    world = test::SelectNewWorld({0, 0, 20, 40});
    SetPictureLink(*picture, 1, 2);
    document.settings.showValues = 0;
    DrawObject(document, *picture);
    EXPECT_TRUE(Black(2, 2));
    EXPECT_TRUE(Black(18, 38));
    EXPECT_TRUE(White(16, 30));
    // The lettering is not compared pixel by pixel; some ink strictly inside the frame is enough
    // to show that a name was drawn.
    int inked = 0;
    for (int v = 3; v < 18; ++v) {
        for (int h = 3; h < 38; ++h) inked += !White(v, h);
    }
    EXPECT_GT(inked, 0);
}

// A picture that follows a hot link shows what it was last sent while values are shown, and the
// frame with the link's name only while names are.
TEST_F(ChartDrawing, AFollowingPictureShowsWhatItFollowsUnlessNamesAreShown) {
    ChartObject* picture = Keep(NewPictureObject(document, BlackSquare(10), Box(2, 2, 18, 38)));
    SetObjectLink(*picture, LinkInfo{1, kPictureLinkKind, "Rain"});
    const struct {
        uint8_t showValues;
        bool middleBlack;
    } cases[] = {{1, true}, {0, false}};
    for (const auto& [showValues, middleBlack] : cases) {
        world = test::SelectNewWorld({0, 0, 20, 40});
        document.settings.showValues = showValues;
        DrawObject(document, *picture);
        // The corner is black either way, from the picture or from the frame. Only the pixel well
        // inside tells the two apart.
        EXPECT_TRUE(Black(2, 2)) << int{showValues};
        EXPECT_EQ(Black(16, 30), middleBlack) << int{showValues};
    }
}

TEST_F(ChartDrawing, ATurnedPictureRecordsItsUnrotatedRenderingOnlyForPrinters) {
    world = test::SelectNewWorld({0, 0, 40, 40});
    ChartObject* picture = Keep(NewPictureObject(document, BlackSquare(20), Box(10, 10, 30, 30)));
    picture->angle = 45;
    DrawingProcs procs;
    toolbox::GetStandardDrawingProcs(procs);
    procs.comment = KeepComment;
    world->procs = &procs;
    Comments.clear();
    document.recordingPicture = 1;
    DrawObject(document, *picture);
    // The procedures are a local of this test while the world outlives its body, so the pointer
    // has to be cleared before they go.
    world->procs = nullptr;
    EXPECT_EQ(Comments, (std::vector<int16_t>{202, 200, 201, 190, 191}));
    // The square turned by 45 degrees covers its centre but not its corners, which only the
    // unrotated rendering would have painted.
    EXPECT_TRUE(Black(20, 20));
    // The turned square holds points whose row and column distances from the centre add up to
    // about 14.1 at most. Here they give 9 + 9 = 18, and for (28, 28) 8 + 8 = 16.
    EXPECT_TRUE(White(11, 11));
    EXPECT_TRUE(White(28, 28));
}

TEST_F(ChartDrawing, HiddenMembersOfAGroupAreNotDrawn) {
    ChartObjectList members;
    ChartObject* shown = NewRectangleObject(document, Box(1, 1, 3, 3), 0);
    ChartObject* hidden = NewRectangleObject(document, Box(4, 5, 6, 8), 0);
    shown->As<RectangleContent>().pen = hidden->As<RectangleContent>().pen = BlackPen();
    hidden->Set(ObjectFlag::Hidden, true);
    ASSERT_EQ(AppendObject(shown, members), kNoError);
    ASSERT_EQ(AppendObject(hidden, members), kNoError);
    Keep(NewGroup(document, std::move(members)));
    DrawObjectsInRect(document, Box(0, 0, 8, 10), objects);
    EXPECT_TRUE(Black(1, 1));
    EXPECT_TRUE(White(4, 5));
    // The members are reached through the group because the local list was moved into it. Handles
    // of the shown member reach row 5 at most, so ink at (6, 8) could only come from the hidden
    // one.
    DrawHandlesInRect(document, Box(0, 0, 8, 10), 2,
                      objects.entries[0]->As<GroupContent>().members);
    EXPECT_TRUE(White(6, 8));
}

TEST_F(ChartDrawing, GroupsAreAnnouncedOnlyWhenDrawnWhole) {
    DrawingProcs procs;
    toolbox::GetStandardDrawingProcs(procs);
    procs.comment = KeepComment;
    world->procs = &procs;
    ChartObjectList members;
    ASSERT_EQ(AppendObject(NewRectangleObject(document, Box(1, 1, 3, 3), 0), members), kNoError);
    ChartObject* group = Keep(NewGroup(document, std::move(members)));
    document.recordingPicture = 1;
    Comments.clear();
    // Drawing the group itself sends a pair of comments. Drawing the same list by rectangle sends
    // none, even though the rectangle covers the whole surface.
    DrawObject(document, *group);
    EXPECT_EQ(Comments, (std::vector<int16_t>{140, 141}));
    Comments.clear();
    DrawObjectsInRect(document, Box(0, 0, 8, 10), objects);
    EXPECT_TRUE(Comments.empty());
    world->procs = nullptr;
}

TEST_F(ChartDrawing, FeedbackDrawnTwiceLeavesThePixelsAsTheyWere) {
    world = test::SelectNewWorld({0, 0, 30, 30});
    ChartObject* rectangle = Rectangle(Box(5, 5, 20, 25));
    rectangle->As<RectangleContent>().fill = ShadePaint(kFullShade, kRed);
    ChartObject* line = Keep(NewLine(document, At(2, 2), At(28, 20)));
    line->As<LineContent>().pen = BlackPen();
    line->As<LineContent>().arrows = LineArrows::AtBoth;
    DrawObject(document, *rectangle);
    const Sketch before = Drawn();
    for (const FeedbackShape shape : {FeedbackShape::Own, FeedbackShape::Outline}) {
        // Feedback is its own undo: a second pass over the same objects restores the pixels. The
        // line crosses both white ground and the red rectangle, so both are covered.
        DrawListFeedback(document, shape, objects);
        EXPECT_NE(Drawn(), before);
        DrawListFeedback(document, shape, objects);
        EXPECT_EQ(Drawn(), before);
    }
    EXPECT_EQ(document.feedbackLevel, 0);
}

TEST_F(ChartDrawing, HandlesSitOnTheCornersAndMidpointsAndTurnWithTheObject) {
    world = test::SelectNewWorld({0, 0, 40, 40});
    ChartObject* rectangle = Rectangle(Box(10, 10, 20, 30));
    DrawHandlesInRect(document, Box(0, 0, 40, 40), 2, objects);
    const struct {
        int v;
        int h;
    } handles[] = {{10, 10}, {10, 20}, {10, 30}, {15, 30}, {20, 30}, {20, 20}, {20, 10}, {15, 10}};
    for (const auto& [v, h] : handles) {
        // Size 2 means 2 pixels to each side of the point. The handle at (10, 10) covers rows and
        // columns 8 to 12, so (13, 13) is already white.
        EXPECT_TRUE(Black(v - 2, h - 2) && Black(v + 2, h + 2)) << v << "," << h;
        EXPECT_TRUE(White(v + 3, h + 3)) << v << "," << h;
    }
    // Handles drawn again erase themselves. The rectangle itself was never drawn, so the surface
    // is blank and can serve the turned case below.
    DrawHandlesInRect(document, Box(0, 0, 40, 40), 2, objects);
    EXPECT_EQ(Drawn(), Sketch(40, std::string(40, '.')));

    // Turned a quarter about its centre (15, 20): the top left corner goes to (25, 15).
    rectangle->angle = 90;
    DrawHandlesInRect(document, Box(0, 0, 40, 40), 2, objects);
    EXPECT_TRUE(Black(25, 15));
    EXPECT_TRUE(White(10, 10));
}

TEST_F(ChartDrawing, ShapeHandlesFollowThePoints) {
    world = test::SelectNewWorld({0, 0, 40, 40});
    ChartObject* arc = Keep(NewArc(document, Box(10, 10, 30, 30), 0, 90));
    DrawHandlesInRect(document, Box(0, 0, 40, 40), 3, objects);
    // The ends of a quarter from 0 degrees: right of the centre, and above it.
    EXPECT_TRUE(Black(20, 30));
    EXPECT_TRUE(Black(10, 20));
    EXPECT_TRUE(White(30, 10));
    world = test::SelectNewWorld({0, 0, 40, 40});
    // The angle is set directly, so the bounds are brought up to date before the handles are
    // placed. With a full turn the handles sit on the corners of the box.
    arc->As<ArcContent>().arcAngle = 360;
    UpdateShapeBounds(document, *arc);
    DrawHandlesInRect(document, Box(0, 0, 40, 40), 3, objects);
    EXPECT_TRUE(Black(10, 10));
    EXPECT_TRUE(Black(30, 30));
}

}  // namespace
}  // namespace kz::chart
