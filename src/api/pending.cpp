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
#include "foundation/classlib/containers/object_list.h"
#include "foundation/classlib/resource_files/toolbox_resource_file.h"
#include "foundation/package_resources.h"
#include "language/errors.h"
#include "platform/toolbox/folders.h"
#include "platform/toolbox/paths.h"
#include "shell/event_log.h"
#include "shell/menus/help_menu.h"
#include "shell/preferences.h"
#include "shell/win32/file_operations.h"

namespace kz {
// Without the entry-point dispatcher the environment comes from the shell itself: the program's
// resource file, which the shell noted before the class library started. The structure's
// resource files have no class yet and stay absent.
void EngineBridge::LoadEnvironment() {
    if (ApplicationResources == applicationResources_.get()) ApplicationResources = nullptr;
    applicationResources_.reset();
    if (ApplicationResourceFile != kNoResourceFile) {
        applicationResources_ = std::make_unique<ToolboxResourceFile>(ApplicationResourceFile);
    }
    delete std::exchange(LiveControllers, new ObjectList);
    ApplicationResources = applicationResources_.get();
}

// Without the dispatcher no alert can be shown, and the engine's event patches are the layer's own.
void EngineBridge::Alert(const String&) {}
void EngineBridge::SuspendEventPatches() {}
void EngineBridge::ResumeEventPatches() {}

// Without the bridge the engine keeps no record of class-library windows.
void ReportAttachedWindow(BaseObject*, int16_t) {}

// Without hot links no area subscribes to one.
void ForgetAreaSubscriber(int32_t) {}

// Without packages there is no watcher to tell.
void NotifyFieldWatchTarget(int32_t) {}

// Without packages no plug-in window is open.
WindowRecord* FindExternalWindow(int32_t) {
    return nullptr;
}
void CloseExternalWindowsOf(ProcessNumber) {}
void CloseAllExternalWindows() {}
int CountListedWindows() {
    return 0;
}
bool HandleExternalWindowEvent(EventRecord&) {
    return false;
}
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

namespace kz {

// Until the engine's look setting is reachable, every window takes the default look.
int16_t EngineBridge::GetInterfaceLook() {
    return -1;
}

// Notices the engine does not take yet.
void EngineBridge::SetWindowActive(NativeControlPane&, bool) {}
void EngineBridge::SetNewWindowKind(int16_t) {}

}  // namespace kz
