// The editors in which the user says how a table is searched and sorted. Each waits for the user,
// yielding meanwhile, and raises "not available in this engine" where there is no screen for it.
#pragma once

#include <optional>
#include <vector>

#include "db/engine/queries/query.h"

namespace kz {

// Edits the table's sort criteria in the running process, in place: what the user changed stays
// in them even when the dialog is cancelled, so that the next order-by starts from it. True when
// the user accepted, which needs one criterion at least; false when cancelled, or after raising an
// error. Sorts nothing itself.
bool RunOrderByDialog(TableNumber table);

// What the user accepted in the query editor: the lines, and whether they search the whole table
// or only its current selection.
struct AcceptedQuery {
    std::vector<QueryLine> lines;
    QueryScope scope = QueryScope::Table;
};

// Starts from `start` and gives what the user accepted; none when cancelled, or after raising an
// error. Opened for a search in the selection (`asked`), the editor offers only its button for
// that, and what it accepts searches the selection.
std::optional<AcceptedQuery> RunQueryEditor(TableNumber table, const std::vector<QueryLine>& start,
                                            QueryScope asked = QueryScope::Table);

// The search by the table's indexed fields, which replaces its selection when the user accepts.
void RunIndexedSearchDialog(TableNumber table);

}  // namespace kz
