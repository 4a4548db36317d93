// A process's share of the user menu bars.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/toolbox/menu_format.h"

namespace kz {

struct MenuProcessState {
    int16_t currentBar = 0;
    // The main bar that this process holds, which may differ from ProcessRecord::menuBarNumber
    // once that has been changed; 0 for none.
    int16_t heldMainBar = 0;
    // By position from 1: the main bar's menus, then the current bar's.
    std::vector<MenuHandle> slots;
};

}  // namespace kz
