// Stacks for cooperative processes. They are cut from one pool, each above a guard that faults,
// and are reused, so that they keep to few of the regions that Ref32 can name.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kz {

struct StackBounds {
    uint8_t* base = nullptr;   // Just above the highest byte.
    uint8_t* limit = nullptr;  // The lowest byte.

    size_t Size() const { return static_cast<size_t>(base - limit); }
};

// A stack of at least that many real bytes; null bounds when the system has no room for it.
StackBounds AllocateProcessStack(size_t size);

// Gives back a stack that nothing runs on. The frames from `stackPointer` up are abandoned, and
// the leak checker is told not to report what they owned.
void ReleaseProcessStack(StackBounds stack, void* stackPointer);

// The bounds of the stack that the caller runs on.
StackBounds GetThreadStackBounds();
// For the context switch, which alone changes stacks.
void SetThreadStackBounds(StackBounds bounds);

}  // namespace kz
