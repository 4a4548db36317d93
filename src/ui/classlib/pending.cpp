// Stand-ins for what is declared but not written yet.
#include "ui/classlib/interface_services.h"

namespace kz {

// The cursor manager, tip controller and clipboard are not written: their globals stay null, as
// when their memory is missing, and every user copes with that.
void CreateInterfaceServices() {}
void DestroyInterfaceServices() {}

// Without the drawing classes there is nothing to set up or end.
void StartInterfaceDrawing() {}
void StopInterfaceDrawing() {}

}  // namespace kz
