#include "shell/progress/progress_routine.h"

#include <string>

#include "platform/toolbox/files.h"
#include "platform/toolbox/resources/resource_byte_order.h"
#include "shell/resources/companion_files.h"
#include "shell/win32/libraries.h"

namespace kz {
namespace {

struct ProgressModule {
    bool sought = false;
    ProgressHandler handler;
};

ProgressModule LoadedProgressModule;

// Only the copy beside the program will do: a bare name would also be sought in the current
// folder, which the user chooses.
std::string ProgressModulePath() {
    std::string path = win32::GetModuleFileNameA();
    path.erase(path.find_last_of("\\/") + 1);
    return path + std::string(kProgressModuleName);
}

ProgressHandler LoadProgressModule() {
    const std::string path = ProgressModulePath();
    const win32::Module module = LoadLibraryByName(path);
    const auto routine =
        GetLibraryProc<std::remove_pointer_t<ProgressRoutine>>(module, kProgressModuleRoutine);
    if (routine == nullptr) {
        UnloadLibrary(module);
        return {};
    }
    ProgressHandler handler{.routine = routine};
    const CurrentResourceFileScope keep;
    handler.resources = OpenRsrResourceFile(path, kDefaultVolume, FilePermission::Read);
    if (handler.resources != kNoResourceFile) {
        const auto flipper =
            GetLibraryProc<std::remove_pointer_t<ResourceFileProc>>(module, kProgressModuleFlipper);
        if (flipper != nullptr) toolbox::SetResourceFileConverter(handler.resources, flipper);
    }
    return handler;
}

}  // namespace

ProgressHandler FindProgressHandler() {
    if (InstalledProgressHandler.routine != nullptr) return InstalledProgressHandler;
    if (!LoadedProgressModule.sought) {
        LoadedProgressModule = {.sought = true, .handler = LoadProgressModule()};
    }
    return LoadedProgressModule.handler;
}

}  // namespace kz
