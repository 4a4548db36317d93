// Stand-ins for what is declared but not written yet.
#include "forms/runtime/objects/object_setup.h"

namespace kz {

// Only a plug-in package gives these meaning: the mode that a form's subforms hand on to their
// areas is the plug-in host's bookkeeping, and an external area's run-time state is kept by the
// package that draws it. While no package is loaded there is nothing to hand on or refresh.
void PassAreaModeToSubforms(FormWindow&, int16_t) {}
void RefreshExternalAreaState(Handle) {}

}  // namespace kz
