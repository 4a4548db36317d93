// What a named command tells the menus and menu bars that show it. The menus implement these; a
// command calls them for every listener and menu bar it holds.
#pragma once

namespace kz {

class Menu;
class MenuBar;
class NamedCommand;

// The command's name, value or enabled state changed.
void MenuCommandChanged(Menu& menu, NamedCommand& command);
void MenuBarCommandChanged(MenuBar& bar, NamedCommand& command);
// The command is being destroyed: forget every link to it.
void MenuCommandDestroyed(Menu& menu, NamedCommand& command);
void MenuBarCommandDestroyed(MenuBar& bar, NamedCommand& command);

}  // namespace kz
