// Stand-ins for what is declared but not written yet.
#include "foundation/classlib/values/value_base.h"
#include "platform/toolbox/drawing/palettes.h"
#include "ui/classlib/control_looks.h"
#include "ui/classlib/interface_services.h"
#include "ui/classlib/picture_values.h"

namespace kz {

// The cursor manager, tip controller and clipboard are not written: their globals stay null, as
// when their memory is missing, and every user copes with that.
void CreateInterfaceServices() {}
void DestroyInterfaceServices() {}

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
// kind it does not know.
std::unique_ptr<ValueBase> NewPictureValueOfKind(int32_t) {
    return nullptr;
}

}  // namespace kz
