// Native menus. A chosen item of the frame's bar sends its id to the frame as a command; a chosen
// item of a pop-up menu posts it to the window that tracked the menu. Positions count from 0.
//
// The desktop draws these menus, in the same panels as the Toolbox's. An owner-drawn item is
// measured and drawn by the window that tracks its menu, through MeasureItem and DrawItem. A menu
// may instead be drawn and tracked whole by its owner, as a grid of cells is (MenuSurface).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/geometry.h"

namespace kz {
class DeviceContext;
}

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
    bool mixed = false;        // checked, it shows neither on nor off
    bool columnBreak = false;  // heads a new column
    bool ownerDrawn = false;   // no text of its own: the tracking window measures and draws it
    uintptr_t itemData = 0;    // handed to the tracking window with an owner-drawn item
};

// MeasureItem's lParam; the window fills in the size.
struct MeasureItemRecord {
    uint16_t id = 0;
    uintptr_t itemData = 0;
    int width = 0;
    int height = 0;
};

// DrawItem's lParam. The context draws on the open menu, in its coordinates, clipped to `rect`.
struct DrawItemRecord {
    uint16_t id = 0;
    uintptr_t itemData = 0;
    bool selected = false;
    bool disabled = false;
    DeviceContext* context = nullptr;
    Rect rect;
};

// A menu that its owner draws and tracks whole, in place of items. Coordinates are the open
// menu's, from (0, 0) at its content's corner; the context draws there.
class MenuSurface {
public:
    virtual ~MenuSurface() = default;
    // Height in v, width in h.
    virtual Point Size() = 0;
    virtual void Draw(DeviceContext& context) = 0;
    // Highlights what lies under the point and answers the id that releasing there would choose,
    // 0 for none. A point outside the menu removes the highlight.
    virtual uint16_t Track(DeviceContext& context, Point point) = 0;
};

Menu* CreateMenu();
// The surface replaces the menu's items while it is open; null gives the items back.
void SetMenuSurface(Menu* menu, std::shared_ptr<MenuSurface> surface);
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

// Opens the menu with its top left corner at the screen point and lets the user choose until a
// choice is made or the menu closes. The chosen item's id is posted to `owner` as a Command; true
// when something was chosen. The owner's procedure measures and draws the owner-drawn items, and
// gets EnterIdle whenever the menu waits for the user; a press posted to the owner then closes the
// menu with nothing chosen. Owns the input until the menu closes; does not yield.
bool TrackPopupMenuEx(Menu* menu, Point screen, Window* owner);

}  // namespace kz::win32
