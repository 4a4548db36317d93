// The menus through which the method and formula editors offer the built-in commands: one item for
// each theme of commands, in the engine's order of themes, with a submenu that lists the theme's
// commands by name. There is one set of them at a time. Nothing here yields.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pstring.h"
#include "platform/toolbox/menu_format.h"

namespace kz {

// The submenus take the ids from this one on, in the order of the themes.
constexpr int16_t kFirstCommandSubmenu = 10;

// The themes that have commands with names, in the engine's order, each with its title and its
// commands in the order of their names.
struct ThemeCommands {
    PString255 title;
    std::vector<int> commands;
};
std::vector<ThemeCommands> CommandsByTheme();

// Makes the menu of themes under `menuId`, and inserts the submenus into the menu list. Replaces
// the set that an earlier call made. The menu is the caller's to insert, but not to free.
MenuHandle BuildCommandMenus(int16_t menuId);

// The command that the item of a submenu stands for; 0 for any other menu or item, and when
// `fromCommandMenus` is false.
int MenuItemCommand(bool fromCommandMenus, int16_t menuId, int16_t item);

// Takes the menus out of the menu list and frees them.
void DisposeCommandMenus();

}  // namespace kz
