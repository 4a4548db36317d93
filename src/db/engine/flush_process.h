// The process that writes the cache to the data file.
#pragma once

#include <cstdint>

#include "platform/result_code.h"

namespace kz {

// Set while a flush is under way.
extern bool FlushInProgress;

// Flushes when the structure's flush period has passed or a flush is asked for, until
// StopFlushProcess.
[[noreturn]] void CacheFlushProcessBody();

// Wakes the flush process.
void RequestCacheFlush();

// Flushes now, yielding meanwhile. A failure is raised as an error before it is answered.
[[nodiscard]] ResultCode RequestCacheFlushAndWait();

// Has the flush process write everything and end, and yields until it has.
void StopFlushProcess();

}  // namespace kz
