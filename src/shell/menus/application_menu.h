// The application menu, whose first item opens the About box, and the Help menu, as every loop
// that handles menu choices serves them before its own menus.
//
// The About box is the project method that the language named for it, or else the program's form
// "About", which lists the tables of the open database and offers the program's addresses.
#pragma once

#include "platform/toolbox/menus.h"

namespace kz {

struct HierList;

// Whether the choice belonged to the application menu or the Help menu and was served. Other
// menus are left to the caller. Can yield.
bool HandleAppMenuChoice(MenuChoice choice);

// Does nothing while the About box is showing, while the running process is inside one of the
// program's dialogs, or while it runs the About method. Yields.
void ShowAbout();

// Replaces the list's items with the names of the structure's tables, one to a row of 16 pixels.
void FillAboutTableList(HierList* list);

// Set while the About box is showing.
bool IsAboutShowing();

}  // namespace kz
