/*
 * Makes a report from a definition by sending one run to the printer, a text file or a chart. The
 * run is prepared once, and the chosen output sorts and walks the records. Process-wide state is
 * set before the run and put back or cleared after it, so one report does not affect the next.
 */
#include <vector>

#include "db/engine/table_state.h"
#include "language/errors.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/drawing/icons.h"
#include "print/print_job.h"
#include "print/print_process_state.h"
#include "print/quick/report_outputs.h"
#include "print/quick/report_printing.h"
#include "print/quick/report_run.h"
#include "shell/processes/process_record.h"
#include "shell/shims/printing.h"

namespace kz {
namespace {

void ShowWatch() {
    if (const Cursor* watch = toolbox::GetCursor(kWatchCursor)) toolbox::SetCursor(*watch);
}

// When dialogs are skipped the record is only validated and the answer is yes whatever that finds;
// otherwise the user's answer decides.
bool AcceptPrintSettings(ReportDialogs dialogs) {
    if (dialogs == ReportDialogs::Skipped) {
        static_cast<void>(toolbox::ValidatePrintRecord(EnginePrintRecord()));
        return true;
    }
    return PrintJobDialog(EnginePrintRecord(), PreviewChoice::Offered);
}

bool PrintReport(QuickReportRun& run, ReportDialogs dialogs) {
    FinishOwnOpenPage();
    ShowWatch();
    if (OpenPrinting() != kNoError) return false;
    StorePrintRecord(run.Definition().printRecord);
    // Stops at the first failure: an empty selection shows no dialog, and a cancelled dialog sorts
    // nothing. Once printing is open, both ways out must release the printer.
    const bool ready = run.RecordCount() > 0 && AcceptPrintSettings(dialogs) &&
                       run.SortReportSelection() && MeasureAutoWidths(run);
    run.ResetReportTotals();
    if (!ready) {
        ReleasePrinter();
        return false;
    }
    PrintJob().aborted = false;
    ReportPrinter(run).Print();
    // Read before the port and windows are closed, so the result reflects the printing alone.
    const bool printed = !PrintJob().aborted;
    Port* port = PrintJob().port;
    ClosePrintPort(port);
    CloseJobWindows();
    ReleasePrinter();
    return printed;
}

}  // namespace

bool GenerateQuickReport(TableNumber table, QuickReportDefinition& definition,
                         ReportDialogs dialogs, ReportPreview preview) {
    if (definition.columns.empty()) return false;
    bool made = false;
    std::vector<int16_t> widths;
    // MeasureAutoWidths can change the widths for this run. They are put back by position below,
    // so the columns must keep their number and order meanwhile.
    for (const QuickReportColumn& column : definition.columns) widths.push_back(column.width);
    ErrorVariable = 0;
    PrintJob().aborted = false;
    PrintProcessState& print = CurrentPrintState();
    // Can only turn the preview on; a process that already asks for one keeps it.
    const ScopedValue previewed(print.preview, print.preview || preview == ReportPreview::Always);
    {
        QuickReportRun run(table, definition);
        run.Prepare();
        // A destination other than these three makes nothing, and the result stays false.
        switch (definition.destination) {
            case ReportDestination::Printer: made = PrintReport(run, dialogs); break;
            case ReportDestination::TextFile: made = ExportQuickReportText(run); break;
            case ReportDestination::Chart: made = GraphQuickReport(run); break;
            default: break;
        }
    }
    for (size_t column = 0; column < widths.size(); ++column) {
        definition.columns[column].width = widths[column];
    }
    TableStateOf(table).sortCriteria.kept = false;
    PrintJob().aborted = false;
    return made;
}

bool PrintQuickReportAndDispose(TableNumber table, std::optional<QuickReportDefinition>& definition,
                                ReportDialogs dialogs) {
    if (!definition) return false;
    const bool made =
        GenerateQuickReport(table, *definition, dialogs, ReportPreview::IfProcessAsks);
    // The definition is given up even when no report was made.
    definition.reset();
    return made;
}

}  // namespace kz
