// Calls that one process asks to have made in another, when that one next handles events.
#pragma once

#include <cstdint>

#include "foundation/arrays/dynamic_array.h"
#include "shell/processes/process_number.h"

namespace kz {

// `packed` holds x in its low half and y in its high half.
using ProcessCall = void (*)(void* argument, int32_t packed);

struct ProcessCallRegistration {
    void* argument;
    ProcessCall procedure;
    ProcessNumber process;
};

class ProcessCallRegistry : public DynamicArray {
public:
    ProcessCallRegistry() : DynamicArray(sizeof(ProcessCallRegistration), 4) {}
};

// Null until someone has a call to register; the functions below then find nothing to do.
inline ProcessCallRegistry* RegisteredProcessCalls = nullptr;

// Queues a call in every process that is registered for `argument`.
void NotifyRegisteredProcesses(void* argument, int16_t x, int16_t y);
// Makes the running process's queued calls, oldest first.
void RunPendingCalls();
// Drops the running process's queued calls and its registrations, as it ends.
void DiscardPendingCalls();

}  // namespace kz
