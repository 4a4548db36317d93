/*
 * Closing chart windows is split into asking and answering: a request only sets a flag on each
 * document running its own window loop, and the caller can then poll a window or have its request
 * answered at once.
 */
#include "chart/window_closing.h"

#include "chart/document/chart_globals.h"
#include "chart/editor/chart_window.h"
#include "platform/toolbox/drawing/guards.h"

namespace kz::chart {
namespace {

ChartDocument* DocumentOfWindow(const WindowRecord* window) {
    ChartGlobals* globals = CurrentGlobals();
    // A document may have no window, so a null argument would match it if let through.
    if (globals == nullptr || window == nullptr) return nullptr;
    for (const auto& document : globals->documentList) {
        if (document->window == window) return document.get();
    }
    return nullptr;
}

bool RunsItsLoop(const ChartDocument& document) {
    return document.hostKind == HostKind::OwnWindow && document.window != nullptr &&
           document.running != 0;
}

}  // namespace

std::vector<WindowRecord*> RequestChartWindowsClose() {
    std::vector<WindowRecord*> asked;
    ChartGlobals* globals = CurrentGlobals();
    if (globals == nullptr) return asked;
    for (const auto& document : globals->documentList) {
        // A document asked earlier but not yet confirmed is listed again, so repeated calls keep
        // returning it.
        if (!RunsItsLoop(*document) || document->closeConfirmed != 0) continue;
        document->closeRequested = 1;
        asked.push_back(document->window);
    }
    return asked;
}

bool IsChartWindowInLoop(const WindowRecord* window) {
    const ChartDocument* document = DocumentOfWindow(window);
    return document != nullptr && RunsItsLoop(*document);
}

bool AwaitsCloseAnswer(const WindowRecord* window) {
    const ChartDocument* document = DocumentOfWindow(window);
    return document != nullptr && document->closeRequested != 0 && RunsItsLoop(*document);
}

void AnswerCloseNow(const WindowRecord* window) {
    ChartDocument* document = DocumentOfWindow(window);
    // Without a pending request nothing happens; unlike AwaitsCloseAnswer, this does not require
    // the loop to be running.
    if (document == nullptr || document->closeRequested == 0) return;
    const ScopedPort keepPort;
    AnswerCloseRequest(*document);
}

}  // namespace kz::chart
