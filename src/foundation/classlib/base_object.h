// The root of the class library, and the allocator that all its objects come from.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/handle.h"
#include "platform/result_code.h"

namespace kz {

class Stream;
class SwapStream;

// Codes of the class library's own, beside those that it passes on.
constexpr ResultCode kNotImplemented = -2;
constexpr ResultCode kNoMemoryForStream = 100;

// Blocks of ObjectHeap, aligned to 16 bytes; null when there is no memory.
[[nodiscard]] void* OperatorNew(size_t size) noexcept;
[[nodiscard]] void* NewZeroed(size_t size) noexcept;
// Ignores null.
void OperatorDelete(void* block) noexcept;

class BaseObject {
public:
    // When memory has run out, `new` runs no constructor and gives null.
    static void* operator new(size_t size) noexcept { return OperatorNew(size); }
    static void operator delete(void* block) noexcept { OperatorDelete(block); }

    BaseObject() = default;
    virtual ~BaseObject() = default;

    // A class becomes loadable and savable by overriding these two. The meaning of `mode` is the
    // class's own. Both answer kNotImplemented here.
    [[nodiscard]] virtual ResultCode ReadFrom(Stream& stream, int32_t mode);
    [[nodiscard]] virtual ResultCode WriteTo(Stream& stream, int32_t mode);

    // ReadFrom and WriteTo over memory; the first failure is the result. A null `handle` is given
    // a new one, which stays the caller's whatever the result.
    [[nodiscard]] ResultCode LoadFromHandle(Handle handle, int32_t mode);
    [[nodiscard]] ResultCode SaveToHandle(Handle& handle, int32_t mode);
    [[nodiscard]] ResultCode LoadFromBuffer(const void* bytes, int32_t length, int32_t mode);

    // The same pair for the engine's own stream. Both do nothing here, and succeed.
    [[nodiscard]] virtual ResultCode ReadFromSwapStream(SwapStream& stream, int32_t mode);
    [[nodiscard]] virtual ResultCode WriteToSwapStream(SwapStream& stream);

protected:
    BaseObject(const BaseObject&) = default;
    BaseObject& operator=(const BaseObject&) = default;
};

}  // namespace kz
