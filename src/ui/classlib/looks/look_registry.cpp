// The four look objects, made at the class library's start-up and deleted at its shutdown.
#include <memory>

#include "api/engine_bridge.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/looks/control_looks.h"
#include "ui/classlib/looks/looks.h"

namespace kz {

namespace {

std::array<std::unique_ptr<ControlLook>, 4> Looks;

std::unique_ptr<ControlLook> MakeLook(int16_t index) {
    if (index == look_index::kFlat) return std::make_unique<MacLook>();
    if (index == look_index::kGreyRamp) return std::make_unique<CopLook>();
    return std::make_unique<WinLook>();
}

}  // namespace

void InitLookRegistry() {
    if (Looks[0]) return;
    for (int16_t index = 0; index < 4; ++index) Looks[static_cast<size_t>(index)] = MakeLook(index);
}

void ShutdownLookRegistry() {
    for (std::unique_ptr<ControlLook>& look : Looks) look.reset();
    GdiPort::ReleaseSharedObjects();
}

ControlLook* GetCurrentLookObject() {
    // The engine's code is the index itself; its default look is the system look.
    const int16_t code = TheBridge != nullptr ? TheBridge->GetInterfaceLook() : -1;
    return GetLookObject(code < 0 ? look_index::kSystem : code);
}

ControlLook* GetLookObject(int16_t index) {
    if (index < look_index::kFlat || index > look_index::kGreyRamp) index = look_index::kSystem;
    return Looks[static_cast<size_t>(index)].get();
}

uint32_t GetLookObjectColor(int lookIndex, int role) {
    // Before the class library starts, a look of its own answers; looks hold nothing but icons.
    const auto index = static_cast<int16_t>(lookIndex >= 0 && lookIndex <= 3 ? lookIndex : 2);
    ControlLook* look = GetLookObject(index);
    std::unique_ptr<ControlLook> own;
    if (look == nullptr) {
        own = MakeLook(index);
        look = own.get();
    }
    WindowsColor color = look->GetColor(static_cast<int16_t>(role));
    // The roles that a look leaves open take the system look's colour.
    if (color == kNoLookColor) color = WinLook().GetColor(static_cast<int16_t>(role));
    return color == kNoLookColor ? 0 : color;
}

}  // namespace kz
