// The menu list: a block of entries, those of the bar in their order from the left.
#include <algorithm>
#include <cstring>

#include "platform/toolbox/layer/internal.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/menus/menu_block.h"
#include "platform/toolbox/text_utilities.h"

namespace kz {

Handle CurrentMenuList = nullptr;

namespace {

struct Entry {
    Ref32<MenuRecord*> menu;
    bool inBar;

    bool HasId(int16_t id) const { return (*menu.Get())->id == id; }
};

std::vector<Entry> EntriesOf(Handle list) {
    const ByteSpan bytes = HandleBytes(list);
    const auto* first = reinterpret_cast<const Entry*>(bytes.data());
    std::vector<Entry> entries(first, first + bytes.size() / sizeof(Entry));
    std::erase_if(entries, [](const Entry& entry) { return !IsMenu(entry.menu); });
    return entries;
}

void StoreEntries(const std::vector<Entry>& entries) {
    const auto size = static_cast<int32_t>(entries.size() * sizeof(Entry));
    if (!IsLiveHandle(CurrentMenuList)) CurrentMenuList = TbNewHandle(0);
    if (TbSetHandleSize(CurrentMenuList, size) != kNoError) return;
    TbBlockMove(entries.data(), *CurrentMenuList, size);
}

MenuChoice FindKeyIn(MenuHandle menu, uint8_t character) {
    const MenuData data = ContentsOf(menu);
    for (int i = 0; data.enabled && i < std::ssize(data.items); ++i) {
        const MenuItemData& item = data.items[i];
        if (item.enabled && MacRomanUpper(item.key) == MacRomanUpper(character)) {
            return {data.id, static_cast<int16_t>(i + 1)};
        }
    }
    return {};
}

}  // namespace

void TbInitMenus() {
    EnsureDesktop();
    TbClearMenuBar();
}

void TbInsertMenu(MenuHandle menu, int16_t beforeId) {
    std::vector<Entry> entries = EntriesOf(CurrentMenuList);
    const auto isMenu = [&](const Entry& entry) { return entry.menu.Get() == menu; };
    if (!IsMenu(menu) || std::ranges::any_of(entries, isMenu)) return;
    const auto place = std::ranges::find_if(entries, [&](const Entry& entry) {
        return beforeId != kAtEndOfMenuBar && entry.inBar && entry.HasId(beforeId);
    });
    entries.insert(place, {menu, beforeId != kAsSubmenu});
    StoreEntries(entries);
}

void RemoveFromMenuList(MenuHandle menu) {
    std::vector<Entry> entries = EntriesOf(CurrentMenuList);
    if (std::erase_if(entries, [&](const Entry& entry) { return entry.menu.Get() == menu; }) != 0) {
        StoreEntries(entries);
    }
}

void TbDeleteMenu(int16_t id) {
    RemoveFromMenuList(TbGetMHandle(id));
}

void TbClearMenuBar() {
    StoreEntries({});
}

// A pop-up or submenu hides a menu of the bar that has the same id.
MenuHandle TbGetMHandle(int16_t id) {
    MenuHandle found = nullptr;
    for (const Entry& entry : EntriesOf(CurrentMenuList)) {
        if (entry.HasId(id) && (found == nullptr || !entry.inBar)) found = entry.menu;
    }
    return found;
}

Handle TbGetMenuBar() {
    return NewHandleFrom(HandleBytes(CurrentMenuList));
}

void TbSetMenuBar(Handle list) {
    StoreEntries(EntriesOf(list));
}

std::vector<MenuHandle> TbGetBarMenus() {
    std::vector<MenuHandle> menus;
    for (const Entry& entry : EntriesOf(CurrentMenuList)) {
        if (entry.inBar) menus.push_back(entry.menu);
    }
    return menus;
}

MenuChoice TbMenuKey(uint8_t character) {
    if (character <= ' ') return {};
    std::vector<Entry> entries = EntriesOf(CurrentMenuList);
    std::ranges::stable_partition(entries, &Entry::inBar);
    for (const Entry& entry : entries) {
        if (const MenuChoice choice = FindKeyIn(entry.menu, character)) return choice;
    }
    return {};
}

}  // namespace kz
