// Pop-up menus of any length. The layer shows at most 32767 items of a menu and answers a choice
// in 16 bits, so a longer menu is shown cut short, with a last item that offers every item of the
// menu in a list chooser. Neither the menu nor the chooser lets another process run.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/toolbox/menus.h"

namespace kz {

// The longest menu that the layer shows whole. A longer one shows its first items, up to one less
// than this, and then the item that opens the chooser.
constexpr int kLongestPopUpMenu = 32767;

// A choice with the item's own number, which may lie beyond 32767; all zeros for none.
struct LongMenuChoice {
    int16_t menuId = 0;
    int32_t item = 0;

    explicit operator bool() const { return item != 0; }
    friend bool operator==(LongMenuChoice, LongMenuChoice) = default;
};

// Pops the menu up through the layer's native pop-up, which puts the menu's top left corner at the
// global point; `item`, the item to show, is passed on to it. A menu without items answers none at
// once; a menu that the layer shows whole is shown unchanged, and so is a longer one when memory is
// too short for its cut copy. The menu itself never changes.
LongMenuChoice PopUpMenuSelectLarge(MenuHandle menu, int top, int left, int item);
// The same for the menu of that id in the menu list, at a point of the current port.
LongMenuChoice PopUpMenuAtLocalPoint(Point local, int16_t menuId, int item);

}  // namespace kz
