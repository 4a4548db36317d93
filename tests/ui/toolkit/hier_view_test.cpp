// The drawn tree view through the plain call interface, with an owner that listens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/events.h"
#include "platform/win32/tree_control.h"
#include "platform/win32/windows.h"
#include "support/desktop_fixture.h"
#include "support/fake_clock.h"
#include "support/program_resources.h"
#include "ui/toolkit/hier/hier_list_view.h"
#include "ui/toolkit/hier/hier_tree_view.h"
#include "ui/toolkit/hier/hier_view_calls.h"

namespace kz::test {
namespace {

// The owner's side of the view: what it was told, and how it is to answer. Tests set the answers
// before they act on the view.
struct Owner {
    // Codes are kept in the order of arrival with repeats, so tests can compare a whole sequence
    // or count one code.
    std::vector<HierViewCode> codes;
    bool refuseEdits = false;
    // Children to insert when this item is about to open.
    HierItemId lazyParent = kNoHierItem;
    std::vector<std::string> lazyChildren;
    std::string lastEdit;
};
// The callback is a plain function without access to the fixture, so it finds the current owner
// here. Each fixture sets the pointer and clears it again.
Owner* TheOwner = nullptr;

// The result points into the caller's string and copies nothing, so the string must live until the
// call that uses it returns. It is taken by non-const reference because firstText is a pointer to
// writable characters.
HierItemInfo Text(std::string& text, uint32_t flags = 0) {
    return {
        .firstLength = static_cast<int16_t>(text.size()), .firstText = text.data(), .flags = flags};
}

bool Listen(HierViewNotice& notice, HierListViewBase* view, HierViewCode code) {
    Owner& owner = *TheOwner;
    owner.codes.push_back(code);
    // Children are inserted while the item is still about to open. Each goes in without a previous
    // item and so lands first, which turns "one", "two" into "two one" on screen.
    if (code == HierViewCode::Expanding && notice.item == owner.lazyParent) {
        for (std::string& child : owner.lazyChildren)
            (void)HierViewInsertItem(view, notice.item, kNoHierItem, Text(child));
    }
    if (code == HierViewCode::Edited) {
        // The text is taken by its length, without counting on a terminator. For this code the
        // returned true means that the edit is refused.
        owner.lastEdit.assign(notice.info.firstText, static_cast<size_t>(notice.info.firstLength));
        return owner.refuseEdits;
    }
    return false;
}

class HierViewTest : public DesktopTest {
protected:
    HierViewTest() {
        UseProgramResources();
        TheOwner = &owner;
    }
    // The view goes first, because disposing it may still call the listener, which reads TheOwner
    // without a check. A test that never made a view passes null here, which the call accepts.
    ~HierViewTest() override {
        HierViewDispose(view);
        TheOwner = nullptr;
    }

    // The frame is given as top, left, bottom, right, so the view is 250 wide and 200 high. Kind 3
    // gives the drawn view; tests pass 1 to get the native tree.
    void Make(uint32_t flags, int kind = 3) {
        view = HierViewCreate(kind, {10, 10, 210, 260}, flags, window, Listen, 77);
        ASSERT_NE(view, nullptr);
    }
    // The text is taken by value, so even a literal has a writable buffer that lasts for the whole
    // insertion. Without a previous item the new one becomes the first among its siblings.
    HierItemId Insert(std::string text, HierItemId parent = kNoHierItem,
                      HierItemId previous = kNoHierItem, uint32_t flags = 0) {
        return HierViewInsertItem(view, parent, previous, Text(text, flags));
    }
    std::string TextOf(HierItemId item) {
        char buffer[64];
        // The length field works both ways: it carries the size of the buffer in and the length of
        // the text out. A text longer than 64 characters comes back cut to 64.
        HierItemInfo info{.firstLength = sizeof buffer, .firstText = buffer};
        if (!HierViewGetItemInfo(view, item, info)) return "?";
        return std::string(buffer, static_cast<size_t>(info.firstLength));
    }
    // The first texts of the shown items, in order.
    std::string Shown() {
        std::string shown;
        // Asking from no item gives the first shown one, and the walk ends when no item is
        // returned. Children of closed items are skipped.
        for (HierItemId item = HierViewGetRelatedItem(view, kNoHierItem, HierRelation::NextShown);
             item != kNoHierItem;
             item = HierViewGetRelatedItem(view, item, HierRelation::NextShown))
            shown += TextOf(item) + " ";
        return shown;
    }
    std::string Selected() {
        std::string selected;
        // The same walk as for the shown items, so the result is in the order of the rows and not
        // in the order of selecting.
        for (HierItemId item =
                 HierViewGetRelatedItem(view, kNoHierItem, HierRelation::NextSelected);
             item != kNoHierItem;
             item = HierViewGetRelatedItem(view, item, HierRelation::NextSelected))
            selected += TextOf(item) + " ";
        return selected;
    }

    Owner owner;
    WindowPtr window = OpenWindow({100, 100, 400, 500}, "View");
    HierView view = nullptr;
};

TEST_F(HierViewTest, TheCallsDoNothingForNoView) {
    HierPart part = HierPart::Text;
    // Both outputs start with values the calls must change, which shows that they are written even
    // when there is no view.
    bool dragged = true;
    HierItemInfo info;
    EXPECT_EQ(HierViewInsertItem(nullptr, kNoHierItem, kNoHierItem, info), kNoHierItem);
    EXPECT_EQ(HierViewHitTest(nullptr, {0, 0}, part), kNoHierItem);
    EXPECT_EQ(part, HierPart::Other);
    EXPECT_FALSE(HierViewClick(nullptr, {0, 0}, 0, dragged));
    EXPECT_FALSE(dragged);
    EXPECT_EQ(HierViewCountItems(nullptr), 0);
    EXPECT_EQ(HierViewGetScrollBar(nullptr), nullptr);
    EXPECT_EQ(HierViewGetUserData(nullptr), 0);
    HierViewDispose(nullptr);
    EXPECT_EQ(HierViewCreate(5, {0, 0, 10, 10}, 0, window, nullptr, 0), nullptr)
        << "an unknown kind";
}

TEST_F(HierViewTest, ADrawnViewHasEvenRowsOfSixteenPixelsOrMore) {
    Make(view_flag::kSelectable);
    EXPECT_EQ(HierViewGetUserData(view), 77);
    EXPECT_NE(HierViewGetScrollBar(view), nullptr);
    // The cast holds because Make asked for kind 3, the drawn view. Tests that make a native tree
    // must not do this.
    const int height = static_cast<HierListView*>(view)->RowHeight();
    EXPECT_GE(height, 16);
    EXPECT_EQ(height % 2, 0);
}

TEST_F(HierViewTest, TwoColumnsOrAFlatListAreNeverANativeTree) {
    // Kind 1 asks for a native tree. Were none available, a drawn view would come out whatever the
    // flags, and the test would show nothing.
    ASSERT_TRUE(IsNativeTreeAvailable());
    for (const uint32_t flags : {view_flag::kTwoColumns, view_flag::kFlat}) {
        HierView drawn = HierViewCreate(1, {10, 10, 210, 260}, flags, window, Listen, 0);
        ASSERT_NE(drawn, nullptr);
        EXPECT_NE(HierViewGetScrollBar(drawn), nullptr) << "only the drawn view has its own";
        HierViewDispose(drawn);
    }
}

TEST_F(HierViewTest, InsertingPlacesItemsAndFreedRecordsAreReused) {
    Make(view_flag::kSelectable);
    const HierItemId fruit = Insert("Fruit", kNoHierItem, kNoHierItem, item_flag::kExpanded);
    const HierItemId bread = Insert("Bread", kNoHierItem, fruit);
    const HierItemId apple = Insert("Apple", fruit);
    Insert("Pear", fruit, apple);
    // A previous item from another chain is not an error: it is ignored and Fig becomes the first
    // child of Fruit.
    Insert("Fig", fruit, bread);  // Bread is not one of Fruit's children
    EXPECT_EQ(Shown(), "Fruit Fig Apple Pear Bread ");
    EXPECT_EQ(HierViewCountItems(view), 5);

    HierViewDeleteItem(view, apple);
    EXPECT_EQ(Shown(), "Fruit Fig Pear Bread ");
    // Item numbers are handed out again after a deletion, so a number kept from before may now
    // mean another item: Apple's has become Plum's.
    EXPECT_EQ(Insert("Plum", bread), apple) << "the freed record is used again";
    // No item has the number 99, so there is no parent to insert under, and nothing is added.
    EXPECT_EQ(HierViewInsertItem(view, 99, kNoHierItem, HierItemInfo{}), kNoHierItem);

    HierViewDeleteChildren(view, fruit);
    EXPECT_EQ(Shown(), "Fruit Bread ");
    // No item stands for the whole tree here. That takes Plum as well, which is still counted
    // though hidden in the closed Bread.
    HierViewDeleteItem(view, kNoHierItem);
    EXPECT_EQ(HierViewCountItems(view), 0);
}

TEST_F(HierViewTest, AnExpandableItemGetsItsChildrenFromTheOwnerAsItOpens) {
    Make(view_flag::kSelectable);
    // The flag promises children that do not exist yet. It lets the item show as one that can
    // open, and the owner is asked only when it does.
    const HierItemId folder = Insert("Folder", kNoHierItem, kNoHierItem, item_flag::kExpandable);
    Insert("After", kNoHierItem, folder);
    owner.lazyParent = folder;
    owner.lazyChildren = {"one", "two"};
    EXPECT_EQ(Shown(), "Folder After ");

    HierItemInfo info;
    ASSERT_TRUE(HierViewGetItemInfo(view, folder, info));
    EXPECT_NE(info.flags & item_flag::kHasChildren, 0u) << "it shows a triangle";
    // Toggling the closed item sends Expanding first, and Listen adds the children during that
    // notice, so they are already there when the rows are shown.
    HierViewExpandItem(view, folder, ExpandMode::Toggle);
    EXPECT_EQ(Shown(), "Folder two one After ");
    {
        const ScopedPort port(window);
        HierViewDraw(view, true);
    }
    SaveScreenshot("hier_view");
    HierViewExpandItem(view, folder, ExpandMode::Toggle);
    EXPECT_EQ(Shown(), "Folder After ");
    // Exactly two notices come in all: adding the children from inside the callback, drawing and
    // reading texts tell the owner nothing.
    EXPECT_EQ(owner.codes, (std::vector{HierViewCode::Expanding, HierViewCode::Collapsed}));
}

TEST_F(HierViewTest, ArrowsMoveOrAddToTheSelectionAndTypingChooses) {
    Make(view_flag::kSelectable | view_flag::kMultipleSelection);
    // Each item is inserted without a previous one and goes to the top, so the list ends up in
    // reverse order.
    for (const char* text : {"apple", "banana", "cherry", "date"}) Insert(text);
    EXPECT_EQ(Shown(), "date cherry banana apple ");
    EXPECT_TRUE(HierViewHandleKey(view, 'c', 0));
    EXPECT_EQ(Selected(), "cherry ");
    EXPECT_TRUE(HierViewHandleKey(view, key::kDown, 0));
    EXPECT_EQ(Selected(), "cherry banana ") << "the down arrow adds the next item";
    // The arrow starts again from the first selected item, cherry, and not from the one added
    // last. The next item is banana once more, and as it is already selected it is taken out.
    EXPECT_TRUE(HierViewHandleKey(view, key::kDown, 0));
    EXPECT_EQ(Selected(), "cherry ") << "the item after the first selected one toggles again";
}

TEST_F(HierViewTest, ReturnEditsTheSelectedTextAndTheOwnerMayRefuseIt) {
    Make(view_flag::kSelectable | view_flag::kEditable);
    const HierItemId item = Insert("old");
    const ScopedPort port(window);
    // The point is vertical first. The view starts at 10 and a row is at least 16 high, so 17
    // falls in the first row. The click is posted in global coordinates and turned back in the
    // loop below.
    user::Click(toolbox::LocalToGlobal({17, 45}));
    RunEventLoop([&](const EventRecord& event) {
        if (event.what != EventKind::MouseDown) return;
        bool dragged = false;
        (void)HierViewClick(view, toolbox::GlobalToLocal(event.where), event.modifiers, dragged);
    });
    ASSERT_EQ(Selected(), "old ");

    EXPECT_TRUE(HierViewHandleKey(view, key::kReturn, 0));
    ASSERT_TRUE(static_cast<HierListView*>(view)->Editing());
    // The typed characters replace "old" instead of joining it, so the whole text is selected when
    // editing starts.
    for (const char character : std::string("new")) HierViewHandleKey(view, character, 0);
    EXPECT_TRUE(HierViewHandleKey(view, key::kReturn, 0));
    EXPECT_EQ(TextOf(item), "new");

    owner.refuseEdits = true;
    HierViewRevealItem(view, item, RevealThen::Edit);
    HierViewHandleKey(view, 'x', 0);
    HierViewHandleKey(view, key::kReturn, 0);
    // The owner did see the new text before refusing it; the item is what stays as it was.
    EXPECT_EQ(owner.lastEdit, "x");
    EXPECT_EQ(TextOf(item), "new") << "refused";
    HierViewRevealItem(view, item, RevealThen::Edit);
    HierViewHandleKey(view, 'y', 0);
    EXPECT_TRUE(HierViewHandleKey(view, key::kEscape, 0));
    // An edit that was stored would have reached the owner and left "y" here.
    EXPECT_EQ(owner.lastEdit, "x") << "Escape stores nothing";
}

TEST_F(HierViewTest, SuspendingTwiceHidesTheScrollBarOnceUntilBothResume) {
    Make(view_flag::kSelectable);
    ControlRecord** bar = HierViewGetScrollBar(view);
    HierViewSuspendRedraw(view, false);
    EXPECT_EQ((*bar)->visible, 0);
    // Passing false suspends and true resumes, and the calls are counted. After two suspends and
    // one resume the bar is still hidden; only the second resume brings it back.
    HierViewSuspendRedraw(view, false);
    HierViewSuspendRedraw(view, true);
    EXPECT_EQ((*bar)->visible, 0);
    HierViewSuspendRedraw(view, true);
    EXPECT_EQ((*bar)->visible, kControlShown);
}

TEST_F(HierViewTest, TheDividerKeepsItsShareOfTheWidth) {
    Make(view_flag::kSelectable | view_flag::kTwoColumns, 3);
    auto* drawn = static_cast<HierListView*>(view);
    // The width is 250, and in whole numbers 250 / 3 * 2 is 166, so the divider starts at 176.
    EXPECT_EQ(drawn->DividerX(), 10 + 250 / 3 * 2);
    HierViewSetFrame(view, {10, 10, 210, 510});
    // The divider keeps its share of 166 in 250. At a width of 500 that is 332, which puts it at
    // 342.
    EXPECT_EQ(drawn->DividerX(), 10 + 500 * 166 / 250);
    int firstLeft = 0, firstRight = 0, secondLeft = 0, secondRight = 0;
    HierViewGetColumnBounds(view, firstLeft, firstRight, secondLeft, secondRight);
    EXPECT_EQ(firstRight, drawn->DividerX());
    // The columns do not touch: the divider takes 5 pixels, so the second one starts at 347 when
    // the first ends at 342.
    EXPECT_EQ(secondLeft, drawn->DividerX() + 5);
}

TEST_F(HierViewTest, TheNativeTreeKeepsItemsAndTellsTheOwner) {
    Make(view_flag::kSelectable | view_flag::kTellDeletion, 1);
    ASSERT_EQ(HierViewGetScrollBar(view), nullptr) << "the control scrolls itself";
    std::string longText(300, 'w');
    const HierItemId folder = Insert(longText, kNoHierItem, kNoHierItem, item_flag::kExpandable);
    EXPECT_EQ(TextOf(folder).size(), 64u) << "cut to the buffer";
    char buffer[400];
    HierItemInfo info{.firstLength = sizeof buffer, .firstText = buffer};
    ASSERT_TRUE(HierViewGetItemInfo(view, folder, info));
    // This time the buffer has room for all 300 characters, so the limit of 254 comes from the
    // tree itself.
    EXPECT_EQ(info.firstLength, 254);
    EXPECT_NE(info.flags & item_flag::kHasChildren, 0u);

    owner.lazyParent = folder;
    owner.lazyChildren = {"one"};
    // The control opens the item by itself, as a click on its button does.
    win32::SendMessage(static_cast<HierTreeView*>(view)->Control(), win32::tree_message::kExpand,
                       static_cast<uintptr_t>(win32::TreeAction::Expand), folder);
    // One notice and no more, though the control was told to open directly and not through the
    // view's own call.
    EXPECT_EQ(owner.codes, std::vector{HierViewCode::Expanding}) << "before it opens";
    const HierItemId one = HierViewGetRelatedItem(view, folder, HierRelation::FirstChild);
    EXPECT_EQ(TextOf(one), "one");
    EXPECT_EQ(HierViewGetRelatedItem(view, one, HierRelation::Parent), folder);
    EXPECT_EQ(HierViewGetRelatedItem(view, folder, HierRelation::NextShown), one);
    EXPECT_EQ(HierViewCountItems(view), 2);
    {
        const ScopedPort port(window);
        HierViewDraw(view, true);
    }
    SaveScreenshot("hier_native_tree");

    HierViewDeleteItem(view, kNoHierItem);
    EXPECT_EQ(HierViewCountItems(view), 0);
    // Deleting everything at once still tells the owner about each item, the folder and its child.
    // The view sends this because it was made with kTellDeletion.
    EXPECT_EQ(std::ranges::count(owner.codes, HierViewCode::Deleting), 2);
}

// Supplies "lazy" for every text that it is asked for.
bool SupplyTexts(HierViewNotice& notice, HierListViewBase*, HierViewCode code) {
    TheOwner->codes.push_back(code);
    // Every other code is only recorded, and just a refused edit is answered with true.
    if (code != HierViewCode::TextsNeeded)
        return code == HierViewCode::Edited && TheOwner->refuseEdits;
    // Four characters are copied without a terminator, so the length set next is what tells the
    // view where the text ends.
    std::memcpy(notice.info.firstText, "lazy", 4);
    notice.info.firstLength = 4;
    return true;
}

TEST_F(HierViewTest, TheNativeTreeAsksForTextsAndEditsLabelsInPlace) {
    view = HierViewCreate(1, {10, 10, 210, 260}, view_flag::kSelectable | view_flag::kEditable,
                          window, SupplyTexts, 0);
    ASSERT_NE(view, nullptr);
    // The item is inserted without a text, so the view has to ask the owner for one when it is
    // read.
    const HierItemId item = HierViewInsertItem(view, kNoHierItem, kNoHierItem, HierItemInfo{});
    EXPECT_EQ(TextOf(item), "lazy");

    // A click selects the label, a second one after a while edits it.
    FakeClock clock;
    const ScopedPort port(window);
    HierPart part = HierPart::Other;
    const Point label{18, 40};
    ASSERT_EQ(HierViewHitTest(view, label, part), item);
    EXPECT_EQ(part, HierPart::Text);
    bool dragged = false;
    EXPECT_FALSE(HierViewClick(view, label, 0, dragged));
    EXPECT_EQ(HierViewGetRelatedItem(view, kNoHierItem, HierRelation::NextSelected), item);
    // Two seconds on the fake clock keep the second click from counting as a double click, so it
    // starts an edit of the label.
    clock.Advance(std::chrono::seconds(2));
    EXPECT_FALSE(HierViewClick(view, label, 0, dragged));
    for (const char character : std::string("new"))
        EXPECT_TRUE(HierViewHandleKey(view, character, 0));
    EXPECT_TRUE(HierViewHandleKey(view, key::kReturn, 0));
    // The owner would still answer "lazy" if asked, so reading "new" shows that the item now has a
    // text of its own.
    EXPECT_EQ(TextOf(item), "new") << "the edit sticks";
    // Requests for texts may come in between, so the code is searched for instead of comparing the
    // whole sequence.
    EXPECT_NE(std::ranges::find(owner.codes, HierViewCode::EditingFirst), owner.codes.end());
    // The edit has ended by now, and the tree leaves Tab unhandled for the caller.
    EXPECT_FALSE(HierViewHandleKey(view, key::kTab, 0));
}

}  // namespace
}  // namespace kz::test
