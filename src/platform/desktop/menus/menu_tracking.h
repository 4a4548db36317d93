// Lets the user choose from menus, by dragging, by clicking or from the keyboard. These loops own
// the input until the menus close, do not yield, and run the chosen row's action before returning.
#pragma once

#include "platform/desktop/menus/menu_model.h"
#include "platform/desktop/menus/menu_panel.h"

namespace kz {

enum class MenuOpener { Mouse, Keyboard };

// `titles` are those on the bar.
void TrackMenuBar(const std::vector<MenuRow>& titles, int firstTitle, MenuOpener opener);
void TrackPopUpMenu(MenuModel menu, const MenuPlacement& placement);

}  // namespace kz
