/*
 * Makes a hidden window for a document to draw into and takes it away again. The two calls share
 * `offscreenWindow` and the `ownsOffscreenWindow` mark, which is set here only for a window made
 * here, so disposal leaves a window without the mark alone.
 */
#include "chart/draw/own_port.h"

#include "chart/chart_results.h"
#include "chart/document/chart_globals.h"
#include "platform/toolbox/windows.h"

namespace kz::chart {

namespace {

constexpr int kFarAway = -32000;
constexpr int kOwnPortSize = 1000;

}  // namespace

ResultCode MakeOwnPort(ChartDocument& document) {
    if (document.offscreenWindow != nullptr) return kNoError;
    const Rect bounds{kFarAway, kFarAway, kFarAway + kOwnPortSize, kFarAway + kOwnPortSize};
    const ChartGlobals* globals = CurrentGlobals();
    const bool colour = globals == nullptr || globals->hasColor != 0;
    const auto make = colour ? toolbox::NewColorWindow : toolbox::NewWindow;
    WindowPtr window =
        make(nullptr, bounds, "", WindowShown::No, kPlainBoxWindow, nullptr, CloseBox::Without, 0);
    // Nothing is stored until the window exists, so a failed call leaves the document as it was
    // and can be tried again.
    if (window == nullptr) return kNoOffscreenWindow;
    document.offscreenWindow = window;
    document.ownsOffscreenWindow = 1;
    return kNoError;
}

void DisposeOwnPort(ChartDocument& document) {
    if (document.ownsOffscreenWindow == 0 || document.openInWindowRequest != 0) return;
    if (document.offscreenWindow != nullptr) toolbox::DisposeWindow(document.offscreenWindow);
    document.offscreenWindow = nullptr;
    document.ownsOffscreenWindow = 0;
}

}  // namespace kz::chart
