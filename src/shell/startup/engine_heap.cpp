#include "shell/startup/engine_heap.h"

#include <algorithm>
#include <cmath>

#include "foundation/memory/handle_heap.h"
#include "foundation/memory/handles.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/memory.h"
#include "shell/preferences.h"
#include "shell/shell_services.h"

namespace kz {
namespace {

constexpr FourCharCode kMemoryPreference = "mem!"_code;
constexpr int16_t kHeapSizePreference = -2;
constexpr int32_t kDefaultHeapSize = 0x400000;
constexpr int32_t kRequestStep = 32768;
constexpr int32_t kRequestGrain = 2048;
constexpr int32_t kLeastPoolReserve = 65536;
constexpr int32_t kMostPoolReserve = 524288;

// On large pages: the cache's frames are touched for the first time as a database is first walked,
// and faults on small pages took a third of such a walk.
LargeBlock HeapBlock;
int32_t HeapBlockSize = 0;

}  // namespace

int32_t EngineHeapSize() {
    return HeapBlock != nullptr ? HeapBlockSize : 0;
}

int32_t ComputePurgeQuantum(int32_t heapSize) {
    constexpr int32_t kMegabyte = 1048576;
    constexpr int32_t kLeast = 524288;
    if (heapSize <= 2 * kMegabyte) return heapSize / 4;
    const auto quantum = static_cast<int32_t>(std::log(double(heapSize) / kMegabyte) * kMegabyte);
    return std::max(quantum, kLeast);
}

int32_t EngineHeapRequest(int32_t preferred, int failures) {
    const int64_t lowered = int64_t{preferred} - int64_t{kRequestStep} * failures;
    const int64_t grained = lowered - lowered % kRequestGrain;
    return static_cast<int32_t>(std::max<int64_t>(kLeastEngineHeap, grained));
}

void AllocateEngineHeap() {
    ReleaseEngineHeap();
    const int32_t preferred =
        GetPreferenceLong(kMemoryPreference, kHeapSizePreference, kDefaultHeapSize);
    {
        // The cache must not be purged while there is no heap to purge it into.
        const ScopedValue noPurging(PurgeAllowed, false);
        for (int failures = 0;; ++failures) {
            const int32_t size = EngineHeapRequest(preferred, failures);
            HeapBlock = NewLargeBlock(static_cast<size_t>(size));
            if (HeapBlock != nullptr) {
                HeapBlockSize = size;
                break;
            }
            if (size == kLeastEngineHeap) break;
        }
    }
    // Without even the least block the engine's handles come from the layer, as before any
    // database was open.
    if (HeapBlock == nullptr) return;
    HandleHeapBase = HeapBlock.get();
    if (!HeapInit(HeapBlockSize)) {
        ReleaseEngineHeap();
        return;
    }
    HeapPurgeMinimum = ComputePurgeQuantum(HeapBlockSize);
    PoolReserve = std::clamp(MemoryPoolSize, kLeastPoolReserve, kMostPoolReserve);
}

void ReleaseEngineHeap() {
    if (HeapBlock == nullptr) return;
    HeapShutDown();
    HeapBlock.reset();
    HeapBlockSize = 0;
}

}  // namespace kz
