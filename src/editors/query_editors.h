// The editors in which the user says how a table is searched and sorted. Each waits for the user,
// yielding meanwhile, and raises "not available in this engine" where there is no screen for it.
#pragma once

#include <optional>
#include <vector>

#include "db/engine/queries/query.h"

namespace kz {

// Edits the table's sort criteria in the running process. False when the user cancelled, or after
// raising an error; the criteria are then as they were.
bool RunOrderByEditor(TableNumber table);

// Starts from `start` and gives the lines that the user accepted; none when cancelled, or after
// raising an error.
std::optional<std::vector<QueryLine>> RunQueryEditor(TableNumber table,
                                                     const std::vector<QueryLine>& start);

// The search by the table's indexed fields, which replaces its selection when the user accepts.
void RunIndexedSearchDialog(TableNumber table);

}  // namespace kz
