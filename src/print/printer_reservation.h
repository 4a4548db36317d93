// The printer is one for the whole program: a process reserves it before it prints and releases it
// afterwards, and a process that wants it meanwhile waits. A reservation ends with its process.
#pragma once

#include <cstdint>

#include "shell/processes/process_number.h"

namespace kz {

// The process that holds the printer; 0 when it is free, or when its holder has ended.
ProcessNumber PrinterHolder();

// Waits, letting the other processes run, until the printer is free, then holds it for the running
// process. While it waits a window tells the user which process waits and which holds the
// printer; the wait is given up, leaving the printer to its holder, when the running process is
// asked to stop, the program quits, or nothing can wait (as on the main stack). Answers the
// process that held it when the call began (0 for none). Yields.
ProcessNumber ReservePrinter();
// Holds it for the running process when it is free, and answers 0; otherwise answers the process
// that holds it, which may be the running one, and does nothing. Does not yield.
ProcessNumber TryReservePrinter();
// Frees it when the running process holds it, closing the printing manager that OpenPrinting
// opened for it (print_job.h). Does not yield.
void ReleasePrinter();
// Frees it without more ado. Does not yield.
void ForgetPrinterHolder();

// How deeply packages have nested their printing; they count it up and down themselves.
inline int32_t PrintNesting = 0;

}  // namespace kz
