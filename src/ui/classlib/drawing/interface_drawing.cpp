#include "ui/classlib/drawing/cached_font.h"
#include "ui/classlib/events/interface_services.h"
#include "ui/classlib/looks/control_look.h"

namespace kz {

void StartInterfaceDrawing() {
    InitLookRegistry();
}

void StopInterfaceDrawing() {
    ShutdownLookRegistry();
    ForgetCachedFonts();
}

}  // namespace kz
