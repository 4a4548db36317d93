// Ending processes. A process ends in two halves: EndProcess releases what the engine keeps for
// it, and the scheduler then frees its stack (KillCurrentProcess, FreeOtherProcessSlot).
#pragma once

#include "shell/processes/process_number.h"

namespace kz {

// Set by callers that exit right after quitting. What has no effect outside memory may be skipped.
extern bool FastQuit;

// Does nothing for a process that does not exist or has ended. A process that ends itself keeps its
// remnant as CurrentProcess. Any other runs none of its own code again, and is freed at its next
// turn at the latest; the caller's globals are left as they were. May yield.
void EndProcess(int number);

// Both halves for the running process.
[[noreturn]] void ExitCurrentProcess();

// Both halves for another process, which does not run again. May yield.
void ForceEndProcess(ProcessNumber number);

}  // namespace kz
