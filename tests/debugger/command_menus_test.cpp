/*
 * Builds the menu of command themes with a submenu of commands for a theme, then goes back from a
 * chosen item to the command's number. The submenus are found by menu id, so they must exist only
 * between building and disposing.
 */
#include "debugger/command_menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commands/table/command_table.h"
#include "platform/toolbox/menus.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

using CommandMenus = test::LanguageTest;

// Menu items count from 1, so the name at index 0 of the result is item 1.
std::vector<std::string> ItemsOf(MenuHandle menu) {
    std::vector<std::string> items;
    for (int item = 1; item <= toolbox::CountMenuItems(menu); ++item) {
        items.push_back(toolbox::GetMenuItemText(menu, item).ToString());
    }
    return items;
}

TEST_F(CommandMenus, OfferEachThemesCommandsByName) {
    const MenuHandle themes = BuildCommandMenus(300);
    ASSERT_NE(themes, nullptr);
    EXPECT_EQ(toolbox::GetMenuItemText(themes, 1), "The language");
    EXPECT_EQ(toolbox::GetMenuItemCommandKey(themes, 1), kSubmenuKey);
    // An item with the submenu key carries the submenu's menu id in its mark.
    EXPECT_EQ(toolbox::GetMenuItemMark(themes, 1), kFirstCommandSubmenu);

    const auto textId =
        static_cast<int16_t>(kFirstCommandSubmenu + static_cast<int>(CommandTheme::Text));
    const MenuHandle text = toolbox::GetMenuHandle(textId);
    ASSERT_NE(text, nullptr);
    const std::vector<std::string> names = ItemsOf(text);
    EXPECT_TRUE(std::ranges::is_sorted(names));
    const auto found = std::ranges::find(names, "ExtractSubstring");
    ASSERT_NE(found, names.end());
    // Back from the vector's index to the menu's numbering, hence the 1 added.
    const auto item = static_cast<int16_t>(found - names.begin() + 1);
    EXPECT_EQ(MenuItemCommand(true, textId, item), 12);

    // Three choices that name no command: one not made from these menus, item 0, and an item of
    // the theme menu itself.
    for (const auto& [fromMenus, menu, index] :
         {std::tuple{false, textId, item}, std::tuple{true, textId, int16_t{0}},
          std::tuple{true, int16_t{300}, int16_t{1}}}) {
        EXPECT_EQ(MenuItemCommand(fromMenus, menu, index), 0) << menu << " " << index;
    }

    DisposeCommandMenus();
    EXPECT_EQ(toolbox::GetMenuHandle(textId), nullptr);
    EXPECT_EQ(MenuItemCommand(true, textId, item), 0);
}

}  // namespace
}  // namespace kz
