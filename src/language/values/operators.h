// The operators of the language on typed values. docs/language.md has the table of what they take.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

#include "language/code/token.h"
#include "language/values/value_cell.h"

namespace kz {

// Reals that differ by no more than this are equal.
extern double RealComparisonPrecision;

// One bit each, so that a comparison is the set of the outcomes that make it true.
enum class Relation : uint8_t { Less = 1, Equal = 2, Greater = 4, Unrelated = 8 };

inline Relation RelateReals(double left, double right) {
    const double difference = left - right;
    if (difference < -RealComparisonPrecision) return Relation::Less;
    if (difference > RealComparisonPrecision) return Relation::Greater;
    return left == right || !std::isnan(difference) ? Relation::Equal : Relation::Unrelated;
}

// The set for a comparison; 0 for any other operator.
uint8_t RelationsAcceptedBy(Operator op);

// None when the two types cannot be compared. The right of two texts may hold wildcards. Booleans,
// pointers, pictures and BLOBs are either equal or unrelated.
std::optional<Relation> RelateValues(const ValueCell& left, const ValueCell& right);

// Replaces `result`, which may be one of the operands, and reuses its handle where it can. False,
// with `result` as it was, when an error was raised.
bool EvaluateOperator(const ValueCell& left, Operator op, const ValueCell& right,
                      ValueCell& result);

}  // namespace kz
