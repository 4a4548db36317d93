// The quick report as a chart: one group for each break, labelled by the label column's break
// value, and one series for each value column, whose value in a group is the last total chosen in
// its cell of the break's total row. The chart is made only from a report that has what it needs;
// otherwise the user is told what is missing before anything is sorted.
#include <algorithm>
#include <cmath>
#include <optional>

#include "language/alerts.h"
#include "language/errors.h"
#include "platform/toolbox/resources.h"
#include "print/print_job.h"
#include "print/quick/report_outputs.h"
#include "shell/menus/process_menus.h"
#include "shell/progress.h"

namespace kz {
namespace {

// 'STR#' 138: why a report cannot become a chart.
constexpr ResourceId kReportOutputTexts = 138;
enum class ChartRefusal : int16_t {
    EmptySelection = 8,
    NoLabelColumn = 9,
    NoValueColumn = 10,
    NoSortEntry = 11,
    OneTotalRow = 12
};
constexpr size_t kMostValueColumns = 8;
constexpr size_t kLongestGroupLabel = 80;

bool CanLabel(ReportValueKind kind) {
    return kind == ReportValueKind::Alpha || kind == ReportValueKind::Text ||
           kind == ReportValueKind::Date || kind == ReportValueKind::Time;
}

// Scans the columns with the first record loaded.
QuickReportChartColumns ChooseChartColumns(QuickReportRun& run) {
    QuickReportChartColumns chosen;
    for (int column = 0; column < run.ColumnCount(); ++column) {
        if (chosen.valueColumns.size() == kMostValueColumns) break;
        const QuickReportColumn& shown = run.Column(column);
        if (shown.hidden) continue;
        if (shown.totals[0].kinds != 0) {
            chosen.valueColumns.push_back(column);
        } else if (!chosen.labelColumn && CanLabel(run.GetColumnValue(column).kind)) {
            chosen.labelColumn = column;
        }
    }
    return chosen;
}

// An empty selection leaves no value to find a label column by, so it is named before that.
std::optional<ChartRefusal> RefusalOf(QuickReportRun& run, const QuickReportChartColumns& chosen) {
    if (run.TotalRowCount() <= 1) return ChartRefusal::OneTotalRow;
    if (chosen.valueColumns.empty()) return ChartRefusal::NoValueColumn;
    if (run.SortCount() == 0) return ChartRefusal::NoSortEntry;
    if (run.RecordCount() == 0) return ChartRefusal::EmptySelection;
    if (!chosen.labelColumn) return ChartRefusal::NoLabelColumn;
    return std::nullopt;
}

// The last chosen kind's total, 0 when none is chosen or nothing was added.
double ChartedTotal(const QuickReportRun& run, int column, int totalRow) {
    const TotalKinds kinds = run.Column(column).totals[totalRow - 1].kinds;
    double charted = 0;
    for (const TotalKinds kind : total_kind::kInOrder) {
        if ((kinds & kind) == 0) continue;
        const double total = run.Totals(column, totalRow).Of(kind);
        const bool added = !std::isnan(total) && total != kMinimumStart;
        charted = added ? total : 0;
    }
    return charted;
}

// The label column's break value, when it is a sort column.
std::string LabelOf(QuickReportRun& run, int labelColumn) {
    const std::vector<int16_t>& entries = run.Definition().sortEntries;
    for (size_t entry = 0; entry < entries.size(); ++entry) {
        if (entries[entry] - 1 == labelColumn) {
            std::string label = run.GetBreakValue(static_cast<int16_t>(entry + 1));
            label.resize(std::min(label.size(), kLongestGroupLabel));
            return label;
        }
    }
    return {};
}

class ReportChartGatherer final {
public:
    ReportChartGatherer(QuickReportRun& run, const QuickReportChartColumns& chosen,
                        chart::ArrayChartData& data)
        : run_(run), chosen_(chosen), data_(data) {}

    // The walk ends with 0, after which the last groups of every level are due.
    void AppendTotals(int16_t firstLevel) {
        AppendGraphGroups(firstLevel == 0 ? int16_t{1} : firstLevel);
    }

private:
    void AppendGraphGroups(int16_t firstLevel) {
        if (firstLevel == 0 || firstLevel > run_.SortCount()) return;
        for (int16_t level = run_.SortCount(); level >= firstLevel; --level) {
            if (level >= run_.TotalRowCount()) continue;
            data_.groupLabels.push_back(LabelOf(run_, *chosen_.labelColumn));
            const int totalRow = run_.TotalRowCount() - level;
            for (const int column : chosen_.valueColumns) {
                data_.values.push_back(ChartedTotal(run_, column, totalRow));
            }
        }
    }

    QuickReportRun& run_;
    const QuickReportChartColumns& chosen_;
    chart::ArrayChartData& data_;
};

}  // namespace

ReportChartOutcome GatherQuickReportChart(QuickReportRun& run, chart::ArrayChartData& data) {
    run.LoadReportRecord(0);
    const QuickReportChartColumns chosen = ChooseChartColumns(run);
    if (const std::optional<ChartRefusal> refusal = RefusalOf(run, chosen)) {
        run.UnloadReportRecord();
        ShowAttentionAlert(
            toolbox::GetIndexedString(kReportOutputTexts, static_cast<int16_t>(*refusal)));
        return ReportChartOutcome::Refused;
    }
    if (!run.SortReportSelection()) return ReportChartOutcome::Cancelled;
    data = {};
    for (const int column : chosen.valueColumns) {
        data.seriesNames.push_back(run.Column(column).title.ToString());
    }
    run.ResetReportTotals();
    BeginProgressDefault({}, ProgressKind::PrintingReport);
    PrintJob().aborted = false;
    ReportChartGatherer gatherer(run, chosen, data);
    run.WalkRecords({.totalRows = [&](int16_t level) { gatherer.AppendTotals(level); }});
    run.DisposeBreakValues();
    EndProgress();
    return PrintJob().aborted ? ReportChartOutcome::Cancelled : ReportChartOutcome::Gathered;
}

bool GraphQuickReport(QuickReportRun& run) {
    chart::ArrayChartData data;
    if (GatherQuickReportChart(run, data) != ReportChartOutcome::Gathered) return false;
    const MenuBarDeferral editorMenus;  // the chart window's menus stay while it is in front
    const ResultCode code = chart::OpenArrayChartWindow(data);
    if (code == kNotAvailable) RaiseNotAvailable();
    return code == kNoError;
}

}  // namespace kz
