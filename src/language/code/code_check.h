// Checks of code that has not run yet. They raise nothing.
#pragma once

#include <vector>

#include "language/code/tokenizer.h"

namespace kz {

// 0 when every token is whole and names only tables, fields and commands that exist; otherwise the
// number of a syntax error. `table` is the one that fields without a table belong to.
[[nodiscard]] ResultCode CheckMethodCode(FieldArray* table, const MethodCode& code);

// Every line that is sure to fail when it runs, in order. A method that does not exist counts, so
// a caller that expects plug-ins it has not loaded must pass over UnknownMethod.
std::vector<SourceError> FindSyntaxErrors(const CodeList& lines);

}  // namespace kz
