// Stand-ins for what is declared but not written yet.
#include "forms/runtime/object_setup.h"

namespace kz {

// Included lists keep no mode of their plug-in areas yet, and external areas no run-time state
// beside the object: there is nothing to hand on or refresh.
void PassAreaModeToSubforms(FormWindow&, int16_t) {}
void RefreshExternalAreaState(Handle) {}

}  // namespace kz
