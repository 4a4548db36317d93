// Menus, the menu list and the menu bar. Items count from 1. A null menu, or an item that does
// not exist, makes a call do nothing and answer zero or empty.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/four_char_code.h"
#include "platform/toolbox/menu_format.h"
#include "platform/toolbox/traps.h"

namespace kz {

// A choice as the menu calls answer it; all zeros for none.
struct MenuChoice {
    int16_t menuId = 0;
    int16_t item = 0;

    explicit operator bool() const { return item != 0; }
    friend bool operator==(MenuChoice, MenuChoice) = default;

    // The menu's id in the high word, the item in the low word.
    int32_t Packed() const { return menuId * 0x10000 + static_cast<uint16_t>(item); }
    static MenuChoice FromPacked(int32_t packed) {
        return {static_cast<int16_t>(packed >> 16), static_cast<int16_t>(packed)};
    }
};

// --- One menu

MenuHandle TbNewMenu(int16_t id, PStringView title);
// The 'MENU' resource itself, so release it with TbReleaseResource. Null when missing or damaged.
MenuHandle TbGetMenu(int16_t resourceId);
void TbDisposeMenu(MenuHandle menu);

PString255 TbGetMenuTitle(MenuHandle menu);
int TbCountMItems(MenuHandle menu);

// ';' or a return divides items. In an item '(' disables it, and '/' key, '!' mark, '^' icon digit
// and '<' style letter (B, I, U, O, S) each take the next character.
void TbAppendMenu(MenuHandle menu, PStringView items);
// Takes the text as it stands.
void TbAppendMenuItem(MenuHandle menu, const MenuItemData& item);
void TbInsMenuItem(MenuHandle menu, PStringView items, int afterItem);
void TbDelMenuItem(MenuHandle menu, int item);
// Appends the sorted names of all resources of a type; for 'FONT', of the installed fonts.
void TbAddResMenu(MenuHandle menu, FourCharCode type);

PString255 TbGetItem(MenuHandle menu, int item);
void TbSetItem(MenuHandle menu, int item, PStringView text);
uint8_t TbGetItemCmd(MenuHandle menu, int item);
void TbSetItemCmd(MenuHandle menu, int item, uint8_t key);
uint8_t TbGetItemMark(MenuHandle menu, int item);
void TbSetItemMark(MenuHandle menu, int item, uint8_t mark);
void TbSetItemIcon(MenuHandle menu, int item, uint8_t icon);
uint8_t TbGetItemStyle(MenuHandle menu, int item);
void TbSetItemStyle(MenuHandle menu, int item, uint8_t style);
void TbCheckItem(MenuHandle menu, int item, bool checked);
// Item 0 is the whole menu.
void TbEnableItem(MenuHandle menu, int item);
void TbDisableItem(MenuHandle menu, int item);
// Sets the record's width and height.
void TbCalcMenuSize(MenuHandle menu);

// --- Menus that the program draws

enum class MenuMessage : int16_t { Draw = 0, Choose = 1, Size = 2, PopUp = 3 };

// Draws into the current port, in global coordinates. For Choose, `item` comes in as the
// highlighted item and goes out as the one under `hit`. The layer places menus itself and never
// sends PopUp.
using MenuDefinitionProc = void (*)(MenuMessage message, MenuHandle menu, Rect& menuRect, Point hit,
                                    int16_t& item);

// Null makes it a menu of text again.
void TbSetMenuDefinition(MenuHandle menu, MenuDefinitionProc definition);

// --- The menu list

// The list that the calls below work on. A process switch saves and replaces the handle.
extern Handle CurrentMenuList;

constexpr int16_t kAtEndOfMenuBar = 0;
constexpr int16_t kAsSubmenu = -1;  // also for pop-up menus

void TbInitMenus();
// Does nothing for a menu that is in the list already.
void TbInsertMenu(MenuHandle menu, int16_t beforeId);
void TbDeleteMenu(int16_t id);
void TbClearMenuBar();
MenuHandle TbGetMHandle(int16_t id);
// A copy of the list, which the caller owns; the menus are shared.
Handle TbGetMenuBar();
// Copies the list into the current one.
void TbSetMenuBar(Handle list);
// The menus that stand in the bar, from the left.
std::vector<MenuHandle> TbGetBarMenus();

// --- On the screen

// The bar shows the list as it was at the last of these calls.
void TbDrawMenuBar();
// 0 removes the highlight.
void TbHiliteMenu(int16_t id);

// Tracks the bar from a mouse-down in it. A choice from the frame's own Help menu goes to the
// frame as a command and is answered as none.
MenuChoice TbMenuSelect(Point start);
// The enabled item with that key, whatever its case.
MenuChoice TbMenuKey(uint8_t character);

// Pops the menu up with `item` at the global point; with item 0, its top.
MenuChoice TbPopUpMenuSelect(MenuHandle menu, int top, int left, int item);
// The same with the menu's top always at the point.
MenuChoice TbPopupMenuNative(MenuHandle menu, int top, int left, int item);

extern Trap<decltype(TbDrawMenuBar)> DrawMenuBarTrap;
extern Trap<decltype(TbHiliteMenu)> HiliteMenuTrap;

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

inline MenuHandle NewMenu(int16_t id, PStringView title) {
    return TbNewMenu(id, title);
}
inline MenuHandle GetMenu(int16_t resourceId) {
    return TbGetMenu(resourceId);
}
inline void DisposeMenu(MenuHandle menu) {
    TbDisposeMenu(menu);
}
inline PString255 GetMenuTitle(MenuHandle menu) {
    return TbGetMenuTitle(menu);
}
inline int CountMenuItems(MenuHandle menu) {
    return TbCountMItems(menu);
}
inline void AppendMenu(MenuHandle menu, PStringView items) {
    TbAppendMenu(menu, items);
}
inline void AppendMenuItem(MenuHandle menu, const MenuItemData& item) {
    TbAppendMenuItem(menu, item);
}
inline void InsertMenuItem(MenuHandle menu, PStringView items, int afterItem) {
    TbInsMenuItem(menu, items, afterItem);
}
inline void DeleteMenuItem(MenuHandle menu, int item) {
    TbDelMenuItem(menu, item);
}
inline void AddResourceMenu(MenuHandle menu, FourCharCode type) {
    TbAddResMenu(menu, type);
}
inline PString255 GetMenuItemText(MenuHandle menu, int item) {
    return TbGetItem(menu, item);
}
inline void SetMenuItemText(MenuHandle menu, int item, PStringView text) {
    TbSetItem(menu, item, text);
}
inline uint8_t GetMenuItemCommandKey(MenuHandle menu, int item) {
    return TbGetItemCmd(menu, item);
}
inline void SetMenuItemCommandKey(MenuHandle menu, int item, uint8_t key) {
    TbSetItemCmd(menu, item, key);
}
inline uint8_t GetMenuItemMark(MenuHandle menu, int item) {
    return TbGetItemMark(menu, item);
}
inline void SetMenuItemMark(MenuHandle menu, int item, uint8_t mark) {
    TbSetItemMark(menu, item, mark);
}
inline void SetMenuItemIcon(MenuHandle menu, int item, uint8_t icon) {
    TbSetItemIcon(menu, item, icon);
}
inline uint8_t GetMenuItemStyle(MenuHandle menu, int item) {
    return TbGetItemStyle(menu, item);
}
inline void SetMenuItemStyle(MenuHandle menu, int item, uint8_t style) {
    TbSetItemStyle(menu, item, style);
}
inline void CheckMenuItem(MenuHandle menu, int item, bool checked) {
    TbCheckItem(menu, item, checked);
}
inline void EnableMenuItem(MenuHandle menu, int item) {
    TbEnableItem(menu, item);
}
inline void DisableMenuItem(MenuHandle menu, int item) {
    TbDisableItem(menu, item);
}
inline void CalculateMenuSize(MenuHandle menu) {
    TbCalcMenuSize(menu);
}
inline void SetMenuDefinition(MenuHandle menu, MenuDefinitionProc definition) {
    TbSetMenuDefinition(menu, definition);
}
inline void InitializeMenus() {
    TbInitMenus();
}
inline void InsertMenu(MenuHandle menu, int16_t beforeId) {
    TbInsertMenu(menu, beforeId);
}
inline void DeleteMenu(int16_t id) {
    TbDeleteMenu(id);
}
inline void ClearMenuBar() {
    TbClearMenuBar();
}
inline MenuHandle GetMenuHandle(int16_t id) {
    return TbGetMHandle(id);
}
inline Handle GetMenuBar() {
    return TbGetMenuBar();
}
inline void SetMenuBar(Handle list) {
    TbSetMenuBar(list);
}
inline std::vector<MenuHandle> GetMenuBarMenus() {
    return TbGetBarMenus();
}
inline void DrawMenuBar() {
    TbDrawMenuBar();
}
inline void HighlightMenu(int16_t id) {
    TbHiliteMenu(id);
}
inline MenuChoice MenuSelect(Point start) {
    return TbMenuSelect(start);
}
inline MenuChoice MenuKey(uint8_t character) {
    return TbMenuKey(character);
}
inline MenuChoice PopUpMenuSelect(MenuHandle menu, int top, int left, int item) {
    return TbPopUpMenuSelect(menu, top, left, item);
}
inline MenuChoice PopUpMenuTopAtPoint(MenuHandle menu, int top, int left, int item) {
    return TbPopupMenuNative(menu, top, left, item);
}

}  // namespace toolbox

}  // namespace kz
