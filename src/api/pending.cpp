// Stand-ins for what is declared but not written yet.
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

}  // namespace kz
