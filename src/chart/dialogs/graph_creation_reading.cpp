// Reading the data that the new-chart dialog's targets name, on accept: from the records of the
// table's current selection, or from the text table on the clipboard.
#include "chart/dialogs/graph_creation_state.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "chart/chart_results.h"
#include "chart/commands/data_charts.h"
#include "chart/dialogs/chart_dialog.h"
#include "chart/dialogs/chart_menu.h"
#include "chart/document/chart_globals.h"
#include "chart/engine/engine_calls.h"
#include "chart/engine/engine_dialogs.h"
#include "chart/graph/graph_messages.h"
#include "chart/graph/text_tables.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/scrap.h"

namespace kz::chart::creation {

int16_t Creation::RealTable() const {
    return virtual_ ? ChartEpVirtualToRealTable(table_) : table_;
}

// The formula mark -1 names no field, so it passes through untranslated; Read also sends the Y
// target's number through here, and that may be a formula.
int16_t Creation::RealField(int16_t field) const {
    if (!virtual_ || field == kFormulaNumber) return field;
    return ChartEpVirtualToRealField(table_, field);
}

// The entries of a value list: a field, or number 0 with the formula's text.
std::vector<SeriesEntry> Creation::EntriesOf(const TargetList& list) const {
    std::vector<SeriesEntry> entries;
    const int32_t count = Size(list.texts);
    // The engine's lists count from 1, and the two lists are read in step: the text at an index
    // belongs to the number at the same index. Only a formula needs its text; a field is found
    // again by its number.
    for (int32_t index = 1; index <= count; ++index) {
        const auto number =
            static_cast<int16_t>(ChartEpDialogGetArrayLong(dialog_.Number(), list.numbers, index));
        SeriesEntry entry;
        if (number == kFormulaNumber) {
            entry.formula = HandleOfText(dialog_.GetListText(list.texts, index));
        } else {
            entry.number = number;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

CellReading Creation::Reading() const {
    const ChartGlobals* globals = CurrentGlobals();
    if (globals == nullptr) return {};
    return {globals->dateOrder, static_cast<char>(globals->decimalPoint)};
}

// Collects the series from the page's targets first, then treats their numbers in one of two ways:
// as column numbers of the clipboard text, or as fields to translate and load from the selection.
ResultCode Creation::ReadFlat(GraphCreationChoice& choice) {
    SeriesList& series = choice.data.series;
    if (Page() == DataPage::Single) {
        SeriesEntry entry;
        if (fields_[1] == kFormulaNumber)
            entry.formula = HandleOfText(dialog_.GetText("vYAxis"));
        else
            entry.number = fields_[1];
        series.push_back(std::move(entry));
    } else if (Page() == DataPage::Pairs) {
        const std::vector<SeriesEntry> xs = EntriesOf(kXList);
        const std::vector<SeriesEntry> ys = EntriesOf(kYList);
        // X and Y entries alternate in the series list: X fields 2 and 5 with Y fields 3 and 6
        // give 2, 3, 5, 6. The loop ends with the shorter list, so an entry without a partner is
        // left out.
        for (size_t pair = 0; pair < xs.size() && pair < ys.size(); ++pair) {
            series.push_back(xs[pair]);
            series.push_back(ys[pair]);
        }
    } else {
        series = EntriesOf(kValueList);
    }
    if (choice.fromClipboard) {
        std::vector<int32_t> columns;
        for (const SeriesEntry& entry : series) columns.push_back(entry.number);
        // Column numbers go in exactly as picked, with the category column apart from the value
        // columns. The series that come back replace the entries, which until now only named the
        // columns.
        ResultOr<TableSeries> table =
            SeriesOfColumns(HandleText(clipboard_.get()), fields_[0], columns, Reading());
        if (!table.Ok()) return table.code;
        GraphData read = GraphDataFromTable(std::move(table.value));
        choice.data.series = std::move(read.seriesList);
        choice.data.categories = std::move(read.categories);
        choice.data.seriesNames = std::move(read.seriesNames);
        return kNoError;
    }
    // The translation waits until the clipboard branch has returned, since a column number must
    // not be taken for a virtual field. Formula entries carry no field number and are skipped.
    for (SeriesEntry& entry : series) {
        if (entry.number >= 1) entry.number = RealField(entry.number);
    }
    return LoadSeriesOfSelection(choice.table, choice.fields[0], choice.data);
}

// The order X, Y, Z of fields_ is kept in both branches, and the result lands in choice.source,
// where the flat charts fill choice.data.
ResultCode Creation::Read3D(GraphCreationChoice& choice) {
    if (!choice.fromClipboard)
        return CountAndLoadFields(choice.table, choice.fields, choice.source);
    const int32_t columns[3] = {fields_[0], fields_[1], fields_[2]};
    ResultOr<ColumnSeries> read =
        SeriesFromColumns(HandleText(clipboard_.get()), columns, Reading());
    if (!read.Ok()) return read.code;
    choice.source = {std::move(read.value.first), std::move(read.value.second),
                     std::move(read.value.values)};
    return kNoError;
}

// Sets the type, the table and the fields before it calls ReadFlat or Read3D, because both take
// them from `choice`.
ResultCode Creation::Read(GraphCreationChoice& choice) {
    choice.chartType = static_cast<int>(Offered().type);
    choice.style = style_;
    choice.option1 = dialog_.GetLong("vGCat") != 0 ? 1 : 0;
    choice.option2 = dialog_.GetLong("vGSer") != 0 ? 1 : 0;
    choice.fromClipboard = FromClipboard();
    choice.table = choice.fromClipboard ? int16_t{-1} : RealTable();
    for (size_t index = 0; index < fields_.size(); ++index) {
        choice.fields[index] = choice.fromClipboard ? fields_[index] : RealField(fields_[index]);
    }
    const ResultCode code = IsFlatChartType(choice.chartType) ? ReadFlat(choice) : Read3D(choice);
    // A read that fails may have filled part of the series already, so both results are emptied.
    // The type, style and field numbers stay set.
    if (code != kNoError) {
        choice.data = {};
        choice.source = {};
    }
    return code;
}

}  // namespace kz::chart::creation
