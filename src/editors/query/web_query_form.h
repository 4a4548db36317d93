// The query editor of a process that serves a browser: the "Search On Web" form, six rows of
// pop-ups for the field, the comparison and the conjunction with the rows before, each with a
// value. A row without a field or a comparison is left out; a value that its field does not read
// is told, and the form asked again.
#pragma once

#include <optional>

#include "editors/query_editors.h"

namespace kz {

// What the browser accepted, searching the whole table; none when it cancelled or went away.
// Yields.
std::optional<AcceptedQuery> WebQueryForm(TableNumber table);

}  // namespace kz
