// Named semaphores: mutual exclusion between processes. Only the first 31 characters of a name
// count. A process may set a semaphore that it holds; one clear releases it.
#pragma once

#include <cstdint>

#include "platform/pstring.h"

namespace kz {

// Makes the empty SemaphoreList. Until then every semaphore counts as busy.
void InitSemaphores();

// From the 'BBOX' settings. While it is set, a semaphore is busy even for its owner, any process
// may clear it, and it outlives its owner.
extern bool SemaphoresAreShared;

// Takes the semaphore, waiting at most `ticks` for it, and yields if it waits.
// Answers true when the semaphore is BUSY and the caller did not get it.
[[nodiscard]] bool SetSemaphore(PStringView name, int32_t ticks = 0);

// The number of the owning process; 0 when it is free.
int16_t TestSemaphore(PStringView name);

// Hands the semaphore to the process that has waited longest. Only the owner may.
void ClearSemaphore(PStringView name);

// At the end of a process: frees what it holds and forgets that it was waiting.
void ReleaseProcessSemaphores(int16_t processNumber);

}  // namespace kz
