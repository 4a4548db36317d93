// The frame's tool bar: a strip under the menu bar with one button for each menu item that has an
// icon, in menu-bar order. Pressing a button and releasing it over the button chooses its item.
//
// A menu's icons come from the list registered for it, or else from the program's 'Micn' resource
// of the menu's id:
//
//   i16 n, then n times: i16 item (0 for a gap), i16 colour icon id
//
// A registered list names a picture reference for each item: a colour icon id below 65536,
// 0x1nnnn the 'PICT' resource nnnn, 0x2nnnn the picture nnnn of the picture library.
//
// The buttons are built at the next idle after the bar shows, and again whenever the menu bar's
// menus change or a list is registered; their enabled state follows their items. The window,
// ToolBarWindow, and the hooks that the event loop calls are declared in editors/process_hooks.h.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/four_char_code.h"

namespace kz {

constexpr FourCharCode kMenuToolIconsType = "Micn"_code;
constexpr int kToolBarStripHeight = 32;

struct MenuToolIcon {
    int16_t item = 0;     // 0 for a gap
    int32_t picture = 0;  // a picture reference, as above
};

// Replaces the menu's list; an empty one removes it. Both schedule a rebuild of the buttons.
void SetMenuToolIcons(int16_t menuId, std::span<const MenuToolIcon> icons);
void RemoveMenuToolIcons(int16_t menuId);

struct ToolButton {
    int16_t left = 0;
    int16_t right = 0;
    int16_t menuId = 0;
    int16_t item = 0;
    bool enabled = false;
    bool shown = false;
    bool fromResource = false;  // a 'Micn' colour icon, else a registered picture reference
    int32_t picture = 0;
};

// As last built, in tool bar coordinates; empty while the bar is hidden or not built yet.
const std::vector<ToolButton>& CurrentToolButtons();

}  // namespace kz
