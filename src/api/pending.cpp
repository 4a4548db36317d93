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
namespace {

// A package is a file of the engine's package type, or a library as this system writes them.
constexpr std::string_view kPackageExtensions[] = {"KZX", "SO", "DLL"};

bool HoldsPackages(const std::string& folder) {
    for (const std::string_view extension : kPackageExtensions) {
        const auto [code, names] =
            FindFolderEntries(folder + "*." + std::string(extension), EntryKind::File);
        if (code == kNoError && !names.empty()) return true;
    }
    return false;
}

// The folders that packages are loaded from, in that order: the one beside the structure file,
// then the one beside the engine's resource file.
std::vector<std::string> PackageFolders() {
    const std::string name = std::string(PluginFolderName().View()) + "\\";
    std::vector<std::string> folders;
    if (const auto [code, structureFolder] = HostPathOf("", StructureFolder); code == kNoError) {
        folders.push_back(EngineFolderPathOf(structureFolder) + name);
    }
    const std::string engineFolder = TbMakeAppFilePath("") + name;
    if (folders.empty() || folders.front() != engineFolder) folders.push_back(engineFolder);
    return folders;
}

}  // namespace

// Without the bridge the engine keeps no record of class-library windows.
void ReportAttachedWindow(BaseObject*, int16_t) {}

// Without packages no area has an owner: its events go nowhere and nothing is answered.
void DispatchPluginAreaEvent(Handle, AreaEventKind) {}
void RouteAreaEvent(Handle, AreaEventKind) {}
bool PackageTakesAreaInitEvents(int16_t) {
    return false;
}

// Without packages there is no watcher to tell.
void NotifyFieldWatchTarget(int32_t) {}

// No package is loaded, so their routines stay unknown to methods and their areas empty. A user
// who has put packages in a package folder finds why in the event log, once for each folder.
void LoadPackages() {
    for (const std::string& folder : PackageFolders()) {
        if (!HoldsPackages(folder)) continue;
        const PString255 shown(folder);
        WriteEventLogEntry(LogEvent::PackagesNotLoaded, {PStringView(shown)});
    }
}
// The class library's environment is read again for the database just opened.
void InitialisePackages() {
    ReloadBridgeEnvironment();
}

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
