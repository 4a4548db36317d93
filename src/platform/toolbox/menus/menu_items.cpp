// Reading and changing the block of one menu.
#include <algorithm>
#include <utility>

#include "platform/graphics/drawing_state.h"
#include "platform/graphics/font_names.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/menus/menu_block.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/text_utilities.h"

namespace kz {
namespace {

struct LocatedItem {
    int number = 0;
    size_t start = 0;
    size_t end = 0;
    MenuItemData data;
};

// Item `number`, or the last one if there are fewer; number 0 if there are none.
LocatedItem WalkTo(MenuHandle menu, int number) {
    LocatedItem found;
    if (!IsMenu(menu)) return found;
    ByteReader reader(HandleBytes(AsHandle(menu)));
    reader.Skip(sizeof(MenuRecord));
    reader.ReadPString();
    while (found.number < number) {
        const size_t start = reader.Position();
        auto item = ReadMenuItem(reader, (*menu)->enableFlags, found.number + 1);
        if (!item) break;
        found = {found.number + 1, start, reader.Position(), std::move(*item)};
    }
    return found;
}

MenuItemData ItemAt(MenuHandle menu, int number) {
    LocatedItem found = WalkTo(menu, number);
    return found.number == number ? std::move(found.data) : MenuItemData{};
}

bool Splice(MenuHandle menu, size_t start, size_t end, ByteSpan replacement) {
    const Handle handle = AsHandle(menu);
    const ByteSpan old = HandleBytes(handle);
    ByteVector tail(replacement.begin(), replacement.end());
    tail.insert(tail.end(), old.begin() + end, old.end());
    if (TbSetHandleSize(handle, static_cast<int32_t>(start + tail.size())) != kNoError)
        return false;
    std::ranges::copy(tail, *handle + start);
    return true;
}

void SetEnableFlag(MenuHandle menu, int number, bool enabled) {
    if (number < 0 || number > kLastFlaggedMenuItem) return;
    const uint32_t bit = 1u << number;
    (*menu)->enableFlags = enabled ? (*menu)->enableFlags | bit : (*menu)->enableFlags & ~bit;
}

void StoreItem(MenuHandle menu, const LocatedItem& item) {
    ByteWriter writer;
    WriteMenuItem(writer, item.data, item.number);
    if (Splice(menu, item.start, item.end, writer.View())) {
        SetEnableFlag(menu, item.number, item.data.enabled);
    }
}

template <typename Field>
void SetItemField(MenuHandle menu, int number, Field MenuItemData::*field,
                  std::type_identity_t<Field> value) {
    LocatedItem item = WalkTo(menu, number);
    if (number < 1 || item.number != number) return;
    item.data.*field = std::move(value);
    StoreItem(menu, item);
}

void SetEnabled(MenuHandle menu, int number, bool enabled) {
    if (number > kLastFlaggedMenuItem)
        return SetItemField(menu, number, &MenuItemData::enabled, enabled);
    if (IsMenu(menu)) SetEnableFlag(menu, number, enabled);
}

// For changes that renumber items.
void ReplaceItems(MenuHandle menu, const MenuData& data) {
    const ByteVector bytes = EncodeMenu(data);
    const size_t size = HandleBytes(AsHandle(menu)).size();
    if (Splice(menu, sizeof(MenuRecord), size, ByteSpan(bytes).subspan(sizeof(MenuRecord)))) {
        (*menu)->enableFlags = reinterpret_cast<const MenuRecord*>(bytes.data())->enableFlags;
    }
}

uint8_t StyleOfLetter(char letter) {
    constexpr std::string_view kLettersByBit = "BIUOS";
    const size_t bit = kLettersByBit.find(static_cast<char>(MacRomanUpper(letter)));
    return bit == std::string_view::npos ? kPlainFace : static_cast<uint8_t>(1 << bit);
}

std::vector<MenuItemData> ParseItems(std::string_view text) {
    std::vector<MenuItemData> items;
    bool startsItem = true;
    for (size_t i = 0; i < text.size(); ++i) {
        if (std::exchange(startsItem, false)) items.emplace_back();
        MenuItemData& item = items.back();
        const char character = text[i];
        const bool hasArgument = i + 1 < text.size();
        if (character == ';' || character == '\r') {
            startsItem = true;
        } else if (character == '(') {
            item.enabled = false;
        } else if (character == '/' && hasArgument) {
            item.key = text[++i];
        } else if (character == '!' && hasArgument) {
            item.mark = text[++i];
        } else if (character == '^' && hasArgument) {
            item.icon = text[++i] - '0';
        } else if (character == '<' && hasArgument) {
            item.style |= StyleOfLetter(text[++i]);
        } else {
            item.text += character;
        }
    }
    return items;
}

std::vector<std::string> ResourceNames(FourCharCode type) {
    const ResourceLoadingOffScope namesOnly;
    std::vector<std::string> names;
    for (int index = TbCountResources(type); index > 0; --index) {
        const PString255 name = TbGetResInfo(TbGetIndResource(type, index)).name;
        if (!name.empty()) names.push_back(name.ToString());
    }
    std::ranges::sort(names, [](const auto& a, const auto& b) { return TbCompareText(a, b) < 0; });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

}  // namespace

bool IsMenu(MenuHandle menu) {
    return IsLiveHandle(menu) && HandleBytes(AsHandle(menu)).size() > sizeof(MenuRecord) + 1;
}

MenuData ContentsOf(MenuHandle menu) {
    return IsMenu(menu) ? DecodeMenu(HandleBytes(AsHandle(menu))).value_or(MenuData{}) : MenuData{};
}

MenuHandle TbNewMenu(int16_t id, PStringView title) {
    return HandleTo<MenuRecord>(NewHandleFrom(EncodeMenu({.id = id, .title = std::string(title)})));
}

MenuHandle TbGetMenu(int16_t resourceId) {
    const Handle handle = TbGetResource("MENU"_code, resourceId);
    if (handle == nullptr) return nullptr;
    const std::optional<MenuData> menu = DecodeMenu(HandleBytes(handle));
    if (!menu) return nullptr;
    TbHNoPurge(handle);
    // Appending relies on the block ending where the items do.
    const auto size = static_cast<int32_t>(EncodeMenu(*menu).size());
    if (TbSetHandleSize(handle, size) != kNoError) return nullptr;
    return HandleTo<MenuRecord>(handle);
}

void TbDisposeMenu(MenuHandle menu) {
    if (!IsMenu(menu)) return;
    RemoveFromMenuList(menu);
    TbDisposeHandle(AsHandle(menu));
}

PString255 TbGetMenuTitle(MenuHandle menu) {
    if (!IsMenu(menu)) return {};
    return ByteReader(HandleBytes(AsHandle(menu)).subspan(sizeof(MenuRecord))).ReadPString();
}

int TbCountMItems(MenuHandle menu) {
    return WalkTo(menu, INT32_MAX).number;
}

void TbAppendMenuItem(MenuHandle menu, const MenuItemData& item) {
    if (!IsMenu(menu)) return;
    // Past the flagged items the exact number makes no difference, so long menus grow cheaply.
    const int number = WalkTo(menu, kLastFlaggedMenuItem).number + 1;
    const size_t end = HandleBytes(AsHandle(menu)).size() - 1;
    StoreItem(menu, {number, end, end, item});
}

void TbAppendMenu(MenuHandle menu, PStringView items) {
    for (const MenuItemData& item : ParseItems(items)) TbAppendMenuItem(menu, item);
}

void TbInsMenuItem(MenuHandle menu, PStringView items, int afterItem) {
    if (!IsMenu(menu)) return;
    MenuData data = ContentsOf(menu);
    const std::vector<MenuItemData> added = ParseItems(items);
    const ptrdiff_t place = std::clamp<ptrdiff_t>(afterItem, 0, std::ssize(data.items));
    data.items.insert(data.items.begin() + place, added.begin(), added.end());
    ReplaceItems(menu, data);
}

void TbDelMenuItem(MenuHandle menu, int item) {
    MenuData data = ContentsOf(menu);
    if (item < 1 || item > std::ssize(data.items)) return;
    data.items.erase(data.items.begin() + item - 1);
    ReplaceItems(menu, data);
}

void TbAddResMenu(MenuHandle menu, FourCharCode type) {
    for (const std::string& name : type == "FONT"_code ? FontFamilyNames() : ResourceNames(type)) {
        TbAppendMenuItem(menu, {.text = name});
    }
}

PString255 TbGetItem(MenuHandle menu, int item) {
    return ItemAt(menu, item).text;
}

uint8_t TbGetItemCmd(MenuHandle menu, int item) {
    return ItemAt(menu, item).key;
}

uint8_t TbGetItemMark(MenuHandle menu, int item) {
    return ItemAt(menu, item).mark;
}

void TbSetItem(MenuHandle menu, int item, PStringView text) {
    SetItemField(menu, item, &MenuItemData::text, std::string(text));
}

void TbSetItemCmd(MenuHandle menu, int item, uint8_t key) {
    SetItemField(menu, item, &MenuItemData::key, key);
}

void TbSetItemMark(MenuHandle menu, int item, uint8_t mark) {
    SetItemField(menu, item, &MenuItemData::mark, mark);
}

void TbSetItemIcon(MenuHandle menu, int item, uint8_t icon) {
    SetItemField(menu, item, &MenuItemData::icon, icon);
}

uint8_t TbGetItemStyle(MenuHandle menu, int item) {
    return ItemAt(menu, item).style;
}

void TbSetItemStyle(MenuHandle menu, int item, uint8_t style) {
    SetItemField(menu, item, &MenuItemData::style, style);
}

void TbCheckItem(MenuHandle menu, int item, bool checked) {
    TbSetItemMark(menu, item, checked ? kCheckMark : 0);
}

void TbEnableItem(MenuHandle menu, int item) {
    SetEnabled(menu, item, true);
}

void TbDisableItem(MenuHandle menu, int item) {
    SetEnabled(menu, item, false);
}

}  // namespace kz
