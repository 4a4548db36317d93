/*
 * Keeps the statistics of the current process as a table of levels by sources, in which a source's
 * position in `sources` is also its position in each level. Declaring a source extends both
 * together, accumulating adds one value for each source to all levels, and closing a group empties
 * levels from a given one down. Reading searches the sources in order and gives 0 where none
 * matches.
 */
#include "language/runtime/break_totals.h"

#include <algorithm>

#include "language/fields/field_access.h"
#include "language/process_state.h"
#include "language/text/collation.h"
#include "language/variables/variable_access.h"

namespace kz {
namespace {

// An empty variable name marks a source as a field. A variable matches by its name alone, whatever
// field is passed along with it.
bool IsSource(const AccumulatedSource& source, const FieldToken& field, PStringView variable) {
    if (source.variable.empty()) return variable.empty() && source.field == field;
    return !variable.empty() && SameText(source.variable, variable);
}

const AccumulatorTotals* FindTotals(int16_t level, const FieldToken& field, PStringView variable) {
    const BreakTotals& totals = CurrentBreakTotals();
    if (level < 0 || static_cast<size_t>(level) >= totals.levels.size()) return nullptr;
    for (size_t i = 0; i < totals.sources.size(); ++i) {
        if (IsSource(totals.sources[i], field, variable)) return &totals.levels[level][i];
    }
    return nullptr;
}

void Declare(AccumulatedSource source) {
    BreakTotals& totals = CurrentBreakTotals();
    totals.declared = true;
    if (std::ranges::any_of(totals.sources, [&](const AccumulatedSource& known) {
            return IsSource(known, source.field, source.variable);
        })) {
        return;
    }
    // The source and its entry in each level are added together, since one index serves both. A
    // source declared in mid-print starts there with empty totals.
    totals.sources.push_back(source);
    if (totals.levels.empty()) totals.levels.resize(1);
    for (std::vector<AccumulatorTotals>& level : totals.levels) level.emplace_back();
}

// A field that cannot be fetched gives 0 and still counts as a value: 4, 6 and such a field make a
// sum of 10, a count of 3 and a minimum of 0.
double CurrentValue(const AccumulatedSource& source) {
    if (!source.variable.empty()) {
        return GetValueCellQuantity(GetProcessVariableValue(source.variable));
    }
    OwnedValue value;
    if (!FetchFieldValue(source.field, *value)) return 0;
    return GetValueCellQuantity(*value);
}

}  // namespace

// Adding 3 and then 5 to an empty group gives a sum of 8, a sum of squares of 34, a count of 2, a
// minimum of 3 and a maximum of 5.
void AccumulatorTotals::Add(double value) {
    values[static_cast<size_t>(AccumulatorKind::Sum)] += value;
    values[static_cast<size_t>(AccumulatorKind::SumOfSquares)] += value * value;
    values[static_cast<size_t>(AccumulatorKind::Count)] += 1;
    double& minimum = values[static_cast<size_t>(AccumulatorKind::Minimum)];
    double& maximum = values[static_cast<size_t>(AccumulatorKind::Maximum)];
    minimum = std::min(minimum, value);
    maximum = std::max(maximum, value);
}

BreakTotals& CurrentBreakTotals() {
    return CurrentLanguageState().breakTotals;
}

void ResetBreakAccumulators() {
    CurrentBreakTotals() = BreakTotals{};
}

void ResetRunningTotals(int16_t deepestLevel) {
    BreakTotals& totals = CurrentBreakTotals();
    // The sources stay declared. A deepest level of 2 makes three levels, and a negative one
    // leaves level 0 alone.
    totals.levels.assign(static_cast<size_t>(std::max<int16_t>(deepestLevel, 0)) + 1,
                         std::vector<AccumulatorTotals>(totals.sources.size()));
    totals.currentLevel = 0;
    totals.declared = true;
}

void DeclareAccumulatedField(const FieldToken& field) {
    Declare({.field = field});
}

void DeclareAccumulatedVariable(PStringView name) {
    if (!name.empty()) Declare({.variable = name});
}

void AccumulateCurrentValues() {
    BreakTotals& totals = CurrentBreakTotals();
    for (size_t i = 0; i < totals.sources.size(); ++i) {
        const double value = CurrentValue(totals.sources[i]);
        for (std::vector<AccumulatorTotals>& level : totals.levels) level[i].Add(value);
    }
}

void CloseBreakGroup(int16_t level) {
    BreakTotals& totals = CurrentBreakTotals();
    // With levels 0 to 3, closing level 1 empties 1, 2 and 3 and keeps the whole print. Level 0 or
    // a negative one empties everything.
    for (size_t k = static_cast<size_t>(std::max<int16_t>(level, 0)); k < totals.levels.size();
         ++k) {
        std::ranges::fill(totals.levels[k], AccumulatorTotals{});
    }
}

void SetCurrentBreakLevel(int16_t level) {
    CurrentBreakTotals().currentLevel = level;
}

// The current level is stored unchecked; FindTotals turns one out of range into a result of 0.
double GetAccumulatorValue(AccumulatorKind kind, const FieldToken& field, PStringView variable) {
    return GetBreakSubtotal(kind, field, CurrentBreakTotals().currentLevel, variable);
}

double GetBreakSubtotal(AccumulatorKind kind, const FieldToken& field, int16_t level,
                        PStringView variable) {
    const AccumulatorTotals* totals = FindTotals(level, field, variable);
    return totals == nullptr ? 0 : (*totals)[kind];
}

}  // namespace kz
