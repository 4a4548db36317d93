/*
 * Checks menus from their item strings and stored bytes up to choices made with the mouse, keys
 * and posted commands. The fixture builds a bar and a submenu, and the tests queue a script of
 * input and then act as a program does: wait for a mouse-down in the bar and hand its place to
 * menu tracking, which plays the rest of the script. A choice is a menu id with an item number
 * counted from 1, and an empty one means that nothing was chosen. Pictures of the screen taken
 * before and after show whether a closed menu put back what it covered.
 */
#include "platform/toolbox/menus.h"

#include "platform/desktop/menus/menu_bar.h"
#include "platform/desktop/theme.h"
#include "platform/graphics/image_resources.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/menu_format.h"
#include "platform/toolbox/resources.h"
#include "support/desktop_fixture.h"
#include "support/test_folders.h"

namespace kz::test {
namespace {

MenuHandle MakeMenu(int16_t id, PStringView title, PStringView items, int16_t place) {
    const MenuHandle menu = TbNewMenu(id, title);
    TbAppendMenu(menu, items);
    TbInsertMenu(menu, place);
    return menu;
}

// A menu is kept in its handle as encoded bytes, so this is a copy as of the call and must be
// taken again after an edit. The bytes have to decode, as the result is not checked.
MenuData Contents(MenuHandle menu) {
    return *DecodeMenu(HandleBytes(AsHandle(menu)));
}

class Menus : public DesktopTest {
protected:
    Menus() { TbDrawMenuBar(); }

    // The middle of a row of the first menu, counting no dividing lines above it.
    static Point FileRow(int row) { return {14 + 22 * row, 60}; }
    static Point Title(int index) { return MenuTitleRect(index).Center(); }

    // Choices by key and posted commands come this way too: they also reach the program as a
    // mouse-down in the menu bar.
    static MenuChoice SelectAtNextClick() {
        const EventRecord click = NextEvent(kMouseDownMask);
        EXPECT_EQ(TbFindWindow(click.where).part, WindowPart::MenuBar);
        return TbMenuSelect(click.where);
    }

    // The members are made in this order, which is the order in the bar. MenuTitleRect does not
    // count this menu, so title 0 is File, but posted commands do count it.
    MenuHandle application = MakeMenu(1, "\x14", "About", kAtEndOfMenuBar);
    MenuHandle file = MakeMenu(2, "File", "New/N;(Open/O;Recent/\x1B!d;(-;Quit/q", kAtEndOfMenuBar);
    MenuHandle edit = MakeMenu(3, "Edit", "Undo/Z;(-;Cut/X;Copy/C", kAtEndOfMenuBar);
    MenuHandle recent = MakeMenu('d', "", "Orders;Invoices/I", kAsSubmenu);
};

TEST_F(Menus, ItemsKeepTheirAttributesThroughEdits) {
    // The empty text between the two semicolons still makes an item, and a "/" with no key after
    // it stays in the text. With First put in front there are five: First, Print, Off, the empty
    // one and "50/".
    const MenuHandle menu = MakeMenu(9, "T", "Print^5<B<I!*/P;(Off;;50/", kAsSubmenu);
    TbInsMenuItem(menu, "First", 0);
    // TbSetItem takes its text as it stands, so ";", "(" and "/" have no special meaning here.
    // Item 6 does not exist, and setting it changes nothing.
    TbSetItem(menu, 4, "a;(b/c");
    TbCheckItem(menu, 5, true);
    TbSetItem(menu, 6, "none such");

    const MenuData data = Contents(menu);
    ASSERT_EQ(data.items.size(), 5u);
    const MenuItemData& print = data.items[1];
    EXPECT_EQ(std::tie(print.text, print.icon, print.style, print.mark, print.key),
              std::make_tuple("Print", 5, 3, '*', 'P'));
    EXPECT_EQ(TbGetItem(menu, 4), "a;(b/c");
    EXPECT_EQ(TbGetItem(menu, 5), "50/");
    EXPECT_EQ(TbGetItemMark(menu, 5), kCheckMark);
    // Bit 0 stands for the whole menu and bit 3 for item 3, Off. Deleting item 1 moves Off to 2,
    // and its bit must move along.
    EXPECT_EQ((*menu)->enableFlags, ~(1u << 3));
    TbDelMenuItem(menu, 1);
    EXPECT_EQ((*menu)->enableFlags, ~(1u << 2));

    for (int i = 0; i < 40; ++i) TbAppendMenu(menu, "More/M");
    // This goes beyond item 31, the last that has a bit in a 32-bit word. The key must still pass
    // over items 32 to 39 and find 40.
    for (int item = 5; item < 40; ++item) TbDisableItem(menu, item);
    EXPECT_EQ(TbMenuKey('m'), (MenuChoice{9, 40}));
}

TEST_F(Menus, ADamagedMenuIsRefusedAtEveryLength) {
    const ByteVector bytes = EncodeMenu(Contents(file));
    // Stops short of the full length, the one at which the bytes are whole.
    for (size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_FALSE(DecodeMenu(ByteSpan(bytes).first(length))) << length;
    }
}

TEST_F(Menus, KeysFindEnabledItemsOfTheCurrentList) {
    EXPECT_EQ(TbMenuKey('n'), (MenuChoice{2, 1}));
    // Case does not matter either way: the item was written with "/q".
    EXPECT_EQ(TbMenuKey('Q'), (MenuChoice{2, 5}));
    EXPECT_EQ(TbMenuKey('i'), (MenuChoice{'d', 2}));
    EXPECT_FALSE(TbMenuKey('o'));
    EXPECT_FALSE(TbMenuKey(kSubmenuKey));
    // Item 0 is the menu as a whole, so Cut's key fails although Cut itself is enabled.
    TbDisableItem(edit, 0);
    EXPECT_FALSE(TbMenuKey('x'));

    const OwnedHandle saved(TbGetMenuBar());
    TbClearMenuBar();
    EXPECT_FALSE(TbMenuKey('n'));
    // The saved list still has this menu in it; putting the list back must leave the disposed one
    // out.
    TbDisposeMenu(edit);
    TbSetMenuBar(saved.get());
    EXPECT_EQ(TbGetBarMenus(), (std::vector{application, file}));
}

TEST_F(Menus, TheBarIsTrackedByDraggingClickingAndKeys) {
    using enum VirtualKey;
    const auto hit = [](std::initializer_list<VirtualKey> keys) {
        for (const VirtualKey key : keys) user::HitKey(key);
    };
    const struct {
        const char* name;
        std::function<void()> script;
        MenuChoice choice;
    } cases[] = {
        {"drag",
         [] {
             user::Drag({Title(0), FileRow(1)});
         },
         {2, 1}},
        {"drag across titles",
         [] {
             user::Drag({Title(0), Title(1), FileRow(1)});
         },
         {3, 1}},
        {"drag outside",
         [] {
             user::Drag({Title(0), FileRow(1), {500, 500}});
         },
         {}},
        {"two clicks", [] { user::Click(Title(0)), user::Click(FileRow(1)); }, {2, 1}},
        {"disabled", [] { user::Click(Title(0)), user::Click(FileRow(2)); }, {}},
        // The menu is closed by then: the click after the drag is not taken for a choice.
        {"drag to a disabled row",
         [] {
             // Letting go on a disabled row ends the tracking, so the click that follows is still
             // in the queue when the answer comes.
             user::Drag({Title(0), FileRow(2)}), user::Click(FileRow(1));
         },
         {}},
        {"submenu",
         [] {
             // Row 3 opens the submenu beside it. One row down and 130 to the right is the
             // submenu's second item.
             user::Drag({Title(0), FileRow(3), FileRow(4) + Point(0, 130)});
         },
         {'d', 2}},
        {"letter", [] { user::ChooseFromMenuBar(0, 'q'); }, {2, 5}},
        {"alt",
         [&] {
             // A menu opened by key starts on its first item. Down passes over the disabled Open
             // to Recent, Right enters the submenu at Orders, and Up goes round from there to
             // Invoices.
             user::HitKey(VirtualKey{'F'}, kOptionKey), hit({Down, Right, Up, Return});
         },
         {'d', 2}},
        {"next title",
         [&] {
             // Right opens Edit on Undo, and Down passes over the dividing line to Cut, item 3.
             user::Click(Title(0)), hit({Right, Down, Return});
         },
         {3, 3}},
        {"escape",
         [&] {
             user::Click(Title(0)), hit({Down, Escape, Return});
         },
         {}},
        {"posted", [] { TbPostMenuCommand(0x203); }, {3, 4}},
        {"posted but disabled", [] { TbPostMenuCommand(0x101); }, {}},
    };
    const Image before = CaptureScreen();
    for (const auto& [name, script, choice] : cases) {
        script();
        EXPECT_EQ(SelectAtNextClick(), choice) << name;
        // Uses up input that the menu left behind, such as the Return after Escape, so that it
        // cannot reach the next case.
        RunEventLoop();
        EXPECT_TRUE(ChangedSince(before).IsEmpty()) << name;
    }
}

TEST_F(Menus, ALongPopUpOpensWithItsItemUnderTheMouseAndScrolls) {
    const MenuHandle menu = TbNewMenu(9, "");
    for (int i = 0; i < 3000; ++i) TbAppendMenuItem(menu, {.text = std::to_string(i)});
    EXPECT_FALSE(TbPopUpMenuSelect(menu, 300, 300, 2000)) << "nobody is there to choose";

    user::Click({310, 320});
    // The menu is placed so that item 2000 lies at the given point, and a click just inside it
    // picks that item. Two notches of the wheel move three items each, hence 2006 below.
    EXPECT_EQ(TbPopUpMenuSelect(menu, 300, 300, 2000).item, 2000);
    user::TurnWheel(-2);
    user::Click({310, 320});
    EXPECT_EQ(TbPopUpMenuSelect(menu, 300, 300, 2000).item, 2006);
}

// The bounds of the pixels of one colour within an area of the screen.
Rect BoundsOfColor(const Image& screen, const Rect& area, Color color) {
    // Starts empty and stays so if the colour is not found. Right and bottom lie one past the last
    // pixel, so Width and Height are counts of pixels.
    Rect bounds;
    for (int v = area.top; v < area.bottom; ++v) {
        for (int h = area.left; h < area.right; ++h) {
            if (screen.ColorAt({v, h}) == color) bounds = bounds.Union({v, h, v + 1, h + 1});
        }
    }
    return bounds;
}

TEST_F(Menus, AnIconComesFromItsColourIconAndStandsBeforeTheText) {
    const std::string path = "C:" + (ScratchFolder() / "icons.rsr").string();
    TbCreateResFile(path);
    ASSERT_NE(TbOpenResFile(path), kNoResourceFile);
    constexpr Color kRed = 0xE00000;
    const std::vector<std::optional<Color>> square(16 * 16, kRed);
    // "^3" in the item text means the resource numbered 3 above kMenuIconBase.
    TbAddResource(NewHandleFrom(EncodeColorIcon(*MakeColorIcon(16, square))), "cicn"_code,
                  kMenuIconBase + 3);
    // The second item's icon has no resource, so it shows none.
    const MenuHandle menu = TbNewMenu(9, "");
    TbAppendMenu(menu, "Print^3;Preview^4");

    const Rect area{300, 400, 400, 600};
    // Runs while the menu is open, since the pop-up call below returns only after it has closed.
    user::Then([&] {
        const Image screen = CaptureScreen();
        const Rect icon = BoundsOfColor(screen, area, kRed);
        EXPECT_EQ(icon.Width(), 16);
        EXPECT_EQ(icon.Height(), 16);
        const Rect text =
            BoundsOfColor(screen, {icon.top, icon.right, icon.bottom, area.right}, theme::kText);
        EXPECT_FALSE(text.IsEmpty());
        EXPECT_GT(text.left, icon.right) << "the text begins after the icon";
        EXPECT_TRUE(BoundsOfColor(screen, {icon.bottom, area.left, area.bottom, area.right}, kRed)
                        .IsEmpty());
    });
    // Far outside the menu, to close it without a choice once the picture has been examined.
    user::Click({500, 900});
    EXPECT_FALSE(TbPopUpMenuSelect(menu, 300, 400, 0));
    TbCloseResFile(TbCurResFile());
}

// The rectangle is in screen coordinates. Columns ten wide count from 1: a click at 465 in a menu
// that starts at 400 gives 65 / 10 + 1 = 7. Zero means that the mouse is over no item.
void SwatchMenu(MenuMessage message, MenuHandle menu, Rect& rect, Point hit, int16_t& item) {
    if (message == MenuMessage::Size) (*menu)->width = (*menu)->height = 100;
    if (message == MenuMessage::Draw) TbPaintRect(rect.Inset(10, 10));
    if (message == MenuMessage::Choose)
        item = rect.Contains(hit) ? (hit.h - rect.left) / 10 + 1 : 0;
}

TEST_F(Menus, ADefinitionDrawsAndTracksInGlobalCoordinates) {
    TbSetMenuDefinition(recent, SwatchMenu);
    user::Then([] {
        EXPECT_EQ(ScreenColor({305, 405}), kWhitePixel);
        EXPECT_EQ(ScreenColor({315, 415}), kBlackPixel);
    });
    user::Click({350, 465});
    EXPECT_EQ(TbPopUpMenuSelect(recent, 300, 400, 0), (MenuChoice{'d', 7}));
}

}  // namespace
}  // namespace kz::test
