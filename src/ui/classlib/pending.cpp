// Stand-ins for what is declared but not written yet.
#include "ui/classlib/commands/command_observers.h"
#include "ui/classlib/panes/pane.h"

namespace kz {

// No menu or menu bar exists yet to register with a command, so none is ever told anything.
void MenuCommandChanged(Menu&, NamedCommand&) {}
void MenuBarCommandChanged(MenuBar&, NamedCommand&) {}
void MenuCommandDestroyed(Menu&, NamedCommand&) {}
void MenuBarCommandDestroyed(MenuBar&, NamedCommand&) {}

// Without menus there is nothing to pop up, so nothing is chosen.
int32_t Pane::PopUpMenuAt(ResourceFile&, int16_t, int32_t, int32_t, int16_t) {
    return 0;
}

}  // namespace kz
