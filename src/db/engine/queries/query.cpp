/*
 * Turns query lines, a formula or a predicate into a set of record numbers and puts it where the
 * process's settings say. Lines become clauses of conditions, which a `Search` evaluates one after
 * another on a single bitmap. A formula is first reduced to the lines it implies; these narrow the
 * candidates, and the formula runs only on what is left, unless the lines say all that it does.
 * One `LongOperation` spans the phases of a search, so a failure in one of them makes the
 * delivered result empty.
 */
#include "db/engine/queries/query.h"

#include <algorithm>
#include <utility>

#include "db/engine/errors.h"
#include "db/engine/process_state.h"
#include "db/engine/queries/condition.h"
#include "db/engine/queries/criteria_lines.h"
#include "db/engine/queries/record_walks.h"
#include "db/engine/queries/relation_paths.h"
#include "db/engine/records/record_locks.h"
#include "db/engine/selections/current_selection.h"
#include "db/files/structure.h"
#include "foundation/resources.h"
#include "language/runtime/methods.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/date_time.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/progress.h"

namespace kz {
namespace {

constexpr int32_t kTicksBetweenLockTests = 2;

// Conditions that must all hold, and how they combine with what was found before them.
struct Clause {
    QueryConjunction conjunction;
    std::vector<Condition> conditions;
};

struct SearchPlan {
    std::vector<Clause> clauses;
    // Whether each line became a condition.
    bool takesEveryLine = true;
};

// Neighbouring lines joined by "and" can be taken in any order, and two bounds as one range.
SearchPlan Plan(TableNumber table, const std::vector<QueryLine>& lines) {
    // `A and B or C and D` gives three clauses: and {A, B}, or {C}, and {D}. They are evaluated
    // from left to right, as ((A and B) or C) and D.
    SearchPlan plan;
    std::vector<Clause>& clauses = plan.clauses;
    for (const QueryLine& line : lines) {
        std::optional<Condition> condition = Condition::Of(line, table);
        if (!condition) {
            plan.takesEveryLine = false;
            continue;
        }
        // The first line that yields a condition counts as "and" whatever it says, since nothing
        // has been found before it.
        const bool isAnd = clauses.empty() || (line.conjunction != QueryConjunction::Or &&
                                               line.conjunction != QueryConjunction::Except);
        if (!isAnd || clauses.empty() || clauses.back().conjunction != QueryConjunction::And) {
            clauses.push_back({isAnd ? QueryConjunction::And : line.conjunction, {}});
        }
        std::vector<Condition>& conditions = clauses.back().conditions;
        // The test has an effect: the first condition that absorbs the new one ends it, and the
        // new one is then not stored on its own.
        const auto absorbs = [&](Condition& other) { return other.Absorb(*condition); };
        // Two conditions on another table may be met by different related records.
        if (condition->Table() != table || std::ranges::none_of(conditions, absorbs)) {
            conditions.push_back(std::move(*condition));
        }
    }
    // Only conditions within a clause may change places, since all of them must hold. The clauses
    // keep their order, on which the result depends.
    for (Clause& clause : clauses)
        std::ranges::stable_sort(clause.conditions, {}, &Condition::Rank);
    return plan;
}

// Whether the lines find the records without each being loaded and the formula run on it: that
// would run the trigger, which may turn records away.
bool IsWholeSearch(const ImpliedLines& implied, const SearchPlan& plan, TableNumber table) {
    const bool loadTrigger =
        (TableRowOf(table).triggerEvents & TriggerBit(TriggerEvent::Load)) != 0 &&
        TableStateOf(table).loadTriggerEnabled;
    // An empty list must not count as whole: no clause would be applied, and `Deliver` would have
    // no bitmap to take.
    return implied.whole && !implied.lines.empty() && !loadTrigger && plan.takesEveryLine;
}

// No limit becomes INT32_MAX, so that callers can compare and count down without a special case.
int32_t QueryLimit() {
    const int32_t limit = CurrentDatabaseState().query.limit;
    return limit > 0 ? limit : INT32_MAX;
}

// One search of one table. At least one `Apply` has to come before `WaitForHeldRecords` or
// `Deliver`, because both use `found_` without testing it; `Deliver` moves the bitmap out and so
// comes last.
class Search {
public:
    Search(TableNumber table, QueryScope scope)
        : table_(table), operation_(database_text::kSearching, table) {
        if (scope == QueryScope::Selection) found_ = TableStateOf(table).selection.ToBitmap();
    }

    void Apply(const std::vector<Clause>& clauses, int32_t enough = INT32_MAX) {
        // Stopping early is right only for a single condition. With a limit of 10, the first ten
        // records that meet one condition may all fail the next, while the eleventh meets both.
        const bool single = clauses.size() == 1 && clauses[0].conditions.size() == 1;
        found_ = Evaluate(clauses, found_ ? &*found_ : nullptr, single ? enough : INT32_MAX);
    }

    void Apply(const std::function<bool()>& matches) {
        const Selection candidates(found_ ? std::move(*found_) : AllRecordsOf(table_));
        found_.emplace();
        // Counts down at each match: a limit of 3 goes to 2, 1 and 0, and the third match ends the
        // walk.
        int32_t wanted = QueryLimit();
        WalkAsCurrentRecord(table_, candidates, operation_, [&](RecordNumber record) {
            // The walk also visits deleted records, with none loaded. They are passed over without
            // asking `matches`.
            if (!TableStateOf(table_).IsLoaded() || !matches()) return true;
            found_->Add(record);
            return --wanted > 0;
        });
    }

    void WaitForHeldRecords(const std::vector<Clause>& clauses, int32_t ticks) {
        for (const RecordNumber record : *found_) {
            // The time allowed is for each held record, not for all of them together.
            if (operation_.Ok() && IsHeldByAnother(record)) WaitForRecord(record, clauses, ticks);
        }
    }

    bool Deliver() {
        const bool complete = operation_.Finish();
        // A search that did not complete still delivers, but an empty set, so the destination
        // never keeps part of a result.
        RecordBitmap records = complete ? std::move(*found_) : RecordBitmap();
        Selection selection(std::move(records));
        if (selection.Count() > QueryLimit()) selection.Resize(QueryLimit());

        const QuerySettings& settings = CurrentDatabaseState().query;
        switch (settings.destination) {
            case QueryDestination::Set:
                CreateEmptyNamedSet(settings.name, table_);
                FindNamedSet(settings.name)->records = selection.ToBitmap();
                break;
            case QueryDestination::NamedSelection:
                FindOrCreateNamedSelection(settings.name) = {settings.name, table_, 0, selection};
                break;
            case QueryDestination::Variable:
                // The variable is set before `complete` is looked at, so a stopped search stores 0
                // in it and still answers false.
                return SetVariableByRef(settings.variable,
                                        OwnedValue::OfLongint(selection.Count())) &&
                       complete;
            default: ReplaceSelection(table_, std::move(selection));
        }
        return complete;
    }

private:
    // "Or" searches the whole scope again, since it may add records; "and" and "except" need to
    // look only at what has been found so far. No clauses at all find nothing.
    RecordBitmap Evaluate(const std::vector<Clause>& clauses, const RecordBitmap* scope,
                          int32_t enough) {
        RecordBitmap found;
        for (const Clause& clause : clauses) {
            const bool isFirst = &clause == &clauses.front();
            const bool isOr = clause.conjunction == QueryConjunction::Or;
            RecordBitmap matching =
                FindAll(clause.conditions, isFirst || isOr ? scope : &found, enough);
            if (isOr) {
                found.UniteWith(matching);
            } else if (clause.conjunction == QueryConjunction::Except) {
                found.Subtract(matching);
            } else {
                // What matched already lies within `found`, so replacing it is the intersection.
                // The first clause comes here too, as `Plan` makes it an "and".
                found = std::move(matching);
            }
        }
        return found;
    }

    RecordBitmap FindAll(const std::vector<Condition>& conditions, const RecordBitmap* within,
                         int32_t enough) {
        RecordBitmap found;
        for (const Condition& condition : conditions) {
            found = condition.Table() == table_ ? condition.Find(within, operation_, enough)
                                                : FindThroughRelations(condition, within);
            // Each condition searches only what the ones before it left. The next `Find` has read
            // `found` through this pointer before its result is assigned to it.
            within = &found;
        }
        return found;
    }

    RecordBitmap FindThroughRelations(const Condition& condition, const RecordBitmap* within) {
        const std::optional<RelationPath> path = FindRelationPath(condition.Table(), table_);
        if (!operation_.Note(path ? kNoError : kNoRelation)) return {};
        // Searches all of the other table: `within` holds record numbers of the searched table,
        // and can be applied only once the path has led back there.
        RecordBitmap found = condition.Find(nullptr, operation_);
        for (const RelationStep& step : *path) found = FollowRelation(step, found, operation_);
        if (within) found.IntersectWith(*within);
        return found;
    }

    bool IsHeldByAnother(RecordNumber record) const {
        // A lock of this process's own does not count, or it would wait for itself.
        return GetRecordLockingProcess(table_, record) != 0 && !HoldsRecordLock(record, table_);
    }

    void WaitForRecord(RecordNumber record, const std::vector<Clause>& clauses, int32_t ticks) {
        PString255 title =
            GetIndStringCached(database_text::kList, database_text::kWaitingForProcess);
        title.Append(std::to_string(GetRecordLockingProcess(table_, record)));
        // An interrupt from before this wait must not cancel it.
        UserInterrupt = false;
        BeginProgressDefault(title);
        // A scope of one record, so that the clauses can be tested again for it alone.
        RecordBitmap alone;
        alone.Add(record);
        bool matches = true;
        for (const uint32_t start = toolbox::TickCount();
             matches && IsHeldByAnother(record) && TicksSince(start) < ticks && operation_.Ok();) {
            DelayCurrentProcess(kTicksBetweenLockTests);
            UpdateProgress(std::min(TicksSince(start), ticks), ticks);
            if (UserInterrupt || CurrentProcess->abortRequested) operation_.Note(kUserCancelled);
            // The holder may have changed the record, so it is tested after each delay. If it
            // stops matching, there is no more reason to wait.
            matches = Evaluate(clauses, &alone, INT32_MAX).Contains(record);
        }
        EndProgress();
        // A record that still matches when the time runs out stays in the result, held or not.
        if (!matches) found_->Remove(record);
    }

    TableNumber table_;
    LongOperation operation_;
    // The records still in question; none stands for all.
    std::optional<RecordBitmap> found_;
};

}  // namespace

bool RunQuery(TableNumber table, const std::vector<QueryLine>& lines, QueryScope scope) {
    const std::vector<Clause> clauses = Plan(table, lines).clauses;
    // Reset before the search starts, so that the wait applies to this search even if it fails.
    const int32_t waitTicks = std::exchange(CurrentDatabaseState().query.lockWaitTicks, 0);
    Search search(table, scope);
    // Waiting may remove records, so all matches are gathered first and `Deliver` cuts them to the
    // limit; otherwise the result could fall short of it.
    search.Apply(clauses, waitTicks > 0 ? INT32_MAX : QueryLimit());
    if (waitTicks > 0) search.WaitForHeldRecords(clauses, waitTicks);
    return search.Deliver();
}

bool RunSequentialQuery(TableNumber table, const std::function<bool()>& matches, QueryScope scope) {
    Search search(table, scope);
    search.Apply(matches);
    return search.Deliver();
}

bool RunCriteriaQuery(TableNumber table, const MethodCode& formula, QueryScope scope) {
    Search search(table, scope);
    const ImpliedLines implied = LinesImpliedBy(formula, table);
    const SearchPlan plan = Plan(table, implied.lines);
    // No limit is passed here: the formula may still turn away records that the lines found.
    if (!plan.clauses.empty()) search.Apply(plan.clauses);
    if (IsWholeSearch(implied, plan, table)) return search.Deliver();
    search.Apply([&] {
        const OwnedValue result = EvaluateFormulaInTable(formula, FormulaUse::Expression, table);
        // A result that is not a Boolean counts as no match, not as an error.
        return result->type == ValueType::Boolean && result->boolean != 0;
    });
    return search.Deliver();
}

}  // namespace kz
