// The editor's format menus: font (8), size (9), style (10), text colour (11), justification
// (12), fill (19), fill colour (20), pen (21), pen colour (22), line width (23), line ends (24)
// and arrange (25). A choice becomes an attribute value applied to the selection, the edited text
// or the document's defaults (attributes.h), or an arrangement (arrange.h); then the menu's check
// mark moves to the new current value. Each first drops the pending undo, so that the change is
// the one step that Undo takes back. Those that run a dialog yield while it is up.
#pragma once

#include <cstdint>

#include "chart/document/chart_document.h"
#include "platform/result_code.h"

namespace kz::chart {

// FormatMenuCommand (declared with the other menu handlers, chart_services.h) runs item `item` of
// editor menu `menu`. It answers kNoError for a menu that is not one of the above (nothing
// happens), and the failure of an arrangement or a dialog otherwise; a cancelled dialog changes
// nothing and answers kNoError.

// The values of the line width menu's items 1 to 5.
inline constexpr int16_t kLineWidths[] = {256, 1024, 2048, 4096, 6144};

}  // namespace kz::chart
