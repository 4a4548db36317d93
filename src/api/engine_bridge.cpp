#include "api/engine_bridge.h"

#include <algorithm>
#include <string>
#include <utility>

#include "api/bridge/bridge_call.h"
#include "api/bridge/engine_resource_file.h"
#include "editors/tip_window.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/containers/object_list.h"
#include "foundation/classlib/resource_files/toolbox_resource_file.h"
#include "foundation/classlib/system/engine_link.h"
#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/text/strings.h"
#include "platform/graphics/region.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/windows.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/events/event_loop.h"
#include "ui/classlib/events/interface_services.h"
#include "ui/classlib/panes/pane.h"

namespace kz {

namespace {

// What the engine's preferences selector is asked: to open the file for one more user, or to let
// one go.
enum PreferencesRequest : uint8_t { kReleasePreferences = 0, kOpenPreferences = 1 };

// A Toolbox resource file that the engine answered, or null for none.
std::unique_ptr<ToolboxResourceFile> LentFile(int32_t file) {
    if (file <= 0 || file > INT16_MAX) return nullptr;
    return std::make_unique<ToolboxResourceFile>(static_cast<ResourceFileRef>(file));
}

}  // namespace

EngineBridge::EngineBridge(EngineEntryPoint callback) {
    EngineCallback = callback;
    LiveControllers = new ObjectList;
    LoadEnvironment();
}

EngineBridge::~EngineBridge() {
    delete std::exchange(LiveControllers, nullptr);
    if (ApplicationResources == applicationResources_.get()) ApplicationResources = nullptr;
}

ResourceFile* EngineBridge::GetApplicationResources() const {
    return applicationResources_.get();
}

ResourceFile* EngineBridge::GetEngineResourceFile() const {
    return engineResources_.get();
}

// A failed environment call leaves the block as the engine wrote it; the files it names are then
// absent rather than guessed.
void EngineBridge::LoadEnvironment() {
    BridgeCall call;
    call.Send(KZEpGetEnvironment);
    if (ApplicationResources == applicationResources_.get()) ApplicationResources = nullptr;
    applicationResources_.reset();
    if (call.Succeeded()) applicationResources_ = LentFile(call->longint);
    engineResources_ = std::make_unique<EngineResourceFile>();
    delete std::exchange(LiveControllers, new ObjectList);
    ApplicationResources = applicationResources_.get();
}

ResourceFile* EngineBridge::OpenPreferencesFile() {
    BridgeCall call;
    call->flag1 = kOpenPreferences;
    call.Send(KZEpOpenEngineResourceFile);
    if (!call.Succeeded() || call->number1 == 0) return nullptr;
    preferences_ = LentFile(call->number1);
    return preferences_.get();
}

void EngineBridge::ClosePreferencesFile() {
    preferences_.reset();
    BridgeCall call;
    call->flag1 = kReleasePreferences;
    call.Send(KZEpOpenEngineResourceFile);
}

void EngineBridge::AlertResourceText(ResourceFile& file, int16_t listId, int16_t index) {
    Text255 text;
    file.GetStringListItem(text, listId, index);
    if (!text.IsEmpty()) Alert(text);
}

bool EngineBridge::ConfirmResourceText(ResourceFile& file, int16_t listId, int16_t index) {
    Text255 text;
    file.GetStringListItem(text, listId, index);
    return !text.IsEmpty() && Confirm(text);
}

// The engine has no tip window of its own for the class library, so the class library's is shown
// at the place the engine would show it.
void EngineBridge::ShowTip(const String& text, Pane& pane, const PanePoint* point) {
    WindowRecord* window = pane.GetNativeWindow();
    if (window == nullptr) return;
    std::string characters = text.ToBytes();
    if (characters.size() > kLongestBlockAlpha) characters.resize(kLongestBlockAlpha);
    // The pane's rectangle and the point are in the window's coordinates; the tip's place is
    // global.
    int32_t left = 0;
    int32_t top = 0;
    pane.GetAbsoluteOrigin(left, top);
    const Rect anchor =
        ClampedRect(top, left, int64_t{top} + pane.GetHeight(), int64_t{left} + pane.GetWidth());
    const ScopedPort inWindow(window);
    if (point == nullptr) {
        static_cast<void>(ShowTipWindow(PString255(characters), anchor));
        return;
    }
    const Point global = toolbox::LocalToGlobal(Point(
        static_cast<int16_t>(std::clamp<int64_t>(int64_t{point->GetV()} + top, -32767, 32767)),
        static_cast<int16_t>(std::clamp<int64_t>(int64_t{point->GetH()} + left, -32767, 32767))));
    static_cast<void>(ShowTipWindow(PString255(characters), anchor, global.h, global.v));
}

void ReloadBridgeEnvironment() {
    if (TheBridge != nullptr) TheBridge->LoadEnvironment();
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
    InstallWheelHandler();
}

void StopClassLibrary() {
    RemoveWheelHandler();
    StopInterfaceDrawing();
    DestroyInterfaceServices();
    delete std::exchange(TheBridge, nullptr);
    delete std::exchange(TheSystem, nullptr);
    StopClassLibraryCore();
}

}  // namespace kz
