/*
 * Walks a table's selection for a quick report and works out what its lines and total rows show.
 * Prepare and SortReportSelection come first, so that equal sort values stand together and a
 * change of value marks the end of a group. WalkRecords then loads each record, finds the break
 * level, and lets the caller draw the finished groups before it resets their totals and adds the
 * new record. Each column's state holds its running totals, break value and whether its value is
 * shown, and the drawing steps read it in between. A total row's number and its break level add up
 * to the total row count.
 */
#include "print/quick/report_run.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "db/engine/records/current_record.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "debugger/process_hooks.h"
#include "language/errors.h"
#include "language/formats/alpha_formats.h"
#include "language/formats/date_formats.h"
#include "language/formats/number_formats.h"
#include "language/runtime/methods.h"
#include "language/text/collation.h"
#include "language/variables/variable_access.h"
#include "platform/scope_guard.h"
#include "print/print_job.h"
#include "shell/processes/process_record.h"

namespace kz {
namespace {

// Integers and longints that hold their largest value hold no number.
constexpr int32_t kNoInteger = 32767;
constexpr int32_t kNoLongint = 2147483647;
// The joined values of a subtable column stay below this.
constexpr size_t kMaxJoinedText = 32760;
// Far above ordinary values, so the first number in a subtable replaces it as the minimum, and its
// negative as the maximum.
constexpr double kSubtableMinimumStart = 1e200;
constexpr int16_t kDefaultDateTimeFormat = 1;
constexpr char kLineBreak = '\r';
constexpr char kBreakMark = '#';

// A date or time format is a number written as text: "3" gives 3, and an empty format gives the
// default of 1.
int16_t DateTimeFormat(PStringView format) {
    return format.empty() ? kDefaultDateTimeFormat : static_cast<int16_t>(PStringToLong(format));
}

std::string NumberText(double number, PStringView format) {
    PString255 text(RealToText(number));
    if (!format.empty()) FormatNumberText(text, format);
    return text.ToString();
}

// A single value is its own sum, minimum and maximum, which lets Accumulate treat it like the
// joined values of a subtable.
QuickReportValue NumberValue(ReportValueKind kind, double number, PStringView format) {
    QuickReportValue value{.text = NumberText(number, format), .kind = kind};
    value.value = value.minimum = value.maximum = number;
    return value;
}

QuickReportValue TextValue(ReportValueKind kind, std::string text) {
    return {.text = std::move(text), .kind = kind};
}

// Gives a value a number that differs from its text. A time shows as hours and minutes but is
// totalled in seconds.
QuickReportValue WithNumber(QuickReportValue value, double number) {
    value.value = value.minimum = value.maximum = number;
    return value;
}

// A stored value of a field as a report shows it.
QuickReportValue StoredValue(FieldType type, const kz::FieldValue& stored, PStringView format,
                             bool& isTime) {
    // The stored alternative must match the field's type, since std::get throws when it does not.
    switch (type) {
        case FieldType::Alpha: {
            const std::string_view text = FieldValueText(stored);
            return TextValue(ReportValueKind::Alpha,
                             format.empty() ? std::string(text) : FormatAlpha(text, format));
        }
        case FieldType::Real: {
            return NumberValue(ReportValueKind::Real, std::get<double>(stored), format);
        }
        case FieldType::Text: {
            return TextValue(ReportValueKind::Text, std::string(FieldValueText(stored)));
        }
        case FieldType::Date: {
            const Date date = std::get<Date>(stored);
            QuickReportValue value =
                TextValue(ReportValueKind::Date, DateToText(date, DateTimeFormat(format)));
            // The date is kept beside the text, and no number is set, so a stored date adds
            // nothing to a sum.
            value.date = date;
            return value;
        }
        case FieldType::Boolean: {
            return TextValue(ReportValueKind::Boolean,
                             BooleanToText(std::get<bool>(stored)).ToString());
        }
        case FieldType::Integer:
        case FieldType::Longint: {
            const int32_t number = std::get<int32_t>(stored);
            const bool isInteger = type == FieldType::Integer;
            const ReportValueKind kind =
                isInteger ? ReportValueKind::Integer : ReportValueKind::Longint;
            QuickReportValue value = NumberValue(kind, number, format);
            // The text keeps the digits, and only the numbers used for totals are replaced. An
            // Integer of 32767 is left out of the sum, while a Longint of 32767 is an ordinary
            // number.
            if (number == (isInteger ? kNoInteger : kNoLongint)) {
                value.value = value.minimum = value.maximum = kNoNumber;
            }
            return value;
        }
        case FieldType::Time: {
            const int32_t seconds = std::get<int32_t>(stored);
            // Set for the whole column and not cleared here. TotalTexts uses it to show the totals
            // as times.
            isTime = true;
            return WithNumber(
                TextValue(ReportValueKind::Time, TimeToText(seconds, DateTimeFormat(format))),
                seconds);
        }
        case FieldType::EightByte: {
            return WithNumber(TextValue(ReportValueKind::EightByte, {}), 0);
        }
        default: return {};
    }
}

// The subfield of every subrecord, joined by line breaks, and what they add up to.
QuickReportValue SubtableValue(const RecordBuffer& record, FieldNumber field, FieldNumber subfield,
                               PStringView format, bool& isTime) {
    // Subrecords holding 5, 2 and 9 give three lines of text, the value 16, minimum 2, maximum 9
    // and count 3, so one record adds 3 to the column's count. Without subrecords the count is 0
    // and the text is empty.
    const FieldDescriptor& descriptor = record.Fields().Field(field);
    if (descriptor.subtable == nullptr || !descriptor.subtable->HasField(subfield)) return {};
    const FieldType type = descriptor.subtable->Field(subfield).type;
    const std::span<const RecordPtr> subrecords = GetSubrecords(record, field);
    QuickReportValue joined{.count = static_cast<double>(subrecords.size())};
    if (subrecords.empty()) return joined;
    // An empty value of the subfield's type is converted just to learn its kind, and to mark a
    // time column.
    joined.kind = StoredValue(type, EmptyFieldValue(type), format, isTime).kind;
    joined.value = 0;
    joined.minimum = kSubtableMinimumStart;
    joined.maximum = -kSubtableMinimumStart;
    for (const RecordPtr& subrecord : subrecords) {
        const QuickReportValue one =
            StoredValue(type, GetRecordFieldValue(*subrecord, subfield), format, isTime);
        // The line break counts as one character, but not while the text is still empty. A value
        // that would reach the limit is left out of the text, yet it still counts in the totals
        // below, and a shorter one after it may still fit.
        const size_t added = one.text.size() + (joined.text.empty() ? 0 : 1);
        if (joined.text.size() + added < kMaxJoinedText) {
            if (!joined.text.empty()) joined.text += kLineBreak;
            joined.text += one.text;
        }
        if (!one.HasNumber()) continue;
        joined.value += one.value;
        joined.minimum = std::min(joined.minimum, one.value);
        joined.maximum = std::max(joined.maximum, one.value);
    }
    return joined;
}

}  // namespace

// Dates and times are left out, so they are not set to the right by default. ContentWidth adds
// them itself where totals are concerned.
bool QuickReportValue::IsNumeric() const {
    using enum ReportValueKind;
    return kind == Real || kind == Integer || kind == Longint || kind == EightByte;
}

// Expects a single kind. A combination of kinds matches no case and gives kNoNumber.
double RunningTotals::Of(TotalKinds kind) const {
    switch (kind) {
        case total_kind::kSum: return sum;
        case total_kind::kAverage: return average;
        case total_kind::kMinimum: return minimum;
        case total_kind::kMaximum: return maximum;
        case total_kind::kCount: return count;
        default: return kNoNumber;
    }
}

// Replaces the first mark only, and does not look at the inserted value again. "Total #" with
// "Paris" becomes "Total Paris", and an empty break value just removes the mark.
std::string ReplaceBreakMark(std::string_view label, std::string_view breakValue) {
    std::string text(label);
    if (const size_t mark = text.find(kBreakMark); mark != std::string::npos) {
        text.replace(mark, 1, breakValue);
    }
    return text;
}

QuickReportRun::QuickReportRun(TableNumber table, QuickReportDefinition& definition)
    : table_(table), definition_(definition), states_(definition.columns.size()) {
    // Sized once from the definition, so columns and total rows must not be added while the run is
    // in use.
    for (ColumnState& state : states_) state.totals.resize(definition.totalRowCount);
}

bool QuickReportRun::Aborted() const {
    return PrintJob().aborted;
}

int32_t QuickReportRun::RecordCount() const {
    return TableStateOf(table_).selection.Count();
}

void QuickReportRun::Prepare() {
    // Entries are column numbers from 1, negative for descending. A zero names no column and would
    // make SortReportSelection index before the first one.
    std::erase(definition_.sortEntries, int16_t{0});
    ScanColumnKinds();
}

// LoadReportRecord reads both flags to decide whether to load related records and run formulas, so
// they must be set before the first record is loaded.
void QuickReportRun::ScanColumnKinds() {
    definition_.hasFormulaColumns = false;
    definition_.hasOtherTableColumns = false;
    for (const QuickReportColumn& column : definition_.columns) {
        if (column.IsFormula()) {
            definition_.hasFormulaColumns = true;
        } else if (column.fieldTable != 0 && column.fieldTable != table_) {
            definition_.hasOtherTableColumns = true;
        }
    }
}

// An entry of -3 sorts by the third column, descending. Criteria left from an earlier sort are
// cleared first, as they would otherwise take part.
bool QuickReportRun::SortReportSelection() {
    ClearSortCriteria(table_);
    bool added = false;
    for (const int16_t entry : definition_.sortEntries) {
        const QuickReportColumn& column = definition_.columns[std::abs(entry) - 1];
        SortCriterion criterion;
        criterion.direction = entry < 0 ? SortDirection::Descending : SortDirection::Ascending;
        if (column.IsFormula()) {
            criterion.formula = std::make_shared<const MethodCode>(column.formula);
        } else {
            if (column.field < 1) continue;
            criterion.table = column.fieldTable == table_ ? TableNumber{0} : column.fieldTable;
            criterion.field = column.field;
        }
        // AddSortCriterion stands before the || so that it is called for each entry. The other way
        // round, the first success would keep the later criteria from being added.
        added = AddSortCriterion(table_, std::move(criterion)) || added;
    }
    SetOKVariable(true);
    // With nothing to sort by, the selection keeps its order and this counts as success.
    if (!added) return true;
    const bool sorted = SortSelection(table_);
    if (!sorted) SetOKVariable(false);
    return sorted;
}

// On false the caller passes over the record and goes on to the next. The position is set before
// the load, so it has already moved when the load fails.
bool QuickReportRun::LoadReportRecord(int32_t position) {
    TableState& state = TableStateOf(table_);
    const RecordNumber record = GetSelectedRecordNumber(position, table_);
    if (record == kNoRecord) return false;
    state.position = position;
    // A formula may read any table, so related records are loaded for it as well as for columns
    // that name another table.
    const bool related = definition_.hasFormulaColumns || definition_.hasOtherTableColumns;
    {
        // The load trigger is off for this load alone. The block ends before the formulas run,
        // which restores the setting for them.
        const ScopedValue triggers(state.loadTriggerEnabled, false);
        if (!LoadRecord(record, table_, {.relateOne = related})) return false;
    }
    if (definition_.hasFormulaColumns) RunFormulas();
    return true;
}

// Each result is stored before the next formula runs, so a formula can use the variable of a
// column to its left. A result without a variable is dropped.
void QuickReportRun::RunFormulas() {
    for (const QuickReportColumn& column : definition_.columns) {
        if (!column.IsFormula()) continue;
        OwnedValue result = EvaluateFormulaInTable(column.formula, FormulaUse::Expression, table_);
        HideDebuggerWindow();
        if (!column.resultVariable.empty()) {
            SetProcessVariableValue(column.resultVariable, std::move(result));
        }
    }
}

void QuickReportRun::UnloadReportRecord() {
    UnloadCurrentRecord(table_);
}

// Reads the loaded record and runs no formula itself, so it can be called several times for one
// record, as the break test, the totals and the drawing do.
QuickReportValue QuickReportRun::GetColumnValue(int column) {
    return Column(column).IsFormula() ? FormulaValue(column) : FieldValue(column);
}

// Takes the value that RunFormulas left in the column's variable, so the variable's type at that
// moment decides how it is shown.
QuickReportValue QuickReportRun::FormulaValue(int index) {
    const QuickReportColumn& column = Column(index);
    const ValueCell& cell = GetProcessVariableValue(column.resultVariable);
    const PStringView format = column.displayFormat;
    QuickReportValue value;
    switch (cell.type) {
        case ValueType::Real: return NumberValue(ReportValueKind::Real, cell.real, format);
        case ValueType::Text:
        case ValueType::FixedString:
        case ValueType::Alpha:
            value = TextValue(ReportValueKind::Text, std::string(GetValueCellText(cell)));
            break;
        case ValueType::Date:
            value = TextValue(ReportValueKind::Date, DateToText(cell.date, DateTimeFormat(format)));
            value.date = cell.date;
            // An empty date is returned without a number, while any other date goes on to get the
            // number 0 below.
            if (cell.date == Date{}) return value;
            break;
        case ValueType::Boolean:
            value =
                TextValue(ReportValueKind::Boolean, BooleanToText(cell.boolean != 0).ToString());
            break;
        case ValueType::Integer: return NumberValue(ReportValueKind::Integer, cell.integer, format);
        case ValueType::Longint: return NumberValue(ReportValueKind::Longint, cell.longint, format);
        case ValueType::Time:
            states_[index].isTime = true;
            return WithNumber(
                TextValue(ReportValueKind::Time, TimeToText(cell.time, DateTimeFormat(format))),
                cell.time);
        case ValueType::EightByte: value = TextValue(ReportValueKind::EightByte, {}); break;
        default: break;
    }
    return WithNumber(std::move(value), 0);
}

// Gives an empty value, and no error, when the column has no field, the table or field does not
// exist, or the table has no record loaded, as when a related record is not there.
QuickReportValue QuickReportRun::FieldValue(int index) {
    const QuickReportColumn& column = Column(index);
    const TableNumber owner = column.fieldTable == 0 ? table_ : column.fieldTable;
    if (column.field < 1 || !IsTableNumber(owner)) return {};
    const FieldArray& fields = TableFields(owner);
    if (!fields.HasField(column.field)) return {};
    const TableState& state = TableStateOf(owner);
    if (!state.IsLoaded()) return {};
    const FieldDescriptor& field = fields.Field(column.field);
    // A reference into the column's state, so that the conversion can mark the column as a time
    // column.
    bool& isTime = states_[index].isTime;
    if (field.type == FieldType::Subtable) {
        if (column.subfield == 0) return {};
        return SubtableValue(*state.record, column.field, column.subfield, column.displayFormat,
                             isTime);
    }
    return StoredValue(field.type, GetRecordFieldValue(*state.record, column.field),
                       column.displayFormat, isTime);
}

// The first entry that differs wins, and the levels inside it count as broken too. Sorted by city
// and name, a new city gives 1, a new name in the same city 2, and equal values 0. The displayed
// texts are compared, so values that format alike do not break.
int16_t QuickReportRun::FindBreakLevel() {
    for (int16_t entry = 1; entry <= SortCount(); ++entry) {
        const int column = definition_.SortColumnNumber(entry) - 1;
        const QuickReportValue value = GetColumnValue(column);
        // Compared as the sort orders them, with no character standing for others: a value that
        // holds the query wildcard is a value like any other.
        if (CompareTextCollated(value.text, states_[column].breakValue, CompareMode::SortOrder) !=
            TextOrder::Equal) {
            return entry;
        }
    }
    return 0;
}

// WalkRecords does not clear the totals of level 0, so a second walk with the same run needs this
// call first.
void QuickReportRun::ResetReportTotals() {
    for (ColumnState& state : states_) {
        state.breakValue.clear();
        std::ranges::fill(state.totals, RunningTotals{});
    }
}

// Clears the broken level and those inside it. With two sort entries and three total rows, level 2
// clears index 0, level 1 clears 1 and 0, and index 2, the report's total, is kept. Level 0 means
// no break and clears nothing.
void QuickReportRun::ResetLevelTotals(int16_t level) {
    if (level == 0) level = static_cast<int16_t>(SortCount() + 1);
    for (ColumnState& state : states_) {
        for (int16_t depth = level; depth <= SortCount() && depth < TotalRowCount(); ++depth) {
            state.totals[TotalRowCount() - depth - 1] = RunningTotals{};
        }
    }
}

namespace {

// NaN stands for no number yet. It is tested first because std::min returns its first argument
// when that is NaN, and the minimum would never leave that state.
double SmallerOf(double held, double added) {
    if (std::isnan(held)) return added;
    if (std::isnan(added)) return held;
    return std::min(held, added);
}

double LargerOf(double held, double added) {
    if (std::isnan(held)) return added;
    if (std::isnan(added)) return held;
    return std::max(held, added);
}

void Accumulate(RunningTotals& totals, const QuickReportValue& value) {
    // The first number starts the sum, since adding to NaN would give NaN again.
    if (value.HasNumber())
        totals.sum = std::isnan(totals.sum) ? value.value : totals.sum + value.value;
    totals.minimum = SmallerOf(totals.minimum, value.minimum);
    totals.maximum = LargerOf(totals.maximum, value.maximum);
    totals.count = std::isnan(totals.count) ? value.count : totals.count + value.count;
    if (std::isnan(totals.average)) {
        if (value.HasNumber()) totals.average = value.value;
    } else {
        // Comes last because it uses the sum and count just updated. Values of 10 and 20 that
        // count 1 each give 10 and then 30 / 2 = 15.
        totals.average = totals.sum / totals.count;
    }
}

}  // namespace

// Adds the record to each level directly, so outer totals do not depend on the inner ones that are
// cleared at a break. Depth 0, the report's total, lies at the last index.
void QuickReportRun::AccumulateTotals() {
    for (int column = 0; column < ColumnCount(); ++column) {
        const QuickReportValue value = GetColumnValue(column);
        ColumnState& state = states_[column];
        for (int16_t depth = 0; depth <= SortCount() && depth < TotalRowCount(); ++depth) {
            Accumulate(state.totals[TotalRowCount() - depth - 1], value);
        }
    }
}

// Hides values that repeat the line above. At a break on level 2 the first sort column is hidden
// and the second is shown; at level 0 none is shown, unless the column repeats its values. Columns
// that are not sorted by are left alone.
void QuickReportRun::MarkShownSortColumns(int16_t level) {
    if (level == 0) level = static_cast<int16_t>(SortCount() + 1);
    for (int16_t entry = 1; entry <= SortCount(); ++entry) {
        const int column = definition_.SortColumnNumber(entry) - 1;
        states_[column].showValue = entry >= level || Column(column).repeatValues;
    }
}

// Levels outside the break still hold equal texts and need no update. Must come after the total
// rows, whose labels show the old values.
void QuickReportRun::StoreBreakValues(int16_t level) {
    if (level < 1 || level > SortCount()) return;
    for (int16_t entry = SortCount(); entry >= level; --entry) {
        const int column = definition_.SortColumnNumber(entry) - 1;
        states_[column].breakValue = GetColumnValue(column).text;
    }
}

// Level 0, the report's total, belongs to no sort column and gives an empty text.
std::string QuickReportRun::GetBreakValue(int16_t level) const {
    if (level < 1 || level > SortCount()) return {};
    return states_[definition_.SortColumnNumber(level) - 1].breakValue;
}

void QuickReportRun::DisposeBreakValues() {
    for (ColumnState& state : states_) state.breakValue.clear();
}

std::vector<std::string> QuickReportRun::TotalTexts(int column, int totalRow) const {
    const QuickReportColumn& shown = Column(column);
    const QuickReportTotalCell& cell = shown.totals[totalRow - 1];
    const RunningTotals& totals = Totals(column, totalRow);
    std::vector<std::string> texts;
    for (const TotalKinds kind : total_kind::kInOrder) {
        if ((cell.kinds & kind) == 0) continue;
        const double total = totals.Of(kind);
        if (kind == total_kind::kCount) {
            // A count is a whole number without the column's format, and 0 when nothing was added.
            texts.push_back(std::to_string(std::isnan(total) ? 0LL : std::llround(total)));
        } else if (std::isnan(total) || (kind == total_kind::kMinimum && total == kMinimumStart)) {
            // An empty text keeps the line of a total that has no number, so the totals below stay
            // in place.
            texts.emplace_back();
        } else if (IsTimeColumn(column)) {
            // The totals of a time column are in seconds: an average of 5400.4 is rounded to 5400
            // and shown as one and a half hours.
            texts.push_back(TimeToText(static_cast<int32_t>(std::lround(total)),
                                       DateTimeFormat(shown.displayFormat)));
        } else {
            texts.push_back(NumberText(total, shown.displayFormat));
        }
    }
    return texts;
}

// With three total rows, row 1 takes the break value of level 2 and row 3 that of level 0, which
// is empty.
std::string QuickReportRun::ExpandedLabel(int column, int totalRow) const {
    return ReplaceBreakMark(Column(column).totals[totalRow - 1].label,
                            GetBreakValue(static_cast<int16_t>(TotalRowCount() - totalRow)));
}

// The order of the steps matters: total rows, page break, reset, adding up, marking, detail line,
// and storing the break values last. A record that cannot be loaded takes part in none of them.
void QuickReportRun::WalkRecords(const ReportSteps& steps) {
    const auto totalRows = [&](int16_t firstLevel) {
        if (steps.totalRows) steps.totalRows(firstLevel);
    };
    const int32_t count = RecordCount();
    bool first = true;
    for (int32_t position = 0; position < count && !Aborted(); ++position) {
        if (!LoadReportRecord(position)) continue;
        // The first record has no stored break values to be compared with, so it is never a break.
        const int16_t level = first ? int16_t{0} : FindBreakLevel();
        if (level != 0 && !Aborted()) {
            // The new record is already loaded here, but totals and break values still belong to
            // the group that ended. Total rows must therefore read the stored state and not the
            // current record.
            totalRows(level);
            if (steps.afterBreak) steps.afterBreak(level);
        }
        ResetLevelTotals(level);
        AccumulateTotals();
        // Level 1 makes the first record show all its sort columns, and below it stores all their
        // break values.
        MarkShownSortColumns(first ? int16_t{1} : level);
        if (!Aborted() && steps.detailLine) steps.detailLine();
        StoreBreakValues(first ? int16_t{1} : level);
        first = false;
    }
    UnloadReportRecord();
    // Closes the groups still open and then the report. An empty selection comes here too, so its
    // total rows are drawn with counts of 0.
    if (!Aborted()) totalRows(0);
}

}  // namespace kz
