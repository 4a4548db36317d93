// A document's own port: a hidden window far off screen, for a document that must draw while no
// window of its own shows it (an area on another page of its form, a chart drawn for a method).
#pragma once

#include "chart/document/chart_document.h"
#include "platform/result_code.h"

namespace kz::chart {

// A hidden window 1000 pixels square with its top left corner at -32000, -32000 (a colour window
// when colour drawing is available), kept in `offscreenWindow` and owned by the document.
// kNoOffscreenWindow when it cannot be made. A document that has one keeps it.
[[nodiscard]] ResultCode MakeOwnPort(ChartDocument& document);
// Disposes of the window when the document owns it and is not about to open in a window of its
// own, which takes it over.
void DisposeOwnPort(ChartDocument& document);

}  // namespace kz::chart
