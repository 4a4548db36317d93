/*
 * Checks that drawing between a begin and an end goes to an offscreen world and reaches the port
 * when the outermost nest ends. Nests are counted, and the current level, world and mode are state
 * shared by the whole process, so each begin needs its end or an abandon. The tests paint black
 * into a small window and look at single pixels before and after the ends. The last ones draw
 * tiled pictures straight into the window, without a nest.
 */
#include "forms/runtime/drawing/offscreen_nest.h"

#include <gtest/gtest.h>

#include "forms/process_hooks.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/memory.h"
#include "support/drawing_samples.h"

namespace kz {
namespace {

// Top, left, bottom, right, so the area is 50 high and 80 wide and contains kInside; points are
// given as row, then column.
constexpr Rect kArea{10, 10, 60, 90};
constexpr Point kInside{20, 20};

bool IsBlack(const Port& port, Point where) {
    return port.surface.ColorAt(where) == 0x000000;
}

class OffscreenNestTest : public testing::Test {
protected:
    OffscreenNestTest() { SetOffscreenMode(kOffscreenScreenWorld); }
    // A mode asked for during a nest waits until the nest is over. Nests that a failed test left
    // open are therefore abandoned first, and the mode is reset after that, so the next test
    // starts from level 0.
    ~OffscreenNestTest() override {
        while (GetOffscreenLevel() > 0) AbandonOffscreenNest();
        SetOffscreenMode(kOffscreenScreenWorld);
    }

    std::unique_ptr<GraphicsWorld> window_ = test::SelectNewWorld({0, 0, 100, 120});
};

TEST_F(OffscreenNestTest, OnlyTheOutermostEndReachesThePort) {
    for (const int16_t mode : {kOffscreenScreenWorld, kOffscreenPerNest}) {
        SetOffscreenMode(mode);
        toolbox::SetPort(window_.get());
        toolbox::EraseRect(window_->portRect);
        BeginOffscreenNestRect(kArea);
        BeginOffscreenNestRect(kArea);
        EXPECT_EQ(GetOffscreenLevel(), 2) << mode;
        ASSERT_NE(GetOffscreenWorld(), nullptr) << mode;
        EXPECT_EQ(toolbox::GetPort(), GetOffscreenWorld()) << mode;
        EXPECT_TRUE(IsDrawingOffscreen());
        toolbox::PaintRect(kArea);

        // The inner end just lowers the level. The painting stays in the offscreen world, and the
        // window remains white until the second end brings it over.
        EndOffscreenNest();
        EXPECT_FALSE(IsBlack(*window_, kInside)) << mode;
        EndOffscreenNest();
        EXPECT_TRUE(IsBlack(*window_, kInside)) << mode;
        EXPECT_EQ(toolbox::GetPort(), window_.get()) << mode;
        EXPECT_EQ(GetOffscreenLevel(), 0) << mode;
        EXPECT_EQ(GetOffscreenWorld(), nullptr) << mode;
    }
}

TEST_F(OffscreenNestTest, TheWorldDrawsInThePortsCoordinatesAndOnlyInsideTheRectangle) {
    // A window whose origin puts form coordinate 0 below a banner, and a nest over part of the
    // banner, above form coordinate 0.
    for (const int16_t mode : {kOffscreenScreenWorld, kOffscreenPerNest}) {
        SetOffscreenMode(mode);
        toolbox::EraseRect(window_->portRect);
        toolbox::SetOrigin(0, -66);
        // With the origin at -66, form rows -60 to -40 are window rows 6 to 26, and the columns
        // are 10 to 30. Row 10 therefore lies inside, row 5 and column 40 outside, although the
        // painting below covers the whole window.
        BeginOffscreenNestRect({-60, 10, -40, 30});
        EXPECT_EQ(GetOffscreenLevel(), 1) << mode;
        EXPECT_FALSE(IsBlack(*window_, {10, 15})) << mode;
        toolbox::PaintRect({-66, 0, 34, 120});
        EndOffscreenNest();
        toolbox::SetOrigin(0, 0);
        EXPECT_TRUE(IsBlack(*window_, {10, 15})) << mode;
        EXPECT_FALSE(IsBlack(*window_, {5, 15})) << mode;   // above the rectangle
        EXPECT_FALSE(IsBlack(*window_, {10, 40})) << mode;  // beside it
    }
}

TEST_F(OffscreenNestTest, AnAbandonedNestLeavesThePortAsItWas) {
    BeginOffscreenNestRect(kArea);
    toolbox::PaintRect(kArea);
    AbandonOffscreenNest();
    EXPECT_FALSE(IsBlack(*window_, kInside));
    EXPECT_EQ(toolbox::GetPort(), window_.get());
    EXPECT_EQ(GetOffscreenLevel(), 0);
}

TEST_F(OffscreenNestTest, WithDrawingOffNothingIsRedirected) {
    SetOffscreenMode(kOffscreenOff);
    BeginOffscreenNestRect(kArea);
    EXPECT_EQ(GetOffscreenLevel(), 0);
    EXPECT_EQ(toolbox::GetPort(), window_.get());
    toolbox::PaintRect(kArea);
    EXPECT_TRUE(IsBlack(*window_, kInside));
    EndOffscreenNest();
    EXPECT_EQ(GetOffscreenWorld(), nullptr);
}

TEST_F(OffscreenNestTest, AnInnerBeginOnAnotherPortIsCountedButDrawsDirectly) {
    const auto other = test::SelectNewWorld({0, 0, 50, 50});
    toolbox::SetPort(window_.get());
    BeginOffscreenNestRect(kArea);
    GraphicsWorld* const world = GetOffscreenWorld();
    BeginOffscreenNestInPort({0, 0, 50, 50}, other.get());
    // The level stays at 1: a begin on another port is remembered, so that its end can be matched,
    // but it doesn't raise the level or redirect that port.
    EXPECT_EQ(GetOffscreenLevel(), 1);
    toolbox::SetPort(other.get());
    toolbox::PaintRect({0, 0, 50, 50});
    EXPECT_TRUE(IsBlack(*other, kInside));
    toolbox::SetPort(world);
    EndOffscreenNest();
    // The outer nest is still open: the inner end only matched the inner begin.
    EXPECT_EQ(GetOffscreenWorld(), world);
    toolbox::PaintRect(kArea);
    EndOffscreenNest();
    EXPECT_TRUE(IsBlack(*window_, kInside));
}

TEST_F(OffscreenNestTest, AModeAskedForDuringANestWaitsForTheNextOne) {
    BeginOffscreenNestRect(kArea);
    // The call returns the mode in force, not the one asked for. The two getters keep them apart
    // for as long as the nest is open.
    EXPECT_EQ(SetOffscreenMode(kOffscreenOff), kOffscreenScreenWorld);
    EXPECT_EQ(GetOffscreenMode(), kOffscreenScreenWorld);
    EXPECT_EQ(GetRequestedOffscreenMode(), kOffscreenOff);
    EndOffscreenNest();
    BeginOffscreenNestRect(kArea);
    EXPECT_EQ(GetOffscreenLevel(), 0);
    EndOffscreenNest();

    // Keeping the world while the screen-sized one is in force changes nothing.
    SetOffscreenMode(kOffscreenScreenWorld);
    // A nest is begun and ended here so that the screen-sized mode is surely in force before the
    // other one is asked for.
    BeginOffscreenNestRect(kArea);
    EndOffscreenNest();
    SetOffscreenMode(kOffscreenKeptWorld);
    BeginOffscreenNestRect(kArea);
    EXPECT_EQ(GetOffscreenMode(), kOffscreenScreenWorld);
    EXPECT_EQ(GetOffscreenLevel(), 1);
    EndOffscreenNest();
}

TEST_F(OffscreenNestTest, ALargeRectangleGetsAWorldOfItsSizeThatSmallerNestsReuse) {
    const auto huge = test::SelectNewWorld({0, 0, 2000, 2400});
    BeginOffscreenNestRect({0, 0, 2000, 2400});
    // The world outlives its nest, as the smaller nest on another port gets the same pointer
    // below. It may be larger than the rectangle, hence the comparisons with "at least".
    GraphicsWorld* const world = GetOffscreenWorld();
    ASSERT_NE(world, nullptr);
    EXPECT_GE(world->portRect.Height(), 2000);
    EXPECT_GE(world->portRect.Width(), 2400);
    EndOffscreenNest();

    toolbox::SetPort(window_.get());
    BeginOffscreenNestRect(kArea);
    EXPECT_EQ(GetOffscreenWorld(), world);
    EndOffscreenNest();
}

TEST_F(OffscreenNestTest, TheNestPortOfTheWorldIsTheWindow) {
    const auto other = test::SelectNewWorld({0, 0, 10, 10});
    toolbox::SetPort(window_.get());
    EXPECT_EQ(GetOffscreenNestPort(window_.get()), window_.get());
    BeginOffscreenNestRect(kArea);
    // During a nest the current port is the world, so code that needs the window has to ask for it
    // this way. A port that takes no part comes back unchanged, as the window itself does outside
    // a nest.
    EXPECT_EQ(GetOffscreenNestPort(GetOffscreenWorld()), window_.get());
    EXPECT_EQ(GetOffscreenNestPort(other.get()), other.get());
    EndOffscreenNest();
}

TEST_F(OffscreenNestTest, EndsWithoutANestAndEmptyRectanglesOpenNothing) {
    EndOffscreenNest();
    AbandonOffscreenNest();
    BeginOffscreenNestRect({});
    EXPECT_EQ(GetOffscreenLevel(), 0);
    EXPECT_EQ(toolbox::GetPort(), window_.get());
    // The failed begin left nothing open that a later nest would have to match.
    BeginOffscreenNestRect(kArea);
    EXPECT_EQ(GetOffscreenLevel(), 1);
    EndOffscreenNest();
    EXPECT_EQ(GetOffscreenLevel(), 0);
}

// A 10 x 10 picture with a black pixel in its top left corner.
Handle DotPicture() {
    const Handle picture = toolbox::OpenPicture({0, 0, 10, 10});
    toolbox::PaintRect({0, 0, 1, 1});
    toolbox::ClosePicture();
    return picture;
}

TEST_F(OffscreenNestTest, TilesLineUpWithTheRectangleWhereverTheVisiblePartStarts) {
    const Handle picture = DotPicture();
    for (const TileTransfer transfer : {TileTransfer::Opaque, TileTransfer::Transparent}) {
        toolbox::EraseRect(window_->portRect);
        toolbox::ClipRect({25, 0, 100, 120});
        // Tiles are counted from the rectangle's corner at 5, 5, not from the clip. Columns begin
        // at 5, 15, 25 and 35, so the dots at {35, 15} and {55, 35} belong to the second and the
        // fourth one. The dot at {15, 5} is clipped away, and the rectangle ends before row 65 and
        // column 45.
        DrawTiledPicture(picture, {5, 5, 65, 45}, transfer);
        toolbox::ClipRect(window_->portRect);
        // Rows of tiles begin at 5, 15, 25, 35, ...: the third row is the first one visible.
        EXPECT_FALSE(IsBlack(*window_, {15, 5}));
        EXPECT_TRUE(IsBlack(*window_, {25, 5}));
        EXPECT_TRUE(IsBlack(*window_, {35, 15}));
        EXPECT_TRUE(IsBlack(*window_, {55, 35}));
        EXPECT_FALSE(IsBlack(*window_, {26, 5}));
        EXPECT_FALSE(IsBlack(*window_, {65, 5}));  // below the rectangle
        EXPECT_FALSE(IsBlack(*window_, {25, 45}));
    }
    toolbox::KillPicture(picture);
}

TEST_F(OffscreenNestTest, APictureWithoutAFrameTilesNothing) {
    // Ten cleared bytes give a frame without width or height, and so no step from one tile to the
    // next. A null picture has to be turned away as well.
    const Handle empty = toolbox::NewHandleClear(10);
    DrawTiledPicture(empty, {0, 0, 100, 120}, TileTransfer::Opaque);
    DrawTiledPicture(nullptr, {0, 0, 100, 120}, TileTransfer::Opaque);
    EXPECT_FALSE(IsBlack(*window_, {0, 0}));
    toolbox::DisposeHandle(empty);
}

}  // namespace
}  // namespace kz
