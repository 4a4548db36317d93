// A menu is one block, the same in memory as in a 'MENU' resource:
//
//   14 bytes   MenuRecord
//   string     the title, length-prefixed
//   each item  its text, length-prefixed and not empty; then icon, key, mark and style, a byte each
//   1 byte     0
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/byte_io.h"
#include "platform/handle.h"

namespace kz {

struct MenuRecord {
    BigEndian<int16_t> id;
    BigEndian<int16_t> width;
    BigEndian<int16_t> height;
    BigEndian<uint32_t> definition;   // 0 for a menu of text; see TbSetMenuDefinition
    BigEndian<uint32_t> enableFlags;  // bit 0 the whole menu, bit n item n
};
static_assert(sizeof(MenuRecord) == 14);

using MenuHandle = MenuRecord**;

// Later items have no bit in the enable flags; the top bit of their style disables them.
constexpr int kLastFlaggedMenuItem = 31;
constexpr uint8_t kDisabledItemStyle = 0x80;

// An item with this key opens the submenu whose id is its mark.
constexpr uint8_t kSubmenuKey = 27;
constexpr uint8_t kCheckMark = 0x12;
// The title of the application menu. The bar leaves it out: the Help menu has the About item.
constexpr char kApplicationMenuTitle = 0x14;
// Icon n is the 'cicn' resource 256 + n.
constexpr int kMenuIconBase = 256;

struct MenuItemData {
    std::string text;  // Mac Roman; one that begins with '-' is a dividing line
    uint8_t icon = 0;
    uint8_t key = 0;
    uint8_t mark = 0;
    uint8_t style = 0;  // text face bits
    bool enabled = true;

    bool IsSeparator() const { return text.starts_with('-'); }
    bool HasSubmenu() const { return key == kSubmenuKey; }
};

struct MenuData {
    int16_t id = 0;
    std::string title;
    bool enabled = true;
    std::vector<MenuItemData> items;
};

// Texts are cut to 255 characters, and an empty item text becomes a space.
ByteVector EncodeMenu(const MenuData& menu);
// Empty for a damaged menu.
std::optional<MenuData> DecodeMenu(ByteSpan bytes);

// One item as it lies in the block, where it has the given number, counted from 1.
void WriteMenuItem(ByteWriter& writer, const MenuItemData& item, int number);
// Empty at the end of the items.
std::optional<MenuItemData> ReadMenuItem(ByteReader& reader, uint32_t enableFlags, int number);

}  // namespace kz
