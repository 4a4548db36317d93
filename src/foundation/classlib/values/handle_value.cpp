/*
 * Owns one memory handle and lends its bytes between LockData and UnlockData. The size is taken
 * once, at construction. Clone duplicates the block, so each destructor disposes of its own
 * handle.
 */
#include "foundation/classlib/values/handle_value.h"

#include <cstring>

#include "foundation/classlib/handle_manager.h"

namespace kz {

HandleValue::HandleValue(Handle handle)
    : handle_(handle), size_(handle != nullptr ? HandleManager::GetHandleSize(handle) : 0) {}

// handle_ is declared before size_, so it is already set when size_ tests it.
HandleValue::HandleValue(const void* data, int32_t size)
    : handle_(HandleManager::NewHandle(size)), size_(handle_ != nullptr ? size : 0) {
    if (handle_ == nullptr || size == 0) return;
    std::memcpy(LockData(), data, static_cast<size_t>(size));
    UnlockData();
}

HandleValue::~HandleValue() {
    HandleManager::DisposeHandle(handle_);
}

std::unique_ptr<ValueBase> HandleValue::Clone() const {
    Handle copy = nullptr;
    if (handle_ != nullptr) {
        // The caller may be between LockData and UnlockData and still hold a pointer, so only a
        // lock made here is undone.
        const bool wasLocked = HandleManager::IsLocked(handle_);
        HandleManager::LockHandle(handle_);
        copy = HandleManager::DuplicateHandle(handle_);
        if (!wasLocked) HandleManager::UnlockHandle(handle_);
        if (copy == nullptr) return nullptr;
    }
    auto clone = std::make_unique<HandleValue>(copy);
    if (clone == nullptr) HandleManager::DisposeHandle(copy);
    return clone;
}

uint8_t* HandleValue::LockData() {
    return handle_ != nullptr ? HandleManager::LockHandle(handle_) : nullptr;
}

void HandleValue::UnlockData() {
    if (handle_ != nullptr) HandleManager::UnlockHandle(handle_);
}

}  // namespace kz
