/*
 * Groups the named built-in commands by theme, as plain lists or as a menu of themes with
 * submenus. BuildCommandMenus keeps its handles and command numbers in one shared record,
 * MenuItemCommand turns a chosen submenu item back into a command number through it, and
 * DisposeCommandMenus empties it. A choice must therefore be resolved before the set is rebuilt or
 * disposed.
 */
#include "debugger/command_menus.h"

#include <algorithm>
#include <string>
#include <vector>

#include "commands/table/command_table.h"
#include "language/code/command_syntax.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/resources.h"

namespace kz {
namespace {

constexpr int16_t kThemeTitleList = 4;

struct Submenu {
    MenuHandle menu = nullptr;
    std::vector<int> commands;  // Item n - 1 stands for the n-th.
};

struct CommandMenus {
    MenuHandle themes = nullptr;
    std::vector<Submenu> submenus;  // By theme.
};

CommandMenus Built;

// The theme's live commands, in the order of their names.
std::vector<int> CommandsOfTheme(CommandTheme theme) {
    std::vector<int> commands;
    for (const CommandRow& row : CommandTable()) {
        if (row.theme == theme && !GetCommandName(row.number).empty()) {
            commands.push_back(row.number);
        }
    }
    std::ranges::sort(commands, {}, GetCommandName);
    return commands;
}

PString255 ThemeTitle(size_t theme) {
    return toolbox::GetIndexedString(kThemeTitleList, static_cast<int>(theme) + 1);
}

}  // namespace

std::vector<ThemeCommands> CommandsByTheme() {
    std::vector<ThemeCommands> themes;
    for (size_t theme = 0; theme < kCommandThemeCount; ++theme) {
        std::vector<int> commands = CommandsOfTheme(static_cast<CommandTheme>(theme));
        if (!commands.empty()) themes.push_back({ThemeTitle(theme), std::move(commands)});
    }
    return themes;
}

MenuHandle BuildCommandMenus(int16_t menuId) {
    DisposeCommandMenus();
    Built.themes = toolbox::NewMenu(menuId, {});
    Built.submenus.resize(kCommandThemeCount);
    for (size_t theme = 0; theme < kCommandThemeCount; ++theme) {
        Submenu& submenu = Built.submenus[theme];
        submenu.commands = CommandsOfTheme(static_cast<CommandTheme>(theme));
        // An empty theme keeps its slot without a menu, so that slot t still belongs to menu id 10
        // + t.
        if (submenu.commands.empty()) continue;

        const auto id = static_cast<int16_t>(kFirstCommandSubmenu + theme);
        const PString255 title = ThemeTitle(theme);
        submenu.menu = toolbox::NewMenu(id, title);
        for (const int command : submenu.commands) {
            toolbox::AppendMenuItem(submenu.menu, {.text = std::string(GetCommandName(command))});
        }
        toolbox::InsertMenu(submenu.menu, kAsSubmenu);
        // The mark of an item with the submenu key carries the id of the submenu to open, in a
        // single byte; theme 2 stores 12.
        toolbox::AppendMenuItem(
            Built.themes,
            {.text = title.ToString(), .key = kSubmenuKey, .mark = static_cast<uint8_t>(id)});
    }
    return Built.themes;
}

int MenuItemCommand(bool fromCommandMenus, int16_t menuId, int16_t item) {
    // Undoes the id arithmetic of the build: menu 12, item 3 gives theme 2 and its commands[2].
    const int theme = menuId - kFirstCommandSubmenu;
    if (!fromCommandMenus || theme < 0 || theme >= std::ssize(Built.submenus)) return 0;
    const std::vector<int>& commands = Built.submenus[theme].commands;
    return item >= 1 && item <= std::ssize(commands) ? commands[item - 1] : 0;
}

void DisposeCommandMenus() {
    const auto dispose = [](MenuHandle menu) {
        if (menu == nullptr) return;
        // The id is read while the menu still exists. The menu list is then asked whether that id
        // leads to this very menu, since another menu may be using the same number.
        const int16_t id = (*menu)->id;
        if (toolbox::GetMenuHandle(id) == menu) toolbox::DeleteMenu(id);
        toolbox::DisposeMenu(menu);
    };
    for (const Submenu& submenu : Built.submenus) dispose(submenu.menu);
    dispose(Built.themes);
    // Clears the handles, so that a second call finds nulls and frees nothing twice.
    Built = {};
}

}  // namespace kz
