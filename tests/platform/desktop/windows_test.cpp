/*
 * Checks how windows are ordered, activated, updated, moved, sized and shown, with two overlapping
 * windows in different colours so that a pixel tells which one is on top. Some tests call the
 * window routines directly. Others queue mouse actions and let RunEventLoop pass each event to
 * HandleClick, which finds the part that was hit and calls the matching routine, while checks
 * queued by user::Then run between the actions. Results are read from the window list, the events,
 * the bounds and the screen.
 */
#include "platform/toolbox/windows.h"

#include "platform/desktop/compositor.h"
#include "platform/desktop/theme.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/win32/windows.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

constexpr Color kRed = 0xFF0000;
constexpr Color kGreen = 0x00FF00;

// Cuts the rectangle to the port, so the default fills the whole content. The port that was
// current before is restored on return.
void Paint(WindowPtr window, Color color, const Rect& rect = kEverywhere) {
    const ScopedPort port(window);
    TbRGBForeColor(RGBColor::From(color));
    TbPaintRect(rect.Intersection(window->portRect));
}

std::vector<WindowPtr> FrontToBack() {
    std::vector<WindowPtr> windows;
    for (WindowPtr window = TbGetWindowList(); window; window = window->next)
        windows.push_back(window);
    return windows;
}

class Windows : public DesktopTest {
protected:
    // Both windows are open before this body runs, front last and so on top. The loop uses up the
    // events of their opening, which would otherwise be the first that a test's NextEvent returns.
    Windows() {
        RunEventLoop();
        Paint(back, kRed);
        Paint(front, kGreen);
    }

    // What any program does with a click.
    static void HandleClick(const EventRecord& event) {
        if (event.what != EventKind::MouseDown) return;
        const auto [part, window] = TbFindWindow(event.where);
        if (part == WindowPart::Content) TbSelectWindow(window);
        if (part == WindowPart::Drag) TbDragWindow(window, event.where);
        if (part == WindowPart::GoAway && TbTrackGoAway(window, event.where))
            TbDisposeWindow(window);
        // Covers zooming in and out with one test, which relies on the zoom parts standing last in
        // WindowPart.
        if (part >= WindowPart::ZoomIn && TbTrackBox(window, event.where, part)) {
            TbZoomWindow(window, part, true);
        }
        if (part == WindowPart::Grow) {
            // The limits are smallest height 80, smallest width 100, then the largest height and
            // width.
            const Point size = TbGrowWindow(window, event.where, {80, 100, 2000, 2000});
            TbSizeWindow(window, size.h, size.v, true);
        }
    }

    // The two overlap at 200 to 300 down and 300 to 400 across, so (250, 350) shows whichever is
    // in front.
    WindowPtr back = OpenWindow({100, 100, 300, 400}, "Back");
    WindowPtr front = OpenWindow({200, 300, 400, 600}, "Front");
};

TEST_F(Windows, FindWindowNamesThePartUnderAPoint) {
    const struct {
        Point point;
        WindowPart part;
        WindowPtr window;
    } cases[] = {
        {{10, 500}, WindowPart::MenuBar, nullptr}, {{700, 900}, WindowPart::Desktop, nullptr},
        {{250, 350}, WindowPart::Content, front},  {{250, 150}, WindowPart::Content, back},
        {{190, 350}, WindowPart::Drag, front},     {{190, 590}, WindowPart::GoAway, front},
        {{190, 565}, WindowPart::ZoomOut, front},  {{402, 602}, WindowPart::Grow, front},
        {{395, 595}, WindowPart::Content, front},
    };
    for (const auto& [point, part, window] : cases) {
        EXPECT_EQ(TbFindWindow(point).part, part) << point.v << ',' << point.h;
        EXPECT_EQ(TbFindWindow(point).window, window) << point.v << ',' << point.h;
    }
    // Until the grow icon is drawn, the corner inside the content counts as content and only the
    // edge outside it sizes the window.
    TbDrawGrowIcon(front);
    EXPECT_EQ(TbFindWindow({395, 595}).part, WindowPart::Grow);
}

TEST_F(Windows, SelectingReordersAndActivates) {
    EXPECT_EQ(ScreenColor({250, 350}), kGreen);
    TbSelectWindow(back);
    // Nothing has repainted the window since it came forward, so its covered part must have been
    // kept.
    EXPECT_EQ(ScreenColor({250, 350}), kRed);
    EXPECT_TRUE(back->hilited && !front->hilited);
    // The window that loses activation is told first, then the one that gains it.
    for (const auto& [window, activating] : {std::pair(front, 0), std::pair(back, 1)}) {
        const EventRecord event = NextEvent(kActivateMask);
        EXPECT_EQ(event.Window(), window);
        EXPECT_EQ(event.modifiers & kActivating, activating);
    }

    const WindowPtr palette = OpenWindow({500, 500, 550, 600}, "Tools", kPaletteWindow);
    // A palette in front does not take the highlight from the document window behind it.
    EXPECT_TRUE(back->hilited && palette->hilited);
    TbSendBehind(palette, back);
    EXPECT_EQ(FrontToBack(), (std::vector{back, palette, front}));
    // A null window to go behind means the very back.
    TbSendBehind(back, nullptr);
    EXPECT_EQ(FrontToBack(), (std::vector{palette, front, back}));

    // Disposing of the current port's window must leave some valid port current, here the
    // desktop's.
    TbSetPort(back);
    TbDisposeWindow(back);
    EXPECT_EQ(TbGetPort(), TbGetWMgrPort());
    // The next activation must name the window that takes over and not the one that is gone.
    EXPECT_EQ(NextEvent(kActivateMask).Window(), front);
    EXPECT_EQ(ScreenColor({150, 150}), theme::kDesktop);
}

TEST_F(Windows, AnUpdateDrawsOnlyWhatWasInvalidated) {
    TbSetPort(front);
    // The content's corner becomes 1000 across and 2000 down. The invalid part is then 10 to 50
    // both ways from that corner, and validating from 2030 on leaves only 10 to 30 down.
    TbSetOrigin(1000, 2000);
    TbInvalRect({2010, 1010, 2050, 1050});
    TbValidRect({2030, 1000, 2050, 1050});
    // What is invalid moves with the window. From the new corner at 400 down and 500 across it is
    // (410, 510, 430, 550).
    TbMoveWindow(front, 500, 400, false);
    EXPECT_EQ(NextEvent().Window(), front);

    const Image before = CaptureScreen();
    TbBeginUpdate(front);
    // Paints the whole content, but between begin and end only the invalid part lets it through.
    Paint(front, kRed);
    TbEndUpdate(front);
    EXPECT_EQ(ChangedSince(before), Region({410, 510, 430, 550}));
    EXPECT_EQ(NextEvent().what, EventKind::Null);

    // A window parked off the screen would ask for ever.
    TbMoveWindow(front, -10000, -10000, false);
    TbInvalRect(front->portRect);
    // The invalid part is kept though no event reports it, so the update comes as soon as the
    // window is back on the screen.
    EXPECT_EQ(NextEvent().what, EventKind::Null);
    TbMoveWindow(front, 100, 100, false);
    EXPECT_EQ(NextEvent().what, EventKind::Update);
}

TEST_F(Windows, OnlyChangesArePresented) {
    RefreshScreen();
    // Refreshing returns the region that was presented and uses it up, so a second call has
    // nothing to show.
    EXPECT_TRUE(RefreshScreen().IsEmpty());
    Paint(front, kRed, {10, 20, 30, 40});
    EXPECT_EQ(RefreshScreen(), Region({210, 320, 230, 340}));
    // Selecting the front window and setting the title it already has must not redraw anything.
    TbSelectWindow(front);
    TbSetWTitle(front, "Front");
    EXPECT_TRUE(RefreshScreen().IsEmpty());
}

TEST_F(Windows, DraggingAwayAndBackLeavesNoTrace) {
    const Image before = CaptureScreen();
    // The distance counts from the press: 300 down and 300 across takes (200, 300) to (500, 600).
    user::Drag({{190, 350}, {300, 400}, {490, 650}});
    user::Then([&] {
        EXPECT_EQ(TbGetWindowBounds(front), Rect(500, 600, 700, 900));
        EXPECT_EQ(ScreenColor({250, 350}), kRed);
    });
    // The pointer goes to the top of the screen, but the window stops below the menu bar, so its
    // title stays in reach.
    user::Drag({{490, 650}, {0, 650}});
    user::Then([&] { EXPECT_EQ(front->structureRegion.Bounds().top, theme::kMenuBarHeight); });
    // The content's top now stands at 42, and the pointer's 158 down and 300 left bring it back to
    // (200, 300).
    user::Drag({{32, 650}, {190, 350}});
    RunEventLoop(HandleClick);
    EXPECT_TRUE(ChangedSince(before).IsEmpty());
}

TEST_F(Windows, EdgesSizeWithinLimitsAndBoxesZoomAndClose) {
    user::Drag({{402, 602}, {452, 702}});
    user::Then([&] { EXPECT_EQ(TbGetWindowBounds(front), Rect(200, 300, 450, 700)); });
    // The left edge would follow the pointer far past the right one, but the smallest width of 100
    // stops it at 700 - 100 = 600. The vertical movement does not count on this edge.
    user::Drag({{350, 298}, {0, 1000}});
    user::Then([&] { EXPECT_EQ(TbGetWindowBounds(front), Rect(200, 600, 450, 700)); });
    user::Click({190, 665});
    user::Then([&] { EXPECT_EQ(front->structureRegion.Bounds(), Rect(20, 0, 768, 1024)); });
    // A zoomed window follows the frame's new size, yet still returns to its earlier bounds
    // afterwards.
    user::ResizeFrame(800, 600);
    user::Then([&] { EXPECT_EQ(front->structureRegion.Bounds(), Rect(20, 0, 600, 800)); });
    user::Click({30, 765});
    user::Then([&] { EXPECT_EQ(TbGetWindowBounds(front), Rect(200, 600, 450, 700)); });
    // Pressed in the close box but released outside it, so the window has to survive.
    user::Drag({{190, 690}, {300, 690}});
    user::Then([&] { EXPECT_TRUE(TbIsWindow(front)); });
    user::Click({190, 690});
    RunEventLoop(HandleClick);
    EXPECT_EQ(FrontToBack(), std::vector{back});
}

TEST_F(Windows, ANativeResizeReachesTheProgramAsAClickInTheGrowBox) {
    win32::ShowWindow(TbGetWindowHWND(back), win32::ShowCommand::Maximize);
    const EventRecord click = NextEvent(kMouseDownMask);
    EXPECT_EQ(click.Window(), back);
    EXPECT_EQ(TbFindWindow(click.where).part, WindowPart::Grow);
    // Empty limits do not restrict the size, as it was settled by the maximizing: 768 - 20 - 23 =
    // 725 high and 1022 wide.
    EXPECT_EQ(TbGrowWindow(back, click.where, {}), Point(768 - 20 - 23, 1022));
    // The port has the new size although the test itself does not call TbSizeWindow.
    EXPECT_EQ(back->portRect, Rect(0, 0, 725, 1022));
}

TEST_F(Windows, FeedbackOnTheDesktopPortUndoesItselfThoughWindowsChangeBeneath) {
    const Rect mark(150, 150, 250, 350);
    TbSetPort(TbGetWMgrPort());
    RefreshScreen();
    TbInvertRect(mark);
    // The window changes while the inversion lies over it. The inversion must apply to the new
    // green, and taking it off must give that green and not the red from before.
    Paint(back, kGreen);
    EXPECT_EQ(ScreenColor({160, 160}), kGreen ^ kWhitePixel);
    TbInvertRect(mark);
    EXPECT_EQ(ScreenColor({160, 160}), kGreen);

    const Image before = CaptureScreen();
    user::Drag({{200, 200}, {220, 260}, {900, 260}});
    const Point start = NextEvent(kMouseDownMask).where;
    // The pointer goes 700 down, but the limit rectangle ends before 501 and holds it at 500, so
    // the offset is 500 - 200 = 300 down and 60 across.
    EXPECT_EQ(TbDragGrayRgn(mark, start, {0, 0, 501, 501}, kEverywhere), Point(300, 60));
    EXPECT_TRUE(ChangedSince(before).IsEmpty());

    TbPaintRect(mark);
    // Plain painting on the desktop port does not cancel itself as inverting twice does; fetching
    // the next event takes it away.
    NextEvent();
    EXPECT_TRUE(ChangedSince(before).IsEmpty());
}

TEST_F(Windows, TheLayersOwnCallsGoThroughReplacedRoutines) {
    // The replacement stands for another process that closes the window meanwhile.
    const ScopedTrapPatch patch(SelectWindowTrap,
                                [](WindowPtr window) { TbDisposeWindow(window); });
    // The press is in the title of the window behind, where HandleClick only calls TbDragWindow.
    // The selecting therefore happens inside the drag, which must cope with its window being gone
    // afterwards.
    user::Drag({{90, 150}, {400, 400}});
    RunEventLoop(HandleClick);
    EXPECT_EQ(FrontToBack(), std::vector{front});
}

}  // namespace
}  // namespace kz::test
