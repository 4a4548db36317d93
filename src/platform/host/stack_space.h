// How much of the current stack is left.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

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

// The lowest usable byte of the stack that runs now, kept by the context switch; null until a
// switch or GetCurrentStackLimit has found it. Read by FreeStackSpace, which every method call
// asks.
extern const uint8_t* RunningStackLimit;

// What is left of it, divided by kStackScale: the unit in which stack sizes are asked for.
[[gnu::always_inline]] inline int32_t FreeStackSpace() {
    const uint8_t* limit = RunningStackLimit;
    if (limit == nullptr) [[unlikely]]
        limit = static_cast<const uint8_t*>(GetCurrentStackLimit());
    const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    const auto left = (here - reinterpret_cast<uintptr_t>(limit)) / kStackScale;
    return static_cast<int32_t>(std::min<uintptr_t>(left, std::numeric_limits<int32_t>::max()));
}

}  // namespace kz
