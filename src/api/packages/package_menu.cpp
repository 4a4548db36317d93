/*
 * Builds a menu from the routine table, keeps its lower part in step with the open plug-in
 * windows, and turns a chosen item back into a routine call or a window selection. The single Menu
 * record is shared by all of this: a null handle means that there is no menu, and the window
 * functions then do nothing. Item numbers are worked out from the record, so its routine list and
 * window count must match the items actually in the menu.
 */
#include "api/packages/package_menu.h"

#include <cstring>
#include <vector>

#include "api/packages/package_table.h"
#include "api/packages/routine_table.h"
#include "api/plugin_windows.h"
#include "api/process_hooks.h"
#include "foundation/resources.h"
#include "language/runtime/package_routines.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/menus.h"
#include "shell/processes/main_loop.h"
#include "shell/startup/menu_bars.h"

namespace kz {
namespace {

constexpr int16_t kPackageMenuTitleList = 163;
constexpr const char* kSeparator = "(-";

struct PackageMenu {
    MenuHandle menu = nullptr;
    // The routine of each item before the separator.
    std::vector<int> routines;
    // Also tells whether the separator exists: it is there only while this is above 0.
    int windowItems = 0;
};
PackageMenu Menu;

// The standard bar keeps its menus in a list of its own, which takes the change here.
void ChangeStandardBar(const auto& change) {
    // Makes the standard list the current bar for the length of the change, then copies the
    // outcome back and restores the bar shown before.
    const Handle standard = EnvironmentMenuBar(kDefaultEnvironmentMenuBar);
    if (standard == nullptr) return;
    const OwnedHandle shown(toolbox::GetMenuBar());
    toolbox::SetMenuBar(standard);
    change();
    const OwnedHandle changed(toolbox::GetMenuBar());
    const std::span<const uint8_t> bytes = HandleBytes(changed.get());
    // The standard handle is resized and overwritten in place, so whoever holds it sees the new
    // list; if resizing fails, the old list stays.
    if (toolbox::SetHandleSize(standard, static_cast<int32_t>(bytes.size())) == kNoError) {
        std::memcpy(HandleBytes(standard).data(), bytes.data(), bytes.size());
    }
    toolbox::SetMenuBar(shown.get());
}

bool IsMenuRoutine(int routine) {
    const RoutineEntry* entry = FindRoutineEntry(routine);
    if (entry == nullptr || !entry->hidden || !entry->menu) return false;
    const PackageEntry* package = FindPackage(entry->package);
    return package != nullptr && package->accessible;
}

// The first item of the windows, after the routines and the separator.
int FirstWindowItem() {
    // With three routines, items 1 to 3 are routines, 4 is the separator and windows start at 5.
    return static_cast<int>(Menu.routines.size()) + 2;
}

}  // namespace

void BuildPackageMenu() {
    RemovePackageMenu();
    std::vector<int> routines;
    for (int routine = 1; routine <= RoutineCount(); ++routine) {
        if (IsMenuRoutine(routine)) routines.push_back(routine);
    }
    if (routines.empty()) return;
    Menu.menu = toolbox::NewMenu(kPackageMenuId, GetIndStringCached(kPackageMenuTitleList, 1));
    for (const int routine : routines) {
        const PStringView name = FindRoutineEntry(routine)->name.View();
        // Drops the leading character of the declared name, so "_Export" shows as "Export".
        toolbox::AppendMenuItem(Menu.menu, {.text = std::string(name.substr(1))});
    }
    Menu.routines = std::move(routines);
    ChangeStandardBar([] { toolbox::InsertMenu(Menu.menu, kAtEndOfMenuBar); });
    RequestMenuBarRedraw();
}

void RemovePackageMenu() {
    if (Menu.menu == nullptr) return;
    // Both bars let go of the menu before it is disposed of, so neither is left naming a dead one.
    ChangeStandardBar([] { toolbox::DeleteMenu(kPackageMenuId); });
    toolbox::DeleteMenu(kPackageMenuId);
    toolbox::DisposeMenu(Menu.menu);
    Menu = {};
    RequestMenuBarRedraw();
}

void AddPackageMenuWindow(PStringView title) {
    if (Menu.menu == nullptr) return;
    if (Menu.windowItems == 0) {
        toolbox::AppendMenu(Menu.menu, kSeparator);
        toolbox::DisableMenuItem(Menu.menu, FirstWindowItem() - 1);
    }
    toolbox::AppendMenuItem(Menu.menu, {.text = std::string(title)});
    ++Menu.windowItems;
}

void RemovePackageMenuWindow(int position) {
    if (Menu.menu == nullptr || position < 1 || position > Menu.windowItems) return;
    // With three routines, position 2 is item 5 + 2 - 1 = 6. The window goes before the separator,
    // whose removal would shift the numbers.
    toolbox::DeleteMenuItem(Menu.menu, FirstWindowItem() + position - 1);
    if (--Menu.windowItems == 0) toolbox::DeleteMenuItem(Menu.menu, FirstWindowItem() - 1);
}

void SetPackageMenuWindowTitle(int position, PStringView title) {
    if (Menu.menu == nullptr || position < 1 || position > Menu.windowItems) return;
    toolbox::SetMenuItemText(Menu.menu, FirstWindowItem() + position - 1, title);
}

bool HandlePackageMenuChoice(int16_t menuId, int16_t item) {
    if (menuId != kPackageMenuId || Menu.menu == nullptr) return false;
    // The separator matches neither branch: with three routines, item 4 gives position 4 - 5 + 1 =
    // 0. The choice still counts as handled.
    if (item >= 1 && item <= static_cast<int>(Menu.routines.size())) {
        int32_t result = -1;
        CallPackageRoutine(Menu.routines[static_cast<size_t>(item - 1)], {}, &result);
    } else if (const int position = item - FirstWindowItem() + 1;
               position >= 1 && position <= Menu.windowItems) {
        SelectExternalWindowAt(position);
    }
    return true;
}

}  // namespace kz
