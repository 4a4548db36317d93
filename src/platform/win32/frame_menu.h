// The menu bar as the Toolbox shares it with the frame's native menu.
#pragma once

#include <vector>

#include "platform/desktop/menus/menu_model.h"

namespace kz::win32 {

struct Window;

// From now on the Toolbox's titles show whenever the frame has the menu that it has now.
void ShareFrameMenu();
bool BarShowsToolboxMenus();
// At the frame's end: destroys the menu that it shows and the shared one, which belongs to the
// frame also while a menu of the program's own, or none, stands in for it.
void DestroyFrameMenus(Window* frame);
// Also draws the bar.
void SetToolboxTitles(std::vector<MenuRow> titles);

// All the titles of the bar, from the left.
std::vector<MenuRow> BarTitles();

}  // namespace kz::win32
