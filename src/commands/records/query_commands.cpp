// Searching a table: by criteria lines built one command at a time, by a formula, record by record
// through the selection, or in the query editor; and the options that the next searches read.
#include "commands/command_handlers.h"
#include "commands/records/selection_moves.h"
#include "db/engine/process_state.h"
#include "db/engine/queries/query.h"
#include "db/engine/records/record_locks.h"
#include "db/files/structure.h"
#include "debugger/process_hooks.h"
#include "editors/query_editors.h"
#include "language/fields/field_access.h"
#include "language/formats/date_formats.h"
#include "language/formats/number_formats.h"
#include "language/runtime/methods.h"
#include "language/variables/variable_access.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

// A line's value and a destination's name are PString80, so longer text is cut to this length
// first. A text of 100 characters gives a value of its first 80, while WholeTextFor hands back all
// 100; one of exactly 80 needs no second copy.
constexpr size_t kLongestQueryText = 80;

// The reference leads into the current database state, so what the Set commands below write
// through it is still there for later searches.
QuerySettings& Settings() {
    return CurrentDatabaseState().query;
}

// Asked after a search and before a record is made current: with any other destination the found
// records did not become the selection, so the current record must stay.
bool GoesToSelection() {
    return Settings().destination == QueryDestination::Selection;
}

// The marker in front of the field. NotEqual means Except here, while the same marker after the
// field is a comparison, read by ComparisonOfMarker. Any marker but NotEqual and Or joins with
// And; none is refused.
QueryConjunction ConjunctionOfMarker(Operator marker) {
    switch (marker) {
        case Operator::NotEqual: return QueryConjunction::Except;
        case Operator::Or: return QueryConjunction::Or;
        default: return QueryConjunction::And;
    }
}

// The whole text has to match, so ">= " with a trailing blank, "=" and an empty text all come out
// as Equal, without an error.
QueryOperator ComparisonOfText(std::string_view text) {
    if (text == "#") return QueryOperator::NotEqual;
    if (text == ">=") return QueryOperator::GreaterOrEqual;
    if (text == "<=") return QueryOperator::LessOrEqual;
    if (text == ">") return QueryOperator::Greater;
    if (text == "<") return QueryOperator::Less;
    return QueryOperator::Equal;
}

// The counterpart of ComparisonOfText for a comparison written as an operator and not as a string;
// here too what is not listed means Equal.
QueryOperator ComparisonOfMarker(Operator marker) {
    switch (marker) {
        case Operator::Less: return QueryOperator::Less;
        case Operator::Greater: return QueryOperator::Greater;
        case Operator::NotEqual: return QueryOperator::NotEqual;
        case Operator::LessOrEqual: return QueryOperator::LessOrEqual;
        case Operator::GreaterOrEqual: return QueryOperator::GreaterOrEqual;
        default: return QueryOperator::Equal;
    }
}

// A text is read as the field's type reads it; any other value must already be of that type, a
// number serving for every numeric field.
std::optional<FieldValue> QueryValueFor(const ValueCell& value, FieldType type) {
    using enum FieldType;
    // Alpha and text fields take nothing but text: a number given for one yields no value, which
    // BuildQueryLine reports as WrongValueType.
    if (!value.IsText()) {
        if (type == Alpha || type == Text) return std::nullopt;
        return FieldValueOfCell(value, type);
    }
    const std::string_view text = GetValueCellText(value);
    switch (type) {
        case Alpha:
        case Text: return PString80(text.substr(0, kLongestQueryText));
        case Real: {
            // The outcome of the conversion is dropped, here and for dates and times, so text that
            // does not read as the type raises no error; the search then uses whatever the
            // variable holds.
            double number = 0;
            (void)TextToReal(text, number);
            return number;
        }
        case Date: {
            // The namespace is needed: `using enum FieldType` brings an enumerator named Date into
            // this function, which hides the type.
            kz::Date date;
            (void)TextToDate(text, date);
            return date;
        }
        case Boolean: return TextToBoolean(text);
        case Integer:
        case Longint: return PStringToLong(PString255(text.substr(0, kMaxPStringLength)));
        case Time: {
            int32_t seconds = 0;
            (void)TextToTime(text, seconds);
            return seconds;
        }
        // Field types without a reading from text give no value, and so end in the same error as a
        // mismatched type.
        default: return std::nullopt;
    }
}

// What the line's value cannot keep of a long alpha or text value.
std::string WholeTextFor(const ValueCell& value, FieldType type) {
    // An empty result means that the line's value already holds everything, or that the field is
    // of another type.
    if (!value.IsText() || (type != FieldType::Alpha && type != FieldType::Text)) return {};
    const std::string_view text = GetValueCellText(value);
    return text.size() > kLongestQueryText ? std::string(text) : std::string();
}

// The line for a field of the table searched, of a table that it relates to, or of a subtable.
QueryLine MakeQueryLine(const FieldToken& token, TableNumber searched) {
    QueryLine line;
    // The line's table is set only when it differs from the one searched; otherwise it keeps its
    // default.
    if (token.table != searched) line.table = token.table;
    if (token.IsSubfield()) {
        // The path leads through the subtables and the last step is the field itself. A token with
        // field 3 and path 2, 5 gives the line path 3, 2 and field 5; with the single step 5 the
        // path is just 3. A subfield token therefore needs a pathLength of at least 1.
        line.path.push_back(token.field);
        for (int step = 0; step + 1 < token.pathLength; ++step)
            line.path.push_back(token.path[step]);
        line.field = token.path[token.pathLength - 1];
    } else {
        line.field = token.field;
    }
    return line;
}

// The user's answer in the query editor is the method's OK: 1 accepted, 0 cancelled. An error
// leaves OK as it was. Yields.
std::optional<AcceptedQuery> EditQuery(TableNumber table, const std::vector<QueryLine>& start,
                                       QueryScope asked) {
    HideDebuggerWindow();
    std::optional<AcceptedQuery> accepted = RunQueryEditor(table, start, asked);
    if (ErrorVariable == 0) SetOKVariable(accepted.has_value());
    return accepted;
}

// The lines of the table's list, or those that the user gives when there are none. The first
// record found becomes current when the selection has changed.
void RunQueryLines(TableNumber table, QueryScope scope) {
    QueryLines& lines = TableStateOf(table).queryLines;
    // Lines accepted in the editor become the table's list, and the scope chosen there replaces
    // the one asked for. On cancel the list stays empty and is not marked as used.
    if (lines.lines.empty()) {
        std::optional<AcceptedQuery> edited = EditQuery(table, lines.lines, scope);
        if (!edited) return;
        lines.lines = std::move(edited->lines);
        scope = edited->scope;
    }
    // Marked before the search runs, so that even a failed search closes the list. The lines
    // themselves stay, and the query editor command offers them as its start.
    lines.used = true;
    if (!RunQuery(table, lines.lines, scope)) return;
    if (GoesToSelection()) MakeFirstSelectedRecordCurrent(table);
}

// The parameters are read from left to right, `index` stepping past the optional ones only when
// they are present. In the full form the table is 1, the conjunction 2, the field 3, the
// comparison 4, the value 5 and the marker that postpones the search 6; without table and
// conjunction the field is 1 and that marker 4.
void BuildQueryLine(Frame frame) {
    TableNumber table = CurrentDatabaseState().defaultTable;
    QueryConjunction conjunction = QueryConjunction::And;
    int index = 1;
    if (IsTableParam(frame, index)) table = GetParamField(frame, index++).table;
    if (IsOperatorParameter(frame, index))
        conjunction = ConjunctionOfMarker(GetParamMarker(frame, index++));
    if (!IsFieldParam(frame, index)) return RaiseSyntaxError(SyntaxError::FieldExpected);
    const FieldToken field = GetParamField(frame, index++);
    const ResolvedField resolved = ResolveFieldToken(field);
    if (resolved.fields == nullptr || resolved.number == 0)
        return RaiseSyntaxError(SyntaxError::FieldExpected);
    const QueryOperator comparison = IsOperatorParameter(frame, index)
                                         ? ComparisonOfMarker(GetParamMarker(frame, index))
                                         : ComparisonOfText(GetParamText(frame, index));
    // Stepped here because neither branch above moves the index.
    ++index;
    const ValueCell& given = GetParamValue(frame, index++);
    const std::optional<FieldValue> value = QueryValueFor(given, resolved.Descriptor().type);
    std::string wholeText = WholeTextFor(given, resolved.Descriptor().type);
    if (!value) return RaiseSyntaxError(SyntaxError::WrongValueType);
    // Tested after field and value, whose errors therefore come first, but before TableStateOf
    // needs a valid number.
    if (!IsTableNumber(table)) return RaiseSyntaxError(SyntaxError::NoDefaultTable);

    QueryLine line = MakeQueryLine(field, table);
    line.conjunction = conjunction;
    line.comparison = comparison;
    line.value = *value;
    line.wholeText = std::move(wholeText);
    QueryLines& lines = TableStateOf(table).queryLines;
    // A list that has been searched with is not extended. If two lines are postponed and a third
    // runs the search, the next call drops all three and starts again with one.
    if (lines.used) lines = {};
    lines.lines.push_back(std::move(line));
    // Any further parameter postpones the search; its value is not looked at.
    if (HasParam(frame, index)) return;
    // The command that gives the last line decides the scope for the whole list, whichever
    // commands gave the earlier lines.
    RunQueryLines(table, RunningCommand(frame) == Command::QueryLineInSelection
                             ? QueryScope::Selection
                             : QueryScope::Table);
}

// The table, then the criteria. Without criteria the user gives them in the editor.
void QueryByFormula(Frame frame) {
    const TableParam table = GetOptionalParamTable(frame);
    if (table.table == 0) return;
    const MethodCode& criteria = GetParamFormula(frame, table.next);
    const QueryScope scope =
        RunningCommand(frame) == Command::Query ? QueryScope::Table : QueryScope::Selection;
    if (criteria.IsEmpty()) {
        // A scan has no form as lines, so without a formula it does nothing and the editor is not
        // shown.
        if (RunningCommand(frame) == Command::QueryByScan) return;
        QueryLines& lines = TableStateOf(table.table).queryLines;
        // Emptying the list is what makes RunQueryLines open the editor. Lines left from earlier
        // commands are gone even if the user then cancels.
        lines.lines.clear();
        return RunQueryLines(table.table, scope);
    }
    bool found = false;
    if (RunningCommand(frame) == Command::QueryByScan) {
        found = RunSequentialQuery(
            table.table,
            [&criteria] {
                const OwnedValue result = EvaluateFormula(criteria);
                // A result that is not a Boolean counts as no match: a formula giving the number 1
                // finds nothing.
                return result->type == ValueType::Boolean && result->boolean != 0;
            },
            QueryScope::Selection);
    } else {
        found = RunCriteriaQuery(table.table, criteria, scope);
    }
    if (found && GoesToSelection()) MakeFirstSelectedRecordCurrent(table.table);
}

// The editor opens even when the table already has lines, which it shows as its start. Cancelling
// leaves the list and its used mark as they were.
void RunQueryEditorCommand(Frame frame) {
    const TableNumber table = GetParamTable(frame).table;
    if (table == 0) return;
    std::optional<AcceptedQuery> accepted =
        EditQuery(table, TableStateOf(table).queryLines.lines, QueryScope::Table);
    if (!accepted) return;
    // Stored as used, so that the next line command begins a new list instead of adding to what
    // the editor left.
    TableStateOf(table).queryLines = {std::move(accepted->lines), true};
    if (RunQuery(table, TableStateOf(table).queryLines.lines, accepted->scope) && GoesToSelection())
        MakeFirstSelectedRecordCurrent(table);
}

// Modes other than the selection need a name, or for the count a variable; without one they fall
// back to the selection.
void SetQueryDestination(Frame frame) {
    QuerySettings& settings = Settings();
    const int32_t mode = GetParamLong(frame, parameters::SetQueryDestination::kMode);
    const bool known = mode >= 0 && mode <= static_cast<int32_t>(QueryDestination::Variable);
    // Everything is reset first, so that each early return below leaves the selection as the
    // destination, with no name or variable from an earlier call.
    settings.destination = QueryDestination::Selection;
    settings.name = {};
    settings.variable = {};
    if (!HasParam(frame, parameters::SetQueryDestination::kTarget) || !known || mode == 0) return;
    const auto destination = static_cast<QueryDestination>(mode);
    if (const std::optional<VariableRef> variable =
            GetParamVariable(frame, parameters::SetQueryDestination::kTarget)) {
        // The variable is noted in the other modes too, but there the destination's name is then
        // read from the same parameter as text.
        settings.variable = *variable;
        if (destination == QueryDestination::Variable) {
            settings.destination = destination;
            return;
        }
    } else if (destination == QueryDestination::Variable) {
        // The count has nowhere to go without a variable, so a plain value falls back to the
        // selection.
        return;
    }
    const std::string_view name = GetParamText(frame, parameters::SetQueryDestination::kTarget);
    if (name.empty()) return;
    settings.name = PString80(name.substr(0, kLongestQueryText));
    settings.destination = destination;
}

// The number is stored as given, without a range test, and remains until the command runs again.
void SetQueryLimit(Frame frame) {
    Settings().limit = GetParamLong(frame, parameters::SetQueryLimit::kLimit);
}

// The next search by lines waits that many ticks for a record that another process holds.
void SetQueryOption(Frame frame) {
    // Calling the command without its parameter sets the wait back to 0.
    Settings().lockWaitTicks =
        GetOptionalParamLong(frame, parameters::SetQueryOption::kWait).value_or(0);
}

void ReleaseRecordLocks(Frame frame) {
    ReleaseProcessRecordLocks(GetOptionalParamTable(frame).table);
}

// Handlers shared by several commands tell them apart with RunningCommand. In QueryByFormula every
// command but Query searches the selection, and in BuildQueryLine every one but
// QueryLineInSelection the table, so a command added to either needs checking there.
constexpr CommandHandlerEntry kHandlers[] = {
    {Command::Query, QueryByFormula},
    {Command::QueryByScan, QueryByFormula},
    {Command::QueryInSelection, QueryByFormula},
    {Command::QueryLine, BuildQueryLine},
    {Command::RunQueryEditor, RunQueryEditorCommand},
    {Command::QueryLineInSelection, BuildQueryLine},
    {Command::SetQueryLimit, SetQueryLimit},
    {Command::SetQueryDestination, SetQueryDestination},
    {Command::SetQueryOption, SetQueryOption},
    {Command::ReleaseRecordLocks, ReleaseRecordLocks},
};

}  // namespace

std::span<const CommandHandlerEntry> QueryCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
