// The structure's menu bars as Toolbox menus. A bar or a menu is built when it is first acquired,
// shared by all who show it, and freed at its last release. Nothing here yields.
#pragma once

#include <cstdint>
#include <vector>

#include "db/files/menu_bars.h"
#include "platform/toolbox/menus.h"

namespace kz {

constexpr int16_t kFirstUserMenuId = 2500;
constexpr int kUserMenuIdCount = 4096;

struct UserMenu {
    int16_t resourceId = 0;
    MenuDefinition definition;
    int16_t menuId = 0;
    MenuHandle handle = nullptr;
    int useCount = 0;
};

struct UserMenuBar {
    // Never null: a menu that is missing, or for which no id is left, is left out.
    std::vector<UserMenu*> menus;
    int useCount = 0;
};

// Null for a number that has no bar; otherwise good until the matching release. While the running
// process is resetting its menus, the items take their defined state again.
const UserMenuBar* AcquireMenuBar(int number);
void ReleaseMenuBar(int number);
// Without acquiring it; null while nobody holds it.
const UserMenuBar* FindMenuBarInUse(int number);

// The definition behind a choice from a menu that is in use; null for any other choice.
const MenuItemDefinition* FindUserMenuItem(MenuChoice choice);
// The item's text as the menu shows it, references resolved; empty for any other choice.
PString255 UserMenuItemText(MenuChoice choice);

// At quit, whoever still holds them.
void ReleaseUserMenus();

}  // namespace kz
