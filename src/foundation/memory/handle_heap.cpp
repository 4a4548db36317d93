/*
 * Serves handles and fixed pointers from a single zone and sends handles that are not its own to
 * the Toolbox. OwnBlock makes that choice for the handle calls. An allocation tries a free block
 * first, then purges caches and gathers space, and after that either turns to the Toolbox or
 * sweeps without a work limit, depending on Effort. Block pointers go stale whenever room is made,
 * so they must be fetched again through the handle afterwards. HandleHeapBase has to be set before
 * HeapInit.
 */
#include "foundation/memory/handle_heap.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "db/engine/data_file.h"
#include "foundation/memory/handles.h"
#include "foundation/memory/heap_zone.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/memory.h"

namespace kz {

// A replacement must answer 0 once it can free nothing more, because MakeRoom keeps calling until
// then.
int32_t (*HeapPurgeRoutine)(int32_t bytesWanted) = PurgeDatabaseCaches;

namespace {

static_assert(kHeapBlockHeaderSize == sizeof(HeapBlock));

// One attempt to gather free space copies no more than this, however large the heap is.
constexpr int64_t kBaseGatherWork = 1 << 20;
// A request of 4096 bytes may cost 1 MiB + 4096 * 256 bytes, which is 2 MiB of copying.
constexpr int64_t kGatherWorkPerByte = 256;

// Whether the caller has somewhere else to go, or needs the whole heap tried.
enum class Effort { Bounded, Exhaustive };

// Made by HeapInit and destroyed by HeapShutDown, never at exit: static objects may hold handles.
HeapZone* Zone = nullptr;

// Null unless the handle is alive and in the heap.
HeapBlock* OwnBlock(Handle handle) {
    // Dispose clears the master pointer, so a disposed handle fails the second test until its slot
    // is used again.
    return IsHeapHandle(handle) && *handle != nullptr ? HeapBlock::Of(*handle) : nullptr;
}

// The cheap lookup comes first; gathering moves blocks, so raw pointers into unlocked blocks are
// invalid after this.
HeapBlock* FindOrGather(int32_t size) {
    if (HeapBlock* const block = Zone->FindFree(size)) return block;
    return Zone->Gather(size, kBaseGatherWork + kGatherWorkPerByte * size);
}

// The purge keeps a share of the heap free, which is what keeps gathering cheap.
HeapBlock* MakeRoom(int32_t size, Effort effort) {
    // If the purge routine allocates, HeapFindFree sees this flag and answers null instead of
    // starting another purge inside this one.
    const ScopedValue makingRoom(HeapCompacting, true);
    const int32_t wanted = std::max(size + kHeapBlockHeaderSize, HeapPurgeMinimum);
    // First only the shortfall is requested: with 5000 wanted and 3000 free, 2000.
    if (wanted > Zone->TotalFree()) HeapPurgeRoutine(wanted - Zone->TotalFree());
    // Enough free bytes in total may still lie scattered, so each round gathers before it gives up
    // more cache. The loop ends when a purge frees nothing.
    do {
        if (HeapBlock* const block = FindOrGather(size)) return block;
    } while (HeapPurgeRoutine(wanted) > 0);

    if (effort == Effort::Bounded) return nullptr;
    return Zone->Gather(size, HeapZone::kUnlimitedWork);
}

HeapBlock* HeapFindFree(int32_t size, Effort effort) {
    if (HeapBlock* const block = Zone->FindFree(size)) return block;
    // A size beyond the whole zone is refused before any cache is sacrificed for it.
    if (HeapCompacting || size > Zone->Capacity()) return nullptr;
    return MakeRoom(size, effort);
}

// With Effort::Bounded the Toolbox stands in for a full heap.
Handle NewHandle(int32_t size, Effort effort) {
    size = std::max(size, 0);
    if (HeapBlock* const block = Zone ? HeapFindFree(size, effort) : nullptr) {
        LastError = kNoError;
        return Zone->TakeAsHandle(block, size);
    }
    // NewHandleNoPurge sets LastError itself, and it keeps a shortage in the Toolbox from purging
    // the caches as well.
    if (effort == Effort::Bounded || Zone == nullptr) return NewHandleNoPurge(size);
    LastError = kMemoryFull;
    return nullptr;
}

ResultCode ResizeOwnHandle(Handle handle, int32_t size) {
    HeapBlock* const block = HeapBlock::Of(*handle);
    // This comes before any resizing, so a locked block refuses even to shrink.
    if (block->locked) return kBlockLocked;
    if (Zone->ResizeInPlace(block, size)) return kNoError;

    const ScopedValue resizing(HeapResizingHandle, handle);
    // The room is only found here, not taken. If the block can then grow in place, nothing has to
    // be given back, even when it swallows that room.
    HeapBlock* const room = HeapFindFree(size, Effort::Exhaustive);
    // Making room may have moved the block, and may have left the free space right behind it.
    HeapBlock* const moved = HeapBlock::Of(*handle);
    if (Zone->ResizeInPlace(moved, size)) return kNoError;
    if (room == nullptr) return kMemoryFull;
    Zone->Relocate(moved, room, size);
    return kNoError;
}

HeapBlockInfo Describe(HeapBlock* block) {
    // The end marker yields a null data pointer, which stops the caller's walk.
    if (block == Zone->End()) return {};
    return {.data = block->Data(),
            .size = block->size,
            .inUse = block->inUse != 0,
            .locked = block->locked != 0,
            .handle = Zone->HandleOf(block)};
}

}  // namespace

bool HeapInit(int32_t totalBytes) {
    // The old zone goes before the arguments are tested, so a failed call leaves no heap at all.
    delete std::exchange(Zone, nullptr);
    if (HandleHeapBase == nullptr || totalBytes < HeapZone::kSmallestZone) return false;
    Zone = new HeapZone(HandleHeapBase, totalBytes);
    return true;
}

void HeapShutDown() {
    // The destructor unpoisons the zone's memory, so this must happen while that memory still
    // exists.
    delete std::exchange(Zone, nullptr);
    HandleHeapBase = nullptr;
}

bool IsHeapHandle(Handle handle) {
    return Zone != nullptr && Zone->Owns(handle);
}

Handle HeapNewHandle(int32_t size) {
    return NewHandle(size, Effort::Bounded);
}

Handle HeapNewHandleMaybeFallback(int32_t size) {
    return NewHandle(size, HeapFallbackAllowed ? Effort::Bounded : Effort::Exhaustive);
}

void HeapDisposeHandle(Handle handle) {
    if (OwnBlock(handle) != nullptr) {
        Zone->Dispose(handle);
    } else if (handle != nullptr) {
        toolbox::DisposeHandle(handle);
    }
    LastError = kNoError;
}

// When the first handle is not in the heap it is merely disposed of, and the second stays where it
// is.
void HeapDisposeAndTakeOver(Handle disposed, Handle moved) {
    if (OwnBlock(disposed) == nullptr) return HeapDisposeHandle(disposed);
    // The freed block has already merged with free neighbours, so the room can be larger than the
    // block disposed of.
    HeapBlock* const room = Zone->Dispose(disposed);
    // Looked up after the disposal, so passing the same handle twice finds null here and moves
    // nothing.
    HeapBlock* const block = OwnBlock(moved);
    if (block != nullptr && block->IsMovable() && block->size <= room->size) {
        Zone->Relocate(block, room, block->size);
    }
    LastError = kNoError;
}

ResultCode HeapSetHandleSize(Handle handle, int32_t size) {
    // INT32_MIN has no positive counterpart, so it is raised by one before abs. A size of -100
    // becomes 100.
    size = std::abs(std::max(size, -INT32_MAX));
    if (OwnBlock(handle) == nullptr) return SetHandleSizeChecked(handle, size);
    return LastError = ResizeOwnHandle(handle, size);
}

int32_t HeapGetHandleSize(Handle handle) {
    LastError = kNoError;
    const HeapBlock* const block = OwnBlock(handle);
    return block ? block->size : toolbox::GetHandleSize(handle);
}

// The exact size plus the header, without rounding: a 100-byte handle gives 116. Toolbox handles
// get the same 16 added.
int32_t HeapGetBlockSize(Handle handle) {
    return HeapGetHandleSize(handle) + kHeapBlockHeaderSize;
}

int32_t HeapBlockSizeIfOwn(Handle handle) {
    LastError = kNoError;
    return OwnBlock(handle) ? HeapGetBlockSize(handle) : 0;
}

void HeapLockHandle(Handle handle) {
    LastError = kNoError;
    HeapBlock* const block = OwnBlock(handle);
    if (block == nullptr) return toolbox::LockHandle(handle);
    // This is a flag, not a count, so one unlock undoes any number of locks. Code that may be
    // nested should use HeapHandleLock.
    block->locked = true;
}

void HeapUnlockHandle(Handle handle) {
    LastError = kNoError;
    HeapBlock* const block = OwnBlock(handle);
    if (block == nullptr) return toolbox::UnlockHandle(handle);
    block->locked = false;
}

bool HeapIsLocked(Handle handle) {
    return (HeapGetState(handle) & kHandleLocked) != 0;
}

uint8_t HeapGetState(Handle handle) {
    const HeapBlock* const block = OwnBlock(handle);
    if (block == nullptr) return handle ? toolbox::GetHandleState(handle) : 0;
    return (block->locked ? kHandleLocked : 0) | (block->purgeable ? kHandlePurgeable : 0) |
           (block->resource ? kHandleIsResource : 0);
}

// Replaces all three flags at once, so a caller changing one must start from HeapGetState.
void HeapSetState(Handle handle, uint8_t state) {
    if (HeapBlock* const block = OwnBlock(handle)) {
        block->locked = (state & kHandleLocked) != 0;
        block->purgeable = (state & kHandlePurgeable) != 0;
        block->resource = (state & kHandleIsResource) != 0;
    } else if (handle != nullptr) {
        toolbox::SetHandleState(handle, state);
    }
}

HeapHandleLock::HeapHandleLock(Handle handle) : handle_(handle), state_(HeapGetState(handle)) {
    HeapSetState(handle_, state_ | kHandleLocked);
}

HeapHandleLock::~HeapHandleLock() {
    // Restoring the saved byte keeps an outer lock in force. It also undoes changes made to the
    // other flags meanwhile, and the handle must still be alive.
    HeapSetState(handle_, state_);
}

Ptr HeapNewPtr(int32_t size, HeapPlacement placement) {
    size = std::max(size, 0);
    if (Zone == nullptr) {
        const Ptr block = toolbox::NewPointer(size);
        LastError = toolbox::MemoryError();
        return block;
    }
    // Clearing low space only shifts blocks and never purges; if it fails, any place will do.
    HeapBlock* block = placement == HeapPlacement::Low ? Zone->ClearLowSpace(size) : nullptr;
    if (block == nullptr) block = HeapFindFree(size, Effort::Exhaustive);
    LastError = block ? kNoError : kMemoryFull;
    if (block == nullptr) return nullptr;
    // Take without a handle leaves the block no master pointer, so HandleOf answers null for it.
    Zone->Take(block, size);
    return block->Data();
}

void HeapCompact() {
    if (Zone != nullptr) Zone->Compact();
}

int32_t HeapTotalFree() {
    return Zone ? Zone->TotalFree() : 0;
}

HeapBlockInfo HeapFirstSegment() {
    return Zone ? Describe(Zone->First()) : HeapBlockInfo{};
}

// The header is found from the data pointer, so the description passed in must not be the one that
// ended the walk.
HeapBlockInfo HeapNextBlock(const HeapBlockInfo& block) {
    return Describe(HeapBlock::Of(block.data)->Next());
}

}  // namespace kz
