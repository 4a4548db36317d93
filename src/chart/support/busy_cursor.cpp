/*
 * Keeps the cursor in step with the `busyNesting` count in the globals, so nested work shows one
 * watch from the outermost start to the outermost end, and does nothing while there are no
 * globals.
 */
#include "chart/support/busy_cursor.h"

#include "chart/document/chart_globals.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/drawing/icons.h"

namespace kz::chart {

namespace {

bool TipShown(const ChartGlobals& globals) {
    return globals.currentDocument != nullptr && globals.currentDocument->tipShown != 0;
}

void ShowCursor(ChartCursor cursor) {
    if (cursor == ChartCursor::Arrow) return toolbox::SetCursor(ArrowCursor());
    const Cursor* shape = toolbox::GetCursor(static_cast<int>(cursor));
    toolbox::SetCursor(shape != nullptr ? *shape : ArrowCursor());
}

}  // namespace

void BeginBusy() {
    ChartGlobals* globals = CurrentGlobals();
    if (globals == nullptr) return;
    if (globals->busyNesting == 0 && !TipShown(*globals)) {
        if (const Cursor* watch = toolbox::GetCursor(kWatchCursor)) toolbox::SetCursor(*watch);
    }
    // Cleared after the test above: a tip that is up holds back the watch for this outermost span.
    if (globals->currentDocument != nullptr) globals->currentDocument->tipShown = 0;
    ++globals->busyNesting;
}

void EndBusy() {
    EndBusyWith(ChartCursor::Arrow);
}

void EndBusyWith(ChartCursor cursor) {
    ChartGlobals* globals = CurrentGlobals();
    if (globals == nullptr) return;
    if (globals->busyNesting > 0) --globals->busyNesting;
    // A surplus end leaves the count at 0 but still puts up the cursor.
    if (globals->busyNesting == 0) ShowCursor(cursor);
}

}  // namespace kz::chart
