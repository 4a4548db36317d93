// The menu bars and menus that a structure defines.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/byte_io.h"
#include "platform/four_char_code.h"
#include "platform/pstring.h"
#include "platform/result_code.h"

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
    // May be a reference to a string list, and may hold the characters that toolbox::AppendMenu
    // reads.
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

// The stored forms, in memory order:
//
//   'MBKZ' 0   i16 bar count, then for bar n its 'BAKZ' id, -1 for none
//   'BAKZ' id  i16 menu count, i16 0, 8 zero bytes, then for each menu i16 'MENK' id, 4 zero bytes
//   'MENK' id  i16 item count, title (16), i16 0, 4 zero bytes, then 86 bytes for each item:
//              text (64), u16 flags, i16 icon, u8 key, u8 mark, i16 access group,
//              u8 1 when it starts a process, 9 zero bytes, i32 method
constexpr FourCharCode kMenuBarListType = "MBKZ"_code;
constexpr FourCharCode kMenuBarType = "BAKZ"_code;
constexpr FourCharCode kMenuType = "MENK"_code;

ByteVector EncodeMenuBarList(const std::vector<MenuBarDefinition>& bars);
std::optional<std::vector<MenuBarDefinition>> DecodeMenuBarList(ByteSpan bytes);
ByteVector EncodeMenuBar(const MenuBarDefinition& bar);
// Takes the menus; the id is the caller's to set.
std::optional<MenuBarDefinition> DecodeMenuBar(ByteSpan bytes);
ByteVector EncodeMenuDefinition(const MenuDefinition& menu);
std::optional<MenuDefinition> DecodeMenuDefinition(ByteSpan bytes);

// Fills MenuBarTable from the open structure. kResFileDamaged when a bar is missing or damaged.
[[nodiscard]] ResultCode LoadMenuBars();

// Bar n's picture, which fills the background window, is the 'MEPI' resource of this id plus n.
constexpr FourCharCode kMenuBarPictureType = "MEPI"_code;
constexpr int16_t kMenuBarPictureBase = 500;

}  // namespace kz
