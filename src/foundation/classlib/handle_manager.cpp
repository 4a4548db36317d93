#include "foundation/classlib/handle_manager.h"

#include <cstring>

#include "foundation/classlib/shared_memory.h"
#include "foundation/memory/bytes.h"
#include "platform/toolbox/memory.h"

namespace kz {

Handle HandleManager::NewHandle(int32_t size) {
    return TbNewHandle(size);
}

Handle HandleManager::NewHandleClear(int32_t size) {
    return TbNewHandleClear(size);
}

Handle HandleManager::NewHandleFromData(const void* data, int32_t size) {
    return TbPtrToHand(data, size);
}

Handle HandleManager::DuplicateHandle(Handle handle) {
    return TbHandToHand(handle);
}

void HandleManager::DisposeHandle(Handle handle) {
    if (handle != nullptr) TbDisposeHandle(handle);
}

int32_t HandleManager::GetHandleSize(Handle handle) {
    return TbGetHandleSize(handle);
}

bool HandleManager::SetHandleSize(Handle handle, int32_t size) {
    return TbSetHandleSize(handle, size) == kNoError;
}

bool HandleManager::SetHandleSizeZeroed(Handle handle, int32_t size) {
    const int32_t oldSize = GetHandleSize(handle);
    if (!SetHandleSize(handle, size)) return false;
    if (size > oldSize) ZeroBytes(*handle + oldSize, size - oldSize);
    return true;
}

Ptr HandleManager::LockHandle(Handle handle) {
    TbLockHandle(handle);
    return HandleBytes(handle).data();
}

void HandleManager::UnlockHandle(Handle handle) {
    TbUnlockHandle(handle);
}

Handle HandleManager::UnlockAndReturn(Handle handle) {
    UnlockHandle(handle);
    return handle;
}

bool HandleManager::IsLocked(Handle handle) {
    return (TbHGetState(handle) & kHandleLocked) != 0;
}

Ptr HandleManager::NewPtr(int32_t size) {
    return TbNewPtr(size);
}

Ptr HandleManager::NewPtrClear(int32_t size) {
    return TbNewPtrClear(size);
}

Ptr HandleManager::NewPtrFromHandle(Handle handle) {
    const ScopedHandleLock notPurged(handle);
    const int32_t size = GetHandleSize(handle);
    const Ptr block = NewPtr(size);
    if (block != nullptr) MoveBytes(HandleBytes(handle).data(), block, size);
    return block;
}

void HandleManager::DisposePtr(Ptr block) {
    TbDisposePtr(block);
}

void HandleManager::MoveBytes(const void* source, void* destination, int32_t count) {
    BlockMoveFast(source, destination, count);
}

void HandleManager::FillBytes(void* destination, int32_t count, uint8_t value) {
    if (count > 0) std::memset(destination, value, static_cast<size_t>(count));
}

int32_t HandleManager::FreeMemory() {
    return TbFreeMem();
}

int32_t HandleManager::LargestBlock() {
    return TbMaxBlock();
}

int32_t HandleManager::TempFreeMemory() {
    return TbTempFreeMem();
}

Handle HandleManager::NewHandleFromSharedBlock(std::string_view name) {
    const Handle copy = CopySharedBlock(name);
    status_ = copy ? kNoError : kSharedCopyFailed;
    return copy;
}

}  // namespace kz
