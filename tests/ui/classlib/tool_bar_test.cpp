// Tool bars: their stored descriptions, the rows' item layout and measures, the docking layout,
// the status group and its progress bar.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "controls_fixture.h"
#include "foundation/classlib/arrays/object_array.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "platform/win32/messages.h"
#include "platform/win32/windows.h"
#include "support/fake_clock.h"
#include "ui/classlib/controls/buttons.h"
#include "ui/classlib/controls/display_controls.h"
#include "ui/classlib/events/progress_action.h"
#include "ui/classlib/menus/menu_resource.h"
#include "ui/classlib/toolbars/dock_bar.h"
#include "ui/classlib/toolbars/dock_resources.h"
#include "ui/classlib/toolbars/item_group.h"
#include "ui/classlib/toolbars/tool_bar.h"
#include "ui/classlib/toolbars/tool_bar_row.h"
#include "ui/classlib/toolbars/toolbars_dialog.h"

namespace kz::test {
namespace {

// An item kind of the tests' own: a plain pane whose id is its width times 100 plus its height.
constexpr FourCharCode kFixedKind = "TFIX"_code;

// The height must stay below 100 and the whole sum within 16 bits, so the widest pane is 327:
// Fixed(40, 12) gives 4012, which FixedPane splits again into 4012 / 100 = 40 and 4012 % 100 = 12.
constexpr int16_t Fixed(int32_t width, int32_t height) {
    return static_cast<int16_t>(width * 100 + height);
}

// One entry of a stored list, six bytes there: the kind in four, then the id in two.
struct Item {
    FourCharCode kind;
    int16_t id;
};

// Its size comes from the id alone, so a test can work out every position and thickness by hand
// without fonts or stored resources.
class FixedPane final : public Pane {
public:
    FixedPane(ContainerPane* parent, int16_t id) : Pane(parent, nullptr) {
        ResizeTo(id / 100, id % 100);
    }
    // Only counts the calls and does not pass them on, so a test can tell a single exit from a
    // repeated one.
    void MouseExited(const PanePoint&) override { ++exited; }

    int exited = 0;
};

class TestToolBar final : public ToolBar {
public:
    using ToolBar::ToolBar;
    // Makes the fixed panes and answers nullptr for every other kind. An entry answered with
    // nullptr adds no child to the row, as the radio group test shows with its last entry.
    Pane* CreateCustomItem(ToolBarRow* row, GdiPort*, ResourceFile*, FourCharCode kind,
                           int16_t id) override {
        // The kind is noted before the answer is known, so refused kinds are in the list too, in
        // the order they were asked for.
        asked.push_back(kind);
        return kind == kFixedKind ? new FixedPane(row, id) : nullptr;
    }
    std::vector<FourCharCode> asked;
};

// Stored as the class library stores its resources, big-endian, unless an order is given.
ByteVector RowBytes(DockSide side, uint8_t flags, int32_t left, int32_t top,
                    const std::vector<Item>& items, std::string_view title = "",
                    ByteOrder order = ByteOrder::Big) {
    // The head takes 44 bytes and each entry 6, so two entries make 56 bytes.
    ResourceBytes bytes(44 + 6 * items.size(), order);
    bytes.Byte(0, static_cast<uint8_t>(side)).Byte(1, flags).Long(2, left).Long(6, top);
    // The title has the 32 bytes from 10 up to the count at 42. The count is written from the list
    // itself; a test that wants a wrong count has to patch it afterwards.
    bytes.Title(10, title).Short(42, static_cast<int16_t>(items.size()));
    for (size_t i = 0; i < items.size(); ++i)
        bytes.Long(44 + 6 * i, static_cast<int32_t>(items[i].kind)).Short(48 + 6 * i, items[i].id);
    return bytes.Bytes();
}

ByteVector DockBytes(int16_t menuBar, int16_t status, const std::vector<int16_t>& rows,
                     ByteOrder order = ByteOrder::Big) {
    // Three 16-bit fields, then two bytes for each row id: with two rows the ids are at 6 and 8
    // and the whole is 10 bytes long.
    ResourceBytes bytes(6 + 2 * rows.size(), order);
    bytes.Short(0, menuBar).Short(2, status).Short(4, static_cast<int16_t>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) bytes.Short(6 + 2 * i, rows[i]);
    return bytes.Bytes();
}

// The nth (from 1) child of that kind.
template <class Kind>
Kind* ChildOfKind(const ContainerPane& container, int nth) {
    // Positions count from 1, and the end position is included.
    for (int32_t position = 1; position <= container.CountChildren(); ++position) {
        auto* child = dynamic_cast<Kind*>(container.GetChildAt(position));
        // The number goes down only when the cast succeeds, so children of other kinds, such as a
        // grip in front, do not count. With fewer than nth matches the loop runs out and the
        // result is nullptr.
        if (child != nullptr && --nth == 0) return child;
    }
    return nullptr;
}

constexpr uint8_t kShownRow = row_flag::kShown;
constexpr int16_t kDock = 500;

// Each test stores its descriptions in the fixture's file and loads a tool bar from them into the
// fixture's window, so what is checked has gone through the real reading code and not through
// setters.
class ToolBars : public ControlsTest {
protected:
    // The expected positions below are worked out from these 400 by 300 pixels; another size would
    // break them.
    ToolBars() { window->ResizeTo(400, 300); }

    // Stores each row under its id, then a dock that names them in the given order, and loads the
    // tool bar from that dock. It neither deletes an earlier tool bar nor removes earlier
    // resources, so a test that loads twice must do both in between.
    TestToolBar& Load(const std::vector<std::pair<int16_t, ByteVector>>& rows, int16_t status = 0) {
        std::vector<int16_t> ids;
        for (const auto& [id, bytes] : rows) {
            AddResource("XBAR"_code, id, bytes);
            // The status group is stored in the same format as a row but is named in the dock's
            // own status field. Left in the list, it would be named a second time as an ordinary
            // row. With the default status of 0, a row must not use id 0.
            if (id != status) ids.push_back(id);
        }
        AddResource("XDOK"_code, kDock, DockBytes(0, status, ids));
        bar = new TestToolBar(window.get());
        // No port is passed, so this suits rows whose items need no text measured; rows with menu
        // buttons go through LoadMenuButtons.
        EXPECT_EQ(bar->LoadDock(nullptr, &file, kDock), 1);
        return *bar;
    }

    // The menu bar row 9, whose buttons measure their titles in the window's port.
    void LoadMenuButtons() {
        // Only the dock is added here. The test must have stored the menu bar, its buttons and
        // their menus before the call, since loading reads them at once.
        AddResource("XDOK"_code, kDock, ResourceBytes(6, ByteOrder::Big).Short(0, 9).Bytes());
        bar = new TestToolBar(window.get());
        // The port is held just for the load and given back right after it.
        GdiPort* port = window->GetPort();
        EXPECT_EQ(bar->LoadDock(port, &file, kDock), 1);
        window->ReleasePort();
    }

    TestToolBar* bar = nullptr;
};

// Stored descriptions -----------------------------------------------------------------------------

TEST(DockResources, CountsAreCutToTheEntriesPresentAndNeverNegative) {
    ResourceBytes dock(10, ByteOrder::Big);
    // Ten bytes leave (10 - 6) / 2 = 2 ids, whatever the stored count of 7 says, so the reader
    // must go by the length and not run past the end.
    dock.Short(4, 7).Short(6, 101).Short(8, 102);
    EXPECT_EQ(ReadDockDescription(dock.Bytes())->rowIds, (std::vector<int16_t>{101, 102}));
    // A negative count must come out as an empty list; taken as an unsigned number it would be
    // huge.
    dock.Short(4, -3);
    EXPECT_TRUE(ReadDockDescription(dock.Bytes())->rowIds.empty());
    EXPECT_FALSE(ReadDockDescription(ByteVector(5)).has_value()) << "too short for its head";

    ByteVector row = RowBytes(DockSide::Top, 0, 0, 0, {{kFixedKind, 1}, {kFixedKind, 2}});
    // Offset 42 is the row's count. It now claims 300 entries while (56 - 44) / 6 = 2 are there.
    StoreInteger(row.data() + 42, int16_t{300}, ByteOrder::Big);
    EXPECT_EQ(ReadRowDescription(row)->items.size(), 2u);
    // With 55 bytes the division gives 11 / 6 = 1, so the second entry, one byte short, is dropped
    // whole.
    row.pop_back();
    EXPECT_EQ(ReadRowDescription(row)->items.size(), 1u) << "a cut entry is not read";
    // One byte less than the head of 44 gives no description at all, unlike a short list, which is
    // merely cut.
    EXPECT_FALSE(ReadRowDescription(ByteVector(43)).has_value());

    // One whole entry of 8 bytes after the head of 6, then 3 bytes of a second one, under a count
    // of 1000.
    ResourceBytes profile(6 + 8 + 3, ByteOrder::Big);
    profile.Long(0, 12).Short(4, 1000).Long(6, "XBUT"_code).Short(10, 100).Short(12, 199);
    const auto read = ReadProfile(profile.Bytes());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->version, 12);
    ASSERT_EQ(read->entries.size(), 1u);
    EXPECT_EQ(read->entries[0].lastId, 199);
}

// The stored order is big-endian; descriptions that earlier versions copied into users'
// preferences are in the machine's order, and read the same.
TEST(DockResources, EachDescriptionReadsAlikeInEitherOrder) {
    // The readers are handed the bytes alone, without the order, so they have to tell it from the
    // contents.
    for (const ByteOrder order : {ByteOrder::Big, ByteOrder::Little}) {
        const std::string in = order == ByteOrder::Big ? "big-endian" : "little-endian";
        const auto dock = ReadDockDescription(DockBytes(3, 4, {101, 102, 103}, order));
        EXPECT_EQ(dock->menuBarId, 3) << in;
        EXPECT_EQ(dock->statusGroupId, 4) << in;
        EXPECT_EQ(dock->rowIds, (std::vector<int16_t>{101, 102, 103})) << in;

        // The values are picked to show mistakes: -70000 does not fit 16 bits, so the position
        // must be read as a signed 32-bit number, and 513 is 0x0201, which would come out as 258
        // if its bytes were swapped.
        const auto row =
            ReadRowDescription(RowBytes(DockSide::Right, kShownRow, -70000, 260,
                                        {{kFixedKind, 9}, {"XBUT"_code, 513}}, "Tools", order));
        EXPECT_EQ(row->side, static_cast<uint8_t>(DockSide::Right)) << in;
        EXPECT_EQ(row->left, -70000) << in;
        EXPECT_EQ(row->top, 260) << in;
        EXPECT_EQ(row->title, "Tools") << in;
        ASSERT_EQ(row->items.size(), 2u) << in;
        EXPECT_EQ(row->items[1].kind, "XBUT"_code) << in;
        EXPECT_EQ(row->items[1].id, 513) << in;

        // A menu bar has a longer head than a row: two 32-byte texts at 42 and 74, then the count
        // at 106 and the same six-byte entries from 108.
        ResourceBytes menuBar(108 + 6, order);
        menuBar.Long(2, 15).Title(42, "one").Title(74, "two").Short(106, 1);
        menuBar.Long(108, "XMBU"_code).Short(112, 7);
        const auto bar = ReadMenuBarDescription(menuBar.Bytes());
        ASSERT_TRUE(bar.has_value()) << in;
        EXPECT_EQ(bar->left, 15) << in;
        EXPECT_EQ(bar->firstText, "one") << in;
        EXPECT_EQ(bar->secondText, "two") << in;
        ASSERT_EQ(bar->items.size(), 1u) << in;
        EXPECT_EQ(bar->items[0].kind, "XMBU"_code) << in;
        EXPECT_EQ(bar->items[0].id, 7) << in;

        // Profile entries are 8 bytes, a type and then the first and last id, so the second one
        // begins at 6 + 8 = 14.
        ResourceBytes profile(6 + 16, order);
        profile.Long(0, 5).Short(4, 2).Long(6, "XBUT"_code).Short(10, 100).Short(12, 199);
        profile.Long(14, "XBAR"_code).Short(18, kAllIds).Short(20, 0);
        const auto read = ReadProfile(profile.Bytes());
        EXPECT_EQ(read->version, 5) << in;
        ASSERT_EQ(read->entries.size(), 2u) << in;
        EXPECT_EQ(read->entries[0].firstId, 100) << in;
        EXPECT_EQ(read->entries[1].type, "XBAR"_code) << in;
        EXPECT_EQ(read->entries[1].firstId, kAllIds) << in;
    }
}

// What the palette writes back keeps the order the resource came in.
TEST(DockResources, RewritingKeepsTheStoredOrder) {
    for (const ByteOrder order : {ByteOrder::Big, ByteOrder::Little}) {
        ByteVector row = RowBytes(DockSide::Top, kShownRow, 1, 2, {{kFixedKind, 1}}, "", order);
        // The description is changed in place: the shown flag is cleared, then side, left and top
        // are replaced. The order is not passed in, so the rewrite has to find it as the readers
        // do.
        ASSERT_TRUE(RewriteRowState(row, false, static_cast<uint8_t>(DockSide::Left), 40, -8));
        const auto read = ReadRowDescription(row);
        EXPECT_EQ(read->flags & kShownRow, 0);
        EXPECT_EQ(read->side, static_cast<uint8_t>(DockSide::Left));
        EXPECT_EQ(read->left, 40);
        // Read straight from the bytes in the known order. ReadRowDescription accepts both orders,
        // so a rewrite that switched the order could pass unnoticed through it.
        EXPECT_EQ(LoadInteger<int32_t>(row.data() + 6, order), -8);

        ByteVector dock = DockBytes(0, 0, {1, 2}, order);
        EXPECT_EQ(RewriteDockRowIds(dock, {7, 8}), 2);
        // Offset 8 is the second id, after the head of 6 and one id of 2 bytes; again the raw
        // bytes are checked so that the order itself is tested.
        EXPECT_EQ(LoadInteger<int16_t>(dock.data() + 8, order), 8);
    }
}

TEST(DockResources, RewritingTheRowListKeepsItsCount) {
    ByteVector dock = DockBytes(0, 0, {1, 2});
    // The resource has room for two ids, so the third is left out and the result is the number
    // written, not the number given.
    EXPECT_EQ(RewriteDockRowIds(dock, {7, 8, 9}), 2);
    EXPECT_EQ(ReadDockDescription(dock)->rowIds, (std::vector<int16_t>{7, 8}));
}

// Rows --------------------------------------------------------------------------------------------

TEST_F(ToolBars, ARowLaysItsItemsOutInALineWithoutLeadingSpacers) {
    Load({{1, RowBytes(DockSide::Top, kShownRow, 0, 0,
                       {{"XSPC"_code, 0},
                        {kFixedKind, Fixed(20, 10)},
                        {"XSPC"_code, 0},
                        {kFixedKind, Fixed(30, 16)}})}});
    ToolBarRow* row = bar->FindRow(1);
    ASSERT_NE(row, nullptr);
    // Spacers are children like any other item, even the leading one, so child positions run one
    // ahead of the entries: entry 1 is child 2.
    ASSERT_EQ(row->CountChildren(), 5) << "the grip, then the entries";
    // The leading spacer is moved far to the right instead of being removed, which keeps those
    // positions unchanged.
    EXPECT_EQ(row->GetChildAt(2)->GetH(), 1000) << "a leading spacer is out of sight";
    const Pane* first = row->GetChildAt(3);
    const Pane* second = row->GetChildAt(5);
    // The line starts 4 pixels in; the leading spacer takes no room. The first pane then covers 4
    // to 24, the spacer 24 to 32, and the second pane 32 to 62.
    EXPECT_EQ(first->GetH(), 4);
    EXPECT_EQ(row->GetChildAt(4)->GetH(), 24) << "a later spacer keeps its room";
    EXPECT_EQ(second->GetH(), 32);
    EXPECT_EQ(second->GetV(), 4);
    // 66 in all: the last item ends at 62 and 4 pixels follow it, so the 8 at the start of the sum
    // is both margins and the other 8 is the spacer.
    EXPECT_EQ(row->GetWidth(), 8 + 20 + 8 + 30) << "the line length";
    EXPECT_EQ(row->GetHeight(), 16 + 8) << "the horizontal thickness";
}

TEST_F(ToolBars, ThicknessesFollowTheLargestItem) {
    // Both thicknesses add 8 to the largest item: 30 + 8 = 38 across a column and 15 + 8 = 23
    // across a line. The vertical one does not go down to 10 + 8 = 18 but stops at 24, which the
    // empty row gets too; the empty row's horizontal one is 16.
    const struct {
        std::vector<Item> items;
        int32_t vertical;
        int32_t horizontal;
    } cases[] = {
        {{{kFixedKind, Fixed(10, 15)}}, 24, 23},
        {{{kFixedKind, Fixed(30, 15)}}, 38, 23},
        {{}, 24, 16},
    };
    // Ids are given out from 1 in the order of the cases, and the count starts over before the
    // second loop so that each row meets its own case again.
    int16_t id = 1;
    std::vector<std::pair<int16_t, ByteVector>> rows;
    for (const auto& each : cases)
        rows.push_back({id++, RowBytes(DockSide::Top, kShownRow, 0, 0, each.items)});
    Load(rows);
    id = 1;
    for (const auto& each : cases) {
        const ToolBarRow* row = bar->FindRow(id++);
        EXPECT_EQ(row->GetVerticalThickness(), each.vertical) << id;
        EXPECT_EQ(row->GetHorizontalThickness(), each.horizontal) << id;
    }
}

TEST_F(ToolBars, ARadioGroupChainsTheButtonsAfterItsOpener) {
    // The group's id must be known to the window under the number that the opening entry carries.
    window->Add(60, "group");
    Load({{1, RowBytes(DockSide::Top, kShownRow, 0, 0,
                       {{"XGRP"_code, 60},
                        {"XBUT"_code, 0},
                        {"XBUT"_code, 0},
                        {"XBUT"_code, 0},
                        {"XSPC"_code, 0},
                        {"XTAB"_code, 3}})}});
    const ToolBarRow* row = bar->FindRow(1);
    // Six entries give only four items: the group opener makes no pane, and the last entry is
    // refused by CreateCustomItem.
    ASSERT_EQ(row->CountChildren(), 5) << "the grip, three buttons and the spacer";
    auto* first = dynamic_cast<ButtonControl*>(row->GetChildAt(2));
    auto* second = dynamic_cast<ButtonControl*>(row->GetChildAt(3));
    auto* third = dynamic_cast<ButtonControl*>(row->GetChildAt(4));
    ASSERT_NE(third, nullptr);
    for (const ButtonControl* button : {first, second, third}) EXPECT_EQ(button->GetGroupId(), 60);
    EXPECT_EQ(first->GetNextInGroup(), second);
    EXPECT_EQ(third->GetPreviousInGroup(), second);
    EXPECT_EQ(third->GetNextInGroup(), nullptr) << "the spacer ends the group";
    EXPECT_EQ(bar->asked, (std::vector<FourCharCode>{"XTAB"_code}))
        << "a row hands the right-part marker to the tool bar like any unknown kind";
}

// Docking layout ----------------------------------------------------------------------------------

TEST_F(ToolBars, TopRowsThatTouchGoOnTwoLinesAndRowsWithAGapShareOne) {
    // Two rows 48 wide: the second starts at 48, exactly where the first ends, or at 49. Touching
    // counts as overlapping, so the first case puts it on a new line.
    const int32_t width = 8 + 40;  // each row's line length
    for (const int32_t gap : {0, 1}) {
        SCOPED_TRACE(gap);
        Load({{1, RowBytes(DockSide::Top, kShownRow, 0, 0, {{kFixedKind, Fixed(40, 12)}})},
              {2,
               RowBytes(DockSide::Top, kShownRow, width + gap, 0, {{kFixedKind, Fixed(40, 12)}})}});
        const ToolBarRow* second = bar->FindRow(2);
        // Each line is 12 + 8 = 20 high, so a second line starts at 20 and the top then takes 40.
        EXPECT_EQ(second->GetV(), gap == 0 ? 20 : 0);
        EXPECT_EQ(bar->GetTopHeight(), gap == 0 ? 40 : 20);
        // The next pass loads the same ids again, so both the tool bar and its resources have to
        // go first.
        delete bar;
        file.RemoveResourcesOfType("XBAR"_code);
        file.RemoveResourcesOfType("XDOK"_code);
    }
}

TEST_F(ToolBars, RowsArePulledBackInsideAndTheContentTakesWhatIsLeft) {
    Load({{1, RowBytes(DockSide::Top, kShownRow, 390, 0, {{kFixedKind, Fixed(40, 12)}})},
          {2, RowBytes(DockSide::Left, kShownRow, 0, 280, {{kFixedKind, Fixed(16, 30)}})}});
    const ToolBarRow* top = bar->FindRow(1);
    const ToolBarRow* left = bar->FindRow(2);
    // The stored left of 390 would leave only 10 of the 400 pixels in view, so the row is moved to
    // 370; in the same way the left row goes from 280 to 270.
    EXPECT_EQ(top->GetH(), 400 - 30) << "30 pixels of it stay visible";
    EXPECT_EQ(left->GetV(), 300 - 30) << "pulled back from the bottom";
    EXPECT_EQ(left->GetH(), 0);
    // Made 1 by 1 so that any larger size found later can only have come from the layout.
    auto* content = new FixedPane(bar, Fixed(1, 1));
    bar->SetContent(content);
    EXPECT_EQ(content->GetH(), 24 + 2);
    EXPECT_EQ(content->GetV(), 20 + 2);
    EXPECT_EQ(content->GetWidth(), 400 - 24 - 4);
    EXPECT_EQ(content->GetHeight(), 300 - 4 - 20);
}

TEST_F(ToolBars, WithoutRowsTheContentCoversTheWholeToolBar) {
    Load({});
    auto* content = new FixedPane(bar, Fixed(1, 1));
    bar->SetContent(content);
    EXPECT_EQ(bar->CountRows(), 0);
    // With no row docked, the 2 pixels around the content are dropped as well.
    EXPECT_EQ(content->GetWidth(), 400);
    EXPECT_EQ(content->GetHeight(), 300);
}

TEST_F(ToolBars, DockingOrdersBySideAndAppendsWithoutAPosition) {
    Load({{1, RowBytes(DockSide::Left, kShownRow, 50, 0, {{kFixedKind, Fixed(16, 20)}})},
          {2, RowBytes(DockSide::Left, kShownRow, 10, 0, {{kFixedKind, Fixed(16, 20)}})},
          {3, RowBytes(DockSide::Top, kShownRow, 0, 0, {{kFixedKind, Fixed(16, 20)}})}});
    const auto& left = bar->RowsOn(DockSide::Left);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0], bar->FindRow(2)) << "the smaller left is the first column";
    ToolBarRow* row = bar->FindRow(3);
    // A row leaves its old side before it is docked on another. Later only marks the layout as
    // pending for both steps, so the row is already listed on its new side while nothing has been
    // laid out yet.
    bar->UndockRow(row, Layout::Later);
    bar->DockRow(row, DockSide::Left, kNoPosition, kNoPosition, Layout::Later);
    EXPECT_EQ(bar->RowsOn(DockSide::Left).back(), row);
    EXPECT_TRUE(bar->IsLayoutPending());
    bar->UpdateContentsAll(0);
    EXPECT_FALSE(bar->IsLayoutPending()) << "the idle pass catches the layout up";
    // The current side and the saved side are kept apart: moving the row changes the first, while
    // the second still gives the side from its description.
    EXPECT_EQ(row->GetSide(), DockSide::Left);
    EXPECT_EQ(row->GetSavedSide(), DockSide::Top);
}

TEST_F(ToolBars, ALayoutAskedForWhileHiddenWaitsUntilShown) {
    Load({{1, RowBytes(DockSide::Top, kShownRow, 0, 0, {{kFixedKind, Fixed(40, 12)}})}});
    bar->SetShown(false);
    ToolBarRow* row = bar->FindRow(1);
    bar->UndockRow(row, Layout::Later);
    // Even a layout asked for now is held back while the tool bar is hidden, so the bottom height
    // stays 0 until SetShown(true) runs it.
    bar->DockRow(row, DockSide::Bottom, kNoPosition, kNoPosition, Layout::Now);
    EXPECT_TRUE(bar->IsLayoutDeferred());
    EXPECT_EQ(bar->GetBottomHeight(), 0);
    bar->SetShown(true);
    EXPECT_FALSE(bar->IsLayoutDeferred());
    // The row is 12 + 8 = 20 high and sits at 300 - 20 = 280 from the top.
    EXPECT_EQ(bar->GetBottomHeight(), 20);
    EXPECT_EQ(row->GetV(), 300 - 20);
}

TEST_F(ToolBars, HidingADockedRowIsRememberedAndSaved) {
    Load({{1, RowBytes(DockSide::Top, kShownRow, 0, 0, {{kFixedKind, Fixed(40, 12)}})}});
    ToolBarRow* row = bar->FindRow(1);
    // The hiding goes through the same message that the context menu sends, and the docking layout
    // follows at once: the top line is gone without an idle pass.
    EXPECT_TRUE(row->HandleMessage(row, row_message::kHideRow, 0));
    EXPECT_FALSE(row->IsRowShown(ShownState::Requested));
    EXPECT_EQ(bar->GetTopHeight(), 0);
    row->SaveState(file);
    // Read back from the resource file, not from the row, so the test covers what the next load
    // would find.
    const auto saved = ReadRowDescription(CopyResourceBytes(file, "XBAR"_code, 1));
    EXPECT_EQ(saved->flags & row_flag::kShown, 0);
    // The side is stored even for a hidden row, so the place where it was docked is not lost.
    EXPECT_EQ(saved->side, static_cast<uint8_t>(DockSide::Top));
}

TEST_F(ToolBars, TheToolBarsDialogListsRowsBySideUnderTheirTitlesOrIds) {
    Load({{1, RowBytes(DockSide::Bottom, kShownRow, 0, 0, {{kFixedKind, Fixed(40, 12)}}, "Low")},
          {2, RowBytes(DockSide::Left, 0, 0, 0, {{kFixedKind, Fixed(16, 20)}})},
          {3, RowBytes(DockSide::Top, kShownRow, 0, 0, {{kFixedKind, Fixed(40, 12)}}, "High")}});
    // The three lists run in parallel, one place for each row. The vector counts from 0 and the
    // two arrays from 1, so rows[0] belongs to names.GetAt(1) and checks.GetBoolean(1).
    std::vector<ToolBarRow*> rows;
    ObjectArray names;
    BoolArray checks;
    ListRowsForDialog(*bar, rows, names, checks);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], bar->FindRow(3)) << "top first, whatever the order of the description";
    EXPECT_EQ(rows[1], bar->FindRow(2));
    EXPECT_EQ(rows[2], bar->FindRow(1));
    EXPECT_EQ(names.GetAt(1)->ToBytes(), "High");
    EXPECT_EQ(names.GetAt(2)->ToBytes(), "2") << "a row without title goes by its id";
    EXPECT_TRUE(checks.GetBoolean(1));
    EXPECT_FALSE(checks.GetBoolean(2)) << "a row stored hidden is unchecked";
}

TEST_F(ToolBars, AMenuBarRowKeepsItsTextsAndShowsItsCloseButtonOnlyOnALine) {
    ResourceBytes menuBar(108 + 6, ByteOrder::Big);
    menuBar.Byte(0, static_cast<uint8_t>(DockSide::Top))
        .Byte(1, row_flag::kShown | row_flag::kCloseButton)
        .Title(42, "first")
        .Title(74, "second")
        .Short(106, 1)
        .Long(108, static_cast<int32_t>(kFixedKind))
        .Short(112, Fixed(30, 18));
    AddResource("XMBA"_code, 9, menuBar.Bytes());
    // The dock names a menu bar and no rows; loading must succeed with that alone.
    AddResource("XDOK"_code, kDock, ResourceBytes(6, ByteOrder::Big).Short(0, 9).Bytes());
    bar = new TestToolBar(window.get());
    ASSERT_EQ(bar->LoadDock(nullptr, &file, kDock), 1);
    DockBar* menu = bar->GetDockBar();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->IsMenuBar());
    EXPECT_EQ(menu->GetFirstText().ToBytes(), "first");
    EXPECT_EQ(menu->GetSecondText().ToBytes(), "second");
    ASSERT_NE(menu->GetCloseButton(), nullptr);
    EXPECT_EQ(menu->GetWidth(), 400) << "docked on a line it spans the tool bar";
    // A menu bar adds 4 pixels to its largest item, not the 8 of an ordinary row, so this one is
    // 22 thick.
    EXPECT_EQ(menu->GetHorizontalThickness(), 18 + 4) << "the close button does not count";
    EXPECT_TRUE(menu->GetCloseButton()->IsShown());
    bar->UndockRow(menu, Layout::Later);
    // Laid out at once, because the close button's visibility is checked right after the move to a
    // column.
    bar->DockRow(menu, DockSide::Left, kNoPosition, kNoPosition, Layout::Now);
    EXPECT_FALSE(menu->GetCloseButton()->IsShown());
    menu->SaveState(file);
    // A menu bar is saved under its own resource type. The stored side is the new one, and the
    // texts must survive the rewriting.
    const auto saved = ReadMenuBarDescription(CopyResourceBytes(file, "XMBA"_code, 9));
    EXPECT_EQ(saved->side, static_cast<uint8_t>(DockSide::Left));
    EXPECT_EQ(saved->firstText, "first");
}

// With a menu button's menu open, the mouse moved over another menu button of the bar posts a
// press there, which closes the menu; once the press arrives the other button's menu opens.
TEST_F(ToolBars, TheMouseSlidesFromOneOpenMenuToTheNextButtonsMenu) {
    const struct {
        int16_t button;
        int16_t menu;
        int32_t command;
        int32_t entry;
        const char* title;
    } buttons[] = {{410, 420, 40, 41, "File"}, {411, 421, 50, 51, "Edit"}};
    ResourceBytes menuBar(108 + 6 * 2, ByteOrder::Big);
    menuBar.Byte(0, static_cast<uint8_t>(DockSide::Top)).Byte(1, row_flag::kShown).Short(106, 2);
    for (size_t i = 0; i < 2; ++i) {
        const auto& one = buttons[i];
        // The window gets a text for each button's command and for each menu entry's command. All
        // four ids differ, so the command sent at the end tells which menu was open.
        window->Add(one.command, one.title);
        window->Add(one.entry, "Entry");
        MenuResource entries{.title = one.title};
        entries.items.push_back({.text = "One", .commandId = one.entry, .kind = menu_kind::kText});
        // Menus are stored in the machine's order, unlike the menu bar, which is written
        // big-endian above.
        AddResource("XMNU"_code, one.menu, WriteMenuResource(entries, kNativeOrder));
        AddResource("XMBU"_code, one.button,
                    ResourceBytes(62)
                        .Long(0, one.command)
                        .Title(20, one.title)
                        .Long(56, "TEXT"_code)
                        .Short(60, one.menu)
                        .Bytes());
        menuBar.Long(108 + 6 * i, static_cast<int32_t>("XMBU"_code)).Short(112 + 6 * i, one.button);
    }
    AddResource("XMBA"_code, 9, menuBar.Bytes());
    LoadMenuButtons();
    DockBar* menus = bar->GetDockBar();
    ASSERT_NE(menus, nullptr);
    // From here on file is the first button and hides the fixture's resource file of the same
    // name.
    auto* file = ChildOfKind<MenuButtonControl>(*menus, 1);
    auto* edit = ChildOfKind<MenuButtonControl>(*menus, 2);
    ASSERT_NE(file, nullptr);
    ASSERT_NE(edit, nullptr);
    // If the buttons overlapped, a point 4 pixels inside the second could also hit the first and
    // the slide would prove nothing.
    ASSERT_GE(edit->GetH(), file->GetH() + file->GetWidth()) << "laid out side by side";

    const Point onEdit = Global(*menus, edit->GetH() + 4, edit->GetV() + 4);
    user::Press(Global(*menus, file->GetH() + 4, file->GetV() + 4));
    // Takes the first press out of the queue, so that a press found there later can only be the
    // one posted by the slide.
    static_cast<void>(NextEvent(kMouseDownMask));
    // The mouse has to be moved before the tracking starts, because the call returns only when the
    // menu has closed.
    user::MoveTo(onEdit);
    menus->TrackMenuButton(PanePoint(file->GetH() + 4, file->GetV() + 4));
    EXPECT_TRUE(window->sent.empty()) << "the slide chooses nothing";
    EXPECT_EQ(menus->GetLastMenuButton(), nullptr) << "the other button's press is not refused";

    win32::Window* hwnd = window->GetHwnd();
    uintptr_t keys = 0;
    intptr_t where = 0;
    // The press is preceded by a release, and the two are taken from the queue one after the
    // other. The press carries its place in the window's client coordinates.
    EXPECT_TRUE(win32::PeekMessage(hwnd, win32::Message::LeftUp, keys, where));
    ASSERT_TRUE(win32::PeekMessage(hwnd, win32::Message::LeftDown, keys, where));
    const Point pressed = win32::UnpackPoint(where);
    EXPECT_EQ(pressed, win32::ScreenToClient(hwnd, onEdit));

    int32_t originH = 0;
    int32_t originV = 0;
    menus->GetAbsoluteOrigin(originH, originV);
    // The keys are queued before the call, since the test cannot act while the menu is open: Down
    // goes to the only entry and Return chooses it.
    user::HitKey(VirtualKey::Down);
    user::HitKey(VirtualKey::Return);
    // Tracking takes a point relative to the menu bar, so the bar's origin is taken off the client
    // coordinates.
    menus->TrackMenuButton(PanePoint(pressed.h - originH, pressed.v - originV));
    ASSERT_EQ(window->sent.size(), 1u);
    EXPECT_EQ(window->sent[0].first, 51) << "the press opened the other button's menu";
}

TEST_F(ToolBars, ThePaneUnderTheMouseIsLeftWhenAMenuButtonsMenuCloses) {
    window->Add(40, "Menu");
    window->Add(41, "Entry");
    MenuResource entries{.title = "Menu"};
    entries.items.push_back({.text = "One", .commandId = 41, .kind = menu_kind::kText});
    AddResource("XMNU"_code, 420, WriteMenuResource(entries, kNativeOrder));
    AddResource("XMBU"_code, 410,
                ResourceBytes(62)
                    .Long(0, 40)
                    .Title(20, "Menu")
                    .Long(56, "TEXT"_code)
                    .Short(60, 420)
                    .Bytes());
    ResourceBytes menuBar(108 + 6 * 2, ByteOrder::Big);
    menuBar.Byte(0, static_cast<uint8_t>(DockSide::Top)).Byte(1, row_flag::kShown).Short(106, 2);
    // Two entries, at 108 and 114: the menu button first, then a fixed pane of 30 by 18 that
    // counts its exits.
    menuBar.Long(108, static_cast<int32_t>("XMBU"_code)).Short(112, 410);
    menuBar.Long(114, static_cast<int32_t>(kFixedKind)).Short(118, Fixed(30, 18));
    AddResource("XMBA"_code, 9, menuBar.Bytes());
    LoadMenuButtons();
    DockBar* menus = bar->GetDockBar();
    ASSERT_NE(menus, nullptr);
    auto* button = ChildOfKind<MenuButtonControl>(*menus, 1);
    auto* fixed = ChildOfKind<FixedPane>(*menus, 1);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(fixed, nullptr);

    // Puts the mouse over the fixed pane first, in window coordinates; without a pane entered
    // before, there would be none to leave.
    window->TrackMouseAt(PanePoint(fixed->GetWindowH() + 2, fixed->GetWindowV() + 2));
    // Queued ahead so that the menu closes by itself without a choice; otherwise the next call
    // would not return.
    user::HitKey(VirtualKey::Escape);
    menus->TrackMenuButton(PanePoint(button->GetH() + 4, button->GetV() + 4));
    // Exactly once: the pane must be left, and must not be told so again.
    EXPECT_EQ(fixed->exited, 1);
}

// The status group --------------------------------------------------------------------------------

TEST_F(ToolBars, TheStatusGroupRunsAlongTheBottomWithItsTwoParts) {
    // The second entry is the marker between the two parts and makes no item itself, so one item
    // is left on each side.
    Load({{7, RowBytes(DockSide::Floating, kShownRow, 0, 0,
                       {{"XTXT"_code, 1}, {"XTAB"_code, 0}, {"XKLI"_code, 1}})}},
         7);
    ToolBarItemGroup* group = bar->GetStatusGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetLeftItems().size(), 1u);
    EXPECT_EQ(group->GetRightItems().size(), 1u);
    EXPECT_EQ(group->GetV(), 300 - group->GetHeight());
    EXPECT_EQ(bar->GetStatusHeight(), group->GetHeight());
    // Items without their resource are 60 by 20.
    const Pane* right = group->GetRightItems()[0];
    // The right part is laid out from the right edge: 400 - 4 - 60 = 336. The left part starts 4
    // pixels in.
    EXPECT_EQ(right->GetH(), 400 - 4 - 60);
    EXPECT_EQ(group->GetLeftItems()[0]->GetH(), 4);
    EXPECT_EQ(group->GetHeight(), 20 + 5);
}

TEST_F(ToolBars, ADelayedProgressActionShowsTheBarOnlyOnceItsDelayHasPassed) {
    // Time moves only when the test advances it, so the wait is checked without really waiting.
    FakeClock clock;
    Load({{7, RowBytes(DockSide::Floating, kShownRow, 0, 0, {{"XTXT"_code, 1}})}}, 7);
    ToolBarItemGroup* group = bar->GetStatusGroup();
    {
        // The block ends the action's life, and its destructor is what takes the bar away.
        DelayedProgressAction action(group, &file, 1, 1, 100, 60);
        EXPECT_FALSE(action.Perform(10));
        EXPECT_FALSE(action.Perform(5));
        EXPECT_EQ(group->GetProgressBar(), nullptr) << "not within the first second";
        clock.Advance(std::chrono::milliseconds(1100));
        EXPECT_FALSE(action.Perform(1));
        ASSERT_NE(group->GetProgressBar(), nullptr);
        // Steps reported before the bar exists are added up, not lost: 10 + 5 + 1 = 16, and the
        // next 4 make 20.
        EXPECT_EQ(group->GetProgressBar()->GetProgress(), 16) << "all that was collected";
        // While the bar runs the text item is found at index 1; after the bar has gone it is at
        // index 0 again.
        EXPECT_FALSE(group->GetLeftItems()[1]->IsShown()) << "the left items make room";
        EXPECT_FALSE(action.Perform(4));
        EXPECT_EQ(group->GetProgressBar()->GetProgress(), 20);
    }
    EXPECT_EQ(group->GetProgressBar(), nullptr) << "the action's end stops the bar";
    EXPECT_TRUE(group->GetLeftItems()[0]->IsShown());

    // The group is hidden before the action is made, so no bar may appear in it, and Perform must
    // still work without one.
    group->SetShown(false);
    DelayedProgressAction hidden(group, &file, 1, 1, 100, 0);
    EXPECT_FALSE(hidden.Perform(3));
    EXPECT_EQ(group->GetProgressBar(), nullptr) << "a hidden group shows no bar";
}

// The rows' context menus send the commands that the rows answer.
TEST_F(ToolBars, TheRowsContextMenusComeWithTheProgramsResources) {
    // The longer menu also offers to dock again; the other two commands are in both menus, in the
    // same order.
    const struct {
        int16_t menu;
        std::vector<int32_t> commands;
    } cases[] = {
        {9000, {row_message::kDockAgain, row_message::kHideRow, row_message::kToolBarsDialog}},
        {9001, {row_message::kHideRow, row_message::kToolBarsDialog}},
    };
    for (const auto& [menu, commands] : cases) {
        // Taken from the program's current resource file, not from the fixture's, so this test
        // checks the resources the program is built with.
        const Handle stored = toolbox::GetResourceInCurrentFile("XMNU"_code, menu);
        ASSERT_NE(stored, nullptr) << menu;
        const MenuResource read = ReadMenuResource(HandleBytes(stored), kNativeOrder);
        std::vector<int32_t> sent;
        for (const MenuResourceItem& item : read.items) sent.push_back(item.commandId);
        // The whole list is compared in order, so an entry that is added, missing or moved fails
        // the test as well as a wrong command.
        EXPECT_EQ(sent, commands) << menu;
    }
}

}  // namespace
}  // namespace kz::test
