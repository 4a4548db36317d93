/*
 * Wraps the Toolbox's handle calls so that their result ends up in LastError, and copies blocks
 * between the Toolbox and the heap. The NoPurge variants lower PurgeAllowed for the length of one
 * call. The copies share CopyOf, which takes the allocator as a parameter and so decides where the
 * new block lives.
 */
#include "foundation/memory/handles.h"

#include "foundation/memory/bytes.h"
#include "foundation/memory/handle_heap.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/memory.h"

namespace kz {

namespace {

constexpr int32_t kPurgeMemoryGoal = 8 << 20;

// The source is locked so that making room for the copy can neither move nor purge it.
Handle CopyOf(Handle source, Handle (*allocate)(int32_t size)) {
    if (source == nullptr) {
        LastError = kEmptyHandle;
        return nullptr;
    }
    const HeapHandleLock lock(source);
    // HeapGetHandleSize clears LastError, so it has to run before the allocation, whose error the
    // caller needs.
    const int32_t size = HeapGetHandleSize(source);
    const Handle copy = allocate(size);
    if (copy != nullptr) CopyBytes(*source, *copy, size);
    return copy;
}

}  // namespace

Handle NewHandleChecked(int32_t size) {
    const Handle handle = toolbox::NewHandle(size);
    // Read right after the call, before another Toolbox call can replace the result.
    LastError = toolbox::MemoryError();
    return handle;
}

Handle NewHandleNoPurge(int32_t size) {
    // The previous value returns at the end of the scope, so a caller that had already forbidden
    // purging keeps it forbidden.
    const ScopedValue noPurge(PurgeAllowed, false);
    return NewHandleChecked(size);
}

Handle NewHandleRaw(int32_t size) {
    return toolbox::NewHandle(size);
}

ResultCode SetHandleSizeChecked(Handle handle, int32_t size) {
    return LastError = toolbox::SetHandleSize(handle, size);
}

ResultCode SetHandleSizeNoPurge(Handle handle, int32_t size) {
    const ScopedValue noPurge(PurgeAllowed, false);
    return SetHandleSizeChecked(handle, size);
}

ResultCode DisposeHandleChecked(Handle handle) {
    toolbox::DisposeHandle(handle);
    return LastError = toolbox::MemoryError();
}

// These go straight to the Toolbox without asking IsHeapHandle; HeapLockHandle is the call that
// handles both kinds.
void LockHandle(Handle handle) {
    toolbox::LockHandle(handle);
}
void UnlockHandle(Handle handle) {
    toolbox::UnlockHandle(handle);
}
void MakeHandlePurgeable(Handle handle) {
    toolbox::MakeHandlePurgeable(handle);
}
void MakeHandleUnpurgeable(Handle handle) {
    toolbox::MakeHandleUnpurgeable(handle);
}
void PurgeMemory() {
    toolbox::PurgeMemory(kPurgeMemoryGoal);
}

Handle CloneHandle(Handle source) {
    return CopyOf(source, NewHandleChecked);
}
Handle CloneHandleNoPurge(Handle source) {
    return CopyOf(source, NewHandleNoPurge);
}
Handle CopySystemHandleToHeap(Handle source) {
    // HeapNewHandle turns to the Toolbox when the heap is full, so the copy is not certain to be
    // in the heap.
    return CopyOf(source, HeapNewHandle);
}
Handle CopyHeapHandleToHeap(Handle source) {
    return CopyOf(source, HeapNewHandle);
}
Handle CopyHeapHandleToSystem(Handle source) {
    return CopyOf(source, NewHandleNoPurge);
}

}  // namespace kz
