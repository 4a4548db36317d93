// Stand-ins for what is declared but not written yet.
#include <utility>

#include "api/class_library_bridge.h"
#include "api/engine_bridge.h"
#include "api/entry_point.h"
#include "api/field_watch.h"
#include "api/listed_windows.h"
#include "api/opening_hooks.h"
#include "api/package_resources.h"
#include "api/package_routines.h"
#include "api/plugin_areas.h"
#include "api/process_hooks.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/containers/object_list.h"
#include "foundation/classlib/resource_files/toolbox_resource_file.h"
#include "language/errors.h"
#include "shell/preferences.h"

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

void EntryPointDispatcher(int32_t, EntryParamBlock*) {
    RaiseNotAvailable();
}

// Without the bridge the engine keeps no record of class-library windows.
void ReportAttachedWindow(BaseObject*, int16_t) {}

// Without packages no area has an owner: its events go nowhere and nothing is answered.
void DispatchPluginAreaEvent(Handle, AreaEventKind) {}
void InitPluginArea(Handle, int32_t, int16_t, int16_t, int16_t) {}

// Without packages there is no watcher to tell.
void NotifyFieldWatchTarget(int32_t) {}

void LoadPackages() {}
void InitialisePackages() {}

void BroadcastProcessCreated(ProcessNumber) {}
void BroadcastProcessEnded(ProcessNumber) {}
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
void UnloadPackages() {}

std::optional<PackageThemeList> FindPackageThemeList(int16_t) {
    return std::nullopt;
}

void* ListedWindowTarget(const WindowRecord*) {
    return nullptr;
}

int FindRoutineNumber(PStringView) {
    return 0;
}
int FindRoutineInPackage(int16_t, int16_t) {
    return 0;
}
const RoutineEntry* FindRoutineEntry(int) {
    return nullptr;
}
void CallPackageRoutine(int, std::span<const Ref32<void>>, int32_t*) {
    RaiseNotAvailable();
}

// No package has areas in forms until plug-in areas are hosted.
void DrawPluginArea(Handle, const Rect&) {}

}  // namespace kz
