// Relocatable blocks reached through handles, and fixed blocks.
//
// A block moves only when it is resized while unlocked. Every call but the Is... questions leaves
// its result in TbMemError. A null handle gives kEmptyHandle, a disposed or foreign one
// kStaleHandle; neither is followed. Calls that allocate may run the grow-zone routine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/handle.h"
#include "platform/result_code.h"

namespace kz {

using HandleState = uint8_t;
constexpr HandleState kHandleLocked = 0x80;
constexpr HandleState kHandlePurgeable = 0x40;
constexpr HandleState kHandleIsResource = 0x20;

[[nodiscard]] ResultCode TbMemError();

// Null with kMemoryFull on failure, which a negative size is too. A block of size 0 has an address.
Handle TbNewHandle(int32_t size);
Handle TbNewHandleClear(int32_t size);
void TbDisposeHandle(Handle handle);

// 0 for a handle without a block.
int32_t TbGetHandleSize(Handle handle);
// Bytes added are undefined. A locked block can shrink but not grow (kMemoryFull). On failure the
// block is as it was.
[[nodiscard]] ResultCode TbSetHandleSize(Handle handle, int32_t size);

// The whole block; empty when there is none. Good until the block is resized, purged or disposed
// of.
std::span<uint8_t> HandleBytes(Handle handle);

// A new unlocked, unpurgeable handle holding a copy; null on failure.
Handle TbHandToHand(Handle original);
Handle TbPtrToHand(const void* bytes, int32_t count);
Handle NewHandleFrom(std::span<const uint8_t> bytes);
// Appends. The bytes may lie inside the block.
[[nodiscard]] ResultCode TbPtrAndHand(const void* bytes, Handle handle, int32_t count);

// Locks do not nest: save and restore the state, or use ScopedHandleLock.
void TbLockHandle(Handle handle);
void TbUnlockHandle(Handle handle);
void TbHPurge(Handle handle);
void TbHNoPurge(Handle handle);
HandleState TbHGetState(Handle handle);
void TbHSetState(Handle handle, HandleState state);

// An empty handle is alive but has no block (*handle is null): a purged or unloaded resource.
Handle TbNewEmptyHandle();
// Frees the block and keeps the handle. Fails with kBlockLocked.
void TbEmptyHandle(Handle handle);
// Gives the handle a fresh block of undefined content and keeps its state. Fails with kBlockLocked
// when it has a locked block.
[[nodiscard]] ResultCode TbReallocateHandle(Handle handle, int32_t size);

// Whether the address lies in this layer's table of master pointers, alive or not.
bool IsLayerHandle(const void* address);
// Whether it is a handle of this layer that has not been disposed of. Any address may be asked
// about.
bool IsLiveHandle(const void* address);
// The handle that a number from a method or a plug-in stands for; null unless it is alive.
Handle LiveHandleFromValue(int32_t value);

Ptr TbNewPtr(int32_t size);
Ptr TbNewPtrClear(int32_t size);
void TbDisposePtr(void* block);

// A fixed block for a heap that the engine keeps itself: zero-filled, aligned to 2 MiB and on large
// pages where the host grants them, so that its first use is not spent in page faults. Null when
// the host refuses the memory. Runs no grow-zone routine and leaves TbMemError alone.
struct LargeBlockRelease {
    size_t size = 0;
    void operator()(uint8_t* block) const;
};
using LargeBlock = std::unique_ptr<uint8_t[], LargeBlockRelease>;
LargeBlock NewLargeBlock(size_t size);

// The ranges may overlap. A count below 1 moves nothing.
void TbBlockMove(const void* source, void* destination, ptrdiff_t count);

// When an allocation fails, unlocked purgeable blocks are emptied; then the grow-zone routine is
// called, for as long as it reports having freed some bytes and the allocation still fails.
using GrowZoneRoutine = int32_t (*)(int32_t bytesNeeded);
void TbSetGrowZone(GrowZoneRoutine routine);
// The handle that the allocation under way works on, which that routine must leave alone; or null.
Handle TbGetZone();
// Empties unlocked purgeable blocks until TbFreeMem reaches the amount.
void TbPurgeMem(int32_t bytesNeeded);

// Memory comes from the host as it is needed, so these describe a nominal heap of 1 GiB less the
// relocatable blocks in use. They never limit an allocation.
int32_t TbFreeMem();
int32_t TbMaxBlock();
int32_t TbTempFreeMem();

// Lets the resource manager forget a handle marked kHandleIsResource before it is disposed of.
void SetResourceDisposalObserver(void (*observer)(Handle handle));

size_t LiveHandleCount();

// For tests: counting from now and from 1, the nth attempt to allocate or enlarge a block fails, as
// do the `failures` - 1 attempts after it. An nth of 0 cancels.
void FailNthAllocation(int nth, int failures = 1);
// Whether such a failure is still to come.
bool AllocationFailurePending();

// Locks a block until the scope ends, then unlocks it unless it was locked before.
class [[nodiscard]] ScopedHandleLock {
public:
    explicit ScopedHandleLock(Handle handle);
    ~ScopedHandleLock();
    ScopedHandleLock(const ScopedHandleLock&) = delete;
    ScopedHandleLock& operator=(const ScopedHandleLock&) = delete;

private:
    Handle toUnlock_ = nullptr;
};

// Puts the lock and purge state back when the scope ends, whatever was done to it meanwhile.
class [[nodiscard]] ScopedHandleState {
public:
    explicit ScopedHandleState(Handle handle);
    ~ScopedHandleState();
    ScopedHandleState(const ScopedHandleState&) = delete;
    ScopedHandleState& operator=(const ScopedHandleState&) = delete;

private:
    Handle handle_;
    HandleState saved_;
};

// Owns a handle of this layer: `OwnedHandle text(TbNewHandle(size))`, then get() or release().
// Neither it nor the guards above disturb TbMemError when they end.
struct HandleDisposer {
    void operator()(Handle handle) const;
};
using OwnedHandle = std::unique_ptr<Ptr, HandleDisposer>;

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

[[nodiscard]] inline ResultCode MemoryError() {
    return TbMemError();
}
inline Handle NewHandle(int32_t size) {
    return TbNewHandle(size);
}
inline Handle NewHandleClear(int32_t size) {
    return TbNewHandleClear(size);
}
inline void DisposeHandle(Handle handle) {
    TbDisposeHandle(handle);
}
inline int32_t GetHandleSize(Handle handle) {
    return TbGetHandleSize(handle);
}
[[nodiscard]] inline ResultCode SetHandleSize(Handle handle, int32_t size) {
    return TbSetHandleSize(handle, size);
}
inline Handle CopyHandle(Handle original) {
    return TbHandToHand(original);
}
inline Handle CopyPointerToHandle(const void* bytes, int32_t count) {
    return TbPtrToHand(bytes, count);
}
[[nodiscard]] inline ResultCode AppendPointerToHandle(const void* bytes, Handle handle,
                                                      int32_t count) {
    return TbPtrAndHand(bytes, handle, count);
}
inline void LockHandle(Handle handle) {
    TbLockHandle(handle);
}
inline void UnlockHandle(Handle handle) {
    TbUnlockHandle(handle);
}
inline void MakeHandlePurgeable(Handle handle) {
    TbHPurge(handle);
}
inline void MakeHandleUnpurgeable(Handle handle) {
    TbHNoPurge(handle);
}
inline HandleState GetHandleState(Handle handle) {
    return TbHGetState(handle);
}
inline void SetHandleState(Handle handle, HandleState state) {
    TbHSetState(handle, state);
}
inline Handle NewEmptyHandle() {
    return TbNewEmptyHandle();
}
[[nodiscard]] inline ResultCode ReallocateHandle(Handle handle, int32_t size) {
    return TbReallocateHandle(handle, size);
}
inline Ptr NewPointer(int32_t size) {
    return TbNewPtr(size);
}
inline Ptr NewPointerClear(int32_t size) {
    return TbNewPtrClear(size);
}
inline void DisposePointer(void* block) {
    TbDisposePtr(block);
}
inline void BlockMove(const void* source, void* destination, ptrdiff_t count) {
    TbBlockMove(source, destination, count);
}
inline void SetGrowZone(GrowZoneRoutine routine) {
    TbSetGrowZone(routine);
}
inline Handle GetZone() {
    return TbGetZone();
}
inline void PurgeMemory(int32_t bytesNeeded) {
    TbPurgeMem(bytesNeeded);
}
inline int32_t FreeMemory() {
    return TbFreeMem();
}
inline int32_t MaximumBlock() {
    return TbMaxBlock();
}
inline int32_t TemporaryFreeMemory() {
    return TbTempFreeMem();
}

}  // namespace toolbox

}  // namespace kz
