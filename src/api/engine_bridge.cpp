#include "api/engine_bridge.h"

#include <algorithm>
#include <string>
#include <utility>

#include "editors/tip_window.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/containers/object_list.h"
#include "foundation/classlib/resource_files/resource_file.h"
#include "foundation/classlib/system/engine_link.h"
#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/text/strings.h"
#include "platform/graphics/region.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/windows.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/events/interface_services.h"
#include "ui/classlib/panes/pane.h"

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

namespace {

constexpr size_t kLongestTip = 80;

}  // namespace

void EngineBridge::ShowTip(const String& text, Pane& pane, const PanePoint* point) {
    WindowRecord* window = pane.GetNativeWindow();
    if (window == nullptr) return;
    std::string characters = text.ToBytes();
    if (characters.size() > kLongestTip) characters.resize(kLongestTip);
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
    const Point global = TbLocalToGlobal(Point(
        static_cast<int16_t>(std::clamp<int64_t>(int64_t{point->GetV()} + top, -32767, 32767)),
        static_cast<int16_t>(std::clamp<int64_t>(int64_t{point->GetH()} + left, -32767, 32767))));
    static_cast<void>(ShowTipWindow(PString255(characters), anchor, global.h, global.v));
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
