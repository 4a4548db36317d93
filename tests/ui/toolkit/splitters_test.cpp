/*
 * Checks how placed objects follow a splitter or the window's edge, and how far either may go. The
 * first tests work on plain lists of objects: zones are built around a splitter or the window's
 * edge, and an object's options decide which of its sides follow. SplitterDrag adds a real window
 * and a played mouse, and moves the splitter through MoveSplitter, which updates the rectangles in
 * the list. Rectangles are written top, left, bottom, right, and points vertical first.
 */
#include "ui/toolkit/placement/splitters.h"

#include <gtest/gtest.h>

#include "platform/toolbox/drawing/guards.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

using namespace resize_option;

constexpr PlacedObject Object(Rect rect, uint8_t options) {
    return {.rect = rect, .options = options};
}
constexpr PlacedObject Splitter(Rect rect) {
    return {.rect = rect, .splitter = SplitterAxis::Vertical};
}

// The splitter moves 25 to the right. An object without options moves along whole, from 200-260 to
// 225-285; a growing one moves its left edge only and gets narrower; one with the move option
// stays, as it follows the window's edge and not the splitter.
TEST(Placement, ObjectsBesideASplitterFollowByTheirOptions) {
    const Rect right{20, 200, 40, 260};
    const struct {
        uint8_t options;
        Rect expected;
    } cases[] = {
        {0, right.Moved(25, 0)},
        {kGrowHorizontally, {20, 225, 40, 260}},
        {kMoveHorizontally, right},
    };
    for (const auto& [options, expected] : cases) {
        std::vector<PlacedObject> objects = {Splitter({10, 150, 190, 156}), Object(right, options)};
        ResizeZones zones;
        const int16_t id = BuildResizeZones(objects, zones, kWholePlane, SplitterAxis::Vertical, 0);
        ASSERT_EQ(id, 1);
        // An empty result counts as an object that stays where it is, hence the old rectangle as
        // the fallback.
        const std::optional<Rect> moved = ResizeObjectByZones(objects[1], zones, id, 25);
        EXPECT_EQ(moved.value_or(right), expected) << int(options);
    }
}

TEST(Placement, AWiderWindowMovesGrowsOrKeepsObjects) {
    // Only what lies beyond the last splitter sees the window's right edge move.
    std::vector<PlacedObject> objects = {
        Object({10, 110, 30, 160}, kMoveHorizontally),
        Object({40, 110, 60, 160}, kGrowHorizontally),
        Object({70, 110, 90, 160}, 0),
        Object({100, 110, 101, 160}, kGrowHorizontally),  // a line, one pixel high
        Splitter({0, 100, 200, 104}),
        Object({110, 80, 130, 160}, kGrowHorizontally),  // across the splitter
        Object({140, 10, 160, 60}, kMoveHorizontally),   // before it
    };
    // The window gets 20 wider and no higher. The result lists the indexes of the objects whose
    // rectangles changed, so the fixed object, the splitter and the object before it are missing
    // from it.
    const std::vector<size_t> changed = ResizeFormObjectsForWindow(objects, 20, 0);
    EXPECT_EQ(objects[0].rect, Rect(10, 130, 30, 180));
    EXPECT_EQ(objects[1].rect, Rect(40, 110, 60, 180));
    EXPECT_EQ(objects[2].rect, Rect(70, 110, 90, 160));
    EXPECT_EQ(objects[3].rect, Rect(100, 110, 101, 180));
    EXPECT_EQ(objects[4].rect, Rect(0, 100, 200, 104)) << "splitters keep their place";
    EXPECT_EQ(objects[5].rect, Rect(110, 80, 130, 180)) << "its right corners are in the zone";
    EXPECT_EQ(objects[6].rect, Rect(140, 10, 160, 60));
    EXPECT_EQ(changed, (std::vector<size_t>{0, 1, 3, 5}));
}

TEST(Placement, ZoneLimitsAndObjectsBoundASplitter) {
    std::vector<PlacedObject> objects = {
        Object({10, 10, 190, 140}, kGrowHorizontally),
        Splitter({10, 140, 190, 146}),
        Object({10, 146, 190, 290}, kGrowHorizontally),
    };
    ResizeZones zones;
    // The last argument is the splitter's index in the list. At first the zone is bounded only by
    // the given area, 0 to 400; ObjectExtentLimits then narrows the same limits to the outer edges
    // of the neighbours, 10 and 290.
    const int16_t id =
        BuildResizeZones(objects, zones, {0, 0, 300, 400}, SplitterAxis::Vertical, 1);
    EdgeLimits limits = GetZoneEdgeLimits(zones, id);
    EXPECT_EQ(limits.minimum, 0);
    EXPECT_EQ(limits.maximum, 400);
    ObjectExtentLimits(objects, SplitterAxis::Vertical, objects[1].rect, id, limits);
    EXPECT_EQ(limits.minimum, 10) << "the left object may shrink to nothing";
    EXPECT_EQ(limits.maximum, 290);
}

class SplitterDrag : public DesktopTest {
protected:
    // Member initializers run before this body, so the window is already open when the event loop
    // runs.
    SplitterDrag() { RunEventLoop(); }

    Point Global(Point local) const {
        // The conversion uses the current port, so the window's port has to be set for the length
        // of the call.
        const ScopedPort port(window);
        return toolbox::LocalToGlobal(local);
    }

    // A delta of 0 lets the splitter follow the mouse; another value moves it by that much without
    // one. The result is the distance it really moved, and 1 is the splitter's index.
    int Move(int delta) {
        const ScopedPort port(window);
        return MoveSplitter({.content = {0, 0, 200, 300}}, objects, 1, delta);
    }

    WindowPtr window = OpenWindow({100, 100, 300, 400}, "Split");
    std::vector<PlacedObject> objects = {
        Object({10, 10, 190, 140}, kGrowHorizontally),
        Splitter({10, 140, 190, 146}),
        Object({10, 146, 190, 290}, kGrowHorizontally),
        Object({10, 292, 30, 298}, kMoveHorizontally),
    };
};

TEST_F(SplitterDrag, ASplitterDraggedByTheMouseMovesItsNeighbours) {
    user::Press(Global({100, 143}));
    user::MoveTo(Global({100, 160}));
    user::MoveTo(Global({100, 173}));
    user::Release(Global({100, 173}));
    // Takes the mouse-down out of the queue before the splitter is tracked. The press at 143 is
    // inside the splitter, 140 to 146, and the release at 173 makes the distance 30.
    static_cast<void>(NextEvent(kMouseDownMask));
    EXPECT_EQ(Move(0), 30);
    EXPECT_EQ(objects[0].rect, Rect(10, 10, 190, 170));
    EXPECT_EQ(objects[1].rect, Rect(10, 170, 190, 176));
    EXPECT_EQ(objects[2].rect, Rect(10, 176, 190, 290));
    EXPECT_EQ(objects[3].rect, Rect(10, 292, 30, 298));
}

TEST_F(SplitterDrag, ADragStopsShortOfTheLimits) {
    user::Press(Global({100, 143}));
    user::MoveTo(Global({100, 5}));
    user::Release(Global({100, 5}));
    static_cast<void>(NextEvent(kMouseDownMask));
    // The mouse asks for 5 - 143 = -138, which would put the splitter at 2. It stops at 16, a move
    // of -124, and leaves the left object six pixels wide.
    EXPECT_EQ(Move(0), 16 - 140) << "six pixels inside the limit of 10";
    EXPECT_EQ(objects[0].rect, Rect(10, 10, 190, 16));
}

TEST_F(SplitterDrag, AProgramMovesASplitterNoFurtherThanItsLimits) {
    // Unlike a drag, a move by the program goes right up to the limit: the splitter's right edge
    // goes from 146 to 290, which is 144, and the right object is left with no width.
    EXPECT_EQ(Move(1000), 290 - 146);
    EXPECT_EQ(objects[1].rect, Rect(10, 284, 190, 290));
    EXPECT_EQ(objects[2].rect, Rect(10, 290, 190, 290));
    EXPECT_EQ(Move(-5), -5);
    EXPECT_EQ(objects[1].rect, Rect(10, 279, 190, 285));
}

}  // namespace
}  // namespace kz::test

namespace kz::test {
namespace {

TEST(Placement, AWindowIsNoSmallerThanItsObjectsAllow) {
    const std::vector<PlacedObject> objects = {
        Object({10, 10, 30, 100}, 0),                   // stays, and scrolls into view
        Object({40, 10, 60, 200}, kGrowHorizontally),   // shrinks to nothing at 400 - 190
        Object({70, 150, 90, 190}, kMoveHorizontally),  // moves in from the right
    };
    const PlacementWindow window{.content = {0, 0, 300, 400}};
    // The growing object is 190 wide, so the form can lose that much: 400 - 190 = 210. This
    // overrides the stored minimum of 50, while the stored maximum of 800 stands.
    const WindowSizeLimits limits = ComputeWindowSizeLimits(
        window, objects, {.storedWidth = SizeRange{50, 800}, .formWidth = 400, .formHeight = 300});
    EXPECT_EQ(limits.width.minimum, 210);
    EXPECT_EQ(limits.width.maximum, 800);
    EXPECT_EQ(limits.height.minimum, 300) << "without stored limits, the form's own height";
    EXPECT_EQ(limits.height.maximum, 300);

    // Without automatic placement the objects are not consulted, and the stored range holds even
    // though it is far below the form's width.
    const WindowSizeLimits fixed = ComputeWindowSizeLimits(
        window, objects,
        {.automaticPlacement = false, .storedWidth = SizeRange{10, 20}, .formWidth = 400});
    EXPECT_EQ(fixed.width.minimum, 10);
    EXPECT_EQ(fixed.width.maximum, 20);
}

}  // namespace
}  // namespace kz::test
