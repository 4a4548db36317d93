// The Toolbox's relocatable memory as the engine calls it: with the result left in LastError.
// Nothing here yields.
#pragma once

#include <cstdint>

#include "foundation/last_error.h"
#include "platform/handle.h"

namespace kz {

// While this is false, running short of memory does not purge the database caches.
inline bool PurgeAllowed = true;

// Null with kMemoryFull when there is no room or the size is negative.
[[nodiscard]] Handle NewHandleChecked(int32_t size);
[[nodiscard]] Handle NewHandleNoPurge(int32_t size);
// Leaves LastError alone.
[[nodiscard]] Handle NewHandleRaw(int32_t size);

// A block that cannot be resized stays as it was.
[[nodiscard]] ResultCode SetHandleSizeChecked(Handle handle, int32_t size);
[[nodiscard]] ResultCode SetHandleSizeNoPurge(Handle handle, int32_t size);
[[nodiscard]] ResultCode DisposeHandleChecked(Handle handle);

void LockHandle(Handle handle);
void UnlockHandle(Handle handle);
void MakeHandlePurgeable(Handle handle);
void MakeHandleUnpurgeable(Handle handle);
void PurgeMemory();

// Copies, or null with LastError set. "System" is the Toolbox's memory and "heap" the engine's
// own; a source called a heap handle may be of either kind.
[[nodiscard]] Handle CloneHandle(Handle source);
[[nodiscard]] Handle CloneHandleNoPurge(Handle source);
[[nodiscard]] Handle CopySystemHandleToHeap(Handle source);
[[nodiscard]] Handle CopyHeapHandleToHeap(Handle source);
[[nodiscard]] Handle CopyHeapHandleToSystem(Handle source);

}  // namespace kz
