// Shared by the menu calls.
#pragma once

#include "platform/toolbox/menu_format.h"

namespace kz {

// A menu list may outlive its menus, so every handle is checked before it is followed.
bool IsMenu(MenuHandle menu);
// Without title or items when it is no menu.
MenuData ContentsOf(MenuHandle menu);

void RemoveFromMenuList(MenuHandle menu);

}  // namespace kz
