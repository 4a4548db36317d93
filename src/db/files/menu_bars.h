// The menu bars and menus that a structure defines.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/pstring.h"

namespace kz {

enum MenuItemFlag : uint16_t {
    kMenuItemBold = 0x8000,
    kMenuItemItalic = 0x4000,
    kMenuItemUnderline = 0x2000,
    kMenuItemOutline = 0x1000,
    kMenuItemShadow = 0x0800,
    kMenuItemHasKey = 0x0400,
    kMenuItemSeparator = 0x0200,
    kMenuItemEnabled = 0x0100,
    kMenuItemChecked = 0x0080,
};

struct MenuItemDefinition {
    // May be a reference to a string list, and may hold the characters that TbAppendMenu reads.
    PString63 text;
    uint16_t flags = kMenuItemEnabled;
    int16_t icon = 0;
    uint8_t key = 0;
    uint8_t mark = 0;
    int16_t accessGroup = 0;
    bool startsProcess = false;
    // The project method's number, as FindMethodByName gives it. An item without one quits.
    int32_t method = 0;

    bool Has(MenuItemFlag flag) const { return (flags & flag) != 0; }
    bool Quits() const { return method <= 0; }
};

struct MenuDefinition {
    PString<15> title;
    std::vector<MenuItemDefinition> items;
};

// A number that no bar has keeps its place in the table.
constexpr int16_t kNoMenuBarResource = -1;

struct MenuBarDefinition {
    int16_t resourceId = kNoMenuBarResource;
    // Several bars may share a menu.
    std::vector<int16_t> menuIds;

    bool Exists() const { return resourceId != kNoMenuBarResource; }
};

// Bar n of the open structure is element n - 1. It is filled without yielding, before any process
// can ask for a bar, and does not change.
inline std::vector<MenuBarDefinition> MenuBarTable;

// Null for a number that has no bar.
const MenuBarDefinition* FindMenuBar(int number);

// From the open structure. None when it is missing or damaged. Does not yield.
std::optional<MenuDefinition> LoadMenuDefinition(int16_t menuId);

// Bar n's picture, which fills the background window, is the 'MEPI' resource of this id plus n.
constexpr int16_t kMenuBarPictureBase = 500;

}  // namespace kz
