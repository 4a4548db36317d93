/*
 * Drives item windows with scripted input and checks the items, the focus and the commands that
 * result. The fixture stores an item list in a scratch resource file and opens a window that
 * builds its items from it; further items are attached by hand and then belong to the window.
 * Clicks, keys and check steps are queued first and are played in that order when RunModal runs
 * the loop, so a step sees the state left by the input before it. Item frames are local to the
 * window, while scripted points are on the screen.
 */
#include <cstring>
#include <filesystem>
#include <set>

#include "db/files/opening_hooks.h"
#include "forms/runtime/drawing/offscreen_nest.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/dialog_format.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/resources.h"
#include "shell/processes/slot_desktop.h"
#include "support/desktop_fixture.h"
#include "support/program_resources.h"
#include "support/test_folders.h"
#include "ui/toolkit/drawing/system_colors.h"
#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/hier/hier_view_calls.h"
#include "ui/toolkit/kit/control_items.h"
#include "ui/toolkit/kit/edit_text_item.h"
#include "ui/toolkit/kit/item_registry.h"
#include "ui/toolkit/kit/kit_window.h"
#include "ui/toolkit/kit/list_items.h"
#include "ui/toolkit/kit/pixmap_item.h"
#include "ui/toolkit/kit/simple_items.h"
#include "ui/toolkit/kit/window_event_handler.h"

namespace kz::test {
namespace {

// In the order top, left, bottom, right: the window is 200 high and 300 wide, which bounds the
// local frames used below.
constexpr Rect kBounds{100, 100, 300, 400};
constexpr int16_t kItemsId = 400;

// Shifts a window point by the window's corner, so local {20, 20} becomes {120, 120} on the
// screen. Vertical comes first.
Point Global(Point local) {
    return {static_cast<int16_t>(local.v + kBounds.top),
            static_cast<int16_t>(local.h + kBounds.left)};
}

Point Middle(const Rect& rect) {
    return {static_cast<int16_t>((rect.top + rect.bottom) / 2),
            static_cast<int16_t>((rect.left + rect.right) / 2)};
}

// A window whose items come from one 'DITL', and which remembers the commands it hears.
class TestWindow : public KitWindow {
public:
    int16_t GetResourceId() const override { return kItemsId; }
    bool ObeyCommand(int32_t command, intptr_t value, Listener* /*source*/) override {
        // The value is narrowed to int so that the recorded pairs compare directly with plain
        // number pairs.
        commands.push_back({command, static_cast<int>(value)});
        return true;
    }
    std::vector<std::pair<int32_t, int>> commands;
};

class KitWindows : public DesktopTest {
protected:
    KitWindows() {
        UseProgramResources();
        const std::filesystem::path folder = ScratchFolder() / "kit";
        // The folder is emptied first, so that an item list stored by an earlier test cannot turn
        // up under the same resource number.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Has to come before the resource file is created, because that file is named without a
        // folder.
        EXPECT_EQ(SetDefaultFolder(folder), kNoError);
        toolbox::CreateResourceFile("kit.rsrc");
        file_ = toolbox::OpenResourceFile("kit.rsrc");
    }
    ~KitWindows() override {
        // Members are destroyed after this body, which would be after the file is closed; the
        // explicit reset makes the window and its items go first.
        window_.reset();
        toolbox::CloseResourceFile(file_);
    }

    // Call this before Open: the window looks for the list under kItemsId while it is being
    // attached.
    static void AddItems(const DialogItemList& items) {
        toolbox::AddResource(NewHandleFrom(EncodeDialogItems(items)), "DITL"_code, kItemsId);
    }

    // The fixture keeps the window, so the reference is good until the next Open or the end of the
    // test.
    TestWindow& Open() {
        window_ = std::make_unique<TestWindow>();
        EXPECT_EQ(window_->AttachWindow(OpenWindow(kBounds)), 0);
        return *window_;
    }

    // Runs the modal loop over what was scripted; 99 when the script ended without a dismissal.
    int32_t RunModal() {
        // A run that ends early can leave its closing step in the queue. In a test with two runs,
        // that old step would come before the second run's input and dismiss the window with 99;
        // its number no longer matches runs_, so it does nothing.
        const int run = ++runs_;
        user::Then([this, run] {
            if (run == runs_ && window_->GetDismissCode() == 0) window_->SetDismissCode(99);
        });
        return KitRunModal(window_.get());
    }

    std::unique_ptr<TestWindow> window_;

private:
    int runs_ = 0;
    // The modal loop waits through the scheduler, which serves the main loop its events once a
    // desktop is attached.
    ScopedValue<bool> attached_{DesktopIsAttached, true};
    ResourceFileRef file_ = kNoResourceFile;
};

// A name, an option, a read-only note and two buttons.
DialogItemList FormItems() {
    using enum DialogItemType;
    return {
        {EditText, {10, 10, 26, 200}, ""},
        {CheckBox, {40, 10, 60, 200}, "Option"},
        {StaticText, {70, 10, 90, 200}, "Note", false},
        {User, {100, 10, 120, 200}, ""},
        {Button, {160, 200, 180, 280}, "OK"},
    };
}

TEST(KitRegistry, FindsTheFirstFactoryOfAnIdentifier) {
    ItemClassRegistry& registry = ItemClasses();
    ASSERT_NE(registry.Lookup("vScr"_code), nullptr);
    // Both scroll bar codes lead to one factory.
    EXPECT_EQ(registry.Lookup("vScr"_code), registry.Lookup("hScr"_code));
    EXPECT_EQ(registry.Lookup("eRec"_code), nullptr) << "made directly by its users";

    ItemClassRegistry own;
    own.Register("twin"_code, []() -> PaneBase* { return new UserItem; });
    own.Register("twin"_code, []() -> PaneBase* { return new RectItem; });
    std::unique_ptr<PaneBase> made(own.Lookup("twin"_code)());
    // The second registration does not replace the first, so the factory that runs makes a
    // UserItem. Lookup returns the factory, and the caller owns what it makes.
    EXPECT_EQ(made->GetClassId(), "uItm"_code);
}

TEST_F(KitWindows, AnItemListMakesOneItemForEachRecordThatNamesAClass) {
    using enum DialogItemType;
    AddItems({
        {Picture, {1, 1, 20, 20}, "", true, kRectPictureId},
        {Control, {1, 1, 20, 20}, ""},  // makes nothing, so the next items move down
        {Picture, {1, 1, 20, 20}, "", true, 826},
        {Button, {30, 10, 50, 90}, "Go", false},
        {StaticText, {60, 10, 80, 90}, std::string(255, 'x')},
        {EditText, {90, 10, 106, 90}, "abc"},
    });
    KitWindow& window = Open();
    // Six records give five items: the button, fourth in the list, is item 3 and the edit text,
    // sixth, is item 5. The text of 255 characters is the longest that a length byte can state,
    // and finding the edit text after it shows that the reader stepped over it correctly.
    ASSERT_EQ(window.CountItems(), 5);
    const FourCharCode expected[] = {"Rect"_code, "Line"_code, "push"_code, "sTxt"_code,
                                     "Edit"_code};
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(window.GetItem(n)->GetClassId(), expected[n - 1]) << n;
    EXPECT_FALSE(window.GetItem(3)->IsActive()) << "bit 7 of the type";
    EXPECT_EQ(window.GetActiveTextItem(), window.GetItem(5));
    EXPECT_EQ(window.GetFocusItem(), window.GetItem(5)) << "the only item that takes the focus";
    EXPECT_EQ(window.GetItem(0), nullptr);
    // Numbers run from 1 to 5 here, so 0 and 9 are both outside; an item lookup answers null and a
    // value lookup -1.
    EXPECT_EQ(window.GetItemValueByNumber(9), -1);
}

TEST_F(KitWindows, AnEmptyOrMissingItemListLeavesTheWindowWithoutItems) {
    // A 'DITL' begins with its item count less one, so the two bytes FF FF, which are -1, mean no
    // items.
    toolbox::AddResource(NewHandleFrom(ByteVector{0xFF, 0xFF}), "DITL"_code, kItemsId);
    EXPECT_EQ(Open().CountItems(), 0);

    struct Unlisted : TestWindow {
        // No resource was added under 401. Unlike the empty list, which attaches with 0, a missing
        // one is reported as an error.
        int16_t GetResourceId() const override { return kItemsId + 1; }
    } unlisted;
    EXPECT_EQ(unlisted.AttachWindow(OpenWindow(kBounds)), kNoItemList);
    EXPECT_EQ(unlisted.CountItems(), 0);
}

TEST_F(KitWindows, TabMovesTheFocusAndReturnAndEscapeEndTheLoop) {
    AddItems(FormItems());
    KitWindow& window = Open();
    PaneBase* name = window.GetItem(1);
    PaneBase* user = window.GetItem(4);
    EXPECT_EQ(window.GetFocusItem(), name);
    EXPECT_FALSE(window.GetItem(2)->CanFocus()) << "controls take no focus";

    user::HitKey(VirtualKey::Tab);
    // The check steps hold references to locals of this test, so they have to be played before it
    // returns; RunModal below does that.
    user::Then([&] { EXPECT_EQ(window.GetFocusItem(), user); });
    user::HitKey(VirtualKey::Tab);
    user::Then([&] { EXPECT_EQ(window.GetFocusItem(), name) << "wraps to the first"; });
    user::HitKey(VirtualKey::Tab, kShiftKey);
    user::Then([&] { EXPECT_EQ(window.GetFocusItem(), user) << "and back to the last"; });
    // Four moves, name to user to name to user to name, put the focus back on the edit text, so
    // the typed letters land there. The newline at the end is the Return key.
    user::HitKey(VirtualKey::Tab, kShiftKey);
    user::Type("Ann\n");
    EXPECT_EQ(RunModal(), kDismissAccept) << "Return accepts even in an edit text item";
    const auto* edit = static_cast<EditTextItem*>(name);
    EXPECT_EQ(EditedText(edit->GetEditRecord()), "Ann");

    // The window still holds the code of the first run. It goes back to 0, since the closing step
    // of RunModal also takes any other value for a dismissal.
    window.SetDismissCode(0);
    user::HitKey(VirtualKey::Escape);
    EXPECT_EQ(RunModal(), kDismissCancel);
}

TEST_F(KitWindows, EditCommandsReachTheEditItemInTheFocus) {
    AddItems(FormItems());
    KitWindow& window = Open();
    auto* edit = static_cast<EditTextItem*>(window.GetItem(1));
    edit->SetText("draft");
    // The selection made here is what the cut takes, so the whole text leaves the item and reaches
    // the clipboard.
    ASSERT_TRUE(window.SelectAllFocus());
    EXPECT_EQ(EditedText(edit->GetEditRecord()), "draft") << "select all keeps the text";
    ASSERT_TRUE(window.CutFocus());
    EXPECT_EQ(EditedText(edit->GetEditRecord()), "");
    ASSERT_TRUE(window.PasteFocus());
    // Pasting leaves the clipboard as it was and the insertion point behind the new text, so the
    // second paste appends.
    ASSERT_TRUE(window.PasteFocus());
    EXPECT_EQ(EditedText(edit->GetEditRecord()), "draftdraft");
    ASSERT_TRUE(window.SelectAllFocus());
    ASSERT_TRUE(window.ClearFocus());
    EXPECT_EQ(EditedText(edit->GetEditRecord()), "");

    // Without a focus no item can be offered the command, and the window reports it as not taken.
    static_cast<void>(window.SetFocusItem(nullptr));
    EXPECT_FALSE(window.CopyFocus()) << "nobody to take it";
}

TEST_F(KitWindows, ACheckBoxTogglesOnAClickThatEndsInsideIt) {
    AddItems(FormItems());
    TestWindow& window = Open();
    PaneBase* option = window.GetItem(2);
    option->SetCommand(42);
    const Rect frame = option->GetFrame();
    user::Click(Global(Middle(frame)));
    // Pressed inside the box but released at local {150, 350}, well outside its frame, so the
    // value must stay as the first click left it.
    user::Drag({Global(Middle(frame)), Global({150, 350})});
    user::Then([&] {
        // The maximum goes up first, because a control's value is limited to its range and 2 lies
        // beyond that of a plain check box.
        toolbox::SetControlMaximum(option->GetControlHandle(), 2);
        option->SetValue(2);
    });
    user::Click(Global(Middle(frame)));
    EXPECT_EQ(RunModal(), 99);
    EXPECT_EQ(option->GetValue(), 1) << "2 becomes 1";
    ASSERT_EQ(window.commands.size(), 2u) << "the release outside reports nothing";
    // The first click turns 0 into 1 and the last turns 2 into 1, so both commands carry 1; the
    // drag and the direct SetValue add none.
    EXPECT_EQ(window.commands[0], std::make_pair(42, 1));
    EXPECT_EQ(window.commands[1], std::make_pair(42, 1));
}

TEST_F(KitWindows, AThreeStateCheckBoxCyclesAndIgnoresAReleaseOutside) {
    AddItems({});
    TestWindow& window = Open();
    auto* box = new LookItem(LookPart::CheckBox);
    // Attach gives the new item's index, and the tests take a negative result as failure. After it
    // succeeds, the window owns the item.
    ASSERT_GE(box->Attach(&window, {20, 20, 40, 160}, PaneActivation::Active, "Mixed", nullptr, -1),
              0);
    // This flag brings in the third state: clicks now go 0, 1, 2 and back to 0.
    box->GetLookMessage().flags |= look_flag::kMixedState;
    const Point inside = Global({30, 40});
    std::vector<int> values;
    for (int i = 0; i < 3; ++i) {
        user::Click(inside);
        // The value is noted right after its click; read after the loop, it would show just the
        // final state.
        user::Then([&] { values.push_back(box->GetValue()); });
    }
    user::Drag({inside, Global({120, 300})});
    user::Then([&] { values.push_back(box->GetValue()); });
    EXPECT_EQ(RunModal(), 99);
    // The fourth value repeats the third because the drag ended outside, and for the same reason
    // there are three commands rather than four.
    EXPECT_EQ(values, (std::vector<int>{1, 2, 0, 0}));
    EXPECT_EQ(window.commands.size(), 3u);
}

// Two panes beside an upright separator, laid out around it whenever it moves.
class SplitWindow : public TestWindow {
public:
    // Runs while the window is being attached, so the three panes exist as soon as AttachWindow
    // returns.
    void ItemsLoaded(const Rect& /*portRect*/) override {
        int index = -1;
        left = NewUserItem({0, 0, 200, 100}, true, nullptr, index);
        right = NewUserItem({0, 105, 200, 300}, true, nullptr, index);
        // The separator is given a frame 20 wide but settles at 5, from 100 to 105, which is where
        // the right pane starts.
        separator = new SeparatorItem;
        static_cast<void>(
            separator->Attach(this, {0, 100, 200, 120}, PaneActivation::Active, {}, nullptr, -1));
    }
    void Layout() override {
        // A layout may be asked for before the panes are made. The separator pointer is set last,
        // so once it is not null, left and right are set too.
        if (separator == nullptr) return;
        const Rect s = separator->GetFrame();
        // The panes take whatever the separator leaves: with its frame from 160 to 165, the left
        // one ends at 160 and the right one starts at 165.
        left->SetFrame({0, 0, 200, s.left}, FrameRedraw::None);
        right->SetFrame({0, s.right, 200, 300}, FrameRedraw::None);
    }
    PaneBase* left = nullptr;
    PaneBase* right = nullptr;
    SeparatorItem* separator = nullptr;
};

TEST_F(KitWindows, DraggingASeparatorMovesItsNeighbours) {
    AddItems({});
    auto split = std::make_unique<SplitWindow>();
    SplitWindow& window = *split;
    // The fixture needs the window for RunModal and for its teardown. Moving the pointer does not
    // move the object, so the reference stays good.
    window_ = std::move(split);
    ASSERT_EQ(window.AttachWindow(OpenWindow(kBounds)), 0);
    EXPECT_EQ(window.separator->GetFrame(), Rect(0, 100, 200, 105)) << "5 pixels across";
    EXPECT_FALSE(window.separator->IsHorizontal());

    // Pressed at 102, two pixels into the separator, and released at 162: the move of 60 takes its
    // left edge from 100 to 160. The 20 pixels downwards have no effect on an upright separator.
    user::Drag({Global({50, 102}), Global({60, 140}), Global({70, 162})});
    EXPECT_EQ(RunModal(), 99);
    EXPECT_EQ(window.separator->GetFrame(), Rect(0, 160, 200, 165)) << "moved across only";
    EXPECT_EQ(window.left->GetFrame(), Rect(0, 0, 200, 160));
    EXPECT_EQ(window.right->GetFrame(), Rect(0, 165, 200, 300));
}

TEST_F(KitWindows, AReplacedItemTakesTheNumberAndFrameAndNothingPointsToTheOld) {
    AddItems(FormItems());
    KitWindow& window = Open();
    int index = -1;
    ScrollBarItem* bar = window.NewScrollBar({10, 201, 26, 217}, true, 0, 10, index);
    // Item numbers are one more than indexes, hence index + 1. The -1 stands for no horizontal
    // bar.
    window.SetItemScrollBars(4, -1, index + 1);
    static_cast<void>(window.SetFocusItem(window.GetItem(4)));
    ASSERT_EQ(bar->GetTarget(), window.GetItem(4));

    PaneBase* fresh = window.ReplaceItem(4, "uItm"_code);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(window.GetItem(4), fresh);
    EXPECT_EQ(fresh->GetIndex(), 3);
    EXPECT_EQ(fresh->GetFrame(), Rect(100, 10, 120, 200));
    // The bar held a pointer to the old item, which is gone; the link is cut, not passed on to the
    // replacement.
    EXPECT_EQ(bar->GetTarget(), nullptr);
    EXPECT_EQ(window.GetFocusItem(), fresh) << "the focus stays on the number";
    // No class has this code. The replacement fails before the old item is touched, so item 4
    // survives.
    EXPECT_EQ(window.ReplaceItem(4, "none"_code), nullptr);
    EXPECT_EQ(window.GetItem(4), fresh);

    // Nor do the window's own memories: the active text, and the focus it keeps while inactive.
    static_cast<void>(window.SetFocusItem(window.GetItem(1)));
    // An inactive window has no live focus, just a remembered item. Replacing that item drops the
    // memory, whereas the live focus above passed to the replacement.
    window.ActivateItems(false);
    auto* edit = static_cast<EditTextItem*>(window.ReplaceItem(1, "Edit"_code));
    ASSERT_NE(edit, nullptr);
    window.ActivateItems(true);
    EXPECT_EQ(window.GetFocusItem(), nullptr) << "the saved focus went with the old item";
    // The window's active text was also cleared with the old item, so the new one is named here
    // before it takes the focus.
    window.SetActiveTextItem(edit);
    EXPECT_TRUE(window.SetFocusItem(edit));
}

TEST_F(KitWindows, AToolButtonFitsItsIconAndReportsOnlyAReleaseInside) {
    AddItems({});
    TestWindow& window = Open();
    auto* plain = new PixmapItem(0, 7, -1, -1);
    ASSERT_GE(plain->Attach(&window, {10, 10, 40, 50}, PaneActivation::Active, {}, nullptr, -1), 0);
    auto* titled = new PixmapItem(0, 8, -1, -1);
    ASSERT_GE(
        titled->Attach(&window, {50, 10, 80, 150}, PaneActivation::Active, "Wrap", nullptr, -1), 0);
    // The untitled button shrinks from 30 by 40 to 22 by 22, keeping its top left corner. With a
    // title just the height becomes 22.
    EXPECT_EQ(plain->GetFrame(), Rect(10, 10, 32, 32));
    EXPECT_EQ(titled->GetFrame(), Rect(50, 10, 72, 150)) << "a title keeps the width";
    EXPECT_EQ(plain->GetValue(), -1);

    user::Click(Global({20, 20}));
    user::Drag({Global({20, 20}), Global({150, 250})});
    user::Click(Global({60, 60}));
    EXPECT_EQ(RunModal(), 99);
    // The untitled button reports its command with -1, having no state to tell. The titled one
    // switches on and reports 1. The drag that ends outside is missing from the list.
    EXPECT_EQ(window.commands, (std::vector<std::pair<int32_t, int>>{{7, -1}, {8, 1}}));
    EXPECT_EQ(titled->GetValue(), 1) << "on after one click";
}

TEST_F(KitWindows, ARowDraggedFromATextListIsDroppedIntoAnEditItem) {
    AddItems({{DialogItemType::EditText, {10, 10, 26, 200}, ""}});
    TestWindow& window = Open();
    auto* list = new TextListItem;
    ASSERT_GE(list->Attach(&window, {40, 10, 160, 200}, PaneActivation::Active, {}, nullptr, -1),
              0);
    HierListItem* first = nullptr;
    HierListItem* last = nullptr;
    for (const char* text : {"alpha", "beta"})
        AppendHierListItem(list->GetList(), {.text = text}, first, last);
    // Appending links the rows through first and last; the list shows them once its own firstItem
    // points to the start of that chain.
    list->GetList()->firstItem = first;
    list->RedrawList();
    Rect row;
    // Rows count from 1, so 2 is "beta". The call also fills in the row's rectangle, which gives a
    // sure point to press on.
    ASSERT_EQ(list->RowAtPoint({60, 30}, &row), 2);
    const Point onRow = Global(Middle(row));
    const Point onEdit = Global({18, 100});

    user::Click(onRow);  // released where it was pressed: nothing moves
    // The middle point is still inside the list, so the drag is under way before the pointer
    // leaves for the edit item.
    user::Drag({onRow, Global({100, 60}), onEdit});
    EXPECT_EQ(RunModal(), 99);
    auto* edit = static_cast<EditTextItem*>(window.GetItem(1));
    EXPECT_EQ(EditedText(edit->GetEditRecord()), "beta");
}

TEST_F(KitWindows, AListDefinitionStaysBoundUntilItsLastListGoes) {
    AddItems({});
    TestWindow& window = Open();
    constexpr int16_t kNumber = 321;
    const ListDefinition drawRows = StandardListDefinition;
    auto* first = new ListManagerItem;
    auto* second = new ListManagerItem;
    ASSERT_GE(first->Attach(&window, {10, 10, 100, 150}, PaneActivation::Active, {}, nullptr, -1),
              0);
    ASSERT_GE(second->Attach(&window, {10, 160, 100, 300}, PaneActivation::Active, {}, nullptr, -1),
              0);
    ASSERT_TRUE(first->CreateList(kNumber, drawRows));
    ASSERT_TRUE(second->CreateList(kNumber, drawRows));
    EXPECT_EQ(ListDefinitionUseCount(kNumber), 2);
    // A new list item starts on the standard definition, number 0. CreateList has to give that use
    // back, or this count would stay above zero.
    EXPECT_EQ(ListDefinitionUseCount(0), 0) << "both moved on from the standard one";
    EXPECT_EQ(first->GetClassId(), "LstI"_code);

    // Replacing the first item destroys its list and gives back one use; destroying the window
    // then takes the second list with it, and the count reaches 0.
    PaneBase* replaced = window.ReplaceItem(first->GetIndex() + 1, "uItm"_code);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(ListDefinitionUseCount(kNumber), 1);
    window_.reset();
    EXPECT_EQ(ListDefinitionUseCount(kNumber), 0);
}

// One window with an item of every kind that shows something, drawn in each look and saved for
// people to look at. Each item must have drawn more than one colour inside its draw rectangle.
TEST_F(KitWindows, EveryItemKindDrawsInEveryLook) {
    using enum DialogItemType;
    LoadSystemColors();  // the colours that the program takes from the system at start-up
    AddItems({
        {Button, {10, 10, 30, 90}, "Push"},
        {CheckBox, {10, 100, 30, 190}, "Check"},
        {RadioButton, {10, 200, 30, 290}, "Radio"},
        {StaticText, {40, 10, 56, 140}, "Static text"},
        {EditText, {40, 150, 56, 290}, "Edit"},
        {Icon, {64, 10, 80, 26}, "", true, 140},
        {Picture, {64, 40, 100, 120}, "", true, kRectPictureId},
        {Picture, {64, 130, 66, 290}, "", true, 826},
    });
    TestWindow& window = Open();
    int index = -1;
    static_cast<void>(window.NewScrollBar({110, 274, 190, 290}, true, 0, 10, index));
    auto* list = new ListManagerItem;
    ASSERT_GE(list->Attach(&window, {110, 10, 190, 130}, PaneActivation::Active, {}, nullptr, -1),
              0);
    SetListRows({"One", "Two", "Three"}, list->GetList());
    auto* tool = new PixmapItem(140, 1, -1, -1);
    ASSERT_GE(
        tool->Attach(&window, {110, 140, 132, 260}, PaneActivation::Active, "Tool", nullptr, -1),
        0);
    auto* box = new LookItem(LookPart::CheckBox);
    ASSERT_GE(
        box->Attach(&window, {140, 140, 160, 260}, PaneActivation::Active, "Look box", nullptr, -1),
        0);
    box->SetValue(1);
    auto* separator = new SeparatorItem;
    ASSERT_GE(
        separator->Attach(&window, {170, 140, 180, 260}, PaneActivation::Active, {}, nullptr, -1),
        0);

    for (int look = 1; look <= 4; ++look) {
        // Looks are numbered from 1 to 4 but selected by codes from 0 to 3.
        SelectCurrentLook(static_cast<uint8_t>(look - 1));
        window.DrawItems();
        // Taken after the whole window is drawn, so one capture serves for all items of this look.
        const Image screen = CaptureScreen();
        for (int n = 1; n <= window.CountItems(); ++n) {
            Rect area;
            window.GetItem(n)->GetDrawRect(area);
            // The draw rectangle is local to the window and the capture covers the screen. Moved
            // takes the horizontal shift first.
            area = area.Moved(kBounds.left, kBounds.top);
            std::set<Color> colours;
            for (int v = area.top; v < area.bottom; ++v)
                for (int h = area.left; h < area.right; ++h) colours.insert(screen.ColorAt({v, h}));
            // An item that drew nothing leaves its area in the single background colour, so a
            // second colour shows that something was drawn.
            EXPECT_GT(colours.size(), 1u) << "look " << look << " item " << n;
        }
        SaveScreenshot("kit_items_look" + std::to_string(look));
    }
}

// The edit commands reach the view's edit in place, each under its own number.
TEST_F(KitWindows, SelectAllInATreeListKeepsTheTextAndClearDeletesIt) {
    AddItems({});
    TestWindow& window = Open();
    auto* tree =
        new ListTreeViewItem(nullptr, 0, view_flag::kSelectable | view_flag::kEditable, false);
    ASSERT_GE(tree->Attach(&window, {10, 10, 180, 280}, PaneActivation::Active, {}, nullptr, -1),
              0);
    char text[] = "Orders";
    HierItemInfo info;
    info.firstText = text;
    // The length counts the letters without the closing zero.
    info.firstLength = 6;
    const HierItemId item = HierViewInsertItem(tree->GetView(), kNoHierItem, kNoHierItem, info);
    ASSERT_NE(item, kNoHierItem);
    ASSERT_TRUE(window.SetFocusItem(tree));
    // Opens the row for editing, selects all, applies the command, ends the edit and reads the
    // stored text back. The frame moves by 1 on the first call and by -1 on the second, so that it
    // really changes both times.
    const auto textAfter = [&](int32_t command) {
        HierViewRevealItem(tree->GetView(), item, RevealThen::Edit);
        EXPECT_TRUE(tree->ObeyCommand(kit_command::kSelectAll, 0, &window));
        if (command != kit_command::kSelectAll) {
            EXPECT_TRUE(tree->ObeyCommand(command, 0, &window));
        }
        // Moving the view stores its edit.
        tree->SetFrame(tree->GetFrame().Moved(0, command == kit_command::kSelectAll ? 1 : -1),
                       FrameRedraw::None);
        char stored[64] = {};
        HierItemInfo read;
        read.firstText = stored;
        // On the way in this is the room in the buffer, on the way out the length of the text.
        read.firstLength = sizeof stored;
        EXPECT_TRUE(HierViewGetItemInfo(tree->GetView(), item, read));
        // A negative length would turn into a huge size_t, so it is raised to 0 first.
        return std::string(stored, static_cast<size_t>(std::max<int16_t>(read.firstLength, 0)));
    };
    EXPECT_EQ(textAfter(kit_command::kSelectAll), "Orders") << "select all deletes nothing";
    // The row still holds "Orders" when this call starts, since the first one changed nothing; the
    // clear then deletes all of it because everything is selected.
    EXPECT_EQ(textAfter(kit_command::kClear), "");
    EXPECT_EQ(window.GetItem(1)->GetClassId(), "LsTV"_code);
}

// A pane that a scroll bar asks before it moves, and that agrees or not.
class Target : public UserItem {
public:
    bool ScrollRequest(ControlPart part, int16_t /*oldValue*/, int16_t& newValue,
                       bool /*fromHorizontalBar*/) override {
        asked.push_back(part);
        // newValue is a reference, so the target can decide how far a page goes. From 0 this takes
        // the bar to 5.
        if (part == kPageDownPart) newValue = static_cast<int16_t>(newValue + 5);
        return agrees;
    }
    std::vector<ControlPart> asked;
    bool agrees = true;
};

TEST_F(KitWindows, AScrollBarMovesOnlyWhereItsTargetAgrees) {
    AddItems({});
    TestWindow& window = Open();
    auto* target = new Target;
    ASSERT_GE(target->Attach(&window, {10, 10, 150, 200}, PaneActivation::Active, {}, nullptr, -1),
              0);
    int index = -1;
    ScrollBarItem* bar = window.NewScrollBar({10, 200, 150, 216}, true, 0, 20, index);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->ScrollByPart(kUpArrowPart)) << "nobody to ask";
    // Links both ways: the pane knows its bar, and the bar gets the pane as its target to ask.
    target->SetVerticalScrollBar(bar);

    EXPECT_FALSE(bar->ScrollByPart(kUpArrowPart)) << "at the minimum";
    // The bar already stands at 0, so stepping up changes nothing and the target is not troubled.
    EXPECT_TRUE(target->asked.empty());
    EXPECT_TRUE(bar->ScrollByPart(kPageDownPart));
    EXPECT_EQ(bar->GetValue(), 5) << "the target supplies a page";
    // The pane passes End on to its bar, which asks for a move of the thumb to the maximum, 20.
    EXPECT_TRUE(target->HandleKey(key::kEnd, 0));
    EXPECT_EQ(bar->GetValue(), 20);
    target->agrees = false;
    EXPECT_FALSE(bar->ScrollByPart(kUpArrowPart));
    EXPECT_EQ(bar->GetValue(), 20) << "refused";
    // Just three requests arrived: the page, the End key and the refused step. The two early
    // attempts, without a target and at the minimum, left no trace.
    EXPECT_EQ(target->asked, (std::vector<ControlPart>{kPageDownPart, kThumbPart, kUpArrowPart}));
    EXPECT_FALSE(UserItem().HandleKey(key::kPageDown, 0)) << "no bar, so the window's key";
}

TEST_F(KitWindows, AnEditItemGoingInactiveHandsTheFocusOnAndLeftAtTheStartBeeps) {
    AddItems(FormItems());
    KitWindow& window = Open();
    auto* edit = static_cast<EditTextItem*>(window.GetItem(1));
    edit->SetText("abcdef");
    toolbox::TextEditSetSelection(2, 5, edit->GetEditRecord());
    // Right would normally go one character on; with 2 to 5 selected it stops at 5 and does not
    // reach 6.
    EXPECT_TRUE(edit->HandleKey(key::kRight, 0));
    EXPECT_EQ((*edit->GetEditRecord())->selStart, 5) << "a selection collapses to its end";
    toolbox::TextEditSetSelection(0, 0, edit->GetEditRecord());
    EXPECT_TRUE(edit->HandleKey(key::kLeft, 0)) << "used, with a beep";
    EXPECT_EQ((*edit->GetEditRecord())->selStart, 0);
    // Answering false lets the window treat Return as its accept key.
    EXPECT_FALSE(edit->HandleKey(key::kReturn, 0)) << "left to the window";

    ASSERT_EQ(window.GetFocusItem(), edit);
    edit->SetActive(false, true);
    // The focus skips items 2 and 3, since neither the check box nor the read-only note can take
    // it, and lands on the user item.
    EXPECT_EQ(window.GetFocusItem(), window.GetItem(4));
    EXPECT_FALSE(window.SetFocusItem(edit)) << "an inactive item takes no focus";
}

TEST(KitItems, TheTextStyleKeepsItsSizeAndTheOuterRectMakesRoomForBars) {
    UserItem item;
    item.SetTextStyle(3, 14, kBoldFace);
    int16_t font = 0, size = 0;
    TextFace face = kPlainFace;
    item.GetTextStyle(font, size, face);
    EXPECT_EQ(font, 3);
    EXPECT_EQ(size, 14);
    EXPECT_EQ(face, kBoldFace);

    ScrollBarItem horizontal, vertical;
    // These items belong to no window, so the frame is set without asking for a redraw.
    item.SetFrame({10, 10, 50, 90}, FrameRedraw::None);
    item.SetHorizontalScrollBar(&horizontal);
    item.SetVerticalScrollBar(&vertical);
    Rect outer;
    item.GetOuterRect(outer);
    // The frame grows by 5 at the top and left, and by 21 at the bottom and right, where the bars
    // sit: 50 becomes 71 and 90 becomes 111.
    EXPECT_EQ(outer, Rect(5, 5, 71, 111));
    EXPECT_EQ(vertical.GetTarget(), &item);
}

// A pane that paints itself red and notes whether its drawing went to an offscreen image.
class RedItem : public UserItem {
public:
    void DrawSelf() override {
        drewOffscreen = GetOffscreenWorld() != nullptr;
        // Puts the previous colours back when the method ends, so the red does not leak into
        // whatever is drawn next.
        const ScopedColors colours;
        toolbox::SetForegroundColor(RGBColor{0xFFFF, 0, 0});
        toolbox::PaintRect(GetFrame());
    }
    bool drewOffscreen = false;
};

TEST_F(KitWindows, AnUpdateIsDrawnThroughAnOffscreenImageUnlessTheWindowDrawsDirectly) {
    AddItems({});
    TestWindow& window = Open();
    auto* item = new RedItem;
    ASSERT_GE(item->Attach(&window, {20, 20, 40, 60}, PaneActivation::Active, {}, nullptr, -1), 0);
    // Local {30, 40}, the middle of the item's frame.
    const Point inside{static_cast<int16_t>(kBounds.top + 30),
                       static_cast<int16_t>(kBounds.left + 40)};
    for (const bool offscreen : {true, false}) {
        window.SetOffscreenDrawing(offscreen);
        window.DrawItems();
        EXPECT_EQ(item->drewOffscreen, offscreen);
        // The same red pixel is expected either way, so the offscreen image must have been copied
        // to the screen by the time DrawItems returns.
        EXPECT_EQ(CaptureScreen().ColorAt(inside), 0xFF0000u) << offscreen;
        EXPECT_EQ(GetOffscreenWorld(), nullptr) << "the nest is closed after drawing";
    }
}

}  // namespace
}  // namespace kz::test
