// Window panes over windows of the layer, without a display.
#include <gtest/gtest.h>

#include "api/engine_bridge.h"
#include "api/plugin_areas.h"
#include "classlib_fixture.h"
#include "editors/process_hooks.h"
#include "editors/tip_window.h"
#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/tasks/task.h"
#include "foundation/classlib/text/strings.h"
#include "platform/graphics/device_context.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows.h"
#include "platform/win32/windows.h"
#include "support/desktop_fixture.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/events/event_loop.h"
#include "ui/classlib/panes/native_control_pane.h"
#include "ui/classlib/scroll/scroll_pane.h"
#include "ui/classlib/scroll/scroller_pane.h"
#include "ui/classlib/shapes/shape.h"
#include "ui/classlib/toolbars/floating_palette.h"

namespace kz::test {
namespace {

// Counts the hover calls it gets.
class HoverPane final : public Pane {
public:
    HoverPane(ContainerPane* parent, const RectShape& frame) : Pane(parent, &frame) {}
    void MouseEntered(const PanePoint&) override { ++entered; }
    void MouseMoved(const PanePoint&) override { ++moved; }
    void MouseExited(const PanePoint&) override { ++exited; }
    // Kept apart because the first TrackMouseAt over the pane counts as an entry only and a later
    // one as a move only, so one sum could not tell the two.
    int entered = 0;
    int moved = 0;
    int exited = 0;
};

// One command, which a pane or a task offers.
struct OfferedCommand {
    // Compares with the command's own id, so the number stands in one place. The pointer returned
    // leads into this object and holds only as long as the pane or task around it lives.
    NamedCommand* Find(int32_t id) { return id == command.GetId() ? &command : nullptr; }
    NamedCommand command{7};
};

// Holds its own command object, so a test can tell by the address, not by the id, whether this
// pane or a task gave the answer.
class CommandPane final : public Pane {
public:
    // Has neither parent nor frame: it stands only as the owner handed to a window pane and is not
    // laid out or shown.
    CommandPane() : Pane(nullptr, nullptr) {}
    NamedCommand* GetCommandAt(int32_t id) override { return offered.Find(id); }
    OfferedCommand offered;
};

// The test only makes this task the owner of a window and does not start it, so everything but
// GetCommandAt has an empty body or returns 0.
class CommandTask final : public Task {
public:
    CommandTask() : Task(nullptr, 0) {}
    void DelayTicks(int32_t) override {}
    void Resume() override {}
    int32_t Start() override { return 0; }
    void Pause() override {}
    void Stop() override {}
    int16_t GetProcessNumber() const override { return 0; }
    NamedCommand* GetCommandAt(int32_t id) override { return offered.Find(id); }
    OfferedCommand offered;
};

class WindowPanes : public DesktopTest {
protected:
    // A titled, sizable document window of its own, at (100, 120) and 300 by 200.
    static std::unique_ptr<NativeControlPane> NewWindowPane() {
        // The null is cast to Pane* so that it is passed as an owner pane; the window has none.
        // Messages it does not handle therefore have no owner to go on to.
        auto pane =
            std::make_unique<NativeControlPane>(static_cast<Pane*>(nullptr), kDocumentWindowType,
                                                WindowFeatures{.sizable = true, .closeBox = true});
        // The tests compute their expected values from these four numbers. Two windows made here
        // lie on top of each other until one is moved.
        pane->MoveTo(100, 120);
        pane->ResizeTo(300, 200);
        return pane;
    }
};

TEST_F(WindowPanes, ThePositionLimitsKeepTenPixelsOnTheDesktop) {
    const auto pane = NewWindowPane();
    // Read at run time, so that the upper limits hold on a desktop of any size.
    const Rect desktop = win32::GetDesktopRect();
    int32_t minimumX = 0;
    int32_t minimumY = 0;
    int32_t maximumX = 0;
    int32_t maximumY = 0;
    pane->GetPositionLimits(minimumX, minimumY, maximumX, maximumY);
    // The limits are for the window's top left corner. At 10 - 300 = -290 the 300 wide window has
    // 290 columns off the left side and 10 still on the desktop.
    EXPECT_EQ(minimumX, 10 - 300);
    EXPECT_EQ(minimumY, 10 - 200);
    // Here the window's own width plays no part: with its left edge 10 short of the desktop's
    // right side, 10 columns are left to see.
    EXPECT_EQ(maximumX, desktop.Width() - 10);
    EXPECT_EQ(maximumY, desktop.Height() - 10);
}

TEST_F(WindowPanes, ZoomingTwiceGivesBackTheRectangle) {
    const auto pane = NewWindowPane();
    EXPECT_EQ(pane->GetH(), 100);
    EXPECT_EQ(pane->GetWidth(), 300);
    pane->ToggleZoom();
    EXPECT_TRUE(pane->IsZoomed());
    // Only compared with the old width, since the zoomed size is not fixed by anything this test
    // sets.
    EXPECT_GT(pane->GetWidth(), 300);
    pane->ToggleZoom();
    // Position and size are both checked, as the pane has to remember the whole rectangle from
    // before the first toggle.
    EXPECT_EQ(pane->GetH(), 100);
    EXPECT_EQ(pane->GetV(), 120);
    EXPECT_EQ(pane->GetWidth(), 300);
    EXPECT_EQ(pane->GetHeight(), 200);
}

TEST_F(WindowPanes, ASingleChildFillsTheWindowAndTwoKeepTheirOwnLayout) {
    const auto pane = NewWindowPane();
    auto& only = *new ContainerPane(pane.get());
    // Gives the child a place of its own first, so that the resize of the window has something to
    // override.
    only.MoveTo(5, 5);
    only.ResizeTo(10, 10);
    // Differs from the 300 by 200 the window was made with, so the child's new size can only come
    // from this resize.
    pane->ResizeTo(320, 210);
    EXPECT_EQ(only.GetH(), 0);
    EXPECT_EQ(only.GetWidth(), 320);
    EXPECT_EQ(only.GetHeight(), 210);
    auto& second = *new ContainerPane(pane.get());
    second.MoveTo(5, 5);
    second.ResizeTo(10, 10);
    // With two children the resize touches neither: the first keeps the 320 it got while it was
    // alone, although the window is now 300 wide, and the second keeps its 10.
    pane->ResizeTo(300, 200);
    EXPECT_EQ(only.GetWidth(), 320);
    EXPECT_EQ(second.GetWidth(), 10);
}

// A window's commands come from its task while it belongs to one, and from its owner pane else.
TEST_F(WindowPanes, ATasksWindowTakesTheTasksCommandsBeforeItsOwnerPanes) {
    // Owner and task are declared before the window, so they are destroyed after it and the
    // window's pointers to them stay valid throughout.
    CommandPane owner;
    CommandTask task;
    NativeControlPane window(&owner, kDocumentWindowType, WindowFeatures{});
    EXPECT_EQ(window.GetCommandAt(7), &owner.offered.command);
    window.SetOwnerTask(&task);
    EXPECT_EQ(window.GetCommandAt(7), &task.offered.command);
    EXPECT_EQ(window.GetCommandAt(8), nullptr) << "what the task lacks is not sought further";
    // Taking the task away brings the owner pane's command back, so the choice is made anew at
    // each call from the task the window has then.
    window.SetOwnerTask(nullptr);
    EXPECT_EQ(window.GetCommandAt(7), &owner.offered.command);
}

TEST_F(WindowPanes, AnAdoptedWindowIsReadNotMoved) {
    // Rect takes top, left, bottom, right: this window is 250 - 50 = 200 wide and 300 - 100 = 200
    // high.
    WindowPtr window = OpenWindow(Rect(100, 50, 300, 250), "Adopted");
    NativeControlPane pane(static_cast<Pane*>(nullptr), window);
    // The position is kept as the pane reports it, and the move below asks for 40 more, so a move
    // that took effect would show in the comparison.
    const int32_t h = pane.GetH();
    EXPECT_EQ(pane.GetWidth(), 200);
    pane.MoveTo(h + 40, 0);
    pane.ResizeTo(10, 10);
    EXPECT_EQ(pane.GetH(), h);
    EXPECT_EQ(pane.GetWidth(), 200);
    // Checks the native window as well, since the pane could report old values while the window
    // under it had moved.
    EXPECT_EQ(toolbox::GetWindowBounds(window), Rect(100, 50, 300, 250));
    // The way back from a native window to its pane works for an adopted window too, not just for
    // one that the pane opened itself.
    EXPECT_EQ(NativeControlPane::FromWindow(window), &pane);
}

TEST_F(WindowPanes, TheHoverPaneIsLeftOnceAndForgottenWhenItGoes) {
    const auto pane = NewWindowPane();
    // The frame is given as left, top, width and height, so the pane covers 10 to 60 both ways:
    // (20, 20) is inside it and (100, 100) outside.
    auto* hover = new HoverPane(pane.get(), RectShape(10, 10, 50, 50));
    pane->TrackMouseAt(PanePoint(20, 20));
    pane->TrackMouseAt(PanePoint(25, 20));
    EXPECT_EQ(hover->entered, 1);
    EXPECT_EQ(hover->moved, 1);
    // The first point outside ends the hover; the second finds no hover pane to leave, so the
    // count stays at 1.
    pane->TrackMouseAt(PanePoint(100, 100));
    pane->TrackMouseAt(PanePoint(110, 100));
    EXPECT_EQ(hover->exited, 1);
    // Enters the pane again, so that it is the hover pane at the moment it is deleted.
    pane->TrackMouseAt(PanePoint(20, 20));
    EXPECT_EQ(pane->GetHoverPane(), hover);
    // The window pane holds a plain pointer to its hover pane. Unless the deletion clears it, the
    // next tracked point would call into freed memory.
    delete hover;
    EXPECT_EQ(pane->GetHoverPane(), nullptr);
}

TEST_F(WindowPanes, AFocusPaneThatRefusesKeepsClicksOutsideItFromLanding) {
    const auto pane = NewWindowPane();
    auto* editing = new ClickPane(pane.get(), 10, 10, 50, 20);
    auto* other = new ClickPane(pane.get(), 100, 10, 50, 20);
    editing->SetActive(true);
    other->SetActive(true);
    ASSERT_TRUE(editing->RequestFocus());
    // Set only after the focus has been gained; from here on the pane refuses to give it up.
    editing->mayLoseFocus = false;
    // Lies in the other pane, which covers 100 to 150 across and 10 to 30 down. A click there
    // would have to take the focus from the editing pane first.
    PanePoint elsewhere(110, 15);
    pane->MouseEvent(elsewhere, MouseButton::Main, MouseTransition::Down);
    EXPECT_TRUE(other->clicks.empty());
    // A click in the pane that has the focus asks nobody to give it up, so it lands in spite of
    // the refusal.
    PanePoint inside(15, 15);
    pane->MouseEvent(inside, MouseButton::Main, MouseTransition::Down);
    EXPECT_EQ(editing->clicks.size(), 1u);
    // Set back so that the refusal does not last into the destruction of the window.
    editing->mayLoseFocus = true;
}

TEST_F(WindowPanes, AWindowTakingAChainBringsItsPanesAndTheLastSharerEndsIt) {
    auto first = NewWindowPane();
    auto second = NewWindowPane();
    auto* shared = new CommandTarget(first.get());
    auto* member = new ClickPane(first.get(), 0, 0, 10, 10);
    member->SetActive(true);
    // Replaces the chain the window had. The pane that joined the old one has to move over, or it
    // would go on pointing at a target the window no longer uses.
    first->SetCommandTarget(shared);
    EXPECT_EQ(shared->GetChain().Count(), 1) << "the old chain's members come along";
    EXPECT_EQ(member->GetCommandTarget(), shared);
    second->SetCommandTarget(shared);
    int32_t sharers = 0;
    // The count comes back through the pointer packed into the message data, not through the
    // return value.
    shared->HandleMessage(nullptr, message::kGetSharerCount, AsMessageData(&sharers));
    EXPECT_EQ(sharers, 3) << "made with one, and two windows took it on";
    // Destroying a window gives up its share: 3 goes to 2 here and to 1 when the first window
    // goes.
    second.reset();
    shared->HandleMessage(nullptr, message::kGetSharerCount, AsMessageData(&sharers));
    EXPECT_EQ(sharers, 2);
    first.reset();
    shared->HandleMessage(nullptr, message::kGetSharerCount, AsMessageData(&sharers));
    EXPECT_EQ(sharers, 1) << "what is left is the count it was made with";
    // The target was made with the first window but has outlived it. One share is left, the one it
    // began with, so the test ends it itself.
    delete shared;
}

// An edit pane that handles the edit commands.
class EditPane final : public Pane {
public:
    // Made active at once, so that the test can ask for the focus straight away.
    explicit EditPane(ContainerPane* parent) : Pane(parent, nullptr) { SetActive(true); }
    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override {
        // With handlesCopy off the code falls through to Pane, so the same pane can play both the
        // one that takes the command and the one that leaves it.
        if (code == 4 && handlesCopy) {
            ++copies;
            return true;
        }
        return Pane::HandleMessage(sender, code, data);
    }
    bool handlesCopy = true;
    int copies = 0;
};

TEST_F(WindowPanes, EditCommandsGoToTheFocusedPaneAndWhatItLeavesGoesOn) {
    const auto pane = NewWindowPane();
    auto* edit = new EditPane(pane.get());
    ASSERT_TRUE(edit->RequestFocus());
    // Sent to the window pane, not to the edit pane: the window passes it to the pane with the
    // focus, and the count shows that it got there.
    EXPECT_TRUE(pane->HandleMessage(pane.get(), 4, 0));
    EXPECT_EQ(edit->copies, 1);
    edit->handlesCopy = false;
    EXPECT_FALSE(pane->HandleMessage(pane.get(), 4, 0)) << "no owner takes it";
    EXPECT_FALSE(pane->HandleMessage(pane.get(), 9, 0)) << "not an edit command";
}

// Panes and the layer's own calls share the window's one update region.
TEST_F(WindowPanes, APaneInvalidatesTheWindowsUpdateRegion) {
    const auto pane = NewWindowPane();
    pane->SetShown(true);
    auto* child = new ClickPane(pane.get(), 10, 20, 30, 40);
    WindowPtr window = pane->GetNativeWindow();
    // Beginning and ending an update empties the region, so that what it holds afterwards comes
    // from the call under test alone.
    toolbox::BeginUpdate(window);
    toolbox::EndUpdate(window);
    ASSERT_TRUE(window->updateRegion.IsEmpty());
    // The area is in the child's coordinates. With the child at (10, 20) it begins at 10 + 5 = 15
    // across and 20 + 5 = 25 down in the window.
    child->InvalidateArea(5, 5, 10, 10, Redraw::Later);
    // LocalToGlobal converts from the current port, so the window has to be made current before
    // the corner is worked out.
    const ScopedPort inWindow(window);
    // Point takes the vertical value first. The conversion is needed because the update region is
    // kept in global coordinates.
    const Point corner = toolbox::LocalToGlobal(Point(25, 15));
    EXPECT_EQ(window->updateRegion, Region(Rect(corner.v, corner.h, corner.v + 10, corner.h + 10)));
}

// Scrolling a pane's pixels through the window's device context leaves that context without a
// clip when it had none.
TEST_F(WindowPanes, ScrollingAPaneLeavesTheContextUnclipped) {
    const auto pane = NewWindowPane();
    pane->SetShown(true);
    auto* child = new ClickPane(pane.get(), 10, 20, 30, 40);
    WindowPtr window = pane->GetNativeWindow();
    const ScopedPort inWindow(window);
    DeviceContext* context = toolbox::GetCurrentDeviceContext();
    // Without this the check after the scroll would prove nothing, as a clip could have been there
    // from the start.
    ASSERT_FALSE(context->GetClip().has_value());
    RegionShape update;
    child->ScrollContent(0, 5, update);
    EXPECT_FALSE(context->GetClip().has_value());
    EXPECT_EQ(update.GetRegion(), Region(Rect(0, 0, 5, 30))) << "the rows scrolled in, in the pane";
    // 40 is the pane's full height, so no row of the old content is left to move and the whole 40
    // by 30 pane has to be drawn again.
    child->ScrollContent(0, 40, update);
    EXPECT_EQ(update.GetRegion(), Region(Rect(0, 0, 40, 30))) << "a whole pane's distance";
}

// Copying a port's pixels into a pane reaches only the pane and leaves the window's context
// without a clip when it had none, or with the clip it had.
TEST_F(WindowPanes, CopyingIntoAPaneKeepsTheWindowsClip) {
    const auto pane = NewWindowPane();
    pane->SetShown(true);
    auto* child = new ClickPane(pane.get(), 10, 20, 30, 40);
    // Image, context and port each build on the one before, so they are declared in this order and
    // go in the reverse one.
    Image source = *Image::Create(Rect(0, 0, 60, 60), 32);
    DeviceContext sourceContext(source);
    GdiPort port(&sourceContext);
    // The lowest byte is the red part, which is why the pixel checks below look for MakeColor(255,
    // 0, 0).
    port.SetFillRGB(0x0000FF);
    port.FillArea(0, 0, 60, 60);
    WindowPtr window = pane->GetNativeWindow();
    const ScopedPort inWindow(window);
    DeviceContext* context = toolbox::GetCurrentDeviceContext();
    ASSERT_FALSE(context->GetClip().has_value());
    // Wider than the pane: what falls outside it stays as it was.
    port.CopyBitsToPane(RectShape(0, 0, 50, 50), *child, RectShape(0, 0, 50, 50), 0);
    EXPECT_FALSE(context->GetClip().has_value());
    const Surface& pixels = context->GetSurface();
    // 25 down and 15 across is the point (5, 5) in the pane, within the part that was copied.
    EXPECT_EQ(pixels.ColorAt(Point(25, 15)), MakeColor(255, 0, 0));
    // 45 across is within the 50 columns copied from 10 on, but past the pane's right side at 10 +
    // 30 = 40, so the copy must not reach it.
    EXPECT_NE(pixels.ColorAt(Point(25, 45)), MakeColor(255, 0, 0));
    // This clip does not even touch the pane. The copy may need another one while it runs, but has
    // to put this one back.
    context->SelectClip(Region(Rect(0, 0, 5, 5)));
    port.CopyBitsToPane(RectShape(0, 0, 10, 10), *child, RectShape(0, 0, 10, 10), 0);
    ASSERT_TRUE(context->GetClip().has_value());
    EXPECT_EQ(*context->GetClip(), Region(Rect(0, 0, 5, 5)));
    // The context belongs to the window and is not a copy for this test, so the clip is taken off
    // again.
    context->SelectClip(std::nullopt);
}

TEST_F(WindowPanes, TranslateVirtualKeys) {
    // Each pair is an input and the key expected for it. 112 and 123 both move up by 46, while
    // 124, one past them, gives 0; 97 and 105 both move up by 32. 46 and 12 share the result 150,
    // so the mapping cannot be turned round.
    const struct {
        int32_t virtualKey;
        int16_t key;
    } cases[] = {{9, 9},     {46, 150}, {12, 150}, {'Q', 'Q'}, {97, 129}, {105, 137}, {112, 158},
                 {123, 169}, {124, 0},  {3, 156},  {162, 146}, {43, 152}, {106, 42},  {255, 0}};
    for (const auto& [virtualKey, key] : cases) EXPECT_EQ(TranslateVirtualKey(virtualKey), key);
}

// The bridge shows a pane's tip in the engine's tip window, next to the point when one is given,
// with no more than 80 characters of the text.
TEST_F(WindowPanes, ATipShowsInTheTipWindowNextToThePoint) {
    std::unique_ptr<NativeControlPane> window = NewWindowPane();
    window->SetShown(true);
    auto* pane = new HoverPane(window.get(), RectShape(20, 30, 40, 10));
    EngineBridge bridge(nullptr);
    Text255 text;
    text.SetCText(std::string(100, 'x').c_str());
    // In the pane's own coordinates; with the pane at (20, 30) it is the window's point (25, 34).
    const PanePoint point(5, 4);
    bridge.ShowTip(text, *pane, &point);
    // Stops the test here when there is no tip, as the lines below dereference the pointer.
    ASSERT_NE(ToolTipWindow, nullptr);
    Point corner;
    {
        // The window's port is current in this block only; the tip's corner is then converted in
        // the tip window's port, so both are compared as global points.
        const ScopedPort inWindow(window->GetNativeWindow());
        corner = toolbox::LocalToGlobal(Point(pane->GetWindowV() + 4, pane->GetWindowH() + 5));
    }
    const ScopedPort inTip(ToolTipWindow);
    EXPECT_EQ(toolbox::LocalToGlobal(ToolTipWindow->portRect.TopLeft()), corner);
    // Hiding also clears the global pointer, so the next test starts without a tip.
    HideTipWindow(NextTip::AsUsual);
    EXPECT_EQ(ToolTipWindow, nullptr);
}

// The event loop of the class library: a click reaches the pane under the point in its own
// coordinates, and the close box asks the root to close.
TEST_F(WindowPanes, TheEventLoopBringsClicksToThePaneUnderThePoint) {
    class ClosingWindow final : public NativeControlPane {
    public:
        using NativeControlPane::NativeControlPane;
        bool HandleMessage(Pane* sender, int32_t code, MessageData data) override {
            // Only counts the message and still passes it on, so the window goes through its
            // ordinary handling of a close.
            if (code == message::kClose) ++closes;
            return NativeControlPane::HandleMessage(sender, code, data);
        }
        int closes = 0;
    };
    ClosingWindow window(static_cast<Pane*>(nullptr), kDocumentWindowType,
                         WindowFeatures{.closeBox = true});
    window.MoveTo(100, 120);
    window.ResizeTo(300, 200);
    window.SetShown(true);
    auto* pane = new ClickPane(&window, 40, 30, 50, 20);
    pane->SetActive(true);
    // Takes window coordinates, horizontal first, and swaps them for Point, which wants the
    // vertical first.
    const auto global = [&](int16_t h, int16_t v) {
        const ScopedPort inWindow(window.GetNativeWindow());
        return toolbox::LocalToGlobal(Point(v, h));
    };
    EventRecord down{.what = EventKind::MouseDown, .where = global(45, 33)};
    EXPECT_TRUE(ClassLibraryEventLoop(down));
    // The pane is at (40, 30), so the click at (45, 33) in the window arrives as (5, 3).
    EXPECT_EQ(pane->clicks, (std::vector<std::pair<int32_t, int32_t>>{{5, 3}}));
    EXPECT_TRUE(
        ClassLibraryEventLoop(EventRecord{.what = EventKind::MouseUp, .where = down.where}));

    // Where the close box lies depends on how the frame is drawn, so the top 24 rows of the whole
    // structure are probed point by point until FindWindow reports it.
    const Rect frame = window.GetNativeWindow()->structureRegion.Bounds();
    for (int16_t h = frame.left; h < frame.right; ++h) {
        for (int16_t v = frame.top; v < frame.top + 24; ++v) {
            const WindowHit hit = toolbox::FindWindow(Point(v, h));
            if (hit.part != WindowPart::GoAway) continue;
            EXPECT_TRUE(ClassLibraryEventLoop(
                EventRecord{.what = EventKind::MouseDown, .where = Point(v, h)}));
            // The test ends at the first hit; going on would click the same box again at its next
            // pixel and raise the count.
            EXPECT_EQ(window.closes, 1);
            return;
        }
    }
    // Reached only when no point was the close box, so the test cannot pass without having tried
    // one.
    ADD_FAILURE() << "no close box";
}

// The loop keeps each click for the system object, so that a second one close by on the same
// pane is a double click, wherever the pane lies in its window.
TEST_F(WindowPanes, TheEventLoopMakesASecondClickNearbyADoubleClick) {
    class DoubleClickPane final : public Pane {
    public:
        explicit DoubleClickPane(ContainerPane* parent) : Pane(parent, nullptr) {
            MoveTo(40, 30);
            ResizeTo(50, 20);
        }
        void Click(const PanePoint& point) override {
            // Only a TimedPoint knows about the click before it. A plain point is recorded as a
            // single click.
            const auto* timed = dynamic_cast<const TimedPoint*>(&point);
            doubles.push_back(timed != nullptr && timed->IsDoubleClick());
        }
        std::vector<bool> doubles;
    };
    SystemServices system;
    // The loop finds the system object through this global, which points to a local here. It is
    // cleared before the test returns, or it would be left dangling.
    TheSystem = &system;
    const auto window = NewWindowPane();
    window->SetShown(true);
    auto* pane = new DoubleClickPane(window.get());
    // The time is part of the event, so the test sets the gaps between clicks itself and need not
    // wait.
    const auto click = [&](int16_t h, int16_t v, uint32_t when) {
        Point where;
        {
            const ScopedPort inWindow(window->GetNativeWindow());
            where = toolbox::LocalToGlobal(Point(v, h));
        }
        EXPECT_TRUE(ClassLibraryEventLoop(
            EventRecord{.what = EventKind::MouseDown, .when = when, .where = where}));
        static_cast<void>(ClassLibraryEventLoop(
            EventRecord{.what = EventKind::MouseUp, .when = when, .where = where}));
    };
    // Asked of the system, since the length of a double click is a setting and not a constant.
    const auto interval = static_cast<uint32_t>(SystemServices::GetDoubleClickTime());
    click(45, 33, 1000);
    // One pixel and 5 time units from the first click: near and soon enough for a double click.
    click(46, 34, 1005);
    // Just as soon, but 60 - 46 = 14 pixels away from the click before it.
    click(60, 34, 1010);
    // On the very same point, but exactly one interval after the third click: a gap equal to the
    // limit is already too long.
    click(60, 34, 1010 + interval);
    TheSystem = nullptr;
    EXPECT_EQ(pane->doubles, (std::vector<bool>{false, true, false, false}))
        << "near and soon; then too far; then too late";
}

// The wheel scrolls the content of the scroller under the mouse, three lines a notch, and
// leaves a window without one alone.
TEST_F(WindowPanes, TheWheelScrollsTheScrollerUnderTheMouse) {
    const auto window = NewWindowPane();
    window->SetShown(true);
    auto* scroller = new ScrollerPane(window.get(), ScrollBars::Vertical);
    auto* content = new ScrollPane(scroller);
    scroller->SetContent(content);
    // Far higher than the 200 of the window, so there is room to scroll for every turn below.
    content->SetContentSize(100, 2000, TellScroller::Yes);
    // The mouse is put over this pane inside the content, so the scroller has to be found by going
    // up from the pane that was hit.
    auto* inside = new ClickPane(content, 10, 10, 40, 40);
    static_cast<void>(ClassLibraryEventLoop(EventRecord{}));
    Point over;
    {
        const ScopedPort inWindow(window->GetNativeWindow());
        over = toolbox::LocalToGlobal(Point(static_cast<int16_t>(inside->GetWindowV() + 5),
                                            static_cast<int16_t>(inside->GetWindowH() + 5)));
    }
    // A positive count turns the wheel away from the user, which scrolls towards the start. The
    // loop at the end waits until the input has been worked through, as the scroll position is
    // read right after.
    const auto turn = [&](int notchesAway) {
        user::MoveTo(over);
        user::TurnWheel(notchesAway);
        while (!user::IsFinished()) static_cast<void>(toolbox::IsButtonDown());
    };
    const int32_t line = content->GetVLineStep(StepToward::End);
    turn(-2);
    EXPECT_EQ(content->GetScrollV(), 2 * 3 * line) << "towards the user: down";
    turn(1);
    EXPECT_EQ(content->GetScrollV(), 3 * line);
    // Only one notch is left above the start at this point, so five would overshoot by four; the
    // position stops at 0.
    turn(5);
    EXPECT_EQ(content->GetScrollV(), 0) << "never above the start";
}

// A window that shows a form holds, beside its own pane, the host of each palette in the form's
// plug-in areas; the wheel over a palette's scroller scrolls it, and the wheel over the window's
// own scroller still scrolls that one.
TEST_F(WindowPanes, TheWheelScrollsAScrollerInAPaletteOfAPluginArea) {
    InstallWheelHandler();
    // Takes the handler away on every way out, also when an ASSERT returns early. As it is
    // declared before the window and the palette, it runs after both are gone.
    const ScopeExit removed([] { RemoveWheelHandler(); });
    const auto window = NewWindowPane();
    window->SetShown(true);
    // Returns the content and not the scroller, because the scroll position is read from the
    // content.
    const auto scrollerAt = [](ContainerPane* parent, int32_t h) {
        auto* scroller = new ScrollerPane(parent, ScrollBars::Vertical);
        scroller->MoveTo(h, 10);
        scroller->ResizeTo(100, 120);
        auto* content = new ScrollPane(scroller);
        scroller->SetContent(content);
        content->SetContentSize(100, 2000, TellScroller::Yes);
        return content;
    };
    ScrollPane* own = scrollerAt(window.get(), 10);
    // Top 10, left 150, bottom 130, right 270: the area lies to the right of the window's own
    // scroller, which ends at 10 + 100 = 110, so a point is over one of them at most.
    AreaEvent event{.what = kAreaLoadEvent, .area = Rect(10, 150, 130, 270)};
    PaletteAreaEvent area{.event = &event};
    std::unique_ptr<FloatingPalette> palette;
    {
        // The window's port is current while the palette is made; the event as filled in here does
        // not itself name a window.
        const ScopedPort inWindow(window->GetNativeWindow());
        palette = std::make_unique<FloatingPalette>(nullptr, Text255("area"), &area);
    }
    ASSERT_NE(palette->GetHostWindow(), nullptr);
    palette->SetActive(true);
    auto* inPalette = new ScrollerPane(palette.get(), ScrollBars::Vertical);
    inPalette->ResizeTo(100, 100);
    auto* content = new ScrollPane(inPalette);
    inPalette->SetContent(content);
    content->SetContentSize(100, 2000, TellScroller::Yes);
    const auto turnAt = [&](int16_t h) {
        Point over;
        {
            const ScopedPort inWindow(window->GetNativeWindow());
            over = toolbox::LocalToGlobal(Point(40, h));
        }
        user::MoveTo(over);
        user::TurnWheel(-1);
        while (!user::IsFinished()) static_cast<void>(toolbox::IsButtonDown());
    };
    // Both contents are made alike, so one line step serves for both scrollers.
    const int32_t notch = 3 * content->GetVLineStep(StepToward::End);
    // 200 across falls in the palette's scroller, which covers 150 to 250; the 50 further down
    // falls in the window's own, from 10 to 110.
    turnAt(200);
    EXPECT_EQ(content->GetScrollV(), notch) << "the palette's scroller";
    EXPECT_EQ(own->GetScrollV(), 0);
    turnAt(50);
    EXPECT_EQ(own->GetScrollV(), notch) << "the window's own scroller";
    EXPECT_EQ(content->GetScrollV(), notch);
    palette->Dispose();
}

// The first click into a window behind brings it to the front with the focus, takes the focus
// from the window that had it, and reaches the pane under the point.
TEST_F(WindowPanes, AClickIntoAWindowBehindBringsItForwardAndLands) {
    const auto back = NewWindowPane();
    back->SetShown(true);
    auto* pane = new ClickPane(back.get(), 40, 30, 50, 20);
    const auto front = NewWindowPane();
    // Both windows start at the same place. Moved to 500, this one no longer covers the other,
    // which ends at 400, so the click can reach the one behind.
    front->MoveTo(500, 120);
    front->SetShown(true);
    // The focus is handed over by hand, the old holder giving it up before the new one takes it,
    // to set up the state the click has to reverse.
    back->OnLoseFocus(nullptr);
    front->OnGainFocus();
    ASSERT_EQ(toolbox::FrontWindow(), front->GetNativeWindow());
    Point where;
    {
        const ScopedPort inWindow(back->GetNativeWindow());
        where = toolbox::LocalToGlobal(Point(33, 45));
    }
    EXPECT_TRUE(ClassLibraryEventLoop(EventRecord{.what = EventKind::MouseDown, .where = where}));
    EXPECT_EQ(toolbox::FrontWindow(), back->GetNativeWindow());
    EXPECT_TRUE(back->IsFocused());
    EXPECT_FALSE(front->IsFocused());
    // The click that raises the window is not used up by that: the pane gets it too, at (45 - 40,
    // 33 - 30).
    EXPECT_EQ(pane->clicks, (std::vector<std::pair<int32_t, int32_t>>{{5, 3}}));
    static_cast<void>(
        ClassLibraryEventLoop(EventRecord{.what = EventKind::MouseUp, .where = where}));
}

// A pane drawn at once after an update shows, although that update reached only another part of
// the window: the window's context follows its visible region again.
TEST_F(WindowPanes, APaneDrawnAtOnceAfterAnUpdateElsewhereShows) {
    class RedPane final : public Pane {
    public:
        RedPane(ContainerPane* parent, const RectShape& frame) : Pane(parent, &frame) {}
        void Draw(GdiPort& port) override {
            port.SetFillRGB(0x0000FF);
            port.FillArea(0, 0, GetWidth(), GetHeight());
        }
    };
    const auto window = NewWindowPane();
    window->SetShown(true);
    auto* red = new RedPane(window.get(), RectShape(10, 10, 20, 20));
    auto* corner = new RedPane(window.get(), RectShape(100, 100, 10, 10));
    WindowRecord* record = window->GetNativeWindow();
    // The window's pixels in its own coordinates, read without getting its context.
    const auto colorAt = [&](int16_t h, int16_t v) {
        // Offsets are taken from the port rectangle's corner, as it need not be at zero. Reading
        // the surface directly keeps the check from changing the context it is about.
        const Rect& local = record->portRect;
        return record->surface.ColorAt(Point(local.top + v, local.left + h));
    };
    {
        const ScopedPort inWindow(record);
        // The order matters: everything is marked as drawn first, then the corner alone as due.
        // The other way round the corner would be cleared too and the update would be empty.
        toolbox::ValidateRect(record->portRect);
        toolbox::InvalidateRect(Rect(100, 100, 110, 110));
    }
    // An update of that corner, drawn through the window pane's own port.
    toolbox::BeginUpdate(record);
    corner->InvalidateAll(Redraw::Now);
    toolbox::EndUpdate(record);
    EXPECT_EQ(colorAt(105, 105), MakeColor(255, 0, 0));
    // Shows that the update kept to its corner; otherwise the red found here at the end could have
    // come from it.
    EXPECT_NE(colorAt(15, 15), MakeColor(255, 0, 0));
    // Comes after the update has ended. If the context were still held to the corner, this drawing
    // would be cut away and the pixel would keep its old colour.
    red->InvalidateAll(Redraw::Now);
    EXPECT_EQ(colorAt(15, 15), MakeColor(255, 0, 0));
}

// Drawing one pane at once, as a control does at each step of a press, leaves the panes beside it
// alone, also when the pane is drawn through its parent: only what it covers is rendered again.
TEST_F(WindowPanes, APaneDrawnAtOnceDrawsNoPaneBesideIt) {
    class CountingPane final : public Pane {
    public:
        CountingPane(ContainerPane* parent, const RectShape& frame) : Pane(parent, &frame) {}
        void Draw(GdiPort&) override { ++draws; }
        int draws = 0;
    };
    const auto window = NewWindowPane();
    window->SetShown(true);
    for (const bool throughParent : {false, true}) {
        auto* pressed = new CountingPane(window.get(), RectShape(10, 10, 100, 20));
        // Begins at 50, below the other pane's end at 10 + 20 = 30, so no area that covers just
        // the pressed pane touches it.
        auto* below = new CountingPane(window.get(), RectShape(10, 50, 100, 20));
        pressed->SetDrawThroughParent(throughParent);
        // Anything drawn while the panes were being added and set up is not part of the check.
        pressed->draws = below->draws = 0;
        pressed->InvalidateAll(Redraw::Now);
        // Exactly one, also on the way through the parent: the pane must not be drawn once by
        // itself and again by the parent.
        EXPECT_EQ(pressed->draws, 1) << throughParent;
        EXPECT_EQ(below->draws, 0) << throughParent;
        // Both go before the next pass, which puts new panes in the same places; old ones left
        // there would lie under them and be drawn as well.
        delete pressed;
        delete below;
    }
}

}  // namespace
}  // namespace kz::test
