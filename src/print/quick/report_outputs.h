// The outputs of a quick report besides the printer, which GenerateQuickReport chooses by the
// definition's destination.
#pragma once

#include <optional>
#include <vector>

#include "chart/array_chart.h"
#include "print/quick/report_run.h"

namespace kz {

// Writes the report's lines to a text file that the user names, the columns separated by the
// process's export delimiters. The save dialog shows their codes, and those the user types there
// become the process's delimiters. The run has been prepared. Yields.
bool ExportQuickReportText(QuickReportRun& run);

// The columns a chart is made of: up to eight visible columns that total something in the first
// total row give its series, and the first other visible column whose value for the first record
// is alpha, text, a date or a time labels its groups. Indices from 0.
struct QuickReportChartColumns {
    std::optional<int> labelColumn;
    std::vector<int> valueColumns;
};

enum class ReportChartOutcome : uint8_t { Gathered, Refused, Cancelled };

// The arrays of the report's chart: the value columns' titles as series names, and for every
// break, from the innermost level out, the label column's break value (empty when it is not a sort
// column) and each value column's last chosen total of the break's total row. A report without
// value or label columns, with one total row, no sort entry or an empty selection is Refused with
// an alert that names the reason, before anything is sorted; the sort or the thermometer stopped
// by the user is Cancelled. The run has been prepared. Yields.
ReportChartOutcome GatherQuickReportChart(QuickReportRun& run, chart::ArrayChartData& data);

// The subtotals of the break levels as a chart in a window of its own. Yields.
bool GraphQuickReport(QuickReportRun& run);

}  // namespace kz
