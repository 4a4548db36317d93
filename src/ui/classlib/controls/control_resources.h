// The stored forms of the controls' resources, each a table beside its reader. The resource
// loader has already put the numbers into the machine's order. Every reader checks the length:
// a resource too short for its fixed fields reads as missing, so the control takes its default
// place and size; a title is cut to its slot, and a count of entries to the entries present.
//
// Common head of the layouts with a place: +0 s32 command id, +4 left, +8 top, +12 width,
// +16 height (s32 each). Titles are length-prefixed in a slot of fixed size; what they name
// (a text, or a reference to a string-list item) is resolved by the control.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/byte_io.h"
#include "platform/four_char_code.h"

namespace kz {

class ResourceFile;
class String;

struct ControlPlace {
    int32_t commandId = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// 'XCHK': the head, title at +20 (34 bytes), flags at +54.
struct CheckBoxResource {
    ControlPlace place;
    std::string title;
    bool allowsMixed = false;  // flags bit 7
};

// 'XBUT': the head (width and height are minimums), title at +20 (32 bytes), icon id at +52,
// flags at +56.
struct ButtonResource {
    ControlPlace place;
    std::string title;
    int16_t iconId = 0;
    bool autoRepeat = false;  // bit 7
    bool toggles = false;     // bit 6
    bool boldTitle = false;   // bit 5
    bool noFrame = false;     // bit 4
    bool iconList = false;    // bit 3: the icon id names an 'XIC#'
};

// 'XIC#': main, pressed, mixed and disabled icon ids; 0 none.
struct IconListResource {
    int16_t main = 0;
    int16_t pressed = 0;
    int16_t mixed = 0;
    int16_t disabled = 0;
};

// 'XMBU': command id at +0, title at +20 (36 bytes), menu kind at +56, 'XMNU' id at +60.
struct MenuButtonResource {
    int32_t commandId = 0;
    std::string title;
    FourCharCode menuKind = 0;
    int16_t menuId = 0;
};

// 'XEDT': the head, title at +20 (34 bytes), key filter code at +54.
struct EditFieldResource {
    ControlPlace place;
    std::string title;
    int16_t keyFilter = 0;
};

// 'XTXT': the head, column width at +22.
struct StaticTextResource {
    ControlPlace place;
    int16_t columnWidth = 0;
};

// 'XKLI': lock-key code at +0 (also the command), place at +4 (minimum width and height),
// title at +22.
struct LockKeyResource {
    ControlPlace place;
    std::string title;
};

// 'XICO': the head (minimums), title at +22 (32 bytes), pair count at +54, then pairs of s16
// (value, icon id) from +56.
struct IconControlResource {
    ControlPlace place;
    std::string title;
    std::vector<std::pair<int16_t, int16_t>> pairs;
};

// 'XCCH': the head, icon id at +22, menu id at +24.
struct ChooserResource {
    ControlPlace place;
    int16_t iconId = 0;
    int16_t menuId = 0;
};

// 'XDRP': the head, title at +20 (36 bytes), key filter at +56, list source at +58, visible
// rows at +62, flags at +63, item count at +64, items from +68 in slots of 66 bytes.
struct DropDownResource {
    ControlPlace place;
    std::string title;
    int16_t keyFilter = 0;
    FourCharCode listSource = 0;
    uint8_t visibleRows = 0;
    bool editable = false;  // flags bit 7
    bool sorted = false;    // flags bit 4
    std::vector<std::string> items;
};

std::optional<CheckBoxResource> ReadCheckBoxResource(ByteSpan bytes);
std::optional<ButtonResource> ReadButtonResource(ByteSpan bytes);
std::optional<IconListResource> ReadIconListResource(ByteSpan bytes);
std::optional<MenuButtonResource> ReadMenuButtonResource(ByteSpan bytes);
std::optional<EditFieldResource> ReadEditFieldResource(ByteSpan bytes);
std::optional<StaticTextResource> ReadStaticTextResource(ByteSpan bytes);
std::optional<LockKeyResource> ReadLockKeyResource(ByteSpan bytes);
std::optional<IconControlResource> ReadIconControlResource(ByteSpan bytes);
std::optional<ChooserResource> ReadChooserResource(ByteSpan bytes);
std::optional<DropDownResource> ReadDropDownResource(ByteSpan bytes);

// A copy of the resource's bytes, so that no lock outlives the read; empty when the id is 0, there
// is no file or the resource is missing.
ByteVector LoadControlResource(ResourceFile* file, FourCharCode type, int16_t id);

// A title as stored, or the string-list item it refers to (":list,index").
void ResolveControlTitle(ResourceFile& file, const std::string& stored, String& title);

}  // namespace kz
