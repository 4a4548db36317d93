// The main routine, on the thread's own stack: it gives the engine its start-up state, then runs
// the outer loop, which creates the user process and the cache-flush process and drives the main
// loop until the user process has finished and the quit sequence has ended every process.
#pragma once

#include <cstdint>

#include "platform/handle.h"
#include "shell/processes/process_creation.h"

namespace kz {

// Set when the program is to quit after the user process.
inline bool QuitRequested = false;
// Set when the user environment asks to stop without the normal quit.
inline bool ForcedStopRequested = false;
// Set while the user environment's own loop is not running.
inline bool UserLoopIdle = true;

// 'CUST' 0 and 'INTK' 0 of the program's resources, made 92 and 34 bytes long; for the whole run.
inline Handle CustSettings = nullptr;
inline Handle IntkSettings = nullptr;
constexpr size_t kCustSettingsSize = 92;
constexpr size_t kIntkSettingsSize = 34;

// Fields of CustSettings.
constexpr size_t kUserStackOffset = 40;        // 32-bit, bytes; below 50000 means 50000
constexpr size_t kCacheSizeOffset = 44;        // 32-bit, bytes; 300000 at least
constexpr size_t kHeapUnitsOffset = 82;        // 16-bit, units of 16 KB; 0 means 64
constexpr size_t kPoolBlocksOffset = 84;       // 16-bit; 0 means 2
constexpr size_t kPoolBlockKbOffset = 86;      // 16-bit, KB; 0 means 768
constexpr size_t kWaitCursorOffset = 4;        // 16-bit; 0 keeps the cursor still while busy
constexpr size_t kRefitBackgroundOffset = 38;  // 16-bit; 1 fits it again after each menu method
constexpr size_t kLinePatternOffset = 50;   // 16-bit; 1 draws line objects with their fill pattern
constexpr size_t kBarePicturesOffset = 68;  // byte; set leaves the area under pictures unfilled
constexpr size_t kListRowsWritableOffset = 56;  // 16-bit; 0 shows list rows read-only

// A 16-bit field of CustSettings; 0 before they are read.
int16_t CustSetting16(size_t offset);

// Answers the program's exit status. The user process's body is given so that a program can run
// another; a start that cannot go on exits from inside it.
int MainRoutine(const ProcessBody& userProcessBody);

// Asks every process to stop and lets the main loop run until the user process has finished, for
// at most 600 ticks.
void ForceEndProcesses();

}  // namespace kz
