// Ending processes. A process ends in two halves: EndProcess releases what the engine keeps for
// it, and the scheduler then frees its stack (KillCurrentProcess, FreeOtherProcessSlot).
#pragma once

#include <cstdint>

#include "shell/processes/process_number.h"

namespace kz {

// Set by callers that exit right after quitting. What has no effect outside memory may be skipped.
extern bool FastQuit;

// Does nothing for 0 or a process that has ended. The ended record stays CurrentProcess, so a
// caller that ends another process restores its own globals, or uses ForceEndProcess. A negative
// number means that the running process obeys a kill request: the call then never returns.
// May yield.
void EndProcess(int number);

// Both halves for the running process.
[[noreturn]] void ExitCurrentProcess();

// Both halves for another process, which does not run again. May yield.
void ForceEndProcess(ProcessNumber number);

// Closes a file or a driver and leaves the result in LastError.
void CloseProcessFile(int16_t fileReference);

}  // namespace kz
