// Searching a table. A search yields, shows its progress and can be stopped.
#pragma once

#include <functional>
#include <vector>

#include "db/engine/records/field_value.h"
#include "language/values/pointer_record.h"

namespace kz {

class MethodCode;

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
    // An alpha or text value that is longer than `value` holds, whole; `value` keeps its first 80
    // characters, which is all that the editor and query files show of it.
    std::string wholeText;
};

struct QueryLines {
    std::vector<QueryLine> lines;
    // They have been run: the editor starts from them, but the next line added replaces them.
    bool used = false;
};

// Methods see these numbers.
enum class QueryDestination : uint8_t { Selection = 0, Set = 1, NamedSelection = 2, Variable = 3 };

// What a process has asked of its searches.
struct QuerySettings {
    QueryDestination destination = QueryDestination::Selection;
    // Of the set or the named selection.
    PString80 name;
    // Receives the number of records found.
    VariableRef variable;
    // Only so many are kept, those with the lowest numbers; 0 or less for all.
    int32_t limit = 0;
    // For the next search by lines only: how long to wait for a record that it finds but another
    // process holds, and may be about to change.
    int32_t lockWaitTicks = 0;
};

enum class QueryScope { Table, Selection };

// These put the matching records where the process's settings say, and leave the current record as
// it is. A search that is stopped, or fails with an error raised, finds nothing and answers false.

// Lines combine from first to last. One without a field or an operator is passed over. A line for
// a subfield asks whether any subrecord matches, one for another table whether any related record.
bool RunQuery(TableNumber table, const std::vector<QueryLine>& lines,
              QueryScope scope = QueryScope::Table);

// Asks `matches` about each record, while that is current and read-only.
bool RunSequentialQuery(TableNumber table, const std::function<bool()>& matches, QueryScope scope);

// The same for a formula. Where it compares indexed fields with constants or variables, it is
// evaluated only for the records that the indexes leave in question.
bool RunCriteriaQuery(TableNumber table, const MethodCode& formula,
                      QueryScope scope = QueryScope::Table);

}  // namespace kz
