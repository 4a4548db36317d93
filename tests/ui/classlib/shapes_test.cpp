/*
 * Checks the shapes' geometry and their stored forms. Regions go through a flat handle and
 * polygons through a stream, and each is read back and compared; damaged forms must leave the
 * target shape as it was. The plain shapes are checked on how they normalise angles, line ends and
 * sizes, and on how ovals and rounded rectangles combine with a region. Shapes take left, top,
 * width and height, whereas Rect takes top, left, bottom and right, and Point takes the vertical
 * coordinate first.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "foundation/classlib/streams/memory_streams.h"
#include "foundation/classlib/streams/stream.h"
#include "platform/byte_io.h"
#include "platform/byte_order.h"
#include "platform/toolbox/memory.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/shapes/figures.h"
#include "ui/classlib/shapes/shape.h"

namespace kz {
namespace {

TEST(RegionForms, ARegionComesBackFromItsStoredForm) {
    RegionShape shape(0, 0, 10, 10);
    // The second rectangle runs from 20 to 25 across and from 5 to 25 down, so the union measures
    // 25 by 25, with a gap that a mere bounding box would lose.
    shape.UnionRect(20, 5, 5, 20);
    const Handle stored = shape.Flatten();
    ASSERT_NE(stored, nullptr);
    RegionShape copy;
    ASSERT_TRUE(copy.Unflatten(stored));
    EXPECT_EQ(copy.GetRegion(), shape.GetRegion());
    EXPECT_EQ(copy.GetWidth(), 25);
    EXPECT_EQ(copy.GetHeight(), 25);
    toolbox::DisposeHandle(stored);

    RegionShape empty;
    const Handle none = empty.Flatten();
    // An empty region is stored as the 36-byte header alone, with no rectangles after it.
    EXPECT_EQ(toolbox::GetHandleSize(none), 36);
    // The target starts out filled, so the test sees that reading an empty form really clears it.
    RegionShape filled(1, 1, 4, 4);
    ASSERT_TRUE(filled.Unflatten(none));
    EXPECT_TRUE(filled.GetRegion().IsEmpty());
    toolbox::DisposeHandle(none);
}

TEST(RegionForms, ADamagedFormLeavesTheShapeAsItWas) {
    RegionShape source(0, 0, 10, 10);
    source.UnionRect(20, 0, 10, 10);
    const Handle stored = source.Flatten();
    const std::span<uint8_t> good = HandleBytes(stored);
    // A copy of the bytes, so that each patch starts from the undamaged form and changes one field
    // only.
    const ByteVector original(good.begin(), good.end());
    const auto patched = [&](size_t offset, uint32_t value) {
        ByteVector bytes = original;
        StoreInteger<uint32_t>(bytes.data() + offset, value);
        return bytes;
    };
    // Rectangles follow the 36-byte header at 16 bytes each, as left, top, right and bottom. A
    // count of 0x10000001 times 16 is 0x100000010, which is cut to 16 in 32 bits, so a reader that
    // multiplies without care would take the form for a small one.
    const std::vector<ByteVector> damaged = {
        ByteVector(original.begin(), original.begin() + 20),  // shorter than the header
        ByteVector(original.begin(), original.end() - 1),     // a rectangle cut short
        patched(0, 0x52474E57),                               // another tag
        patched(12, 3),                                       // more rectangles than stored
        patched(12, 0x10000001),                              // a count that overflows
        patched(16, 7),                                       // a size that disagrees
        patched(36 + 8, 0xFFFFFFFF),                          // right left of left
        patched(36, 0x40000000),                              // beyond the coordinate plane
    };
    for (size_t index = 0; index < damaged.size(); ++index) {
        const Handle handle = NewHandleFrom(damaged[index]);
        RegionShape shape(1, 2, 3, 4);
        EXPECT_FALSE(shape.Unflatten(handle)) << index;
        // Left 1, top 2, width 3 and height 4 give the rectangle with top 2, left 1, bottom 6 and
        // right 4.
        EXPECT_EQ(shape.GetRegion(), Region(Rect(2, 1, 6, 4))) << index;
        toolbox::DisposeHandle(handle);
    }
    toolbox::DisposeHandle(stored);
}

}  // namespace
}  // namespace kz

namespace kz {
namespace {

TEST(PolygonForms, AClosedPolygonStreamsItsPointsInBothOrders) {
    PolygonShape polygon;
    polygon.AddPoint(0, 0);
    polygon.AddPoint(10, 0);
    polygon.AddPointRelative(0, 10);
    // Close repeats the first point at the end, so three corners make four points.
    polygon.Close();
    ASSERT_EQ(polygon.GetPointCount(), 4);
    EXPECT_EQ(polygon.GetPoints().back(), polygon.GetPoints().front());
    EXPECT_EQ(polygon.GetWidth(), 10);
    EXPECT_EQ(polygon.GetHeight(), 10);
    for (const StreamOrder order : {StreamOrder::Big, StreamOrder::Little}) {
        Handle handle = nullptr;
        HandleStream out(handle);
        // The first order is that of the source and the second that of the target, which is why
        // the reading stream below names them the other way round.
        out.SetByteOrders(StreamOrder::Native, order);
        ASSERT_EQ(out.OpenWrite(), 0);
        EXPECT_EQ(polygon.WriteTo(out, 0), 0);
        EXPECT_EQ(out.CloseWrite(Truncate::Yes), kNoError);
        // Four bytes of tag, two of count and eight for each of the four points make 38.
        EXPECT_EQ(toolbox::GetHandleSize(handle), 4 + 2 + 4 * 8);
        HandleStream in(handle);
        in.SetByteOrders(order, StreamOrder::Native);
        ASSERT_EQ(in.OpenRead(), 0);
        PolygonShape read;
        EXPECT_EQ(read.ReadFrom(in, 0), 0);
        EXPECT_EQ(in.CloseRead(), kNoError);
        EXPECT_EQ(read.GetPoints(), polygon.GetPoints());
        toolbox::DisposeHandle(handle);
    }
    // As a region: the pixels inside, which regions combine with.
    RegionShape area(polygon);
    // Point takes v before h, so this is 8 across and 2 down, inside the triangle (0, 0), (10, 0),
    // (10, 10).
    EXPECT_TRUE(area.GetRegion().Contains(Point(2, 8)));   // above the diagonal
    EXPECT_FALSE(area.GetRegion().Contains(Point(8, 2)));  // below it
    area.SubtractPolygon(polygon);
    EXPECT_TRUE(area.IsEmpty());

    // Stretching about the corner.
    polygon.SetSize(20, 5);
    // The corner (10, 10) moves to (20, 5) as the width doubles and the height halves.
    EXPECT_EQ(polygon.GetPoints()[2], (PolygonPoint{20, 5}));
}

TEST(PolygonForms, ADamagedFormLeavesThePolygonAsItWas) {
    const std::vector<std::vector<uint8_t>> damaged = {
        {'X', 'X', 'X', 'X', 0, 1, 0, 0, 0, 1, 0, 0, 0, 1},  // another tag
        {'P', 'O', 'L', 'Y', 0, 3, 0, 0, 0, 1, 0, 0, 0, 1},  // fewer points than counted
        {'P', 'O', 'L', 'Y', 0},                             // no whole count
    };
    for (size_t index = 0; index < damaged.size(); ++index) {
        Handle handle = NewHandleFrom(damaged[index]);
        HandleStream in(handle);
        in.SetByteOrders(StreamOrder::Big, StreamOrder::Native);
        ASSERT_EQ(in.OpenRead(), 0);
        PolygonShape polygon({{1, 1}, {5, 1}, {1, 5}});
        // The result is ignored because the rule under test is the polygon's state: 3 points and a
        // width of 4 must survive a read that breaks off at any of these places.
        static_cast<void>(polygon.ReadFrom(in, 0));
        DiscardResult(in.CloseRead(), "the read above fails on purpose");
        EXPECT_EQ(polygon.GetPointCount(), 3) << index;
        EXPECT_EQ(polygon.GetWidth(), 4) << index;
        toolbox::DisposeHandle(handle);
    }
}

TEST(PlainShapes, ArcAnglesAreBroughtIntoTheirRange) {
    constexpr double kPi = std::numbers::pi;
    // A whole turn counts as pi here, so degrees are multiplied by pi / 360. A start of -90
    // becomes 270 and then 3 pi / 4, as starts are made non-negative. An arc only loses whole
    // turns and keeps its sign: -400 becomes -40, which is -pi / 9, and 360 becomes 0.
    const struct {
        ArcAngles angles;
        double start;
        double arc;
    } cases[] = {
        {ArcAngles::FromDegrees(-90, 45), 3 * kPi / 4, kPi / 8},
        {ArcAngles::FromDegrees(450, -400), kPi / 4, -kPi / 9},
        {ArcAngles::FromDegrees(360, 360), 0, 0},
        {ArcAngles::FromTurnUnit(-kPi / 4, -5 * kPi / 4), 3 * kPi / 4, -kPi / 4},
    };
    for (size_t index = 0; index < std::size(cases); ++index) {
        EXPECT_NEAR(cases[index].angles.start, cases[index].start, 1e-12) << index;
        EXPECT_NEAR(cases[index].angles.arc, cases[index].arc, 1e-12) << index;
    }
    const ArcShapeB arc(0, 0, 10, 10, int16_t{-90}, int16_t{10});
    EXPECT_NEAR(arc.GetStartAngle(), 3 * kPi / 4, 1e-12);
}

TEST(PlainShapes, ALineKeepsItsLeftEndAndWhetherItRises) {
    // The top is that of the left end, not the higher one: from (0, 20) to (10, 0) it is 20. A
    // vertical line takes its first point here, and a level line counts as rising.
    const struct {
        LineShape line;
        int32_t left, top, width, height;
        bool rising;
    } cases[] = {
        {LineShape(10, 20, 0, 0), 0, 0, 10, 20, false},
        {LineShape(0, 20, 10, 0), 0, 20, 10, 20, true},
        {LineShape(5, 8, 5, 2), 5, 8, 0, 6, true},
        {LineShape(3, 4, 9, 4), 3, 4, 6, 0, true},
    };
    for (size_t index = 0; index < std::size(cases); ++index) {
        const auto& [line, left, top, width, height, rising] = cases[index];
        EXPECT_EQ(line.GetLeft(), left) << index;
        EXPECT_EQ(line.GetTop(), top) << index;
        EXPECT_EQ(line.GetWidth(), width) << index;
        EXPECT_EQ(line.GetHeight(), height) << index;
        EXPECT_EQ(line.IsRising(), rising) << index;
    }
    LineShape line(0, 0, 10, 10);
    // The sign of the height chooses the slope and its absolute value is kept. The call through
    // Shape below must follow the same rule.
    line.SetSize(4, -6);
    EXPECT_FALSE(line.IsRising());
    EXPECT_EQ(line.GetHeight(), 6);
    static_cast<Shape&>(line).SetSize(4, 6);
    EXPECT_TRUE(line.IsRising());
}

TEST(PlainShapes, RegionsCombineWithOvalsAndRoundedRectangles) {
    OvalShape oval;
    oval.SetBounds(0, 0, 20, 10);
    RegionShape region(oval);
    EXPECT_EQ(region.GetWidth(), 20);
    EXPECT_EQ(region.GetHeight(), 10);
    EXPECT_TRUE(region.ContainsPoint(PanePoint(10, 5)));
    EXPECT_FALSE(region.ContainsPoint(PanePoint(0, 0)));  // a corner lies outside the oval

    const RectShapeB rounded(0, 0, 20, 20, 8, 8);
    region.UnionRoundRect(rounded);
    EXPECT_EQ(region.GetHeight(), 20);
    EXPECT_TRUE(region.ContainsPoint(PanePoint(0, 10)));
    // The lowest row at the left edge falls in the part cut off by the rounded corner, while
    // halfway down the edge is straight.
    EXPECT_FALSE(region.ContainsPoint(PanePoint(0, 19)));

    region.SubtractOval(oval);
    EXPECT_FALSE(region.ContainsPoint(PanePoint(10, 5)));
    EXPECT_TRUE(region.ContainsPoint(PanePoint(10, 15)));

    // What is left of the rounded rectangle cancels out, and the part the oval had taken away
    // comes back.
    region.XorRoundRect(rounded);
    EXPECT_TRUE(region.ContainsPoint(PanePoint(10, 5)));
    EXPECT_FALSE(region.ContainsPoint(PanePoint(10, 15)));

    // Corners of size 0 make a plain square from 4 to 10 both ways. The oval trims its lower left
    // but keeps its top and left edges.
    region.CopyRoundRect(RectShapeB(4, 4, 6, 6, 0, 0));
    region.IntersectOval(oval);
    EXPECT_EQ(region.GetLeft(), 4);
    EXPECT_EQ(region.GetTop(), 4);
    EXPECT_TRUE(region.ContainsPoint(PanePoint(9, 9)));
}

}  // namespace
}  // namespace kz
