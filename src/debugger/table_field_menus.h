// Menus of the structure's tables, each leading to a menu of the table's fields, for pop-ups that
// let the user pick a field.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/toolbox/menu_format.h"

namespace kz {

// Makes one menu per table (ids 10 upward) listing its fields, adds each to `submenus` and inserts
// it as a submenu, and answers a menu with the given id that lists the tables, each item leading
// to its table's menu. Null when it cannot be made; the caller owns what it answers and adds.
MenuHandle BuildTableFieldMenus(std::vector<MenuHandle>& submenus, int16_t menuId);

// The field number of a choice (menu id in the high word) from one of those menus of fields; 0 for
// a choice outside them.
int FieldOfMenuChoice(MenuHandle tablesMenu, int32_t choice);

}  // namespace kz
