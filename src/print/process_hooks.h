// What the ending of processes and the quit sequence ask of printing.
#pragma once

#include "shell/processes/process_number.h"

namespace kz {

// Whether the running process, the main loop included, holds the printer for a print session.
bool CurrentProcessOwnsPrinting();

// Closes the print session if the current process owns it.
void EndProcessPrinting();

// At quit: the print layer's state, from the engine's print record to a job's window.
void ReleasePrintGlobals();

}  // namespace kz
