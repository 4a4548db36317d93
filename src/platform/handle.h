// A handle names a block of memory that may move: it points to the block's master pointer.
// The calls that make and change handles are in toolbox/memory.h.
#pragma once

#include <cstdint>

#include "platform/ref32.h"

namespace kz {

using Ptr = uint8_t*;
using Handle = Ptr*;

// A handle in a four-byte slot.
using Handle32 = Ref32<Ptr>;

// The block seen as a T. Good until the block is resized, purged or disposed of.
template <typename T>
T* BlockAs(Handle handle) {
    return reinterpret_cast<T*>(*handle);
}

// Between plain handles and handles to a record.
template <typename T>
T** HandleTo(Handle handle) {
    return reinterpret_cast<T**>(handle);
}

template <typename T>
Handle AsHandle(T** handle) {
    return reinterpret_cast<Handle>(handle);
}

}  // namespace kz
