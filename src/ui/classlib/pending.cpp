// Stand-ins for what is declared but not written yet.
#include "ui/classlib/commands/command_observers.h"
#include "ui/classlib/pictures/picture_value.h"

namespace kz {

// Without the picture classes no stored picture can be read: the reader gets no value, as for a
// format it does not know.
std::unique_ptr<ValueBase> NewPictureValue(PictureFormat) {
    return nullptr;
}

// No menu or menu bar exists yet to register with a command, so none is ever told anything.
void MenuCommandChanged(Menu&, NamedCommand&) {}
void MenuBarCommandChanged(MenuBar&, NamedCommand&) {}
void MenuCommandDestroyed(Menu&, NamedCommand&) {}
void MenuBarCommandDestroyed(MenuBar&, NamedCommand&) {}

}  // namespace kz
