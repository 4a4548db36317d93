// The class library's one door to the Toolbox's memory. What it hands out is the caller's to
// dispose of. Allocations answer null and resizes false when there is no room.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/classlib/base_object.h"
#include "platform/handle.h"

namespace kz {

class HandleManager {
public:
    static Handle NewHandle(int32_t size);
    static Handle NewHandleClear(int32_t size);
    static Handle NewEmptyHandle() { return NewHandle(0); }
    static Handle NewHandleFromData(const void* data, int32_t size);
    // Never the handle that was passed.
    static Handle DuplicateHandle(Handle handle);
    // Takes over a handle that came from the Toolbox itself, such as a detached resource.
    static Handle AdoptHandle(Handle handle) { return handle; }
    // Ignores null.
    static void DisposeHandle(Handle handle);

    static int32_t GetHandleSize(Handle handle);
    [[nodiscard]] static bool SetHandleSize(Handle handle, int32_t size);
    // Fills the added bytes with zeros.
    [[nodiscard]] static bool SetHandleSizeZeroed(Handle handle, int32_t size);

    // Locks do not nest.
    static Ptr LockHandle(Handle handle);
    static void UnlockHandle(Handle handle);
    static Handle UnlockAndReturn(Handle handle);
    static bool IsLocked(Handle handle);

    static Ptr NewPtr(int32_t size);
    static Ptr NewPtrClear(int32_t size);
    static Ptr NewPtrFromHandle(Handle handle);
    static void DisposePtr(Ptr block);

    // The ranges may overlap.
    static void MoveBytes(const void* source, void* destination, int32_t count);
    static void FillBytes(void* destination, int32_t count, uint8_t value);

    static int32_t FreeMemory();
    static int32_t LargestBlock();
    static int32_t TempFreeMemory();

    // A copy of a named block of shared memory, or null.
    Handle NewHandleFromSharedBlock(std::string_view name);
    // 0, or kSharedCopyFailed when the last NewHandleFromSharedBlock failed.
    [[nodiscard]] ResultCode GetStatus() const { return status_; }
    static constexpr ResultCode kSharedCopyFailed = 100;

private:
    ResultCode status_ = 0;
};

// Null until StartClassLibraryMemory.
inline HandleManager* TheHandleManager = nullptr;

}  // namespace kz
