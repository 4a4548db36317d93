// Finding the simple comparisons in a formula.
#pragma once

#include "db/engine/queries/query.h"

namespace kz {

struct ImpliedLines {
    std::vector<QueryLine> lines;
    // The records that they find are exactly those for which the formula is true: each compares
    // a number, a date, a time or a boolean, or tests a text for equality, and together they are
    // all of the formula.
    bool whole = false;
};

// Lines that every record for which the formula is true matches, each on a field of the table;
// none when the formula gives no such lines. It understands one comparison, or several in
// parentheses joined all by "and" or all by "or", of a field with a constant or a variable.
ImpliedLines LinesImpliedBy(const MethodCode& formula, TableNumber table);

}  // namespace kz
