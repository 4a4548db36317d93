// One generation of a quick report: the definition and the current selection of its table turned
// into titles, detail lines and total rows, for whichever output the definition's destination
// chooses. The run sorts the selection by the sort entries, walks it in order, works out each
// column's text and its contribution to the totals, finds breaks by comparing the texts of the
// sort columns with those of the group being totalled, and keeps five running totals for every
// column and total row.
//
// A run lives for one call of GenerateQuickReport. The outputs share its record walk through
// ReportSteps; the walk stops at the next record once the print job's abort flag is set, which
// the text file sets too when a write fails. Loading records runs formulas and triggers, so
// everything that loads one can yield.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "foundation/date.h"
#include "print/quick/quick_report.h"

namespace kz {

// Runs the report to its destination: the printer (or the preview, always or when the process's
// own preview flag asks for it), a text file, or a chart. Nothing for a definition without columns
// or with another destination. OK becomes 0 when the user cancels the sort. Yields.
// True when the output was made to its end: false when the user cancelled a dialog, the sort or
// the job, or when something failed.
enum class ReportDialogs : bool { Shown, Skipped };
enum class ReportPreview : bool { IfProcessAsks, Always };
bool GenerateQuickReport(TableNumber table, QuickReportDefinition& definition,
                         ReportDialogs dialogs, ReportPreview preview);

// Runs the report to its destination, without the preview, and gives up the definition; nothing for
// none. Whether it was made to its end. Yields.
bool PrintQuickReportAndDispose(TableNumber table, std::optional<QuickReportDefinition>& definition,
                                ReportDialogs dialogs);

// What a value is, for its alignment, its widths and the chart.
enum class ReportValueKind : uint8_t {
    Empty,
    Alpha,
    Text,
    Real,
    Date,
    Boolean,
    Integer,
    Longint,
    Time,
    EightByte
};

constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();
// What a minimum starts from, so that any value is smaller.
constexpr double kMinimumStart = 1.6e308;

// The value of one column for the current record.
struct QuickReportValue {
    std::string text;
    ReportValueKind kind = ReportValueKind::Empty;
    double value = kNoNumber;  // what it adds to the totals
    double minimum = kNoNumber;
    double maximum = kNoNumber;
    double count = 1.0;
    Date date{};

    bool HasNumber() const { return !std::isnan(value); }
    bool IsNumeric() const;
};

// The five running totals of one cell, NaN while nothing has been added.
struct RunningTotals {
    double sum = kNoNumber;
    double average = kNoNumber;
    double minimum = kMinimumStart;
    double maximum = kNoNumber;
    double count = kNoNumber;

    double Of(TotalKinds kind) const;
};

// What an output does at each step of the record walk; a step left empty does nothing.
struct ReportSteps {
    // The total rows of the levels from the sort count down to `firstLevel`, innermost first; 0
    // for all of them and the grand total.
    std::function<void(int16_t firstLevel)> totalRows;
    // After the totals of a break at `level`.
    std::function<void(int16_t level)> afterBreak;
    std::function<void()> detailLine;
};

class QuickReportRun {
public:
    QuickReportRun(TableNumber table, QuickReportDefinition& definition);

    TableNumber Table() const { return table_; }
    QuickReportDefinition& Definition() { return definition_; }
    const QuickReportColumn& Column(int index) const { return definition_.columns[index]; }
    int ColumnCount() const { return static_cast<int>(definition_.columns.size()); }
    int16_t SortCount() const { return definition_.SortCount(); }
    int16_t TotalRowCount() const { return definition_.totalRowCount; }
    bool Aborted() const;
    int32_t RecordCount() const;

    // Drops sort entries that name no column and notes which columns are formulas or belong to
    // other tables.
    void Prepare();
    void ScanColumnKinds();
    // Orders the selection by the sort entries. False when the user cancelled: OK is then 0.
    bool SortReportSelection();

    // Loads the record at the selection's position (from 0) and runs the formula columns. False
    // when there is none there.
    bool LoadReportRecord(int32_t position);
    void UnloadReportRecord();
    // Column indices are from 0.
    QuickReportValue GetColumnValue(int column);
    int16_t FindBreakLevel();
    void ResetReportTotals();
    void ResetLevelTotals(int16_t level);
    void AccumulateTotals();
    void MarkShownSortColumns(int16_t level);
    void StoreBreakValues(int16_t level);
    // The break value of sort entry `level`'s column, empty for a level outside the entries.
    std::string GetBreakValue(int16_t level) const;
    void DisposeBreakValues();

    // The walk that every output makes, with the final totals unless it was aborted.
    void WalkRecords(const ReportSteps& steps);

    bool ShowsValue(int column) const { return states_[column].showValue; }
    void SetShowsValue(int column, bool shown) { states_[column].showValue = shown; }
    bool IsTimeColumn(int column) const { return states_[column].isTime; }
    const RunningTotals& Totals(int column, int totalRow) const {
        return states_[column].totals[totalRow - 1];
    }
    // The totals of the cell as text, in the order of total_kind::kInOrder.
    std::vector<std::string> TotalTexts(int column, int totalRow) const;
    // The label with its first "#" replaced by the break value of the total row's level.
    std::string ExpandedLabel(int column, int totalRow) const;

private:
    struct ColumnState {
        bool showValue = true;
        bool isTime = false;
        std::string breakValue;
        std::vector<RunningTotals> totals;
    };

    QuickReportValue FormulaValue(int column);
    QuickReportValue FieldValue(int column);
    void RunFormulas();

    TableNumber table_;
    QuickReportDefinition& definition_;
    std::vector<ColumnState> states_;
};

// The first "#" of the label replaced by the text.
std::string ReplaceBreakMark(std::string_view label, std::string_view breakValue);

}  // namespace kz
