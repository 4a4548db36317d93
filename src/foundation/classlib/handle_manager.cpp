#include "foundation/classlib/handle_manager.h"

#include <cstring>

#include "foundation/classlib/shared_memory.h"
#include "foundation/memory/bytes.h"
#include "platform/toolbox/memory.h"

namespace kz {

Handle HandleManager::NewHandle(int32_t size) {
    return toolbox::NewHandle(size);
}

Handle HandleManager::NewHandleClear(int32_t size) {
    return toolbox::NewHandleClear(size);
}

Handle HandleManager::NewHandleFromData(const void* data, int32_t size) {
    return toolbox::CopyPointerToHandle(data, size);
}

Handle HandleManager::DuplicateHandle(Handle handle) {
    return toolbox::CopyHandle(handle);
}

void HandleManager::DisposeHandle(Handle handle) {
    if (handle != nullptr) toolbox::DisposeHandle(handle);
}

int32_t HandleManager::GetHandleSize(Handle handle) {
    return toolbox::GetHandleSize(handle);
}

bool HandleManager::SetHandleSize(Handle handle, int32_t size) {
    return toolbox::SetHandleSize(handle, size) == kNoError;
}

bool HandleManager::SetHandleSizeZeroed(Handle handle, int32_t size) {
    const int32_t oldSize = GetHandleSize(handle);
    if (!SetHandleSize(handle, size)) return false;
    if (size > oldSize) ZeroBytes(*handle + oldSize, size - oldSize);
    return true;
}

Ptr HandleManager::LockHandle(Handle handle) {
    toolbox::LockHandle(handle);
    return HandleBytes(handle).data();
}

void HandleManager::UnlockHandle(Handle handle) {
    toolbox::UnlockHandle(handle);
}

Handle HandleManager::UnlockAndReturn(Handle handle) {
    UnlockHandle(handle);
    return handle;
}

bool HandleManager::IsLocked(Handle handle) {
    return (toolbox::GetHandleState(handle) & kHandleLocked) != 0;
}

Ptr HandleManager::NewPtr(int32_t size) {
    return toolbox::NewPointer(size);
}

Ptr HandleManager::NewPtrClear(int32_t size) {
    return toolbox::NewPointerClear(size);
}

Ptr HandleManager::NewPtrFromHandle(Handle handle) {
    const ScopedHandleLock notPurged(handle);
    const int32_t size = GetHandleSize(handle);
    const Ptr block = NewPtr(size);
    if (block != nullptr) MoveBytes(HandleBytes(handle).data(), block, size);
    return block;
}

void HandleManager::DisposePtr(Ptr block) {
    toolbox::DisposePointer(block);
}

void HandleManager::MoveBytes(const void* source, void* destination, int32_t count) {
    BlockMoveFast(source, destination, count);
}

void HandleManager::FillBytes(void* destination, int32_t count, uint8_t value) {
    if (count > 0) std::memset(destination, value, static_cast<size_t>(count));
}

int32_t HandleManager::FreeMemory() {
    return toolbox::FreeMemory();
}

int32_t HandleManager::LargestBlock() {
    return toolbox::MaximumBlock();
}

int32_t HandleManager::TempFreeMemory() {
    return toolbox::TemporaryFreeMemory();
}

Handle HandleManager::NewHandleFromSharedBlock(std::string_view name) {
    const Handle copy = CopySharedBlock(name);
    status_ = copy ? kNoError : kSharedCopyFailed;
    return copy;
}

}  // namespace kz
