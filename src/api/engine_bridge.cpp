#include "api/engine_bridge.h"

#include <utility>

#include "foundation/classlib/class_library.h"
#include "foundation/classlib/containers/object_list.h"
#include "foundation/classlib/resource_files/resource_file.h"
#include "foundation/classlib/system/engine_link.h"
#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/text/strings.h"
#include "ui/classlib/events/interface_services.h"

namespace kz {

EngineBridge::EngineBridge(EngineEntryPoint callback) {
    EngineCallback = callback;
    LiveControllers = new ObjectList;
    LoadEnvironment();
}

EngineBridge::~EngineBridge() {
    delete std::exchange(LiveControllers, nullptr);
    if (ApplicationResources == applicationResources_.get()) ApplicationResources = nullptr;
}

void EngineBridge::AlertResourceText(ResourceFile& file, int16_t listId, int16_t index) {
    Text255 text;
    file.GetStringListItem(text, listId, index);
    if (!text.IsEmpty()) Alert(text);
}

bool EngineLinked() {
    return TheBridge != nullptr;
}

void AlertThroughEngine(const String& text) {
    if (TheBridge != nullptr) TheBridge->Alert(text);
}

void AlertResourceTextThroughEngine(ResourceFile& file, int16_t listId, int16_t index) {
    if (TheBridge != nullptr) TheBridge->AlertResourceText(file, listId, index);
}

void SuspendEngineEventPatches() {
    if (TheBridge != nullptr) TheBridge->SuspendEventPatches();
}

void ResumeEngineEventPatches() {
    if (TheBridge != nullptr) TheBridge->ResumeEventPatches();
}

namespace {

void StartSystemServices() {
    TheSystem = new SystemServices;
    if (TheSystem == nullptr) return;
    if (ApplicationResources != nullptr) TheSystem->LoadFileMaps(*ApplicationResources);
    TheSystem->EnumerateFonts();
}

}  // namespace

void StartClassLibrary(EngineEntryPoint callback) {
    static_cast<void>(StartClassLibraryCore());
    TheBridge = new EngineBridge(callback);
    StartSystemServices();
    CreateInterfaceServices();
    StartInterfaceDrawing();
}

void StopClassLibrary() {
    StopInterfaceDrawing();
    DestroyInterfaceServices();
    delete std::exchange(TheBridge, nullptr);
    delete std::exchange(TheSystem, nullptr);
    StopClassLibraryCore();
}

}  // namespace kz
