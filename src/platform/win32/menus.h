// Native menus. A chosen item sends its id to the frame as a command. Positions count from 0.
#pragma once

#include <cstdint>
#include <string>

namespace kz::win32 {

struct Window;
struct Menu;

struct MenuItem {
    // In the Windows character set; empty for a separator. '&' marks the key that chooses it, and
    // what follows a tab is shown as its shortcut.
    std::string text;
    uint16_t id = 0;
    Menu* submenu = nullptr;
    bool enabled = true;
    bool checked = false;
};

Menu* CreateMenu();
// With its submenus.
void DestroyMenu(Menu* menu);

// A position past the end appends.
void InsertMenuItem(Menu* menu, int position, MenuItem item);
// Destroys the item's submenu. False when there is no such item.
bool DeleteMenu(Menu* menu, int position);
int GetMenuItemCount(Menu* menu);
// Null when there is no such item. Good until the menu next gains or loses one.
MenuItem* GetMenuItem(Menu* menu, int position);
Menu* GetSubMenu(Menu* menu, int position);

// Only the frame has one. Null takes the bar away; any but the one that the layer started with
// also takes the Toolbox menus out of it.
void SetMenu(Window* window, Menu* menu);
Menu* GetMenu(Window* window);
// After the titles have changed.
void DrawMenuBar();

}  // namespace kz::win32
