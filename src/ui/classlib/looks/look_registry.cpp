// The four look objects, made at the class library's start-up and deleted at its shutdown.
#include <memory>

#include "ui/classlib/looks/control_looks.h"
#include "ui/classlib/looks/looks.h"

namespace kz {

namespace {

std::array<std::unique_ptr<ControlLook>, 4> Looks;

}  // namespace

void InitLookRegistry() {
    if (Looks[0]) return;
    Looks[0] = std::make_unique<MacLook>();
    Looks[1] = std::make_unique<WinLook>();
    Looks[2] = std::make_unique<WinLook>();
    Looks[3] = std::make_unique<CopLook>();
}

void ShutdownLookRegistry() {
    for (std::unique_ptr<ControlLook>& look : Looks) look.reset();
}

ControlLook* GetLookObject(int16_t index) {
    if (index < 0 || index > 3) index = look_index::kSystem;
    return Looks[static_cast<size_t>(index)].get();
}

uint32_t GetLookObjectColor(int lookIndex, int role) {
    const bool started = Looks[0] != nullptr;
    if (!started) InitLookRegistry();
    ControlLook* look = GetLookObject(static_cast<int16_t>(lookIndex));
    WindowsColor color = look->GetColor(static_cast<int16_t>(role));
    // The roles that a look leaves open take the system look's colour.
    if (color == kNoLookColor) color = GetLookObject(look_index::kSystem)->GetColor(role);
    if (!started) ShutdownLookRegistry();
    return color == kNoLookColor ? 0 : color;
}

}  // namespace kz
