/*
 * Builds a menu of tables whose items each open a submenu of that table's fields, and turns a
 * choice in such a submenu back into a field number. The mark of a table's item holds the id of
 * its submenu, which is the only link between the two. Reading a choice back therefore needs the
 * submenus still to be inserted.
 */
#include "debugger/table_field_menus.h"

#include <string>

#include "db/files/structure.h"
#include "platform/toolbox/menus.h"

namespace kz {
namespace {

constexpr int16_t kFirstTableMenuId = 10;
// A submenu is named by the mark byte of the item that leads to it.
constexpr int16_t kLastTableMenuId = 255;

// Item n is field n, so that a choice needs no table of its own to be read back.
MenuHandle MakeFieldMenu(TableNumber table, int16_t id) {
    MenuHandle menu = toolbox::NewMenu(id, TableName(table));
    if (menu == nullptr) return nullptr;
    const FieldArray& fields = TableFields(table);
    for (int field = 1; field <= fields.FieldCount(); ++field) {
        toolbox::AppendMenuItem(menu, {.text = std::string(PStringView(fields.Field(field).name))});
    }
    return menu;
}

}  // namespace

MenuHandle BuildTableFieldMenus(std::vector<MenuHandle>& submenus, int16_t menuId) {
    MenuHandle tables = toolbox::NewMenu(menuId, {});
    if (tables == nullptr) return nullptr;
    int16_t id = kFirstTableMenuId;
    for (TableNumber table = 1; table <= TableCount(); ++table) {
        // The caller's own id is tested apart, since its menu is not inserted here and may not be
        // found by its handle. With menuId 10 the first table gets 11 if that is free.
        while (id <= kLastTableMenuId && (id == menuId || toolbox::GetMenuHandle(id) != nullptr))
            ++id;
        // When the ids run out the remaining tables are left out, and the menu made so far is
        // still answered.
        if (id > kLastTableMenuId) break;
        MenuHandle fields = MakeFieldMenu(table, id);
        if (fields == nullptr) break;
        submenus.push_back(fields);
        // Once inserted, the menu can be found by its id, which FieldOfMenuChoice relies on.
        toolbox::InsertMenu(fields, kAsSubmenu);
        toolbox::AppendMenuItem(tables, {.text = std::string(TableName(table)),
                                         .key = kSubmenuKey,
                                         .mark = static_cast<uint8_t>(id)});
        ++id;
    }
    return tables;
}

int FieldOfMenuChoice(MenuHandle tablesMenu, int32_t choice) {
    if (tablesMenu == nullptr) return 0;
    const auto [menuId, item] = MenuChoice::FromPacked(choice);
    for (int row = 1; row <= toolbox::CountMenuItems(tablesMenu); ++row) {
        // The key is tested first because a mark is a menu id only on an item that leads to a
        // submenu.
        if (toolbox::GetMenuItemCommandKey(tablesMenu, row) != kSubmenuKey) continue;
        if (toolbox::GetMenuItemMark(tablesMenu, row) != menuId) continue;
        const MenuHandle fields = toolbox::GetMenuHandle(menuId);
        // The item's number is the field's number; one outside the menu gives 0.
        return fields != nullptr && item >= 1 && item <= toolbox::CountMenuItems(fields) ? item : 0;
    }
    return 0;
}

}  // namespace kz
