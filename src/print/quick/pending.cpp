// Stand-ins for what is declared but not written yet.
#include "language/errors.h"
#include "print/quick/editor/headers_dialog.h"
#include "print/quick/report_outputs.h"

namespace kz {

// The chart package, which draws the chart of the subtotals, is not part of this engine.
bool GraphQuickReport(QuickReportRun&) {
    RaiseNotAvailable();
    return false;
}

// The form of the dialog is not among the program's resources yet.
void RunHeadersAndFootersDialog(QuickReportDefinition&) {
    RaiseNotAvailable();
}

}  // namespace kz
