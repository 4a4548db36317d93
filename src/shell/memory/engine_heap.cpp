#include "shell/memory/engine_heap.h"

#include <algorithm>
#include <cmath>

#include "foundation/memory/handle_heap.h"
#include "foundation/memory/handles.h"
#include "platform/host/file_system.h"
#include "platform/host/system_info.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/memory.h"
#include "shell/preferences.h"
#include "shell/shell_services.h"

namespace kz {
namespace {

constexpr FourCharCode kMemoryPreference = "mem!"_code;
constexpr int16_t kHeapSizePreference = -2;
constexpr int32_t kMegabyte = 1 << 20;
constexpr int32_t kSmallestHeap = 4 * kMegabyte;
constexpr int32_t kLargestHeap = 1024 * kMegabyte;
constexpr int64_t kLeastDefaultHeap = 64 * kMegabyte;
// What the heap holds beside the cache: the engine's handles, records and selections.
constexpr int64_t kRoomBesideTheFile = 16 * kMegabyte;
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
    constexpr int32_t kLeast = 524288;
    // A small heap purges a quarter of itself at a time.
    constexpr int32_t kSmallHeap = 2 * kMegabyte;
    constexpr int32_t kSmallHeapShare = 4;
    if (heapSize <= kSmallHeap) return heapSize / kSmallHeapShare;
    const auto quantum = static_cast<int32_t>(std::log(double(heapSize) / kMegabyte) * kMegabyte);
    return std::max(quantum, kLeast);
}

int32_t EngineHeapRequest(int32_t preferred, int failures) {
    const int64_t lowered = int64_t{preferred} - int64_t{kRequestStep} * failures;
    const int64_t grained = lowered - lowered % kRequestGrain;
    return static_cast<int32_t>(std::max<int64_t>(kLeastEngineHeap, grained));
}

int32_t DefaultEngineHeapSize(uint64_t dataFileBytes, uint64_t machineBytes) {
    const auto fileBytes = static_cast<int64_t>(std::min<uint64_t>(dataFileBytes, INT32_MAX));
    const int64_t wanted =
        std::max(fileBytes + fileBytes / 4 + kRoomBesideTheFile, kLeastDefaultHeap);
    const int64_t most = std::clamp(static_cast<int64_t>(machineBytes / 4), int64_t{kSmallestHeap},
                                    int64_t{kLargestHeap});
    return static_cast<int32_t>(std::min(wanted, most));
}

int32_t PreferredEngineHeapSize(const std::string& dataPath) {
    const int32_t megabytes = ReadKzIniInt("CacheMegabytes", 0);
    if (megabytes > 0) return std::clamp(megabytes, 1, kLargestHeap / kMegabyte) * kMegabyte;
    const int32_t setting = GetPreferenceLong(kMemoryPreference, kHeapSizePreference, 0);
    if (setting > 0) return setting;
    uint64_t fileBytes = 0;
    if (!dataPath.empty()) {
        const auto [code, status] = host::Files().Status(dataPath);
        if (code == kNoError) fileBytes = status.size;
    }
    return DefaultEngineHeapSize(fileBytes, host::MachineMemoryBytes());
}

void AllocateEngineHeap(const std::string& dataPath) {
    ReleaseEngineHeap();
    const int32_t preferred = PreferredEngineHeapSize(dataPath);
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
