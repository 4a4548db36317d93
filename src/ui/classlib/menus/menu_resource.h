// The 'XMNU' resource: a menu's title, its command and its items. Stored big-endian; the class
// library's resource flipper turns it into the machine's order on load.
//
//   offset  size     header
//   0       32       title: a length byte and up to 31 characters, or a string-list reference
//   32      4        command id of the menu
//   36      2        item count
//   38      48 each  items
//
//   offset  size     item
//   0       32       text; for 'HIER' the decimal id of the submenu's 'XMNU'
//   32      2        icon id ('cicn'), 0 for none
//   34      2        not read
//   36      4        command id
//   40      4        kind code (menu_kind)
//   44      1        flags: bit 7 makes a 'TEXT' or 'NAME' item checkable
//   45      1        not read
//   46      2        tag, sent with the item's command
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/byte_io.h"
#include "platform/four_char_code.h"

namespace kz {

namespace menu_kind {
constexpr FourCharCode kText = "TEXT"_code;
constexpr FourCharCode kName = "NAME"_code;
constexpr FourCharCode kLine = "LINE"_code;
constexpr FourCharCode kHier = "HIER"_code;
constexpr FourCharCode kColors = "HCOL"_code;
constexpr FourCharCode kPatterns = "HPAT"_code;
constexpr FourCharCode kAllFonts = "FONT"_code;
constexpr FourCharCode kTrueTypeFonts = "FNTT"_code;
}  // namespace menu_kind

struct MenuResourceItem {
    std::string text;  // in the resource's character set
    int16_t iconId = 0;
    int32_t commandId = 0;
    FourCharCode kind = 0;
    bool checkable = false;
    int16_t tag = 0;
};

struct MenuResource {
    std::string title;
    int32_t commandId = 0;
    std::vector<MenuResourceItem> items;
};

constexpr size_t kMenuHeaderSize = 38;
constexpr size_t kMenuItemSize = 48;

// Reads what the bytes hold: a header shorter than its size gives a menu without title or items,
// and items are read while whole ones remain, whatever the count says.
MenuResource ReadMenuResource(ByteSpan bytes, ByteOrder order);
// The stored form, for tests and tools.
ByteVector WriteMenuResource(const MenuResource& menu, ByteOrder order);

}  // namespace kz
