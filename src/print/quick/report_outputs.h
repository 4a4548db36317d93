// The outputs of a quick report besides the printer, which GenerateQuickReport chooses by the
// definition's destination.
#pragma once

#include "print/quick/report_run.h"

namespace kz {

// Writes the report's lines to a text file that the user names, the columns separated by the
// process's export delimiters. The run has been prepared. Yields.
bool ExportQuickReportText(QuickReportRun& run);

// The subtotals of the break levels as a chart. Yields.
bool GraphQuickReport(QuickReportRun& run);

}  // namespace kz
