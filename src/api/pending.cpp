// Stand-ins for what is declared but not written yet.
#include "api/listed_windows.h"
#include "api/package_resources.h"
#include "api/process_hooks.h"

namespace kz {

void BroadcastProcessCreated(ProcessNumber) {}
void BroadcastProcessEnded(ProcessNumber) {}
void CloseExternalWindowsOf(ProcessNumber) {}
void CloseAllExternalWindows() {}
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

}  // namespace kz
