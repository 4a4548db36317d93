// Finding the simple comparisons in a formula.
#pragma once

#include "db/engine/queries/query.h"

namespace kz {

// Lines that every record for which the formula is true matches, each on an indexed field of the
// table; none when the formula gives no such lines. It understands one comparison, or several in
// parentheses joined all by "and" or all by "or", of a field with a constant or a variable.
std::vector<QueryLine> LinesImpliedBy(const MethodCode& formula, TableNumber table);

}  // namespace kz
