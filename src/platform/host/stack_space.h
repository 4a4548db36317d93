// How much of the current stack is left.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kz {

// Structures and plug-ins give stack sizes that suit small 32-bit frames. Real stacks are this
// many times larger; pages that are never touched cost nothing.
#ifdef __SANITIZE_ADDRESS__
constexpr size_t kStackScale = 64;
#else
constexpr size_t kStackScale = 16;
#endif

// The lowest usable address of the stack that the caller runs on.
const void* GetCurrentStackLimit();

// What is left of it, divided by kStackScale: the unit in which stack sizes are asked for.
int32_t FreeStackSpace();

}  // namespace kz
