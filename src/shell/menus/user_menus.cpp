/*
 * Builds toolbox menus from the structure's definitions and shares them between bars and processes
 * by counting uses. AcquireMenuBar creates a bar's record or adds a use to it, and takes one use
 * of each of its menus from a cache keyed by resource id; ReleaseMenuBar gives the same uses back.
 * A menu is built on its first use and disposed of with its last, and its toolbox id comes from a
 * bitmap and returns there. Acquisitions and releases must therefore pair up, and pointers to bars
 * and menus last only as long as their uses.
 */
#include "shell/menus/user_menus.h"

#include <bitset>
#include <map>
#include <memory>

#include "forms/text_references.h"
#include "foundation/text/characters.h"
#include "platform/graphics/drawing_state.h"
#include "shell/processes/process_record.h"

namespace kz {
namespace {

// Bar n is element n - 1; null while nobody holds it.
std::vector<std::unique_ptr<UserMenuBar>> MenuBarUses;
// Each menu once, whichever bars hold it, by its resource id.
std::map<int16_t, std::unique_ptr<UserMenu>> MenuCache;
// Bit b stands for menu id kFirstUserMenuId + b.
std::bitset<kUserMenuIdCount> MenuIdMap;

// None when every id is taken: handing one out twice would give two menus of the bar one id.
std::optional<int16_t> AllocateMenuId() {
    // The lowest free id is taken, so a freed one is soon used again. With bits 0 and 1 set, the
    // next menu gets kFirstUserMenuId + 2.
    for (size_t bit = 0; bit < MenuIdMap.size(); ++bit) {
        if (MenuIdMap.test(bit)) continue;
        MenuIdMap.set(bit);
        return static_cast<int16_t>(kFirstUserMenuId + bit);
    }
    return std::nullopt;
}

void FreeMenuId(int16_t id) {
    const int bit = id - kFirstUserMenuId;
    // The range is tested on the signed number, before the cast could turn a negative one into a
    // huge bit index.
    if (bit >= 0 && bit < kUserMenuIdCount) MenuIdMap.reset(static_cast<size_t>(bit));
}

// A reference to a string list is resolved; nothing, or an empty item, shows as a space.
PString255 ShownText(PStringView stored) {
    PString255 text(stored);
    if (text.size() > 1 && text[0] == ':') ResolveIndexedStringRef(text);
    // The toolbox needs at least one character to append an item. The space keeps item numbers in
    // step with the definition, on which FindUserMenuItem() relies.
    if (text.empty()) text = " ";
    return text;
}

// '^' and a digit in the stored text give the item an icon, as the classic menus read them.
uint8_t IconFromText(PStringView text) {
    // "Open^3" gives 3. A caret at the very end gives 0, which AppendItem() takes as no icon.
    const size_t caret = text.find('^');
    if (caret == std::string_view::npos || caret + 1 >= text.size()) return 0;
    return static_cast<uint8_t>(text[caret + 1] - '0');
}

PString255 WithoutIconMark(PStringView text) {
    std::string plain(text);
    if (const size_t caret = plain.find('^'); caret != std::string::npos) {
        // "Open^3" becomes "Open". A caret at the end is removed alone, and "^3" leaves nothing,
        // so a space is returned.
        plain.erase(caret, std::min<size_t>(2, plain.size() - caret));
    }
    return plain.empty() ? PString255(" ") : PString255(plain);
}

uint8_t StyleOf(const MenuItemDefinition& item) {
    uint8_t style = 0;
    if (item.Has(kMenuItemBold)) style |= kBoldFace;
    if (item.Has(kMenuItemItalic)) style |= kItalicFace;
    if (item.Has(kMenuItemUnderline)) style |= kUnderlineFace;
    if (item.Has(kMenuItemOutline)) style |= kOutlineFace;
    if (item.Has(kMenuItemShadow)) style |= kShadowFace;
    return style;
}

uint8_t CommandKeyOf(const MenuItemDefinition& item) {
    // A zero or a space stands for no key even when the flag is set. Small letters become
    // capitals, so 'q' gives 'Q'; other characters pass unchanged.
    if (!item.Has(kMenuItemHasKey) || item.key == 0 || item.key == ' ') return 0;
    return item.key >= 'a' && item.key <= 'z' ? static_cast<uint8_t>(item.key - 'a' + 'A')
                                              : item.key;
}

void AppendItem(MenuHandle menu, const MenuItemDefinition& item) {
    // Taken before appending, this is the number that the new item will have, and the calls below
    // address the item by it.
    const int number = toolbox::CountMenuItems(menu) + 1;
    if (item.Has(kMenuItemSeparator)) {
        toolbox::AppendMenu(menu, "-");
    } else if (TwoByteScript) {
        // The text is set as it stands, so that no byte of a two-byte character is read as a
        // metacharacter.
        toolbox::AppendMenu(menu, " ");
        toolbox::SetMenuItemText(menu, number, WithoutIconMark(ShownText(item.text)));
    } else {
        toolbox::AppendMenu(menu, ShownText(item.text));
    }
    if (const uint8_t key = CommandKeyOf(item); key != 0 && !item.Has(kMenuItemSeparator)) {
        toolbox::SetMenuItemCommandKey(menu, number, key);
    }
    // The stored text is searched, not the resolved one, so a caret that comes from a string list
    // sets no icon here.
    if (const uint8_t icon = IconFromText(item.text); icon != 0)
        toolbox::SetMenuItemIcon(menu, number, icon);
    toolbox::SetMenuItemStyle(menu, number, StyleOf(item));
    // Mark, check, style and enabled state are set outright after the append, so they replace what
    // metacharacters in the text may have set.
    toolbox::SetMenuItemMark(menu, number, item.mark);
    toolbox::CheckMenuItem(menu, number, item.Has(kMenuItemChecked));
    if (item.Has(kMenuItemEnabled)) {
        toolbox::EnableMenuItem(menu, number);
    } else {
        toolbox::DisableMenuItem(menu, number);
    }
    // Set last, so that the definition's own icon number wins over one from the caret.
    if (item.icon != 0) toolbox::SetMenuItemIcon(menu, number, static_cast<uint8_t>(item.icon));
}

void AppendItems(UserMenu& menu) {
    for (const MenuItemDefinition& item : menu.definition.items) AppendItem(menu.handle, item);
}

bool BuildToolboxMenu(UserMenu& menu) {
    const std::optional<int16_t> id = AllocateMenuId();
    if (!id) return false;
    menu.menuId = *id;
    menu.handle = toolbox::NewMenu(*id, ShownText(menu.definition.title));
    if (menu.handle == nullptr) {
        // The id goes back, since the caller drops this menu without calling DisposeMenu().
        FreeMenuId(*id);
        return false;
    }
    AppendItems(menu);
    return true;
}

// Gives the items their defined state again.
void RebuildMenuItems(UserMenu& menu) {
    // Item 0 stands for the whole menu. The items are replaced inside the same handle, so slots
    // and menu lists that refer to it stay valid.
    toolbox::EnableMenuItem(menu.handle, 0);
    // Deleting from the last item keeps the numbers of the remaining ones unchanged.
    for (int item = toolbox::CountMenuItems(menu.handle); item > 0; --item)
        toolbox::DeleteMenuItem(menu.handle, item);
    AppendItems(menu);
}

// The flag belongs to the running process, but the menus are shared, so a rebuild shows in the
// bars of other processes too.
bool RebuildsWanted() {
    return CurrentProcess->resettingMenus;
}

// Null when the menu is missing from the structure or no menu id is left.
UserMenu* AcquireMenu(int16_t resourceId) {
    auto found = MenuCache.find(resourceId);
    if (found != MenuCache.end()) {
        if (RebuildsWanted()) RebuildMenuItems(*found->second);
    } else {
        std::optional<MenuDefinition> definition = LoadMenuDefinition(resourceId);
        if (!definition) return nullptr;
        auto menu = std::make_unique<UserMenu>();
        menu->resourceId = resourceId;
        menu->definition = std::move(*definition);
        // The menu enters the cache only once it is built, so a failure leaves no half-made entry
        // to be found later.
        if (!BuildToolboxMenu(*menu)) return nullptr;
        found = MenuCache.emplace(resourceId, std::move(menu)).first;
    }
    ++found->second->useCount;
    return found->second.get();
}

void DisposeMenu(UserMenu& menu) {
    FreeMenuId(menu.menuId);
    toolbox::DisposeMenu(menu.handle);
}

void ReleaseMenu(int16_t resourceId) {
    const auto found = MenuCache.find(resourceId);
    // An unknown id changes no count. Otherwise one use goes, and the menu stays while others
    // remain.
    if (found == MenuCache.end() || --found->second->useCount > 0) return;
    DisposeMenu(*found->second);
    MenuCache.erase(found);
}

}  // namespace

const UserMenuBar* AcquireMenuBar(int number) {
    const MenuBarDefinition* definition = FindMenuBar(number);
    if (definition == nullptr) return nullptr;
    // The vector holds pointers, so growing it leaves existing bars where they are. The reference
    // below must be taken after this.
    if (MenuBarUses.size() < MenuBarTable.size()) MenuBarUses.resize(MenuBarTable.size());
    std::unique_ptr<UserMenuBar>& bar = MenuBarUses[static_cast<size_t>(number - 1)];
    if (bar) {
        ++bar->useCount;
        for (UserMenu* menu : bar->menus) {
            // A menu's count is the sum over the bars that list it: bar 1 acquired twice and bar 2
            // once give a shared menu 3 uses.
            ++menu->useCount;
            if (RebuildsWanted()) RebuildMenuItems(*menu);
        }
        return bar.get();
    }
    bar = std::make_unique<UserMenuBar>();
    bar->useCount = 1;
    for (const int16_t menuId : definition->menuIds) {
        // A menu that cannot be loaded or built is left out, so a bar can have fewer menus than
        // its definition.
        if (UserMenu* menu = AcquireMenu(menuId)) bar->menus.push_back(menu);
    }
    return bar.get();
}

void ReleaseMenuBar(int number) {
    // Number 0 wraps to the largest index and is turned away with the other unknown numbers.
    const auto index = static_cast<size_t>(number) - 1;
    if (index >= MenuBarUses.size() || !MenuBarUses[index]) return;
    UserMenuBar& bar = *MenuBarUses[index];
    for (const UserMenu* menu : bar.menus) ReleaseMenu(menu->resourceId);
    // The bar's last use ends together with the last uses it holds on its menus, so its list goes
    // before anyone could follow a pointer to a disposed menu.
    if (--bar.useCount <= 0) MenuBarUses[index].reset();
}

const UserMenuBar* FindMenuBarInUse(int number) {
    const auto index = static_cast<size_t>(number) - 1;
    return index < MenuBarUses.size() ? MenuBarUses[index].get() : nullptr;
}

const MenuItemDefinition* FindUserMenuItem(MenuChoice choice) {
    // The cache is keyed by resource id, while a choice carries the toolbox id, hence the search.
    // Items count from 1, so item 0 wraps and gives null.
    for (const auto& [resourceId, menu] : MenuCache) {
        if (menu->menuId != choice.menuId) continue;
        const auto index = static_cast<size_t>(choice.item) - 1;
        return index < menu->definition.items.size() ? &menu->definition.items[index] : nullptr;
    }
    return nullptr;
}

PString255 UserMenuItemText(MenuChoice choice) {
    for (const auto& [resourceId, menu] : MenuCache) {
        if (menu->menuId == choice.menuId && menu->handle != nullptr) {
            // The text comes from the toolbox menu, not the definition, so it is the one in the
            // menu now, with string references resolved.
            return toolbox::GetMenuItemText(menu->handle, choice.item);
        }
    }
    return {};
}

void ReleaseUserMenus() {
    // Everything goes whatever the use counts say. The bars go first because they point to the
    // menus; a later ReleaseMenuBar() then finds no bar and does nothing.
    MenuBarUses.clear();
    for (auto& [resourceId, menu] : MenuCache) DisposeMenu(*menu);
    MenuCache.clear();
}

}  // namespace kz
