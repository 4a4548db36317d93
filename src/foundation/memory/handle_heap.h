// The engine's own handle heap, where the database keeps its pages, selections and buffers.
//
// Every call accepts handles of the Toolbox as well and passes them on, so callers need not know
// where a block came from. Without a heap, everything comes from the Toolbox.
//
// Any call that allocates or grows a block may purge the database caches and move every unlocked
// block of the heap. None yields. Blocks are aligned to 16 bytes.
#pragma once

#include <cstdint>

#include "foundation/last_error.h"
#include "platform/handle.h"

namespace kz {

constexpr int32_t kHeapBlockHeaderSize = 16;

// The memory that the heap lives in, which the shell owns. Null while there is no heap.
inline Ptr HandleHeapBase = nullptr;
// The least that the caches are asked to give back, so that a full heap does not ask every time.
inline int32_t HeapPurgeMinimum = 0;
// Gives back cached blocks and answers how many bytes that freed. It is PurgeDatabaseCaches.
extern int32_t (*HeapPurgeRoutine)(int32_t bytesWanted);
// The handle being resized, which the cache purge must leave alone.
inline Handle HeapResizingHandle = nullptr;
// Whether HeapNewHandleMaybeFallback may use the Toolbox's memory.
inline bool HeapFallbackAllowed = false;
// Set while the heap makes room. An allocation made meanwhile takes free space or fails.
inline bool HeapCompacting = false;

// Sets the heap up in the `totalBytes` at HandleHeapBase. False when that is null or too small.
bool HeapInit(int32_t totalBytes);
// Forgets every block and clears HandleHeapBase; the shell frees the memory afterwards.
void HeapShutDown();

// From the Toolbox when the heap is full. Null with LastError set when that is full too.
[[nodiscard]] Handle HeapNewHandle(int32_t size);
[[nodiscard]] Handle HeapNewHandleMaybeFallback(int32_t size);
void HeapDisposeHandle(Handle handle);
// Disposes of one handle and moves the other into the space that this frees, if it fits.
void HeapDisposeAndTakeOver(Handle disposed, Handle moved);

// Fails with kBlockLocked or kMemoryFull, leaving the block as it was. The sign of `size` is
// ignored.
[[nodiscard]] ResultCode HeapSetHandleSize(Handle handle, int32_t size);

// These three clear LastError. A block's size includes its header.
int32_t HeapGetHandleSize(Handle handle);
int32_t HeapGetBlockSize(Handle handle);
int32_t HeapBlockSizeIfOwn(Handle handle);

bool IsHeapHandle(Handle handle);

// These two clear LastError.
void HeapLockHandle(Handle handle);
void HeapUnlockHandle(Handle handle);
bool HeapIsLocked(Handle handle);
// The Toolbox's state byte; 0 for a null handle.
uint8_t HeapGetState(Handle handle);
void HeapSetState(Handle handle, uint8_t state);

// Keeps a block of either kind in place until the scope ends. Null is ignored, and so is LastError.
class [[nodiscard]] HeapHandleLock {
public:
    explicit HeapHandleLock(Handle handle);
    ~HeapHandleLock();
    HeapHandleLock(const HeapHandleLock&) = delete;
    HeapHandleLock& operator=(const HeapHandleLock&) = delete;

private:
    Handle handle_;
    uint8_t state_;
};

// A long-lived block that cannot move belongs low, where it does not split the free space.
enum class HeapPlacement { Anywhere, Low };

// A block that never moves and lasts as long as the heap, or null with kMemoryFull.
[[nodiscard]] Ptr HeapNewPtr(int32_t size, HeapPlacement placement);

// Slides the unlocked blocks together.
void HeapCompact();

// Takes constant time.
int32_t HeapTotalFree();

// A walk over all blocks in address order, during which the heap must not change:
//   for (HeapBlockInfo b = HeapFirstSegment(); b.data; b = HeapNextBlock(b))
struct HeapBlockInfo {
    Ptr data = nullptr;  // null after the last block
    int32_t size = 0;
    bool inUse = false;
    bool locked = false;
    Handle handle = nullptr;  // null for free blocks and those of HeapNewPtr
};
HeapBlockInfo HeapFirstSegment();
HeapBlockInfo HeapNextBlock(const HeapBlockInfo& block);

}  // namespace kz
