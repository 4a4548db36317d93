// The chart's calls on relocatable memory. Each tests its arguments before the memory manager
// sees them and does nothing when a test fails; the chart's own blocks are locked while it holds
// them. A failed test is silent: the report that names it is for debugging and switched off.
//
// A valid handle is one of the memory manager's that has not been disposed of; a purged block,
// whose master pointer is null, is still valid. None of these calls yields.
#pragma once

#include <cstdint>

#include "platform/handle.h"
#include "platform/result_code.h"

namespace kz::chart {

// The answer of a copy of a handle that is not valid.
constexpr ResultCode kNotAHandle = -109;

// A cleared, locked block; null when memory is short, with the error left in toolbox::MemoryError.
Handle ChartNewHandle(int32_t size);
// Resizes and leaves the handle locked, whatever its state before; the memory error is left in
// toolbox::MemoryError. An invalid handle is ignored.
void ChartSetHandleSize(Handle handle, int32_t size);
// Unlocks, then releases a resource or disposes of a block. An invalid handle is ignored.
void ChartDisposeHandle(Handle handle);
void ChartLockHandle(Handle handle);
void ChartUnlockHandle(Handle handle);
// Replaces the handle by a copy of its block: the memory error, or kNotAHandle for an invalid
// handle, which stays as it was.
[[nodiscard]] ResultCode ChartHandToHand(Handle& handle);
// Moves the bytes, which may overlap; nothing for a null address or a count below 1.
void ChartMoveBytes(const void* source, void* destination, int32_t count);

bool ChartHandleValid(Handle handle);
bool ChartHandleLocked(Handle handle);
bool ChartResourceHandle(Handle handle);

}  // namespace kz::chart
