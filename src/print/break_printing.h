// What the statistics functions and the drawing of forms ask of printing.
#pragma once

namespace kz {

// Whether the running process is printing records with break processing, so that the statistics
// of fields come from the totals that the printing keeps.
bool PrintsRecordsWithBreaks();

// The engine's setting that leaves buttons out of printed forms. Off: a printed form shows its
// buttons as the screen does.
inline bool LeaveButtonsOutOfPrintedForms = false;

// Whether the forms that are printed leave their buttons out.
bool PrintsFormsWithoutButtons();

}  // namespace kz
