/*
 * Builds small trees of panes under a TestRoot, sends them mouse and key events through the root
 * or its command target, and reads back what the ClickPanes recorded. The pane tests cover hit
 * testing, window coordinates, values taken from the parent and the order of the tree walk. The
 * focus tests share a chain of three panes, and a control test checks that a click sends its bound
 * command. The last tests draw on a 32-bit image through a DeviceContext or a GdiPort and check
 * that clip and pixels come back as they were.
 */
#include <gtest/gtest.h>

#include "classlib_fixture.h"
#include "platform/graphics/device_context.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/drawing/device_drawing.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/shapes/shape.h"

namespace kz {
namespace {

using test::ClickPane;
using test::TestRoot;

// The two panes overlap at (40, 40). The click is recorded relative to the pane that gets it: 40 -
// 30 gives (10, 10) in the upper one, and (40 - 10, 40 - 20) gives (30, 20) in the lower one. The
// pane created later counts as the topmost.
TEST(Panes, AClickGoesToTheTopmostDisplayedChildInItsCoordinates) {
    TestRoot root;
    auto& lower = *new ClickPane(&root, 10, 20, 50, 50);
    auto& upper = *new ClickPane(&root, 30, 30, 50, 50);
    PanePoint overlap(40, 40);
    root.MouseEvent(overlap, MouseButton::Main, MouseTransition::Down);
    EXPECT_TRUE(lower.clicks.empty());
    ASSERT_EQ(upper.clicks.size(), 1u);
    EXPECT_EQ(upper.clicks[0], std::make_pair(10, 10));

    upper.SetShown(false);
    // A fresh point keeps the second click independent of whatever the first call did to its
    // argument.
    PanePoint same(40, 40);
    root.MouseEvent(same, MouseButton::Main, MouseTransition::Down);
    ASSERT_EQ(lower.clicks.size(), 1u);
    EXPECT_EQ(lower.clicks[0], std::make_pair(30, 20));
    EXPECT_EQ(root.FindPaneAt(PanePoint(15, 25)), &lower);
    // Inside the root's 200 by 100 but outside the lower pane, so the search falls back to the
    // root itself.
    EXPECT_EQ(root.FindPaneAt(PanePoint(190, 5)), &root);
}

TEST(Panes, MovingAContainerMovesTheWindowOriginsOfItsSubtree) {
    TestRoot root;
    auto& group = *new ContainerPane(&root);
    group.MoveTo(10, 10);
    group.ResizeTo(100, 50);
    auto& inner = *new ClickPane(&group, 5, 6, 10, 10);
    // Group origin 10 plus the pane's own 5. After the group moves to 15 the sum is 20, while the
    // pane's place within its parent stays 5.
    EXPECT_EQ(inner.GetWindowH(), 15);
    group.MoveTo(15, 10);
    EXPECT_EQ(inner.GetH(), 5);
    EXPECT_EQ(inner.GetWindowH(), 20);
    EXPECT_EQ(inner.GetWindowV(), 16);
    // The point is not in window coordinates: there the pane now starts at (20, 16) and this check
    // would fail.
    EXPECT_TRUE(inner.ContainsPoint(PanePoint(5, 6)));
    EXPECT_FALSE(inner.ContainsPoint(PanePoint(15, 6)));
}

// A container that is scrolled to (10, 20).
class ScrolledPane final : public ContainerPane {
public:
    explicit ScrolledPane(ContainerPane* parent) : ContainerPane(parent) {}
    bool IsScrollable() const override { return true; }
    void GetScrollPosition(int32_t& h, int32_t& v) const override {
        h = 10;
        v = 20;
    }
};

TEST(Panes, PlaceSizeAndLookComeFromTheParentWhereThePaneGivesNone) {
    TestRoot root;
    // Neither moved nor sized, so it sits at 0 and takes the root's width and height.
    auto& filling = *new ContainerPane(&root);
    EXPECT_EQ(filling.GetH(), 0);
    EXPECT_EQ(filling.GetWidth(), 200);
    EXPECT_EQ(filling.GetHeight(), 100);

    auto& scrolled = *new ScrolledPane(&root);
    scrolled.MoveTo(30, 40);
    auto& content = *new ClickPane(&scrolled, 5, 5, 10, 10);
    // The scroll position is subtracted from the place of the content: 30 + 5 - 10 = 25 across and
    // 40 + 5 - 20 = 25 down.
    EXPECT_EQ(content.GetWindowH(), 30 - 5);
    EXPECT_EQ(content.GetWindowV(), 40 - 15);

    // Set on the root, two levels above the content, so the look has to pass through the scrolled
    // pane, which gives none itself.
    root.SetLook(0);
    EXPECT_EQ(content.GetEffectiveLookIndex(), 0) << "inherited; a port takes 0 as look 3";
    content.SetLook(1);
    EXPECT_EQ(content.GetEffectiveLookIndex(), 1);

    PanePoint point(1, 1);
    content.MouseEvent(point, MouseButton::Context, MouseTransition::Down);
    EXPECT_EQ(content.clicks.size(), 1u) << "a context click that is not overridden is a click";
}

TEST(Panes, TheWalkVisitsAContainerBeforeWhatItHolds) {
    TestRoot root;
    auto& a = *new ClickPane(&root, 0, 0, 1, 1);
    auto& b = *new ContainerPane(&root);
    auto& b1 = *new ClickPane(&b, 0, 0, 1, 1);
    auto& b2 = *new ClickPane(&b, 0, 0, 1, 1);
    // Collects panes until Next gives null. The root itself is not part of the walk, and without
    // descending just its direct children are listed.
    const auto walk = [&](bool descend) {
        std::vector<Pane*> seen;
        PaneIterator iterator(&root, descend);
        for (Pane* pane = iterator.First(); pane != nullptr; pane = iterator.Next())
            seen.push_back(pane);
        return seen;
    };
    EXPECT_EQ(walk(true), (std::vector<Pane*>{&a, &b, &b1, &b2}));
    EXPECT_EQ(walk(false), (std::vector<Pane*>{&a, &b}));
}

// Three panes in the chain, the middle one disabled.
struct Chain {
    Chain() {
        for (int i = 0; i < 3; ++i) {
            panes.push_back(new ClickPane(&root, i * 20, 0, 10, 10));
            panes.back()->SetActive(true);
        }
        // Hiding is what disables the pane here. It stays in the chain all the same, which is why
        // the chain still counts two after another pane is deleted.
        panes[1]->SetShown(false);
    }
    TestRoot root;
    // Plain pointers that the vector does not own: once a test deletes a pane, its entry must not
    // be used again.
    std::vector<ClickPane*> panes;
};

// With pane 1 hidden the focus goes from none to 0, then 2, round to 0, and back to 2 with Shift.
TEST(FocusChains, TabAndShiftTabWalkBothWaysSkippingDisabledPanes) {
    Chain chain;
    CommandTarget& target = chain.root.target;
    const KeyEvent tab(u'\t', 9, KeyModifiers::None);
    const KeyEvent shiftTab(u'\t', 9, KeyModifiers::Shift);
    EXPECT_EQ(target.DispatchKey(tab, true), KeyDispatch::Handled);
    EXPECT_EQ(target.GetFocus(), chain.panes[0]);
    EXPECT_TRUE(chain.panes[0]->IsFocused());
    target.DispatchKey(tab, true);
    EXPECT_EQ(target.GetFocus(), chain.panes[2]);
    target.DispatchKey(tab, true);
    EXPECT_EQ(target.GetFocus(), chain.panes[0]) << "wraps round";
    target.DispatchKey(shiftTab, true);
    EXPECT_EQ(target.GetFocus(), chain.panes[2]) << "backwards";
    EXPECT_FALSE(chain.panes[0]->IsFocused());

    chain.panes[0]->SetShown(false);
    EXPECT_EQ(target.DispatchKey(tab, true), KeyDispatch::NotHandled) << "only one enabled";
    EXPECT_EQ(target.GetFocus(), chain.panes[2]);
    chain.panes[2]->SetShown(false);
    // The focused pane was hidden just before, so this Tab finds no pane to move to and also takes
    // the focus away from the one that has it.
    target.DispatchKey(tab, true);
    EXPECT_EQ(target.GetFocus(), nullptr) << "none enabled";
    EXPECT_FALSE(chain.panes[2]->IsFocused());
}

TEST(FocusChains, ARefusingPaneKeepsTheFocusAndAGoneOneLeavesIt) {
    Chain chain;
    CommandTarget& target = chain.root.target;
    EXPECT_TRUE(chain.panes[0]->RequestFocus());
    EXPECT_TRUE(chain.panes[0]->RequestFocus()) << "already focused";
    chain.panes[0]->mayLoseFocus = false;
    EXPECT_FALSE(chain.panes[2]->RequestFocus());
    EXPECT_EQ(target.GetFocus(), chain.panes[0]);
    // Refusing to lose the focus does not outlast the pane: deleting it clears the focus and takes
    // it out of the chain, leaving two of three.
    delete chain.panes[0];
    EXPECT_EQ(target.GetFocus(), nullptr);
    EXPECT_EQ(target.GetChain().Count(), 2);
}

TEST(Controls, AClickSendsTheCommandAndBindingZeroUnbinds) {
    TestRoot root;
    root.Add(12, "Bold");
    auto& control = *new test::CountingControl(&root, 12);
    // The size matters, since the click at (5, 5) has to land inside the control to reach it.
    control.ResizeTo(20, 20);
    PanePoint point(5, 5);
    root.MouseEvent(point, MouseButton::Main, MouseTransition::Down);
    EXPECT_EQ(root.sentCommands, (std::vector<int32_t>{12}));
    EXPECT_EQ(control.GetTipState(), TipState::Finished);
    // The binding is held at both ends, so the control's number and the command's list of panes
    // are both checked.
    control.BindCommand(0);
    EXPECT_EQ(control.GetCommandId(), 0);
    EXPECT_EQ(root.commands.GetAt(12)->GetBoundPanes().size(), 0u);
}

// Scrolling through a context that had no clip leaves it without one, not clipped to the pane.
TEST(DeviceContexts, ScrollingKeepsNoClipApartFromAClip) {
    std::optional<Image> image = Image::Create(Rect(0, 0, 40, 40), 32);
    ASSERT_TRUE(image);
    DeviceContext context(*image);
    const Region uncovered =
        ScrollDeviceContext(context, Region(Rect(0, 0, 20, 20)), Rect(0, 0, 20, 20), 0, 5);
    EXPECT_FALSE(context.GetClip().has_value());
    EXPECT_EQ(uncovered, Region(Rect(0, 0, 5, 20)));
    // An empty clip lets nothing be drawn, whereas no clip limits nothing. The two must therefore
    // stay distinct, and the scroll has to leave this one present and empty.
    context.SelectClip(Region());
    ScrollDeviceContext(context, Region(Rect(0, 0, 20, 20)), Rect(0, 0, 20, 20), 0, 5);
    ASSERT_TRUE(context.GetClip().has_value());
    EXPECT_TRUE(context.GetClip()->IsEmpty());
}

TEST(DeviceContexts, SavingAndRestoringTheClipOfAPortKeepsNoClip) {
    std::optional<Image> image = Image::Create(Rect(0, 0, 40, 40), 32);
    ASSERT_TRUE(image);
    DeviceContext context(*image);
    GdiPort port(&context);
    // What is saved here is the absence of a clip, so restoring has to remove the rectangle set
    // next rather than put some region in its place.
    port.SaveClip(ClipSuppression::None);
    port.ClipToRect(RectShape(5, 5, 10, 10), ClipMode::Intersect);
    port.RestoreClip();
    EXPECT_FALSE(context.GetClip().has_value());
    port.RestoreClip();  // unmatched: still no clip
    EXPECT_FALSE(context.GetClip().has_value());
}

// Exclusive-or drawing twice through a port gives back every pixel.
TEST(DeviceContexts, ExclusiveOrTwiceLeavesEveryPixel) {
    std::optional<Image> image = Image::Create(Rect(0, 0, 30, 30), 32);
    ASSERT_TRUE(image);
    DeviceContext context(*image);
    GdiPort port(&context);
    port.SetFillRGB(0x0000FF);
    port.FillArea(2, 2, 10, 10);
    // A copy, because the port goes on drawing into the image itself.
    const std::optional<Image> before = Image::CopyOf(*image, image->bounds);
    port.SetTransferMode(port_mode::kXor);
    port.SetFillRGB(0x00FF00);
    port.FillArea(5, 5, 20, 20);
    // Guards the loop below, which would also pass if the fills drew nothing. The pixel (6, 6)
    // lies in both the first square, 2 to 12, and the second, 5 to 25, so filled and untouched
    // ground are both tested.
    EXPECT_NE(image->ColorAt(Point(6, 6)), before->ColorAt(Point(6, 6)));
    port.FillArea(5, 5, 20, 20);
    for (int v = 0; v < 30; ++v) {
        for (int h = 0; h < 30; ++h)
            ASSERT_EQ(image->ColorAt(Point(v, h)), before->ColorAt(Point(v, h))) << h << "," << v;
    }
}

}  // namespace
}  // namespace kz
