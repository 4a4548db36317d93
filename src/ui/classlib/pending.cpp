// Stand-ins for what is declared but not written yet.
#include "ui/classlib/menus/grid_menus.h"

namespace kz {

// The grids are not drawn yet: their popups build no native menu, so they show nothing and
// choose nothing.
PalettePopupMenu::PalettePopupMenu(Pane* owner, GdiPort*, int32_t commandId)
    : Menu(owner, commandId) {}
void PalettePopupMenu::BuildNative(GdiPort*, bool) {}
PatternPopupMenu::PatternPopupMenu(Pane* owner, GdiPort*, int32_t commandId)
    : Menu(owner, commandId) {}
void PatternPopupMenu::BuildNative(GdiPort*, bool) {}

}  // namespace kz
