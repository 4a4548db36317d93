// What the statistics functions ask of printing.
#pragma once

namespace kz {

// Whether the running process is printing records with break processing, so that the statistics
// of fields come from the totals that the printing keeps.
bool PrintsRecordsWithBreaks();

}  // namespace kz
