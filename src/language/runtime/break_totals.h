// The totals that printing with break processing keeps for the fields and variables a method has
// declared: for each, a sum, a sum of squares, a count, a minimum and a maximum, once for the
// whole print (level 0) and once for the open group at each break level. The printing adds each
// record in and closes a group after printing its break area; the statistics and subtotal
// functions read them. They belong to the process. Nothing here yields.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "language/values/field_token.h"
#include "platform/pstring.h"

namespace kz {

enum class AccumulatorKind : int16_t {
    Sum = 0,
    SumOfSquares = 1,
    Count = 2,
    Minimum = 3,
    Maximum = 4,
};

// A field, or a variable of the process by name.
struct AccumulatedSource {
    FieldToken field;  // FieldToken{} for a variable.
    PString31 variable;
};

struct AccumulatorTotals {
    // An empty group has a minimum above and a maximum below every value.
    std::array<double, 5> values = {0, 0, 0, 1e50, -1e50};

    double operator[](AccumulatorKind kind) const { return values[static_cast<size_t>(kind)]; }
    void Add(double value);
};

struct BreakTotals {
    std::vector<AccumulatedSource> sources;
    // [level][source]; level 0 is the whole print.
    std::vector<std::vector<AccumulatorTotals>> levels;
    int16_t currentLevel = 0;  // The level whose totals the statistics read.
    bool declared = false;
};

// Forgets the fields and variables, and their totals.
void ResetBreakAccumulators();
// Empties the totals and makes room for levels 0 to `deepestLevel`.
void ResetRunningTotals(int16_t deepestLevel = 0);

// The field's table must be spelt out. A source that is declared already is not added twice.
void DeclareAccumulatedField(const FieldToken& field);
void DeclareAccumulatedVariable(PStringView name);

// Adds the values that the sources have now to every level: the fields of their tables' current
// records, the variables of the process. Values that are no numbers or times count as 0.
void AccumulateCurrentValues();
// Empties the totals of the level and of all deeper ones.
void CloseBreakGroup(int16_t level);
void SetCurrentBreakLevel(int16_t level);

// The totals of the current level; 0 for a source that is not declared.
double GetAccumulatorValue(AccumulatorKind kind, const FieldToken& field, PStringView variable);
// The same at a given level; 0 for a level beyond the deepest.
double GetBreakSubtotal(AccumulatorKind kind, const FieldToken& field, int16_t level,
                        PStringView variable);

BreakTotals& CurrentBreakTotals();

}  // namespace kz
