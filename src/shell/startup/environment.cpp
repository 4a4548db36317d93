/*
 * Learns what the layer offers and acts on it. ReadEnvironment must run before
 * LoadEnvironmentPalette, which looks at two of the flags it fills; CheckLayerVersion asks the
 * layer directly and depends on neither.
 */
#include "shell/startup/environment.h"

#include <cstdlib>

#include "foundation/resources.h"
#include "platform/host/system_info.h"
#include "platform/toolbox/environment.h"
#include "shell/processes/scheduler.h"

namespace kz {
namespace {

constexpr int16_t kSystem7 = 0x0700;
constexpr int kEnvironmentPaletteId = 2000;
constexpr int16_t kLayerProblems = 164;

// A service that answers, with the bit of its answer set.
bool GestaltBit(FourCharCode selector, int bit) {
    const ResultOr<int32_t> answer = toolbox::Gestalt(selector);
    return answer.Ok() && (answer.value & (1 << bit)) != 0;
}

}  // namespace

void ReadEnvironment() {
    const SystemEnvironment system = toolbox::GetSystemEnvironment();
    const int16_t version = system.systemVersion;
    // Each place is a hexadecimal digit, so 7.5 is 0x0750: it passes the test against 0x074F,
    // while 7.4.5 (0x0745) does not.
    Environment = {
        .hasColorDrawing = system.hasColorDrawing,
        .systemVersion = version,
        .aboveSystem6 = version > 0x0603,
        .hasSystem7 = version > 0x06FF,
        .belowSystem9 = version < 0x0900,
        .aboveSystem74 = version >= kSystem7 && version > 0x074F,
        .hasColorMatching = version >= kSystem7 && toolbox::Gestalt("icmp"_code).Ok(),
        .hasVirtualMemory = version >= kSystem7 && GestaltBit("vm  "_code, 0),
        .defaultTextSize = 16,
    };
}

void LoadEnvironmentPalette() {
    // Both flags start out false, so without ReadEnvironment no palette is loaded.
    if (!Environment.aboveSystem6 || !Environment.hasColorDrawing) return;
    EnvironmentPalette = toolbox::GetNewPalette(kEnvironmentPaletteId);
    if (EnvironmentPalette != nullptr) SetDefaultPalette(EnvironmentPalette);
}

void CheckLayerVersion() {
    // An answer of any value will do; only a failed query ends the program.
    if (toolbox::Gestalt("dllv"_code).Ok()) return;
    host::WriteDiagnostic("KZ: " + std::string(GetIndStringCached(kLayerProblems, 1).View()));
    ExitProgram(EXIT_FAILURE);
}

}  // namespace kz
