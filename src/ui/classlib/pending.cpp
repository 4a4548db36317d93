// Stand-ins for what is declared but not written yet.
#include "ui/classlib/commands/command_observers.h"

namespace kz {

// No menu bar exists yet to register with a command, so none is ever told anything.
void MenuBarCommandChanged(MenuBar&, NamedCommand&) {}
void MenuBarCommandDestroyed(MenuBar&, NamedCommand&) {}

}  // namespace kz
