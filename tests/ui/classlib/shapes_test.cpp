#include <gtest/gtest.h>

#include "foundation/classlib/streams/memory_streams.h"
#include "foundation/classlib/streams/stream.h"
#include "platform/byte_io.h"
#include "platform/byte_order.h"
#include "platform/toolbox/memory.h"
#include "ui/classlib/shapes/figures.h"
#include "ui/classlib/shapes/shape.h"

namespace kz {
namespace {

TEST(RegionForms, ARegionComesBackFromItsStoredForm) {
    RegionShape shape(0, 0, 10, 10);
    shape.UnionRect(20, 5, 5, 20);
    const Handle stored = shape.Flatten();
    ASSERT_NE(stored, nullptr);
    RegionShape copy;
    ASSERT_TRUE(copy.Unflatten(stored));
    EXPECT_EQ(copy.GetRegion(), shape.GetRegion());
    EXPECT_EQ(copy.GetWidth(), 25);
    EXPECT_EQ(copy.GetHeight(), 25);
    TbDisposeHandle(stored);

    RegionShape empty;
    const Handle none = empty.Flatten();
    EXPECT_EQ(TbGetHandleSize(none), 36);
    RegionShape filled(1, 1, 4, 4);
    ASSERT_TRUE(filled.Unflatten(none));
    EXPECT_TRUE(filled.GetRegion().IsEmpty());
    TbDisposeHandle(none);
}

TEST(RegionForms, ADamagedFormLeavesTheShapeAsItWas) {
    RegionShape source(0, 0, 10, 10);
    source.UnionRect(20, 0, 10, 10);
    const Handle stored = source.Flatten();
    const std::span<uint8_t> good = HandleBytes(stored);
    const ByteVector original(good.begin(), good.end());
    const auto patched = [&](size_t offset, uint32_t value) {
        ByteVector bytes = original;
        StoreInteger<uint32_t>(bytes.data() + offset, value);
        return bytes;
    };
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
        EXPECT_EQ(shape.GetRegion(), Region(Rect(2, 1, 6, 4))) << index;
        TbDisposeHandle(handle);
    }
    TbDisposeHandle(stored);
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
    polygon.Close();
    ASSERT_EQ(polygon.GetPointCount(), 4);
    EXPECT_EQ(polygon.GetPoints().back(), polygon.GetPoints().front());
    EXPECT_EQ(polygon.GetWidth(), 10);
    EXPECT_EQ(polygon.GetHeight(), 10);
    for (const StreamOrder order : {StreamOrder::Big, StreamOrder::Little}) {
        Handle handle = nullptr;
        HandleStream out(handle);
        out.SetByteOrders(StreamOrder::Native, order);
        ASSERT_EQ(out.OpenWrite(), 0);
        EXPECT_EQ(polygon.WriteTo(out, 0), 0);
        out.CloseWrite(Truncate::Yes);
        EXPECT_EQ(TbGetHandleSize(handle), 4 + 2 + 4 * 8);
        HandleStream in(handle);
        in.SetByteOrders(order, StreamOrder::Native);
        ASSERT_EQ(in.OpenRead(), 0);
        PolygonShape read;
        EXPECT_EQ(read.ReadFrom(in, 0), 0);
        in.CloseRead();
        EXPECT_EQ(read.GetPoints(), polygon.GetPoints());
        TbDisposeHandle(handle);
    }
    // As a region: the pixels inside, which regions combine with.
    RegionShape area(polygon);
    EXPECT_TRUE(area.GetRegion().Contains(Point(2, 8)));   // above the diagonal
    EXPECT_FALSE(area.GetRegion().Contains(Point(8, 2)));  // below it
    area.SubtractPolygon(polygon);
    EXPECT_TRUE(area.IsEmpty());

    // Stretching about the corner.
    polygon.SetSize(20, 5);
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
        static_cast<void>(polygon.ReadFrom(in, 0));
        in.CloseRead();
        EXPECT_EQ(polygon.GetPointCount(), 3) << index;
        EXPECT_EQ(polygon.GetWidth(), 4) << index;
        TbDisposeHandle(handle);
    }
}

}  // namespace
}  // namespace kz
