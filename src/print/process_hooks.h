// What the ending of processes and the quit sequence ask of printing.
#pragma once

#include "shell/processes/process_number.h"

namespace kz {

// The signed number of the process that owns the print session, 0 while none does.
ProcessNumber PrintingOwner();

// Closes the print session if the current process owns it.
void EndProcessPrinting();

// At quit: the state of the labels editor and of the print layer.
void ReleasePrintGlobals();

}  // namespace kz
