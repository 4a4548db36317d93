// The document the chart's routines work on, and the port it draws in.
#include "chart/chart_services.h"
#include "chart/draw/view.h"
#include "platform/toolbox/drawing/port.h"

namespace kz::chart {

Port* DrawingPortOf(const ChartDocument& document) {
    if (document.offscreenWindow != nullptr) return document.offscreenWindow;
    if (document.window != nullptr) return document.window;
    return IsLivePort(document.port) ? document.port : nullptr;
}

void SetCurrentDocument(ChartGlobals& globals, ChartDocument& document) {
    globals.currentDocument = &document;
    if (Port* port = DrawingPortOf(document)) toolbox::SetPort(port);
    // A document that was never laid out (a hidden one) has no scroll origin of its own.
    if (!document.drawRect.IsEmpty()) SetOriginFromLayout(document);
}

}  // namespace kz::chart
