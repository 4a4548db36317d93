// Stand-ins for what is declared but not written yet.
#include <string>
#include <utility>
#include <vector>

#include "api/engine_bridge.h"
#include "api/entry_point.h"
#include "api/field_watch.h"
#include "api/listed_windows.h"
#include "api/package_routines.h"
#include "api/package_table.h"
#include "api/packages/plugin_areas_internal.h"
#include "api/plugin_areas.h"
#include "api/process_hooks.h"
#include "db/files/opening_hooks.h"
#include "db/files/structure_file.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/class_library_bridge.h"
#include "foundation/package_resources.h"
#include "language/errors.h"
#include "platform/toolbox/folders.h"
#include "platform/toolbox/paths.h"
#include "shell/event_log.h"
#include "shell/menus/help_menu.h"
#include "shell/preferences.h"
#include "shell/win32/file_operations.h"

namespace kz {

// Without the bridge the engine keeps no record of class-library windows.
void ReportAttachedWindow(BaseObject*, int16_t) {}

bool CallProcessEventHook(ProcessHookEvent) {
    return true;
}
void* EngineCallbackBlock() {
    return nullptr;
}

void* ListedWindowTarget(const WindowRecord*) {
    return nullptr;
}

}  // namespace kz
