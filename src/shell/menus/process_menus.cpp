/*
 * Keeps three things in step for the running process: the toolbox menu list, the process's slots,
 * and the use counts of the bars it holds. InstallProcessMenus builds the list from the
 * environment's application and Edit menus and the main bar; SetProcessMenuBar then appends a
 * current bar behind it. Each bar acquired here is remembered by number in the process's state, so
 * that it can be released once. Menus leave the toolbox list before their bar is released, because
 * the last release disposes of them. The lookups at the end turn references and positions into
 * slots and bars.
 */
#include "shell/menus/process_menus.h"

#include <utility>

#include "api/process_hooks.h"
#include "foundation/resources.h"
#include "language/text/collation.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/menus.h"
#include "shell/menus/menu_process_state.h"
#include "shell/menus/user_menus.h"
#include "shell/processes/main_loop.h"
#include "shell/processes/process_number.h"
#include "shell/processes/process_record.h"
#include "shell/processes/slot_desktop.h"
#include "shell/shell_services.h"
#include "shell/startup/menu_bars.h"

namespace kz {
namespace {

// Item 1 is the title of a first menu after which the Edit menu goes.
constexpr int16_t kFirstMenuTitleList = 79;
constexpr int kLastPositionReference = 100;
// References 2049 to 2147 therefore mean positions 1 to 99 of the current bar.
constexpr int kLastCurrentBarReference = kCurrentBarReferenceBase + 99;
constexpr auto kMenusChanging = static_cast<EventKind>(41);
constexpr auto kMenusChanged = static_cast<EventKind>(40);

// CurrentMenuBarNumber() and ReleaseProcessMenuBars() ask IfMade() before they come here, because
// a process may have no menu state yet.
MenuProcessState& OwnState() {
    return *CurrentProcess->menus;
}

bool ReplacesItsMenuBar() {
    return MenuReplaceMode && CurrentProcessNumber == kFirstProcess;
}

void TellExternalWindows(EventKind kind) {
    EventRecord event{.what = kind};
    static_cast<void>(HandleExternalWindowEvent(event));
}

// The environment's own menus, as start-up built them: the default bar holds both the application
// menu and the Edit menu.
MenuHandle EnvironmentMenu(int16_t id) {
    const Handle bar = EnvironmentMenuBar(kDefaultEnvironmentMenuBar);
    if (bar == nullptr) return nullptr;
    // GetMenuHandle() searches the current menu list, so the environment's bar takes that place
    // for this one call. The process's own list comes back when the scope ends.
    const ScopedValue list(CurrentMenuList, bar);
    return toolbox::GetMenuHandle(id);
}

int MenuCount(int bar) {
    const UserMenuBar* inUse = FindMenuBarInUse(bar);
    // This counts the menus that were really built, which can be fewer than the definition's
    // menuIds.
    return inUse != nullptr ? static_cast<int>(inUse->menus.size()) : 0;
}

// A bar number that names no bar in use stands for none.
void ForgetBarsNotInUse() {
    // FindProcessMenu() and MenuBarOfPosition() call this first, so even a lookup can set
    // menuBarNumber or currentBar to 0.
    MenuProcessState& state = OwnState();
    if (FindMenuBarInUse(state.currentBar) == nullptr) state.currentBar = 0;
    if (FindMenuBarInUse(CurrentProcess->menuBarNumber) == nullptr) {
        CurrentProcess->menuBarNumber = 0;
    }
}

int MainBarCount() {
    return MenuCount(CurrentProcess->menuBarNumber);
}

void PutInSlot(size_t position, MenuHandle menu) {
    std::vector<MenuHandle>& slots = OwnState().slots;
    // Growing fills the gap with null: position 5 in a list of three makes slot 4 null and puts
    // the menu in slot 5.
    if (slots.size() < position) slots.resize(position, nullptr);
    slots[position - 1] = menu;
}

void InsertMenuBarMenus(int offset, int number) {
    const UserMenuBar* bar = AcquireMenuBar(number);
    if (bar == nullptr) return;
    // Slots behind the offset go, and missing ones before it become null. With offset 3 a bar of
    // two menus lands at positions 4 and 5.
    OwnState().slots.resize(static_cast<size_t>(offset));
    for (size_t k = 0; k < bar->menus.size(); ++k) {
        PutInSlot(static_cast<size_t>(offset) + k + 1, bar->menus[k]->handle);
        toolbox::InsertMenu(bar->menus[k]->handle, kAtEndOfMenuBar);
    }
}

void ReleaseHeldMainBar() {
    MenuProcessState& state = OwnState();
    // The release goes by the number noted when the bar was acquired, as menuBarNumber may name
    // another bar by now. Setting it to 0 at the same time makes a second call do nothing.
    if (state.heldMainBar != 0) ReleaseMenuBar(std::exchange(state.heldMainBar, 0));
}

bool HasTheFirstTitle(const UserMenu& menu) {
    return ComparePStrings(menu.definition.title, GetIndStringCached(kFirstMenuTitleList, 1)) ==
           TextOrder::Equal;
}

}  // namespace

bool NewProcessesGetMenus() {
    return FindMenuBar(1) != nullptr;
}

void InstallProcessMenus() {
    TellExternalWindows(kMenusChanging);
    toolbox::HighlightMenu(0);
    MenuProcessState& state = OwnState();
    RemoveProcessMenuBar(state.currentBar);
    state.currentBar = 0;
    // The list must be empty before the held main bar is released below, or it could keep handles
    // of menus that the release disposes of.
    toolbox::ClearMenuBar();
    if (const MenuHandle application = EnvironmentMenu(kApplicationMenuId)) {
        toolbox::InsertMenu(application, kAtEndOfMenuBar);
    }

    // The bar is acquired afresh each time, so the one held from the last installation goes.
    ReleaseHeldMainBar();
    state.slots.clear();
    const UserMenuBar* main = AcquireMenuBar(CurrentProcess->menuBarNumber);
    // Noted only when the bar was really acquired, so that releases match acquisitions.
    if (main != nullptr) state.heldMainBar = CurrentProcess->menuBarNumber;
    const MenuHandle edit = EnvironmentMenu(kEditMenuId);
    // With the listed title on the first menu the order is application, first menu, Edit, the
    // rest. Otherwise Edit comes straight after the application menu.
    const bool editAfterFirst =
        main != nullptr && !main->menus.empty() && HasTheFirstTitle(*main->menus.front());
    if (!editAfterFirst && edit != nullptr) toolbox::InsertMenu(edit, kAtEndOfMenuBar);
    if (main != nullptr) {
        for (size_t k = 0; k < main->menus.size(); ++k) {
            PutInSlot(k + 1, main->menus[k]->handle);
            toolbox::InsertMenu(main->menus[k]->handle, kAtEndOfMenuBar);
            // Edit gets no slot, so position 2 is still the main bar's second menu although Edit
            // stands before it.
            if (k == 0 && editAfterFirst && edit != nullptr)
                toolbox::InsertMenu(edit, kAtEndOfMenuBar);
        }
    }
    RequestMenuBarRedraw();
    TellExternalWindows(kMenusChanged);
}

// Shows one of the environment's bars without touching the process's state: its slots, bar numbers
// and use counts stay as they were. Number 1 shows the application menu alone; a number without a
// bar leaves the menu bar empty.
void InstallMenuBar(int number) {
    TellExternalWindows(kMenusChanging);
    toolbox::HighlightMenu(0);
    toolbox::ClearMenuBar();
    if (number == 1) {
        if (const MenuHandle application = EnvironmentMenu(kApplicationMenuId)) {
            toolbox::InsertMenu(application, kAtEndOfMenuBar);
        }
    } else if (const Handle bar = EnvironmentMenuBar(number)) {
        toolbox::SetMenuBar(bar);
    }
    RequestMenuBarRedraw();
    TellExternalWindows(kMenusChanged);
}

void RemoveProcessMenus() {
    toolbox::HighlightMenu(0);
    MenuProcessState& state = OwnState();
    // This comes first because it compares against the held main bar and counts the menus of
    // menuBarNumber, both of which are given up below.
    RemoveProcessMenuBar(state.currentBar);
    // A process without a menu list of its own has nothing to clear, and clearing would make one.
    if (IsLiveHandle(CurrentMenuList)) toolbox::ClearMenuBar();
    ReleaseHeldMainBar();
    state.slots.clear();
    CurrentProcess->menuBarNumber = 0;
}

void ReleaseProcessMenuBars() {
    // Asking IfMade() avoids touching the menu state of a process that has none. The toolbox list
    // and menuBarNumber are left alone here.
    if (CurrentProcess->menus.IfMade() == nullptr) return;
    MenuProcessState& state = OwnState();
    if (state.currentBar != 0) ReleaseMenuBar(std::exchange(state.currentBar, 0));
    ReleaseHeldMainBar();
    state.slots.clear();
}

int16_t CurrentMenuBarNumber() {
    return CurrentProcess->menus.IfMade() != nullptr ? OwnState().currentBar : 0;
}

void SetProcessMenuBar(int number) {
    MenuProcessState& state = OwnState();
    if (number == state.currentBar) return;
    // The old bar goes before the new number is checked, and while currentBar still names it,
    // since the removal does nothing for another number.
    RemoveProcessMenuBar(state.currentBar);
    if (FindMenuBar(number) == nullptr) return;
    state.currentBar = static_cast<int16_t>(number);
    if (ReplacesItsMenuBar()) {
        InsertMenuBarMenus(0, number);
    } else {
        const MenuBarDefinition* main = FindMenuBar(CurrentProcess->menuBarNumber);
        // The current bar starts behind the main one. If the main bar is not in use, its defined
        // length is reserved instead: three menuIds give three null slots, and the new menus start
        // at position 4.
        const int offset = FindMenuBarInUse(CurrentProcess->menuBarNumber) != nullptr
                               ? MainBarCount()
                           : main != nullptr ? static_cast<int>(main->menuIds.size())
                                             : 0;
        InsertMenuBarMenus(offset, number);
    }
    RequestMenuBarRedraw();
}

void RemoveProcessMenuBar(int number) {
    MenuProcessState& state = OwnState();
    if (number == 0 || number != state.currentBar) return;
    if (const UserMenuBar* bar = FindMenuBarInUse(number)) {
        const UserMenuBar* main =
            ReplacesItsMenuBar() ? nullptr : FindMenuBarInUse(state.heldMainBar);
        for (const UserMenu* menu : bar->menus) {
            const bool inMain =
                main != nullptr && std::ranges::any_of(main->menus, [&](auto* other) {
                    return other->menuId == menu->menuId;
                });
            // Two bars that list the same menu share one toolbox menu. If main holds A and B and
            // the current bar B and C, only C may be deleted, or main would lose B.
            if (!inMain) toolbox::DeleteMenu(menu->menuId);
        }
        // Released after the deletions, since this may free the menus and their ids.
        ReleaseMenuBar(number);
    }
    state.currentBar = 0;
    state.slots.resize(
        std::min<size_t>(state.slots.size(), ReplacesItsMenuBar() ? 0 : MainBarCount()));
}

// With three main and two current menus, reference 5 gives 5 and 6 gives 0; 2050 gives 3 + 2 = 5
// and 2051 gives 0. Numbers outside both ranges are searched as menu ids, past any null slots, and
// the first match counts.
int FindProcessMenu(int reference) {
    ForgetBarsNotInUse();
    const int mainCount = MainBarCount();
    const int currentCount = MenuCount(OwnState().currentBar);
    if (reference >= 1 && reference <= kLastPositionReference) {
        return reference <= mainCount + currentCount ? reference : 0;
    }
    if (reference > kCurrentBarReferenceBase && reference <= kLastCurrentBarReference) {
        const int position = reference - kCurrentBarReferenceBase;
        return position <= currentCount ? mainCount + position : 0;
    }
    const std::vector<MenuHandle>& slots = OwnState().slots;
    for (size_t k = 0; k < slots.size(); ++k) {
        if (slots[k] != nullptr && (*slots[k])->id == reference) return static_cast<int>(k) + 1;
    }
    return 0;
}

MenuHandle ProcessMenuAt(int position) {
    const std::vector<MenuHandle>& slots = OwnState().slots;
    // Position 0 wraps to the largest index and so fails the test below.
    const auto index = static_cast<size_t>(position) - 1;
    return index < slots.size() ? slots[index] : nullptr;
}

MenuPlace MenuBarOfPosition(int position) {
    ForgetBarsNotInUse();
    const int mainCount = MainBarCount();
    // With three main menus, position 2 is the main bar's second and position 5 the current bar's
    // second. The position is not checked against the length of the current bar.
    if (position <= mainCount) return {CurrentProcess->menuBarNumber, position};
    return {OwnState().currentBar, position - mainCount};
}

// The process is remembered, because another may be running when the deferral ends. An inner
// deferral finds the flag true and puts true back, so the outermost one restores the original
// value.
MenuBarDeferral::MenuBarDeferral()
    : process_(CurrentProcess),
      wasDeferred_(process_ != nullptr && std::exchange(process_->menuBarDeferred, true)) {}

MenuBarDeferral::~MenuBarDeferral() {
    if (process_ != nullptr) process_->menuBarDeferred = wasDeferred_;
}

}  // namespace kz
