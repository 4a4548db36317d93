// The strip of menu titles along the top of the screen.
#pragma once

#include <optional>
#include <vector>

#include "platform/desktop/menus/menu_model.h"

namespace kz {

// Fits the bar to the screen and draws it; only the texts and their states are kept.
void ShowMenuBar(const std::vector<MenuRow>& titles);
void HideMenuBar();
// Empty while it is hidden.
Rect MenuBarRect();

Rect MenuTitleRect(int index);
std::optional<int> MenuTitleAt(Point point);
void HighlightMenuTitle(std::optional<int> index);

}  // namespace kz
