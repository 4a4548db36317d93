// Stand-ins for what is declared but not written yet.
#include "platform/toolbox/drawing/palettes.h"
#include "ui/classlib/commands/command_observers.h"
#include "ui/classlib/events/interface_services.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/looks/control_looks.h"
#include "ui/classlib/pictures/picture_value.h"

namespace kz {

// Without the drawing classes there is nothing to set up or end.
void StartInterfaceDrawing() {}
void StopInterfaceDrawing() {}

// Until the control looks exist, every look answers the system scheme's colour of the role.
uint32_t GetLookObjectColor(int, int role) {
    SystemColor color = SystemColor::ButtonFace;
    switch (role) {
        case 22: color = SystemColor::DarkShadow; break;
        case 25: color = SystemColor::WindowText; break;
        case 26: color = SystemColor::ButtonText; break;
        case 27: color = SystemColor::Window; break;
        case 30: color = SystemColor::Highlight; break;
        default: break;
    }
    const RGBColor rgb = TbGetSysColorRGB(color);
    return static_cast<uint32_t>(rgb.blue >> 8) << 16 | static_cast<uint32_t>(rgb.green >> 8) << 8 |
           static_cast<uint32_t>(rgb.red >> 8);
}

// Without the picture classes no stored picture can be read: the reader gets no value, as for a
// format it does not know.
std::unique_ptr<ValueBase> NewPictureValue(PictureFormat) {
    return nullptr;
}

// The look registry is not built: there is no look object yet, and ports draw their defaults.
ControlLook* GetLookObject(int16_t) {
    return nullptr;
}
void InitLookRegistry() {}
void ShutdownLookRegistry() {}

// No menu or menu bar exists yet to register with a command, so none is ever told anything.
void MenuCommandChanged(Menu&, NamedCommand&) {}
void MenuBarCommandChanged(MenuBar&, NamedCommand&) {}
void MenuCommandDestroyed(Menu&, NamedCommand&) {}
void MenuBarCommandDestroyed(MenuBar&, NamedCommand&) {}

}  // namespace kz
