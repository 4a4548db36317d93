// The menus of a process's menu bar as methods read and change them, the menu bar that a process
// shows, the last menu choice, pop-up menus built from a text and the frame's own menu bar.
//
// A menu is named by its position in the process's bars, or by the reference forms that
// FindProcessMenu reads. Many commands end with an optional process number: one that names no live
// process stands for the running one. A menu or item that does not exist makes a command do
// nothing, and a reading command answer empty. A process that serves a browser has no menus.
#include <algorithm>
#include <cmath>
#include <optional>

#include "commands/command_handlers.h"
#include "db/files/menu_bars.h"
#include "editors/process_hooks.h"
#include "language/errors.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/menus.h"
#include "shell/menus/process_menus.h"
#include "shell/processes/main_loop.h"
#include "shell/processes/process_record.h"
#include "shell/processes/switched_globals.h"
#include "shell/win32/frame_area.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

constexpr size_t kLongestItemText = 255;
constexpr int kHighestHierarchicalReference = kCurrentBarReferenceBase + 99;
constexpr int16_t kFirstPopUpMenuId = 1000;
// Menu ids up to this one are the language's menu numbers as they stand.
constexpr int16_t kLastPositionMenuId = 255;

// The live process that the parameter names; none when it is absent or names none.
std::optional<int> TargetProcessParam(Frame frame, int index) {
    const std::optional<int32_t> number = GetOptionalParamLong(frame, index);
    if (!number.has_value() || FindLiveProcess(*number) == nullptr) return std::nullopt;
    return *number;
}

// Runs `work` as the process that the parameter names, or as the running one.
template <typename Work>
void AsTargetProcess(Frame frame, int index, Work work) {
    const std::optional<int> process = TargetProcessParam(frame, index);
    if (!process.has_value() || *process == CurrentProcessNumber) return work();
    const ProcessSwitcher borrowed(*process);
    work();
}

int32_t ParamLong(Frame frame, int index) {
    return static_cast<int32_t>(std::lround(GetParamReal(frame, index)));
}

MenuHandle FindMenu(int32_t reference) {
    if (CurrentProcess->isWebProcess) return nullptr;
    const int position = FindProcessMenu(reference);
    return position > 0 ? ProcessMenuAt(position) : nullptr;
}

// The menu of parameter 1 when parameter 2 is an item of it, or 0; null otherwise.
struct MenuItemParam {
    MenuHandle menu = nullptr;
    int item = 0;
};
MenuItemParam GetMenuItemParam(Frame frame) {
    const MenuHandle menu = FindMenu(ParamLong(frame, parameters::GetMenuItemKey::kMenu));
    const int32_t item = ParamLong(frame, parameters::GetMenuItemKey::kItem);
    if (menu == nullptr || item < 0 || item > toolbox::CountMenuItems(menu)) return {};
    return {menu, static_cast<int>(item)};
}

// --- Items by the older commands: enable, disable, mark, text

enum class ItemChange { Enable, Disable, Mark, Text };

void ChangeMenuItem(Frame frame, ItemChange change) {
    const bool withText = change == ItemChange::Mark || change == ItemChange::Text;
    const int process = withText ? int{parameters::SetMenuItemText::kProcess}
                                 : int{parameters::EnableMenuItem::kProcess};
    AsTargetProcess(frame, process, [&] {
        if (CurrentProcess->menuBarHidden) return;
        const MenuHandle menu = FindMenu(ParamLong(frame, parameters::CheckMenuItem::kMenu));
        if (menu == nullptr) return;
        const int item = ParamLong(frame, parameters::CheckMenuItem::kItem);
        const std::string_view text =
            withText ? GetParamText(frame, parameters::SetMenuItemText::kText) : std::string_view();
        switch (change) {
            case ItemChange::Enable: toolbox::EnableMenuItem(menu, item); break;
            case ItemChange::Disable: toolbox::DisableMenuItem(menu, item); break;
            case ItemChange::Mark:
                if (text.empty()) {
                    toolbox::SetMenuItemCommandKey(menu, item, 0);
                    toolbox::CheckMenuItem(menu, item, false);
                } else {
                    toolbox::CheckMenuItem(menu, item, true);
                    toolbox::SetMenuItemMark(menu, item, static_cast<uint8_t>(text.front()));
                }
                break;
            case ItemChange::Text: toolbox::SetMenuItemText(menu, item, text); break;
        }
        RequestMenuBarRedraw();
    });
}

void EnableMenuItem(Frame frame) {
    ChangeMenuItem(frame, ItemChange::Enable);
}
void DisableMenuItem(Frame frame) {
    ChangeMenuItem(frame, ItemChange::Disable);
}
void CheckMenuItem(Frame frame) {
    ChangeMenuItem(frame, ItemChange::Mark);
}
void SetMenuItemText(Frame frame) {
    ChangeMenuItem(frame, ItemChange::Text);
}

// --- The menu bar

bool IsMenuBarNumber(int32_t number) {
    const MenuBarDefinition* bar = FindMenuBar(number);
    return bar != nullptr && bar->Exists();
}

void SetMenuBar(Frame frame) {
    const int32_t number = ParamLong(frame, parameters::SetMenuBar::kMenuBar);
    const bool processGiven = HasParam(frame, parameters::SetMenuBar::kProcess) &&
                              !IsOperatorParameter(frame, parameters::SetMenuBar::kProcess);
    const bool keepItems = (HasParam(frame, parameters::SetMenuBar::kProcess) &&
                            IsOptionMarkerParam(frame, parameters::SetMenuBar::kProcess)) ||
                           HasParam(frame, parameters::SetMenuBar::kKeepItems);
    if (!IsMenuBarNumber(number)) return RaiseSyntaxError(SyntaxError::NoSuchMenuBar);
    if (CurrentProcess->menuBarDeferred) {
        CurrentProcess->menuBarNumber = static_cast<int16_t>(number);
        return;
    }
    AsTargetProcess(frame, processGiven ? 2 : 0, [&] {
        if (keepItems && CurrentProcess->menuBarNumber == number) return;
        CurrentProcess->menuBarNumber = static_cast<int16_t>(number);
        const ScopedValue resetting(CurrentProcess->resettingMenus, !keepItems);
        InstallProcessMenus();
    });
}

// The menu part of a choice as the language numbers menus: a position, or for a menu of the bar
// that the form brought, the reference base plus its place in that bar.
int32_t LanguageMenuNumber(int16_t menuId) {
    if (menuId <= kLastPositionMenuId) return menuId;
    const int position = FindProcessMenu(menuId);
    if (position == 0) return menuId;
    const MenuPlace place = MenuBarOfPosition(position);
    const int16_t current = CurrentMenuBarNumber();
    if (current != 0 && place.bar == current && place.bar != CurrentProcess->menuBarNumber) {
        return std::min(kCurrentBarReferenceBase + place.position, kHighestHierarchicalReference);
    }
    return position;
}

void ChosenMenuItem(Frame frame) {
    const MenuChoice choice = MenuChoice::FromPacked(CurrentProcess->menuChoice);
    SetResultLong(frame, LanguageMenuNumber(choice.menuId) * 65536 + choice.item);
}

// Any parameter asks for the whole screen rather than the frame window's content.
struct ScreenAreaParameter {
    enum : int { kWhole = 1 };
};

Rect ScreenArea(Frame frame) {
    if (HasParam(frame, ScreenAreaParameter::kWhole)) return toolbox::GetDeviceList()->bounds;
    return GetFrameContentRect();
}
void ScreenWidth(Frame frame) {
    SetResultLong(frame, ScreenArea(frame).right);
}
void ScreenHeight(Frame frame) {
    SetResultLong(frame, ScreenArea(frame).bottom);
}

// --- Menus and items by the newer commands

void CountMenus(Frame frame) {
    int count = 0;
    AsTargetProcess(frame, parameters::CountMenus::kProcess, [&] {
        if (CurrentProcess->isWebProcess) return;
        while (ProcessMenuAt(count + 1) != nullptr) ++count;
    });
    SetResultLong(frame, count);
}

void CountMenuItems(Frame frame) {
    int count = 0;
    AsTargetProcess(frame, parameters::CountMenuItems::kProcess, [&] {
        if (const MenuHandle menu = FindMenu(ParamLong(frame, parameters::CountMenuItems::kMenu)))
            count = toolbox::CountMenuItems(menu);
    });
    SetResultLong(frame, count);
}

// Each ';' ends an item, and so does the 255th character; a last item without ';' counts only when
// it is not empty. The items are taken as the layer reads an item's text, one by one.
void AppendMenuItemsFromText(MenuHandle menu, std::string_view text) {
    std::string item;
    for (const char character : text) {
        if (character == ';') {
            toolbox::AppendMenuItem(menu, {.text = std::exchange(item, {})});
            continue;
        }
        item += character;
        if (item.size() == kLongestItemText)
            toolbox::AppendMenuItem(menu, {.text = std::exchange(item, {})});
    }
    if (!item.empty()) toolbox::AppendMenuItem(menu, {.text = item});
}

struct AppendMenuItemsParameter {
    enum : int { kMenu = 1, kItems = 2, kProcess = 3 };
};

void AppendMenuItems(Frame frame) {
    AsTargetProcess(frame, AppendMenuItemsParameter::kProcess, [&] {
        const MenuHandle menu = FindMenu(ParamLong(frame, AppendMenuItemsParameter::kMenu));
        if (menu == nullptr) return;
        AppendMenuItemsFromText(menu, GetParamText(frame, AppendMenuItemsParameter::kItems));
        RequestMenuBarRedraw();
    });
}

struct InsertMenuItemParameter {
    enum : int { kMenu = 1, kItem = 2, kItems = 3, kProcess = 4 };
};

void InsertMenuItem(Frame frame) {
    AsTargetProcess(frame, InsertMenuItemParameter::kProcess, [&] {
        const MenuItemParam place = GetMenuItemParam(frame);
        if (place.menu == nullptr || place.item <= 0) return;
        toolbox::InsertMenuItem(place.menu, GetParamText(frame, InsertMenuItemParameter::kItems),
                                place.item);
        toolbox::DrawMenuBar();
    });
}

struct DeleteMenuItemParameter {
    enum : int { kMenu = 1, kItem = 2, kProcess = 3 };
};

void DeleteMenuItem(Frame frame) {
    AsTargetProcess(frame, DeleteMenuItemParameter::kProcess, [&] {
        const MenuItemParam place = GetMenuItemParam(frame);
        if (place.menu == nullptr || place.item <= 0) return;
        toolbox::DeleteMenuItem(place.menu, place.item);
        toolbox::DrawMenuBar();
    });
}

void GetMenuItemText(Frame frame) {
    PString255 text;
    AsTargetProcess(frame, parameters::GetMenuItemText::kProcess, [&] {
        if (const MenuItemParam place = GetMenuItemParam(frame); place.menu != nullptr) {
            text = toolbox::GetMenuItemText(place.menu, place.item);
        }
    });
    SetResultText(frame, text);
}

void SetMenuItemMark(Frame frame) {
    AsTargetProcess(frame, parameters::SetMenuItemMark::kProcess, [&] {
        const MenuItemParam place = GetMenuItemParam(frame);
        if (place.menu == nullptr || place.item == 0) return;
        toolbox::SetMenuItemMark(
            place.menu, place.item,
            static_cast<uint8_t>(ParamLong(frame, parameters::SetMenuItemMark::kMark)));
    });
}

void GetMenuItemKey(Frame frame) {
    int32_t key = 0;
    AsTargetProcess(frame, parameters::GetMenuItemKey::kProcess, [&] {
        if (const MenuItemParam place = GetMenuItemParam(frame); place.menu != nullptr) {
            key = toolbox::GetMenuItemCommandKey(place.menu, place.item);
        }
    });
    SetResultLong(frame, key);
}

constexpr uint8_t kMenuItemStyleBits = 0x7F;

void SetMenuItemStyle(Frame frame) {
    AsTargetProcess(frame, parameters::SetMenuItemStyle::kProcess, [&] {
        const MenuItemParam place = GetMenuItemParam(frame);
        if (place.menu == nullptr || place.item == 0) return;
        toolbox::SetMenuItemStyle(
            place.menu, place.item,
            static_cast<uint8_t>(ParamLong(frame, parameters::SetMenuItemStyle::kStyle)) &
                kMenuItemStyleBits);
    });
}

void GetMenuItemStyle(Frame frame) {
    int32_t style = 0;
    AsTargetProcess(frame, parameters::GetMenuItemStyle::kProcess, [&] {
        if (const MenuItemParam place = GetMenuItemParam(frame); place.menu != nullptr) {
            style = toolbox::GetMenuItemStyle(place.menu, place.item) & kMenuItemStyleBits;
        }
    });
    SetResultLong(frame, style);
}

void GetMenuItemMark(Frame frame) {
    std::string mark;
    AsTargetProcess(frame, parameters::GetMenuItemMark::kProcess, [&] {
        if (const MenuItemParam place = GetMenuItemParam(frame); place.menu != nullptr) {
            if (const uint8_t code = toolbox::GetMenuItemMark(place.menu, place.item); code != 0) {
                mark = std::string(1, static_cast<char>(code));
            }
        }
    });
    SetResultText(frame, mark);
}

void GetMenuTitle(Frame frame) {
    PString255 title;
    AsTargetProcess(frame, parameters::GetMenuTitle::kProcess, [&] {
        if (const MenuHandle menu = FindMenu(ParamLong(frame, parameters::GetMenuTitle::kMenu)))
            title = toolbox::GetMenuTitle(menu);
    });
    SetResultText(frame, title);
}

// The frame lays its windows out again when the tool bar is shown after the change.
template <typename Change>
void ChangeFrameMenuBar(Change change) {
    if (CurrentProcess->isWebProcess) return;
    const bool toolBarShown = ToolBarWindow != nullptr;
    if (toolBarShown) HideToolBar();
    change();
    if (toolBarShown) static_cast<void>(ShowToolBar());
}

void ShowMenuBar(Frame) {
    ChangeFrameMenuBar(ShowFrameMenu);
}
void HideMenuBar(Frame) {
    ChangeFrameMenuBar(HideFrameMenu);
}

// A web process has no frame to show one in.
void ShowToolBarCommand(Frame) {
    if (!CurrentProcess->isWebProcess) static_cast<void>(ShowToolBar());
}
void HideToolBarCommand(Frame) {
    if (!CurrentProcess->isWebProcess) HideToolBar();
}

int16_t FreeMenuId() {
    int16_t id = kFirstPopUpMenuId;
    while (toolbox::GetMenuHandle(id) != nullptr) ++id;
    return id;
}

struct PopUpMenuParameter {
    enum : int { kItems = 1, kShownItem = 2 };
};

void PopUpMenu(Frame frame) {
    const std::string_view items = GetParamText(frame, PopUpMenuParameter::kItems);
    if (items.empty()) return SetResultLong(frame, 0);
    const Point where = toolbox::GetMouse() + Point{1, 1};
    const int16_t id = FreeMenuId();
    const MenuHandle menu = toolbox::NewMenu(id, "");
    if (menu == nullptr) return SetResultLong(frame, 0);
    AppendMenuItemsFromText(menu, items);
    const int shown =
        std::clamp(GetOptionalParamLong(frame, PopUpMenuParameter::kShownItem).value_or(1), 1,
                   std::max(toolbox::CountMenuItems(menu), 1));
    toolbox::InsertMenu(menu, kAsSubmenu);
    const MenuChoice choice = toolbox::PopUpMenuSelect(menu, where.v, where.h, shown);
    toolbox::DeleteMenu(id);
    toolbox::DisposeMenu(menu);
    SetResultLong(frame, choice.item);
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::EnableMenuItem, EnableMenuItem},
    {Command::DisableMenuItem, DisableMenuItem},
    {Command::CheckMenuItem, CheckMenuItem},
    {Command::SetMenuItemText, SetMenuItemText},
    {Command::SetMenuBar, SetMenuBar},
    {Command::ChosenMenuItem, ChosenMenuItem},
    {Command::ScreenWidth, ScreenWidth},
    {Command::ScreenHeight, ScreenHeight},
    {Command::CountMenus, CountMenus},
    {Command::CountMenuItems, CountMenuItems},
    {Command::AppendMenuItems, AppendMenuItems},
    {Command::InsertMenuItem, InsertMenuItem},
    {Command::DeleteMenuItem, DeleteMenuItem},
    {Command::GetMenuItemText, GetMenuItemText},
    {Command::SetMenuItemMark, SetMenuItemMark},
    {Command::GetMenuItemKey, GetMenuItemKey},
    {Command::SetMenuItemStyle, SetMenuItemStyle},
    {Command::GetMenuItemStyle, GetMenuItemStyle},
    {Command::GetMenuItemMark, GetMenuItemMark},
    {Command::GetMenuTitle, GetMenuTitle},
    {Command::ShowMenuBar, ShowMenuBar},
    {Command::HideMenuBar, HideMenuBar},
    {Command::PopUpMenu, PopUpMenu},
    {Command::ShowToolBar, ShowToolBarCommand},
    {Command::HideToolBar, HideToolBarCommand},
};

}  // namespace

std::span<const CommandHandlerEntry> MenuCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
