// The engine's own heap: one block, made when a database opens and freed when it closes or the
// program quits, in which the data file's cache and the engine's handles live. Its size is the
// user's CacheMegabytes in KZ.INI, else the structure's memory preference 'mem!' -2 (the
// application's "cache megabytes"), else one that suits the data file and the machine. The sizes
// of the layer's memory pool come from 'mem!' 0 and 1.
#pragma once

#include <cstdint>
#include <string>

namespace kz {

// The pool's block size times its block count, as the main routine read them.
inline int32_t MemoryPoolSize = 0;
// What the cache keeps free for the pool: MemoryPoolSize held to 64 KB .. 512 KB once the heap is
// made.
inline int32_t PoolReserve = 0;

constexpr int32_t kLeastEngineHeap = 65536;

// Whether the engine's heap is in place, and its size in bytes; 0 without one.
int32_t EngineHeapSize();

// Room for the data file and a quarter more, and for the engine's handles beside it, but no less
// than 64 MB, since pages that the cache never fills are never touched; and no more than a quarter
// of the machine's memory, or 1 GB.
int32_t DefaultEngineHeapSize(uint64_t dataFileBytes, uint64_t machineBytes);

// The size that the heap for the data file at that host path will ask for; an empty path stands
// for a new file.
int32_t PreferredEngineHeapSize(const std::string& dataPath);

// What the engine's own heap asks the cache to free at the least, for a heap of that size.
int32_t ComputePurgeQuantum(int32_t heapSize);

// The size that the heap asks for, and takes 32 KB less each time memory is refused, but never
// less than 64 KB.
int32_t EngineHeapRequest(int32_t preferred, int failures);

}  // namespace kz
