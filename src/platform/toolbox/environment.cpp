/*
 * Answers questions about the system and the layer from fixed constants, and passes debugging
 * messages to the host's diagnostic output while a flag that starts off is on.
 */
#include "platform/toolbox/environment.h"

#include "platform/host/system_info.h"
#include "platform/toolbox/character_sets.h"

namespace kz {
namespace {

constexpr int16_t kSystemVersion = 0x0750;
constexpr int32_t kLayerVersion = 0x0102;

bool DebugStringsEnabled = false;

}  // namespace

ResultOr<int32_t> TbGestalt(FourCharCode selector) {
    switch (selector) {
        case "sysv"_code: return kSystemVersion;
        case "dllv"_code: return kLayerVersion;
        case "vm  "_code: return 1;
        default: return Failure{kUnknownGestaltSelector};
    }
}

SystemEnvironment TbSysEnvirons() {
    return {.systemVersion = kSystemVersion, .hasColorDrawing = true};
}

void EnableDebugStrings(bool enabled) {
    DebugStringsEnabled = enabled;
}

void TbDebugStr(std::string_view message) {
    // Text inside the layer is Mac Roman, so it becomes UTF-8 on its way out.
    if (DebugStringsEnabled) host::WriteDiagnostic(MacRomanToUtf8(message));
}

}  // namespace kz
