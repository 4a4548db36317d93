// The numbers that name processes.
#pragma once

#include <cstdint>

namespace kz {

// Counts from 1. A process has the same number in ProcessList and in the scheduler's table.
// Numbers are reused; ProcessRecord::uniqueId tells a process from an earlier holder of its number.
using ProcessNumber = int16_t;

// The main loop runs on the thread's own stack and has no record.
constexpr ProcessNumber kMainLoop = 0;
// The user process, which is created first and lends its globals to the main loop.
constexpr ProcessNumber kFirstProcess = 1;

extern ProcessNumber CurrentProcessNumber;

inline ProcessNumber GetCurrentProcessNumber() {
    return CurrentProcessNumber;
}

// The engine's own processes, each 0 while there is no such process. Whoever creates one stores
// its number here, and its end clears it.
extern ProcessNumber UserProcessNumber;
extern ProcessNumber FlushProcessNumber;
extern ProcessNumber WebListenerProcessNumber;
extern ProcessNumber HighLevelEventProcessNumber;

}  // namespace kz
