// The headers and footers of a quick report: their heights, texts, fonts, sizes and styles, the
// unit in which heights are shown, and the frame around the cells, in the form
// "Headers & Footers".
#pragma once

#include "print/quick/quick_report.h"

namespace kz {

// Changes the definition as the user works in the dialog; a cancel puts everything back. Yields
// until the dialog closes.
void RunHeadersAndFootersDialog(QuickReportDefinition& definition);

}  // namespace kz
