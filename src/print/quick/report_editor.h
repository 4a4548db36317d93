// The quick report editor: a window in which the user lays out a report of a table's records.
#pragma once

#include "db/engine/numbers.h"

namespace kz {

// Opens the editor for the table, with the last report the process made of it. Whether the user
// printed or saved a report before closing it. Yields until the editor closes.
bool RunQuickReportEditor(TableNumber table);

}  // namespace kz
