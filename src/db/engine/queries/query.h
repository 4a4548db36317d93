// Searching a table. A search yields, shows its progress and can be stopped.
#pragma once

#include <vector>

#include "db/engine/records/field_value.h"

namespace kz {

// Query files and plug-ins see these numbers.
enum class QueryOperator : uint8_t {
    None = 0,
    Equal = 1,
    NotEqual = 2,
    Greater = 3,
    GreaterOrEqual = 4,
    Less = 5,
    LessOrEqual = 6,
    Contains = 7,
    DoesNotContain = 8,
};
enum class QueryConjunction : uint8_t { None = 0, And = 1, Or = 2, Except = 3 };

// The subtable fields that lead to a line's field, outermost first.
using QueryFieldPath = std::vector<FieldNumber>;

struct QueryLine {
    // How the line combines with those before it.
    QueryConjunction conjunction = QueryConjunction::None;
    // 0 for the table being searched.
    TableNumber table = 0;
    QueryFieldPath path;
    FieldNumber field = 0;
    QueryOperator comparison = QueryOperator::None;
    // A PString80 for a text field too.
    FieldValue value;
};

struct QueryLines {
    std::vector<QueryLine> lines;
    // They have been run: the editor starts from them, but the next line added replaces them.
    bool used = false;
};

enum class QueryScope { Table, Selection };

// Puts the matching records where the process's query destination says.
void RunQuery(TableNumber table, const std::vector<QueryLine>& lines,
              QueryScope scope = QueryScope::Table);

}  // namespace kz
