// What the ending of processes and the quit sequence ask of printing.
#pragma once

namespace kz {

// Closes the print session if the current process owns it.
void EndProcessPrinting();

// At quit: the state of the labels editor and of the print layer.
void ReleasePrintGlobals();

}  // namespace kz
