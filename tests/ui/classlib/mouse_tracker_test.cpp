// Mouse trackers in a window: auto-scroll steps, targets and end points, zones of a frame being
// dragged, and a splitter bar that sticks at its ends.
#include <gtest/gtest.h>

#include <memory>

#include "support/desktop_fixture.h"
#include "support/program_resources.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/drawing/port_variants.h"
#include "ui/classlib/events/mouse_tracker.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/panes/native_control_pane.h"
#include "ui/classlib/scroll/scroll_pane.h"
#include "ui/classlib/scroll/scroll_view_pane.h"
#include "ui/classlib/scroll/scroller_pane.h"

namespace kz::test {
namespace {

// A window with a scroller of 216 by 216 at (10, 10) over content 1000 by 1000.
class Trackers : public DesktopTest {
protected:
    // The resources and the look registry come before the first pane. The window is shown last,
    // once the scroller has its content and the content its size.
    Trackers() {
        UseProgramResources();
        InitLookRegistry();
        window = std::make_unique<NativeControlPane>(static_cast<Pane*>(nullptr),
                                                     kDocumentWindowType, WindowFeatures{});
        window->MoveTo(100, 100);
        window->ResizeTo(400, 300);
        scroller = new ScrollerPane(window.get(), ScrollBars::Both);
        scroller->MoveTo(10, 10);
        scroller->ResizeTo(216, 216);
        content = new ScrollPane(scroller);
        scroller->SetContent(content);
        content->SetContentSize(1000, 1000, TellScroller::Yes);
        window->SetShown(true);
    }
    ~Trackers() override {
        // Must precede the shutdown of the looks. Left to the member's own destructor, the window
        // would go after the registry was already closed.
        window.reset();
        ShutdownLookRegistry();
    }
    // A scroll view of 150 by 200 at (240, 10) beside the scroller, over content 500 by 500, with
    // both bars and both split boxes.
    ScrollViewPane* NewSplittableView() const {
        // The view and its content are made under a parent pane, and the tests do not delete them;
        // the caller just borrows the pointer.
        auto* view = new ScrollViewPane(window.get(), ScrollBars::Both, SplitBoxes::Both);
        view->MoveTo(240, 10);
        view->ResizeTo(150, 200);
        auto* viewed = new ScrollPane(view);
        view->SetContent(viewed);
        viewed->SetContentSize(500, 500, TellScroller::Yes);
        return view;
    }
    // A point of a pane in global coordinates.
    static Point Global(const Pane& pane, int32_t h, int32_t v) {
        int32_t screenH = 0;
        int32_t screenV = 0;
        pane.GetScreenOrigin(screenH, screenV);
        // Point takes the vertical value first, the reverse of this helper's arguments. For a pane
        // whose origin is at h 110, v 120 on the screen, Global(pane, 20, 30) gives Point(150,
        // 130). The sums must fit in 16 bits.
        return Point(static_cast<int16_t>(screenV + v), static_cast<int16_t>(screenH + h));
    }

    std::unique_ptr<NativeControlPane> window;
    ScrollerPane* scroller = nullptr;
    ScrollPane* content = nullptr;
    BitmapPort port;
};

TEST_F(Trackers, LeavingTheScrollPaneScrollsByLinesNearItAndByPagesFurther) {
    MouseTracker tracker(content, 10, 10);
    tracker.SetScrollPane(content);
    // Moved away from the edges so that there is room to scroll in all four directions; at 0 the
    // steps to the left and up would be nothing.
    content->ScrollTo(100, 100, TellScroller::Yes);
    const int32_t width = content->GetWidth();
    const int32_t height = content->GetHeight();
    // A line is 20 and a page is the pane's size less 10. Being 5 or 10 outside gives a line, 40
    // outside gives a page, and the two directions are judged separately.
    const struct {
        int32_t h;
        int32_t v;
        int32_t dh;
        int32_t dv;
    } cases[] = {
        {-10, 50, -20, 0},                              // a line to the left
        {-40, 50, -(width - 10), 0},                    // a page
        {50, height + 5, 0, 20},                        // only below: no sideways step
        {width + 40, -40, width - 10, -(height - 10)},  // a page each way
        {50, 50, 0, 0},                                 // inside
    };
    for (const auto& [h, v, dh, dv] : cases) {
        int32_t stepH = 0;
        int32_t stepV = 0;
        tracker.AutoScrollSteps(Global(*content, h, v), stepH, stepV);
        EXPECT_EQ(stepH, dh) << h << "," << v;
        EXPECT_EQ(stepV, dv) << h << "," << v;
    }
    content->ScrollTo(0, 0, TellScroller::Yes);
    int32_t stepH = 0;
    int32_t stepV = 0;
    // The point lies 10 outside on two sides, which earlier was worth a line, but with the content
    // at its start there is nothing left to scroll to.
    tracker.AutoScrollSteps(Global(*content, -10, -10), stepH, stepV);
    EXPECT_EQ(stepH, 0) << "already at the left edge";
    EXPECT_EQ(stepV, 0) << "already at the top";

    // Here the steps are handed in directly and start from 0, so the scroll position must equal
    // them exactly.
    tracker.AutoScroll(port, 30, 40);
    EXPECT_EQ(content->GetScrollH(), 30) << "the scroller scrolls by the steps";
    EXPECT_EQ(content->GetScrollV(), 40);
}

TEST_F(Trackers, ADragEndingOutsideTheWindowHasNoTargetAndEndsAtTheMouse) {
    MouseTracker tracker(content, 5, 6);
    const Point inside = Global(*content, 20, 30);
    tracker.Follow(port, inside);
    int32_t h = 0;
    int32_t v = 0;
    EXPECT_EQ(tracker.GetTarget(h, v), content);
    EXPECT_EQ(std::make_pair(h, v), std::make_pair(20, 30));
    // Vertical first: v 600, h 900. The window covers h 100 to 500 and v 100 to 400, so the point
    // is clear of it in both directions.
    const Point outside(600, 900);
    tracker.Follow(port, outside);
    EXPECT_EQ(tracker.GetTarget(h, v), nullptr);
    tracker.GetEndPoint(h, v, TrackerCoordinates::Screen);
    EXPECT_EQ(std::make_pair(h, v), std::make_pair(900, 600));
    // Following the mouse moves the end point alone; the start stays as given to the constructor,
    // in the pane's coordinates.
    tracker.GetStartPoint(h, v, TrackerCoordinates::Pane);
    EXPECT_EQ(std::make_pair(h, v), std::make_pair(5, 6));
}

TEST_F(Trackers, ADraggedFrameTakesTheSizeOfTheZoneItIsOver) {
    auto* dragged = new Pane(window.get(), nullptr);
    dragged->MoveTo(50, 50);
    dragged->ResizeTo(60, 30);
    DragTracker tracker(window.get(), 60, 60, *dragged);
    const RectShape top(0, 0, 400, 20);
    const RectShape left(0, 0, 20, 300);
    // Zones are numbered from 1 in the order they are added, and 0 means that the mouse is over
    // none of them.
    tracker.AddZone(&top);
    tracker.AddZone(&left);
    // Three sizes that differ in both directions, so the feedback's width and height show plainly
    // which one was taken: 80 by 40 when floating, 200 by 20 in the upper strip, 20 by 150 in the
    // left one.
    tracker.GetFloatSize().SetSize(80, 40);
    tracker.GetHorizontalSize().SetSize(200, 20);
    tracker.GetVerticalSize().SetSize(20, 150);
    const struct {
        int32_t h;
        int32_t v;
        int32_t zone;
        int32_t width;
        int32_t height;
    } steps[] = {
        {200, 10, 1, 200, 20},
        {10, 10, 1, 200, 20},  // still the first, where both are
        {10, 200, 2, 20, 150},
        {200, 200, 0, 80, 40},
    };
    // One tracker goes through all the steps in turn, so each size must replace the one before it,
    // including the return to the floating size at the end.
    for (const auto& [h, v, zone, width, height] : steps) {
        tracker.Follow(port, Global(*window, h, v));
        EXPECT_EQ(tracker.GetZone(), zone) << h << "," << v;
        EXPECT_EQ(tracker.GetFeedback().GetWidth(), width);
        EXPECT_EQ(tracker.GetFeedback().GetHeight(), height);
    }
}

TEST_F(Trackers, ASplitterBarSticksAtAnEndUntilTheMouseComesBack) {
    ScrollViewPane* view = NewSplittableView();
    RectTracker tracker(*view, 0, 0, true, false);
    const int32_t start = tracker.GetPosition();
    // Leaves room for the positions checked in between, 10 and 20 below the limit, so neither
    // falls on an end.
    ASSERT_GT(tracker.GetLimit(), 50);
    // The moves add up even while the bar is stuck. The first takes the mouse to -50 and the bar
    // to 0; 30 more gives -20, still 0; another 30 gives 10 and the bar follows. At the far end
    // the mouse goes to 50 past the limit, then 20 past, then exactly on it, and the next 20 frees
    // the bar.
    const struct {
        int32_t dh;
        int32_t position;
    } moves[] = {{-start - 50, 0},
                 {30, 0},
                 {30, 10},
                 {tracker.GetLimit() + 40, tracker.GetLimit()},
                 {-30, tracker.GetLimit()},
                 {-20, tracker.GetLimit()},
                 {-20, tracker.GetLimit() - 20}};
    for (const auto& [dh, position] : moves) {
        tracker.TrackTo(port, nullptr, nullptr, dh, 0);
        EXPECT_EQ(tracker.GetPosition(), position) << dh;
        EXPECT_EQ(tracker.GetBar().GetLeft(), position);
    }
}

TEST_F(Trackers, TheLoopFollowsAScriptedDragUntilTheButtonIsReleased) {
    MouseTracker tracker(content, 10, 10);
    // The whole drag is queued in advance, because RunLoop does not return until the button is up.
    user::Drag({Global(*content, 10, 10), Global(*content, 40, 50), Global(*content, 70, 90)});
    // Takes the press off the queue first; the loop is entered with the button already down and
    // waits for moves and the release.
    static_cast<void>(NextEvent(kMouseDownMask));
    tracker.RunLoop();
    int32_t h = 0;
    int32_t v = 0;
    EXPECT_EQ(tracker.GetTarget(h, v), content);
    tracker.GetEndPoint(h, v, TrackerCoordinates::Pane);
    EXPECT_EQ(std::make_pair(h, v), std::make_pair(70, 90));
}

// A split box dragged far past the view's edge shows its bar inside the view only, stuck at the
// last place a split may go, and the drag ends with the button.
TEST_F(Trackers, ASplitBoxDraggedPastTheViewShowsItsBarOnlyInsideIt) {
    ScrollViewPane* view = NewSplittableView();
    SplitterPaneA& box = *view->GetHSplitBox();
    const Point press = Global(box, 2, 2);
    const Point corner = Global(*view, 0, 0);
    // The edges go in as top, left, bottom, right, in screen coordinates like the captured
    // changes.
    const Rect inView(corner.v, corner.h, corner.v + view->GetHeight(),
                      corner.h + view->GetWidth());
    // Taken before the press, so whatever differs during the drag was drawn by it.
    const Image before = CaptureScreen();
    user::Press(press);
    // Four moves of 100 sideways, 400 in all, while the view is just 150 wide: the mouse ends far
    // outside it.
    for (int step = 1; step <= 4; ++step) user::MoveTo(press + Point(0, 100 * step));
    // Checked after the last move and before the release, while the bar is still on the screen.
    user::Then([&] {
        const Region changed = ChangedSince(before);
        EXPECT_FALSE(changed.IsEmpty()) << "the bar shows";
        // Cutting a rectangle down to the view leaves it unchanged exactly when it lies wholly
        // inside, so this one comparison covers all four edges.
        EXPECT_EQ(changed.Bounds().Intersection(inView), changed.Bounds())
            << "the bar stays in the view, which ends at " << inView.right << ", not "
            << changed.Bounds().right;
    });
    user::Release(press + Point(0, 400));
    static_cast<void>(NextEvent(kMouseDownMask));
    // Click gets the press as an argument, which is why its event was removed above, and runs the
    // tracking until the queued release.
    box.Click(PanePoint(2, 2));
    // Confirms that the drag used up the script, including the release, and did not stop early.
    EXPECT_TRUE(user::IsFinished());
}

}  // namespace
}  // namespace kz::test
