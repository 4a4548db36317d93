// Starting processes.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/pstring.h"
#include "shell/processes/process_number.h"

namespace kz {

// A body that returns is ended as if by EndProcess and KillCurrentProcess.
using ProcessBody = std::function<void()>;

enum class StartResourceFile { Structure, Creators };

// The ids of the 'KSTK' resources.
enum class StackKind : int16_t {
    EventCall = 1,
    SerialPort = 2,
    Method = 4,
    Backup = 6,
    BackgroundPicture = 7,
    Web = 8,
};

constexpr int32_t kDefaultStackSize = 40000;

// The names of the engine's own processes: 1 the cache writer, 2 the user's, 4 the event calls',
// 5 the serial port's.
constexpr int16_t kProcessNamesListId = 170;

int32_t GetProcessStackSize(StackKind kind);

// Creates a process and runs it up to its first yield. Answers 0 on failure, with the reason in
// LastError unless the body itself reported it through `startupFailed`. Yields.
//
//   timeSlice  in units of 16 ms. When it is not negative, the call also waits until the body has
//              cleared its record's `startupPending` or has ended.
//   stackSize  in the unit of FreeStackSpace. Negative keeps the process out of the lists.
//   name       cut to 30 characters.
ProcessNumber NewProcess(ProcessBody body, int timeSlice, int32_t stackSize, PStringView name,
                         StartResourceFile resourceFile = StartResourceFile::Structure);

// Gives a record to the running process, which was started with CreateProcessSlot and has none.
ProcessNumber AdoptRunningProcess(PStringView name);

}  // namespace kz
