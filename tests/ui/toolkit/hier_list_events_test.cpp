// Hierarchical lists under a scripted user: in a modal dialog through its filter, and in a plain
// window whose event loop hands clicks and keys to the list.
#include <gtest/gtest.h>

#include <string>

#include "platform/toolbox/controls.h"
#include "platform/toolbox/dialogs.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/text_edit.h"
#include "support/desktop_fixture.h"
#include "support/fake_clock.h"
#include "support/program_resources.h"
#include "ui/toolkit/hier/hier_list_drawing.h"
#include "ui/toolkit/hier/hier_list_events.h"
#include "ui/toolkit/hier/item_icons.h"

namespace kz::test {
namespace {

using namespace std::chrono_literals;

// Dialog items count from 1 in the order of the table in OpenDialog, so an item added or moved
// there must be added or moved here too.
enum Item { kOk = 1, kExpand, kThird, kFirstList, kSecondList, kCancel };

HierListItem* AddTop(HierList* list, std::string_view text, TextFace face = kPlainFace) {
    return AppendHierListItem(list, {.text = text, .textFace = face}, list->firstItem,
                              list->lastItem);
}

HierListItem* AddChild(HierList* list, HierListItem* parent, std::string_view text) {
    // Ends as the parent's last child, or as null when it has none, so children keep the order in
    // which they were added.
    HierListItem* last = parent->firstChild;
    while (last != nullptr && last->next != nullptr) last = last->next;
    return AppendHierListItem(list, {.text = text}, parent->firstChild, last);
}

// Holds two lists, which a test fills before a dialog or window lays them out. The destructor
// disposes of both, so a test that disposes of one itself has to set it up again with
// InitHierList. A dialog still open at the end is unregistered and closed there as well.
class HierListTest : public DesktopTest {
protected:
    HierListTest() {
        UseProgramResources();
        (void)GetItemIconCache();
        InitHierList(&first, PresetSelection::No, 255);
        InitHierList(&second, PresetSelection::No, 255);
        // Type-ahead text is kept outside the lists, so letters typed in an earlier test could
        // otherwise join those of this one.
        ResetHierListTypeAhead();
    }
    ~HierListTest() override {
        DisposeHierList(&first);
        DisposeHierList(&second);
        if (dialog != nullptr) {
            UnregisterHierListDialog(dialog);
            toolbox::DisposeDialog(dialog);
        }
    }

    // Opens the dialog with one list or two and has them laid out. A failed ASSERT in here leaves
    // this method, not the test that called it.
    void OpenDialog(bool twoLists) {
        using enum DialogItemType;
        DialogItemList items = {
            {Button, {210, 250, 230, 330}, "OK"},
            {Button, {210, 150, 230, 240}, "Expand"},
            {Button, {210, 20, 230, 100}, "Other"},
            {User, {10, 10, 130, 200}, ""},
            {User, {10, 220, 130, 340}, twoLists ? "" : "-"},
            {Button, {240, 250, 260, 330}, "Cancel"},
        };
        // The item is changed, not dropped, so Cancel remains item 6 with one list or two. Item
        // numbers start at 1 and the table at 0, hence the subtraction.
        if (!twoLists) items[kSecondList - 1].type = StaticText;
        dialog = toolbox::NewDialog(
            {.bounds = {100, 100, 380, 460}, .definition = kMovableDialogWindow, .title = "Lists"},
            items, nullptr, kInFrontOfAll);
        ASSERT_NE(dialog, nullptr);
        RegisterHierListDialog(dialog);
        ASSERT_TRUE(AddHierListToDialog(dialog, kFirstList, &first));
        if (twoLists) {
            ASSERT_TRUE(AddHierListToDialog(dialog, kSecondList, &second));
        }
        // A null event lays the lists out, as the first event of the modal loop would.
        EventRecord null;
        int hit = 0;
        (void)HierListDialogFilter(dialog, null, hit);
    }

    Point Global(Point local) const {
        // LocalToGlobal works from the current port, so the right one is made current for the
        // call. The dialog wins if both a dialog and a window are set.
        const ScopedPort port(dialog != nullptr ? static_cast<Port*>(dialog) : window);
        return toolbox::LocalToGlobal(local);
    }
    // The middle of a row's text.
    Point RowPoint(const HierList& list, int row, int h = 60) const {
        // Rows count from 1 and points are {v, h}. An h of 60 falls within the row beyond its box,
        // while a small one such as 8 hits the box.
        const Rect rect = HierListRowRect(&list, row);
        return Global({(rect.top + rect.bottom) / 2, list.content.left + h});
    }

    HierList first;
    HierList second;
    DialogPtr dialog = nullptr;
    WindowPtr window = nullptr;
};

TEST_F(HierListTest, ADialogListSelectsByClickAndArrowAndADoubleClickPressesTheDefault) {
    HierListItem* fruit = AddTop(&first, "Fruit");
    AddChild(&first, fruit, "Apple");
    AddChild(&first, fruit, "Pear");
    AddTop(&first, "Bread", kBoldFace);
    AddTop(&first, "Cheese");
    OpenDialog(false);
    ASSERT_GT(first.rowHeight, 0);
    EXPECT_EQ(first.selectedRow, 1) << "the first row is selected at first";

    // Clicks, keys and checks are queued here and play when ModalDialog runs at the end, each
    // check after the input queued before it.
    user::Click(RowPoint(first, 3));
    user::Then([&] {
        EXPECT_EQ(first.selectedRow, 3);
        EXPECT_EQ((*toolbox::GetDialogItem(dialog, kExpand)->control)->hilite, kInactiveControl)
            << "nothing to expand";
    });
    user::HitKey(VirtualKey::Up);
    user::Then([&] { EXPECT_EQ(first.selectedRow, 2); });
    // The box of a row drawn with tree lines opens it.
    user::Click(RowPoint(first, 1, 8));
    user::Then([&] {
        EXPECT_EQ(first.selectedRow, 1);
        EXPECT_TRUE(fruit->expanded);
        EXPECT_EQ(first.rowCount, 5);
        EXPECT_EQ(toolbox::GetDialogItemText(dialog, kExpand), "Collapse");
    });
    // A double click on a bold item toggles it; on a plain one it presses the default button.
    user::DoubleClick(RowPoint(first, 4));
    user::Then([&] {
        EXPECT_EQ(first.selectedRow, 4);
        EXPECT_EQ(toolbox::GetDialogItemText(dialog, kExpand), "Expand");
    });
    user::DoubleClick(RowPoint(first, 5));
    // The double click on Cheese is what ends the modal loop, with item 1 as its answer.
    EXPECT_EQ(toolbox::ModalDialog(HierListModalFilter()), kOk);
    EXPECT_EQ(GetSelectedHierListItem(&first)->text.View(), "Cheese");
    SaveScreenshot("hier_list_dialog");
}

TEST_F(HierListTest, TabMovesTheFocusOnlyBetweenTwoLists) {
    AddTop(&first, "one");
    AddTop(&second, "two");
    OpenDialog(true);
    // Cleared, so that a selected first row further down can be the work of the Tab key alone.
    second.selectedRow = 0;
    EventRecord tab{.what = EventKind::KeyDown, .message = key::kTab};
    int hit = 0;
    EXPECT_TRUE(HierListDialogFilter(dialog, tab, hit));
    EXPECT_EQ(second.selectedRow, 1) << "a list that gets the focus selects its first row";
    EXPECT_EQ(hit, kNoItemHit);

    // A key goes to the focused list, which a click moves.
    EventRecord down{.what = EventKind::KeyDown, .message = key::kDown};
    hit = 0;
    EXPECT_TRUE(HierListDialogFilter(dialog, down, hit));
    // When a list uses the key, the hit is that list's item number, here 5.
    EXPECT_EQ(hit, kSecondList);

    UnregisterHierListDialog(dialog);
    toolbox::DisposeDialog(dialog);
    // Null until OpenDialog sets it again, so the destructor cannot close the same dialog twice.
    dialog = nullptr;
    DisposeHierList(&second);
    // This list is not added to the new dialog, but the destructor still disposes of it and needs
    // it set up.
    InitHierList(&second, PresetSelection::No, 255);
    OpenDialog(false);
    hit = 0;
    EXPECT_FALSE(HierListDialogFilter(dialog, tab, hit)) << "one list leaves Tab to the dialog";
}

TEST_F(HierListTest, TheFilterTurnsADimmedFirstItemIntoNoItem) {
    AddTop(&first, "one");
    OpenDialog(false);
    EventRecord null;
    // The filter reads the hit as well as writing it. Item 1 goes in, as if already chosen, and
    // comes out as no item while its button is dimmed; once the button is active again it passes
    // unchanged.
    int hit = kOk;
    toolbox::HighlightControl(toolbox::GetDialogItem(dialog, kOk)->control, kInactiveControl);
    (void)HierListDialogFilter(dialog, null, hit);
    EXPECT_EQ(hit, kNoItemHit);
    hit = kOk;
    toolbox::HighlightControl(toolbox::GetDialogItem(dialog, kOk)->control, kNoControlPart);
    (void)HierListDialogFilter(dialog, null, hit);
    EXPECT_EQ(hit, kOk);
}

TEST_F(HierListTest, ADialogHoldsNoMoreListsThanItsTableHasRoomFor) {
    OpenDialog(false);
    HierList extra[kMaxDialogHierLists];
    // Starts at 1 for the list that OpenDialog put in. If the table had room for 4, three of the
    // four extra lists would fit and the last be refused: 1 + 3 = 4.
    int added = 1;
    for (int i = 0; i < kMaxDialogHierLists; ++i)
        added += AddHierListToDialog(dialog, 20 + i, &extra[i]);
    EXPECT_EQ(added, kMaxDialogHierLists);
    EXPECT_FALSE(AddHierListToDialog(dialog, kMaxHierListItemNumber + 1, &second));
    EXPECT_FALSE(AddHierListToDialog(dialog, 0, &second));
}

TEST_F(HierListTest, APopUpChoiceSelectsTheItemChosenWhateverLiesBelowIt) {
    // Set before the dialog opens, because the layout done there is what sets up the pop-up.
    first.kind = HierListKind::Popup;
    HierListItem* a = AddTop(&first, "A");
    HierListItem* a1 = AddChild(&first, a, "A1");
    AddChild(&first, a1, "A1a");
    AddChild(&first, a, "A2");
    AddTop(&first, "B");
    OpenDialog(false);
    ASSERT_TRUE(first.popupSetUp);
    EXPECT_EQ(first.rowCount, 5) << "a pop-up's rows hold every level";
    const Point box = Global({first.itemBox.top + 5, first.itemBox.left + 20});

    // The menu opens with A under the mouse, and A's submenu beside it.
    user::Click(box);
    // Left goes back from the submenu to A, and Down then moves to B.
    user::HitKey(VirtualKey::Left);
    user::HitKey(VirtualKey::Down);
    user::HitKey(VirtualKey::Return);
    user::Then([&] { EXPECT_EQ(GetSelectedHierListItem(&first)->text.View(), "B"); });
    // Now B is under the mouse.
    user::Click(box);
    // Up returns to A, Right enters its submenu at A1 and Down reaches A2. A1a is passed over, as
    // it lies one level deeper.
    user::HitKey(VirtualKey::Up);
    user::HitKey(VirtualKey::Right);
    user::HitKey(VirtualKey::Down);
    user::HitKey(VirtualKey::Return);
    user::Then([&] {
        EXPECT_EQ(GetSelectedHierListItem(&first)->text.View(), "A2");
        // Counted within the submenu: A2 is the second item there, although it is the fourth row
        // of the list.
        EXPECT_EQ(LastHierListPopupChoice, 2);
    });
    // Choosing from the pop-up leaves the dialog open, so a click on Cancel has to end the loop.
    user::Click(Global({245, 280}));  // Cancel
    EXPECT_EQ(toolbox::ModalDialog(HierListModalFilter()), kCancel);
}

// A list in a window of its own, outside any dialog.
class WindowListTest : public HierListTest {
protected:
    // Shows the given number of editable top-level rows in a new window. The items and settings
    // are in place before the layout, which works from them. Handing over the address of
    // activeEdit lets the list report the edit it opens and clear it on closing.
    void Open(int rows) {
        window = OpenWindow({100, 100, 400, 500}, "List");
        for (int i = 0; i < rows; ++i) AddTop(&first, Names(i))->editable = true;
        first.inDialog = false;
        first.editingAllowed = true;
        first.itemBox = {10, 10, 170, 250};
        const ScopedPort port(window);
        LayoutHierListInDialog(&first, 0, nullptr, &activeEdit, CharacterSetMode::Keep, nullptr);
        DrawHierList(&first);
    }
    static std::string Names(int i) {
        // The first five are in alphabetical order and the numbered ones continue it: index 5
        // gives "zone 105", and equal digit counts keep text order the same as number order.
        static const char* const kNames[] = {"apple", "apricot", "banana", "bar", "cherry"};
        return i < 5 ? kNames[i] : "zone " + std::to_string(100 + i);
    }

    // Plays the script, handing clicks and keys in the window to the list.
    void Play() {
        // Returns when the queued script is used up, so a test can queue input, call Play, check,
        // and queue more.
        RunEventLoop([&](const EventRecord& event) {
            const ScopedPort port(window);
            EventRecord local = event;
            if (event.what == EventKind::MouseDown) {
                // Events carry global positions while the list works in local ones, and the
                // conversion depends on the port selected above. A click outside the list's box is
                // dropped and does not reach the list.
                local.where = toolbox::GlobalToLocal(event.where);
                if (!first.itemBox.Contains(local.where)) return;
                int hit = 0;
                (void)HierListClick(&first, local, hit);
            } else if (event.what == EventKind::KeyDown || event.what == EventKind::AutoKey) {
                (void)HierListKey(&first, local);
            } else if (event.what == EventKind::Update && event.Window() == window) {
                toolbox::BeginUpdate(window);
                DrawHierList(&first);
                // The edit is drawn after the list, which would otherwise paint its row over the
                // text being edited.
                if (first.edit != nullptr)
                    toolbox::TextEditUpdate((*first.edit)->viewRect, first.edit);
                toolbox::EndUpdate(window);
            }
        });
    }

    // Written by the list through the address given in Open, and null while no edit is open.
    TextEditRecord** activeEdit = nullptr;
};

// Whether any pixel of a window's local area is not white on the screen.
bool Inked(const Image& screen, const Rect& global) {
    // The bottom and right are excluded, so an empty rectangle gives false.
    for (int v = global.top; v < global.bottom; ++v) {
        for (int h = global.left; h < global.right; ++h) {
            if (screen.ColorAt({v, h}) != kWhitePixel) return true;
        }
    }
    return false;
}

// In the triangle style a nested row's triangle stands at its level's indent, just before its
// text, and opens the row there; the list's left edge of that row is neither drawn on nor hot.
TEST_F(WindowListTest, ANestedTriangleStandsAtItsLevelAndOpensTheRowThere) {
    FakeClock clock;
    window = OpenWindow({100, 100, 400, 500}, "List");
    first.triangleStyle = true;
    first.inDialog = false;
    first.itemBox = {10, 10, 170, 250};
    HierListItem* top = AddTop(&first, "Invoices");
    HierListItem* nested = AddChild(&first, top, "Customer");
    AddChild(&first, nested, "Name");
    // Set before the layout, so that Customer is already row 2 when the screen is captured.
    top->expanded = true;
    {
        const ScopedPort port(window);
        LayoutHierListInDialog(&first, 0, nullptr, nullptr, CharacterSetMode::Keep, nullptr);
        DrawHierList(&first);
    }
    const Rect row = HierListRowRect(&first, 2);
    const int edge = first.content.left;
    // Turns a stretch of a row, given in window coordinates, into screen coordinates, since the
    // captured image covers the screen.
    const auto area = [&](const Rect& of, int left, int right) {
        const Point topLeft = Global({of.top, static_cast<int16_t>(left)});
        return Rect(topLeft.v, topLeft.h, topLeft.v + of.Height(), topLeft.h + right - left);
    };
    const Image screen = CaptureScreen();
    EXPECT_TRUE(Inked(screen, area(HierListRowRect(&first, 1), edge, edge + 10)))
        << "the top row's triangle";
    EXPECT_FALSE(Inked(screen, area(row, edge, edge + 10))) << "nothing left of the nested level";
    EXPECT_TRUE(Inked(screen, area(row, edge + 12, edge + 12 + first.indentWidth - 4)))
        << "the nested row's triangle";

    const int middle = (row.top + row.bottom) / 2;
    user::Click(Global({static_cast<int16_t>(middle), static_cast<int16_t>(edge + 5)}));
    Play();
    EXPECT_EQ(GetSelectedHierListItem(&first), nested);
    EXPECT_FALSE(nested->expanded) << "a click at the left edge selects the row only";
    // The fake clock stands still by itself. Without this second, two clicks just 11 pixels apart
    // could count as a double click.
    clock.Advance(1s);
    user::Click(Global({static_cast<int16_t>(middle), static_cast<int16_t>(edge + 16)}));
    Play();
    EXPECT_TRUE(nested->expanded) << "a click on the nested triangle opens the row";
    // Invoices, Customer and now Name.
    EXPECT_EQ(first.rowCount, 3);
}

TEST_F(WindowListTest, AMinimumRowHeightLowersTheTextByHalfTheDifference) {
    Open(3);
    const int natural = first.rowHeight;
    const int baseline = HierListBaseline(&first, 1);
    first.minimumRowHeight = static_cast<int16_t>(natural + 5);
    {
        const ScopedPort port(window);
        // The new minimum takes effect at a layout, so the list is laid out again, with the scroll
        // bar it already has.
        LayoutHierListInDialog(&first, 0, first.scrollBar, nullptr, CharacterSetMode::Keep,
                               nullptr);
    }
    EXPECT_EQ(first.rowHeight, natural + 5);
    // Of the 5 extra pixels, 3 go above the text and 2 below it.
    EXPECT_EQ(HierListBaseline(&first, 1), baseline + 3) << "the leading takes the larger half";
    EXPECT_EQ(HierListRowRect(&first, 2).top - HierListRowRect(&first, 1).top, natural + 5);
}

TEST_F(WindowListTest, TypingFindsTheSmallestTextAtOrAfterWhatWasTyped) {
    FakeClock clock;
    Open(5);
    // Both banana and bar begin with "ba", and banana is the smaller of the two.
    user::Type("ba");
    Play();
    EXPECT_EQ(GetSelectedHierListItem(&first)->text.View(), "banana");
    // No time has passed on the fake clock, so "r" joins the earlier letters to make "bar". Taken
    // alone it would lie after cherry, the last row.
    user::Type("r");
    Play();
    EXPECT_EQ(GetSelectedHierListItem(&first)->text.View(), "bar");
    clock.Advance(1s);
    user::Type("c");
    Play();
    EXPECT_EQ(GetSelectedHierListItem(&first)->text.View(), "cherry");
}

TEST_F(WindowListTest, TheScrollBarMovesByRowsAndPagesWithinItsRange) {
    FakeClock clock;
    Open(40);
    ASSERT_NE(first.scrollBar, nullptr);
    const Rect bar = (*first.scrollBar)->bounds;
    // The division drops a row that is partly visible. Top rows count from 0, so with 10 whole
    // rows, for example, the last possible top row is 40 - 10 = 30.
    const int whole = first.content.Height() / first.rowHeight;
    EXPECT_EQ(toolbox::GetControlMaximum(first.scrollBar), 40 - whole);

    // The arrows act at most once in two ticks.
    const auto click = [&](Point local) {
        // Queued like the click, so that the clock moves while the script plays and not while it
        // is written. At 60 ticks a second, 100 ms are 6 ticks, enough for the next click to act.
        user::Then([&] { clock.Advance(100ms); });
        user::Click(Global(local));
    };
    click({bar.top + 5, bar.left + 8});
    Play();
    EXPECT_EQ(first.topRow, 0) << "the up arrow at the top";
    click({bar.bottom - 5, bar.left + 8});
    Play();
    EXPECT_EQ(first.topRow, 1);
    click({bar.bottom - 24, bar.left + 8});
    Play();
    // The page started at row 1 and moved by visibleRows - 1, which gives visibleRows.
    EXPECT_EQ(first.topRow, first.visibleRows) << "a page leaves one row of overlap";
    for (int i = 0; i < 6; ++i) click({bar.bottom - 24, bar.left + 8});
    Play();
    EXPECT_EQ(first.topRow, 40 - whole) << "no further than the range";
    EXPECT_EQ(toolbox::GetControlValue(first.scrollBar), first.topRow);
    SaveScreenshot("hier_list_scrolled");
}

TEST_F(WindowListTest, TypingEditsInPlaceAndReturnStoresTheText) {
    Open(5);
    // With this set, the first letter opens an edit on the selected row instead of searching, and
    // the typed text replaces "apricot".
    first.typeToEdit = true;
    first.selectedRow = 2;
    user::Type("Kiwi");
    user::Then([&] {
        // A failed ASSERT in here leaves just the lambda, and the script plays on.
        ASSERT_NE(first.edit, nullptr);
        EXPECT_EQ(activeEdit, first.edit) << "the window knows of the edit";
        EXPECT_EQ(EditedText(first.edit), "Kiwi");
    });
    user::HitKey(VirtualKey::Return);
    Play();
    EXPECT_EQ(first.edit, nullptr);
    EXPECT_EQ(activeEdit, nullptr);
    EXPECT_EQ(HierListRowItem(&first, 2)->text.View(), "Kiwi");
    EXPECT_EQ(first.lastEditedRow, 2);

    user::Type("Fig");
    user::HitKey(VirtualKey::Escape);
    Play();
    EXPECT_EQ(HierListRowItem(&first, 2)->text.View(), "Kiwi") << "Escape cancels";
}

TEST_F(WindowListTest, AKeySaysWhetherTheListUsedItOrTypedItIntoTheEdit) {
    Open(3);
    first.selectedRow = 1;
    // Keys go straight to HierListKey, without Play and its port, so the window's port is held for
    // the rest of the test.
    const ScopedPort port(window);
    const auto typed = [](uint8_t character) {
        return EventRecord{.what = EventKind::KeyDown, .message = character};
    };
    // Passed tells the caller that the list had no use for the key.
    EXPECT_EQ(HierListKey(&first, typed(key::kLeft)), ListKeyUse::Passed)
        << "a row without children";
    EXPECT_EQ(HierListKey(&first, typed(key::kDown)), ListKeyUse::Consumed);
    EXPECT_EQ(first.selectedRow, 2);
    EXPECT_EQ(HierListKey(&first, typed(key::kReturn)), ListKeyUse::Consumed);
    EXPECT_EQ(first.edit, nullptr) << "Return alone opens no edit";
    // From the program, Return counts as typed with the command key, which opens the row's edit.
    EXPECT_EQ(HierListKey(&first, MakeProgramKey(key::kReturn)), ListKeyUse::Consumed);
    ASSERT_NE(first.edit, nullptr);
    // The edit opened with the row's text selected, so "z" replaces "apricot" and "y" follows it.
    EXPECT_EQ(HierListKey(&first, MakeProgramKey('z')), ListKeyUse::TypedIntoEdit);
    EXPECT_EQ(HierListKey(&first, typed('y')), ListKeyUse::TypedIntoEdit);
    EXPECT_EQ(EditedText(first.edit), "zy");
}

TEST_F(WindowListTest, DisposingAListClosesItsEdit) {
    Open(3);
    first.selectedRow = 1;
    {
        const ScopedPort port(window);
        BeginHierListEdit(&first);
    }
    // Kept in a local, since the list is disposed of below. Afterwards the handle is looked up
    // with IsTextEdit but not read through.
    TextEditRecord** edit = first.edit;
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(activeEdit, edit);
    DisposeHierList(&first);
    EXPECT_FALSE(toolbox::IsTextEdit(edit));
    EXPECT_EQ(activeEdit, nullptr);
    // The fixture's destructor disposes of this list once more, so it has to be set up again.
    InitHierList(&first, PresetSelection::No, 255);
}

TEST_F(WindowListTest, ACommandClickOpensAnEditAndAClickElsewhereStoresIt) {
    Open(5);
    // The click lands to the right of the short word "bar", so the caret stands at its end and the
    // typed "s" is added. An edit opened by typing or by Return replaces the text instead.
    user::Click(RowPoint(first, 4), kCommandKey);
    user::Then([&] { ASSERT_NE(first.edit, nullptr); });
    user::Type("s");
    user::Click(RowPoint(first, 1));
    Play();
    EXPECT_EQ(first.edit, nullptr);
    EXPECT_EQ(first.selectedRow, 1);
    EXPECT_EQ(HierListRowItem(&first, 4)->text.View().substr(0, 3), "bar");
    EXPECT_EQ(HierListRowItem(&first, 4)->text.size(), 4u) << "the typed letter went in";
}

}  // namespace
}  // namespace kz::test
