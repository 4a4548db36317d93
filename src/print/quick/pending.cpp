// Stand-ins for what is declared but not written yet.
#include "language/errors.h"
#include "print/quick/report_outputs.h"

namespace kz {

// The chart package, which draws the chart of the subtotals, is not part of this engine.
bool GraphQuickReport(QuickReportRun&) {
    RaiseNotAvailable();
    return false;
}

}  // namespace kz
