// The structure's menu bars as the processes show them.
#include "shell/menus/user_menus.h"

#include <set>

#include "db/files/menu_bars.h"
#include "db/files/structure_file.h"
#include "db/files/structure_storage.h"
#include "platform/graphics/drawing_state.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/menu_format.h"
#include "shell/menus/process_menus.h"
#include "shell/processes/process_record.h"
#include "support/resource_test.h"

namespace kz::test {
namespace {

// Flags that are passed replace the default and are not added to it, so an item with a style or a
// key must name kMenuItemEnabled again. Item("Off", 0) is therefore a disabled item.
MenuItemDefinition Item(std::string_view text, uint16_t flags = kMenuItemEnabled,
                        int32_t method = 1) {
    MenuItemDefinition item;
    item.text = text;
    item.flags = flags;
    item.method = method;
    return item;
}

class UserMenus : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        toolbox::InitializeMenus();
        // Each test writes its menus into a structure file of its own. The bar table and the
        // replace mode are globals that outlast a test, so they are reset here too.
        StructureResourceFile =
            ResFileCreate("Menus.KZB", kDefaultVolume, "KZ06"_code, "BAS5"_code);
        ASSERT_NE(StructureResourceFile, kNoResFile);
        MenuBarTable.clear();
        MenuReplaceMode = false;
    }

    void TearDown() override {
        // Some tests end with bars still acquired, and they count on this cleanup. The process
        // lets go of its bars first, then the remaining user menus go, and the base fixture is
        // torn down last, the reverse of SetUp.
        RemoveProcessMenus();
        ReleaseUserMenus();
        MenuBarTable.clear();
        ResourceTest::TearDown();
    }

    static void AddMenu(int16_t id, std::string_view title, std::vector<MenuItemDefinition> items) {
        MenuDefinition menu;
        menu.title = title;
        menu.items = std::move(items);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test would
        // go on without the menu.
        ASSERT_EQ(
            WriteOwnResource(StructureResourceFile, kMenuType, id, EncodeMenuDefinition(menu)),
            kNoError);
    }

    // Bar n holds the menus of element n - 1.
    static void SetBars(std::vector<std::vector<int16_t>> bars) {
        MenuBarTable.clear();
        for (size_t n = 0; n < bars.size(); ++n) {
            // A bar's resource id equals its place in the table counted from 1. The menu ids are
            // not checked here, which lets a test name a menu that was never added.
            MenuBarTable.push_back({.resourceId = static_cast<int16_t>(n + 1), .menuIds = bars[n]});
        }
    }

    // The titles are joined without a separator, as in "FileEdit". The bar must not be null.
    static std::string Titles(const UserMenuBar* bar) {
        std::string titles;
        for (const UserMenu* menu : bar->menus)
            titles += toolbox::GetMenuTitle(menu->handle).View();
        return titles;
    }
};

TEST_F(UserMenus, AMenuOfTwoBarsIsBuiltOnceAndLivesUntilItsLastRelease) {
    AddMenu(10, "File", {Item("New")});
    AddMenu(11, "Edit", {Item("Undo")});
    AddMenu(12, "Report", {Item("Print")});
    // Both bars list menu 10, and no menu 99 was added.
    SetBars({{10, 11}, {10, 12, 99}});

    const UserMenuBar* first = AcquireMenuBar(1);
    const UserMenuBar* second = AcquireMenuBar(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Titles(first), "FileEdit");
    EXPECT_EQ(Titles(second), "FileReport") << "a missing menu is left out";
    EXPECT_EQ(first->menus[0], second->menus[0]);
    // This acquires bar 1 a second time, so its use count is 2 and it takes two releases below to
    // let it go.
    EXPECT_EQ(AcquireMenuBar(1), first) << "a bar in use is shared";
    EXPECT_EQ(first->useCount, 2);
    // Bars are numbered from 1, so with two bars in the table both 3 and 0 give null.
    EXPECT_EQ(AcquireMenuBar(3), nullptr);
    EXPECT_EQ(AcquireMenuBar(0), nullptr);

    // The handle and the id are copied while bar 1 is held, because the checks after its last
    // release must not go through first.
    const MenuHandle file = first->menus[0]->handle;
    const int16_t fileId = first->menus[0]->menuId;
    ReleaseMenuBar(1);
    ReleaseMenuBar(1);
    EXPECT_EQ(FindMenuBarInUse(1), nullptr);
    EXPECT_EQ(second->menus[0]->handle, file) << "the other bar keeps it";
    EXPECT_NE(FindUserMenuItem({fileId, 1}), nullptr);
    ReleaseMenuBar(2);
    EXPECT_EQ(FindUserMenuItem({fileId, 1}), nullptr);

    // Menu 10 is built anew here, and getting the same id as before shows that the last release
    // freed it.
    const UserMenuBar* again = AcquireMenuBar(2);
    EXPECT_EQ(again->menus[0]->menuId, fileId) << "its id was given back";
}

TEST_F(UserMenus, ItemsTakeTheirTextsKeysIconsAndStatesFromTheDefinition) {
    toolbox::CreateResourceFile("Texts.RSR");
    toolbox::OpenResourceFile("Texts.RSR");
    // This has the layout of a string list: a count of 3, low byte first, then "a", "b" and the
    // seven letters of "Reports". A text of ":12,3" thus means item 3 of list 12.
    const uint8_t list[] = {3, 0, 1, 'a', 1, 'b', 7, 'R', 'e', 'p', 'o', 'r', 't', 's'};
    toolbox::AddResource(toolbox::CopyPointerToHandle(list, sizeof list), "STR#"_code, 12);
    MenuItemDefinition quit = Item("Quit", kMenuItemEnabled | kMenuItemHasKey);
    quit.key = 'q';
    const MenuItemDefinition bold =
        Item("Totals", kMenuItemEnabled | kMenuItemBold | kMenuItemChecked);
    // The title and the first item are looked up in list 12. List 99 does not exist, and its item
    // shows a single space. "Print^5" splits into the text Print and icon 5, but "Cost^" has
    // nothing after the caret and keeps it.
    AddMenu(20, ":12,3",
            {Item(":12,3"), Item(":99,1"), Item("Print^5"), Item("Cost^"), quit,
             Item("-", kMenuItemSeparator), Item("Off", 0), bold});
    SetBars({{20}});

    const UserMenuBar* bar = AcquireMenuBar(1);
    ASSERT_EQ(bar->menus.size(), 1u);
    const MenuHandle menu = bar->menus[0]->handle;
    // Decoding the bytes behind the handle checks what the built menu really holds, not the
    // definition it came from.
    const std::optional<MenuData> shown = DecodeMenu(HandleBytes(reinterpret_cast<Handle>(menu)));
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->title, "Reports");
    ASSERT_EQ(shown->items.size(), 8u);
    // The rows follow the order of the items above. The key given as 'q' is shown as 'Q', and the
    // separator is disabled like the item without flags.
    const struct {
        const char* text;
        uint8_t icon;
        uint8_t key;
        uint8_t style;
        bool enabled;
    } expected[] = {
        {"Reports", 0, 0, 0, true}, {" ", 0, 0, 0, true},
        {"Print", 5, 0, 0, true},   {"Cost^", 0, 0, 0, true},
        {"Quit", 0, 'Q', 0, true},  {"-", 0, 0, 0, false},
        {"Off", 0, 0, 0, false},    {"Totals", 0, 0, kBoldFace, true},
    };
    for (size_t i = 0; i < shown->items.size(); ++i) {
        const MenuItemData& item = shown->items[i];
        EXPECT_EQ(item.text, expected[i].text) << i;
        EXPECT_EQ(item.icon, expected[i].icon) << i;
        EXPECT_EQ(item.key, expected[i].key) << i;
        EXPECT_EQ(item.style, expected[i].style) << i;
        EXPECT_EQ(item.enabled, expected[i].enabled) << i;
    }
    EXPECT_EQ(shown->items[7].mark, kCheckMark);

    // Items are numbered from 1, so 5 is Quit, the element at index 4, and 9 lies just past the
    // eight items.
    const MenuItemDefinition* chosen = FindUserMenuItem({bar->menus[0]->menuId, 5});
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->text, PString63("Quit"));
    EXPECT_EQ(FindUserMenuItem({bar->menus[0]->menuId, 9}), nullptr);
}

TEST_F(UserMenus, WhenEveryMenuIdIsTakenAMenuIsLeftOutRatherThanGivenATakenOne) {
    std::vector<int16_t> ids;
    // One menu more than there are ids is added, so exactly one has to be left out of the bar.
    for (int16_t id = 1; id <= kUserMenuIdCount + 1; ++id) {
        AddMenu(id, "M", {Item("x")});
        ids.push_back(id);
    }
    SetBars({ids});
    const UserMenuBar* bar = AcquireMenuBar(1);
    ASSERT_EQ(bar->menus.size(), static_cast<size_t>(kUserMenuIdCount));
    std::set<int16_t> seen;
    for (const UserMenu* menu : bar->menus) {
        // The insertion reports false for an id already in the set, which is how a menu id given
        // out twice would show.
        EXPECT_TRUE(seen.insert(menu->menuId).second) << menu->menuId;
        EXPECT_GE(menu->menuId, kFirstUserMenuId);
        EXPECT_LT(menu->menuId, kFirstUserMenuId + kUserMenuIdCount);
    }
}

TEST_F(UserMenus, AProcessFindsItsMenusByPositionByCurrentBarAndById) {
    AddMenu(1, "File", {Item("New")});
    AddMenu(2, "Records", {Item("Add")});
    AddMenu(3, "Tools", {Item("Sort")});
    AddMenu(4, "Form", {Item("Next")});
    AddMenu(5, "Help", {Item("About")});
    SetBars({{1, 2, 3}, {4, 5}});
    // The number of the main bar is set before the menus are installed. Bar 2 then joins it, so
    // positions 1 to 3 are the menus of bar 1, and 4 and 5 those of bar 2.
    CurrentProcess->menuBarNumber = 1;
    InstallProcessMenus();
    SetProcessMenuBar(2);
    EXPECT_EQ(CurrentMenuBarNumber(), 2);

    // Numbers from 2049 up count within the current bar: 2050 is the second menu of bar 2, which
    // comes after the three of bar 1, so its position is 5. Bar 2 has no third menu, so 2051 gives
    // 0.
    EXPECT_EQ(FindProcessMenu(2050), 5);
    EXPECT_EQ(FindProcessMenu(2049), 4);
    EXPECT_EQ(FindProcessMenu(2051), 0);
    // A small number is a position across both bars, and one past the last menu gives 0.
    EXPECT_EQ(FindProcessMenu(5), 5);
    EXPECT_EQ(FindProcessMenu(6), 0);
    const MenuHandle form = ProcessMenuAt(4);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(toolbox::GetMenuTitle(form), PString255("Form"));
    // The id of the built menu leads back to the position its handle came from.
    EXPECT_EQ(FindProcessMenu((*form)->id), 4);

    EXPECT_EQ(MenuBarOfPosition(2).bar, 1);
    EXPECT_EQ(MenuBarOfPosition(2).position, 2);
    // This is the way back from a position to a bar: 5 less the three menus of bar 1 leaves the
    // second menu of bar 2.
    EXPECT_EQ(MenuBarOfPosition(5).bar, 2);
    EXPECT_EQ(MenuBarOfPosition(5).position, 2);
    EXPECT_EQ(toolbox::GetMenuBarMenus().size(), 5u);

    // Only the process held bar 2, so removing it also ends its use, and no bar is current
    // afterwards.
    RemoveProcessMenuBar(2);
    EXPECT_EQ(CurrentMenuBarNumber(), 0);
    EXPECT_EQ(toolbox::GetMenuBarMenus().size(), 3u);
    EXPECT_EQ(FindMenuBarInUse(2), nullptr);

    // The menus were already installed once above, so these are the second and third calls, and
    // the use count must still be 1. A count that grew would keep the bar in use after the single
    // removal below.
    InstallProcessMenus();
    InstallProcessMenus();
    EXPECT_EQ(FindMenuBarInUse(1)->useCount, 1) << "reinstalling holds the main bar once";
    RemoveProcessMenus();
    EXPECT_EQ(FindMenuBarInUse(1), nullptr);
    EXPECT_EQ(CurrentProcess->menuBarNumber, 0);
}

}  // namespace
}  // namespace kz::test
