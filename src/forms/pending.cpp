// Stand-ins for what is declared but not written yet.

#include "db/engine/queries/related_lookup.h"
#include "forms/form_objects.h"
#include "forms/form_runtime.h"
#include "forms/form_window.h"
#include "forms/front_window.h"
#include "forms/opening_hooks.h"
#include "forms/process_hooks.h"
#include "forms/runtime/form_window.h"
#include "language/errors.h"
#include "language/formats/number_formats.h"
#include "platform/toolbox/resources.h"
#include "shell/processes/switched_globals.h"

namespace kz {

// The table number has no name because it is not used: each call raises the same error.
void DrawRecordInFrontWindow(TableNumber) {
    RaiseNotAvailable();
}

void RefreshWindowStates() {}
void NotifySuspend() {}
// The answer does not depend on which windows are open.
bool HasFloatingForms() {
    return false;
}
// Null is returned each time, so a caller must cope with having no target.
void* FloatingFilterTarget() {
    return nullptr;
}
void ReleaseFormGlobals() {}

}  // namespace kz
