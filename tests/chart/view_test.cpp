// The document view: layout from the display options, the plane, scrolling, zoom and the grid.
#include <gtest/gtest.h>

#include "chart/draw/coordinates.h"
#include "chart/draw/view.h"
#include "chart/objects/objects.h"
#include "chart/objects/shapes.h"
#include "platform/toolbox/drawing/guards.h"
#include "support/desktop_fixture.h"
#include "support/drawing_samples.h"

namespace kz::chart {
namespace {

// One pixel at zoom one is 1024 document units, so a 576-pixel page is 589824 units wide.
constexpr DocumentUnit kPixel = 1024;
// Rectangles are top, left, bottom, right: this content area is 200 pixels high and 300 wide.
constexpr Rect kContent{20, 10, 220, 310};

class ChartView : public ::testing::Test {
protected:
    // `world` is declared before `document`, so the graphics world is already selected when this
    // body lays the view out.
    ChartView() { NewDocumentView(document, kContent); }

    std::unique_ptr<GraphicsWorld> world = test::SelectNewWorld({0, 0, 240, 330});
    ChartDocument document;
};

TEST_F(ChartView, TheDrawingAreaIsWhatTheOptionsLeave) {
    EXPECT_EQ(document.scrollBarWidth, kAreaScrollBarWidth);
    // The tool row takes 27 pixels at the top (20 to 47), and the scroll bars take 12 at the
    // bottom and 12 at the right.
    EXPECT_EQ(document.drawRect, (Rect{47, 10, 208, 298}));
    EXPECT_EQ(GetOriginPixel(document), (Point{47, 10}));
    // Each bar is 13 pixels thick and reaches one pixel over the drawing area and the content
    // edge, so that neighbouring frames share a line.
    EXPECT_EQ(VerticalScrollBarRect(document), (Rect{19, 298, 209, 311}));
    EXPECT_EQ(HorizontalScrollBarRect(document), (Rect{208, 9, 221, 299}));
    EXPECT_EQ(ToolRowRect(document), (Rect{20, 9, 47, 298}));

    ToggleOption(document, DisplayOption::ScrollBars);
    EXPECT_EQ(document.drawRect, (Rect{47, 10, 220, 310}));
    EXPECT_TRUE(document.modified);
    ToggleOption(document, DisplayOption::ScrollBars);
    ToggleOption(document, DisplayOption::Rulers);
    // The rulers take 16 pixels from the top and 24 from the left; their rectangles start one
    // pixel early (33 and 62) to share the corner's border.
    EXPECT_EQ(document.drawRect, (Rect{47 + 16, 10 + 24, 208, 298}));
    const RulerSettings& rulers = document.settings.rulerSettings;
    EXPECT_EQ(rulers.cornerRect, (Rect{47, 10, 63, 34}));
    EXPECT_EQ(rulers.topRulerRect, (Rect{47, 33, 63, 298}));
    EXPECT_EQ(rulers.leftRulerRect, (Rect{62, 10, 208, 34}));
    ToggleOption(document, DisplayOption::ToolRow);
    ToggleOption(document, DisplayOption::ChartButton);
    // With both options toggled, the 27 pixels of the row are given back, and just the ruler's 16
    // remain above the drawing area.
    EXPECT_EQ(document.drawRect.top, 20 + 16);
    EXPECT_EQ(document.menuStates[18].checked, 1 << 3 | 1 << 4);  // scroll bars and rulers

    document.settings.zoomBoxShown = 1;
    // The zoom box takes 32 pixels from the left end of the bar, which moves from 9 to 41.
    EXPECT_EQ(HorizontalScrollBarRect(document).left, 41);
}

TEST_F(ChartView, ThePlaneIsThreePagesWideAndTwoHighAboutTheOrigin) {
    constexpr DocumentUnit kWidth = 576 * kPixel;
    constexpr DocumentUnit kHeight = 756 * kPixel;
    // The top is greater than the bottom because document coordinates grow upwards, while pixel
    // rows grow downwards.
    EXPECT_EQ(document.settings.pageBounds,
              (DocumentRect{kHeight, -(3 * kWidth / 2), -kHeight, 3 * kWidth / 2}));
    EXPECT_EQ(GetViewOrigin(document), (DocumentPoint{kHeight, -(3 * kWidth / 2)}));
    EXPECT_EQ(document.settings.pageMargins, (PageMargins{18, 18, 18, 18}));
    EXPECT_EQ(document.settings.zoom, kFixedOne);
    // The view shows 288 of the plane's 1728 pixels: 90 steps of 8 to either side of the middle.
    EXPECT_EQ(HorizontalScrollSetting(document), (ScrollSetting{-90, 90, -90}));
}

TEST_F(ChartView, ScrollingIsLimitedAndMovesTheOrigin) {
    const DocumentPoint before = GetViewOrigin(document);
    // One call moves the view by at most 4096 pixels in a direction. This limit is not the edge of
    // the plane, which is just 1728 pixels wide. A negative vertical distance raises the origin.
    ScrollView(document, 10000, -20);
    EXPECT_EQ(GetViewOrigin(document).h, before.h + 4096 * kPixel);
    EXPECT_EQ(GetViewOrigin(document).v, before.v + 20 * kPixel);

    // ScrollTo, in contrast, holds its target to the plane: a position far to the left and far up
    // ends at the top left corner, where the view started.
    ScrollTo(document, ScrollApply::Now, ScrollCentre::Corner, -(1 << 30), 1 << 30);
    EXPECT_EQ(GetViewOrigin(document), before);
    EXPECT_EQ(HorizontalScrollSetting(document).value, -90);
    // At the left end nothing is left to scroll leftwards; rightwards there is.
    EXPECT_FALSE(AutoScroll(document, {100, 5}));
    // Column 300 lies past the drawing area's right edge at 298, and one call scrolls four steps
    // of 8 pixels.
    EXPECT_TRUE(AutoScroll(document, {100, 300}));
    EXPECT_EQ(GetViewOrigin(document).h, before.h + 32 * kPixel);
}

TEST_F(ChartView, ZoomingRemembersWhereItCameFrom) {
    SetZoom(document, ZoomGiven::Zoom, 2 * kFixedOne, ScrollCentre::Corner, {0, 0});
    EXPECT_EQ(document.settings.zoom, 2 * kFixedOne);
    EXPECT_EQ(document.settings.scaleH, 2 * kFixedOne << 6);
    EXPECT_EQ(GetViewOrigin(document), (DocumentPoint{0, 0}));
    RememberZoom(document);
    // A ratio multiplies the current zoom: 2 times 1/4 gives 1/2. The new origin differs from the
    // remembered one, so the recall below has something to restore.
    SetZoom(document, ZoomGiven::Ratio, kFixedOne / 4, ScrollCentre::Corner, {0, -100000});
    EXPECT_EQ(document.settings.zoom, kFixedOne / 2);
    // The position remembered for this zoom wins over the point passed in.
    RecallZoom(document, 2 * kFixedOne, {5000, 5000});
    EXPECT_EQ(GetViewOrigin(document), (DocumentPoint{0, 0}));
    // Scrolling makes the remembered positions stale, so they are dropped.
    ScrollView(document, 8, 0);
    EXPECT_TRUE(document.zoomPositions.empty());
}

TEST_F(ChartView, ZoomToFitShrinksOnlyWhatDoesNotFit) {
    document.settings.pageBounds = {50 * kPixel, 0, 0, 50 * kPixel};
    document.settings.pageSize = {50 * kPixel, 50 * kPixel};
    document.settings.pageMargins = {};
    // A page of 50 pixels would fit several times over, yet the zoom stays at one.
    EXPECT_EQ(ZoomToFit(document), kFixedOne);
    document.settings.pageBounds = {756 * kPixel, 0, 0, 576 * kPixel};
    document.settings.pageSize = {576 * kPixel, 756 * kPixel};
    // Drawing area 288 x 161: the height decides, 161 / (756 + 72).
    EXPECT_NEAR(ZoomToFit(document), kFixedOne * 161 / 828, 2);
}

// The step is one pixel, 1024 units. 512 is exactly half way and goes to 0, 513 goes on to 1024,
// and 1536, half way between the next two steps, goes back to 1024. Negative values mirror this.
// The case -1537 also lies outside the page bounds, and snapping does not pull it back inside.
TEST_F(ChartView, PointsSnapToTheNearestStepHalfWayTowardsTheOrigin) {
    document.settings.pageBounds = {0, 0, -100 * kPixel, 100 * kPixel};
    document.settings.gridSnap = 1;
    const struct {
        DocumentUnit given;
        DocumentUnit snapped;
    } cases[] = {{512, 0}, {513, 1024}, {1536, 1024}, {1537, 2048}, {-1537, -2048}, {0, 0}};
    for (const auto& [given, snapped] : cases) {
        EXPECT_EQ(SnapPointToGrid(document, {-given, given}), (DocumentPoint{-snapped, snapped}))
            << given;
    }
    document.settings.gridSnap = 0;
    EXPECT_EQ(SnapPointToGrid(document, {-513, 513}), (DocumentPoint{-513, 513}));
}

TEST_F(ChartView, AnUpdateDrawsTheObjectsInViewAndTheSelectionInEditState) {
    SetViewOrigin(document, {0, 0});
    ChartObject* rectangle =
        NewRectangleObject(document, {-10 * kPixel, 10 * kPixel, -30 * kPixel, 40 * kPixel}, 0);
    // A hairline is one pixel wide here, so pixel (57, 20) is on the frame and (58, 21) is already
    // inside it.
    rectangle->As<RectangleContent>().pen = {ShadePaint(kFullShade), kHairlineWidth};
    ASSERT_EQ(AddObject(document, rectangle), kNoError);
    UpdateView(document, document.drawRect);
    // The view's origin pixel (47, 10) shows document point (0, 0).
    EXPECT_EQ(world->surface.ColorAt({57, 20}), kBlackPixel);
    EXPECT_EQ(world->surface.ColorAt({58, 21}), kWhitePixel);
    EXPECT_EQ(document.feedbackLevel, 0);

    ChartObjectList selected;
    ASSERT_EQ(AppendObject(rectangle, selected), kNoError);
    document.selectionGroup = NewGroup(document, std::move(selected));
    // The handles need both a selection and an active document; the update above had neither.
    document.active = 1;
    UpdateView(document, document.drawRect);
    // A handle is an inverted 5 x 5 square: its corners, off the frame, are black.
    EXPECT_EQ(world->surface.ColorAt({55, 18}), kBlackPixel);
    // Outside the update rectangle nothing is drawn.
    world = test::SelectNewWorld({0, 0, 240, 330});
    // A new surface is needed first, or the pixels of the earlier updates would still be there and
    // hide the result.
    UpdateView(document, {100, 100, 120, 120});
    EXPECT_EQ(world->surface.ColorAt({57, 20}), kWhitePixel);
}

// Pressing a part of a bar once: the action runs one time.
ControlPart PressedPart = kNoControlPart;
// Stands in for the toolbox's tracking loop. Without an action it just reports the part; the tests
// set PressedPart before each call.
ControlPart PressOnce(ControlHandle control, Point, ControlAction action) {
    if (action != nullptr) action(control, PressedPart);
    return PressedPart;
}

class ChartScrollBars : public test::DesktopTest {
protected:
    ChartScrollBars() {
        const ScopedPort port(window);
        NewDocumentView(document, kContent);
        // The view must be laid out first, since the bar's rectangle comes from it. The value 0
        // and range 0 to 10 are placeholders that SetUpScrollBars replaces with the view's own,
        // -90 to 90.
        document.horizontalScrollBar =
            toolbox::NewControl(window, HorizontalScrollBarRect(document), "", ControlShown::Yes, 0,
                                0, 10, kScrollBar, 1);
        SetUpScrollBars(document);
        TrackControlTrap.Install(PressOnce);
    }
    // The trap outlives the fixture, so it is cleared here, or later tests would track controls
    // with PressOnce.
    ~ChartScrollBars() override { TrackControlTrap.Install(nullptr); }

    WindowPtr window = OpenWindow({50, 50, 300, 400}, "Chart");
    ChartDocument document;
};

TEST_F(ChartScrollBars, ArrowsScrollOnlyWhileTheBarCanMove) {
    const ScopedPort port(window);
    ControlHandle bar = document.horizontalScrollBar;
    const DocumentPoint start = GetViewOrigin(document);
    PressedPart = kDownArrowPart;
    TrackScrollBar(document, bar, kDownArrowPart, {210, 100});
    // An arrow moves four steps of 8 pixels, and the bar and the view must agree on it.
    EXPECT_EQ(toolbox::GetControlValue(bar), -90 + 4);
    EXPECT_EQ(GetViewOrigin(document).h, start.h + 32 * kPixel);
    PressedPart = kPageDownPart;
    TrackScrollBar(document, bar, kPageDownPart, {210, 100});
    EXPECT_EQ(toolbox::GetControlValue(bar), -86 + 36);  // the view's 288 pixels
    // At the maximum, the down arrow leaves the view where it is.
    toolbox::SetControlValue(bar, 90);
    const DocumentPoint before = GetViewOrigin(document);
    PressedPart = kDownArrowPart;
    TrackScrollBar(document, bar, kDownArrowPart, {210, 100});
    EXPECT_EQ(GetViewOrigin(document), before);
}

}  // namespace
}  // namespace kz::chart
