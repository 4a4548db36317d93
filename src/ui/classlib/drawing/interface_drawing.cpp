/*
 * Sets up the look registry when interface drawing starts and shuts it down when it stops.
 */
#include "ui/classlib/events/interface_services.h"
#include "ui/classlib/looks/control_look.h"

namespace kz {

void StartInterfaceDrawing() {
    InitLookRegistry();
}

void StopInterfaceDrawing() {
    ShutdownLookRegistry();
}

}  // namespace kz
