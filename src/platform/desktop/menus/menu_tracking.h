// Lets the user choose from menus, by dragging, by clicking or from the keyboard. These loops own
// the input until the menus close, do not yield, and run the chosen row's action before returning.
#pragma once

#include <functional>

#include "platform/desktop/menus/menu_model.h"
#include "platform/desktop/menus/menu_panel.h"

namespace kz {

enum class MenuOpener { Mouse, Keyboard };

// What the owner of a pop-up menu answers when the loop has handled the user's last action: the
// menu stays open, or closes with nothing chosen.
enum class MenuIdleAnswer { KeepOpen, Close };
using MenuIdleHook = std::function<MenuIdleAnswer()>;

// `titles` are those on the bar.
void TrackMenuBar(const std::vector<MenuRow>& titles, int firstTitle, MenuOpener opener);
// `idle`, when given, is asked after every move of the mouse and every tick; it must not take
// input from the queue.
void TrackPopUpMenu(MenuModel menu, const MenuPlacement& placement, MenuIdleHook idle = {});

// While one of these loops owns the input.
bool IsTrackingMenu();

}  // namespace kz
