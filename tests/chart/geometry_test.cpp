// Object geometry: bounds with rotation, touching, moving, fitting and what a change redraws.
#include <gtest/gtest.h>

#include "chart/draw/coordinates.h"
#include "chart/draw/geometry.h"
#include "chart/draw/rotation.h"
#include "chart/objects/objects.h"
#include "chart/objects/shapes.h"

namespace kz::chart {
namespace {

// Builds chart objects with known coordinates and checks the geometry worked out from them:
// bounds, contact, moves, fitting, scaling and the area to redraw. Document rectangles are given
// as top, left, bottom, right and points as vertical, horizontal; document values grow upwards,
// while pixel values grow downwards. The tests change an object in place and then read its bounds
// and its content points, which have to agree. Objects handed to the fixture's list live until it
// disposes of them, and some tests measure that same list.
constexpr DocumentUnit kPixel = 1024;
// A quarter turn keeps a cosine of -1/1024, so turned corners may miss by a few units.
constexpr DocumentUnit kTurnSlack = 64;

class ChartGeometry : public ::testing::Test {
protected:
    // The body runs before the members are destroyed, so the document still exists while its
    // objects are disposed of.
    ~ChartGeometry() override { DisposeObjectList(objects); }

    // Appending hands the object to the list, and the pointer returned is only borrowed. Disposing
    // of it in a test as well would free it twice.
    ChartObject* Keep(ChartObject* object) {
        EXPECT_EQ(AppendObject(object, objects), kNoError);
        return object;
    }

    ChartDocument document;
    ChartObjectList objects;
};

TEST_F(ChartGeometry, EdgesThatMeetCountAsTouching) {
    const DocumentRect a{2048, 0, 0, 2048};
    const struct {
        DocumentRect b;
        bool touch;
    } cases[] = {
        {{2048, 2048, 0, 4096}, true},   // shares the right edge
        {{0, 0, -2048, 2048}, true},     // shares the bottom edge
        {{2048, 2049, 0, 4096}, false},  // one unit apart
        {{4096, -4096, -4096, 4096}, true},
    };
    // Both argument orders are tried, since touching has to be symmetric.
    for (const auto& [b, touch] : cases) {
        EXPECT_EQ(RectsTouch(a, b), touch) << b.left << "," << b.top;
        EXPECT_EQ(RectsTouch(b, a), touch);
    }
    // Pixel rectangles follow the same rule: a shared corner at 10,10 is enough, a gap from 10 to
    // 11 is not.
    EXPECT_TRUE(RectsTouch(Rect{0, 0, 10, 10}, Rect{10, 10, 20, 20}));
    EXPECT_FALSE(RectsTouch(Rect{0, 0, 10, 10}, Rect{11, 0, 20, 10}));
    // The inner rectangle comes first, and sharing the outer one's edge at 8 still counts as
    // enclosed.
    EXPECT_TRUE(RectEnclosed({2, 2, 8, 8}, {0, 0, 8, 8}));
    EXPECT_FALSE(RectEnclosed({2, 2, 9, 8}, {0, 0, 8, 8}));
}

TEST_F(ChartGeometry, AQuarterTurnSwapsTheSidesOfTheBounds) {
    ChartObject* rectangle =
        Keep(NewRectangleObject(document, {20 * kPixel, 0, 0, 40 * kPixel}, 0));
    rectangle->angle = 90;
    const DocumentRect turned = ObjectBounds(*rectangle);
    // The rectangle is 40 pixels wide and 20 high about a centre at 20 across and 10 up. Turning
    // keeps the centre, so only the two sides change places.
    EXPECT_NEAR(turned.Width(), 20 * kPixel, kTurnSlack);
    EXPECT_NEAR(turned.Height(), 40 * kPixel, kTurnSlack);
    EXPECT_NEAR(turned.Centre().h, 20 * kPixel, kTurnSlack);
    EXPECT_NEAR(turned.Centre().v, 10 * kPixel, kTurnSlack);

    rectangle->angle = 45;
    const DocumentRect eighth = ObjectBounds(*rectangle);
    // At 45 degrees both sides come to (40 + 20) * 0.707, about 42.4 pixels, which exceeds either
    // original side.
    EXPECT_GT(eighth.Width(), 40 * kPixel);
    EXPECT_GT(eighth.Height(), 20 * kPixel);
    // A graph is never turned.
    ChartObject* graph = Keep(NewObject(document, ChartObjectKind::Graph));
    graph->bounds = {1024, 0, 0, 1024};
    graph->angle = 30;
    EXPECT_EQ(ObjectBounds(*graph), graph->bounds);
}

TEST_F(ChartGeometry, TurnedShapesTakeTheirBoundsFromTheirPoints) {
    // A horizontal line through the centre, turned a quarter, stands upright.
    ChartObject* line = Keep(NewLine(document, {0, 0}, {0, 20 * kPixel}));
    line->angle = 90;
    const DocumentRect bounds = ObjectBounds(*line);
    EXPECT_NEAR(bounds.Width(), 0, kTurnSlack);
    EXPECT_NEAR(bounds.Height(), 20 * kPixel, kTurnSlack);
}

TEST_F(ChartGeometry, RotationCommentsCarryTheAngleTheOtherWayRound) {
    const struct {
        int angle;
        int16_t comment;
    } cases[] = {{90, 270}, {-90, 90}, {0, 0}, {360, 0}, {-450, 90}, {1, 359}};
    // The result is the negated angle brought into 0 to 359: -450 becomes 450, then 90, and 360
    // becomes 0 rather than 360.
    for (const auto& [angle, comment] : cases) {
        EXPECT_EQ(RotationCommentAngle(angle), comment) << angle;
    }
}

TEST_F(ChartGeometry, MovingAGroupMovesEveryPointItHolds) {
    ChartObjectList members;
    ASSERT_EQ(AppendObject(NewPolygon(document, {{0, 0}, {1024, 1024}, {0, 2048}}, true), members),
              kNoError);
    ASSERT_EQ(AppendObject(NewArc(document, {2048, 0, 0, 2048}, 0, 90), members), kNoError);
    ASSERT_EQ(AppendObject(NewLine(document, {0, 0}, {4096, 4096}), members), kNoError);
    ChartObject* group = Keep(NewGroup(document, std::move(members)));
    const DocumentRect before = group->bounds;
    // The horizontal distance comes first, although points are written with the vertical first. A
    // point at 1024, 1024 therefore ends at 824, 1124.
    MoveObject(100, -200, *group);
    EXPECT_EQ(group->bounds.left, before.left + 100);
    EXPECT_EQ(group->bounds.top, before.top - 200);
    const auto& moved = group->As<GroupContent>().members.entries;
    EXPECT_EQ(moved[0]->As<PolygonContent>().points[1], (DocumentPoint{824, 1124}));
    EXPECT_EQ(moved[1]->As<ArcContent>().centre, (DocumentPoint{824, 1124}));
    EXPECT_EQ(moved[2]->As<LineContent>().start, (DocumentPoint{-200, 100}));
    EXPECT_EQ(moved[2]->As<LineContent>().end, (DocumentPoint{3896, 4196}));
    EXPECT_EQ(moved[2]->bounds, (DocumentRect{3896, 100, -200, 4196}));
    // A group's bounds must still match what its members give after the move.
    EXPECT_EQ(ObjectBounds(*group), group->bounds);
}

TEST_F(ChartGeometry, FittingIntoNoWidthLeavesTheSmallestSide) {
    ChartObject* line = Keep(NewLine(document, {0, 0}, {4096, 2048}));
    // Left and right are both 1000, so the width asked for is zero. The line gets 576 units
    // instead, growing to the right, which leaves a width that later fits can still scale.
    SetObjectBounds(document, *line, {8192, 1000, 0, 1000});
    EXPECT_EQ(line->bounds, (DocumentRect{8192, 1000, 0, 1576}));
    const auto& content = line->As<LineContent>();
    // The ends follow the bounds: the height doubles from 4096 to 8192, and the line still rises
    // from left to right.
    EXPECT_EQ(content.start, (DocumentPoint{0, 1000}));
    EXPECT_EQ(content.end, (DocumentPoint{8192, 1576}));

    // A rectangle simply takes its new bounds; a picture also drops its cache.
    ChartObject* rectangle = Keep(NewRectangleObject(document, {1024, 0, 0, 1024}, 0));
    SetObjectBounds(document, *rectangle, {5000, -5000, 0, 0});
    EXPECT_EQ(rectangle->bounds, (DocumentRect{5000, -5000, 0, 0}));
}

TEST_F(ChartGeometry, ScalingPutsRectanglesBackInOrderAndReportsTextAndGraphs) {
    ChartObject* rectangle = Keep(NewRectangleObject(document, {2048, 0, 0, 1024}, 0));
    // The horizontal factor comes first. Mirroring turns left 0 and right 1024 into 0 and -1024,
    // which must be swapped to keep left below right; top doubles to 4096.
    EXPECT_FALSE(ScaleObject(document, {0, 0}, -kFixedOne, 2 * kFixedOne, *rectangle));
    EXPECT_EQ(rectangle->bounds, (DocumentRect{4096, -1024, 0, 0}));

    ChartObjectList members;
    ASSERT_EQ(AppendObject(NewObject(document, ChartObjectKind::Text), members), kNoError);
    members.entries[0]->bounds = {1024, 0, 0, 1024};
    ChartObject* group = Keep(NewGroup(document, std::move(members)));
    // The text sits inside a group, so the report has to come up from the members.
    EXPECT_TRUE(ScaleObject(document, {0, 0}, 2 * kFixedOne, 2 * kFixedOne, *group));
    EXPECT_EQ(group->bounds, (DocumentRect{2048, 0, 0, 2048}));
}

TEST_F(ChartGeometry, ArrowsWidenWhatALineRedraws) {
    SetOriginPixel(document, {0, 0});
    ChartObject* line =
        Keep(NewLine(document, {-10 * kPixel, 10 * kPixel}, {-20 * kPixel, 30 * kPixel}));
    line->As<LineContent>().pen.penWidth = 1024;
    const Rect pixels = ObjectPixelRect(document, *line);
    EXPECT_EQ(pixels, (Rect{10, 10, 20, 30}));
    // The margin is 5 pixels for this one-pixel pen, and arrows add 10 more on each side.
    EXPECT_EQ(ObjectInvalRect(document, *line), pixels.Inset(-5, -5));
    line->As<LineContent>().arrows = LineArrows::AtEnd;
    EXPECT_EQ(ObjectInvalRect(document, *line), pixels.Inset(-15, -15));

    ChartObject* rectangle = Keep(
        NewRectangleObject(document, {-40 * kPixel, 40 * kPixel, -50 * kPixel, 60 * kPixel}, 0));
    rectangle->As<RectangleContent>().pen.penWidth = 4 * kPixel;
    // The list's area joins those of its objects: top and left come from the line with arrows,
    // bottom and right from the rectangle, which adds half its 4-pixel pen and the margin of 5.
    EXPECT_EQ(ListInvalRect(document, objects), (Rect{10 - 15, 10 - 15, 50 + 2 + 5, 60 + 2 + 5}));
    EXPECT_TRUE(ListInvalRect(document, ChartObjectList{}).IsEmpty());
}

TEST_F(ChartGeometry, OnlyObjectsThatStillTouchThePlaneMayMove) {
    document.settings.pageBounds = {10 * kPixel, 0, 0, 10 * kPixel};
    Keep(NewRectangleObject(document, {2 * kPixel, 0, 0, 2 * kPixel}, 0));
    EXPECT_TRUE(ObjectOnPlane(document, *objects.entries[0]));
    // Moved by 10 pixels, the rectangle's left edge lies exactly on the page's right edge, which
    // still counts as touching. One unit more parts them.
    EXPECT_TRUE(ObjectsOnPlaneAfterMove(objects, 10 * kPixel, 0, document.settings.pageBounds));
    EXPECT_FALSE(
        ObjectsOnPlaneAfterMove(objects, 10 * kPixel + 1, 0, document.settings.pageBounds));
    // With no objects nothing can leave the page, so even a huge distance is allowed.
    EXPECT_TRUE(
        ObjectsOnPlaneAfterMove(ChartObjectList{}, 1 << 30, 0, document.settings.pageBounds));
}

}  // namespace
}  // namespace kz::chart
