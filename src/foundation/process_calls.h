// Calls that one process asks to have made in another, when that one next handles events.
#pragma once

#include <cstdint>

namespace kz {

// `packed` holds x in its low half and y in its high half.
using ProcessCall = void (*)(void* argument, int32_t packed);

// Queues a call in every process that is registered for `argument`.
void NotifyRegisteredProcesses(void* argument, int16_t x, int16_t y);
// Makes the running process's queued calls, oldest first.
void RunPendingCalls();
// Drops the running process's queued calls and its registrations, as it ends.
void DiscardPendingCalls();

}  // namespace kz
