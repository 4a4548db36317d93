// The chart editor's 25 menus (resources 'MENU' 14501 to 14525; menu index = id - 14500): how a
// choice reaches the handler of its menu, or a method of the application that the document names
// in its place, how the editing items follow the front window, and how typed keys become
// scrolling, editing, menu shortcuts and help.
//
// Menus 1 to 7 stand in the bar of a chart window, 8 to 25 are their submenus and pop-ups:
//   1 about   2 file    3 edit     4 text       5 chart      6 object format   7 hot links
//   8 fonts   9 sizes   10 styles  11 text colour   12 justification   13, 14 2D and 3D types
//   15 axes   16 grid lines   17 titles   18 view   19 fill   20 fill colour   21 pen
//   22 pen colour   23 line width   24 line ends   25 arrange
#pragma once

#include <cstdint>

#include "chart/document/chart_document.h"
#include "chart/document/chart_globals.h"
#include "platform/result_code.h"

namespace kz::chart {

constexpr int16_t kFirstEditorMenuId = 14500;  // + the menu index
constexpr ResultCode kNoSuchMenu = 3;

// The editor's menus read from the resources into the globals, once. A missing one stays null.
// Their enable flags as they are read are the defaults of every new document.
void LoadEditorMenus(ChartGlobals& globals);
// Gives the menus back to the resources, which keep them loaded for the program's life: the
// editor changes them in place, so the next start of the package reads them afresh from the file
// and takes its defaults from the menus as stored, not as the last chart window left them.
void ReleaseEditorMenus(ChartGlobals& globals);

// In a chart window the bar holds menus 1 to 7 with 8 to 25 as their submenus, in place of the
// program's bar, which is kept in `savedMenuBar` and put back after.
void InstallEditorMenuBar(ChartDocument& document);
void RemoveEditorMenuBar(ChartDocument& document);
// The program puts a process's own bar back whenever the process comes to the front: while the
// bar is installed, the window's activation takes it for the editor again, menus as they stand.
void ReinstateEditorMenuBar(const ChartDocument& document);

// The code a menu method receives for item `item` of menu `menu`: 50000 + n for menu 1, the
// table's codes for menus 2 and 5, else (menu - 1) x 1000 + item.
int32_t MenuChoiceCode(const ChartDocument& document, int menu, int16_t item);
// The menu and item of a code of that table (the codes of menus 2 and 5, and the further codes by
// which methods name some of their items); false, leaving both as they were, for a code the table
// does not hold.
[[nodiscard]] bool MenuItemOfTableCode(int32_t code, int16_t& menu, int16_t& item);
// The modifier word a menu method receives: bit 0 command, 1 shift, 2 option, 3 control.
int32_t ModifierWord(uint16_t modifiers);

// Runs item `item` of menu `menu` (1 to 25): through the document's menu method when it has one
// and the choice did not come from the language, else through the menu's handler. kNoSuchMenu for
// a menu outside 1 to 25; the handler's failure otherwise. Yields.
[[nodiscard]] ResultCode RunMenuCommand(ChartDocument& document, int menu, int16_t item);
// A failed menu command tells the user why; a cancelled one tells nothing.
void ReportMenuFailure(ChartDocument& document, ResultCode code);
// A packed choice of the menu bar (menu number high, item low): true when it named an editor menu
// and the command succeeded.
bool RunMenuChoice(ChartDocument& document, int32_t choice);

// The first item of menus 1 to 25 whose command key is `character`, in either case. `found` is
// set on a match; menu and item are given only when both the menu and the item are enabled.
struct MenuKeyMatch {
    bool found = false;
    int menu = 0;
    int16_t item = 0;
};
MenuKeyMatch FindMenuKey(const ChartDocument& document, uint8_t character);

// The editing items follow whether the chart window is in front.
enum class EditingMenus : uint8_t { Off, On };
void SetEditingMenus(ChartDocument& document, EditingMenus state);

// A key typed in the document (character and key code as the event's message, modifiers as the
// event's): true when it was used. Yields when it runs a menu command.
bool HandleKey(ChartDocument& document, int32_t message, uint16_t modifiers);

// Item 1 of menu 1: the about box; other items would open a desk accessory, which this system
// has not.
[[nodiscard]] ResultCode AboutOrDeskAccessory(ChartDocument& document, int16_t item);

}  // namespace kz::chart
