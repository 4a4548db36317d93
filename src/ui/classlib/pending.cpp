// Stand-ins for what is declared but not written yet.
#include "ui/classlib/commands/command_observers.h"
#include "ui/classlib/menus/grid_menus.h"

namespace kz {

// No menu bar exists yet to register with a command, so none is ever told anything.
void MenuBarCommandChanged(MenuBar&, NamedCommand&) {}
void MenuBarCommandDestroyed(MenuBar&, NamedCommand&) {}

// The grids are not drawn yet: their popups build no native menu, so they show nothing and
// choose nothing.
PalettePopupMenu::PalettePopupMenu(Pane* owner, GdiPort*, int32_t commandId)
    : Menu(owner, commandId) {}
void PalettePopupMenu::BuildNative(GdiPort*, bool) {}
PatternPopupMenu::PatternPopupMenu(Pane* owner, GdiPort*, int32_t commandId)
    : Menu(owner, commandId) {}
void PatternPopupMenu::BuildNative(GdiPort*, bool) {}

}  // namespace kz
