// The facts of the system that the package's globals start from, and the check that keeps the
// screen's part of them true while documents are drawn.
#include "chart/chart_services.h"
#include "chart/document/menu_state.h"
#include "chart/objects/objects.h"
#include "chart/support/chart_defaults.h"
#include "chart/support/chart_palette.h"
#include "chart/support/chart_platform.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/script.h"

namespace kz::chart {
namespace {

// The layer keeps no numbered routine table, so the package takes it for the large table, in
// which every routine the layer provides has its number.
constexpr int16_t kLargeRoutineTable = 1024;
// The script routine, without which only the one script the layer has is counted: none.
constexpr uint16_t kScriptRoutine = 0xA8B5;

}  // namespace

void ReadSystemFacts(ChartGlobals& globals) {
    globals.trapCount = kLargeRoutineTable;
    globals.started = 1;
    globals.hasColor = 1;
    globals.useColorMenus = 1;
    globals.tempMemoryImages = 0;
    globals.scriptCount =
        TrapAvailable(kScriptRoutine)
            ? static_cast<int16_t>(toolbox::GetScriptVariable(ScriptVariable::ScriptCount))
            : int16_t{0};
    const InternationalFormats& formats = toolbox::GetInternationalFormats();
    globals.decimalPoint = static_cast<uint8_t>(formats.decimalPoint);
    globals.dateOrder = static_cast<int16_t>(formats.dateOrder);
    globals.screenRect = toolbox::GetDesktopPort()->portRect;
}

void CheckScreenDepth(ChartDocument& document) {
    ChartGlobals* globals = CurrentGlobals();
    if (globals == nullptr || globals->hasColor == 0) return;
    const ScreenDevice* deepest = DeepestDevice();
    if (deepest != nullptr && deepest->depth != globals->screenDepth) {
        OpenOffscreenPort(*globals);
        // Every document's images were made for the old depth, not only this one's.
        for (const auto& open : globals->documentList) DropImageCaches(open->objectList);
    }
    const int16_t colours = MainScreenColours();
    if (colours == globals->screenColors) return;
    globals->screenColors = colours;
    SetColorMenuSize(document, colours);
}

}  // namespace kz::chart
